// The frame's toolbars on a real page: their state, their routing to the page's menu commands, the
// font boxes, the Window menu toggles with the stored layout, and the Alt keys in the design view.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QTest>
#include <QToolBar>
#include <QWebEngineView>
#include <QWidgetAction>

#include "engine/DHTMLEdit.h"
#include "engine/EngineBridge.h"
#include "engine/QelDHTMLLib.h"
#include "page/UnitChild.h"
#include "platform/Errors.h"
#include "platform/FilePlaces.h"
#include "platform/IniFile.h"
#include "platform/QelConsole.h"
#include "shell/FrameToolbars.h"
#include "shell/UnitMain.h"
#include "support/ScopedState.h"
#include "support/ScriptedPrompter.h"
#include "support/SelectionScripts.h"
#include "support/TestPlaces.h"

namespace plovane {
namespace {

const char* const kDocumentBars[] = {"ToolbarEditTools",   "ToolbarFontFace", "ToolbarFontStyle",
                                     "ToolbarFontColor",   "ToolbarTable",    "ToolbarCoolTools",
                                     "ToolbarHTMLElements"};
const char* const kBoxes[] = {"CBFontStyle", "CBFontName", "CBFontSize", "CBFontColor"};

// Each test gets its own frame, shown in SetUp. Members are built before SetUp and destroyed after
// TearDown, so the command line, file places, prompter and temporary site exist for the frame's
// whole life.
class ToolbarsTest : public ::testing::Test {
protected:
    void SetUp() override { StartFrame(); }
    // TearDown destroys the frame itself so that this happens while the scoped helpers declared
    // before Frame still exist.
    void TearDown() override {
        // Each page is marked with SkipCloseQuery before the frame is destroyed. The pages then
        // close without their close query.
        for (TFormChild* page : Frame->Pages()) page->SkipCloseQuery();
        Frame.reset();
    }
    // StartFrame replaces any earlier frame, which destroys it. The layout test calls it a second
    // time to stand in for a restart of the program.
    void StartFrame() {
        Frame = std::make_unique<TFormQuenlockPlovane2>();
        Frame->show();
    }
    // Each call writes a fresh file named from the counter (page1.htm, page2.htm, …), so pages
    // opened in one test never share a path. The wait makes later Js, Caret and Select calls act
    // on the loaded document.
    TFormChild* Open(const char* body) {
        const QString path = Site.Write(QString("page%1.htm").arg(++Pages),
                                        QByteArray("<html><body>") + body + "</body></html>");
        TFormChild* page = Frame->OpenDocumentFile(path);
        WaitUntilReady(page->Design());
        return page;
    }
    // Scripts run in the active design view, which is the page opened or shown last.
    QVariant Js(const QString& script) { return Frame->ActiveDesign()->Bridge().Evaluate(script); }
    // The caret inside the element's first text (at `offset`), or the element's whole text selected.
    void Caret(const char* id, int offset = 1) {
        // The script needs the element's first child to be a text node. It returns '' so that
        // Evaluate has a plain value to hand back.
        Js(QString("(function () { const n = document.getElementById('%1').firstChild;"
                   " const r = document.createRange(); r.setStart(n, %2); r.collapse(true);"
                   " getSelection().removeAllRanges(); getSelection().addRange(r); return ''; })()")
               .arg(id)
               .arg(offset));
    }
    void Select(const char* id) { Js(test::SelectContentsScript(id)); }
    // The result is the browser's serialization, so attributes come back quoted, e.g. <p id="p">.
    QString Html(const char* id) {
        return Js(QString("document.getElementById('%1').outerHTML").arg(id)).toString();
    }
    QAction* Item(const char* name) const { return Frame->findChild<QAction*>(name); }
    QComboBox* Box(const char* name) const { return Frame->findChild<QComboBox*>(name); }
    // The user picks the list entry.
    void Choose(const char* box, const QString& text) {
        QComboBox* combo = Box(box);
        const int index = combo->findText(text);
        ASSERT_GE(index, 0) << text.toStdString();
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    }
    // Separators and widget actions, such as those holding the font boxes, are left out. Only the
    // plain buttons of the document bars are collected.
    QList<QAction*> DocumentItems() const {
        QList<QAction*> items;
        for (const char* bar : kDocumentBars)
            for (QAction* action : Frame->findChild<QToolBar*>(bar)->actions())
                if (!action->isSeparator() && !qobject_cast<QWidgetAction*>(action)) items << action;
        return items;
    }

