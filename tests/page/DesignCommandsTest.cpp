/*
 * Drives the design-view commands of a TFormChild page through its QActions and QMenus, then
 * checks the DOM the engine ends up with. Each fixture builds a shown page on a QuietHost and
 * waits for the design engine. It then loads a body and sets a selection by running JavaScript
 * through the engine bridge. A menu's aboutToShow is emitted before its items are read, because
 * the items' enabled, checked, visible and caption states are set there. ScopedPrompter records
 * every message and colour prompt, so tests can assert that nothing was asked. PropertiesTest
 * registers recording callbacks as element dialogs, and SourceEditTest installs a
 * ScriptedHtmlEditor as the modal HTML editor.
 */
#include <gtest/gtest.h>

#include <QMenu>

#include "engine/DHTMLEdit.h"
#include "engine/EngineBridge.h"
#include "engine/QelDHTMLLib.h"
#include "page/DesignCommands.h"
#include "page/ElementDialogs.h"
#include "page/HtmlEditorHook.h"
#include "page/HtmlSourceEdit.h"
#include "page/PageHost.h"
#include "page/UnitChild.h"
#include "platform/Errors.h"
#include "platform/RegistryStore.h"
#include "support/ScopedState.h"
#include "support/ScriptedPrompter.h"
#include "support/SelectionScripts.h"
#include "support/TestPlaces.h"

namespace plovane {
namespace {

// Tracks only the active page and ignores toolbar, status and save requests, so the tests see just
// the page's own effects. PageClosing clears Active only when the closing page is the one that is
// active.
struct QuietHost : PageHost {
    TFormChild* Active = nullptr;
    TFormChild* ActivePage() const override { return Active; }
    void PageActivated(TFormChild* page) override { Active = page; }
    void PageClosing(TFormChild* page) override {
        if (Active == page) Active = nullptr;
    }
    void ResetToolbars() override {}
    void UpdateToolbars() override {}
    void SetStatusText(const QString&) override {}
    void RunSave() override {}
};

// Every test gets a fresh 640x480 page that is shown, made ready and activated. The page must be
// shown, and WaitUntilReady must return, before the design engine is handed HTML or script.
class DesignCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Page = std::make_unique<TFormChild>(Host);
        Page->resize(640, 480);
        Page->show();
        WaitUntilReady(Page->Design());
        Page->Activate();
    }

    void Load(const QString& body) {
        // The body is wrapped in html and body tags. The test waits again so that the new document
        // is ready before anything selects in it.
        DesignSetHTML(Page->Design(), "<html><body>" + body + "</body></html>", false);
        WaitUntilReady(Page->Design());
    }
    // Evaluates in the page and converts the result to text; helper scripts return '' when only
    // their side effect matters.
    QString Js(const QString& script) { return Page->Design()->Bridge().Evaluate(script).toString(); }
    // Goes through ReadyDocument's getElementById, so each read reflects the live DOM after the
    // command that ran before it.
    DomRef ById(const QString& id) { return Page->ReadyDocument().Call("getElementById", {id}).ToRef(); }
    QString Html(const QString& id) { return ById(id).Text("outerHTML"); }

    // Selects characters of the element's first text node; from == to places the caret.
    void SelectText(const QString& id, int from = 0, int to = -1) {
        // Calls with only an id use the defaults 0 and -1, as in the font-size loop, where the
        // whole word 'sized' is meant to be sized.
        Js(test::SelectTextScript(id, from, to));
    }
    void SelectContents(const QString& id) { Js(test::SelectContentsScript(id)); }
    // A click on an image or a positioned element: a control selection.
    void SelectControl(const QString& id) {
        // Fires a bubbling mousedown and then a mouseup on the element, so the engine's own click
        // handling makes the selection. The script returns '' because Js turns the result into
        // text.
        Js(QString("(function () { const el = document.getElementById('%1');"
                   " el.dispatchEvent(new MouseEvent('mousedown', {bubbles: true}));"
                   " el.dispatchEvent(new MouseEvent('mouseup', {bubbles: true})); return ''; })()")
               .arg(id));
    }

    QAction* Item(const char* name) const {
        // Found by object name anywhere under the page, so submenu items such as the headings are
        // reached directly.
        QAction* action = Page->findChild<QAction*>(name);
        // EXPECT rather than ASSERT: a missing name is reported and nullptr is returned. Run
        // checks for nullptr, but callers that dereference the result do not.
        EXPECT_TRUE(action) << name;
        return action;
    }
    // Opens a menu (by its object name) the way the user does: its opening handlers run.
    QMenu* Open(const char* name) const {
        QMenu* menu = Page->findChild<QMenu*>(name);
        EXPECT_TRUE(menu) << name;
        // Emitting aboutToShow without showing the menu runs only its opening handlers. Tests pair
        // it with aboutToHide when the closing handlers matter.
        if (menu) emit menu->aboutToShow();
        return menu;
    }
    void Run(const char* name) const {
        // trigger runs the command as a click or shortcut would, without any menu being opened
        // first.
        if (QAction* action = Item(name)) action->trigger();
    }

