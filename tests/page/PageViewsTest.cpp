// The page's three views of one document: switching between the tabs, the source view's copy of the
// text and its edits going back, and the preview.
#include <Qsci/qscilexer.h>
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include "RecordingHost.h"
#include "components/SearchDialogs.h"
#include "components/SynEdit.h"
#include "components/SynHighlighters.h"
#include "engine/DHTMLEdit.h"
#include "engine/EmbeddedWB.h"
#include "engine/EngineBridge.h"
#include "engine/QelDHTMLLib.h"
#include "page/DesignCommands.h"
#include "page/HtmlEditorHook.h"
#include "page/PageDocument.h"
#include "page/PreviewView.h"
#include "page/QelWebBrowser.h"
#include "page/SourceView.h"
#include "page/UnitChild.h"
#include "page/UnitHelp.h"
#include "platform/Errors.h"
#include "support/ScriptedPrompter.h"
#include "support/SelectionScripts.h"
#include "support/TestPlaces.h"

namespace plovane {
namespace {

// Fixture giving each test a fresh page built on the recording host. The members are destroyed in
// reverse order of declaration, so Page goes before the Host it was built with, and before the
// folder and prompter it used.
class PageViewsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // SetUp waits for the design engine to finish loading before Activate. A switch is refused
        // while the document loads (see NoSwitchWhileTheDocumentLoads), so later ShowTab calls
        // need a ready document.
        Page = std::make_unique<TFormChild>(Host);
        Page->resize(900, 700);
        Page->show();
        WaitUntilReady(Page->Design());
        Page->Activate();
    }

    // Loads the page from a file, so it starts unchanged with an empty undo history.
    void Open(const QByteArray& html, const QString& name = "page.htm") {
        // Site.Write's result is what LoadPage opens, and later tests compare CurrentPath with
        // Site.Path(name), so the page is tied to that file.
        Page->LoadPage(Site.Write(name, html));
    }
    // Evaluates the script in the design engine and returns its result as a string. Selection
    // scripts return '' and callers ignore the result.
    QString Js(const QString& script) { return Page->Design()->Bridge().Evaluate(script).toString(); }
    TSynEdit* Editor() const { return Page->Source()->Editor(); }
    QString SourceText() const { return Editor()->Text(); }
    // The source text before the caret.
    QString TextBeforeCaret() const {
        // CaretY and CaretX are 1-based. Keeping CaretY lines and the first CaretX-1 characters of
        // the last one gives the text before the caret. Example: text "ab\ncd" with the caret at
        // (2,2) keeps ["ab","cd"], cuts "cd" to "c", and gives "ab\nc".
        QStringList lines = SourceText().split('\n').mid(0, Editor()->CaretY());
        lines.last() = lines.last().left(Editor()->CaretX() - 1);
        return lines.join('\n');
    }
    void TypeInSource(const QString& text) {
        Editor()->setFocus();
        Editor()->SetSelText(text);
    }
    QStringList Panels() const {
        // Panels 0 to 2 hold column, row and byte count on the source tab, and are blank on the
        // other tabs (see EachTabHasItsMenusAndStatusPanels).
        return {Page->StatusPanelText(0), Page->StatusPanelText(1), Page->StatusPanelText(2)};
    }
    QStringList MenuCaptions() const {
        QStringList captions;
        for (QMenu* menu : Page->PageMenus()) captions << menu->title();
        return captions;
    }

    // Answers the page's dialogs from scripted replies (YesNoCancel, Fonts) and records each shown
    // text by kind, read back with Texts("error"), Texts("information") and so on.
    test::ScopedPrompter Prompter;
    test::TempFolder Site;
    // Records the calls the page makes on its host. Calls.count("menus") tells how often the page
    // set its menus.
    test::RecordingHost Host;
    std::unique_ptr<TFormChild> Page;
};

// ---- Editor -> Source -> Editor ----------------------------------------------------------------

struct CaretCase {
    const char* name;
    const char* body;
    // Run only for its effect of placing the design caret or selection; its return value is not
    // checked.
    const char* select;  // a script run in the engine's world
    // An empty string marks a control selection, where the source caret is expected at row 1,
    // column 1 instead.
    const char* before;  // what the source text holds just before its caret
};

class SourceCaretTest : public PageViewsTest, public ::testing::WithParamInterface<CaretCase> {};

