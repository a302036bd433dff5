/*
 * The main window of a page editor: it hosts each open document page as a sub-window of a
 * multiple-document area, builds the File, Window and Help menus and the toolbars, and routes
 * every menu, toolbar and explorer command through RunCommand. The frame tracks one active page in
 * Active, set by PageActivated and cleared by PageClosing, and the Save, Print and toolbar state
 * all derive from it. Page menus are merged into the menu bar while their page is active. Window
 * placement and the recent-file list are kept in a registry store, and toolbar places in
 * Settings.ini; they are read at construction and written when the frame closes.
 */
#include "shell/UnitMain.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDockWidget>
#include <QFileInfo>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QUrl>

#include "dialogs/PropertyDialogs.h"
#include "engine/DHTMLEdit.h"
#include "engine/QelDHTMLLib.h"
#include "ftp/UnitFTPClientWindow.h"
#include "page/TableBorderDrag.h"
#include "page/UnitChild.h"
#include "platform/Application.h"
#include "platform/Errors.h"
#include "platform/FilePlaces.h"
#include "platform/FileTests.h"
#include "platform/IniFile.h"
#include "platform/Prompter.h"
#include "platform/QelConsole.h"
#include "platform/RegistryStore.h"
#include "platform/SharedDialogs.h"
#include "platform/ShellOperations.h"
#include "platform/WindowOperations.h"
#include "shell/DesignKeyRouter.h"
#include "shell/FrameToolbars.h"
#include "shell/MRUManager.h"
#include "shell/SiteExplorerPanel.h"
#include "shell/ToolbarLayout.h"
#include "shell/UnitSplash.h"
#include "sourceeditor/UnitNotavel.h"
#include "web/QelURI.h"
#include "web/UnitDownload.h"

namespace plovane {

namespace {

// Serves as the registry key name for placement and the recent-file list, and as the prefix of
// every toolbar section in Settings.ini. Renaming it orphans every stored setting.
const QString kFrameClass = QStringLiteral("TFormQuenlockPlovane2");

// Writes right and bottom as exclusive edges. For example, a 1000x700 rectangle at 60,40 has
// right() 1059 and bottom() 739, so it is stored as "60,40,1060,740".
QString RectText(const QRect& r) {
    return QStringLiteral("%1,%2,%3,%4").arg(r.left()).arg(r.top()).arg(r.right() + 1).arg(r.bottom() + 1);
}

// Inverse of RectText: "60,40,1060,740" gives back the 1000x700 rectangle at 60,40. Wrong field
// counts, non-numbers and empty or inverted extents yield nullopt, so "-1,-1,-1,-1" is rejected
// and the caller keeps its default.
std::optional<QRect> TextRect(const QString& text) {
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != 4) return std::nullopt;
    int v[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        v[i] = parts.at(i).trimmed().toInt(&ok);
        if (!ok) return std::nullopt;
    }
    // A right edge equal to the left edge would make a zero-width rectangle, so equality is
    // rejected too.
    if (v[2] <= v[0] || v[3] <= v[1]) return std::nullopt;
    return QRect(QPoint(v[0], v[1]), QPoint(v[2] - 1, v[3] - 1));
}

// Yields null both for a null window and for a sub-window whose widget is not a document page.
TFormChild* PageOf(QMdiSubWindow* window) {
    return window ? qobject_cast<TFormChild*>(window->widget()) : nullptr;
}

}  // namespace

