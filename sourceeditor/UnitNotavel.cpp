/*
 * Runs the editor window: the text editor with a file tab, a status bar, a dockable folder
 * explorer and a quick-preview dock with Browser and Messages tabs. The constructor builds the
 * docks before the menus and the menus before the toolbar, because the View menu takes the docks'
 * toggles and the toolbar finds menu actions by name in Actions. OpenInEditor and SaveFromEditor
 * set FileName, FileEncoding and FileByteOrderMark, then call Activation to pick the highlighting
 * and the HTML-only commands. EditModal reuses the window as a modal editor with OK and Cancel.
 */
#include "sourceeditor/UnitNotavel.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QDockWidget>
#include <QEventLoop>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QListWidget>
#include <QMenuBar>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStandardPaths>
#include <QStatusBar>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeView>
#include <QUrl>
#include <QVBoxLayout>

#include "components/SearchDialogs.h"
#include "components/SynHighlighters.h"
#include "components/TagTemplate.h"
#include "ftp/UnitFTPClientWindow.h"
#include "platform/Application.h"
#include "platform/Errors.h"
#include "platform/FilePlaces.h"
#include "platform/FileTests.h"
#include "platform/IniFile.h"
#include "platform/Prompter.h"
#include "platform/RegistryStore.h"
#include "platform/SharedDialogs.h"
#include "platform/ShellOperations.h"
#include "sourceeditor/QelPreprocessor.h"
#include "sourceeditor/SourcePrinter.h"
#include "sourceeditor/SynExporterHTML.h"
#include "sourceeditor/UnitSynCustomHighlighter.h"
#include "tidy/TidyOptionsStore.h"
#include "tidy/UnitTidyProperties.h"
#include "web/QelURI.h"
#include "web/UnitDownload.h"

namespace plovane {

namespace {

// Settings go under this section of Settings.ini, and the window layout goes under the same name
// with ".Layout" appended.
const QString Section = QStringLiteral("TFormNotavel");
// The recent list keeps at most this many names, stored as MRU1 to MRU10.
constexpr int MaxRecent = 10;

// Filled from outside through SetQuickPreviewHooks; each callable may be empty, and every use
// tests it first.
QuickPreviewHooks& Hooks() {
    static QuickPreviewHooks hooks;
    return hooks;
}

// Filled through SetSourceInsertDialogs; Table and ActiveX Control stay disabled and do nothing
// while their callable is empty.
SourceInsertDialogs& InsertDialogs() {
    static SourceInsertDialogs dialogs;
    return dialogs;
}

TIniFile Settings() { return TIniFile::ProgramFile(QStringLiteral("Settings.ini")); }

// Fills "%s" and "%d" in order, each with the next value; a value is never searched again.
QString FillPlaceholders(const QString& templ, const QStringList& values) {
    // Text between placeholders is copied unchanged and values are not scanned, so a value
    // containing "%s" stays literal. A placeholder with no value left gets an empty string from
    // value(): "<A href=\"%s\">%s</A>" with the single value "a.htm" gives "<A
    // href=\"a.htm\"></A>".
    static const QRegularExpression placeholder(QStringLiteral("%[sd]"));
    QString result;
    qsizetype from = 0;
    int next = 0;
    for (auto it = placeholder.globalMatch(templ); it.hasNext();) {
        const auto match = it.next();
        result += templ.mid(from, match.capturedStart() - from) + values.value(next++);
        from = match.capturedEnd();
    }
    return result + templ.mid(from);
}

// Canonical paths resolve links and "..", so two names for one file compare equal. A missing file
// has no canonical path and falls back to its absolute path.
bool SameFile(const QString& a, const QString& b) {
    const auto canonical = [](const QString& name) {
        const QFileInfo info(name);
        const QString path = info.canonicalFilePath();
        return path.isEmpty() ? info.absoluteFilePath() : path;
    };
    return canonical(a) == canonical(b);
}

// "Terminal" 8 pt where that font exists, else the system's fixed-pitch font at 8 pt.
QFont GutterFont() {
    if (QFontDatabase::hasFamily(QStringLiteral("Terminal"))) return QFont(QStringLiteral("Terminal"), 8);
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSize(8);
    return font;
}

// A name with a slash came from a folder. The "Untitled.htm" that NewText sets has none, which the
// open, preview and quick-preview code use to tell an unsaved text.
bool HasFolder(const QString& file) { return file.contains(QLatin1Char('/')); }

}  // namespace

void SetQuickPreviewHooks(QuickPreviewHooks hooks) { Hooks() = std::move(hooks); }

void SetSourceInsertDialogs(SourceInsertDialogs dialogs) { InsertDialogs() = std::move(dialogs); }

// Replacing through the selection, rather than setting the text, leaves the change on the undo
// stack, so Undo brings back the earlier text.
void ReplaceTextUndoable(TSynEdit& editor, const QString& text) {
    editor.SelectAll();  // a selection is not an undo step of the widget
    editor.SetSelText(text);
}

// Picks the encoding in order: a byte order mark, then a charset declared in a meta tag within the
// first 4096 bytes, then UTF-8, then Latin-1 when the bytes are not valid UTF-8. A declared
// charset that Qt does not know, or that fails on these bytes, falls through to the UTF-8 step.
LoadedText DecodeText(const QByteArray& bytes) {
    LoadedText loaded;
    if (const auto bom = QStringConverter::encodingForData(bytes); bom) {
        QStringDecoder decoder(*bom);
        loaded.text = decoder.decode(bytes);
        loaded.encoding = QStringConverter::nameForEncoding(*bom);
        loaded.byteOrderMark = true;
        // A leading U+FEFF is removed if present, so it neither shows in the editor nor gets
        // written twice; byteOrderMark already makes EncodeText write one.
        if (!loaded.text.isEmpty() && loaded.text.front() == QChar(0xFEFF)) loaded.text.remove(0, 1);
        return loaded;
    }
    static const QRegularExpression charset(
        QStringLiteral("<meta[^>]*charset\\s*=\\s*[\"']?([-A-Za-z0-9_:.]+)"),
        QRegularExpression::CaseInsensitiveOption);
    // The header is read as Latin-1 so that each byte is one character and the pattern can scan
    // text in any encoding. The captured name holds only letters, digits and "-_:.".
    const auto match = charset.match(QString::fromLatin1(bytes.left(4096)));
    if (match.hasMatch()) {
        QStringDecoder decoder(match.captured(1).toLatin1().constData());
        if (decoder.isValid()) {
            loaded.text = decoder.decode(bytes);
            if (!decoder.hasError()) {
                // The name is kept as the page declares it, so a save encodes with the same
                // charset.
                loaded.encoding = match.captured(1).toLatin1();
                return loaded;
            }
        }
    }
    QStringDecoder utf8(QStringConverter::Utf8);
    loaded.text = utf8.decode(bytes);
    loaded.encoding = "UTF-8";
    if (utf8.hasError()) {
        // Not UTF-8 and nothing declared: one byte per character, so every byte comes back on save.
        loaded.text = QString::fromLatin1(bytes);
        loaded.encoding = "ISO-8859-1";
    }
    return loaded;
}

// Encodes with the name found on load and writes a byte order mark when the file had one. An
// unknown name, or a character the encoding cannot hold, gives UTF-8 without a mark instead.
QByteArray EncodeText(const QString& text, const QByteArray& encoding, bool byteOrderMark) {
    QStringEncoder encoder(encoding.constData(), byteOrderMark ? QStringConverter::Flag::WriteBom
                                                               : QStringConverter::Flag::Default);
    if (encoder.isValid()) {
        QByteArray bytes = encoder.encode(text);
        if (!encoder.hasError()) return bytes;
    }
    return text.toUtf8();  // a character the file's encoding cannot hold: nothing is lost
}

TFormNotavel::TFormNotavel(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("FormNotavel"));
    setWindowTitle(QStringLiteral("Quenlock Notavel"));
    resize(900, 650);

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    SynEdit = new TSynEdit(central);
    SynEdit->setObjectName(QStringLiteral("SynEdit"));
    SynEdit->SetGutterFont(GutterFont());
    // Virtual space lets the caret go past a line's end and lets rectangular selections reach
    // beyond short lines.
    SynEdit->SendScintilla(
        QsciScintillaBase::SCI_SETVIRTUALSPACEOPTIONS,
        QsciScintillaBase::SCVS_USERACCESSIBLE | QsciScintillaBase::SCVS_RECTANGULARSELECTION);
    SynEdit->SetRightClickMovesCaret(true);
    SynEdit->SetTrimTrailingSpaces(true);
    SynEdit->setContextMenuPolicy(Qt::CustomContextMenu);
    // The window sees the editor's key presses first; eventFilter handles Shift+Enter and typing
    // in a read-only text.
    SynEdit->installEventFilter(this);
    TabFiles = new QTabBar(central);
    TabFiles->setObjectName(QStringLiteral("TabFiles"));
    TabFiles->addTab(FileName);
    PanelOKCancel = new QWidget(central);
    PanelOKCancel->setObjectName(QStringLiteral("PanelOKCancel"));
    auto* okLayout = new QHBoxLayout(PanelOKCancel);
    okLayout->addStretch();
    auto* ok = new QPushButton(QStringLiteral("OK"), PanelOKCancel);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), PanelOKCancel);
    ok->setObjectName(QStringLiteral("ButtonOK"));
    cancel->setObjectName(QStringLiteral("ButtonCancel"));
    for (QPushButton* button : {ok, cancel}) {
        button->setAutoDefault(false);  // Enter in the editor is a line break
        okLayout->addWidget(button);
    }
    // OK and Cancel only record the answer and end the loop that EditModal runs; EditModal itself
    // hides the window and returns the text.
    connect(ok, &QPushButton::clicked, this, [this] {
        ModalAccepted = true;
        if (ModalLoop) ModalLoop->quit();
    });
    connect(cancel, &QPushButton::clicked, this, [this] {
        ModalAccepted = false;
        if (ModalLoop) ModalLoop->quit();
    });
    PanelOKCancel->hide();
    layout->addWidget(SynEdit, 1);
    layout->addWidget(TabFiles);
    layout->addWidget(PanelOKCancel);
    setCentralWidget(central);

    StatusPanel0 = new QLabel(this);
    StatusPanel1 = new QLabel(this);
    statusBar()->addWidget(StatusPanel0, 1);
    statusBar()->addPermanentWidget(StatusPanel1);
    connect(SynEdit, &TSynEdit::StatusChanged, this, &TFormNotavel::UpdateStatus);

    FindDialog = new TFindDialog(this);
    ReplaceDialog = new TReplaceDialog(this);
    // Find Next, Replace and Replace All from both dialogs all arrive at Search, which passes the
    // dialog's settings to RunSearch.
    connect(FindDialog, &TFindDialog::FindNext, this, &TFormNotavel::Search);
    connect(ReplaceDialog, &TFindDialog::FindNext, this, &TFormNotavel::Search);
    connect(ReplaceDialog, &TReplaceDialog::Replace, this, &TFormNotavel::Search);
    connect(ReplaceDialog, &TReplaceDialog::ReplaceAll, this, &TFormNotavel::Search);

    CreateToolWindows();
    CreateMenus();
    CreateToolBar();
    ReadRecentFiles();

    // The layout is restored from the base64 that the destructor saves; an empty value keeps the
    // default layout. Both docks are then hidden whatever the saved state held, so they appear
    // only when a command asks for them.
    const TIniFile settings = Settings();
    const QByteArray state = QByteArray::fromBase64(
        settings.ReadString(Section + QStringLiteral(".Layout"), QStringLiteral("State")).toLatin1());
    if (!state.isEmpty()) restoreState(state);
    DockExplorer->hide();
    DockPreview->hide();
    const bool statusVisible =
        settings.ReadBool(Section + QStringLiteral(".Layout"), QStringLiteral("StatusBar"), true);
    statusBar()->setVisible(statusVisible);
    // The file tab follows the status bar's visibility, here and in the Status Bar command.
    TabFiles->setVisible(statusVisible);
    const bool gutter =
        settings.ReadBool(Section + QStringLiteral(".Layout"), QStringLiteral("Gutter"), true);
    // A width of "000000" fits six digits of line numbers and an empty string gives no margin; the
    // destructor and the View menu read the setting back as a width above zero.
    SynEdit->setMarginWidth(0, gutter ? QStringLiteral("000000") : QString());

    HighlightScheme(SchemeKind::Html).DefaultsStored = false;
    MakeSchemeCurrent(HighlightScheme(SchemeKind::Html));
    Activation();
    UpdateStatus();
}