    // Every test runs as if the program was started with -NoSplash.
    test::ScopedCommandLine Line{CommandLine({"plovane", "-NoSplash"})};
    test::ScopedFilePlaces Places;
    test::ScopedPrompter Prompter;
    test::TempFolder Site;
    std::unique_ptr<TFormQuenlockPlovane2> Frame;
    // Pages feeds Open's file names.
    int Pages = 0;
};

TEST_F(ToolbarsTest, WithoutAPageEveryDocumentItemIsDisabledAndTheBoxesTakeTheirParentsColour) {
    // The reset state means every document button and the frame's page buttons are disabled. Each
    // font box is disabled and painted with its parent's Window colour instead of an edit field's
    // Base colour.
    const auto expectReset = [this](const char* when) {
        for (QAction* action : DocumentItems())
            EXPECT_FALSE(action->isEnabled()) << action->objectName().toStdString() << " " << when;
        for (const char* name : {"TBSave", "TBPrevious", "TBNext", "TBCascade", "TBTile"})
            EXPECT_FALSE(Item(name)->isEnabled()) << name << " " << when;
        for (const char* name : kBoxes) {
            QComboBox* box = Box(name);
            EXPECT_FALSE(box->isEnabled()) << name << " " << when;
            EXPECT_EQ(box->palette().color(QPalette::Base),
                      box->parentWidget()->palette().color(QPalette::Window))
                << name << " " << when;
        }
    };
    // The seven bars of kDocumentBars give seven terms, 43 buttons in all, once separators and
    // widget actions are skipped.
    EXPECT_EQ(DocumentItems().size(), 6 + 1 + 2 + 10 + 6 + 4 + 14);
    expectReset("at start");
    TFormChild* page = Open("<p id=p>text</p>");
    Caret("p");
    // UpdateToolbars is called by hand after each caret move, so the checks do not depend on any
    // timed refresh.
    Frame->UpdateToolbars();
    EXPECT_TRUE(Item("TBSearch")->isEnabled());
    EXPECT_TRUE(Box("CBFontStyle")->isEnabled());
    // An enabled box gets the application's normal Base colour, unlike the reset colour checked
    // above.
    EXPECT_EQ(Box("CBFontStyle")->palette().color(QPalette::Base),
              QApplication::palette().color(QPalette::Base));
    page->ShowTab(TFormChild::TabSource);  // another tab: the toolbars rest
    Frame->UpdateToolbars();
    expectReset("on the source tab");
    // The page goes back to the design tab before closing. SkipCloseQuery lets MICloseClick close
    // it without asking.
    page->ShowTab(TFormChild::TabEdit);
    page->SkipCloseQuery();
    Frame->MICloseClick();
    // QTRY_VERIFY polls because the page may close only after the event loop has run.
    QTRY_VERIFY(Frame->Pages().isEmpty());
    expectReset("after the last page closed");
}

// A button runs its page command only as the opened menu would allow it, and leaves the menus as
// closed menus are (items enabled, so that their shortcuts check for themselves).
TEST_F(ToolbarsTest, AButtonRunsItsMenuCommandOnlyWhenTheMenuWouldShowItEnabled) {
    TFormChild* page = Open("<p id=p>alpha</p>");
    Select("p");
    Frame->UpdateToolbars();
    // With the whole text selected, Bold wraps it in <b> and the button then shows as checked.
    Item("TBBold")->trigger();
    EXPECT_EQ(Html("p"), "<p id=\"p\"><b>alpha</b></p>");
    EXPECT_TRUE(Item("TBBold")->isChecked());

    Caret("p", 0);  // nothing selected: Cut is disabled in the menu
    // The button is forced enabled so that trigger reaches the routing. The unchanged HTML then
    // shows that the routing checked the menu item's state itself.
    Item("TBCut")->setEnabled(true);
    Item("TBCut")->trigger();
    EXPECT_EQ(Html("p"), "<p id=\"p\"><b>alpha</b></p>");
    // RunMenuCommand returns false both for a command the opened menu would disable and for a name
    // that no menu holds.
    EXPECT_FALSE(RunMenuCommand(page->PageMenus(), "MICut"));
    EXPECT_TRUE(page->findChild<QAction*>("MICut")->isEnabled());
    EXPECT_FALSE(RunMenuCommand(page->PageMenus(), "MINoSuchCommand"));
    // Neither refused command raised a prompt.
    EXPECT_TRUE(Prompter->Log.empty());

    // Show Details sits in a submenu of Edit; its opening handler runs before the item toggles.
    const bool details = page->Design()->ShowDetails();
    EXPECT_EQ(Item("TBShowDetails")->isChecked(), details);
    Item("TBShowDetails")->trigger();
    EXPECT_EQ(page->Design()->ShowDetails(), !details);
    EXPECT_EQ(Item("TBShowDetails")->isChecked(), !details);

    // Commands the page does not have yet show no button.
    for (const char* shown : {"TBBold", "TBCut", "TBSearch", "TBShowBorders", "TBFontStyle", "TBPageColor",
                              "TBInsertImage", "TBInsertScript", "TBInsertColumn", "TBMergeCells"})
        EXPECT_TRUE(Item(shown)->isVisible()) << shown;
    for (const char* hidden : {"TBSpellCheck"}) EXPECT_FALSE(Item(hidden)->isVisible()) << hidden;
}

TEST_F(ToolbarsTest, TheSizeBoxSetsTheHtmlSizeOfItsPosition) {
    TFormChild* page = Open("<p id=p>alpha</p>");
    // Each pair links the box's point text to the HTML size it sets: 36 gives 7, 8 gives 1 and 12
    // gives 3. After the refresh the box must show the same text again.
    const std::pair<const char*, int> sizes[] = {{"36", 7}, {"8", 1}, {"12", 3}};
    for (const auto& [text, size] : sizes) {
        Select("p");
        Choose("CBFontSize", text);
        EXPECT_EQ(page->Design()->ExecCommand(DECMD_GETFONTSIZE).toInt(), size) << text;
        Frame->UpdateToolbars();
        EXPECT_EQ(Box("CBFontSize")->currentText(), text);
    }
}

TEST_F(ToolbarsTest, TheColourBoxReadsRgbTextAndWritesTheChosenColour) {
    // The span's colour rgb(0, 128, 128) must show as the list name Teal.
    Open("<p><span id=s style=\"color: rgb(0, 128, 128)\">teal</span> <span id=t>plain</span></p>");
    Caret("s");
    Frame->UpdateToolbars();
    EXPECT_EQ(Box("CBFontColor")->currentText(), "Teal");

    FrameToolbars* bars = Frame->findChild<FrameToolbars*>();
    ASSERT_NE(bars, nullptr);
    // show feeds Apply a made-up state set in which only the fore colour is enabled with the given
    // value. The box's reading of colour text is tested without the page.
    const auto show = [&](const QString& text) {
        TDHTMLEdit::CommandStates states;
        states.Status.insert(DECMD_GETFORECOLOR, DECMDF_ENABLED);
        states.Values.insert(DECMD_GETFORECOLOR, text);
        bars->Apply(states, false, false);
        return Box("CBFontColor")->currentText();
    };
    EXPECT_EQ(show("rgb(0, 0, 128)"), "Navy");
    EXPECT_EQ(show("#FFFF00"), "Yellow");
    EXPECT_EQ(show("rgb(1, 2, 3)"), "#010203");  // not in the list: one more entry
    EXPECT_EQ(show("rgba(255, 0, 0, 1)"), "Red");
    // Of all the values shown, only #010203 added an entry. Navy, Yellow and the rgba red matched
    // existing names.
    EXPECT_EQ(Box("CBFontColor")->count(), FontColorList().size() + 1);
    EXPECT_EQ(show(""), "");

    Select("t");
    Choose("CBFontColor", "Maroon");
    // Choosing Maroon writes #800000 to the selection.
    EXPECT_EQ(Frame->ActiveDesign()->ExecCommand(DECMD_GETFORECOLOR).toString(), "#800000");
    Frame->UpdateToolbars();
    EXPECT_EQ(Box("CBFontColor")->currentText(), "Maroon");
}

// One value that cannot be read leaves its box alone; the other boxes follow the caret.
TEST_F(ToolbarsTest, AFailedFontNameReadLeavesThatBoxAndUpdatesTheOthers) {
    // This page gives a worked case of the size box: HTML size 5 shows as "18", and the h2 block
    // shows as Heading 2.
    Open("<h2><font id=f face=\"Liberation Serif\" size=5>serif</font></h2><p id=p>plain</p>");
    Caret("f");
    Frame->UpdateToolbars();
    EXPECT_EQ(Box("CBFontName")->currentText(), "Liberation Serif");
    EXPECT_EQ(Box("CBFontSize")->currentText(), "18");
    EXPECT_EQ(Box("CBFontStyle")->currentText(), "Heading 2");

    // Only fontName reads are made to throw. Every other name goes on to the original
    // queryCommandValue.
    Js("(function () { const read = document.queryCommandValue;"
       " document.queryCommandValue = function (name) {"
       "   if (name === 'fontName') throw new Error('unreadable');"
       "   return read.call(document, name); }; return ''; })()");
    Caret("p");
    Frame->UpdateToolbars();
    // Name, size and style are checked again after the caret moves to the plain paragraph. The
    // name box keeps its old text and stays enabled, while size (12) and style (Normal) follow the
    // caret.
    EXPECT_EQ(Box("CBFontName")->currentText(), "Liberation Serif");
    EXPECT_EQ(Box("CBFontSize")->currentText(), "12");
    EXPECT_EQ(Box("CBFontStyle")->currentText(), "Normal");
    EXPECT_TRUE(Box("CBFontName")->isEnabled());
}

// A typed name reaches the page's editing command as it was typed, whatever quotes and
// backslashes it holds (Chromium itself refuses such a family name; nothing else may happen).
TEST_F(ToolbarsTest, ATypedFontNameIsPassedAsTyped) {
    Open("<p id=p>alpha</p><p id=q>beta</p>");
    // execCommand is wrapped to record every value passed with fontName, then carries on to the
    // real command.
    Js("(function () { window.fontNames = []; const run = document.execCommand;"
       " document.execCommand = function (name, ui, value) {"
       "   if (name === 'fontName') window.fontNames.push(value);"
       "   return run.call(document, name, ui, value); }; return ''; })()");
    // The name holds double quotes, a backslash, a single quote, a semicolon and a comment marker.
    const QString name = "Evil \"Face\" \\'); alert(1); //";
    Select("p");
    Frame->UpdateToolbars();
    QComboBox* box = Box("CBFontName");
    box->setFocus();
    box->lineEdit()->setText(name);
    // Return in the box's line edit commits the typed text.
    QTest::keyClick(box->lineEdit(), Qt::Key_Return);
    // Exactly one fontName call was made, with the text unchanged.
    EXPECT_EQ(Js("window.fontNames").toStringList(), QStringList{name});
    EXPECT_EQ(Html("p"), "<p id=\"p\">alpha</p>");
    EXPECT_EQ(box->findText(name), -1);  // a typed name does not join the list
    EXPECT_TRUE(Prompter->Log.empty());

    Select("q");
    // A name picked from the list goes the same way. It is recorded after the typed one, and this
    // time it becomes the face of a font element.
    Choose("CBFontName", "Liberation Mono");
    EXPECT_EQ(Js("window.fontNames").toStringList(), (QStringList{name, "Liberation Mono"}));
    EXPECT_EQ(Js("document.querySelector('#q font').getAttribute('face')").toString(), "Liberation Mono");
}

TEST_F(ToolbarsTest, ABoldCentredHeadingShowsItsState) {
    TFormChild* page = Open(
        "<h1 id=h style=\"text-align: center\"><b id=b>Title</b> rest</h1><ul><li id=li>item</li></ul>"
        "<p id=r align=right>right</p>");
    // The caret sits at offset 2 inside the bold word.
    Caret("b", 2);
    Frame->UpdateToolbars();
    struct Expect {
        const char* item;
        bool enabled;
        bool checked;
    };
    // On a fresh page Undo has nothing to undo, Cut has no selection and Insert Row has no table
    // around the caret, so all three are disabled.
    const Expect state[] = {
        {"TBBold", true, true},           {"TBItalic", true, false},        {"TBUnderline", true, false},
        {"TBLeft", true, false},          {"TBCenter", true, true},         {"TBRight", true, false},
        {"TBInsertBullets", true, false}, {"TBInsertNumbers", true, false}, {"TBUndo", false, false},
        {"TBCut", false, false},          {"TBInsertRow", false, false},    {"TBPageColor", true, false},
    };
    for (const Expect& e : state) {
        // The enabled state is compared only for shown buttons, since hidden ones have no menu
        // command to follow. The checked state is compared for all of them.
        if (Item(e.item)->isVisible()) {
            EXPECT_EQ(Item(e.item)->isEnabled(), e.enabled) << e.item;
        }
        EXPECT_EQ(Item(e.item)->isChecked(), e.checked) << e.item;
    }
    EXPECT_EQ(Box("CBFontStyle")->currentText(), "Heading 1");

    Caret("li");
    Frame->UpdateToolbars();
    EXPECT_TRUE(Item("TBInsertBullets")->isChecked());
    EXPECT_FALSE(Item("TBBold")->isChecked());
    // A list item with no alignment of its own shows Left as checked.
    EXPECT_TRUE(Item("TBLeft")->isChecked());
    Caret("r");
    Frame->UpdateToolbars();
    EXPECT_TRUE(Item("TBRight")->isChecked());
    EXPECT_FALSE(Item("TBInsertBullets")->isChecked());
    // Both values are tried, so a button left unchanged cannot pass.
    for (const bool on : {false, true}) {
        page->Design()->SetShowBorders(on);
        Frame->UpdateToolbars();
        EXPECT_EQ(Item("TBShowBorders")->isChecked(), on);
    }
}

TEST_F(ToolbarsTest, TheWindowMenuTogglesEveryToolbarAndTheLayoutSurvivesARestart) {
    // WindowMenuPopup runs the Window menu's opening handler before the toggles are read. The list
    // is compared in the menu's own order.
    Frame->WindowMenuPopup();
    QStringList toggles;
    for (QAction* action : Frame->findChild<QMenu*>("MIWindow")->actions())
        if (action->isCheckable() && action->isVisible()) toggles << action->text();
    EXPECT_EQ(toggles,
              (QStringList{"File Tools", "Edit Tools", "Windows List", "HTML Elements", "Table Editing Tools",
                           "Font Style", "Font Face", "Font Color", "Cool Tools", "Site Explorer"}));
    auto* color = Frame->findChild<QToolBar*>("ToolbarFontColor");
    Frame->findChild<QAction*>("MIFontColorTools")->trigger();
    EXPECT_TRUE(color->isHidden());
    // The Cool Tools bar is moved to the bottom area to see the move survive the restart.
    Frame->addToolBar(Qt::BottomToolBarArea, Frame->findChild<QToolBar*>("ToolbarCoolTools"));
    // With no page open, close must succeed. The layout found after the restart comes from this
    // close.
    ASSERT_TRUE(Frame->close());

    // The new frame starts from what the old one stored.
    StartFrame();
    EXPECT_TRUE(Frame->findChild<QToolBar*>("ToolbarFontColor")->isHidden());
    EXPECT_EQ(Frame->toolBarArea(Frame->findChild<QToolBar*>("ToolbarCoolTools")), Qt::BottomToolBarArea);
    for (const char* shown : {"ToolbarFile", "ToolbarEditTools", "ToolbarFontFace", "ToolbarFontStyle"}) {
        EXPECT_TRUE(Frame->findChild<QToolBar*>(shown)->isVisible()) << shown;
        EXPECT_EQ(Frame->toolBarArea(Frame->findChild<QToolBar*>(shown)), Qt::TopToolBarArea) << shown;
    }
    // Each document bar stores seven keys in a section named from the frame class and the bar,
    // e.g. TFormQuenlockPlovane2ToolbarTable.
    const TIniFile settings(ProgramFolderFile("Settings.ini"));
    for (const char* bar : kDocumentBars)
        for (const char* key :
             {"Visible", "DockedTo", "LastDock", "DockRow", "DockPos", "FloatLeft", "FloatTop"})
            EXPECT_TRUE(settings.ValueExists(QString("TFormQuenlockPlovane2") + bar, key))
                << bar << " " << key;
}

TEST_F(ToolbarsTest, AltDigitsSetHeadingsAndAltLettersOpenMenusButNeverTypeInTheDesignView) {
    TFormChild* page = Open("<p id=p>para</p>");
    // The frame is made the active window and the test waits for it before sending keys, so the
    // Alt keys are handled as in a focused window.
    Frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Frame.get()));
    Caret("p");
    QWebEngineView* view = page->Design()->View();
    view->setFocus();
    // QWebEngineView takes keyboard input through its focus proxy when it has one, so keys are
    // sent there.
    QWidget* target = view->focusProxy() ? view->focusProxy() : view;
    // Alt+1 turns the paragraph into a Heading 1 block.
    QTest::keyClick(target, Qt::Key_1, Qt::AltModifier);
    EXPECT_EQ(page->Design()->ExecCommand(DECMD_GETBLOCKFMT).toString(), "Heading 1");
    const QString body = Js("document.body.innerHTML").toString();
    EXPECT_TRUE(body.startsWith("<h1>para")) << body.toStdString();

