/*
 * Implements one page window: a design view, a preview and a source view stacked in a tab control
 * whose own tab bar is hidden and mirrored by a QTabBar below the views, above a status bar of
 * four StatusPanels. Leaving the Source tab commits its edits into the PageDocument and can refuse
 * the switch; entering a tab refreshes the menus, toolbars and panels. Engine signals reach the
 * page through RunCommand, and a 200 ms single-shot timer gathers display changes into one refresh
 * of the element panels, caption and toolbars. Closing and activation ask the user before losing
 * edits or ignoring a newer file on disk.
 */
#include "page/UnitChild.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QDateTime>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScopeGuard>
#include <QVBoxLayout>

#include "engine/DHTMLEdit.h"
#include "engine/EngineBridge.h"
#include "engine/QelDHTMLLib.h"
#include "page/DesignCommands.h"
#include "page/ElementInsertion.h"
#include "page/ImageCommands.h"
#include "page/MarginRuler.h"
#include "page/PageDocument.h"
#include "page/PageHost.h"
#include "page/PreviewView.h"
#include "page/SourceView.h"
#include "page/StatusPanel.h"
#include "platform/Application.h"
#include "platform/Errors.h"
#include "platform/Prompter.h"
#include "platform/RegistryStore.h"
#include "platform/TextTrim.h"

namespace plovane {

namespace {

// Names the registry key from which StoredSwitch reads ShowBorders and ShowDetails.
const char* const kFrameClass = "TFormQuenlockPlovane2";

// A stored display value: -1 on, 0 off, absent on.
bool StoredSwitch(const QString& name) {
    RegistryStore reg;
    // A key that cannot be opened counts as on, like an absent value.
    if (!reg.OpenKey(ProgramKey(QString::fromLatin1(kFrameClass)), false)) return true;
    return reg.ReadInteger(name, -1) != 0;
}

QWidget* TabSheet(const char* name, QWidget* parent) {
    auto* sheet = new QWidget(parent);
    sheet->setObjectName(QString::fromLatin1(name));
    // Zero margins and spacing let the sheet's one view fill it edge to edge.
    auto* layout = new QVBoxLayout(sheet);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return sheet;
}

}  // namespace

// The document every new page starts from; its generator tag carries ApplicationTitle.
QString NewPageTemplate() {
    const QStringList lines = {
        QStringLiteral("<HTML>"),
        QStringLiteral("<HEAD>"),
        QStringLiteral("  <TITLE>Enter Page Title Here</TITLE>"),
        QStringLiteral("  <META http-equiv=Content-Type content=\"text/html; charset=iso-8859-1\">"),
        QStringLiteral("  <META name=\"generator\" content=\"") + ApplicationTitle() + QStringLiteral("\">"),
        QStringLiteral("<STYLE>"),
        QStringLiteral("     .{margin-bottom:-14pt}"),
        QStringLiteral("  BODY{font-family:arial}"),
        QStringLiteral("</STYLE>"),
        QStringLiteral("</HEAD>"),
        QStringLiteral("<BODY text=#000000 bgColor=#ffffff scroll=auto>"),
        QStringLiteral("  <P>"),
        QStringLiteral("  </P>"),
        QStringLiteral("</BODY>"),
        QStringLiteral("</HTML>"),
    };
    // Lines are joined with CRLF and one more ends the text, so the template is CRLF-terminated
    // throughout.
    return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

TFormChild::TFormChild(PageHost& host, QWidget* parent)
    : QWidget(parent),
      Host(host),
      PageControl(new TPageControl(this)),
      TabSet(new QTabBar(this)),
      TabSheetEdit(TabSheet("TabSheetEdit", PageControl)),
      TabSheetPreview(TabSheet("TabSheetPreview", PageControl)),
      TabSheetSource(TabSheet("TabSheetSource", PageControl)),
      DHTMLEdit(new TDHTMLEdit(TabSheetEdit)),
      PageDoc(new PageDocument(DHTMLEdit, this)),
      SourceTab(new SourceView(TabSheetSource)),
      PreviewTab(new PreviewView(TabSheetPreview)),
      PreviewToggle(new QAction(this)),
      StatusBar(new QStatusBar(this)),
      ButtonDummy(new QPushButton(this)),
      PopupMenuDesign(new QMenu(this)) {
    setObjectName(QStringLiteral("FormChild"));
    setAttribute(Qt::WA_DeleteOnClose, false);  // the sub-window owns and deletes the page
    setMinimumWidth(250);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    TabSet->setObjectName(QStringLiteral("TabSet"));
    DHTMLEdit->setObjectName(QStringLiteral("DHTMLEdit"));
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    ButtonDummy->setObjectName(QStringLiteral("ButtonDummy"));
    PopupMenuDesign->setObjectName(QStringLiteral("PopupMenuDesign"));
    PageCommands = new DesignCommands(*this);  // fills PopupMenuDesign
    PageInsertion = new ElementInsertion(*this);
    PageImages = new ImageCommands(*this);  // after the design commands: adds to their menus

    // The focus target sits behind the views, where nobody sees it.
    ButtonDummy->setGeometry(0, 0, 1, 1);
    // closeEvent moves the focus here before cutting the engine's signals.
    ButtonDummy->lower();

    TabSheetEdit->layout()->addWidget(new MarginRuler(DHTMLEdit, TabSheetEdit));
    TabSheetEdit->layout()->addWidget(DHTMLEdit);
    TabSheetPreview->layout()->addWidget(PreviewTab);
    TabSheetSource->layout()->addWidget(SourceTab);
    // SourceTab holds the pending source edits; CommitSource later asks PageDoc to take them over.
    PageDoc->SetPendingEdits(SourceTab);
    connect(PageDoc, &PageDocument::PathChanged, this, [this](const QString& path) { SetCaption(path); });
    connect(SourceTab, &SourceView::StatusChanged, this, [this] { ShowSourceStatus(); });
    // Goto Preview Window from the Preview tab, where no page menus are shown; on the other tabs the
    // design Edit menu's item has the key.
    PreviewToggle->setObjectName(QStringLiteral("PreviewToggle"));
    PreviewToggle->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F9));
    // WidgetWithChildrenShortcut keeps the key to this page and its children, so pages do not
    // share it.
    PreviewToggle->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // Stays off until TabChange enables it on the Preview tab.
    PreviewToggle->setEnabled(false);
    addAction(PreviewToggle);
    connect(PreviewToggle, &QAction::triggered, this, [this] { RunCommand([this] { ShowTab(TabEdit); }); });
    PageControl->addTab(TabSheetEdit, QStringLiteral("Editor"));
    PageControl->addTab(TabSheetPreview, QStringLiteral("Preview"));
    PageControl->addTab(TabSheetSource, QStringLiteral("Source"));
    // TabSet below the views stands in for the hidden bar; TabChange and TabSetChange keep the two
    // in step.
    PageControl->tabBar()->hide();
    PageControl->setDocumentMode(true);
    for (const char* text : {"Editor", "Preview", "Source"}) TabSet->addTab(QString::fromLatin1(text));
    TabSet->setShape(QTabBar::RoundedSouth);