// StatusLabel stretches across the status bar, and the splash is created now but shown only after
// the first paint.
TFormQuenlockPlovane2::TFormQuenlockPlovane2(QWidget* parent)
    : QMainWindow(parent),
      MDIArea(new QMdiArea(this)),
      StatusLabel(new QLabel(this)),
      Splash(new TFormSplash(this)) {
    setObjectName(QStringLiteral("FormQuenlockPlovane2"));
    setWindowTitle(ApplicationTitle());
    RegisterPropertyDialogs();
    MDIArea->setObjectName(QStringLiteral("MDIArea"));
    MDIArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    MDIArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(MDIArea);
    statusBar()->setObjectName(QStringLiteral("StatusBar"));
    statusBar()->addWidget(StatusLabel, 1);
    StatusLabel->setText(QStringLiteral("No Document Loaded"));

    // The menu toggles and the window-list buttons refer to the toolbars, so the toolbars must
    // exist before CreateMenus runs.
    CreateToolbars();

    TBToolWindowSiteExplorer = new QDockWidget(QStringLiteral("Explorer"), this);
    TBToolWindowSiteExplorer->setObjectName(QStringLiteral("TBToolWindowSiteExplorer"));
    TBToolWindowSiteExplorer->setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    auto* explorer = new TSiteExplorerPanel(TBToolWindowSiteExplorer);
    explorer->setMaximumWidth(600);
    TBToolWindowSiteExplorer->setWidget(explorer);
    addDockWidget(Qt::LeftDockWidgetArea, TBToolWindowSiteExplorer);
    TBToolWindowSiteExplorer->hide();
    // A double-click in the explorer opens the file exactly as the Open command would, reusing an
    // already-open page.
    connect(explorer, &TSiteExplorerPanel::FileDoubleClicked, this,
            [this](const QString& path) { RunCommand([&] { OpenDocumentFile(path); }); });
    connect(explorer, &TSiteExplorerPanel::FolderChanged, this,
            [](const QString& folder) { SetSharedDialogFolder(folder); });
    CreateMenus();  // after the toolbars and the explorer, which the Window menu toggles

    // MRUManager is created inside CreateMenus, so the recent-file list can only be loaded after
    // the menus exist. It is saved back under the same key in closeEvent.
    MRUManager->Load(ProgramKey(kFrameClass + QStringLiteral(".MRUManager")));
    connect(MRUManager, &TMRUManager::RecentFileChosen, this,
            [this](const QString& name) { RunCommand([&] { MIRecentFileClick(name); }); });

    connect(MDIArea, &QMdiArea::subWindowActivated, this, &TFormQuenlockPlovane2::SubWindowActivated);
    // When the whole application regains focus, the active page's Activate is run again so that
    // the page restores its own state.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive && Active) RunCommand([this] { Active->Activate(); });
    });

    // Both helpers take the frame as parent, so the frame owns them. They read the current page
    // through the lambda at use time, which can yield null.
    new DesignKeyRouter(
        *menuBar(), [this] { return ActivePage(); }, this);
    new TableBorderDrag([this] { return ActivePage(); }, this);

    // Stored toolbar places are applied after every toolbar exists. ResetToolbars then leaves
    // every button disabled until a page's design view is active.
    LoadPlacement();
    LoadToolbarLayout();
    ResetToolbars();
}

TFormQuenlockPlovane2::~TFormQuenlockPlovane2() {
    // The pages go first, while the frame they report to is still whole; closed windows whose
    // deferred deletion has not run yet are no longer listed by the area but still report here.
    const QList<QMdiSubWindow*> windows = MDIArea->findChildren<QMdiSubWindow*>();
    // disconnect(this) drops the destroyed connection made in MINewClick, so deleting a window
    // does not rebuild buttons on a frame that is being torn down.
    for (QMdiSubWindow* window : windows) {
        window->disconnect(this);
        delete window;
    }
}

// Every action made here runs its member function through RunCommand, like the toolbar buttons do.
// An empty shortcut leaves the action without one.
QAction* TFormQuenlockPlovane2::AddAction(QMenu* menu, const char* name, const QString& caption,
                                          void (TFormQuenlockPlovane2::*slot)(),
                                          const QKeySequence& shortcut) {
    auto* action = menu->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    if (!shortcut.isEmpty()) action->setShortcut(shortcut);
    // The inner lambda captures by reference the copies held by the outer lambda, which live as
    // long as the connection.
    connect(action, &QAction::triggered, this, [this, slot] { RunCommand([&] { (this->*slot)(); }); });
    return action;
}