    // Members are destroyed in reverse order, so Page goes first, before the Host it was built
    // with and before these scoped fixtures.
    test::ScopedFilePlaces Places;
    test::ScopedPrompter Prompter;
    QuietHost Host;
    std::unique_ptr<TFormChild> Page;
};

TEST_F(DesignCommandsTest, ThePageMenusCarryTheirCaptionsAndShortcuts) {
    QStringList captions;
    // Compared as a list, so the order of the page menus is checked as well as their captions with
    // '&' mnemonics.
    for (QMenu* menu : Page->PageMenus()) captions << menu->title();
    EXPECT_EQ(captions, QStringList({"&Edit", "&Insert", "F&ormat", "T&able", "I&mage", "E&lement", "For&m",
                                     "&Tools"}));
    const std::pair<const char*, const char*> shortcuts[] = {{"MIUndo", "Ctrl+Z"},
                                                             {"MIDelete", "Del"},
                                                             {"MIDuplicate", "Ctrl+D"},
                                                             {"MIFindNext", "F3"},
                                                             {"MIBold", "Ctrl+B"},
                                                             {"MIHeading1", "Alt+1"},
                                                             {"MIHeading6", "Alt+6"},
                                                             {"MIOutdentParagraph", "Ctrl+Shift+T"},
                                                             {"MenuItemMakeAbsolute", "Ctrl+K"},
                                                             {"MITimeDate", "F5"}};
    // Shortcuts are compared through QKeySequence::toString text, e.g. "Ctrl+Shift+T" for outdent.
    for (const auto& [name, keys] : shortcuts) EXPECT_EQ(Item(name)->shortcut().toString(), keys) << name;
    EXPECT_EQ(Item("MIDefinitionTerm")->text(), "Definition &Term");
    EXPECT_EQ(Item("MIAlignAbsmiddle")->text(), "Absmiddle");
    EXPECT_EQ(Item("MIDocumentHTML")->text(), "Edit HTML Source...");
    EXPECT_EQ(Item("MIEditSelectedHTML")->text(), "Edit Selected HTML...");
}

// One row of the enabling table: the selection to make, the menu to open, and the enabled state
// expected of one item in that menu.
struct EnabledCase {
    const char* selection;  // "caret", "text" or "image"
    const char* menu;
    const char* item;
    bool enabled;
};

TEST_F(DesignCommandsTest, EachMenuEnablesItsItemsFromTheSelection) {
    const EnabledCase cases[] = {
        {"caret", "MIEdit", "MICut", false},
        {"text", "MIEdit", "MICut", true},
        {"image", "MIEdit", "MICut", true},
        {"caret", "MIEdit", "MIDuplicate", false},
        {"text", "MIEdit", "MIDuplicate", true},
        {"caret", "MIEdit", "MISelectNone", true},
        {"caret", "MIFormat", "MIBold", true},
        {"text", "MIFormat", "MIPlain", true},
        {"caret", "MIFontSize", "MIFontSize3", true},
        {"text", "MIFontSize", "MIIncreaseSize", true},
        {"caret", "MIObjectAlignment", "MIAlignLeft", false},
        {"text", "MIObjectAlignment", "MIAlignDefault", false},
        {"image", "MIObjectAlignment", "MIAlignMiddle", true},
        {"caret", "MIElement", "MenuItemMakeAbsolute", false},
        {"image", "MIElement", "MenuItemMakeAbsolute", true},
        {"image", "MIElement", "MenuItemBringtoFront", false},  // the image is not positioned
        {"image", "MIElement", "MenuItemLockElement", false},
        {"caret", "MIElement", "MenuItemElementProperties", true},
    };
    // Both paragraphs serve every row: the first gives the caret and text selections, and the
    // image in the second gives the control selection.
    Load("<p id=p>some text</p><p><img id=i src=a.gif width=20 height=20></p>");
    for (const EnabledCase& c : cases) {
        const QString selection = c.selection;
        // caret is an empty range at offset 2 of 'some text'; text selects 'some', offsets 0 to 4.
        if (selection == "caret") SelectText("p", 2, 2);
        if (selection == "text") SelectText("p", 0, 4);
        if (selection == "image") SelectControl("i");
        // Each row selects and opens again, so its result does not depend on the state left by the
        // row before.
        Open(c.menu);
        EXPECT_EQ(Item(c.item)->isEnabled(), c.enabled) << c.selection << " " << c.item;
        // Closing turns items back on, as the next test shows, so each row starts from enabled
        // items.
        emit Page->findChild<QMenu*>(c.menu)->aboutToHide();
    }
}

