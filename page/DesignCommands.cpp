/*
 * Builds the page's Edit, Format, Table, Element and Tools menus and its design popup menu, and
 * wires each item either to a command of the page's TDHTMLEdit engine through Exec or to direct
 * edits of the page's DOM. An item made by Add can carry an enabled Rule, kept in Rules. Each menu
 * made by NewMenu applies these rules when it opens and re-enables the items when it closes, and a
 * triggered item re-checks its rule, so keyboard shortcuts obey the same state the open menu
 * shows. Popup handlers refresh check marks, captions and visibility from the engine each time
 * their menu opens. Engine steps whose failure should be ignored are wrapped in Quietly.
 */
#include "page/DesignCommands.h"

#include <QActionGroup>
#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QThread>

#include "dom/QelColorText.h"
#include "dom/QelDOMTools.h"
#include "engine/DHTMLEdit.h"
#include "engine/QelDHTMLLib.h"
#include "page/DocumentDialogs.h"
#include "page/ElementDialogs.h"
#include "page/ElementInsertion.h"
#include "page/HtmlEditorHook.h"
#include "page/HtmlSourceEdit.h"
#include "page/TableCommands.h"
#include "page/UnitChild.h"
#include "platform/Errors.h"
#include "platform/Prompter.h"
#include "platform/RegistryStore.h"
#include "tidy/TidyOptionsStore.h"
#include "tidy/UnitTidyProperties.h"