// Saves the recent list, the dock and toolbar layout, the status bar and gutter settings, and each
// highlighting scheme. isVisibleTo measures the status bar even while the window itself is hidden.
TFormNotavel::~TFormNotavel() {
    WriteRecentFiles();
    Settings().Update([this](IniDocument& document) {
        const QString layout = Section + QStringLiteral(".Layout");
        document.SetValue(layout, QStringLiteral("State"), QString::fromLatin1(saveState().toBase64()));
        document.SetValue(layout, QStringLiteral("StatusBar"), IniBoolText(statusBar()->isVisibleTo(this)));
        document.SetValue(layout, QStringLiteral("Gutter"), IniBoolText(SynEdit->marginWidth(0) > 0));
        return true;
    });
    RegistryStore store;
    for (const SchemeKind kind : AllSchemeKinds()) SaveScheme(HighlightScheme(kind), store);
}

// Creates an action owned by the window and files it in Actions under its name, replacing any
// earlier action of that name. The toolbar, popup and menu updates look actions up there. A
// shortcut works while the window is active, a null menu leaves the action unplaced, and the
// handler runs inside RunCommand.
QAction* TFormNotavel::Add(QMenu* menu, const char* name, const QString& caption,
                           std::function<void()> handler, const QKeySequence& shortcut) {
    auto* action = new QAction(caption, this);
    action->setObjectName(QLatin1String(name));
    if (!shortcut.isEmpty()) {
        action->setShortcut(shortcut);
        action->setShortcutContext(Qt::WindowShortcut);
    }
    connect(action, &QAction::triggered, this, [handler = std::move(handler)] { RunCommand(handler); });
    if (menu) menu->addAction(action);
    Actions.insert(QLatin1String(name), action);
    return action;
}

// The template is captured by value, so the command inserts the same text each time.
QAction* TFormNotavel::AddTemplate(QMenu* menu, const char* name, const QString& caption,
                                   const QString& templ, const QKeySequence& shortcut) {
    return Add(
        menu, name, caption, [this, templ] { InsertTemplate(templ); }, shortcut);
}