// Items disabled by an open menu come back when it closes, so their shortcuts can still fire; the
// command must then check the selection itself.
TEST_F(DesignCommandsTest, AShortcutOnAnItemTheMenuLeftDisabledChecksAgain) {
    Load("<p id=p>some text</p>");
    SelectText("p", 2, 2);
    Open("MIFormat");
    // Taken while the caret is set and triggered only after 'some' is selected; bold acts on the
    // selection current at trigger time.
    QAction* bold = Item("MIBold");
    Open("MIEdit");
    EXPECT_FALSE(Item("MICut")->isEnabled());
    emit Page->findChild<QMenu*>("MIEdit")->aboutToHide();
    EXPECT_TRUE(Item("MICut")->isEnabled());  // a closed menu leaves its shortcuts alive
    Item("MICut")->trigger();                 // nothing selected: the item's own check stops it
    // An empty log shows that cut with only a caret neither acts nor shows the user any message.
    EXPECT_TRUE(Prompter->Log.empty()) << Prompter->Texts().join("|").toStdString();
    SelectText("p", 0, 4);
    bold->trigger();
    EXPECT_TRUE(Html("p").contains("<b>some</b>")) << Html("p").toStdString();
}

TEST_F(DesignCommandsTest, HeadingOneOnAHeadingOneTurnsItBackToNormal) {
    Load("<p id=p>para</p>");
    SelectText("p", 1, 1);
    Run("MIHeading1");
    // The body's first element child is the paragraph that was turned into a heading; tagName is
    // upper case in an HTML document.
    EXPECT_EQ(Page->ReadyDocument().Ref("body").Ref("firstElementChild").Text("tagName"), "H1");
    // Reopened so that its checks are computed from the block's new tag.
    Open("MIBlockFormat");
    EXPECT_TRUE(Item("MIHeading1")->isChecked());
    // Running Heading 1 on a block that is already H1 turns it back into P, and Normal then takes
    // the check.
    Run("MIHeading1");
    EXPECT_EQ(Page->ReadyDocument().Ref("body").Ref("firstElementChild").Text("tagName"), "P");
    Open("MIBlockFormat");
    EXPECT_TRUE(Item("MINormal")->isChecked());
    EXPECT_FALSE(Item("MIHeading1")->isChecked());
}

TEST_F(DesignCommandsTest, FontSizeItemsSetAndShowTheSizesOneToSeven) {
    Load("<p id=p>sized</p>");
    for (int size = 1; size <= 7; ++size) {
        // The whole word is selected again before each size, so every size applies to all of
        // 'sized'.
        SelectText("p");
        // Builds item names MIFontSize1 to MIFontSize7; size 4 gives "MIFontSize4".
        const QByteArray name = "MIFontSize" + QByteArray::number(size);
        Run(name.constData());
        if (size != 3) {  // 3 is the size text has without a size of its own
            EXPECT_TRUE(ById("p").Text("innerHTML").contains(QString("size=\"%1\"").arg(size)))
                << ById("p").Text("innerHTML").toStdString();
        }
        Open("MIFontSize");
        // Exactly one item is checked: for size 5, items 1 to 4 and 6 to 7 must be unchecked. For
        // size 3 only these checks are tested.
        for (int other = 1; other <= 7; ++other)
            EXPECT_EQ(Item(("MIFontSize" + QByteArray::number(other)).constData())->isChecked(),
                      other == size)
                << size << " " << other;
    }
}

TEST_F(DesignCommandsTest, IncreaseAndDecreaseStopAtTheEndsOfTheScale) {
    Load("<p id=p><font id=f size=1>small</font></p><p id=q><font id=g size=7>large</font></p>");
    SelectText("f");
    // Decrease at size 1 and Increase at size 7 leave the size unchanged; Increase from 1 gives 2.
    Run("MIDecreaseSize");
    EXPECT_EQ(ById("p").Ref("firstElementChild").Text("size"), "1");
    Run("MIIncreaseSize");
    // Searched in the paragraph's markup rather than read through id f.
    EXPECT_TRUE(ById("p").Text("innerHTML").contains("size=\"2\"")) << Html("p").toStdString();
    SelectText("g");
    Run("MIIncreaseSize");
    EXPECT_EQ(ById("q").Ref("firstElementChild").Text("size"), "7");
}

TEST_F(DesignCommandsTest, AMixedSizeSelectionChecksNoSizeAndIsNotResized) {
    Load("<p id=p><font size=2>small</font> <font size=5>large</font></p>");
    // The selection spans sizes 2 and 5, so no single size applies to it.
    SelectContents("p");
    const QString before = Html("p");
    Open("MIFontSize");
    for (int size = 1; size <= 7; ++size)
        EXPECT_FALSE(Item(("MIFontSize" + QByteArray::number(size)).constData())->isChecked()) << size;
    Run("MIIncreaseSize");
    Run("MIDecreaseSize");
    // The markup must be unchanged, text for text, after both Increase and Decrease.
    EXPECT_EQ(Html("p"), before);
}