    const int widths[] = {60, 60, 60, 22};
    // The widths suit a small font; a larger one still fits a position and a long tag name.
    const char* const samples[] = {"9999 x 9999", "BLOCKQUOTE", "", ""};
    for (int i = 0; i < 4; ++i) {
        auto* panel = new StatusPanel(StatusBar);
        panel->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        // Each panel is at least its base width or its sample's text width plus 8 pixels,
        // whichever is larger; the empty samples leave the base width.
        panel->setMinimumWidth(
            qMax(widths[i], panel->fontMetrics().horizontalAdvance(QString::fromLatin1(samples[i])) + 8));
        if (i < 2) panel->setAlignment(Qt::AlignCenter);
        // Only panel 2 stretches, and resizeEvent hands the same index to StretchStatusPanel.
        StatusBar->addWidget(panel, i == 2 ? 1 : 0);
        Panels << panel;
    }

    auto* bottom = new QHBoxLayout;
    bottom->setContentsMargins(0, 0, 0, 0);
    bottom->addWidget(TabSet);
    bottom->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(PageControl, 1);
    layout->addLayout(bottom);
    layout->addWidget(StatusBar);

    RefreshTimer.setObjectName(QStringLiteral("RefreshTimer"));
    // DisplayChanged restarts this wait, so a burst of changes gives a single refresh 200 ms after
    // the last one.
    RefreshTimer.setInterval(200);
    RefreshTimer.setSingleShot(true);
    connect(&RefreshTimer, &QTimer::timeout, this, [this] { RunCommand([this] { RefreshTimerFire(); }); });