void TFormQuenlockPlovane2::CreateMenus() {
    MIFile = menuBar()->addMenu(QStringLiteral("&File"));
    MIFile->setObjectName(QStringLiteral("MIFile"));
    auto* miNew = MIFile->addAction(QStringLiteral("&New"));
    miNew->setObjectName(QStringLiteral("MINew"));
    miNew->setShortcut(QKeySequence::New);
    connect(miNew, &QAction::triggered, this, [this] { RunCommand([this] { MINewClick(); }); });
    AddAction(MIFile, "MIOpen", QStringLiteral("&Open..."), &TFormQuenlockPlovane2::MIOpenClick,
              QKeySequence::Open);
    MISave = AddAction(MIFile, "MISave", QStringLiteral("&Save"), &TFormQuenlockPlovane2::MISaveClick,
                       QKeySequence::Save);
    MISaveAs =
        AddAction(MIFile, "MISaveAs", QStringLiteral("Save &As..."), &TFormQuenlockPlovane2::MISaveAsClick);
    MIRevert =
        AddAction(MIFile, "MIRevert", QStringLiteral("&Revert"), &TFormQuenlockPlovane2::MIRevertClick);
    MIFile->addSeparator();
    MIClose = AddAction(MIFile, "MIClose", QStringLiteral("&Close"), &TFormQuenlockPlovane2::MICloseClick);
    MICloseAll = AddAction(MIFile, "MICloseAll", QStringLiteral("C&lose All"),
                           &TFormQuenlockPlovane2::MICloseAllClick);
    MIFile->addSeparator();
    MIPrint = AddAction(MIFile, "MIPrint", QStringLiteral("&Print..."), &TFormQuenlockPlovane2::MIPrintClick,
                        QKeySequence::Print);
    AddAction(MIFile, "MIPrintSetup", QStringLiteral("P&rint Setup..."),
              &TFormQuenlockPlovane2::MIPrintSetupClick);
    MIPreviewInBrowser =
        AddAction(MIFile, "MIPreviewInBrowser", QStringLiteral("Pre&view in Browser"),
                  &TFormQuenlockPlovane2::MIPreviewInBrowserClick, QKeySequence(Qt::Key_F12));
    auto* ftpClient = MIFile->addAction(QStringLiteral("Open FTP Client..."));
    ftpClient->setObjectName(QStringLiteral("MIOpenFTPClient"));
    connect(ftpClient, &QAction::triggered, this, [this] { RunCommand([this] { ShowFtpClient(this); }); });
    MIFile->addSeparator();
    MIExit = MIFile->addAction(QStringLiteral("E&xit"));
    MIExit->setObjectName(QStringLiteral("MIExit"));
    // Exit goes straight to close(), so the page checks and settings saves in closeEvent run for
    // it as well.
    connect(MIExit, &QAction::triggered, this, &QWidget::close);
    // The recent-file manager is given the File menu and the Exit action, and it is recreated only
    // here.
    MRUManager = new TMRUManager(MIFile, MIExit, this);
    // Enabled states in the File menu are computed afresh each time the menu opens, by
    // FileMenuPopup.
    connect(MIFile, &QMenu::aboutToShow, this, &TFormQuenlockPlovane2::FileMenuPopup);

    MIWindow = menuBar()->addMenu(QStringLiteral("&Window"));
    MIWindow->setObjectName(QStringLiteral("MIWindow"));
    MINextWindow = MIWindow->addAction(QStringLiteral("&Next"));
    MINextWindow->setObjectName(QStringLiteral("MINextWindow"));
    connect(MINextWindow, &QAction::triggered, MDIArea, &QMdiArea::activateNextSubWindow);
    MIPreviousWindow = MIWindow->addAction(QStringLiteral("&Previous"));
    MIPreviousWindow->setObjectName(QStringLiteral("MIPreviousWindow"));
    connect(MIPreviousWindow, &QAction::triggered, MDIArea, &QMdiArea::activatePreviousSubWindow);
    MICascade = MIWindow->addAction(QStringLiteral("&Cascade"));
    MICascade->setObjectName(QStringLiteral("MICascade"));
    connect(MICascade, &QAction::triggered, MDIArea, &QMdiArea::cascadeSubWindows);
    MITile = MIWindow->addAction(QStringLiteral("&Tile"));
    MITile->setObjectName(QStringLiteral("MITile"));
    connect(MITile, &QAction::triggered, MDIArea, &QMdiArea::tileSubWindows);
    MIWindow->addSeparator();
    // Show or hide a toolbar or the explorer; each is checked while its window shows.
    const auto toggle = [this](const char* name, const QString& caption, QWidget* window) {
        QAction* action = MIWindow->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        action->setCheckable(true);
        connect(action, &QAction::triggered, window, &QWidget::setVisible);
        // Toggles is read by WindowMenuPopup, which sets each check mark from the window's current
        // hidden state.
        Toggles.append({action, window});
    };
    toggle("MIFileTools", QStringLiteral("File Tools"), ToolbarFile);
    toggle("MIEditTools", QStringLiteral("Edit Tools"), Toolbars->EditTools());
    toggle("MIWindowsList", QStringLiteral("Windows List"), ToolbarWindowsList);
    toggle("MIHTMLElements", QStringLiteral("HTML Elements"), Toolbars->HTMLElements());
    toggle("MITableEditingTools", QStringLiteral("Table Editing Tools"), Toolbars->TableEditing());
    toggle("MIFontStyleTools", QStringLiteral("Font Style"), Toolbars->FontStyle());
    toggle("MIFontFaceTools", QStringLiteral("Font Face"), Toolbars->FontFace());
    toggle("MIFontColorTools", QStringLiteral("Font Color"), Toolbars->FontColor());
    toggle("MICoolTools", QStringLiteral("Cool Tools"), Toolbars->CoolTools());
    toggle("MISiteExplorer", QStringLiteral("Site Explorer"), TBToolWindowSiteExplorer);
    MIWindow->addSeparator();
    // Kept invisible as a marker: WindowMenuPopup deletes and rebuilds every action after it, so
    // any fixed item added to the Window menu must come before this line.
    MIMDIChildren = MIWindow->addAction(QStringLiteral("MDI Children"));
    MIMDIChildren->setObjectName(QStringLiteral("MIMDIChildren"));
    MIMDIChildren->setVisible(false);
    connect(MIWindow, &QMenu::aboutToShow, this, &TFormQuenlockPlovane2::WindowMenuPopup);

    MIHelp = menuBar()->addMenu(QStringLiteral("&Help"));
    MIHelp->setObjectName(QStringLiteral("MIHelp"));
    AddAction(MIHelp, "MIShowReadMe", QStringLiteral("&Information..."),
              &TFormQuenlockPlovane2::MIShowReadMeClick);
    AddAction(MIHelp, "MIReadMeTxt", QStringLiteral("&Readme.txt..."),
              &TFormQuenlockPlovane2::MIReadMeTxtClick);
    // The source editor window's own commands, run without showing it.
    const auto sourceEditorCommand = [this](const char* name, const QString& caption,
                                            void (TFormNotavel::*command)()) {
        QAction* action = MIHelp->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this,
                [command] { RunCommand([command] { (NotavelWindow().*command)(); }); });
    };
    sourceEditorCommand("MIHTML40Reference", QStringLiteral("HTML 4.0 Reference..."),
                        &TFormNotavel::MIHTMLReferenceClick);
    sourceEditorCommand("MICascadingStyleSheets", QStringLiteral("Cascading Style Sheets..."),
                        &TFormNotavel::MICascadingStyleSheetsClick);
    MIHelp->addSeparator();
    auto* internet = MIHelp->addAction(QStringLiteral("Internet P&roperties..."));
    internet->setObjectName(QStringLiteral("MIInternetProperties"));
    connect(internet, &QAction::triggered, this,
            [] { RunCommand([] { RunControlPanel(QStringLiteral("Inetcpl.cpl")); }); });
    sourceEditorCommand("MISetAsDefaultHTMLEditor", QStringLiteral("Set as Default HTML Editor..."),
                        &TFormNotavel::MISetAsDefaultHTMLEditorClick);
}