void TFormNotavel::CreateMenus() {
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    Add(file, "MINew", QStringLiteral("&New"), [this] { NewText(); });
    // Stay on Top is turned off first, so this window no longer sits above others. The copy of the
    // program starts detached, with PLOVANE_NEW_INSTANCE=1 added to its environment.
    Add(file, "MIOpenNewWindow", QStringLiteral("Open New &Window"), [this] {
        setWindowFlag(Qt::WindowStaysOnTopHint, false);
        Actions.value(QStringLiteral("MIStayOnTop"))->setChecked(false);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        QProcess process;
        process.setProgram(QCoreApplication::applicationFilePath());
        environment.insert(QStringLiteral("PLOVANE_NEW_INSTANCE"), QStringLiteral("1"));
        process.setProcessEnvironment(environment);
        process.startDetached();
    });
    Add(file, "MIOpen", QStringLiteral("&Open..."), [this] { MIOpenClick(); });
    Add(file, "MISave", QStringLiteral("&Save"), [this] { MISaveClick(); });
    Add(file, "MISaveAs", QStringLiteral("Save &As..."), [this] { MISaveAsClick(); });
    file->addSeparator();
    QAction* onTop = Add(file, "MIStayOnTop", QStringLiteral("Stay on &Top"), [this] {
        // Changing a window flag hides a shown window, so it is shown again; a window that was
        // never shown stays hidden unless a modal edit is running.
        const bool top = Actions.value(QStringLiteral("MIStayOnTop"))->isChecked();
        setWindowFlag(Qt::WindowStaysOnTopHint, top);
        if (Modal || isVisible()) show();
    });
    onTop->setCheckable(true);
    Add(file, "MISetAsDefaultHTMLEditor", QStringLiteral("Set as Default HTML Editor..."),
        [this] { MISetAsDefaultHTMLEditorClick(); });
    file->addSeparator();
    Add(
        file, "MIPreviewInBrowser", QStringLiteral("Preview in Browser..."),
        [this] { MIPreviewInBrowserClick(); }, QKeySequence(Qt::Key_F9));
    Add(
        file, "MIQuickPreview", QStringLiteral("Quick Preview"), [this] { QuickPreview(); },
        QKeySequence(Qt::CTRL | Qt::Key_F9));
    file->addSeparator();
    Add(file, "MIOpenFTPClient", QStringLiteral("Open FTP Client..."), [this] { ShowFtpClient(this); });
    file->addSeparator();
    Add(file, "MIPageSetup", QStringLiteral("Page Se&tup..."), [this] {
        QPageSetupDialog dialog(&SharedPrinter(), this);
        dialog.exec();
    });
    Add(file, "MIPrint", QStringLiteral("&Print..."), [this] { MIPrintClick(); });
    // The submenu itself stays hidden; RebuildRecentMenu puts the recent entries directly into the
    // File menu, before Exit.
    MenuRecent = file->addMenu(QString());  // replaced by the entries themselves
    MenuRecent->menuAction()->setVisible(false);
    file->addSeparator();
    Add(file, "MIExit", QStringLiteral("E&xit"), [this] { close(); });
    // New is enabled only when there is something to discard: a modified text or any text at all.
    connect(file, &QMenu::aboutToShow, this, [this] {
        Actions.value(QStringLiteral("MINew"))->setEnabled(SynEdit->Modified() || !SynEdit->Text().isEmpty());
    });

    QMenu* edit = menuBar()->addMenu(QStringLiteral("&Edit"));
    Add(
        edit, "MIUndo", QStringLiteral("&Undo"), [this] { SynEdit->Undo(); },
        QKeySequence(Qt::CTRL | Qt::Key_Z));
    Add(edit, "MIRedo", QStringLiteral("&Redo"), [this] { SynEdit->Redo(); });
    edit->addSeparator();
    Add(
        edit, "MICut", QStringLiteral("Cu&t"), [this] { SynEdit->CutToClipboard(); },
        QKeySequence(Qt::CTRL | Qt::Key_X));
    Add(
        edit, "MICopy", QStringLiteral("&Copy"), [this] { SynEdit->CopyToClipboard(); },
        QKeySequence(Qt::CTRL | Qt::Key_C));
    Add(
        edit, "MIPaste", QStringLiteral("&Paste"), [this] { SynEdit->PasteFromClipboard(); },
        QKeySequence(Qt::CTRL | Qt::Key_V));
    Add(edit, "MIDelete", QStringLiteral("&Delete"), [this] { SynEdit->SetSelText(QString()); });
    edit->addSeparator();
    Add(
        edit, "MIFind", QStringLiteral("&Find"), [this] { FindDialog->ShowDialog(); },
        QKeySequence(Qt::CTRL | Qt::Key_F));
    Add(
        edit, "MIFindNext", QStringLiteral("Find &Next"), [this] { FindNextClick(); },
        QKeySequence(Qt::Key_F3));
    Add(
        edit, "MIReplace", QStringLiteral("&Replace..."), [this] { ReplaceDialog->ShowDialog(); },
        QKeySequence(Qt::CTRL | Qt::Key_R));
    Add(
        edit, "MIGoTo", QStringLiteral("&Go To..."), [this] { GoToLine(); },
        QKeySequence(Qt::CTRL | Qt::Key_G));
    Add(
        edit, "MISelectAll", QStringLiteral("Select &All"), [this] { SynEdit->SelectAll(); },
        QKeySequence(Qt::CTRL | Qt::Key_A));
    Add(
        edit, "MITimeDate", QStringLiteral("Time/&Date"),
        [this] {
            // Inserts the short time and then the short date in the current locale, replacing any
            // selection.
            const QLocale locale;
            SynEdit->SetSelText(locale.toString(QTime::currentTime(), QLocale::ShortFormat) +
                                QLatin1Char(' ') +
                                locale.toString(QDate::currentDate(), QLocale::ShortFormat));
        },
        QKeySequence(Qt::Key_F5));
    edit->addSeparator();
    Add(edit, "MIEditHighlighting", QStringLiteral("Edit Highlighting..."), [this] { EditScheme(*SynEdit); });
    Add(edit, "MISetFont", QStringLiteral("Set Font..."), [this] {
        if (const auto font = CurrentPrompter().ChooseFont(SynEdit->EditorFont()))
            SynEdit->SetEditorFont(*font);
    });
    // The Edit items get their enabled state from UpdateEditMenu each time the menu opens.
    connect(edit, &QMenu::aboutToShow, this, &TFormNotavel::UpdateEditMenu);

    MenuInsert = menuBar()->addMenu(QStringLiteral("&Insert"));
    QMenu* header = MenuInsert->addMenu(QStringLiteral("Header"));
    AddTemplate(header, "MIHeadTag", QStringLiteral("Insert HEAD Tag"), QStringLiteral("<HEAD>?</HEAD>"));
    AddTemplate(header, "MITitleTag", QStringLiteral("&TITLE Tag"), QStringLiteral("<TITLE>?</TITLE>"));
    AddTemplate(header, "MIMetaTag", QStringLiteral("&META Tag"),
                QStringLiteral("<META name=\"?\" content=\"\">"));
    QMenu* style = MenuInsert->addMenu(QStringLiteral("&Style"));
    AddTemplate(style, "MIBold", QStringLiteral("&Bold"), QStringLiteral("<B>?</B>"));
    AddTemplate(style, "MIItalic", QStringLiteral("&Italic"), QStringLiteral("<I>?</I>"));
    AddTemplate(style, "MIUnderline", QStringLiteral("&Underline"), QStringLiteral("<U>?</U>"));
    AddTemplate(style, "MIStrikeout", QStringLiteral("&Strikeout"), QStringLiteral("<STRIKE>?</STRIKE>"));
    QMenu* paragraph = MenuInsert->addMenu(QStringLiteral("&Paragraph"));
    AddTemplate(paragraph, "MIAlignLeft", QStringLiteral("Align Left"),
                QStringLiteral("<P align=left>?</P>"));
    AddTemplate(paragraph, "MIAlignCenter", QStringLiteral("Align Center"),
                QStringLiteral("<P align=center>?</P>"));
    AddTemplate(paragraph, "MIAlignRight", QStringLiteral("Align Right"),
                QStringLiteral("<P align=right>?</P>"));
    AddTemplate(MenuInsert, "MIOpenTag", QStringLiteral("&Open Tag"), QStringLiteral("<?>"));
    AddTemplate(MenuInsert, "MICloseTag", QStringLiteral("&Close Tag"), QStringLiteral("</?>"));
    Add(MenuInsert, "MIHTMLColor", QStringLiteral("HTML Color..."), [this] { InsertColor(); });
    Add(MenuInsert, "MIImage", QStringLiteral("&Image..."), [this] { InsertImage(); });
    AddTemplate(MenuInsert, "MILineBreak", QStringLiteral("Line Break"), QStringLiteral("<BR>?"));
    AddTemplate(MenuInsert, "MIFullLineBreak", QStringLiteral("Full Line Break"),
                QStringLiteral("<BR clear=all>?"));
    AddTemplate(MenuInsert, "MIHorizontalRule", QStringLiteral("Horizontal Rule"), QStringLiteral("<HR>?"));
    AddTemplate(MenuInsert, "MIBulletedList", QStringLiteral("Bulleted List"),
                QStringLiteral("<UL><LI>?</LI></UL>"));
    AddTemplate(MenuInsert, "MINumberedList", QStringLiteral("Numbered List"),
                QStringLiteral("<OL><LI>?</LI></OL>"));
    Add(MenuInsert, "MIAnchor", QStringLiteral("Anchor..."), [this] { InsertAnchor(); });
    Add(
        MenuInsert, "MIHyperlink", QStringLiteral("Hyperlink..."),
        [this] {
            // Each "%s" is filled with the chosen file's address relative to the current file;
            // Link to File fills a second "%s" with the bare file name.
            InsertChosenFile(QStringLiteral("<A href=\"%s\">?</A>"), QLatin1String(PageFileFilter), false);
        },
        QKeySequence(Qt::CTRL | Qt::Key_L));
    Add(MenuInsert, "MILinkToFile", QStringLiteral("Link to File..."), [this] {
        InsertChosenFile(QStringLiteral("<A href=\"%s\">%s</A>?"), QLatin1String(AllFilesFilter), true);
    });
    AddTemplate(MenuInsert, "MIMailTo", QStringLiteral("Mail To"),
                QStringLiteral("<A href=\"mailto:?\">Email Me</A>"));
    Add(MenuInsert, "MIJavaApplet", QStringLiteral("Java Applet..."), [this] {
        InsertChosenFile(QStringLiteral("<APPLET code=\"%s\" width=100 height=100 align=bottom>\n?</APPLET>"),
                         QStringLiteral("Java Applet Files (*.class)|*.class|All Files (*.*)|*.*|"), false);
    });
    Add(MenuInsert, "MIEmbeddedPlugin", QStringLiteral("Embedded Plugin..."), [this] {
        InsertChosenFile(QStringLiteral("<EMBED src=\"%s\" width=100 height=100>?"),
                         QLatin1String(AllFilesFilter), false);
    });
    Add(MenuInsert, "MIActiveXControl", QStringLiteral("ActiveX Control..."), [this] { InsertActiveX(); });
    AddTemplate(MenuInsert, "MIIFrame", QStringLiteral("IFrame"),
                QStringLiteral("<IFRAME src=\"?\"></IFRAME>"));
    AddTemplate(MenuInsert, "MIDivElement", QStringLiteral("DIV Element"), QStringLiteral("<DIV>?</DIV>"));
    Add(MenuInsert, "MITable", QStringLiteral("Table..."), [this] { InsertTable(); });
    AddTemplate(MenuInsert, "MIMarquee", QStringLiteral("Marquee"), QStringLiteral("<MARQUEE>?</MARQUEE>"));
    // Table and ActiveX Control are enabled only when the matching dialog has been set.
    connect(MenuInsert, &QMenu::aboutToShow, this, [this] {
        Actions.value(QStringLiteral("MITable"))->setEnabled(bool(InsertDialogs().tableWizard));
        Actions.value(QStringLiteral("MIActiveXControl"))
            ->setEnabled(bool(InsertDialogs().chooseActiveXClassId));
    });

    QMenu* format = menuBar()->addMenu(QStringLiteral("F&ormat"));
    Add(format, "MIValidateHTML", QStringLiteral("Validate HTML"), [this] { ValidateHTML(); });
    Add(format, "MITidyHTML", QStringLiteral("Tidy HTML"), [this] { TidyHTML(); });
    Add(format, "MITidyProperties", QStringLiteral("Tidy Properties..."), [this] { ShowTidyOptions(this); });
    Add(format, "MIExportAsHTML", QStringLiteral("Export as HTML..."), [this] { MIExportClick(); });
    // Tidy and Export need text that is not only white space.
    connect(format, &QMenu::aboutToShow, this, [this] {
        const bool hasText = !SynEdit->Text().trimmed().isEmpty();
        Actions.value(QStringLiteral("MITidyHTML"))->setEnabled(hasText);
        Actions.value(QStringLiteral("MIExportAsHTML"))->setEnabled(hasText);
    });

    QMenu* view = menuBar()->addMenu(QStringLiteral("&View"));
    // The file tab goes with the status bar but stays hidden during a modal edit.
    QAction* status = Add(view, "MIStatusBar", QStringLiteral("&Status Bar"), [this] {
        const bool visible = Actions.value(QStringLiteral("MIStatusBar"))->isChecked();
        statusBar()->setVisible(visible);
        TabFiles->setVisible(visible && !Modal);
    });
    view->addAction(DockExplorer->toggleViewAction());
    DockExplorer->toggleViewAction()->setText(QStringLiteral("&Explorer"));
    QAction* toolbar = Add(view, "MIToolbar", QStringLiteral("&Toolbar"), [this] {
        ToolBarMain->setVisible(Actions.value(QStringLiteral("MIToolbar"))->isChecked());
    });
    QAction* gutter = Add(view, "MIGutter", QStringLiteral("&Gutter"), [this] {
        SynEdit->setMarginWidth(
            0, Actions.value(QStringLiteral("MIGutter"))->isChecked() ? QStringLiteral("000000") : QString());
    });
    view->addAction(DockPreview->toggleViewAction());
    DockPreview->toggleViewAction()->setText(QStringLiteral("&Quick Preview"));
    for (QAction* toggle : {status, toolbar, gutter}) toggle->setCheckable(true);
    // The check marks are read from the widgets each time the menu opens, so they match a state
    // restored from the settings or changed elsewhere.
    connect(view, &QMenu::aboutToShow, this, [this, status, toolbar, gutter] {
        status->setChecked(statusBar()->isVisibleTo(this));
        toolbar->setChecked(ToolBarMain->isVisibleTo(this));
        gutter->setChecked(SynEdit->marginWidth(0) > 0);
    });

    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    Add(help, "MIAbout", QStringLiteral("&About..."),
        [] { ShowMessageBox(ApplicationTitle() + QStringLiteral(" ") + QStringLiteral(PLOVANE_VERSION)); });
    Add(help, "MIReadMe", QStringLiteral("&Read Me..."),
        [] { ShowInBrowser(ProgramFolderFile(QStringLiteral("readme.htm"))); });
    Add(help, "MIHTMLReference", QStringLiteral("HTML 4.0 Reference..."), [this] { MIHTMLReferenceClick(); });
    Add(help, "MICascadingStyleSheets", QStringLiteral("Cascading Style Sheets..."),
        [this] { MICascadingStyleSheetsClick(); });

    // The editor's context menu.
    connect(SynEdit, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        // Enabled states are refreshed before the shared Edit actions go into the popup, just as
        // when the Edit menu opens.
        UpdateEditMenu();
        QMenu popup(this);
        for (const char* name : {"MIUndo", "MIRedo", "MICut", "MICopy", "MIPaste", "MIDelete", "MISelectAll"})
            popup.addAction(Actions.value(QLatin1String(name)));
        popup.addSeparator();
        QAction* readOnly = popup.addAction(QStringLiteral("Read Only"));
        readOnly->setCheckable(true);
        readOnly->setChecked(SynEdit->isReadOnly());
        // Read Only belongs to this popup alone; choosing it flips the editor's read-only state,
        // and any other choice runs that shared action.
        if (popup.exec(SynEdit->mapToGlobal(at)) == readOnly) SynEdit->setReadOnly(!SynEdit->isReadOnly());
    });
}