TEST_P(SourceCaretTest, OpensAtTheDesignCaretAndLeavesTheDocumentAsItWas) {
    const CaretCase& c = GetParam();
    // Each body sits on its own line between the body tags, so the expected "before" strings only
    // need the end of the caret line.
    Open(QByteArray("<html><head><title>t</title></head>\n<body>\n") + c.body + "\n</body></html>\n");
    // One design edit first, so there is an undo history and a modified state to keep.
    Js(test::SelectTextScript("w", 0, 4));
    Page->Design()->ExecCommand(DECMD_BOLD);
    Js(c.select);
    // The HTML is taken after the selection script. Comparing it with the source text then shows
    // that opening the source leaves nothing of the caret placement in the document.
    const QString html = DesignGetHTML(Page->Design());
    ASSERT_TRUE(Page->Modified());
    ASSERT_TRUE(CommandEnabled(Page->Design(), DECMD_UNDO));

    // ShowTab reports whether the switch happened, so a refused switch fails here rather than on
    // the text checks.
    ASSERT_TRUE(Page->ShowTab(TFormChild::TabSource));
    EXPECT_EQ(SourceText(), html);  // the marker is gone again
    // The serializer writes attributes quoted, hence id="p" in the expectations. Example: for
    // InText the caret sits 3 characters into "Hello there", so the text before it must end in <p
    // id="p">Hel.
    if (*c.before) {
        EXPECT_TRUE(TextBeforeCaret().endsWith(c.before)) << TextBeforeCaret().right(40).toStdString();
    } else {  // a control selection: at the start
        EXPECT_EQ(Editor()->CaretX(), 1);
        EXPECT_EQ(Editor()->CaretY(), 1);
    }
    // The source view opens with its text loaded but unmodified and with an empty undo history, so
    // loading it does not count as an edit.
    EXPECT_FALSE(Editor()->Modified());
    EXPECT_FALSE(Editor()->CanUndo());

    // Going back without a source edit must keep the design HTML, the page's modified flag and the
    // design undo history exactly as they were.
    ASSERT_TRUE(Page->ShowTab(TFormChild::TabEdit));
    EXPECT_EQ(DesignGetHTML(Page->Design()), html);
    EXPECT_TRUE(Page->Modified());
    Page->Design()->ExecCommand(DECMD_UNDO);  // the history still holds the bold step, and only it
    EXPECT_FALSE(DesignGetHTML(Page->Design()).contains("<b>Word</b>", Qt::CaseInsensitive));
    EXPECT_FALSE(CommandEnabled(Page->Design(), DECMD_UNDO));
}

// A click on an image: a control selection.
const char* const ImageClick =
    "(function () { const el = document.getElementById('i');"
    " el.dispatchEvent(new MouseEvent('mousedown', {bubbles: true}));"
    " el.dispatchEvent(new MouseEvent('mouseup', {bubbles: true})); return document.selection.type; })()";

// Each case is named by its name field. The two marker cases put the literal text {1} in the page
// and place the caret after it (offset 4 in "x{1}y") or between { and 1 (offset 2); the caret must
// still land exactly there.
INSTANTIATE_TEST_SUITE_P(
    Selections, SourceCaretTest,
    ::testing::Values(
        CaretCase{"InText", "<p id=w>Word one</p><p id=p>Hello there</p>",
                  "(function(){const n=document.getElementById('p').firstChild;getSelection().collapse(n,3);"
                  "return ''})()",
                  "<p id=\"p\">Hel"},
        CaretCase{"TextSelection", "<p id=w>Word one</p><p id=p>Hello there</p>",
                  "(function(){const n=document.getElementById('p').firstChild;"
                  "getSelection().setBaseAndExtent(n,6,n,11);return ''})()",
                  "<p id=\"p\">Hello "},
        CaretCase{"InTableCell", "<p id=w>Word</p><table><tr><td>a</td><td id=c>bc</td></tr></table>",
                  "(function(){const n=document.getElementById('c').firstChild;getSelection().collapse(n,1);"
                  "return ''})()",
                  "<td id=\"c\">b"},
        CaretCase{"TextHoldingTheFirstMarker", "<p id=w>Word {1}</p><p id=p>x{1}y</p>",
                  "(function(){const n=document.getElementById('p').firstChild;getSelection().collapse(n,4);"
                  "return ''})()",
                  "<p id=\"p\">x{1}"},
        CaretCase{"InsideTheFirstMarker", "<p id=w>Word</p><p id=p>x{1}y</p>",
                  "(function(){const n=document.getElementById('p').firstChild;getSelection().collapse(n,2);"
                  "return ''})()",
                  "<p id=\"p\">x{"},
        CaretCase{"ImageSelected", "<p id=w>Word</p><p><img id=i src=pic.png></p>", ImageClick, ""}),
    [](const ::testing::TestParamInfo<CaretCase>& info) { return std::string(info.param.name); });

// ---- source edits going back ---------------------------------------------------------------------