void TFormQuenlockPlovane2::CreateToolbars() {
    const auto icon = [this](QStyle::StandardPixmap which) { return style()->standardIcon(which); };
    const auto button = [this](QToolBar* bar, const char* name, const QIcon& image, const QString& hint,
                               std::function<void()> run) {
        QAction* action = bar->addAction(image, hint);
        action->setObjectName(QString::fromLatin1(name));
        action->setToolTip(hint);
        // The function object is copied into the connection and run through RunCommand on every
        // trigger.
        connect(action, &QAction::triggered, this, [run] { RunCommand(run); });
        return action;
    };

    ToolbarFile = addToolBar(QStringLiteral("File"));
    ToolbarFile->setObjectName(QStringLiteral("ToolbarFile"));
    button(ToolbarFile, "TBNew", icon(QStyle::SP_FileIcon), QStringLiteral("New"), [this] { MINewClick(); });
    button(ToolbarFile, "TBOpen", icon(QStyle::SP_DialogOpenButton), QStringLiteral("Open"),
           [this] { MIOpenClick(); });
    TBSave = button(ToolbarFile, "TBSave", icon(QStyle::SP_DialogSaveButton), QStringLiteral("Save"),
                    [this] { MISaveClick(); });
    // FrameToolbars builds the other toolbars onto this window and asks for the active page and
    // its design view only when needed, through these lambdas.
    Toolbars = new FrameToolbars(
        *this, [this] { return ActivePage(); }, [this] { return ActiveDesign(); });

    ToolbarWindowsList = new QToolBar(QStringLiteral("Windows List"), this);
    ToolbarWindowsList->setObjectName(QStringLiteral("ToolbarWindowsList"));
    ToolbarWindowsList->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    addToolBar(Qt::BottomToolBarArea, ToolbarWindowsList);
    // The order here fixes the indices used elsewhere: 0 is Previous, 1 is Next, 2 is Cascade and
    // 3 is Tile. ResetToolbars, RebuildWindowButtons and UpdateToolbars address these buttons by
    // index.
    WindowButtons << button(ToolbarWindowsList, "TBPrevious", icon(QStyle::SP_ArrowBack),
                            QStringLiteral("Previous Window"),
                            [this] { MDIArea->activatePreviousSubWindow(); })
                  << button(ToolbarWindowsList, "TBNext", icon(QStyle::SP_ArrowForward),
                            QStringLiteral("Next Window"), [this] { MDIArea->activateNextSubWindow(); })
                  << button(ToolbarWindowsList, "TBCascade", icon(QStyle::SP_TitleBarNormalButton),
                            QStringLiteral("Cascade"), [this] { MDIArea->cascadeSubWindows(); })
                  << button(ToolbarWindowsList, "TBTile", icon(QStyle::SP_FileDialogListView),
                            QStringLiteral("Tile"), [this] { MDIArea->tileSubWindows(); });
    for (QAction* action : WindowButtons) action->setIconText(QString());
    // The separator splits the four fixed buttons from the per-page buttons that
    // RebuildWindowButtons appends after it.
    ToolbarWindowsList->addSeparator();
}

// Lists pages in creation order and skips sub-windows that hold no page. The order sets the
// numbering in the Window menu and the order of the toolbar buttons.
QList<TFormChild*> TFormQuenlockPlovane2::Pages() const {
    QList<TFormChild*> pages;
    for (QMdiSubWindow* window : MDIArea->subWindowList(QMdiArea::CreationOrder))
        if (TFormChild* page = PageOf(window)) pages << page;
    return pages;
}

// Reports an internal error through RaiseMessage when no page is active. Otherwise it returns
// Active.
TFormChild* TFormQuenlockPlovane2::RequireActivePage() const {
    if (!Active) RaiseMessage(QStringLiteral("Internal Error. MDIChild is currently NOT avaliable."));
    return Active;
}

TDHTMLEdit* TFormQuenlockPlovane2::ActiveDesign() const { return RequireActivePage()->Design(); }