TEST(FontSizeIndexTest, OnlySizesOneToSevenNameAnItem) {
    // FontSizeIndex maps a size read from the engine to a 0-based item index: 1 gives 0, "7" gives
    // 6, and "3 " with a trailing space gives 2. An empty variant, an empty string, 0, 8, -2 and
    // "x" give -1.
    const std::pair<QVariant, int> cases[] = {
        {QVariant(), -1},    {QVariant(""), -1}, {QVariant(0), -1},  {QVariant(8), -1},   {QVariant(-2), -1},
        {QVariant("x"), -1}, {QVariant(1), 0},   {QVariant("7"), 6}, {QVariant("3 "), 2},
    };
    for (const auto& [read, index] : cases)
        EXPECT_EQ(FontSizeIndex(read), index) << read.toString().toStdString();
}

TEST_F(DesignCommandsTest, PlainClearsBoldItalicAndUnderline) {
    Load("<p id=p><b><u id=u>bold and underlined</u></b></p>");
    SelectText("u");
    Open("MIFormat");
    // Plain is unchecked while bold or underline applies to the selection.
    EXPECT_FALSE(Item("MIPlain")->isChecked());
    Run("MIPlain");
    const QString html = ById("p").Text("innerHTML");
    EXPECT_FALSE(html.contains("<b>") || html.contains("<i>") || html.contains("<u>")) << html.toStdString();
    Open("MIFormat");
    // After Plain runs, Plain is checked and Bold is not.
    EXPECT_TRUE(Item("MIPlain")->isChecked());
    EXPECT_FALSE(Item("MIBold")->isChecked());
}

TEST_F(DesignCommandsTest, UpperCaseKeepsTheNonBreakingSpaceEntity) {
    // The text holds a non-breaking space entity and a link, so the case change reaches both the
    // text and the href.
    Load("<p id=p>a&nbsp;b <a href=\"page.htm\">link</a></p>");
    SelectContents("p");
    Run("MIUpperCase");
    const QString html = ById("p").Text("innerHTML");
    EXPECT_TRUE(html.contains("A&nbsp;B")) << html.toStdString();
    // The href changes case too: 'page.htm' becomes 'PAGE.HTM'.
    EXPECT_TRUE(html.contains("PAGE.HTM") && html.contains("LINK")) << html.toStdString();
    // NBSP would show up if the entity's own name had been upper-cased.
    EXPECT_FALSE(html.contains("NBSP")) << html.toStdString();
    SelectContents("p");
    Run("MILowerCase");
    // Lower case afterwards restores 'a&nbsp;b' with the entity intact.
    EXPECT_TRUE(ById("p").Text("innerHTML").contains("a&nbsp;b"));
}

TEST_F(DesignCommandsTest, PositionedElementsFloatDropStackAndLock) {
    Load(
        "<p><img id=i src=a.gif width=20 height=20></p>"
        "<div id=d style=\"position: absolute; left: 10px; top: 40px; z-index: 1\">d</div>"
        "<div id=e style=\"position: absolute; left: 30px; top: 40px; z-index: 2\">e</div>");
    SelectControl("i");
    Open("MIElement");
    // The caption is computed when the menu opens, so the menu is reopened before each caption is
    // read.
    EXPECT_EQ(Item("MenuItemMakeAbsolute")->text(), "Float Element");
    Run("MenuItemMakeAbsolute");
    Open("MIElement");
    // Once floated, the same item offers to drop the element again.
    EXPECT_EQ(Item("MenuItemMakeAbsolute")->text(), "Drop Element");

    SelectControl("d");
    Open("MIElement");
    // d is positioned, so Bring to Front is enabled for it, unlike for the unpositioned image
    // earlier.
    EXPECT_TRUE(Item("MenuItemBringtoFront")->isEnabled());
    EXPECT_EQ(Item("MenuItemLockElement")->text(), "Lock Element");
    Run("MenuItemBringtoFront");
    // d starts at z-index 1 and e at 2; Bring to Front puts d at 3, above e.
    EXPECT_EQ(ById("d").Ref("style").Text("zIndex"), "3");
    Run("MenuItemLockElement");
    Open("MIElement");
    // Lock is a toggle whose caption follows the element's state: Lock, then Unlock, then Lock
    // again.
    EXPECT_EQ(Item("MenuItemLockElement")->text(), "Unlock Element");
    Run("MenuItemLockElement");
    Open("MIElement");
    EXPECT_EQ(Item("MenuItemLockElement")->text(), "Lock Element");
}