// Each button is its own action that triggers the named menu action, so a command keeps one
// handler while the button has its own caption. The style and size boxes, the formatting buttons
// and the Insert menu go into HtmlOnlyCommands, which Activation shows only for HTML files.
void TFormNotavel::CreateToolBar() {
    ToolBarMain = addToolBar(QStringLiteral("Toolbar"));
    ToolBarMain->setObjectName(QStringLiteral("ToolBarMain"));
    const auto button = [this](const char* action, const QString& hint) {
        QAction* a = Actions.value(QLatin1String(action));
        QAction* copy = ToolBarMain->addAction(hint);
        copy->setToolTip(hint);
        connect(copy, &QAction::triggered, a, &QAction::trigger);
        return copy;
    };
    button("MINew", QStringLiteral("New"));
    button("MIOpen", QStringLiteral("Open"));
    button("MISave", QStringLiteral("Save"));
    button("MIPrint", QStringLiteral("Print"));
    button("MIPreviewInBrowser", QStringLiteral("Preview"));
    button("MIFind", QStringLiteral("Find"));
    button("MICut", QStringLiteral("Cut"));
    button("MICopy", QStringLiteral("Copy"));
    button("MIPaste", QStringLiteral("Paste"));
    ToolBarMain->addSeparator();

    ComboStyle = new QComboBox(ToolBarMain);
    ComboStyle->setObjectName(QStringLiteral("ComboStyle"));
    ComboStyle->setToolTip(QStringLiteral("Style"));
    const QList<std::pair<QString, QString>> styles{
        {QStringLiteral("Normal"), QStringLiteral("<P>?</P>")},
        {QStringLiteral("Formatted"), QStringLiteral("<PRE>?</PRE>")},
        {QStringLiteral("Address"), QStringLiteral("<ADDRESS>?</ADDRESS>")},
        {QStringLiteral("Heading 1"), QStringLiteral("<H1>?</H1>")},
        {QStringLiteral("Heading 2"), QStringLiteral("<H2>?</H2>")},
        {QStringLiteral("Heading 3"), QStringLiteral("<H3>?</H3>")},
        {QStringLiteral("Heading 4"), QStringLiteral("<H4>?</H4>")},
        {QStringLiteral("Heading 5"), QStringLiteral("<H5>?</H5>")},
        {QStringLiteral("Heading 6"), QStringLiteral("<H6>?</H6>")},
        {QStringLiteral("Numbered List"), QStringLiteral("<OL><LI>?</LI></OL>")},
        {QStringLiteral("Bulleted List"), QStringLiteral("<UL><LI>?</LI></UL>")},
        {QStringLiteral("Definition Term"), QStringLiteral("<DL><DT>?</DT></DL>")},
        {QStringLiteral("Definition"), QStringLiteral("<DD>?</DD>")}};
    for (const auto& [caption, templ] : styles) ComboStyle->addItem(caption, templ);
    // Each item's data holds the tag template; the caption is only for display.
    connect(ComboStyle, &QComboBox::activated, this, [this](int index) {
        RunCommand([&] { InsertTemplate(ComboStyle->itemData(index).toString()); });
    });
    ComboSize = new QComboBox(ToolBarMain);
    ComboSize->setObjectName(QStringLiteral("ComboSize"));
    ComboSize->setToolTip(QStringLiteral("Size"));
    for (const char* size : {"8", "10", "12", "14", "18", "24", "36"})
        ComboSize->addItem(QLatin1String(size));
    // The index sets HTML font size index + 1: "8", the first item, inserts <FONT size=1> and
    // "36", the seventh, inserts size=7.
    connect(ComboSize, &QComboBox::activated, this, [this](int index) {
        RunCommand([&] {
            InsertTemplate(
                FillPlaceholders(QStringLiteral("<FONT size=%d>?</FONT>"), {QString::number(index + 1)}));
        });
    });
    // addWidget returns the action that carries the box on the toolbar, so hiding that action
    // hides the box.
    HtmlOnlyCommands << ToolBarMain->addWidget(ComboStyle) << ToolBarMain->addWidget(ComboSize);
    const auto templateButton = [&](const QString& hint, const char* action) {
        HtmlOnlyCommands << button(action, hint);
    };
    templateButton(QStringLiteral("Bold"), "MIBold");
    templateButton(QStringLiteral("Italic"), "MIItalic");
    templateButton(QStringLiteral("Underline"), "MIUnderline");
    templateButton(QStringLiteral("Strikeout"), "MIStrikeout");
    templateButton(QStringLiteral("Left"), "MIAlignLeft");
    templateButton(QStringLiteral("Center"), "MIAlignCenter");
    templateButton(QStringLiteral("Right"), "MIAlignRight");
    HtmlOnlyCommands << MenuInsert->menuAction();
}