    // OnChanging can refuse a switch by returning false.
    PageControl->OnChanging = [this] { return TabChanging(); };
    PageControl->OnChange = [this] { TabChange(); };
    // A click on TabSet is passed on to the tab control; a refused switch puts TabSet back.
    connect(TabSet, &QTabBar::currentChanged, this, [this](int index) { TabSetChange(index); });

    // The engine delivers its events when the page can be called again.
    connect(DHTMLEdit, &TDHTMLEdit::DisplayChanged, this,
            [this] { RunCommand([this] { DisplayChanged(); }); });
    // A mouse press only schedules a refresh; nothing calls into the engine here.
    connect(DHTMLEdit, &TDHTMLEdit::onmousedown, this, [this] { RefreshTimer.start(); });
    connect(DHTMLEdit, &TDHTMLEdit::onmousemove, this, [this] { RunCommand([this] { DesignMouseMove(); }); });
    connect(DHTMLEdit, &TDHTMLEdit::ShowContextMenu, this,
            [this](int x, int y) { RunCommand([&] { DesignContextMenu(x, y); }); });
    connect(DHTMLEdit, &TDHTMLEdit::ondblclick, this, [this] { emit DesignDoubleClicked(); });
    connect(DHTMLEdit, &TDHTMLEdit::DocumentComplete, this,
            [this] { RunCommand([this] { DocumentComplete(); }); });

    // Every page starts as a new untitled document until LoadPage replaces it.
    PageDoc->StartNew(NewPageTemplate());
    SetCaption(QStringLiteral("untitled.htm"));
}

TFormChild::~TFormChild() = default;

QString TFormChild::CurrentPath() const { return PageDoc->Path(); }

bool TFormChild::Modified() const { return PageDoc->Modified(); }

qint64 TFormChild::FileAge() const { return PageDoc->FileAge(); }

QString TFormChild::StatusPanelText(int index) const {
    // An index with no panel gives an empty string instead of failing.
    return Panels.value(index) ? Panels.at(index)->text() : QString();
}

QList<QMenu*> TFormChild::DesignMenus() const {
    const QList<QMenu*> design = PageCommands->Menus();  // Edit, Format, Table, Element, Tools
    // design.at(4) requires PageCommands to give at least five menus, which are interleaved with
    // the insertion and image menus.
    return {design.at(0), PageInsertion->InsertMenu(), design.at(1), design.at(2), PageImages->ImageMenu(),
            design.at(3), PageInsertion->FormMenu(),   design.at(4)};
}

QList<QMenu*> TFormChild::PageMenus() const {
    switch (CurrentTab()) {
        case TabEdit:
            return DesignMenus();
        case TabSource:
            return SourceTab->Menus();
        default:
            // The Preview tab has no page menus.
            return {};
    }
}

// Casts the tab control's index, so the Tab values must follow the order in which the sheets were
// added.
TFormChild::Tab TFormChild::CurrentTab() const { return Tab(PageControl->currentIndex()); }

bool TFormChild::ShowTab(Tab tab) {
    // Being on the tab already counts as success without passing through TabChanging.
    if (CurrentTab() == tab) return true;
    return SetActiveTab(PageControl, int(tab));
}

void TFormChild::TabSetChange(int index) {
    // On a refused switch, TabSet is reset under a blocker so that resetting it does not call this
    // handler again.
    if (SetActiveTab(PageControl, index)) return;
    const QSignalBlocker block(TabSet);
    TabSet->setCurrentIndex(PageControl->currentIndex());
}

// Before a switch: refused while the engine loads, and when the source edits cannot be taken over
// (the Source tab stays, with the edits and the error shown).
bool TFormChild::TabChanging() {
    if (DHTMLEdit->Busy()) {
        ShowMessageBox(QStringLiteral("The current document has not finished loading. Please wait."));
        return false;
    }
    // The tab control already holds the new index here; ShownTab is the tab being left.
    return ShownTab != TabSource || RunCommand([this] { CommitSource(); });
}