TEST_F(DesignCommandsTest, ObjectAlignmentSetsAndShowsTheAlignOfTheSelectedElement) {
    Load("<p id=p>text <img id=i src=a.gif width=20 height=20></p>");
    SelectControl("i");
    Run("MIAlignTexttop");
    // The attribute keeps the item's capitalisation, 'Texttop'.
    EXPECT_EQ(ById("i").Call("getAttribute", {"align", 2}).ToString(), "Texttop");
    Open("MIObjectAlignment");
    EXPECT_TRUE(Item("MIAlignTexttop")->isChecked());
    Run("MIAlignDefault");
    // Default removes the align attribute altogether rather than leaving an empty value.
    EXPECT_FALSE(Html("i").contains("align")) << Html("i").toStdString();
    Open("MIObjectAlignment");
    EXPECT_TRUE(Item("MIAlignDefault")->isChecked());
    SelectText("p", 1, 1);
    // A caret gives no control selection, so the image keeps no align attribute.
    Run("MIAlignLeft");  // no control selection: nothing changes
    EXPECT_FALSE(Html("i").contains("align"));
}

TEST_F(DesignCommandsTest, ColourCommandPresetsTheDialogWithTheColourRead) {
    Load("<p id=p><font color=#123456 id=f>text</font></p>");
    SelectText("f");
    // Each entry in Colors answers one colour prompt in turn; nullopt stands for Cancel.
    Prompter->Colors = {QColor(255, 0, 0)};
    Run("MIForeColor");
    // The dialog is preset with the colour read at the selection, recorded under "colour" as
    // "#123456".
    EXPECT_EQ(Prompter->Texts("colour"), QStringList{"#123456"});
    const QString html = ById("p").Text("innerHTML");
    // The chosen red may come back as hex or as rgb(), depending on how the engine serialises it.
    EXPECT_TRUE(html.contains("#ff0000") || html.contains("rgb(255, 0, 0)")) << html.toStdString();
    Prompter->Colors = {std::nullopt};  // cancelled: nothing changes
    SelectText("p");
    Run("MIBackColor");
    // A cancelled background colour leaves the paragraph's markup exactly as it was.
    EXPECT_EQ(ById("p").Text("innerHTML"), html);
}

TEST_F(DesignCommandsTest, PageColorGoesToTheDocument) {
    Load("<p>x</p>");
    // bgColor is set through the DOM before the command, so the preset read can be checked.
    Page->ReadyDocument().Put("bgColor", "#102030");
    Prompter->Colors = {QColor(0, 128, 255)};
    Run("MISetPageColor");
    EXPECT_EQ(Prompter->Texts("colour"), QStringList{"#102030"});
    // The engine reports bgColor without '#': (0, 128, 255) is read back as "0080ff".
    EXPECT_EQ(Page->ReadyDocument().Text("bgColor"), "0080ff");
}

TEST_F(DesignCommandsTest, DuplicateCutsAndPastesTwice) {
    Load("<p id=p>ab</p>");
    // Selects 'b' (offsets 1 to 2) in 'ab'; cutting it and pasting twice leaves 'abb'.
    SelectText("p", 1, 2);
    Run("MIDuplicate");
    EXPECT_EQ(ById("p").Text("innerText"), "abb");
}

TEST_F(DesignCommandsTest, EditorOptionsToggleTheEngineAndStoreTheSwitch) {
    // Reopens the registry key under the form's program key for each read. The default of 99 makes
    // a missing value visible.
    const auto stored = [](const char* name) {
        RegistryStore reg;
        EXPECT_TRUE(reg.OpenKey(ProgramKey("TFormQuenlockPlovane2"), false));
        return reg.ReadInteger(name, 99);
    };
    // Engine state is set directly first, so the checks on opening show that the menu reads the
    // engine.
    Page->Design()->SetShowDetails(true);
    Page->Design()->SetShowBorders(false);
    Open("MIEditorOptions");
    EXPECT_TRUE(Item("MIShowDetails")->isChecked());
    EXPECT_FALSE(Item("MIShowBorders")->isChecked());
    Run("MIShowDetails");
    Run("MIShowBorders");
    EXPECT_FALSE(Page->Design()->ShowDetails());
    EXPECT_TRUE(Page->Design()->ShowBorders());
    EXPECT_EQ(stored("ShowDetails"), 0);
    // The stored switch is 0 for off and -1 for on.
    EXPECT_EQ(stored("ShowBorders"), -1);
}

TEST_F(DesignCommandsTest, SelectNoneClearsTheSelection) {
    Load("<p id=p>some text</p>");
    SelectText("p");
    Run("MISelectNone");
    // The selection reports type "None" once nothing is selected.
    EXPECT_EQ(Page->ReadyDocument().Ref("selection").Text("type"), "None");
}

TEST_F(DesignCommandsTest, TidyHtmlCleansThePage) {
    Load("<center id=c>middle</center>");
    Run("MITidyHTML");
    // Tidy must run without any message or question to the user.
    EXPECT_TRUE(Prompter->Log.empty());
    const QString html = DesignGetHTML(Page->Design());
    // The center element is gone and its text is kept.
    EXPECT_FALSE(html.contains("<center", Qt::CaseInsensitive)) << html.toStdString();
    EXPECT_TRUE(html.contains("middle"));
}