namespace plovane {

namespace {

// Passed to ProgramKey as the name of the registry key under which StoreSwitch writes the editor
// option switches.
const char* const kFrameClass = "TFormQuenlockPlovane2";

// Runs an engine step whose failure the command passes over.
void Quietly(const std::function<void()>& step) {
    // Only EngineError is swallowed; any other exception still propagates to the caller.
    try {
        step();
    } catch (const EngineError&) {
    }
}

// Processes events until `landed` holds; false when it still does not after the time given.
bool WaitFor(const std::function<bool()>& landed, int milliseconds = 2000) {
    // Each pass processes events for at most 20 ms and then sleeps 2 ms. The condition is tested
    // before the timer, so a condition that already holds returns true without processing any
    // events.
    QElapsedTimer clock;
    clock.start();
    while (!landed()) {
        if (clock.hasExpired(milliseconds)) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(2);
    }
    return true;
}

// For example, "Heading &1" becomes "Heading 1". Every '&' is removed, so a doubled "&&" would
// lose both characters.
QString WithoutAmpersand(QString caption) { return caption.remove(QLatin1Char('&')); }

QString SelectionType(const DomRef& document) {
    return document.Ref(QStringLiteral("selection")).Text(QStringLiteral("type"));
}

bool IsControlSelection(const DomRef& document) {
    // The selection's "type" text is compared without regard to case, so "control" and "CONTROL"
    // both count as a control selection.
    return SelectionType(document).compare(QLatin1String("Control"), Qt::CaseInsensitive) == 0;
}

// kBlockCaptions and kBlockNames are parallel arrays: entry i of each is the same menu item, and i
// is also the index passed to SetBlockFormat. Entries 3 to 8 are the six headings that get the Alt
// shortcuts.
const QStringList kBlockCaptions = {"&Normal",    "&Formatted",     "&Address",       "Heading &1",
                                    "Heading &2", "Heading &3",     "Heading &4",     "Heading &5",
                                    "Heading &6", "Numbered &List", "&Bulleted List", "Definition &Term",
                                    "&Definition"};
const char* const kBlockNames[] = {"MINormal",    "MIFormatted",    "MIAddress",      "MIHeading1",
                                   "MIHeading2",  "MIHeading3",     "MIHeading4",     "MIHeading5",
                                   "MIHeading6",  "MINumberedList", "MIBulletedList", "MIDefinitionTerm",
                                   "MIDefinition"};
// The captions are only labels. The item at position i sends HTML font size i + 1, so caption "8"
// sets size 1 and caption "36" sets size 7.
const QStringList kSizeCaptions = {"8", "10", "12", "14", "18", "24", "36"};
// "&Default" stands for an empty align value. Every other caption, with '&' removed, is both the
// align attribute value it writes and the suffix of its object name.
const QStringList kAlignCaptions = {"&Default", "&Left",     "&Top",      "&Right",   "&Bottom", "&Center",
                                    "Texttop",  "Absmiddle", "Absbottom", "Baseline", "Middle"};

}  // namespace

// Maps an engine font size to a menu row: "3" gives 2, " 7 " gives 6 after trimming, and "8", "0",
// an empty string or a non-number give -1.
int FontSizeIndex(const QVariant& size) {
    bool ok = false;
    const int value = size.toString().trimmed().toInt(&ok);
    return ok && value >= 1 && value <= 7 ? value - 1 : -1;
}

// These names are compared with what DECMD_GETBLOCKFMT returns and are also sent to
// DECMD_SETBLOCKFMT, so the captions must match the engine's format names once the '&' is removed.
QStringList BlockFormatNames() {
    QStringList names;
    for (const QString& caption : kBlockCaptions) names << WithoutAmpersand(caption);
    return names;
}

// TableCommands is parented to this object, and the menus are parented to the page, so Qt destroys
// them together with their owners.
DesignCommands::DesignCommands(TFormChild& page) : QObject(&page), Page(page) {
    setObjectName(QStringLiteral("DesignCommands"));
    CreateEditMenu();
    CreateFormatMenu();
    MenuTable = (new TableCommands(Page, this))->Menu();
    CreateElementMenu();
    CreateToolsMenu();
    CreatePopupMenu();
    // A double-click in the design view opens the element properties in double-click mode, with
    // errors handled by RunCommand.
    connect(&Page, &TFormChild::DesignDoubleClicked, this,
            [this] { RunCommand([this] { ShowElementProperties(Page, PropertiesForm::DoubleClick); }); });
}

TDHTMLEdit* DesignCommands::Edit() const { return Page.Design(); }

// Every command waits until the engine is ready, so callers never call ExecCommand directly.
QVariant DesignCommands::Exec(int command, int option, const QVariant& in) {
    WaitUntilReady(Edit());
    return Edit()->ExecCommand(command, option, in);
}

DesignCommands::Rule DesignCommands::EnabledBy(int command) const {
    // The rule captures only the command id and asks the engine each time it is evaluated, so it
    // reflects the selection at the moment the menu opens or the item is triggered.
    return [this, command] { return CommandEnabled(Edit(), command); };
}

QMenu* DesignCommands::NewMenu(QWidget* parent, const char* name, const QString& caption) {
    auto* menu = new QMenu(caption, parent);
    menu->setObjectName(QString::fromLatin1(name));
    // The rules are applied again each time the menu opens, because the engine's command states
    // change with the selection.
    connect(menu, &QMenu::aboutToShow, this, [this, menu] { RunCommand([&] { ApplyRules(menu); }); });
    connect(menu, &QMenu::aboutToHide, this, [this, menu] { EnableAll(menu); });
    return menu;
}

QMenu* DesignCommands::SubMenu(QMenu* parent, const char* name, const QString& caption) {
    QMenu* menu = NewMenu(parent, name, caption);
    parent->addMenu(menu);
    return menu;
}

QAction* DesignCommands::Add(QMenu* menu, const char* name, const QString& caption, Handler handler,
                             Rule enabled, const QKeySequence& shortcut) {
    // Only items with a Rule are stored in Rules. An item without a rule is left alone by
    // ApplyRules and EnableAll and so stays enabled.
    QAction* action = menu->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    if (!shortcut.isEmpty()) action->setShortcut(shortcut);
    if (enabled) Rules.insert(action, enabled);
    connect(action, &QAction::triggered, this, [this, handler, enabled] {
        RunCommand([&] {
            if (enabled && !enabled()) return;  // a shortcut finds the item as the open menu would show it
            handler();
        });
    });
    return action;
}

QAction* DesignCommands::AddCommand(QMenu* menu, const char* name, const QString& caption, int command,
                                    const QKeySequence& shortcut) {
    return Add(
        menu, name, caption, [this, command] { Exec(command); }, EnabledBy(command), shortcut);
}

// The states every menu sets when it opens: the enabled rules of its own items.
void DesignCommands::ApplyRules(QMenu* menu) {
    // Rules.value returns an empty std::function for an action that is not in the map, and an
    // empty function tests false, so such actions are skipped.
    for (QAction* action : menu->actions())
        if (const Rule rule = Rules.value(action)) action->setEnabled(rule());
}

// A closed menu leaves its items enabled, so that their shortcuts reach the item's own check.
void DesignCommands::EnableAll(QMenu* menu) {
    for (QAction* action : menu->actions())
        if (Rules.contains(action)) action->setEnabled(true);
}

void DesignCommands::CreateEditMenu() {
    MenuEdit = NewMenu(&Page, "MIEdit", QStringLiteral("&Edit"));
    QMenu* m = MenuEdit;
    Add(m, "MIHTMLBodyProperties", QStringLiteral("HTML Body Properties..."), [this] {
        // When no dialog is registered for "BODY", FindElementDialog yields an empty one and the
        // item does nothing.
        const DomRef body = Page.ReadyDocument().Ref(QStringLiteral("body"));
        if (const ElementDialog dialog = FindElementDialog(QStringLiteral("BODY"))) dialog(Page, body);
    });
    m->addSeparator();
    AddCommand(m, "MIUndo", QStringLiteral("&Undo"), DECMD_UNDO, QKeySequence(Qt::CTRL | Qt::Key_Z));
    AddCommand(m, "MIRedo", QStringLiteral("&Redo"), DECMD_REDO, QKeySequence(Qt::CTRL | Qt::Key_Y));
    m->addSeparator();
    AddCommand(m, "MICut", QStringLiteral("Cu&t"), DECMD_CUT, QKeySequence(Qt::CTRL | Qt::Key_X));
    AddCommand(m, "MICopy", QStringLiteral("&Copy"), DECMD_COPY, QKeySequence(Qt::CTRL | Qt::Key_C));
    AddCommand(m, "MIPaste", QStringLiteral("&Paste"), DECMD_PASTE, QKeySequence(Qt::CTRL | Qt::Key_V));
    AddCommand(m, "MIDelete", QStringLiteral("&Delete"), DECMD_DELETE, QKeySequence(Qt::Key_Delete));
    // Duplicate starts by cutting the selection, so it is enabled exactly when Cut would be.
    Add(
        m, "MIDuplicate", QStringLiteral("Duplicate"), [this] { Duplicate(); }, EnabledBy(DECMD_CUT),
        QKeySequence(Qt::CTRL | Qt::Key_D));
    m->addSeparator();
    AddCommand(m, "MISelectAll", QStringLiteral("Select &All"), DECMD_SELECTALL,
               QKeySequence(Qt::CTRL | Qt::Key_A));
    Add(m, "MISelectNone", QStringLiteral("Select &None"),
        [this] { Page.ReadyDocument().Call(QStringLiteral("execCommand"), {QStringLiteral("Unselect")}); });
    Add(
        m, "MITimeDate", QStringLiteral("Time/&Date"), [this] { Page.Insertion()->InsertDateTime(); }, {},
        QKeySequence(Qt::Key_F5));
    // One rule is shared by both source items: they are enabled only while HasModalHtmlEditor
    // reports an editor.
    const Rule sourceEditor = [] { return HasModalHtmlEditor(); };
    Add(
        m, "MIDocumentHTML", QStringLiteral("Edit HTML Source..."), [this] { EditDocumentSource(Page); },
        sourceEditor);
    Add(
        m, "MIEditSelectedHTML", QStringLiteral("Edit Selected HTML..."), [this] { EditSelectedHtml(Page); },
        sourceEditor);
    m->addSeparator();
    // Create Link runs the hyperlink command but has no rule, unlike items made with AddCommand,
    // so it stays enabled whatever the engine reports.
    Add(
        m, "MICreateLink", QStringLiteral("Create Link..."), [this] { Exec(DECMD_HYPERLINK); }, {},
        QKeySequence(Qt::CTRL | Qt::Key_L));
    AddCommand(m, "MIUnlink", QStringLiteral("Unlink"), DECMD_UNLINK);
    m->addSeparator();
    AddCommand(m, "MIFind", QStringLiteral("Find..."), DECMD_FINDTEXT, QKeySequence(Qt::CTRL | Qt::Key_F));
    Add(
        m, "MIFindNext", QStringLiteral("Find Next..."),
        [this] {
            // FindNext is called on the engine directly, so it needs the same wait for readiness
            // that Exec would perform.
            WaitUntilReady(Edit());
            Edit()->FindNext();
        },
        {}, QKeySequence(Qt::Key_F3));
    Add(
        m, "MIPreviewPage", QStringLiteral("Goto Preview Window"),
        [this] {
            // The item toggles between the preview and edit tabs; from any other tab it goes to
            // the preview.
            Page.ShowTab(Page.CurrentTab() == TFormChild::TabPreview ? TFormChild::TabEdit
                                                                     : TFormChild::TabPreview);
        },
        {}, QKeySequence(Qt::CTRL | Qt::Key_F9));
    m->addSeparator();

    QMenu* options = SubMenu(m, "MIEditorOptions", QStringLiteral("Editor Options"));
    QAction* details = Add(options, "MIShowDetails", QStringLiteral("Show Details"), [this] {
        // The new state is read back from the engine after the toggle, so the stored switch
        // matches what the engine actually shows.
        Edit()->SetShowDetails(!Edit()->ShowDetails());
        StoreSwitch(QStringLiteral("ShowDetails"), Edit()->ShowDetails());
    });
    QAction* borders = Add(options, "MIShowBorders", QStringLiteral("Show Borders"), [this] {
        Edit()->SetShowBorders(!Edit()->ShowBorders());
        StoreSwitch(QStringLiteral("ShowBorders"), Edit()->ShowBorders());
    });
    // These two items are never checked or unchecked by the menu itself; their marks are set from
    // the engine by EditorOptionsPopup each time the submenu opens.
    details->setCheckable(true);
    borders->setCheckable(true);
    // The submenu now has two aboutToShow handlers: the one from NewMenu applies rules, and this
    // one sets the check marks.
    connect(options, &QMenu::aboutToShow, this, [this] { EditorOptionsPopup(); });
}

void DesignCommands::EditorOptionsPopup() {
    // findChild searches recursively, so MenuEdit reaches these actions even though they belong to
    // the Editor Options submenu.
    MenuEdit->findChild<QAction*>(QStringLiteral("MIShowDetails"))->setChecked(Edit()->ShowDetails());
    MenuEdit->findChild<QAction*>(QStringLiteral("MIShowBorders"))->setChecked(Edit()->ShowBorders());
}

void DesignCommands::StoreSwitch(const QString& name, bool on) {
    RegistryStore reg;
    // The key is opened with true as its second argument. On is stored as -1 and off as 0, and
    // nothing is written when the key cannot be opened.
    if (reg.OpenKey(ProgramKey(QString::fromLatin1(kFrameClass)), true)) reg.WriteInteger(name, on ? -1 : 0);
}

void DesignCommands::CreateFormatMenu() {
    MenuFormat = NewMenu(&Page, "MIFormat", QStringLiteral("F&ormat"));
    QMenu* m = MenuFormat;
    AddCommand(m, "MIFont", QStringLiteral("&Font..."), DECMD_FONT);
    m->addSeparator();
    // Plain is enabled when any one of the bold, italic or underline commands is enabled.
    const Rule anyStyle = [this] {
        return CommandEnabled(Edit(), DECMD_BOLD) || CommandEnabled(Edit(), DECMD_ITALIC) ||
               CommandEnabled(Edit(), DECMD_UNDERLINE);
    };
    Add(
        m, "MIPlain", QStringLiteral("Plain"), [this] { Plain(); }, anyStyle)
        ->setCheckable(true);
    AddCommand(m, "MIBold", QStringLiteral("Bold"), DECMD_BOLD, QKeySequence(Qt::CTRL | Qt::Key_B))
        ->setCheckable(true);
    AddCommand(m, "MIItalic", QStringLiteral("Italic"), DECMD_ITALIC, QKeySequence(Qt::CTRL | Qt::Key_I))
        ->setCheckable(true);
    AddCommand(m, "MIUnderline", QStringLiteral("Underline"), DECMD_UNDERLINE,
               QKeySequence(Qt::CTRL | Qt::Key_U))
        ->setCheckable(true);
    m->addSeparator();

    QMenu* sizes = SubMenu(m, "MIFontSize", QStringLiteral("Font &Size"));
    auto* sizeGroup = new QActionGroup(sizes);
    // ExclusiveOptional lets every size be unchecked, which FontSizePopup needs when the selection
    // has no single size.
    sizeGroup->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    for (int i = 0; i < kSizeCaptions.size(); ++i) {
        // The object names run from MIFontSize1 to MIFontSize7, following the HTML size sent, not
        // the caption shown.
        const QByteArray name = "MIFontSize" + QByteArray::number(i + 1);
        QAction* item = Add(
            sizes, name.constData(), kSizeCaptions.at(i), [this, i] { SetFontSize(i + 1); },
            EnabledBy(DECMD_SETFONTSIZE));
        item->setCheckable(true);
        sizeGroup->addAction(item);
        FontSizes << item;
    }
    sizes->addSeparator();
    Add(
        sizes, "MIIncreaseSize", QStringLiteral("Increase Size"), [this] { StepFontSize(1); },
        EnabledBy(DECMD_SETFONTSIZE));
    Add(
        sizes, "MIDecreaseSize", QStringLiteral("Decrease Size"), [this] { StepFontSize(-1); },
        EnabledBy(DECMD_SETFONTSIZE));
    connect(sizes, &QMenu::aboutToShow, this, [this] { RunCommand([this] { FontSizePopup(); }); });

    Add(
        m, "MIForeColor", QStringLiteral("Foreground Color..."),
        [this] { ColorCommand(DECMD_GETFORECOLOR, DECMD_SETFORECOLOR); }, EnabledBy(DECMD_SETFORECOLOR));
    Add(
        m, "MIBackColor", QStringLiteral("Background Color..."),
        [this] { ColorCommand(DECMD_GETBACKCOLOR, DECMD_SETBACKCOLOR); }, EnabledBy(DECMD_SETBACKCOLOR));
    QMenu* charset = SubMenu(m, "MICharset", QStringLiteral("Charset"));
    Add(charset, "MIUpperCase", QStringLiteral("Upper Case"),
        [this] { UpperCaseSelection(Page.ReadyDocument()); });
    Add(charset, "MILowerCase", QStringLiteral("Lower Case"),
        [this] { LowerCaseSelection(Page.ReadyDocument()); });
    m->addSeparator();

    QMenu* blocks = SubMenu(m, "MIBlockFormat", QStringLiteral("&Block Format"));
    auto* blockGroup = new QActionGroup(blocks);
    blockGroup->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    for (int i = 0; i < kBlockCaptions.size(); ++i) {
        // Rows 3 to 8 get Alt+1 to Alt+6: row 5, "Heading 3", gets Qt::Key_1 + 2, which is Alt+3.
        // The other rows get no shortcut.
        const QKeySequence shortcut =
            i >= 3 && i <= 8 ? QKeySequence(Qt::ALT | Qt::Key(Qt::Key_1 + i - 3)) : QKeySequence();
        QAction* item = Add(
            blocks, kBlockNames[i], kBlockCaptions.at(i), [this, i] { SetBlockFormat(i); },
            EnabledBy(DECMD_SETBLOCKFMT), shortcut);
        item->setCheckable(true);
        blockGroup->addAction(item);
        BlockFormats << item;
    }
    connect(blocks, &QMenu::aboutToShow, this, [this] { RunCommand([this] { BlockFormatPopup(); }); });

    QMenu* alignment = SubMenu(m, "MIParagraphAlignment", QStringLiteral("Paragraph Alignment"));
    // This group keeps the default exclusive policy, so checking Center or Right in AlignmentPopup
    // unchecks Left.
    auto* alignGroup = new QActionGroup(alignment);
    const std::pair<const char*, const char*> justify[] = {
        {"MILeft", "Left"}, {"MICenter", "Center"}, {"MIRight", "Right"}};
    const int justifyCommands[] = {DECMD_JUSTIFYLEFT, DECMD_JUSTIFYCENTER, DECMD_JUSTIFYRIGHT};
    for (int i = 0; i < 3; ++i) {
        const int command = justifyCommands[i];
        QAction* item = Add(
            alignment, justify[i].first, QString::fromLatin1(justify[i].second),
            [this, command] { Quietly([&] { Exec(command); }); }, EnabledBy(command));
        item->setCheckable(true);
        alignGroup->addAction(item);
    }
    connect(alignment, &QMenu::aboutToShow, this, [this] { RunCommand([this] { AlignmentPopup(); }); });

    QMenu* objects = SubMenu(m, "MIObjectAlignment", QStringLiteral("Object Alignment"));
    auto* objectGroup = new QActionGroup(objects);
    objectGroup->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    for (const QString& caption : kAlignCaptions) {
        // The Default item carries an empty value, so choosing it sets the align attribute to an
        // empty string.
        const QString value = caption == QLatin1String("&Default") ? QString() : WithoutAmpersand(caption);
        // For example, the names come out as "MIAlignDefault" and "MIAlignAbsmiddle".
        const QByteArray name = "MIAlign" + WithoutAmpersand(caption).toLatin1();
        // These items have no rule. ObjectAlignmentPopup enables or disables them when the submenu
        // opens, and SetObjectAlignment checks the selection again on its own.
        QAction* item = Add(objects, name.constData(), caption, [this, value] { SetObjectAlignment(value); });
        item->setCheckable(true);
        objectGroup->addAction(item);
        ObjectAlignments << item;
    }
    connect(objects, &QMenu::aboutToShow, this, [this] { RunCommand([this] { ObjectAlignmentPopup(); }); });

    AddCommand(m, "MIIndentParagraph", QStringLiteral("&Indent Paragraph"), DECMD_INDENT,
               QKeySequence(Qt::CTRL | Qt::Key_T));
    AddCommand(m, "MIOutdentParagraph", QStringLiteral("&Outdent Paragraph"), DECMD_OUTDENT,
               QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_T));
    m->addSeparator();
    Add(m, "MISetPageColor", QStringLiteral("Page Color..."), [this] {
        const DomRef document = Page.ReadyDocument();
        // ChooseColor returns an empty optional when the user cancels, and the page colour is then
        // left unchanged.
        if (const auto chosen = CurrentPrompter().ChooseColor(PageColor(document)))
            SetPageColor(document, *chosen);
    });
    AddCommand(m, "MIRemoveFormatting", QStringLiteral("Remove Formatting"), DECMD_REMOVEFORMAT);
    // Connected after NewMenu's own aboutToShow handler, so the check marks are set after the
    // rules have been applied.
    connect(m, &QMenu::aboutToShow, this, [this] { RunCommand([this] { FormatMenuPopup(); }); });
}