// The Explorer dock holds a folder tree above a list of files of the types that the open filter
// names. Choosing a folder fills the list, sets the shared dialogs' folder and rebuilds the path
// box above the tree. The Quick Preview dock holds a Browser tab, which QuickPreview fills, and a
// Messages tab that appears only when there are messages.
void TFormNotavel::CreateToolWindows() {
    DockExplorer = new QDockWidget(QStringLiteral("Explorer"), this);
    DockExplorer->setObjectName(QStringLiteral("DockExplorer"));
    DockExplorer->setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    DockExplorer->setMaximumWidth(600);
    auto* explorerPanel = new QWidget(DockExplorer);
    auto* explorerLayout = new QVBoxLayout(explorerPanel);
    explorerLayout->setContentsMargins(0, 0, 0, 0);
    ComboFolder = new QComboBox(explorerPanel);
    ComboFolder->setObjectName(QStringLiteral("ComboFolder"));
    explorerLayout->addWidget(ComboFolder);
    auto* explorer = new QSplitter(Qt::Vertical, explorerPanel);
    explorerLayout->addWidget(explorer, 1);
    FolderModel = new QFileSystemModel(explorer);
    QFileSystemModel* folders = FolderModel;
    folders->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    // The folders are read the first time the Explorer shows.
    connect(DockExplorer, &QDockWidget::visibilityChanged, folders, [folders](bool visible) {
        if (visible && folders->rootPath().isEmpty()) folders->setRootPath(QDir::rootPath());
    });
    TreeFolders = new QTreeView(explorer);
    QTreeView* tree = TreeFolders;
    tree->setObjectName(QStringLiteral("TreeFolders"));
    tree->setModel(folders);
    // Only the name column stays; the size, type and date columns are hidden.
    for (int column = 1; column < folders->columnCount(); ++column) tree->hideColumn(column);
    tree->setHeaderHidden(true);
    auto* files = new QFileSystemModel(explorer);
    files->setFilter(QDir::Files);
    QStringList patterns;
    // The filter is split at "|" and ";" and only "*.ext" items other than "*.*" are kept, so
    // captions drop out: "Pages (*.htm)|*.htm;*.html" yields "*.htm" and "*.html".
    for (const QString& item : BuildOpenFilter().split(QRegularExpression(QStringLiteral("[|;]"))))
        if (item.startsWith(QLatin1String("*.")) && item != QLatin1String("*.*")) patterns << item;
    files->setNameFilters(patterns);
    // Files that do not match are left out rather than shown greyed.
    files->setNameFilterDisables(false);
    auto* list = new QListView(explorer);
    list->setModel(files);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    connect(tree->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this, folders, files, list](const QModelIndex& current) {
                const QString folder = folders->filePath(current);
                list->setRootIndex(files->setRootPath(folder));
                SetSharedDialogFolder(folder);
                // The folder box lists the folder and the folders above it.
                const QSignalBlocker blocker(ComboFolder);
                // Signals are blocked while the box is cleared and refilled, so the rebuild sends
                // none of its change signals.
                ComboFolder->clear();
                QStringList chain;
                // Walks upward and prepends each folder, so the root comes first and the chosen
                // folder last: "/srv/site" gives "/", "/srv", "/srv/site", and the last one is
                // selected.
                for (QDir dir(folder);;) {
                    chain.prepend(QDir::toNativeSeparators(dir.absolutePath()));
                    // The walk ends at the root or when cdUp fails, so it cannot loop.
                    if (dir.isRoot() || !dir.cdUp()) break;
                }
                ComboFolder->addItems(chain);
                ComboFolder->setCurrentIndex(ComboFolder->count() - 1);
            });
    connect(ComboFolder, &QComboBox::activated, this,
            [this](int index) { SelectExplorerFolder(ComboFolder->itemText(index)); });
    connect(list, &QListView::doubleClicked, this, [this, files](const QModelIndex& index) {
        const QString path = files->filePath(index);
        // Opened without following, since the tree already shows this file's folder.
        RunCommand([&] { OpenInEditor(path, false); });
    });
    DockExplorer->setWidget(explorerPanel);
    addDockWidget(Qt::LeftDockWidgetArea, DockExplorer);

    DockPreview = new QDockWidget(QStringLiteral("Quick Preview"), this);
    DockPreview->setObjectName(QStringLiteral("DockPreview"));
    DockPreview->setAllowedAreas(Qt::TopDockWidgetArea | Qt::BottomDockWidgetArea);
    DockPreview->setMaximumSize(640, 400);
    TabsPreview = new QTabWidget(DockPreview);
    TabBrowser = new QWidget(TabsPreview);
    new QVBoxLayout(TabBrowser);
    TabBrowser->layout()->setContentsMargins(0, 0, 0, 0);
    ListMessages = new QListWidget(TabsPreview);
    ListMessages->setObjectName(QStringLiteral("ListMessages"));
    TabsPreview->addTab(TabBrowser, QStringLiteral("Browser"));
    TabsPreview->addTab(ListMessages, QStringLiteral("Messages"));
    // The Messages tab stays hidden until ShowMessageLines has lines to show.
    TabsPreview->setTabVisible(1, false);
    connect(ListMessages, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { MessageClick(ListMessages->row(item)); });
    DockPreview->setWidget(TabsPreview);
    addDockWidget(Qt::BottomDockWidgetArea, DockPreview);
    connect(DockPreview, &QDockWidget::topLevelChanged, this, [this](bool floating) {
        // A floating preview is widened to 640, the dock's maximum width.
        if (floating) DockPreview->resize(640, DockPreview->height());
    });
}