// A design view that is still loading is refused with a message before its DOM is handed out.
DomRef TFormQuenlockPlovane2::ActiveDocument() const {
    TDHTMLEdit* design = ActiveDesign();
    if (design->Busy()) RaiseMessage(QStringLiteral("Please wait until the HTML document is fully loaded."));
    return design->DOM();
}

// Refuses to add a page once the count already reaches MaxPages. The new page opens maximised only
// when the stored ShowCmd under the TFormChild key is 3.
TFormChild* TFormQuenlockPlovane2::MINewClick() {
    if (Pages().size() > MaxPages - 1)
        RaiseMessage(
            QStringLiteral("Only 10 windows can be opened at one time.\n\nPlease close some windows before "
                           "creating new ones."));
    auto* page = new TFormChild(*this);
    QMdiSubWindow* window = MDIArea->addSubWindow(page);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(page->Caption());
    window->setMinimumWidth(250);
    // A caption change renames the sub-window and relabels its toolbar button. The connection's
    // receiver is the window, so the connection ends with it.
    connect(page, &TFormChild::CaptionChanged, window, [this, window](const QString& caption) {
        window->setWindowTitle(caption);
        RebuildWindowButtons();
    });
    connect(window, &QObject::destroyed, this, [this] { RebuildWindowButtons(); });
    RegistryStore reg;
    const bool maximised = reg.OpenKey(ProgramKey(QStringLiteral("TFormChild")), false) &&
                           reg.ReadInteger(QStringLiteral("ShowCmd"), 1) == 3;
    if (maximised) {
        window->showMaximized();
    } else {
        // Only the show state is kept between runs; a page opens at three quarters of the area.
        window->resize(qMax(400, MDIArea->width() * 3 / 4), qMax(300, MDIArea->height() * 3 / 4));
        window->show();
    }
    MDIArea->setActiveSubWindow(window);
    if (Active != page) page->Activate();  // an inactive frame reports no activation
    RebuildWindowButtons();
    return page;
}

// Compares paths without regard to case. Pages with an empty path, which are new and unsaved,
// never match, so an empty request finds no page.
TFormChild* TFormQuenlockPlovane2::FindPage(const QString& path) const {
    for (TFormChild* page : Pages())
        if (!page->CurrentPath().isEmpty() && page->CurrentPath().compare(path, Qt::CaseInsensitive) == 0)
            return page;
    return nullptr;
}

// FetchUrl turns the request into the path that is used for matching, loading and the recent list.
// The recent entry is removed first and added back after the page is shown or loaded.
TFormChild* TFormQuenlockPlovane2::OpenDocumentFile(const QString& requested) {
    const QString path = FetchUrl(requested);
    MRUManager->Remove(path);
    if (TFormChild* open = FindPage(path)) {
        // The page is activated first because MIRevertClick works on the active page. Reopening an
        // open file therefore offers to revert it instead of loading a second copy.
        MDIArea->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(open->parentWidget()));
        if (Active != open) open->Activate();
        MIRevertClick();
        MRUManager->Add(path);
        return open;
    }
    TFormChild* page = MINewClick();
    page->LoadPage(path);
    MRUManager->Add(path);
    return page;
}

void TFormQuenlockPlovane2::MIOpenClick() {
    const auto chosen = ExecuteOpenDialog(QString(), QString::fromLatin1(PageFileFilter));
    if (chosen) OpenDocumentFile(*chosen);
}

// The chosen entry leaves the recent list. If the file is gone, the Open dialog starts from the
// old name, and only a file picked there is opened and listed again.
void TFormQuenlockPlovane2::MIRecentFileClick(const QString& name) {
    MRUManager->Remove(name);
    if (QFileInfo::exists(name)) {
        OpenDocumentFile(name);
        return;
    }
    const auto chosen = ExecuteOpenDialog(name, QString::fromLatin1(PageFileFilter));
    if (chosen) OpenDocumentFile(*chosen);
}

void TFormQuenlockPlovane2::MISaveClick() {
    TFormChild* page = RequireActivePage();
    // Edits made in the source view are committed first, so the save writes the current text.
    page->CommitSource();
    // A path that cannot be saved in place, such as an empty one for a new page, falls through to
    // Save As.
    if (CanSaveInPlace(page->CurrentPath()))
        SaveDocumentFile(page->CurrentPath());
    else
        MISaveAsClick();
}

void TFormQuenlockPlovane2::MISaveAsClick() {
    TFormChild* page = RequireActivePage();
    page->CommitSource();
    const auto chosen =
        ExecuteSaveDialog(page->CurrentPath(), QString::fromLatin1(PageFileFilter), QStringLiteral("htm"));
    if (chosen) SaveDocumentFile(*chosen);
}

// The file is checked for write access before anything is written. The save always applies to the
// active page, whatever page the path came from.
void TFormQuenlockPlovane2::SaveDocumentFile(const QString& path) {
    if (!CanWriteFile(path))
        RaiseMessage(QStringLiteral("You don't have write permissions for the file \"%1\".").arg(path));
    TFormChild* page = RequireActivePage();
    MRUManager->Remove(path);
    page->SavePage(path);
    MRUManager->Add(path);
}