void DesignCommands::FormatMenuPopup() {
    bool any = false;
    const std::pair<const char*, int> styles[] = {
        {"MIBold", DECMD_BOLD}, {"MIItalic", DECMD_ITALIC}, {"MIUnderline", DECMD_UNDERLINE}};
    // Plain is checked only when none of the three styles is latched, as the line after the loop
    // sets it.
    for (const auto& [name, command] : styles) {
        const bool latched = CommandLatched(Edit(), command);
        MenuFormat->findChild<QAction*>(QString::fromLatin1(name))->setChecked(latched);
        any = any || latched;
    }
    MenuFormat->findChild<QAction*>(QStringLiteral("MIPlain"))->setChecked(!any);
}

void DesignCommands::FontSizePopup() {
    // All sizes are unchecked first, so a disabled command or a failed read leaves none checked.
    for (QAction* item : FontSizes) item->setChecked(false);
    if (!CommandEnabled(Edit(), DECMD_SETFONTSIZE)) return;
    QVariant size;
    // When the read fails, size stays invalid, and FontSizeIndex then returns -1.
    Quietly([&] { size = Exec(DECMD_GETFONTSIZE, OLECMDEXECOPT_DONTPROMPTUSER); });
    const int index = FontSizeIndex(size);
    // FontSizeIndex returns only -1 or a value from 0 to 6, which always fits the seven entries of
    // FontSizes.
    if (index >= 0) FontSizes.at(index)->setChecked(true);
}