// Element properties: the kinds that have a dialog record which element they were given.
class PropertiesTest : public DesignCommandsTest {
protected:
    // Registers callbacks for TD, BODY and TABLE that append "KIND id" to Shown and check they
    // were given this page. kind points to a string literal, so capturing the pointer by value
    // stays valid.
    void SetUp() override {
        DesignCommandsTest::SetUp();
        for (const char* kind : {"TD", "BODY", "TABLE"})
            RegisterElementDialog(kind, [this, kind](TFormChild& page, const DomRef& element) {
                EXPECT_EQ(&page, Page.get());
                Shown << QString(kind) + " " + element.Text("id");
            });
    }
    void TearDown() override {
        // Replaces each registration with an empty function, so later tests find no recording
        // callback for these kinds.
        for (const char* kind : {"TD", "BODY", "TABLE"}) RegisterElementDialog(kind, {});
    }
    QStringList Shown;
};

TEST_F(PropertiesTest, TheMenuWalksUpToADialogAndTheDoubleClickDoesNot) {
    Load(
        "<p id=p>background</p><table id=t><tr><td id=c><span id=s>in cell</span></td></tr></table>"
        "<p><img id=i src=a.gif></p>");
    // A caret inside the span makes the menu walk up past SPAN to the TD and show "TD c". The
    // double click that follows adds nothing.
    SelectText("s", 1, 1);
    Run("MenuItemElementProperties");
    emit Page->DesignDoubleClicked();
    EXPECT_EQ(Shown, QStringList{"TD c"});

    Shown.clear();
    SelectText("p", 2, 2);
    // The context menu's Properties item walks like the menu item. BODY has no id, which gives
    // "BODY ".
    Run("PopupProperties");
    emit Page->DesignDoubleClicked();
    EXPECT_EQ(Shown, QStringList{"BODY "});  // the page background: the body from the menu only

    Shown.clear();
    SelectControl("i");  // IMG has no dialog registered: nothing is shown, nothing fails
    Run("MenuItemElementProperties");
    emit Page->DesignDoubleClicked();
    EXPECT_TRUE(Shown.isEmpty());
    EXPECT_TRUE(Prompter->Log.empty());
}

TEST_F(PropertiesTest, ACaretOutsideTheBodyEndsTheWalkQuietly) {
    Load("<p id=p>text</p>");
    // A range starting in head lies outside body, where the walk has nothing to climb through.
    Js("(function () { const r = document.createRange(); r.setStart(document.head, 0);"
       " const s = getSelection(); s.removeAllRanges(); s.addRange(r); return ''; })()");
    const DomRef document = Page->ReadyDocument();
    // With the Menu form, FindPropertiesTarget gives no element for this selection.
    EXPECT_FALSE(FindPropertiesTarget(document, DomRef(), PropertiesForm::Menu).element);
    Run("MenuItemElementProperties");
    // The command then shows no dialog and no message.
    EXPECT_TRUE(Shown.isEmpty());
    EXPECT_TRUE(Prompter->Log.empty());
}

TEST_F(DesignCommandsTest, ElementKindsFollowTagAndInputType) {
    Load(
        "<input id=c type=checkbox><input id=t><input id=r type=range><!--note--><hr id=h><span "
        "id=s>x</span>");
    const std::pair<QString, QString> cases[] = {
        {"c", "INPUT:checkbox"}, {"t", "INPUT:text"}, {"r", "INPUT"}, {"h", "HR"}, {"s", ""}};
    for (const auto& [id, kind] : cases) EXPECT_EQ(ElementDialogKind(ById(id)), kind) << id.toStdString();
    const DomRef comment =
        Page->ReadyDocument().Ref("all").Call("tags", {"!"}).ToRef().Call("item", {0}).ToRef();
    EXPECT_EQ(ElementDialogKind(comment), "COMMENT");
}

// One row of the popup table; an empty caption skips the caption check at *c.caption.
struct PopupCase {
    const char* selection;  // "cell", "link", "image", "text"
    const char* item;
    bool visible;
    const char* caption;  // checked when not empty
};