void TFormQuenlockPlovane2::MIRevertClick() {
    TFormChild* page = RequireActivePage();
    // Switches to the edit tab before asking, so the revert is shown in the design view.
    page->ShowTab(TFormChild::TabEdit);
    if (ConfirmYesNo(
            QStringLiteral("\"%1\" is already open.\r\rDo you wish to revert to the last saved version of "
                           "this document?")
                .arg(page->CurrentPath())))
        page->ReloadFromDisk();
}

void TFormQuenlockPlovane2::MICloseClick() {
    if (QMdiSubWindow* window = MDIArea->activeSubWindow()) window->close();
}

void TFormQuenlockPlovane2::MICloseAllClick() {
    // The list is copied before closing because sub-windows delete on close and leave the area's
    // list as they go.
    const QList<QMdiSubWindow*> windows = MDIArea->subWindowList(QMdiArea::CreationOrder);
    for (QMdiSubWindow* window : windows) window->close();
}

void TFormQuenlockPlovane2::MIPrintClick() { ActiveDesign()->PrintDocument(true); }

void TFormQuenlockPlovane2::MIPrintSetupClick() {
    QPageSetupDialog dialog(&SharedPrinter(), this);
    dialog.exec();
}

// Save may be cancelled in the Save As dialog, which leaves a new page without a file on disk. The
// isFile check turns that case into a message.
void TFormQuenlockPlovane2::MIPreviewInBrowserClick() {
    MISaveClick();
    const QString path = RequireActivePage()->CurrentPath();
    if (!QFileInfo(path).isFile())
        RaiseMessage(QStringLiteral("You must save this file before you can preview it."));
    ShowInBrowser(path);
}

void TFormQuenlockPlovane2::MIShowReadMeClick() {
    ShowHelpPage(ProgramFolderFile(QStringLiteral("help/index.htm")));
}

void TFormQuenlockPlovane2::MIReadMeTxtClick() {
    ShowHelpPage(ProgramFolderFile(QStringLiteral("Readme.txt")));
}

// Opens the address unless it is an http or https address that is not a local file while no
// connection is found; then the user is asked first. Non-web and local addresses never prompt.
void TFormQuenlockPlovane2::ShowHelpPage(const QString& address) {
    const QString scheme = UrlScheme(address).toLower();
    const bool web = scheme == QLatin1String("http") || scheme == QLatin1String("https");
    const bool local =
        QFileInfo(QUrl(address).isLocalFile() ? QUrl(address).toLocalFile() : address).isFile();
    if (!web || local || IsInternetConnected() ||
        ConfirmYesNo(
            QStringLiteral("You don't seem to be connected to the internet. Do you wish to connect now?")))
        ShowInBrowser(address);
}

// Revert needs a modified page whose path is an existing file. Print needs the edit tab. Close
// needs at least one page and Close All needs at least two.
void TFormQuenlockPlovane2::FileMenuPopup() {
    const bool page = Active;
    const int count = int(Pages().size());
    MISave->setEnabled(page);
    MISaveAs->setEnabled(page);
    MIRevert->setEnabled(page && Active->Modified() && QFileInfo(Active->CurrentPath()).isFile());
    MIPrint->setEnabled(page && Active->CurrentTab() == TFormChild::TabEdit);
    MIPreviewInBrowser->setEnabled(page);
    MIClose->setEnabled(count >= 1);
    MICloseAll->setEnabled(count >= 2);
}

void TFormQuenlockPlovane2::WindowMenuPopup() {
    const QList<TFormChild*> pages = Pages();
    // Next and Previous are shown only with two or more pages; Tile and Cascade only while a page
    // is active.
    MINextWindow->setVisible(pages.size() > 1);
    MIPreviousWindow->setVisible(pages.size() > 1);
    MITile->setVisible(Active);
    MICascade->setVisible(Active);
    for (const auto& [action, window] : Toggles) action->setChecked(!window->isHidden());
    // Everything after the marker is the window list, made anew each time.
    const QList<QAction*> actions = MIWindow->actions();
    // indexOf gives -1 if the marker were missing, and the loop would then clear the whole menu.
    // With the marker present, only the actions after it go, including the previous separator.
    for (qsizetype i = actions.indexOf(MIMDIChildren) + 1; i < actions.size(); ++i) {
        MIWindow->removeAction(actions.at(i));
        actions.at(i)->deleteLater();
    }
    if (pages.isEmpty()) return;
    MIWindow->addSeparator();
    int number = 1;
    for (TFormChild* page : pages) {
        QString caption = page->Caption();
        auto* item =
            MIWindow->addAction(QStringLiteral("&%1 %2").arg(number++).arg(caption.replace('&', "&&")));
        item->setStatusTip(page->Caption());
        item->setCheckable(true);
        item->setChecked(page == Active);
        // The QPointer guards against a page that closes while its menu item still exists;
        // triggering the item then does nothing.
        QPointer<TFormChild> target = page;
        connect(item, &QAction::triggered, this, [this, target] {
            if (target) MDIArea->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(target->parentWidget()));
        });
    }
}