void TFormChild::TabChange() {
    {
        // Blocked so that mirroring the index into TabSet does not fire TabSetChange and switch
        // again.
        const QSignalBlocker block(TabSet);
        TabSet->setCurrentIndex(PageControl->currentIndex());
    }
    const Tab tab = CurrentTab();
    // Recorded only after the switch, so that TabChanging sees the tab being left.
    ShownTab = tab;
    PreviewToggle->setEnabled(tab == TabPreview);
    RunCommand([this, tab] {
        // Runs on every switch, also when leaving the Editor or Preview tab.
        CommitSource();
        Host.PageMenusChanged(this);
        if (tab != TabSource)
            for (int i = 0; i < 3; ++i) Panels.at(i)->clear();
        switch (tab) {
            case TabEdit:
                DHTMLEdit->setFocus();
                DisplayChanged();
                break;
            case TabPreview:
                Host.ResetToolbars();
                // The preview renders the design view's current HTML against its base URL, not the
                // file on disk.
                PreviewTab->ShowPage(DesignGetHTML(DHTMLEdit), DHTMLEdit->BaseURL());
                break;
            case TabSource:
                Host.ResetToolbars();
                SourceTab->Open(*PageDoc);
                SourceTab->Editor()->setFocus();
                ShowSourceStatus();
                break;
        }
    });
}

void TFormChild::ShowSourceStatus() {
    // Source status changes that arrive while another tab shows are dropped.
    if (CurrentTab() != TabSource) return;
    const QStringList texts = SourceTab->StatusTexts();
    // Only as many panels as there are texts are set; the rest keep their text.
    for (int i = 0; i < texts.size(); ++i) Panels.at(i)->setText(texts.at(i));
}

void TFormChild::LoadPage(const QString& path) {
    // A load replaces the document also when it fails; the Source tab shows what there is then.
    const auto reopen = qScopeGuard([this] {
        if (CurrentTab() == TabSource) RunCommand([this] { SourceTab->Open(*PageDoc); });
    });
    PageDoc->Load(path);
}

void TFormChild::SavePage(const QString& path) { PageDoc->Save(path); }

void TFormChild::ReloadFromDisk() { LoadPage(CurrentPath()); }

void TFormChild::CommitSource() { PageDoc->CommitPendingEdits(); }

DomRef TFormChild::ReadyDocument() { return PageDoc->ReadyDocument(); }

void TFormChild::Activate() {
    static bool asking = false;  // the question's own box must not ask again
    Host.PageActivated(this);
    DisplayChanged();
    // The host is told and the display refreshed on every activation; the disk check is skipped
    // while a question is open or the page is closing.
    if (asking || Closing) return;
    const qint64 age = PageDoc->DiskFileAge();
    // Only a disk file newer than the one loaded or last accepted leads to the question.
    if (age <= PageDoc->FileAge()) return;
    // Switches to the design tab first, which takes source edits over.
    ShowTab(TabEdit);
    asking = true;
    const bool reload =
        ConfirmYesNo(QStringLiteral("File has been change since loading. Do you want to reload file?"));
    asking = false;
    // Reloading replaces the document from disk; refusing records the disk age as accepted, so the
    // same version does not ask again.
    if (reload)
        ReloadFromDisk();
    else
        PageDoc->AcceptDiskVersion(age);
}

bool TFormChild::CloseQuery() {
    ShowTab(TabEdit);  // takes source edits over
    if (!Modified()) return true;
    if (auto* window = qobject_cast<QMdiSubWindow*>(parentWidget())) {
        // Brings this page's sub-window forward so that the question refers to the visible page.
        if (QMdiArea* area = window->mdiArea()) area->setActiveSubWindow(window);
    }
    const Answer answer =
        AskYesNoCancel(QStringLiteral("The file \"%1\" has been changed.\r\rDo you want to save the changes?")
                           .arg(Caption()));
    if (answer == Answer::Cancel) return false;
    // No closes without saving; Yes saves through the host and closes only if the save left the
    // page unmodified.
    if (answer == Answer::No) return true;
    Host.RunSave();
    return !Modified();
}

void TFormChild::closeEvent(QCloseEvent* event) {
    // When QueryAnswered is set, the question is skipped and the close goes ahead.
    bool mayClose = QueryAnswered;
    if (!mayClose) RunCommand([&] { mayClose = CloseQuery(); });
    if (!mayClose) {
        event->ignore();
        return;
    }
    // From here the page is going away: Closing stops Activate's disk check, and the timer and the
    // engine's signals to this page are cut.
    Closing = true;
    ButtonDummy->setFocus();
    RefreshTimer.stop();
    DHTMLEdit->disconnect(this);
    if (auto* window = qobject_cast<QMdiSubWindow*>(parentWidget())) {
        RegistryStore reg;
        if (reg.OpenKey(ProgramKey(QStringLiteral("TFormChild")), true))
            reg.WriteInteger(QStringLiteral("ShowCmd"), window->isMaximized() ? 3 : 1);
    }
    Host.PageClosing(this);
    event->accept();
}