    // Alt + letter opens the frame's menu with that accelerator, the page's menus included, or does
    // nothing; it never reaches the page as typing.
    const struct {
        Qt::Key key;
        const char* menu;  // none when no menu answers to the letter
    } letters[] = {{Qt::Key_F, "MIFile"},  {Qt::Key_O, "MIFormat"}, {Qt::Key_L, "MIElement"},
                   {Qt::Key_T, "MITools"}, {Qt::Key_W, "MIWindow"}, {Qt::Key_I, "MIInsert"},
                   {Qt::Key_A, "MITable"}, {Qt::Key_M, "MIImage"},  {Qt::Key_R, nullptr},
                   {Qt::Key_Z, nullptr}};  // "I&mage" comes before "For&m" in the menu bar
    for (const auto& letter : letters) {
        // The key's text serves only to label failures.
        const QString key = QKeySequence(letter.key | Qt::AltModifier).toString();
        // The body is taken before each key so that any typed character would show as a change.
        const QString before = Js("document.body.innerHTML").toString();
        QTest::keyClick(target, letter.key, Qt::AltModifier);
        if (letter.menu) {
            QMenu* menu = Frame->findChild<QMenu*>(letter.menu);
            ASSERT_NE(menu, nullptr) << letter.menu;
            // The menu is given up to 2000 ms to appear. It is then hidden, so the next key starts
            // with no popup open.
            EXPECT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); }, 2000)) << key.toStdString();
            menu->hide();
        } else {
            // For a letter with no menu, the test waits 100 ms and then expects no popup.
            QTest::qWait(100);
            EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << key.toStdString();
        }
        EXPECT_EQ(Js("document.body.innerHTML").toString(), before) << key.toStdString();
        // Focus goes back to the view, since an opened menu takes it away.
        view->setFocus();
    }
    EXPECT_TRUE(Prompter->Log.empty());
}

}  // namespace
}  // namespace plovane