void DesignCommands::BlockFormatPopup() {
    for (QAction* item : BlockFormats) item->setChecked(false);
    if (!CommandEnabled(Edit(), DECMD_SETBLOCKFMT)) return;
    QString current;
    Quietly([&] { current = Exec(DECMD_GETBLOCKFMT, OLECMDEXECOPT_DONTPROMPTUSER).toString(); });
    // indexOf needs an exact, case-sensitive match: "Heading 2" gives row 4, while an unknown name
    // or a failed read gives -1 and checks nothing.
    const int index = int(BlockFormatNames().indexOf(current));
    if (index >= 0) BlockFormats.at(index)->setChecked(true);
}

void DesignCommands::AlignmentPopup() {
    QMenu* menu = MenuFormat->findChild<QMenu*>(QStringLiteral("MIParagraphAlignment"));
    // Left is the fallback. If both Center and Right are latched, Right is checked last and wins
    // in the exclusive group.
    menu->findChild<QAction*>(QStringLiteral("MILeft"))->setChecked(true);
    if (CommandLatched(Edit(), DECMD_JUSTIFYCENTER))
        menu->findChild<QAction*>(QStringLiteral("MICenter"))->setChecked(true);
    if (CommandLatched(Edit(), DECMD_JUSTIFYRIGHT))
        menu->findChild<QAction*>(QStringLiteral("MIRight"))->setChecked(true);
}