void TFormNotavel::UpdateStatus() {
    StatusPanel1->setText(QStringLiteral("Ln %1, Col %2").arg(SynEdit->CaretY()).arg(SynEdit->CaretX()));
    StatusPanel0->setText(SynEdit->Modified() ? QStringLiteral("Modified") : QString());
}

// Each editing action is enabled only when the editor has focus and the action applies, given
// read-only, selection, undo, redo and paste. This runs when the Edit menu or the popup opens, so
// the states are those of that moment.
void TFormNotavel::UpdateEditMenu() {
    const bool focus = SynEdit->hasFocus();
    const bool writable = !SynEdit->isReadOnly();
    const bool selection = SynEdit->SelAvail();
    const auto set = [this](const char* name, bool enabled) {
        Actions.value(QLatin1String(name))->setEnabled(enabled);
    };
    set("MIUndo", focus && SynEdit->CanUndo());
    set("MIRedo", focus && SynEdit->CanRedo());
    set("MICut", focus && selection && writable);
    set("MICopy", focus && selection);
    set("MIPaste", focus && writable && SynEdit->CanPaste());
    set("MIDelete", focus && selection && writable);
}

// Applies the highlighting scheme chosen from the current file name, shows the HTML-only commands
// only for HTML, and disables Edit Highlighting for plain text. It also labels the file tab with
// the file's name and full path. It runs after each new text, open and save, and whenever the
// window becomes active.
void TFormNotavel::Activation() {
    const SchemeKind kind = SchemeKindForFile(FileName);
    THighlightScheme& scheme = HighlightScheme(kind);
    MakeSchemeCurrent(scheme);
    SynEdit->SetScheme(&scheme);
    const bool html = kind == SchemeKind::Html;
    for (QAction* action : HtmlOnlyCommands) action->setVisible(html);
    if (QAction* highlighting = Actions.value(QStringLiteral("MIEditHighlighting")))
        highlighting->setEnabled(kind != SchemeKind::PlainText);
    TabFiles->setTabText(0, QFileInfo(FileName).fileName());
    TabFiles->setTabToolTip(0, FileName);
}

void TFormNotavel::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) Activation();
}

// The undo history and modified flag are cleared along with the text, so the empty text offers no
// undo and counts as unmodified. The file becomes a folderless "Untitled.htm" in UTF-8 without a
// mark, and the Messages tab is hidden.
void TFormNotavel::NewText() {
    SynEdit->setReadOnly(false);
    SynEdit->SetText(QString());
    SynEdit->ClearUndo();
    SynEdit->SetModified(false);
    TabsPreview->setTabVisible(1, false);
    FileName = QStringLiteral("Untitled.htm");
    FileEncoding = "UTF-8";
    FileByteOrderMark = false;
    Activation();
}

void TFormNotavel::BeginModalEdit(const QString& text) {
    PanelOKCancel->show();
    TabFiles->hide();
    DockExplorer->hide();
    DockPreview->hide();
    // NewText runs before the text is set, so the modal text is an untitled HTML page with an
    // empty undo history.
    NewText();
    SynEdit->SetText(text);
    SynEdit->ClearUndo();
    SynEdit->SetModified(false);
    Modal = true;
    ModalAccepted = false;
}

// Hides the window whatever the answer; returns nothing on Cancel and the edited text on OK.
std::optional<QString> TFormNotavel::EndModalEdit(bool accepted) {
    Modal = false;
    PanelOKCancel->hide();
    TabFiles->setVisible(statusBar()->isVisibleTo(this));
    hide();
    if (!accepted) return std::nullopt;
    return SynEdit->Text();
}

// Blocks in a local event loop until OK, Cancel or a close quits it through ModalLoop. ModalLoop
// is cleared once the loop returns, so the buttons never reach the loop after it is gone.
std::optional<QString> TFormNotavel::EditModal(const QString& text) {
    BeginModalEdit(text);
    setWindowModality(Qt::ApplicationModal);
    show();
    raise();
    activateWindow();
    SynEdit->setFocus();
    QEventLoop loop;
    ModalLoop = &loop;
    loop.exec();
    ModalLoop = nullptr;
    // Hidden while still modal, so the application drops it from its modal windows: changing the
    // modality of a shown window would leave it there, blocking the other windows.
    std::optional<QString> result = EndModalEdit(ModalAccepted);
    setWindowModality(Qt::NonModal);
    return result;
}

void TFormNotavel::closeEvent(QCloseEvent* event) {
    // During a modal edit a close counts as Cancel: the loop ends and the close is refused.
    if (Modal) {
        ModalAccepted = false;
        if (ModalLoop) ModalLoop->quit();
        event->ignore();  // the modal edit hides the window as it ends
        return;
    }
    QMainWindow::closeEvent(event);
}

// Shift+Enter inserts "<BR>" in place of a line break. In a read-only text, a printable key
// without Ctrl or Alt shows a message and is swallowed, while navigation keys and shortcuts still
// reach the editor.
bool TFormNotavel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == SynEdit && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            key->modifiers() == Qt::ShiftModifier) {
            SynEdit->SetSelText(QStringLiteral("<BR>"));
            return true;
        }
        if (SynEdit->isReadOnly() && !key->text().isEmpty() && key->text().at(0).isPrint() &&
            !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            ShowMessageBox(QStringLiteral("\"%1\" is a read only file.").arg(FileName));
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// Reads MRU1 to MRU10 in order and skips empty and repeated names, so the list holds at most
// MaxRecent distinct names, newest first.
void TFormNotavel::ReadRecentFiles() {
    const IniDocument document = Settings().ReadAll();
    Recent.clear();
    for (int i = 1; i <= MaxRecent; ++i) {
        const QString name = document.Value(Section, QStringLiteral("MRU%1").arg(i)).value_or(QString());
        if (!name.isEmpty() && !Recent.contains(name)) Recent << name;
    }
    RebuildRecentMenu();
}

// Writes each entry to its MRU key and removes the keys past the list's end, so a shorter list
// leaves no entries from an earlier, longer one.
void TFormNotavel::WriteRecentFiles() const {
    Settings().Update([this](IniDocument& document) {
        for (int i = 1; i <= MaxRecent; ++i) {
            if (i <= Recent.size())
                document.SetValue(Section, QStringLiteral("MRU%1").arg(i), Recent[i - 1]);
            else if (IniSection* section = document.Find(Section))
                section->Remove(QStringLiteral("MRU%1").arg(i));
        }
        return true;
    });
}

// Moves the name to the front, dropping any earlier copy, then trims past MaxRecent: with ten
// names listed, an eleventh pushes out the oldest.
void TFormNotavel::PutRecent(const QString& name) {
    Recent.removeAll(name);
    Recent.prepend(name);
    while (Recent.size() > MaxRecent) Recent.removeLast();
    RebuildRecentMenu();
}

// The File menu is found as the menu bar's first menu. Entries tagged "recent" are deleted and
// rebuilt before Exit, with shortcut keys &1 to &9 and then &0, since (i + 1) % 10 turns 10 into
// 0.
void TFormNotavel::RebuildRecentMenu() {
    QMenu* file = menuBar()->actions().isEmpty() ? nullptr : menuBar()->actions().first()->menu();
    if (!file) return;
    for (QAction* action : file->actions())
        if (action->property("recent").toBool()) delete action;
    QAction* exit = Actions.value(QStringLiteral("MIExit"));
    for (int i = 0; i < Recent.size(); ++i) {
        auto* entry = new QAction(QStringLiteral("&%1 %2").arg((i + 1) % 10).arg(Recent[i]), file);
        entry->setProperty("recent", true);
        const QString name = Recent[i];
        connect(entry, &QAction::triggered, this,
                [this, name] { RunCommand([&] { OpenInEditor(name, true); }); });
        file->insertAction(exit, entry);
    }
}

// Loads a local file, or the local copy of a fetched address, asking first before reloading the
// file already open. The name leaves the recent list before the read, so a file that cannot be
// opened drops out and the shortened list is written at once. A successful read puts the absolute
// name back at the front.
void TFormNotavel::OpenInEditor(const QString& requested, bool follow) {
    // A name without a scheme is a local file, even when it is missing: it is read, not downloaded.
    const bool address = QUrl(requested).scheme().size() > 1;
    // A one-letter scheme, as in "C:", is not an address.
    const QString name = address ? FetchUrl(requested) : requested;
    // Only a file with a folder counts as already open, so an untitled text is never asked about;
    // answering No keeps the current text.
    if (SameFile(name, FileName) && HasFolder(FileName) &&
        !ConfirmYesNo(
            QStringLiteral("\"%1\" is already open.\r\rDo you wish to revert to the last saved version of "
                           "this document?")
                .arg(name)))
        return;
    Recent.removeAll(name);
    RebuildRecentMenu();
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly)) {
        WriteRecentFiles();
        // RaiseMessage ends the command here, with the editor's text unchanged.
        RaiseMessage(file.errorString() + QStringLiteral(": ") + name);
    }
    const LoadedText loaded = DecodeText(file.readAll());
    SynEdit->setReadOnly(false);
    SynEdit->SetText(loaded.text);
    SynEdit->ClearUndo();
    SynEdit->SetModified(false);
    SynEdit->setReadOnly(IsReadOnlyPath(name));
    SynEdit->setFocus();
    FileName = QFileInfo(name).absoluteFilePath();
    FileEncoding = loaded.encoding;
    FileByteOrderMark = loaded.byteOrderMark;
    TabsPreview->setTabVisible(1, false);
    PutRecent(FileName);
    Activation();
    // The Explorer follows only when asked, only while it shows, and never into CacheFolder().
    if (follow && DockExplorer->isVisible() && !FileName.startsWith(CacheFolder()))
        SelectExplorerFolder(QFileInfo(FileName).absolutePath());
}

