/*
 * Builds the page's Insert and Form menus and carries out their commands on the design view's
 * document. Each item is made by Add, which can attach an enablement rule. MenuPopup applies the
 * rules when the Insert menu or its JavaScript submenu opens, and the trigger handler checks the
 * rule again. Most items paste fixed markup at the selection. Others first ask for a file or run a
 * dialog from RegisteredInsertDialogs(); an unregistered dialog leaves its item disabled or makes
 * its command do nothing. Addresses of chosen files are made relative and escaped with MarkupText
 * before they go into the markup.
 */
#include "page/ElementInsertion.h"

#include <QFileInfo>
#include <QUuid>

#include "dom/QelDOMTools.h"
#include "engine/DHTMLEdit.h"
#include "engine/QelDHTMLLib.h"
#include "page/HtmlEditorHook.h"
#include "page/PageFiles.h"
#include "page/UnitChild.h"
#include "platform/Errors.h"
#include "platform/Prompter.h"
#include "platform/SharedDialogs.h"

namespace plovane {

namespace {

const char* const kAppletFilter = "Java Applet Files (*.class)|*.class|All Files (*.*)|*.*|";
const char* const kScriptFilter = "JavaScript Files (*.js)|*.js|All Files (*.*)|*.*|";

// True when the document's selection object reports the type "Control", compared without regard to
// case; a text selection gives false.
bool IsControlSelection(const DomRef& document) {
    return document.Ref(QStringLiteral("selection"))
               .Text(QStringLiteral("type"))
               .compare(QLatin1String("Control"), Qt::CaseInsensitive) == 0;
}

}  // namespace

// A single function-local instance, so every caller reads and fills the same set of dialog hooks.
InsertDialogs& RegisteredInsertDialogs() {
    static InsertDialogs dialogs;
    return dialogs;
}

QString CommentMarkup(const QString& text) {
    // Wraps text as an HTML comment with a blank on each side inside the delimiters.
    QString safe = text;
    // "--" anywhere in a comment may end it ("-->", "--!>"); a blank between the hyphens keeps the
    // text readable and the comment whole.
    while (safe.contains(QLatin1String("--"))) safe.replace(QLatin1String("--"), QLatin1String("- -"));
    // The loop is needed because one pass replaces only non-overlapping pairs: "---" becomes "-
    // --" after the first pass and "- - -" after the second.
    return QStringLiteral("<!-- ") + safe + QStringLiteral(" -->");
}

// Pastes the comment at the selection together with a throwaway span that carries a non-breaking
// space, then removes the span so only the comment stays.
void InsertComment(const DomRef& document, const QString& text) {
    // The marker id is drawn again until getElementById finds no element with it, so the later
    // lookup can only hit the span pasted here.
    QString marker;
    do {
        marker = QStringLiteral("plovane-marker-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    } while (document.Call(QStringLiteral("getElementById"), {marker}).ToRef());
    PasteHTMLAtSelection(document,
                         QStringLiteral("<SPAN id=\"%1\">&nbsp;</SPAN>").arg(marker) + CommentMarkup(text));
    // removeNode(true) takes the span out together with its content; if the span is not found,
    // nothing is removed.
    if (const DomRef span = document.Call(QStringLiteral("getElementById"), {marker}).ToRef())
        span.Call(QStringLiteral("removeNode"), {true});
}

// Creates the element from a start tag and places it after the element that holds the selection.
// When no element holds it, or that element is BODY or HTML, the new element goes at the end of
// the body. The new element is returned so the caller can edit it further.
DomRef InsertElementAfter(const DomRef& document, const QString& startTag) {
    const DomRef element = document.Call(QStringLiteral("createElement"), {startTag}).ToRef();
    const DomRef current = SelectionElement(document);
    if (!current || HasTagName(current, QStringLiteral("BODY")) ||
        HasTagName(current, QStringLiteral("HTML")))
        document.Ref(QStringLiteral("body"))
            .Call(QStringLiteral("insertAdjacentElement"), {QStringLiteral("beforeEnd"), element});
    else
        current.Call(QStringLiteral("insertAdjacentElement"), {QStringLiteral("afterEnd"), element});
    return element;
}

// The locale's long date, one blank, then its long time.
QString DateTimeText(const QDateTime& when, const QLocale& locale) {
    return locale.toString(when.date(), QLocale::LongFormat) + QLatin1Char(' ') +
           locale.toString(when.time(), QLocale::LongFormat);
}

// Each entry holds an object name, a caption, an identifier and the script text. The scripts are
// built once and live for the rest of the program.
const QList<VisitorScript>& VisitorScripts() {
    static const QList<VisitorScript> scripts = {
        {"MIDisableRightClicking", "Disable Right Clicking", "disable right clicking",
         "document.oncontextmenu=function(){return false};\nif(navigator.appName==\"Netscape\"){\n"
         "document.captureEvents(Event.MOUSEDOWN);\ndocument.onmousedown=function(e)\n"
         "{if(e.which==2||e.which==3)return false}\n};\n"},
        {"MIDisableHTMLSelection", "Disable HTML Selection", "disable selecting",
         "document.onselectstart=function(){return false};\n"},
        {"MIDisableDragDrop", "Disable Drag && Drop", "disable drag and drop",
         "document.ondragstart=function(){return false};\n"},
        {"MIDisableStatusbar", "Disable Statusbar", "disable statusbar",
         "function dsb(){window.status=\"\";setTimeout(\"dsb()\",5)}dsb();"},
    };
    return scripts;
}

// ---- the menus ---------------------------------------------------------------------------------

ElementInsertion::ElementInsertion(TFormChild& page) : QObject(&page), Page(page) {
    // The object name lets code look this helper up among the page's children.
    setObjectName(QStringLiteral("ElementInsertion"));
    CreateInsertMenu();
    CreateFormMenu();
}

// Stores the rule so MenuPopup can set the item's state. The trigger handler checks the same rule
// again, because a shortcut or toolbar button can fire an item the menu would show disabled. An
// item without a rule is never disabled.
QAction* ElementInsertion::Add(QMenu* menu, const char* name, const QString& caption, Handler handler,
                               std::function<bool()> enabled) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    if (enabled) Rules.insert(action, enabled);
    // handler and enabled are captured by value, so each action keeps its own copies after Add
    // returns. RunCommand wraps each run of the command.
    connect(action, &QAction::triggered, this, [handler, enabled] {
        RunCommand([&] {
            if (enabled && !enabled()) return;  // reached by a shortcut or a toolbar button
            handler();
        });
    });
    return action;
}

QAction* ElementInsertion::AddPaste(QMenu* menu, const char* name, const QString& caption,
                                    const QString& html) {
    return Add(menu, name, caption, [this, html] { Paste(html); });
}

// Only actions with a stored rule are changed; the others keep whatever state they have.
void ElementInsertion::MenuPopup(QMenu* menu) {
    for (QAction* action : menu->actions())
        if (const auto rule = Rules.value(action)) action->setEnabled(rule());
}

void ElementInsertion::CreateInsertMenu() {
    // Both menus are children of the page, so they are destroyed with it.
    MenuInsert = new QMenu(QStringLiteral("&Insert"), &Page);
    MenuInsert->setObjectName(QStringLiteral("MIInsert"));
    QMenu* m = MenuInsert;
    const InsertDialogs& dialogs = RegisteredInsertDialogs();
    Add(m, "MIInsertImage", QStringLiteral("&Image..."), [this] { InsertPicture(); });
    AddPaste(m, "MIInsertLineBreak", QStringLiteral("Line Brea&k"), QStringLiteral("<BR>"));
    AddPaste(m, "MIInsertFullLineBreak", QStringLiteral("Full Line Break"), QStringLiteral("<BR clear=all>"));
    AddPaste(m, "MIInsertHorizontalRule", QStringLiteral("Horizontal &Rule"), QStringLiteral("<HR>"));
    m->addSeparator();
    Add(m, "MIInsertBulletList", QStringLiteral("&Bulleted List"),
        [this] { ToggleList(QStringLiteral("Bulleted List")); });
    Add(m, "MIInsertNumberedList", QStringLiteral("&Numbered List"),
        [this] { ToggleList(QStringLiteral("Numbered List")); });
    m->addSeparator();
    Add(m, "MIInsertAnchor", QStringLiteral("&Anchor..."), [this] { InsertAnchor(); });
    QAction* link = Add(m, "MIInsertHyperlink", QStringLiteral("Hyper&link..."), [this] {
        WaitUntilReady(Page.Design());
        Page.Design()->ExecCommand(DECMD_HYPERLINK);
    });
    // The Edit menu's Create Link has the same keys and command; this one only shows them.
    link->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
    // With widget context the keys fire only while the menu itself has focus, so in practice the
    // item only displays them.
    link->setShortcutContext(Qt::WidgetShortcut);
    Add(m, "MIInsertLinktoFile", QStringLiteral("Link to File..."), [this] { InsertLinkToFile(); });
    m->addSeparator();
    Add(m, "MIInsertApplet", QStringLiteral("Java &Applet..."), [this] { InsertApplet(); });
    Add(m, "MIInsertPlugin", QStringLiteral("Embedded &Plugin..."), [this] { InsertPlugin(); });
    // The ActiveX, Table, Comment and Internal Script items are enabled only while their dialog is
    // registered. The rule reads the registry each time the menu opens, so a dialog registered
    // later enables the item.
    Add(
        m, "MIInsertActiveX", QStringLiteral("Active&X Control..."), [this] { InsertActiveX(); },
        [&dialogs] { return bool(dialogs.ChooseActiveXControl); });
    AddPaste(m, "MIInsertIFrame", QStringLiteral("I&Frame"), QStringLiteral("<IFRAME></IFRAME>"));
    AddPaste(m, "MIDIVElement", QStringLiteral("DIV Element"), QStringLiteral("<DIV>Enter Text Here</DIV>"));
    Add(
        m, "MIInsertTable", QStringLiteral("&Table..."), [this] { InsertTable(); },
        [&dialogs] { return bool(dialogs.TableWizard); });
    AddPaste(m, "MIInsertMarquee", QStringLiteral("&Marquee"),
             QStringLiteral("<MARQUEE>Insert Text Here</MARQUEE>"));
    Add(
        m, "MIInsertComment", QStringLiteral("&Comment..."), [this] { InsertCommentClick(); },
        [&dialogs] { return bool(dialogs.EditComment); });
    m->addSeparator();

    QMenu* scripts = m->addMenu(QStringLiteral("&JavaScript"));
    scripts->setObjectName(QStringLiteral("MIJavaScript"));
    Add(
        scripts, "MIInsertScript", QStringLiteral("Internal &Script..."), [this] { InsertScript(); },
        [&dialogs] { return bool(dialogs.EditScripts); });
    Add(scripts, "MIInsertExternalScript", QStringLiteral("External Scri&pt..."),
        [this] { InsertExternalScript(); });
    QMenu* visitor = scripts->addMenu(QStringLiteral("Visitor Access"));
    visitor->setObjectName(QStringLiteral("MIVisitorAccess"));
    // The identifier and code are converted once here and copied into each handler, so the handler
    // does not depend on the table's storage.
    for (const VisitorScript& script : VisitorScripts()) {
        const QString identifier = QString::fromLatin1(script.Identifier);
        const QString code = QString::fromLatin1(script.Code);
        Add(visitor, script.Name, QString::fromLatin1(script.Caption),
            [this, identifier, code] { ToggleScript(Page.ReadyDocument(), identifier, code); });
    }
    // Enabled when either the modal source editor or the plain markup dialog is available, which
    // matches the order InsertHTMLMarkup tries them in.
    Add(
        m, "MIInsertHTMLMarkup", QStringLiteral("&HTML Markup..."), [this] { InsertHTMLMarkup(); },
        [&dialogs] { return HasModalHtmlEditor() || bool(dialogs.EditMarkup); });

    // Only these two menus run their rules on opening. The Visitor Access submenu and the Form
    // menu have no rules to apply.
    for (QMenu* menu : {m, scripts})
        connect(menu, &QMenu::aboutToShow, this, [this, menu] { MenuPopup(menu); });
}

void ElementInsertion::CreateFormMenu() {
    // No item in the Form menu has a rule, so all its items are always enabled.
    MenuForm = new QMenu(QStringLiteral("For&m"), &Page);
    MenuForm->setObjectName(QStringLiteral("MIForm"));
    QMenu* m = MenuForm;
    AddPaste(m, "MIInsertForm", QStringLiteral("Insert Form"),
             QStringLiteral("<FORM action=\"default.cgi\" method=\"POST\" "
                            "enctype=\"application/x-www-form-urlencoded\"><BR></FORM>"));
    AddPaste(m, "MIInsertFieldset", QStringLiteral("Insert Fieldset"),
             QStringLiteral("<FIELDSET></FIELDSET>"));
    m->addSeparator();
    AddPaste(m, "MISubmitButton", QStringLiteral("Submit Button"),
             QStringLiteral("<INPUT type=submit value=\"Submit Query\">"));
    AddPaste(m, "MIResetButton", QStringLiteral("Reset Button"),
             QStringLiteral("<INPUT type=reset value=Reset>"));
    AddPaste(m, "MIRadioButton", QStringLiteral("Radio Button"), QStringLiteral("<INPUT type=radio>"));
    AddPaste(m, "MICheckBox", QStringLiteral("Check Box"), QStringLiteral("<INPUT type=checkbox>"));
    AddPaste(m, "MITextField", QStringLiteral("Text Field"), QStringLiteral("<INPUT value=\"Text Field\">"));
    AddPaste(m, "MITextArea", QStringLiteral("Text Area"),
             QStringLiteral("<TEXTAREA>Insert Text Here</TEXTAREA>"));
    AddPaste(m, "MIPasswordField", QStringLiteral("Password Field"), QStringLiteral("<INPUT type=password>"));
    AddPaste(m, "MISelectDropDown", QStringLiteral("Drop Down Selection"),
             QStringLiteral(
                 "<SELECT><OPTION value=1>Option 1</OPTION><OPTION value=2>Option 2</OPTION></SELECT>"));
    AddPaste(m, "MISelectListBox", QStringLiteral("List Box Selection"),
             QStringLiteral("<SELECT multiple><OPTION value=1>Item 1</OPTION><OPTION value=2>Item 2</OPTION>"
                            "</SELECT>"));
    AddPaste(m, "MIFileUploadField", QStringLiteral("File Upload Field"),
             QStringLiteral("<INPUT type=file>"));
}

// ---- the commands ------------------------------------------------------------------------------

void ElementInsertion::Paste(const QString& html) { PasteHTMLAtSelection(Page.ReadyDocument(), html); }

// The date text is escaped before pasting, so locale characters such as "<" cannot become markup.
void ElementInsertion::InsertDateTime() { Paste(MarkupText(DateTimeText(QDateTime::currentDateTime()))); }

void ElementInsertion::InsertPicture() {
    // An empty result means the dialog was cancelled, and nothing is inserted.
    const auto file = ExecuteOpenPictureDialog(QString());
    if (!file) return;
    Paste(QStringLiteral("<IMG src=\"%1\">").arg(MarkupText(RelativeAddress(Page.CurrentPath(), *file))));
}

// The address becomes the href and the bare file name becomes the link text; both are escaped.
void ElementInsertion::InsertLinkToFile() {
    const auto file = ExecuteOpenDialog(QString(), QString::fromLatin1(AllFilesFilter));
    if (!file) return;
    Paste(QStringLiteral("<A href=\"%1\">%2</A>")
              .arg(MarkupText(RelativeAddress(Page.CurrentPath(), *file)),
                   MarkupText(QFileInfo(*file).fileName())));
}

void ElementInsertion::InsertApplet() {
    const auto file = ExecuteOpenDialog(QString(), QString::fromLatin1(kAppletFilter));
    if (!file) return;
    const DomRef document = Page.ReadyDocument();
    const DomRef applet = InsertElementAfter(
        document, QStringLiteral("<APPLET code=\"%1\" width=100 height=100 align=bottom></APPLET>")
                      .arg(MarkupText(RelativeAddress(Page.CurrentPath(), *file))));
    // The dialog rewrites the element in place, which needs it in the document; Cancel takes it out.
    const auto& edit = RegisteredInsertDialogs().EditApplet;
    if (edit && !edit(applet)) RemoveElement(applet);
}

void ElementInsertion::InsertPlugin() {
    const auto file = ExecuteOpenDialog(QString(), QString::fromLatin1(AllFilesFilter));
    if (!file) return;
    InsertElementAfter(Page.ReadyDocument(),
                       QStringLiteral("<EMBED src=\"%1\" width=100 height=100>")
                           .arg(MarkupText(RelativeAddress(Page.CurrentPath(), *file))));
}

// The chooser returns an optional control; its ClassId is escaped and placed after the "clsid:"
// prefix.
void ElementInsertion::InsertActiveX() {
    const auto& choose = RegisteredInsertDialogs().ChooseActiveXControl;
    if (!choose) return;
    const auto control = choose();
    if (!control) return;
    Paste(QStringLiteral("<OBJECT classid=\"clsid:%1\" border=0 width=564 height=308></OBJECT>")
              .arg(MarkupText(control->ClassId)));
}

// The wizard returns ready-made table markup, which is pasted unchanged; an empty result pastes
// nothing.
void ElementInsertion::InsertTable() {
    const auto& wizard = RegisteredInsertDialogs().TableWizard;
    if (!wizard) return;
    if (const auto html = wizard()) Paste(*html);
}

// A detached COMMENT element is the dialog's working copy. Only its text is used afterwards,
// through InsertComment, so Cancel leaves the document untouched.
void ElementInsertion::InsertCommentClick() {
    const auto& edit = RegisteredInsertDialogs().EditComment;
    if (!edit) return;
    const DomRef document = Page.ReadyDocument();
    const DomRef comment =
        document.Call(QStringLiteral("createElement"), {QStringLiteral("COMMENT")}).ToRef();
    if (!edit(comment)) return;
    InsertComment(document, comment.Text(QStringLiteral("text")));
}

void ElementInsertion::InsertScript() {
    const auto& edit = RegisteredInsertDialogs().EditScripts;
    if (edit) edit(Page, 2147483647);
}

void ElementInsertion::InsertExternalScript() {
    const auto file = ExecuteOpenDialog(QString(), QString::fromLatin1(kScriptFilter));
    if (!file) return;
    InsertElementAfter(Page.ReadyDocument(), QStringLiteral("<SCRIPT language=JavaScript src=\"%1\">")
                                                 .arg(MarkupText(RelativeAddress(QString(), *file))));
}

// The source editor window when the program registered it, else the plain markup dialog.
void ElementInsertion::InsertHTMLMarkup() {
    // Both editors start from an empty text. Nothing is pasted when the user cancels or when
    // neither editor is available.
    const auto& plain = RegisteredInsertDialogs().EditMarkup;
    std::optional<QString> text;
    if (HasModalHtmlEditor())
        text = EditHtmlModally(QString());
    else if (plain)
        text = plain(QString());
    if (text) Paste(*text);
}

// When the selection lies inside an A element, that element is selected and its name is offered as
// the default.
void ElementInsertion::InsertAnchor() {
    const DomRef document = Page.ReadyDocument();
    QString proposed;
    if (const DomRef anchor = SelectionAncestorWithTag(document, QStringLiteral("A"))) {
        SelectElement(anchor);
        proposed = anchor.Text(QStringLiteral("name"));
    }
    const auto name =
        InputBox(QStringLiteral("Insert Anchor"), QStringLiteral("Enter anchor name:"), proposed);
    if (!name) return;
    // UnBookmark runs on every OK, so confirming a blank name removes the anchor without creating
    // a new one.
    document.Call(QStringLiteral("execCommand"), {QStringLiteral("UnBookmark")});
    // Blanks are trimmed, so " top " creates a bookmark named "top".
    const QString trimmed = name->trimmed();
    if (!trimmed.isEmpty())
        document.Call(QStringLiteral("execCommand"), {QStringLiteral("CreateBookmark"), false, trimmed});
}

// A selected picture or control only loses its selection: the list forms around the text.
void ElementInsertion::ToggleList(const QString& format) {
    const DomRef document = Page.ReadyDocument();
    // Emptying a control selection lets the block format apply to text rather than to the selected
    // object.
    if (IsControlSelection(document)) document.Ref(QStringLiteral("selection")).Call(QStringLiteral("empty"));
    TDHTMLEdit* edit = Page.Design();
    // The same format toggles the list off: when the current block format is "Bulleted List" and
    // the bulleted item is chosen, the format becomes "Normal". Otherwise the chosen list format
    // is set.
    const QString current = edit->ExecCommand(DECMD_GETBLOCKFMT, OLECMDEXECOPT_DONTPROMPTUSER).toString();
    edit->ExecCommand(DECMD_SETBLOCKFMT, OLECMDEXECOPT_DONTPROMPTUSER,
                      current.compare(format, Qt::CaseInsensitive) == 0 ? QStringLiteral("Normal") : format);
}

}  // namespace plovane