void DesignCommands::ObjectAlignmentPopup() {
    for (QAction* item : ObjectAlignments) item->setChecked(false);
    const DomRef document = Page.ReadyDocument();
    const bool control = IsControlSelection(document);
    // The items are enabled directly rather than through Rules, so EnableAll does not re-enable
    // them when the menu closes.
    for (QAction* item : ObjectAlignments) item->setEnabled(control);
    if (!control) return;
    const QString align = GetAttr(SelectionElement(document), QStringLiteral("align"));
    for (QAction* item : ObjectAlignments) {
        const QString caption = WithoutAmpersand(item->text());
        // An empty align checks the first item, Default. Otherwise the caption is matched without
        // regard to case, so "absMiddle" checks Absmiddle, and a value that matches no caption
        // checks nothing.
        const bool match = align.isEmpty() ? item == ObjectAlignments.first()
                                           : caption.compare(align, Qt::CaseInsensitive) == 0;
        if (match) item->setChecked(true);
    }
}

void DesignCommands::CreateElementMenu() {
    MenuElement = NewMenu(&Page, "MIElement", QStringLiteral("E&lement"));
    QMenu* m = MenuElement;
    Add(m, "MenuItemElementProperties", QStringLiteral("Element Properties..."),
        [this] { ShowElementProperties(Page, PropertiesForm::Menu); });
    m->addSeparator();
    Add(
        m, "MenuItemMakeAbsolute", QStringLiteral("Make Absolute"),
        [this] { Quietly([this] { Exec(DECMD_MAKE_ABSOLUTE); }); }, EnabledBy(DECMD_MAKE_ABSOLUTE),
        QKeySequence(Qt::CTRL | Qt::Key_K));
    m->addSeparator();
    AddCommand(m, "MenuItemSendtoBack", QStringLiteral("Send to Back"), DECMD_SEND_TO_BACK);
    AddCommand(m, "MenuItemBringtoFront", QStringLiteral("Bring to Front"), DECMD_BRING_TO_FRONT);
    AddCommand(m, "MenuItemSendBelowText", QStringLiteral("Send Below Text"), DECMD_SEND_BELOW_TEXT);
    AddCommand(m, "MenuItemBringAboveText", QStringLiteral("Bring Above Text"), DECMD_BRING_ABOVE_TEXT);
    AddCommand(m, "MenuItemSendBackward", QStringLiteral("Send Backward"), DECMD_SEND_BACKWARD);
    AddCommand(m, "MenuItemBringForward", QStringLiteral("Bring Forward"), DECMD_BRING_FORWARD);
    m->addSeparator();
    AddCommand(m, "MenuItemLockElement", QStringLiteral("Lock Element"), DECMD_LOCK_ELEMENT);
    // Snap to Grid is added without Add, so it has no rule and is not wrapped in RunCommand, and
    // its check mark is never read back from the engine; each toggle just sends the new state.
    QAction* snap = m->addAction(QStringLiteral("Snap to Grid"));
    snap->setObjectName(QStringLiteral("MenuItemSnaptoGrid"));
    snap->setCheckable(true);
    connect(snap, &QAction::toggled, this, [this](bool on) { Edit()->SetSnapToGrid(on); });
    connect(m, &QMenu::aboutToShow, this, [this] { RunCommand([this] { ElementMenuPopup(); }); });
}