// The model's root is set first, as the Explorer's first showing would, so the folder's index can
// be found; a folder the model cannot index is ignored.
void TFormNotavel::SelectExplorerFolder(const QString& folder) {
    if (FolderModel->rootPath().isEmpty()) FolderModel->setRootPath(QDir::rootPath());
    const QModelIndex index = FolderModel->index(folder);
    if (!index.isValid()) return;
    TreeFolders->setCurrentIndex(index);
    TreeFolders->scrollTo(index);
}

// Refuses a name it cannot write and backs up an existing file. Every line end becomes CR LF
// before encoding: "a\rb\nc\r\n" turns into "a\r\nb\r\nc\r\n". The first pass turns CR LF and lone
// CR into LF, so the last pass doubles nothing.
void TFormNotavel::SaveFromEditor(const QString& name) {
    if (!CanWriteFile(name))
        RaiseMessage(QStringLiteral("You don't have write permissions for the file \"%1\".").arg(name));
    Recent.removeAll(name);
    if (QFileInfo::exists(name)) BackupCopy(name);
    QString text = SynEdit->Text();
    text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    QString error;
    // The text is encoded with the encoding and byte order mark found when the file was loaded.
    if (!WriteFileAtomically(name, EncodeText(text, FileEncoding, FileByteOrderMark), &error))
        RaiseMessage(error.isEmpty() ? QStringLiteral("The file \"%1\" could not be written.").arg(name)
                                     : error);
    // The file name and flags change only after a successful write; a failed one raises first and
    // leaves the text marked modified.
    SynEdit->SetModified(false);
    SynEdit->setReadOnly(IsReadOnlyPath(name));
    FileName = QFileInfo(name).absoluteFilePath();
    PutRecent(FileName);
    Activation();
}

void TFormNotavel::MIOpenClick() {
    if (const auto chosen = ExecuteOpenDialog(FileName, BuildOpenFilter())) OpenInEditor(*chosen, true);
}

void TFormNotavel::MISaveClick() {
    if (CanSaveInPlace(FileName))
        SaveFromEditor(FileName);
    else
        MISaveAsClick();
}

void TFormNotavel::MISaveAsClick() {
    if (const auto chosen = ExecuteSaveDialog(FileName, BuildOpenFilter(), QStringLiteral("htm")))
        SaveFromEditor(*chosen);
}

void TFormNotavel::MIPreviewInBrowserClick() {
    // Saving first means the browser shows the current text; a text that still has no folder, as
    // when Save As is cancelled, stops here.
    MISaveClick();
    if (!HasFolder(FileName) || !QFileInfo::exists(FileName))
        RaiseMessage(QStringLiteral("You must save this file before you can preview it."));
    ShowInBrowser(FileName);
}

void TFormNotavel::InsertTemplate(const QString& templ) { InsertTagTemplate(*SynEdit, templ); }

void TFormNotavel::InsertChosenFile(const QString& templ, const QString& filter, bool withName) {
    const auto chosen = ExecuteOpenDialog(QString(), filter);
    if (!chosen) return;
    // The address and name are HTML-escaped, so quotes or ampersands in a file name stay inside
    // the attribute.
    QStringList values{RelativeAddress(FileName, *chosen).toHtmlEscaped()};
    if (withName) values << QFileInfo(*chosen).fileName().toHtmlEscaped();
    InsertTemplate(FillPlaceholders(templ, values));
}

void TFormNotavel::InsertImage() {
    const auto chosen = ExecuteOpenDialog(
        QString(),
        QStringLiteral("Pictures (*.gif;*.jpg;*.jpeg;*.png;*.bmp)|*.gif;*.jpg;*.jpeg;*.png;*.bmp|") +
            QLatin1String(AllFilesFilter));
    if (!chosen) return;
    InsertTemplate(FillPlaceholders(QStringLiteral("<IMG src=\"%s\">?"),
                                    {RelativeAddress(FileName, *chosen).toHtmlEscaped()}));
}

void TFormNotavel::InsertAnchor() {
    const auto name =
        InputBox(QStringLiteral("Insert Anchor"), QStringLiteral("Enter anchor name:"), QString());
    if (!name) return;
    InsertTemplate(FillPlaceholders(QStringLiteral("<A name=\"%s\">?</A>"), {*name}));
}

// The first six hex digits of the selection give the starting colour: a selected "#FF8000" starts
// at red 255, green 128, blue 0, and missing digits count as 0. The chosen colour replaces the
// selection as six lowercase hex digits, without "#".
void TFormNotavel::InsertColor() {
    QColor initial(Qt::black);
    if (SynEdit->SelAvail()) {
        QString digits;
        for (const QChar c : SynEdit->SelText())
            if (isxdigit(c.toLatin1()) && c.unicode() < 128) digits += c;
        const auto pair = [&digits](int at) { return digits.mid(at, 2).toInt(nullptr, 16); };
        initial = QColor(pair(0), pair(2), pair(4));
    }
    const auto colour = CurrentPrompter().ChooseColor(initial);
    if (!colour) return;
    SynEdit->SetSelText(QStringLiteral("%1%2%3")
                            .arg(colour->red(), 2, 16, QLatin1Char('0'))
                            .arg(colour->green(), 2, 16, QLatin1Char('0'))
                            .arg(colour->blue(), 2, 16, QLatin1Char('0')));
}

// The table's HTML in place of the selection, the caret after it: its own characters, "?" among
// them, are not a template's marks.
void TFormNotavel::InsertTable() {
    if (!InsertDialogs().tableWizard) return;
    if (const auto html = InsertDialogs().tableWizard()) {
        SynEdit->SetSelText(*html);
        SynEdit->ensureCursorVisible();
    }
}

void TFormNotavel::InsertActiveX() {
    if (!InsertDialogs().chooseActiveXClassId) return;
    const auto classId = InsertDialogs().chooseActiveXClassId();
    if (!classId) return;
    InsertTemplate(FillPlaceholders(
        QStringLiteral("<OBJECT classid=\"clsid:%s\" border=0 width=564 height=308>?</OBJECT>"),
        {classId->toHtmlEscaped()}));
}