// In a cell the table items show and Split Cell stays hidden. The link item reads Create Link...
// without a link and Edit Link... on one.
TEST_F(DesignCommandsTest, TheContextMenuShowsWhatTheSelectionAllows) {
    const PopupCase cases[] = {
        {"cell", "PopupInsert", true, ""},
        {"cell", "PopupDelete", true, ""},
        {"cell", "PopupSplitCell", false, ""},
        {"cell", "PopupTableSeparator", true, ""},
        {"cell", "PopupMakeAbsolute", false, ""},
        {"cell", "PopupUnlink", false, ""},
        {"cell", "PopupEditLink", true, "Create Link..."},
        {"text", "PopupInsert", false, ""},
        {"text", "PopupTableSeparator", false, ""},
        {"link", "PopupUnlink", true, ""},
        {"link", "PopupEditLink", true, "Edit Link..."},
        {"image", "PopupMakeAbsolute", true, "Float Element"},
        {"image", "PopupSendToBack", false, ""},
        {"image", "PopupProperties", true, "Properties..."},
    };
    Load(
        "<p id=p>plain <a id=a href=x.htm>link</a></p><table><tr><td id=c>cell</td></tr></table>"
        "<p><img id=i src=a.gif width=20 height=20></p>");
    QMenu* popup = Page->DesignPopupMenu();
    // Properties is the popup's default action.
    EXPECT_EQ(popup->defaultAction(), Item("PopupProperties"));
    for (const PopupCase& c : cases) {
        const QString selection = c.selection;
        if (selection == "cell") SelectText("c", 1, 1);
        if (selection == "text") SelectText("p", 1, 1);
        // Selects 'li', offsets 0 to 2, inside the anchor.
        if (selection == "link") SelectText("a", 0, 2);
        if (selection == "image") SelectControl("i");
        // Emitted for each row, because the popup items' visibility and captions are set on
        // opening.
        emit popup->aboutToShow();
        QAction* action = Item(c.item);
        EXPECT_EQ(action->isVisible(), c.visible) << c.selection << " " << c.item;
        if (*c.caption) {
            EXPECT_EQ(action->text(), c.caption) << c.selection << " " << c.item;
        }
    }
}

// ---- the source edits in the modal HTML editor ----------------------------------------------------

// A modal editor for the test's lifetime: it records the text handed in and answers with `Reply`
// (nothing: the user cancelled).
class ScriptedHtmlEditor {
public:
    // The installed lambda captures this, which is why copying is deleted: a copy would leave the
    // installed editor writing into the original object.
    ScriptedHtmlEditor() {
        SetModalHtmlEditor([this](const QString& text) {
            HandedIn << text;
            return Reply;
        });
    }
    // Installs an empty function, so the next test starts with no modal editor.
    ~ScriptedHtmlEditor() { SetModalHtmlEditor({}); }
    ScriptedHtmlEditor(const ScriptedHtmlEditor&) = delete;
    ScriptedHtmlEditor& operator=(const ScriptedHtmlEditor&) = delete;

    QStringList HandedIn;
    std::optional<QString> Reply;
};

class SourceEditTest : public DesignCommandsTest {
protected:
    // PageText is the whole document from the engine. BodyText is body.innerHTML as the engine
    // serialises it, with quoted attributes.
    QString PageText() { return DesignGetHTML(Page->Design()); }
    QString BodyText() { return Js("document.body.innerHTML"); }
    ScriptedHtmlEditor Editor;
};

struct SourceEditCase {
    const char* command;
    const char* selection;  // "caret", "text" (the word "two") or "image"
    const char* handedIn;   // a part of the text the editor gets
    const char* reply;      // the edited text; nullptr: Cancel
    const char* body;       // the body's content after the command
};

// MIDocumentHTML hands in the whole page, MIEditSelectedHTML hands in the body for a caret and
// only the selection otherwise, and PopupViewHTML hands in the selected element or text.
TEST_F(SourceEditTest, EachSourceEditHandsItsTextInAndTakesTheEditBackOnlyOnOK) {
    const char* const page = "<p id=\"p\">one two</p><img id=\"i\" src=\"a.gif\" width=\"20\" height=\"20\">";
    const SourceEditCase cases[] = {
        {"MIDocumentHTML", "caret", "<p id=\"p\">one two</p>",
         "<html><body><p id=\"n\">new</p></body></html>", "<p id=\"n\">new</p>"},
        {"MIDocumentHTML", "caret", "<p id=\"p\">one two</p>", nullptr, page},
        {"MIEditSelectedHTML", "caret", page, "<p id=\"n\">body</p>", "<p id=\"n\">body</p>"},
        {"MIEditSelectedHTML", "text", "two", "<b>2</b>",
         "<p id=\"p\">one <b>2</b></p><img id=\"i\" src=\"a.gif\" width=\"20\" height=\"20\">"},
        {"MIEditSelectedHTML", "text", "two", nullptr, page},
        {"PopupViewHTML", "image", "<img id=\"i\"", "<hr id=\"h\">", "<p id=\"p\">one two</p><hr id=\"h\">"},
        {"PopupViewHTML", "image", "<img id=\"i\"", nullptr, page},
        // The edit goes in as typed: "$&" and "$$" are no replacement patterns.
        {"PopupViewHTML", "text", "two", "$&amp;$$ $& $1",
         "<p id=\"p\">one $&amp;$$ $&amp; $1</p><img id=\"i\" src=\"a.gif\" width=\"20\" height=\"20\">"},
    };
    for (const SourceEditCase& c : cases) {
        // Reloaded for each case, so every edit starts from the same page.
        Load(page);
        const QString selection = c.selection;
        if (selection == "caret") SelectText("p", 1, 1);
        // Offsets 4 to 7 of 'one two' select 'two'.
        if (selection == "text") SelectText("p", 4, 7);
        if (selection == "image") SelectControl("i");
        Editor.HandedIn.clear();
        Editor.Reply = c.reply ? std::optional<QString>(c.reply) : std::nullopt;
        // Popup commands get the popup's aboutToShow first, as the popup tests do.
        if (QString(c.command).startsWith("Popup")) emit Page->DesignPopupMenu()->aboutToShow();
        Run(c.command);
        // Stops at the first case that does not reach the editor, since the next check reads
        // HandedIn.first().
        ASSERT_EQ(Editor.HandedIn.size(), 1) << c.command << " " << c.selection;
        EXPECT_TRUE(Editor.HandedIn.first().contains(c.handedIn))
            << c.command << " " << c.selection << ": " << Editor.HandedIn.first().toStdString();
        // A Cancel case must leave the body exactly as the page was loaded.
        EXPECT_EQ(BodyText(), c.body) << c.command << " " << c.selection << " " << bool(c.reply);
    }
    // No case, whether confirmed or cancelled, may show a message.
    EXPECT_TRUE(Prompter->Texts().isEmpty());
}