void DesignCommands::ElementMenuPopup() {
    // The captions follow the engine's latched state, so the same item drops or floats and unlocks
    // or locks the element.
    MenuElement->findChild<QAction*>(QStringLiteral("MenuItemMakeAbsolute"))
        ->setText(CommandLatched(Edit(), DECMD_MAKE_ABSOLUTE) ? QStringLiteral("Drop Element")
                                                              : QStringLiteral("Float Element"));
    MenuElement->findChild<QAction*>(QStringLiteral("MenuItemLockElement"))
        ->setText(CommandLatched(Edit(), DECMD_LOCK_ELEMENT) ? QStringLiteral("Unlock Element")
                                                             : QStringLiteral("Lock Element"));
}

void DesignCommands::CreateToolsMenu() {
    MenuTools = NewMenu(&Page, "MITools", QStringLiteral("&Tools"));
    Add(MenuTools, "MITidyHTML", QStringLiteral("Tidy HTML"), [this] { TidyHTML(); });
    Add(MenuTools, "MITidyOptions", QStringLiteral("Tidy Options..."), [this] { ShowTidyOptions(&Page); });
    MenuTools->addSeparator();
    using Window = std::function<bool(const DomRef&)>;
    const DocumentDialogs& windows = RegisteredDocumentDialogs();
    // The handlers capture the registered function by reference. They therefore see later changes
    // to it, and the object returned by RegisteredDocumentDialogs must outlive the menu. Each item
    // is enabled only while its function is set.
    const auto onDocument = [this](const char* name, const QString& caption, const Window& window) {
        Add(
            MenuTools, name, caption, [this, &window] { window(Page.ReadyDocument()); },
            [&window] { return bool(window); });
    };
    onDocument("MIDocumentStatistics", QStringLiteral("Document Statistics..."),
               windows.ShowDocumentInformation);
    Add(
        MenuTools, "MIMETAEditor", QStringLiteral("META Tag Editor... (Internal)"),
        [this] { EditPageMeta(Edit()); }, [&windows] { return bool(windows.EditMetaProperties); });
    onDocument("MIHyperLinkEditor", QStringLiteral("HyperLink Editor... (Internal)"), windows.ShowLinkEditor);
    onDocument("MIDOMTreeExplorer", QStringLiteral("Document Tree Explorer... (Internal)"),
               windows.ShowDocumentTree);
}