// With no search text yet, Find Next opens the Find dialog instead of searching.
void TFormNotavel::FindNextClick() {
    const FindSettings settings = FindDialog->Settings();
    if (settings.text.isEmpty())
        FindDialog->ShowDialog();
    else
        Search(settings);
}

void TFormNotavel::Search(const FindSettings& settings) { RunSearch(*SynEdit, settings); }

// Offers the current line; cancelling or typing something other than a number does nothing.
void TFormNotavel::GoToLine() {
    const auto typed = InputBox(QStringLiteral("Goto line"), QStringLiteral("Line number:"),
                                QString::number(SynEdit->CaretY()));
    if (!typed) return;
    bool number = false;
    const int line = typed->trimmed().toInt(&number);
    if (!number) return;
    SynEdit->SetCaretXY(1, line);
    SynEdit->ensureCursorVisible();
}

// Lists each non-empty line of the report in Messages and jumps to the last one. An empty report
// is replaced by the no-errors message, shown in the list and in a box, and false tells
// ValidateHTML there were no errors. The recursive call gets a non-empty text, so it takes the
// other branch.
bool TFormNotavel::ShowMessageLines(const QString& text) {
    ListMessages->clear();
    const QStringList lines =
        text.trimmed().split(QRegularExpression(QStringLiteral("\r\n|\n|\r")), Qt::SkipEmptyParts);
    ListMessages->addItems(lines);
    if (lines.isEmpty()) {
        const QString none = QStringLiteral("The HTML source has been validated and no errors were found.");
        ShowMessageLines(none);
        ShowMessageBox(none);
        return false;
    }
    DockPreview->show();
    TabsPreview->setTabVisible(1, true);
    TabsPreview->setCurrentIndex(1);
    // Selecting the last row also selects, in the editor, the line it names, when it names one.
    ListMessages->setCurrentRow(ListMessages->count() - 1);
    MessageClick(ListMessages->count() - 1);
    return true;
}

// Report lines count from 1 and Scintilla's from 0. Rows without a parsed position, or naming a
// line outside the text, select nothing.
void TFormNotavel::MessageClick(int row) {
    const QListWidgetItem* item = ListMessages->item(row);
    if (!item) return;
    const auto position = ParseReportLine(item->text());
    if (!position || position->line < 1 || position->line > SynEdit->lines()) return;
    const int line = position->line - 1;
    const long start = SynEdit->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, line);
    const long end = SynEdit->SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION, line);
    SynEdit->SendScintilla(QsciScintillaBase::SCI_SETSEL, start, end);
    SynEdit->ensureCursorVisible();
}

void TFormNotavel::ValidateHTML() {
    const TidyResult result = RunTidy(SynEdit->Text());
    if (ShowMessageLines(result.report))
        ShowMessageBox(
            QStringLiteral("The HTML source contains errors. See error messages for more details."));
}

// On success the cleaned text replaces the whole text as one undoable step, which the Undo hint in
// the message relies on.
void TFormNotavel::TidyHTML() {
    const TidyResult result = RunTidy(SynEdit->Text());
    if (!result.success) {
        // Nothing was written: the text stays and the report says why.
        ShowMessageLines(result.report);
        return;
    }
    ReplaceTextUndoable(*SynEdit, result.cleanedText);
    const QString done =
        QStringLiteral("HTML Tidy Completed. Click [Undo] to return to your original source.");
    ShowMessageLines(done);
    ShowMessageBox(done);
}

// The browser widget is made once, on first use, by the hook. Preprocess raises when an include
// fails or the output grows too long, so nothing is shown then. The folder passed is the file's
// own, or empty for an untitled text.
void TFormNotavel::QuickPreview() {
    DockPreview->show();
    TabsPreview->setCurrentIndex(0);
    if (!Browser && Hooks().makeBrowser) {
        Browser = Hooks().makeBrowser(TabBrowser);
        TabBrowser->layout()->addWidget(Browser);
    }
    const QString text = Preprocess(SynEdit->Text(), FileName);
    if (Browser && Hooks().show)
        Hooks().show(Browser, text, HasFolder(FileName) ? QFileInfo(FileName).absolutePath() : QString());
    SynEdit->setFocus();
}

void TFormNotavel::MIExportClick() {
    const auto chosen = ExecuteSaveDialog(
        QString(), QStringLiteral("HTML Document (*.htm,*.html)|*.htm;*.html"), QStringLiteral("htm"));
    if (chosen) ExportAsHtml(*chosen);
}

// The page is written as UTF-8, the charset its head declares.
void TFormNotavel::ExportAsHtml(const QString& file) {
    QString error;
    if (!WriteFileAtomically(file, ExportHighlightedHtml(*SynEdit).toUtf8(), &error))
        RaiseMessage(error.isEmpty() ? QStringLiteral("The file \"%1\" could not be written.").arg(file)
                                     : error);
}

// A fresh high-resolution printer takes its paper size and orientation from the shared printer
// that Page Setup edits. ApplyPageSetup runs after the dialog, which may have reset the margins
// and whole-paper mode.
void TFormNotavel::MIPrintClick() {
    TSourcePrinter printer(QPrinter::HighResolution);
    printer.setPageSize(SharedPrinter().pageLayout().pageSize());  // as Page Setup left it
    printer.setPageOrientation(SharedPrinter().pageLayout().orientation());
    printer.SetTitle(FileName);
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted) return;
    printer.ApplyPageSetup();
    if (!printer.Print(*SynEdit)) RaiseMessage(QStringLiteral("The text could not be printed."));
}

void TFormNotavel::ShowReference(const QString& folder) {
    const QString index = ProgramFolderFile(folder + QStringLiteral("/index.html"));
    // A missing index file or a missing help hook is reported in a message box.
    if (!QFileInfo::exists(index) || !Hooks().showHelpPage) {
        ShowMessageBox(QStringLiteral("The reference is not installed: \"%1\" was not found.").arg(index));
        return;
    }
    Hooks().showHelpPage(index);
}

void TFormNotavel::MIHTMLReferenceClick() { ShowReference(QStringLiteral("reference")); }

void TFormNotavel::MICascadingStyleSheetsClick() { ShowReference(QStringLiteral("css-reference")); }

// Needs both the xdg-mime tool and the installed desktop entry, then runs "xdg-mime default" for
// text/html. It waits up to 10 seconds and counts success only as a normal exit with code 0;
// otherwise it shows the tool's error output.
void TFormNotavel::MISetAsDefaultHTMLEditorClick() {
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    const QString desktop = QStringLiteral("io.github.quenlock.Plovane.desktop");
    const bool installed = !QStandardPaths::locate(QStandardPaths::ApplicationsLocation, desktop).isEmpty();
    if (tool.isEmpty() || !installed) {
        ShowMessageBox(QStringLiteral("Your system is not setup for a default editor.") +
                       (tool.isEmpty() ? QStringLiteral("\r\r(The xdg-mime tool is missing.)")
                                       : QStringLiteral("\r\r(%1 is not installed as a desktop application.)")
                                             .arg(ApplicationTitle())));
        return;
    }
    if (!ConfirmYesNo(
            QStringLiteral("Do you want to make %1 your default HTML editor?").arg(ApplicationTitle())))
        return;
    QProcess process;
    process.start(tool, {QStringLiteral("default"), desktop, QStringLiteral("text/html")});
    const bool done = process.waitForFinished(10000) && process.exitStatus() == QProcess::NormalExit &&
                      process.exitCode() == 0;
    ShowMessageBox(
        done ? QStringLiteral("%1 now opens HTML files (text/html) on this desktop.").arg(ApplicationTitle())
             : QStringLiteral("xdg-mime could not make %1 the default: %2")
                   .arg(ApplicationTitle(), QString::fromLocal8Bit(process.readAllStandardError()).trimmed()),
        done ? MessageFlags::Information : MessageFlags::Warning);
}

// Creates the window on first use. The guarded pointer turns null if the window is deleted, and a
// later call then builds a new window.
TFormNotavel& NotavelWindow() {
    static QPointer<TFormNotavel> window;
    if (!window) {
        window = new TFormNotavel;
        // Destroyed while the application still runs, so it can write its settings.
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, [] { delete window.data(); });
    }
    return *window;
}

}  // namespace plovane