TEST_F(PageViewsTest, ASourceEditMarksThePageAndGoesBackOnLeaving) {
    // Opened from a file, so the page starts unmodified and only the source edit can set the flag.
    Open("<html><body><p>old</p></body></html>");
    ASSERT_TRUE(Page->ShowTab(TFormChild::TabSource));
    EXPECT_FALSE(Page->Modified());
    // The page counts as modified as soon as the source text changes, before anything goes back to
    // the design view.
    Editor()->SetText("<html><body><p>new text</p></body></html>");
    EXPECT_TRUE(Page->Modified());  // the close query and Revert see it before it goes back

    // Leaving the source tab hands the text to the design engine. The engine becomes dirty, the
    // editor's own modified flag is cleared, and the page keeps its file.
    ASSERT_TRUE(Page->ShowTab(TFormChild::TabEdit));
    EXPECT_TRUE(DesignGetHTML(Page->Design()).contains("new text"));
    EXPECT_TRUE(Page->Design()->IsDirty());
    EXPECT_FALSE(Editor()->Modified());
    EXPECT_EQ(Page->CurrentPath(), Site.Path("page.htm"));  // the same file still
}

TEST_F(PageViewsTest, SavingFromTheSourceTabSavesTheEdit) {
    Open("<html><body><p>old</p></body></html>");
    ASSERT_TRUE(Page->ShowTab(TFormChild::TabSource));
    Editor()->SetText("<html><body><p>saved edit</p></body></html>");
    // Saving from the source tab first takes the pending edit over, then writes the file; the page
    // stays on the source tab and is unmodified afterwards.
    Page->SavePage(Page->CurrentPath());
    EXPECT_TRUE(Site.Read("page.htm").contains("saved edit"));
    EXPECT_EQ(Page->CurrentTab(), TFormChild::TabSource);
    EXPECT_FALSE(Page->Modified());
}

TEST_F(PageViewsTest, AnEmptiedSourceKeepsTheFileAndCountsAsAChange) {
    Open("<html><body><p>old</p></body></html>");
    ASSERT_TRUE(Page->ShowTab(TFormChild::TabSource));
    // An empty text is still taken over: the design loses the old content, the path is kept and
    // the page counts as modified.
    Editor()->SetText(QString());
    ASSERT_TRUE(Page->ShowTab(TFormChild::TabEdit));
    EXPECT_FALSE(DesignGetHTML(Page->Design()).contains("old"));
    EXPECT_EQ(Page->CurrentPath(), Site.Path("page.htm"));
    EXPECT_TRUE(Page->Modified());
}

TEST_F(PageViewsTest, AFailedCommitKeepsTheEditsAndTheSourceTab) {
    Open("<html><body><p>old</p></body></html>");
    ASSERT_TRUE(Page->ShowTab(TFormChild::TabSource));
    // 2 * 1024 * 1024 = 2097152 'x' characters inside the markup, which the engine refuses as too
    // large.
    const QString tooLarge = "<html><body><p>" + QString(2 * 1024 * 1024, 'x') + "</p></body></html>";
    Editor()->SetText(tooLarge);

    // The refused commit keeps the source tab and shows exactly one error. The editor keeps its
    // full text and modified flag, and the design still holds the old content.
    EXPECT_FALSE(Page->ShowTab(TFormChild::TabEdit));
    EXPECT_EQ(Page->CurrentTab(), TFormChild::TabSource);
    EXPECT_EQ(Prompter->Texts("error"), QStringList{"The document is too large."});
    EXPECT_TRUE(Editor()->Modified());
    EXPECT_EQ(Editor()->Text().size(), tooLarge.size());
    EXPECT_TRUE(DesignGetHTML(Page->Design()).contains("old"));

    // Saving commits first, so it fails the same way and writes nothing.
    EXPECT_THROW(Page->SavePage(Page->CurrentPath()), EngineError);
    EXPECT_TRUE(Editor()->Modified());
    EXPECT_EQ(Site.Read("page.htm"), "<html><body><p>old</p></body></html>");
}

TEST_F(PageViewsTest, CloseQueryTakesTheSourceEditOverAndAsks) {
    // No file is opened here, so the close query deals with a new page.
    ASSERT_TRUE(Page->ShowTab(TFormChild::TabSource));
    Editor()->SetText("<html><body><p>typed</p></body></html>");
    Prompter->YesNoCancel = {Answer::Cancel};
    // Even when the user cancels, the source edit has already been taken over into the design
    // view, which is now the current tab. Exactly one yes/no/cancel question is asked.
    EXPECT_FALSE(Page->CloseQuery());
    EXPECT_EQ(Page->CurrentTab(), TFormChild::TabEdit);
    EXPECT_TRUE(DesignGetHTML(Page->Design()).contains("typed"));
    EXPECT_EQ(Prompter->Texts("yesnocancel").size(), 1);
}