void DesignCommands::CreatePopupMenu() {
    // The popup's items are made without Add, so they have no rules; DesignPopup sets their
    // enabled state and visibility each time the popup opens.
    QMenu* m = Page.DesignPopupMenu();
    const auto item = [this, m](const char* name, const QString& caption, Handler handler) {
        QAction* action = m->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this, [handler] { RunCommand(handler); });
        return action;
    };
    // command(id) returns a handler that runs that engine command through Exec.
    const auto command = [this](int id) { return [this, id] { Exec(id); }; };
    item("PopupUndo", QStringLiteral("Undo"), command(DECMD_UNDO));
    item("PopupRedo", QStringLiteral("Redo"), command(DECMD_REDO));
    m->addSeparator();
    item("PopupCut", QStringLiteral("Cut"), command(DECMD_CUT));
    item("PopupCopy", QStringLiteral("Copy"), command(DECMD_COPY));
    item("PopupPaste", QStringLiteral("Paste"), command(DECMD_PASTE));
    m->addSeparator();
    item("PopupSelectAll", QStringLiteral("Select All"), command(DECMD_SELECTALL));
    m->addSeparator();
    item("PopupMakeAbsolute", QStringLiteral("Make Absolute"),
         [this] { Quietly([this] { Exec(DECMD_MAKE_ABSOLUTE); }); });
    m->addSeparator();
    item("PopupSendToBack", QStringLiteral("Send to Back"), command(DECMD_SEND_TO_BACK));
    item("PopupBringToFront", QStringLiteral("Bring to Front"), command(DECMD_BRING_TO_FRONT));
    m->addSeparator();
    item("PopupEditLink", QStringLiteral("Edit Link..."), command(DECMD_HYPERLINK));
    item("PopupUnlink", QStringLiteral("Unlink"), command(DECMD_UNLINK));
    // The separators are named so that DesignPopup can find them and hide them together with their
    // items.
    m->addSeparator()->setObjectName(QStringLiteral("PopupViewHTMLSeparator"));
    item("PopupViewHTML", QStringLiteral("View HTML..."), [this] { EditSelectedHtml(Page); });
    m->addSeparator();
    m->setDefaultAction(item("PopupProperties", QStringLiteral("Properties..."),
                             [this] { ShowElementProperties(Page, PropertiesForm::Menu); }));
    m->addSeparator()->setObjectName(QStringLiteral("PopupTableSeparator"));
    QMenu* insert = m->addMenu(QStringLiteral("Insert"));
    insert->menuAction()->setObjectName(QStringLiteral("PopupInsert"));
    QMenu* remove = m->addMenu(QStringLiteral("Delete"));
    remove->menuAction()->setObjectName(QStringLiteral("PopupDelete"));
    // The table items run their commands directly. Their visibility is controlled through the
    // Insert and Delete submenu actions, not per item.
    const auto sub = [this](QMenu* menu, const char* name, const QString& caption, int id) {
        QAction* action = menu->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this, [this, id] { RunCommand([&] { Exec(id); }); });
    };
    sub(insert, "PopupInsertCell", QStringLiteral("Cell"), DECMD_INSERTCELL);
    sub(insert, "PopupInsertColumn", QStringLiteral("Column"), DECMD_INSERTCOL);
    sub(insert, "PopupInsertRow", QStringLiteral("Row"), DECMD_INSERTROW);
    sub(remove, "PopupDeleteCells", QStringLiteral("Cells"), DECMD_DELETECELLS);
    sub(remove, "PopupDeleteColumn", QStringLiteral("Column"), DECMD_DELETECOLS);
    sub(remove, "PopupDeleteRow", QStringLiteral("Row"), DECMD_DELETEROWS);
    item("PopupSplitCell", QStringLiteral("Split Cell"), command(DECMD_SPLITCELL));
    connect(m, &QMenu::aboutToShow, this, [this] { RunCommand([this] { DesignPopup(); }); });
}

void DesignCommands::DesignPopup() {
    QMenu* m = Page.DesignPopupMenu();
    const auto action = [m](const char* name) { return m->findChild<QAction*>(QString::fromLatin1(name)); };
    const auto enabled = [this](int command) { return CommandEnabled(Edit(), command); };
    // Waits for the engine once, before all the enabled states are read.
    WaitUntilReady(Edit());
    const std::pair<const char*, int> plain[] = {
        {"PopupUndo", DECMD_UNDO}, {"PopupRedo", DECMD_REDO},   {"PopupCut", DECMD_CUT},
        {"PopupCopy", DECMD_COPY}, {"PopupPaste", DECMD_PASTE}, {"PopupSelectAll", DECMD_SELECTALL}};
    // The basic edit items are disabled rather than hidden, while the element, link and table
    // items further down are hidden when their command is not enabled.
    for (const auto& [name, command] : plain) action(name)->setEnabled(enabled(command));
    QAction* absolute = action("PopupMakeAbsolute");
    absolute->setVisible(enabled(DECMD_MAKE_ABSOLUTE));
    absolute->setText(CommandLatched(Edit(), DECMD_MAKE_ABSOLUTE) ? QStringLiteral("Drop Element")
                                                                  : QStringLiteral("Float Element"));
    action("PopupSendToBack")->setVisible(enabled(DECMD_SEND_TO_BACK));
    action("PopupBringToFront")->setVisible(enabled(DECMD_BRING_TO_FRONT));
    const bool link = enabled(DECMD_UNLINK);
    action("PopupUnlink")->setVisible(link);
    // The same hyperlink command runs either way; only the caption changes, depending on whether
    // Unlink is available.
    action("PopupEditLink")
        ->setText(link ? QStringLiteral("Edit Link...") : QStringLiteral("Create Link..."));
    const bool insert = enabled(DECMD_INSERTCELL);
    const bool remove = enabled(DECMD_DELETECELLS);
    const bool split = enabled(DECMD_SPLITCELL);
    action("PopupInsert")->setVisible(insert);
    action("PopupDelete")->setVisible(remove);
    action("PopupSplitCell")->setVisible(split);
    // The table separator is shown only when at least one of the table items is visible.
    action("PopupTableSeparator")->setVisible(insert || remove || split);
    action("PopupViewHTML")->setVisible(HasModalHtmlEditor());
    action("PopupViewHTMLSeparator")->setVisible(HasModalHtmlEditor());
}