TEST_F(SourceEditTest, APageThatDropsTheMarkerIsPutBackAndTheUserTold) {
    // A frameset keeps no text, so the marker put in place of its content is lost.
    DesignSetHTML(
        Page->Design(),
        "<html><frameset cols=\"50%,50%\"><frame src=\"a.htm\"><frame src=\"b.htm\"></frameset></html>",
        false);
    WaitUntilReady(Page->Design());
    const QString before = PageText();
    // Compared case-insensitively; the frameset must be present before the edit for the restore
    // check to mean anything.
    ASSERT_TRUE(before.contains("<frame src=\"b.htm\">", Qt::CaseInsensitive)) << before.toStdString();
    Editor.Reply = "<frame src=\"c.htm\">";
    Run("MIEditSelectedHTML");
    // The page is set back to the exact text it had before the command.
    EXPECT_EQ(PageText(), before);
    // The user is told exactly once that the edit could not be placed.
    EXPECT_EQ(Prompter->Texts("warning").size(), 1);
}

TEST(PutFragmentAtMarkerTest, ReplacesTheFirstMarkerLiterallyAndFindsALostOne) {
    const QString marker = "{6B29FC40-CA47-1067-B31D-00DD010662DA}";
    // Only the first marker is replaced, and $&, $$, $1 and \0 in the fragment go in literally.
    EXPECT_EQ(PutFragmentAtMarker("<p>" + marker + "</p>" + marker, marker, "$&$$$1\\0"),
              "<p>$&$$$1\\0</p>" + marker);
    // The search is case-sensitive: a lower-cased marker is not found, which gives nullopt just as
    // a missing marker does.
    EXPECT_EQ(PutFragmentAtMarker("<p>" + marker.toLower() + "</p>", marker, "x"), std::nullopt);
    EXPECT_EQ(PutFragmentAtMarker("<p></p>", marker, "x"), std::nullopt);
}

TEST_F(SourceEditTest, WithoutAnEditorTheItemsAreOffAndMarkupUsesNoEditor) {
    // Removes the fixture's editor; its destructor later installs an empty function again.
    SetModalHtmlEditor({});
    Load("<p id=p>one</p>");
    emit Page->DesignPopupMenu()->aboutToShow();
    // Without an editor, View HTML is hidden in the popup and Edit HTML Source is disabled in the
    // Edit menu.
    EXPECT_FALSE(Item("PopupViewHTML")->isVisible());
    QMenu* edit = Open("MIEdit");
    EXPECT_FALSE(Item("MIDocumentHTML")->isEnabled());
    emit edit->aboutToHide();
}

TEST_F(SourceEditTest, HTMLMarkupStartsEmptyAndPastesTheEditOnOK) {
    // Runs once with Cancel and once with OK on a freshly loaded page.
    for (const bool ok : {false, true}) {
        Load("<p id=p>one</p>");
        SelectText("p", 3, 3);
        Editor.HandedIn.clear();
        Editor.Reply = ok ? std::optional<QString>("<b id=typed>bold</b>") : std::nullopt;
        Run("MIInsertHTMLMarkup");
        // The editor is always handed an empty string, never the page or the selection.
        EXPECT_EQ(Editor.HandedIn, QStringList{QString()});
        // The reply is inserted at the caret after 'one' only when the user confirms.
        EXPECT_EQ(BodyText().contains("<b id=\"typed\">bold</b>"), ok) << BodyText().toStdString();
    }
}

}  // namespace
}  // namespace plovane