void TFormChild::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // StretchStatusPanel is given panel 2, the one added with stretch.
    StretchStatusPanel(StatusBar, 2);
}

void TFormChild::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Toolbars are reset on the first show only.
    if (FirstShown) return;
    FirstShown = true;
    Host.ResetToolbars();
}

void TFormChild::DisplayChanged() {
    // Off the design tab only the toolbars are reset, and processEvents handles pending events
    // before returning.
    if (CurrentTab() != TabEdit) {
        Host.ResetToolbars();
        QCoreApplication::processEvents();
        return;
    }
    // Stopping first restarts the full 200 ms wait, so only the last change of a burst fires.
    RefreshTimer.stop();
    RefreshTimer.start();
}

void TFormChild::RefreshTimerFire() {
    RefreshTimer.stop();
    // Only the active page refreshes, and never while the engine is loading.
    if (Host.ActivePage() != this || DHTMLEdit->Busy()) return;
    if (DHTMLEdit->Bridge().Answering()) {  // fired during a call into the page: try again after it
        RefreshTimer.start();
        return;
    }
    // Panel 1 gets the hovered element's tag, and panel 2 its outerHTML, filtered and stripped of
    // control characters.
    if (ElementUnderMouse) {
        try {
            Panels.at(1)->setText(ElementUnderMouse.Text(QStringLiteral("tagName")));
            Panels.at(2)->setText(TrimControls(
                FilterForDisplay(DHTMLEdit, ElementUnderMouse.Text(QStringLiteral("outerHTML")))));
        } catch (const EngineError&) {
            ElementUnderMouse = DomRef();  // the element left the document since the mouse was over it
        }
    }
    // Once the page has a path the caption follows it, compared without case, so a difference in
    // case alone does not rename the window.
    if (!CurrentPath().isEmpty() && CurrentPath().compare(Caption(), Qt::CaseInsensitive) != 0)
        SetCaption(CurrentPath());
    Host.SetStatusText(Caption());
    Host.UpdateToolbars();
}

void TFormChild::DesignMouseMove() {
    if (Host.ActivePage() != this || DHTMLEdit->Busy()) return;
    const DomRef event = DHTMLEdit->DOM().Ref(QStringLiteral("parentWindow")).Ref(QStringLiteral("event"));
    // The window's current event supplies the element and the coordinates; with no event nothing
    // changes.
    if (!event) return;
    ElementUnderMouse = event.Ref(QStringLiteral("srcElement"));
    // Shows the event's x and y as the engine gives them, for example "120 x 45".
    Panels.at(0)->setText(
        QStringLiteral("%1 x %2").arg(event.Text(QStringLiteral("x")), event.Text(QStringLiteral("y"))));
}

void TFormChild::DesignContextMenu(int x, int y) {
    // The element at the menu's point decides: applets, objects and embeds get no design menu.
    const DomRef element = DHTMLEdit->DOM().Call(QStringLiteral("elementFromPoint"), {x, y}).ToRef();
    if (!element) return;
    const QString tag = element.Text(QStringLiteral("tagName")).toUpper();
    if (tag == QLatin1String("APPLET") || tag == QLatin1String("OBJECT") || tag == QLatin1String("EMBED"))
        return;
    // An empty design menu shows nothing; the menu opens at the mouse cursor, not at x and y.
    if (!PopupMenuDesign->actions().isEmpty()) PopupMenuDesign->popup(QCursor::pos());
}

void TFormChild::DocumentComplete() {
    // Border and detail display are read from the stored switches on each new document.
    DHTMLEdit->SetShowBorders(StoredSwitch(QStringLiteral("ShowBorders")));
    DHTMLEdit->SetShowDetails(StoredSwitch(QStringLiteral("ShowDetails")));
    DisplayChanged();  // a new document is a change of display: the status and toolbars follow it
}

void TFormChild::SetCaption(const QString& caption) {
    // An unchanged caption emits nothing.
    if (caption == windowTitle()) return;
    setWindowTitle(caption);
    // Only the active page writes the host's status text.
    if (Host.ActivePage() == this) Host.SetStatusText(caption);
    emit CaptionChanged(caption);
}

}  // namespace plovane