// ---- the commands --------------------------------------------------------------------------------

void DesignCommands::Duplicate() {
    // Duplicate cuts the selection, waits until the clipboard has changed, and then pastes twice:
    // the first paste puts the cut content back and the second adds the copy.
    const DomRef body = Page.ReadyDocument().Ref(QStringLiteral("body"));
    bool cut = false;
    // The clipboard watch is connected before the cut, so a change that happens during Exec is not
    // missed.
    const QMetaObject::Connection watch =
        connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, [&cut] { cut = true; });
    try {
        Exec(DECMD_CUT);
    } catch (...) {
        // The connection is removed before rethrowing, because its lambda refers to the local cut
        // flag.
        disconnect(watch);
        throw;
    }
    const bool landed = WaitFor([&cut] { return cut; });
    disconnect(watch);
    // The clipboard is given the default 2000 ms to signal before the failure is reported.
    if (!landed) RaiseMessage(QStringLiteral("The selection did not reach the clipboard."));
    for (int i = 0; i < 2; ++i) {
        // Each paste records the body HTML first and then waits up to 2000 ms for it to change;
        // the result of that wait is not checked.
        const QString before = body.Text(QStringLiteral("innerHTML"));
        Exec(DECMD_PASTE);
        WaitFor([&] { return body.Text(QStringLiteral("innerHTML")) != before; });
    }
}

void DesignCommands::Plain() { ClearBoldItalicUnderline(Page.ReadyDocument()); }

void DesignCommands::ColorCommand(int get, int set) {
    // The current colour is read without prompting and is used as the starting colour in the
    // chooser.
    const QString current = Exec(get, OLECMDEXECOPT_DONTPROMPTUSER).toString();
    const auto chosen = CurrentPrompter().ChooseColor(HtmlTextToColor(current));
    // Cancelling the chooser leaves the colour unchanged.
    if (!chosen) return;
    Exec(set, OLECMDEXECOPT_DONTPROMPTUSER, ColorToHtmlText(*chosen));
}

void DesignCommands::SetFontSize(int size) { Exec(DECMD_SETFONTSIZE, OLECMDEXECOPT_DONTPROMPTUSER, size); }

// A read that names no size (a selection of mixed sizes) leaves the text alone, and so does a step
// past the smallest or largest size.
void DesignCommands::StepFontSize(int step) {
    Quietly([&] {
        const int index = FontSizeIndex(Exec(DECMD_GETFONTSIZE, OLECMDEXECOPT_DONTPROMPTUSER));
        if (index < 0) return;
        // For example, a read of "7" with step +1 gives size 8, which is out of range, so nothing
        // is set; a read of "3" with step -1 sets size 2.
        const int size = index + 1 + step;
        if (size >= 1 && size <= 7) SetFontSize(size);
    });
}

void DesignCommands::SetBlockFormat(int index) {
    Quietly([&] {
        // Choosing the format that is already current sets "normal" instead: picking Heading 1
        // inside a Heading 1 block turns the block back to normal.
        const QString current = Exec(DECMD_GETBLOCKFMT, OLECMDEXECOPT_DONTPROMPTUSER).toString();
        const QString name = BlockFormatNames().at(index);
        Exec(DECMD_SETBLOCKFMT, OLECMDEXECOPT_DONTPROMPTUSER,
             current == name ? QStringLiteral("normal") : name);
    });
}

void DesignCommands::SetObjectAlignment(const QString& align) {
    const DomRef document = Page.ReadyDocument();
    // Only a control selection gets an align attribute; a text selection is left alone.
    if (!IsControlSelection(document)) return;
    SetAttr(SelectionElement(document), QStringLiteral("align"), align);
}

void DesignCommands::TidyHTML() {
    const QString text = DesignGetHTML(Edit());
    const TidyResult result = RunTidy(text);
    // An empty result for a page that had text would throw the page away: that counts as failed too.
    if (!result.success || (result.cleanedText.trimmed().isEmpty() && !text.trimmed().isEmpty())) {
        QString message = QStringLiteral("The HTML Tidy operation failed.");
        if (!result.report.isEmpty()) message += QStringLiteral("\r\n\r\n") + result.report.trimmed();
        RaiseMessage(message);
    }
    DesignSetHTML(Edit(), result.cleanedText, true);
}

}  // namespace plovane