// Replaces every per-page button. Each is labelled with the file-name part of its caption, so
// "C:/site/index.htm" shows as "index.htm", and the full caption goes into the tooltip.
void TFormQuenlockPlovane2::RebuildWindowButtons() {
    for (QAction* action : PageButtons) {
        ToolbarWindowsList->removeAction(action);
        action->deleteLater();
    }
    PageButtons.clear();
    for (TFormChild* page : Pages()) {
        auto* action = ToolbarWindowsList->addAction(QFileInfo(page->Caption()).fileName());
        action->setToolTip(page->Caption());
        action->setCheckable(true);
        action->setChecked(page == Active);
        QPointer<TFormChild> target = page;
        connect(action, &QAction::triggered, this, [this, target] {
            if (target) MDIArea->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(target->parentWidget()));
        });
        PageButtons << action;
    }
    // Previous and Next are enabled only with more than one page; the other fixed buttons are left
    // as they were.
    const bool many = Pages().size() > 1;
    WindowButtons.at(0)->setEnabled(many);
    WindowButtons.at(1)->setEnabled(many);
}

// A null window, as the area reports when it loses activation, and the already-active page are
// both ignored. Only a real switch runs the page's Activate.
void TFormQuenlockPlovane2::SubWindowActivated(QMdiSubWindow* window) {
    TFormChild* page = PageOf(window);
    if (!page || page == Active) return;
    RunCommand([page] { page->Activate(); });
}

// Active must be set before the other steps, since the menu merge, the status text and the button
// check marks all read it.
void TFormQuenlockPlovane2::PageActivated(TFormChild* page) {
    Active = page;
    Toolbars->ShowCommandsOf(*page);
    MergePageMenus();
    SetStatusText(page->Caption());
    RebuildWindowButtons();
}

// Menu changes from a background page are ignored; they show when that page is next activated.
void TFormQuenlockPlovane2::PageMenusChanged(TFormChild* page) {
    if (page == Active) MergePageMenus();
}

// The page owns its menus; the menu bar only shows them, so a page that goes takes its menus along.
void TFormQuenlockPlovane2::MergePageMenus() {
    for (const QPointer<QAction>& action : std::as_const(MergedMenus))
        if (action) menuBar()->removeAction(action);
    MergedMenus.clear();
    if (!Active) return;
    for (QMenu* menu : Active->PageMenus()) {
        // Each page menu is inserted just before the Window menu, so Help and Window stay at the
        // right of the merged page menus.
        menuBar()->insertAction(MIWindow->menuAction(), menu->menuAction());
        MergedMenus << menu->menuAction();
    }
}

// Only a page that is the active one clears Active. The events are processed before the status
// text is reset.
void TFormQuenlockPlovane2::PageClosing(TFormChild* page) {
    if (Active == page) Active = nullptr;
    MergePageMenus();
    ResetToolbars();
    QCoreApplication::processEvents();
    SetStatusText(QStringLiteral("No Document Loaded"));
}

void TFormQuenlockPlovane2::ResetToolbars() {
    Toolbars->Reset();
    TBSave->setEnabled(false);
    for (QAction* action : WindowButtons) action->setEnabled(false);
}

// Live only while the active page shows its design view; any other time the toolbars rest.
void TFormQuenlockPlovane2::UpdateToolbars() {
    // Any of these three conditions resets every button, including Save and the window buttons.
    if (!Active || Active->CurrentTab() != TFormChild::TabEdit || Active->Design()->Busy()) {
        ResetToolbars();
        return;
    }
    TBSave->setEnabled(true);
    // Cascade and Tile need only an active page; Previous and Next also need a second page.
    WindowButtons.at(2)->setEnabled(true);
    WindowButtons.at(3)->setEnabled(true);
    const bool many = Pages().size() > 1;
    WindowButtons.at(0)->setEnabled(many);
    WindowButtons.at(1)->setEnabled(many);
    Toolbars->Update(*Active->Design());
}

void TFormQuenlockPlovane2::SetStatusText(const QString& text) { StatusLabel->setText(text); }

void TFormQuenlockPlovane2::RunSave() {
    RunCommand([this] { MISaveClick(); });
}

// Only the first paint event matters. The zero-delay timer makes FirstPaint run after this paint
// has finished and control has gone back to the event loop.
bool TFormQuenlockPlovane2::event(QEvent* event) {
    if (event->type() == QEvent::Paint && !FirstPaintDone) {
        FirstPaintDone = true;
        QTimer::singleShot(0, this, &TFormQuenlockPlovane2::FirstPaint);
    }
    return QMainWindow::event(event);
}

// The -n switch wins over a file parameter, so at most one page is created at start. The splash is
// shown only after that work.
void TFormQuenlockPlovane2::FirstPaint() {
    FirstPaintDone = true;
    if (HasSwitch(QStringLiteral("n")))
        RunCommand([this] { MINewClick(); });
    else if (HasFileParameter())
        RunCommand([this] { OpenDocumentFile(FileParameter()); });
    QCoreApplication::processEvents();
    Splash->ShowSplash(ProgramFolderFile(QStringLiteral("Setup.bmp")));
}