TEST_F(PageViewsTest, ARevertDropsPendingSourceEdits) {
    Open("<html><body><p>on disk</p></body></html>");
    ASSERT_TRUE(Page->ShowTab(TFormChild::TabSource));
    Editor()->SetText("<html><body><p>thrown away</p></body></html>");
    // Reloading from disk drops the pending source text, clears the modified flag and refills both
    // the source and the design views from the file.
    Page->ReloadFromDisk();
    EXPECT_FALSE(Page->Modified());
    EXPECT_TRUE(SourceText().contains("on disk"));  // the source tab shows the file again
    ASSERT_TRUE(Page->ShowTab(TFormChild::TabEdit));
    EXPECT_TRUE(DesignGetHTML(Page->Design()).contains("on disk"));
}

// ---- switching -----------------------------------------------------------------------------------

TEST_F(PageViewsTest, NoSwitchWhileTheDocumentLoads) {
    // Starts a load without waiting for it, so the engine is still busy for the checks below.
    Page->Design()->SetDocumentHTML("<html><body><p>loading</p></body></html>");
    ASSERT_TRUE(Page->Design()->Busy());
    EXPECT_FALSE(Page->ShowTab(TFormChild::TabSource));
    EXPECT_EQ(Prompter->Texts("information"),
              QStringList{"The current document has not finished loading. Please wait."});
    auto* tabRow = Page->findChild<QTabBar*>("TabSet");
    // Setting the tab bar's index stands in for a click on the tab row. The page puts the bar back
    // on the edit tab.
    tabRow->setCurrentIndex(TFormChild::TabPreview);  // a click on the tab row is refused the same way
    EXPECT_EQ(tabRow->currentIndex(), TFormChild::TabEdit);
    EXPECT_EQ(Page->CurrentTab(), TFormChild::TabEdit);
    // Lets the load finish before the test ends.
    WaitUntilReady(Page->Design());
}

TEST_F(PageViewsTest, EachTabHasItsMenusAndStatusPanels) {
    Open("<html><body>\n<p>ab</p></body></html>");
    struct TabCase {
        TFormChild::Tab tab;
        QStringList menus;
        QStringList panels;  // empty: not looked at
    };
    // Taken while still on the edit tab. The source tab's byte panel must equal the length of this
    // HTML, which shows the source text is the design HTML.
    const QString bytes = QString("%1 Bytes").arg(DesignGetHTML(Page->Design()).size());
    // Cases run in order from the edit tab: source, preview, edit and source again. The last one
    // only checks that menus come back, so its panels are left unchecked.
    const TabCase cases[] = {
        {TFormChild::TabSource, {"&Edit", "&Search"}, {"Col: 001", "Row: 001", bytes}},
        {TFormChild::TabPreview, {}, {"", "", ""}},
        {TFormChild::TabEdit,
         {"&Edit", "&Insert", "F&ormat", "T&able", "I&mage", "E&lement", "For&m", "&Tools"},
         {"", "", ""}},
        {TFormChild::TabSource, {"&Edit", "&Search"}, {}},
    };
    for (const TabCase& c : cases) {
        // Cleared on each pass, so the count of 1 means each switch sets the menus exactly once.
        Host.Calls.clear();
        ASSERT_TRUE(Page->ShowTab(c.tab));
        EXPECT_EQ(Host.Calls.count("menus"), 1) << c.tab;
        EXPECT_EQ(MenuCaptions(), c.menus) << c.tab;
        if (!c.panels.isEmpty()) {
            EXPECT_EQ(Panels(), c.panels) << c.tab;
        }
        EXPECT_EQ(Page->findChild<QTabBar*>("TabSet")->currentIndex(), int(c.tab));
    }
    // The source status follows the caret and the text.
    Editor()->SetCaretXY(3, 2);
    EXPECT_EQ(Panels().mid(0, 2), (QStringList{"Col: 003", "Row: 002"}));
    Editor()->SetSelText("xyz");
    // The byte panel follows the text's length after the insertion.
    EXPECT_EQ(Panels().at(2), QString("%1 Bytes").arg(SourceText().size()));
}

TEST_F(PageViewsTest, GotoPreviewWindowTogglesBetweenEditorAndPreview) {
    // The item is looked up by object name in the first of the page's command menus.
    QAction* item = Page->Commands()->Menus().first()->findChild<QAction*>("MIPreviewPage");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), "Goto Preview Window");
    EXPECT_EQ(item->shortcut(), QKeySequence("Ctrl+F9"));
    item->trigger();
    EXPECT_EQ(Page->CurrentTab(), TFormChild::TabPreview);
    // On the Preview tab no page menu is shown; the page's own key goes back.
    QAction* back = Page->findChild<QAction*>("PreviewToggle");
    ASSERT_TRUE(back->isEnabled());
    back->trigger();
    EXPECT_EQ(Page->CurrentTab(), TFormChild::TabEdit);
    EXPECT_FALSE(back->isEnabled());  // two actions with one key would block each other
}

// ---- source commands -----------------------------------------------------------------------------