// The frame is brought forward from a minimised or hidden state first. Item 0 is skipped, and item
// 1 is opened unless it starts with '-': "prog page.htm" opens page.htm, while "prog -n" opens
// nothing.
void TFormQuenlockPlovane2::CommandLineReceived(const QString& commandLine) {
    if (isMinimized()) showNormal();
    show();
    raise();
    activateWindow();
    const QStringList items = SplitCommandLine(commandLine);
    if (items.size() >= 2 && !items.at(1).startsWith(QLatin1Char('-')))
        RunCommand([&] { OpenDocumentFile(items.at(1)); });
}

void TFormQuenlockPlovane2::closeEvent(QCloseEvent* event) {
    // Every page is asked first; a Cancel anywhere keeps everything open.
    const QList<TFormChild*> pages = Pages();
    for (TFormChild* page : pages) {
        bool mayClose = false;
        // CloseQuery runs through RunCommand. If it does not set mayClose to true, the close is
        // cancelled.
        RunCommand([&] { mayClose = page->CloseQuery(); });
        if (!mayClose) {
            event->ignore();
            return;
        }
    }
    for (TFormChild* page : pages) {
        // After every page has agreed, SkipCloseQuery stops each page from being asked a second
        // time when its window closes.
        page->SkipCloseQuery();
        if (auto* window = qobject_cast<QMdiSubWindow*>(page->parentWidget())) window->close();
    }
    // Settings are written only once every page has closed, so a cancelled close leaves the stored
    // state untouched.
    SavePlacement();
    MRUManager->Save(ProgramKey(kFrameClass + QStringLiteral(".MRUManager")));
    SaveToolbarLayout();
    event->accept();
}

void TFormQuenlockPlovane2::LoadPlacement() {
    RegistryStore reg;
    // Defaults used on a first start or when the stored NormPos is unreadable.
    QRect normal(QPoint(60, 40), QSize(1000, 700));
    int show = 1;
    if (reg.OpenKey(ProgramKey(kFrameClass), false)) {
        if (const auto stored = TextRect(reg.ReadString(QStringLiteral("NormPos")))) normal = *stored;
        show = reg.ReadInteger(QStringLiteral("ShowCmd"), 1);
    }
    // A placement from a larger screen, or from one that is gone, comes back onto a screen there is.
    setGeometry(PlaceOnScreens(normal, AvailableScreens()));
    // Only ShowCmd 3 restores a maximised frame. A frame saved minimised, with value 2, comes back
    // as a normal window.
    if (show == 3) setWindowState(Qt::WindowMaximized);
}

void TFormQuenlockPlovane2::SavePlacement() const {
    RegistryStore reg;
    if (!reg.OpenKey(ProgramKey(kFrameClass), true)) return;
    reg.WriteInteger(QStringLiteral("Flags"), 0);
    // Writes 3 for maximised, 2 for minimised and 1 otherwise, the values that LoadPlacement and
    // MINewClick test for.
    reg.WriteInteger(QStringLiteral("ShowCmd"), isMaximized() ? 3 : isMinimized() ? 2 : 1);
    reg.WriteString(QStringLiteral("MinMaxPos"), QStringLiteral("-1,-1,-1,-1"));
    // normalGeometry keeps the restored size while the window is maximised; geometry is the
    // fallback when it is invalid.
    reg.WriteString(QStringLiteral("NormPos"),
                    RectText(normalGeometry().isValid() ? normalGeometry() : geometry()));
    reg.WriteInteger(QStringLiteral("PixelsPerInch"), logicalDpiY());
}

void TFormQuenlockPlovane2::LoadToolbarLayout() {
    // Each toolbar is read from the section named kFrameClass followed by the toolbar's name, and
    // the current place serves as the default for missing values.
    const IniDocument settings = TIniFile::ProgramFile(QStringLiteral("Settings.ini")).ReadAll();
    QList<ToolbarPlace> places = CurrentToolbarPlaces(*this);
    bool stored = false;
    for (ToolbarPlace& place : places) {
        const QString section = kFrameClass + place.Name;
        // One stored section is enough to apply the whole set, including the defaults read for
        // toolbars that have no section.
        stored = stored || settings.Find(section);
        place = ReadToolbarPlace(settings, section, place);
    }
    // Before the first show the toolbars have no geometry yet, so the places read from the window
    // say nothing of their rows: a first start keeps the toolbars as they were built.
    if (stored) ApplyToolbarPlaces(*this, places);
}

// Writes one section per toolbar, named the same way LoadToolbarLayout looks them up.
void TFormQuenlockPlovane2::SaveToolbarLayout() const {
    TIniFile::ProgramFile(QStringLiteral("Settings.ini")).Update([this](IniDocument& settings) {
        for (const ToolbarPlace& place : CurrentToolbarPlaces(*this))
            WriteToolbarPlace(settings, kFrameClass + place.Name, place);
        return true;
    });
}

}  // namespace plovane