TEST_F(PageViewsTest, TagButtonsAndShiftEnterInsertTheirMarkup) {
    ASSERT_TRUE(Page->ShowTab(TFormChild::TabSource));
    Editor()->SetText("one word");
    // The template list and the tag toolbar both have seven entries, so buttons are addressed by
    // position.
    const QStringList templates = SourceView::TagTemplates();
    ASSERT_EQ(templates.size(), 7);
    const QList<QAction*> buttons = Page->Source()->TagToolBar()->actions();
    ASSERT_EQ(buttons.size(), 7);
    Editor()->setSelection(0, 4, 0, 8);  // "word"
    buttons.at(3)->trigger();            // strike-through
    EXPECT_EQ(SourceText(), "one <STRIKE>word</STRIKE>");
    // "one <STRIKE>word" is 16 characters, so the 1-based caret column 17 sits just before
    // "</STRIKE>".
    EXPECT_EQ(Editor()->CaretX(), 17);  // after the selection that went in

    Editor()->SetText("ab");
    // Column 2 of row 1 puts the caret between "a" and "b"; Shift+Enter inserts "<BR>" and two
    // line breaks there.
    Editor()->SetCaretXY(2, 1);
    Editor()->setFocus();
    QTest::keyClick(Editor(), Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(SourceText(), "a<BR>\n\nb");
}

TEST_F(PageViewsTest, EditHighlightingEditsTheSharedHtmlSchemeTheSourceShows) {
    ASSERT_TRUE(Page->ShowTab(TFormChild::TabSource));
    QMenu* edit = Page->Source()->Menus().at(0);
    QAction* item = edit->findChild<QAction*>("MIEditHighlighting");
    ASSERT_NE(item, nullptr);
    // Emitting aboutToShow runs the menu's enable update without opening it. With no scheme editor
    // registered, Edit Highlighting is disabled.
    emit edit->aboutToShow();
    EXPECT_FALSE(item->isEnabled()) << "no scheme editor registered";
    emit edit->aboutToHide();

    // The HTML scheme is one shared object, and the editor uses it directly.
    THighlightScheme& html = HighlightScheme(SchemeKind::Html);
    ASSERT_EQ(Editor()->Scheme(), &html);
    const SyntaxElement saved = html.Elements().first();
    TSynEdit* handed = nullptr;
    // The registered callback gets the source editor and changes the first element's foreground
    // through that editor's scheme.
    SetHighlightingEditor([&](TSynEdit& editor) {
        handed = &editor;
        SyntaxElement changed = editor.Scheme()->Elements().first();
        changed.foreground = QColor(1, 2, 3);
        editor.Scheme()->SetElement(0, changed);
        return true;
    });
    emit edit->aboutToShow();
    EXPECT_TRUE(item->isEnabled());
    emit edit->aboutToHide();
    item->trigger();
    // Unregisters the callback, and the element is restored at the end, because the scheme is
    // shared by other editors and tests.
    SetHighlightingEditor({});
    EXPECT_EQ(handed, Editor());
    ASSERT_NE(Editor()->lexer(), nullptr);
    // The change reaches the editor's lexer: the first style of that element now has the new
    // colour.
    EXPECT_EQ(Editor()->lexer()->color(saved.styles.first()), QColor(1, 2, 3));
    html.SetElement(0, saved);
}

// Font... changes this source view's font only: the HTML scheme it shares with every other editor
// keeps its own, and a later change of the scheme leaves the chosen font in place.
TEST_F(PageViewsTest, FontChangesThisSourceViewAndNotTheSharedScheme) {
    ASSERT_TRUE(Page->ShowTab(TFormChild::TabSource));
    THighlightScheme& html = HighlightScheme(SchemeKind::Html);
    ASSERT_NE(Editor()->lexer(), nullptr);
    QFont chosen(QStringLiteral("DejaVu Sans Mono"), 15);
    // The scripted prompter answers the font dialog with this font.
    Prompter->Fonts = {chosen};
    Page->Source()->Menus().at(0)->findChild<QAction*>("MISourceSetFont")->trigger();
    EXPECT_EQ(Editor()->EditorFont().pointSize(), 15);

    // A fresh editor given the HTML highlighting does not get the chosen size, so the font was not
    // stored in the shared scheme.
    TSynEdit other;
    ApplyHtmlHighlighting(other);
    EXPECT_NE(other.EditorFont().pointSize(), 15);
    const SyntaxElement saved = html.Elements().first();
    SyntaxElement changed = saved;
    changed.foreground = QColor(4, 5, 6);
    // Changing a scheme element afterwards must leave the chosen size both on the editor and on
    // the lexer style of that element.
    html.SetElement(0, changed);
    EXPECT_EQ(Editor()->EditorFont().pointSize(), 15);
    EXPECT_EQ(Editor()->lexer()->font(saved.styles.first()).pointSize(), 15);
    html.SetElement(0, saved);
}

TEST_F(PageViewsTest, FindNextAndReplaceSayCannotFindWhenNothingIsLeft) {
    ASSERT_TRUE(Page->ShowTab(TFormChild::TabSource));
    SourceView* source = Page->Source();
    Editor()->SetText("alpha beta gamma beta");
    QAction* findNext = source->Menus().at(1)->findChild<QAction*>("MISourceFindNext");
    // With no search text yet, Find Next opens the find dialog instead of searching.
    findNext->trigger();  // no search text yet: the find dialog opens
    EXPECT_TRUE(source->FindDialog()->isVisible());

    FindSettings settings;
    settings.text = "beta";
    source->FindDialog()->Fill(settings);
    source->FindDialog()->ButtonFindNext->click();
    EXPECT_EQ(Editor()->SelText(), "beta");
    findNext->trigger();
    // "alpha beta gamma beta" is 21 characters and the second "beta" fills columns 18 to 21, so
    // the caret after it is at column 22.
    EXPECT_EQ(Editor()->CaretX(), 22);  // the second one
    findNext->trigger();
    // A third Find Next finds nothing further and reports it once with the search text quoted.
    EXPECT_EQ(Prompter->Texts("information"), QStringList{"Cannot find \"beta\""});

    settings.text = "delta";
    settings.replacement = "x";
    source->ReplaceDialog()->Fill(settings);
    // Replace All with a text that is not there reports the same kind of message and leaves the
    // text unchanged.
    source->ReplaceDialog()->ButtonReplaceAll->click();
    EXPECT_EQ(Prompter->Texts("information").last(), "Cannot find \"delta\"");
    EXPECT_EQ(SourceText(), "alpha beta gamma beta");
}

TEST_F(PageViewsTest, F1ShowsTheWordsReferencePageInTheHelpWindow) {
    // Redirects the program folders into a temporary folder, so the reference pages written below
    // are the ones the help looks up.
    const test::ScopedFilePlaces places;
    const test::TempFolder& folder = places.Folder();
    folder.Write("program/reference/tables/td.html",
                 "<html><head><title>TD</title></head><body>cell</body></html>");
    // A second reference page exists for "p", so the lookup must use the word at the caret and not
    // the first tag in the line.
    folder.Write("program/reference/block/p.html",
                 "<html><head><title>P</title></head><body>p</body></html>");
    ASSERT_TRUE(Page->ShowTab(TFormChild::TabSource));
    Editor()->SetText("<p><td>x</td>");
    // Column 6 of "<p><td>x</td>" is the "d" of "td". F1 selects the whole word under the caret.
    Editor()->SetCaretXY(6, 1);  // in "td"
    QTest::keyClick(Editor(), Qt::Key_F1);
    EXPECT_EQ(Editor()->SelText(), "td");
    TFormHelp& help = HelpWindow();
    EXPECT_EQ(help.HomePage(), folder.Path("program/reference/tables/td.html"));
    EXPECT_TRUE(help.isVisible());
    // The window title is built from the reference page's <title>, so it is polled until the page
    // has loaded.
    QTRY_COMPARE_WITH_TIMEOUT(help.windowTitle(), QString("Plovane - [TD]"), 10000);
    EXPECT_TRUE(help.windowFlags() & Qt::WindowStaysOnTopHint);
    // The test deletes the help window it was handed before it ends.
    delete &help;
}

TEST_F(PageViewsTest, SourceEditMenuFollowsTheEditorState) {
    ASSERT_TRUE(Page->ShowTab(TFormChild::TabSource));
    QMenu* edit = Page->Source()->Menus().first();
    const auto item = [&](const char* name) { return edit->findChild<QAction*>(name); };
    // Emits aboutToShow to run the menu's enable update, then reads the three items as a list,
    // with a blank entry for each disabled one.
    const auto opened = [&] {
        emit edit->aboutToShow();
        return QStringList{item("MISourceUndo")->isEnabled() ? "undo" : "",
                           item("MISourceCut")->isEnabled() ? "cut" : "",
                           item("MISourceSelectAll")->isEnabled() ? "all" : ""};
    };
    Editor()->setFocus();
    // setFocus may take effect only later, so the test waits until the editor reports focus.
    QTRY_VERIFY(Editor()->Focused());
    // Right after focusing there is nothing to undo and no selection, so only Select All is
    // enabled.
    EXPECT_EQ(opened(), (QStringList{"", "", "all"}));
    Editor()->SetSelText("typed");
    Editor()->SelectAll();
    EXPECT_EQ(opened(), (QStringList{"undo", "cut", "all"}));
    // Moving focus to another widget disables Undo and Cut even with a selection and history
    // present.
    Page->findChild<QWidget*>("ButtonDummy")->setFocus();  // without the focus, only Select All
    EXPECT_EQ(opened(), (QStringList{"", "", "all"}));
    emit edit->aboutToHide();

    Editor()->setFocus();
    Editor()->SetText("x");
    Editor()->SelectAll();
    // With "x" selected, the time/date item replaces the selection. The inserted text ends with a
    // space and today's date in the system's short format.
    item("MISourceTimeDate")->trigger();
    const QLocale locale = QLocale::system();
    const QString date = locale.toString(QDate::currentDate(), QLocale::ShortFormat);
    EXPECT_TRUE(SourceText().endsWith(" " + date)) << SourceText().toStdString();
    EXPECT_FALSE(SourceText().contains('x'));
}

// ---- preview -------------------------------------------------------------------------------------

struct BaseCase {
    const char* name;
    const char* html;
    // An empty base means the page has no folder of its own; the HTML must then come back
    // unchanged.
    const char* base;
    const char* expected;
};

class WithBaseAddressTest : public ::testing::TestWithParam<BaseCase> {};

TEST_P(WithBaseAddressTest, PutsTheBaseIntoTheDocumentsOwnHead) {
    const BaseCase& c = GetParam();
    // WithBaseAddress returns the HTML with a base element added to its head, or the HTML
    // unchanged as the cases below show.
    EXPECT_EQ(WithBaseAddress(c.html, c.base), QString(c.expected));
}

// Cases cover the following: a quoted ">" inside a HEAD attribute; upper case; "<head>" text
// inside a comment; no head, where the base goes right before <body>; local paths turned into file
// URLs with a space as %20, a quote as %22 and & escaped as &amp;; web addresses kept as given;
// and a page's own BASE, which is left alone.
INSTANTIATE_TEST_SUITE_P(
    Pages, WithBaseAddressTest,
    ::testing::Values(
        BaseCase{"AfterTheHeadTag", "<html><head><title>t</title></head><body></body></html>", "/site/",
                 "<html><head><base href=\"file:///site/\"><title>t</title></head><body></body></html>"},
        BaseCase{
            "HeadWithAttributesAndCase", "<!DOCTYPE html>\n<HTML><HEAD profile=\"a>b\">\n</HEAD></HTML>",
            "/site/",
            "<!DOCTYPE html>\n<HTML><HEAD profile=\"a>b\"><base href=\"file:///site/\">\n</HEAD></HTML>"},
        BaseCase{
            "CommentsAndDeclarationsPassedOver",
            "<?xml version=\"1.0\"?><!-- <head> --><html><head></head></html>", "/s/",
            "<?xml version=\"1.0\"?><!-- <head> --><html><head><base href=\"file:///s/\"></head></html>"},
        BaseCase{"NoHeadGoesBeforeTheFirstElement", "<html>\n<body><p>x</p></body></html>", "/s/",
                 "<html>\n<base href=\"file:///s/\"><body><p>x</p></body></html>"},
        BaseCase{"EncodedAndEscaped", "<head></head>", "/my site/a&\"b/",
                 "<head><base href=\"file:///my%20site/a&amp;%22b/\"></head>"},
        BaseCase{"WebAddress", "<head></head>", "http://example.com/d/",
                 "<head><base href=\"http://example.com/d/\"></head>"},
        BaseCase{"ANewPageHasNoBase", "<head></head>", "", "<head></head>"},
        BaseCase{"ThePagesOwnBaseStays", "<head><BASE HREF=\"http://x/\"></head>", "/s/",
                 "<head><BASE HREF=\"http://x/\"></head>"}),
    [](const ::testing::TestParamInfo<BaseCase>& info) { return std::string(info.param.name); });

// Temporary preview files go to the redirected program folder.
TEST(PreviewFileTest, IsWrittenInTheDeclaredCharset) {
    const test::ScopedFilePlaces places;
    const struct {
        const char* html;
        QByteArray bytes;
    } cases[] = {
        {"<meta http-equiv=Content-Type content=\"text/html; charset=iso-8859-1\">caf\u00e9 \u20ac",
         "<meta http-equiv=Content-Type content=\"text/html; charset=iso-8859-1\">caf\xe9 &#8364;"},
        {"<META charset='UTF-8'>caf\u00e9", "<META charset='UTF-8'>caf\xc3\xa9"},
    };
    for (const auto& c : cases) {
        const QString written = WritePreviewFile(QString::fromUtf8(c.html));
        // Both cases are written to the same Temp1.html, so the file is reused from one preview to
        // the next.
        EXPECT_EQ(written, places.Places().programFolder + "/Temp1.html");
        EXPECT_EQ(places.Folder().Read("program/Temp1.html"), c.bytes);
    }
}

TEST(PreviewFileTest, MovesOnToTheNextTemporaryFileWhenOneCannotBeWritten) {
    const test::ScopedFilePlaces places;
    const QString folder = places.Places().programFolder;
    // A folder with the file's name cannot be opened as a file, so writing moves on to Temp2.html.
    QDir().mkpath(folder + "/Temp1.html");  // a folder in its place: no program can write it
    EXPECT_EQ(WritePreviewFile("<p>x</p>"), folder + "/Temp2.html");
    QFile::remove(folder + "/Temp2.html");
    // With Temp1 to Temp3 all blocked, WritePreviewFile throws AbortCommand, and its message names
    // Temp3.html.
    QDir().mkpath(folder + "/Temp2.html");
    QDir().mkpath(folder + "/Temp3.html");
    try {
        WritePreviewFile("<p>x</p>");
        FAIL() << "no temporary file could be written, yet no error";
    } catch (const AbortCommand& e) {
        EXPECT_TRUE(e.Text().startsWith(QString("Cannot create file \"%1/Temp3.html\".").arg(folder)))
            << e.Text().toStdString();
    }
}

class PreviewTest : public PageViewsTest {
protected:
    // Google Test constructs the fixture before calling SetUp, so these file places are in effect
    // before the page is built.
    test::ScopedFilePlaces Places;
    // Switches to the preview and waits until it shows the page.
    void ShowPreview() {
        ASSERT_TRUE(Page->ShowTab(TFormChild::TabPreview));
        TEmbeddedWB* browser = Page->Preview()->Browser();
        // Polls for up to ten seconds until the preview browser is idle and has a document.
        QTRY_VERIFY_WITH_TIMEOUT(!browser->Busy() && browser->Document(), 10000);
    }
    QByteArray TempFile() const { return Places.Folder().Read("program/Temp1.html"); }
    // The first picture's width once loaded (0 when missing), -1 while loading.
    int ImageWidth() {
        // Returns -1 while the picture loads, so polling keeps waiting. A picture that failed to
        // load is complete with naturalWidth 0.
        return Page->Preview()
            ->Browser()
            ->Bridge()
            .Evaluate("document.images[0].complete ? document.images[0].naturalWidth : -1")
            .toInt();
    }
};

TEST_F(PreviewTest, ASavedPageFindsItsPicturesThroughTheBase) {
    // A 7 by 5 picture saved next to the page; its width 7 is what proves the preview found it.
    QImage picture(7, 5, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(Site.Path("pic.png")));
    Open("<html><head><title>p</title></head><body><img src=\"pic.png\"></body></html>");
    ShowPreview();
    // The base is the site folder as an encoded file URL with a trailing slash, placed right after
    // <head>.
    EXPECT_TRUE(TempFile().contains(
        "<head><base href=\"" + QUrl::fromLocalFile(Site.Root() + "/").toEncoded() + "\"><title>p</title>"))
        << TempFile().toStdString();
    EXPECT_EQ(TempFile().count("<html"), 1);  // no second HTML element around the document
    QTRY_COMPARE_WITH_TIMEOUT(ImageWidth(), 7, 10000);
}

TEST_F(PreviewTest, ANewPageHasNoBaseAndMissesRelativePictures) {
    // Set without a file behind it, so the page has no folder and no base.
    DesignSetHTML(Page->Design(), "<html><head></head><body><img src=\"pic.png\"></body></html>", false);
    ShowPreview();
    EXPECT_FALSE(TempFile().contains("<base"));
    // Width 0 means the relative picture was tried and not found.
    QTRY_COMPARE_WITH_TIMEOUT(ImageWidth(), 0, 10000);
}

TEST_F(PreviewTest, FixedSizesAreCentredAndFullSizeFills) {
    ShowPreview();
    PreviewView* preview = Page->Preview();
    EXPECT_EQ(preview->PreviewSize(), "Full Size");
    QScrollArea* box = preview->ScrollBox();
    // At Full Size the panel takes the scroll box viewport's size.
    QTRY_COMPARE(preview->Panel()->size(), box->viewport()->size());

    preview->SetPreviewSize("640x480");
    QTRY_COMPARE(preview->Panel()->size(), QSize(640, 480));
    EXPECT_EQ(box->frameShadow(), QFrame::Sunken);
    const QSize client = box->viewport()->size();
    // A fixed size smaller than the viewport is centred, never at a negative offset. Example: a
    // viewport 880 wide puts the panel at x = (880 - 640) / 2 = 120.
    EXPECT_EQ(preview->Panel()->pos(),
              QPoint(qMax((client.width() - 640) / 2, 0), qMax((client.height() - 480) / 2, 0)));

    // Larger than the viewport, the panel starts at the corner (offset clamped to 0) and moves
    // with the scroll bars: a horizontal scroll of 30 puts it at x = -30.
    preview->SetPreviewSize("1024x768");  // larger than the box: from its corner, scrolled
    QTRY_COMPARE(preview->Panel()->size(), QSize(1024, 768));
    box->horizontalScrollBar()->setValue(30);
    EXPECT_EQ(preview->Panel()->x(), -30);
}

}  // namespace
}  // namespace plovane
