/*
 * Tests TSynEdit, the QScintilla-based source editor, together with ApplyHtmlHighlighting,
 * SearchReplace and InsertTagTemplate. The first group covers one behaviour per test: text round
 * trips, undo grouping, one-based caret columns counted in UTF-16 units, the word at the caret,
 * the modified flag, HTML styles and the status signal. The second group is table-driven. Load
 * turns marked text into editor state, and State reads the state back as marked text. Both convert
 * between QString indices and the UTF-8 byte positions Scintilla uses, so a case reads as plain
 * text with "|" and "[ ]".
 */
#include <Qsci/qscilexerhtml.h>
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "components/SynEdit.h"
#include "components/TagTemplate.h"
#include "support/QtPrinters.h"

namespace plovane {
namespace {

using Options = TSynEdit::SearchOptions;

// Selects [start, end) given as QString positions of the text.
void Select(TSynEdit& editor, int start, int end) {
    // Scintilla positions are byte offsets, so each QString index becomes the UTF-8 length of the
    // text before it; for example, index 1 after "Ä" becomes byte 2.
    const QString text = editor.Text();
    const auto bytes = [&](int at) { return static_cast<long>(text.left(at).toUtf8().size()); };
    // The anchor goes at start and the caret at end, so a selection always ends at its caret, as
    // Load and State assume.
    editor.SendScintilla(QsciScintillaBase::SCI_SETSEL, bytes(start), bytes(end));
}

// The text mixes a surrogate-pair emoji, CRLF, a lone CR, LF and an embedded NUL; Text must return
// every one unchanged, and SetText leaves the caret at column 1, row 1.
TEST(SynEditTest, TextRoundTripKeepsEveryCharacterAndLineBreak) {
    TSynEdit editor;
    const QString text =
        QStringLiteral("<p>Å ß € \U0001F600 日本</p>\r\nline\rcr\nlf") + QChar(0) + "after nul";
    editor.SetText(text);
    EXPECT_EQ(editor.Text(), text);
    EXPECT_EQ(editor.CaretX(), 1);
    EXPECT_EQ(editor.CaretY(), 1);
}

// SetText must bypass read-only and leave exactly one undo step, which restores "first" after
// ClearUndo; read-only is cleared only so that Undo can run.
TEST(SynEditTest, SetTextIsOneUndoStepAndWorksWhenReadOnly) {
    TSynEdit editor;
    editor.SetText("first");
    editor.ClearUndo();
    editor.setReadOnly(true);
    editor.SetText("second");
    EXPECT_EQ(editor.Text(), "second");
    EXPECT_TRUE(editor.isReadOnly());
    editor.setReadOnly(false);
    editor.Undo();
    EXPECT_EQ(editor.Text(), "first");
}

// Columns and rows are one-based, and columns count UTF-16 units of the line, not bytes.
TEST(SynEditTest, CaretColumnAndRowCountCharactersOfTheLine) {
    TSynEdit editor;
    editor.SetText("ab\nÄö€x\n\U0001F600z");
    // Column 4 on row 2 falls after "Äö€", which is three units but seven bytes, so the inserted
    // "|" lands before "x".
    editor.SetCaretXY(4, 2);
    EXPECT_EQ(editor.CaretX(), 4);
    EXPECT_EQ(editor.CaretY(), 2);
    editor.SetSelText("|");
    EXPECT_EQ(editor.Text(), "ab\nÄö€|x\n\U0001F600z");

    // Row 3 starts with an emoji worth two units, so column 3 is the first position after it.
    editor.SetCaretXY(3, 3);  // after the two UTF-16 units of the emoji
    EXPECT_EQ(editor.CaretX(), 3);
    // "😀z" is three units long, so any larger column clamps to 4 and any larger row clamps to the
    // last row.
    editor.SetCaretXY(99, 99);  // clamped to the end of the last line
    EXPECT_EQ(editor.CaretX(), 4);
    EXPECT_EQ(editor.CaretY(), 3);
    // Zero is clamped up to the first column and row.
    editor.SetCaretXY(0, 0);
    EXPECT_EQ(editor.CaretX(), 1);
    EXPECT_EQ(editor.CaretY(), 1);
}

TEST(SynEditTest, SelectionTextAndReplacementAreOneUndoStep) {
    TSynEdit editor;
    editor.SetText("one two three");
    editor.ClearUndo();
    EXPECT_FALSE(editor.SelAvail());
    // QString range 4..7 covers "two".
    Select(editor, 4, 7);
    EXPECT_TRUE(editor.SelAvail());
    EXPECT_EQ(editor.SelText(), "two");
    editor.SetSelText("zwei");
    EXPECT_EQ(editor.Text(), "one zwei three");
    // "zwei" starts at index 4 and ends at index 8, so the caret lands on column 9 with no
    // selection left.
    EXPECT_EQ(editor.CaretX(), 9);
    EXPECT_FALSE(editor.SelAvail());
    editor.Undo();
    EXPECT_EQ(editor.Text(), "one two three");
    // ClearUndo removed the SetText step, so only the replacement was recorded, and undoing it
    // leaves one redo.
    EXPECT_FALSE(editor.CanUndo());
    EXPECT_TRUE(editor.CanRedo());
}

TEST(SynEditTest, WordAtCaretFindsTheWordTheCaretIsInOrTouches) {
    TSynEdit editor;
    editor.SetText("<TABLE border=1>");
    // In "<TABLE border=1>", column 2 touches the word's start, 4 is inside it and 7 touches its
    // end.
    for (const int x : {2, 4, 7}) {
        editor.SetCaretXY(x, 1);
        EXPECT_EQ(editor.WordAtCaret(), "TABLE") << x;
    }
    // Column 15 is index 14, the "1"; "=" is not a word character, so only the following word
    // counts.
    editor.SetCaretXY(15, 1);  // between "=" and "1"
    EXPECT_EQ(editor.WordAtCaret(), "1");
    editor.SetText("a  b");
    // Column 3 sits between two spaces and touches no word, so the result is empty.
    editor.SetCaretXY(3, 1);
    EXPECT_EQ(editor.WordAtCaret(), "");
    // Non-ASCII letters, "_" and digits all count as word characters.
    editor.SetText("x naïve_1 y");
    editor.SetCaretXY(5, 1);
    editor.SelectWordAtCaret();
    EXPECT_EQ(editor.SelText(), "naïve_1");
}

TEST(SynEditTest, ClearUndoEmptiesBothListsAndKeepsTheModifiedFlag) {
    TSynEdit editor;
    editor.SetText("abc");
    editor.SetModified(false);
    EXPECT_FALSE(editor.Modified());
    // Column 4 is the end of "abc"; the two insertions are separate undo steps, and undoing "e"
    // leaves "abcd" with one redo.
    editor.SetCaretXY(4, 1);
    editor.SetSelText("d");
    editor.SetSelText("e");
    editor.Undo();
    ASSERT_TRUE(editor.CanUndo());
    ASSERT_TRUE(editor.CanRedo());
    EXPECT_TRUE(editor.Modified());

    // ClearUndo drops both lists but must not mark the text as saved.
    editor.ClearUndo();
    EXPECT_FALSE(editor.CanUndo());
    EXPECT_FALSE(editor.CanRedo());
    EXPECT_TRUE(editor.Modified());
    EXPECT_EQ(editor.Text(), "abcd");

    // A clean document also stays clean through ClearUndo.
    editor.SetModified(false);
    EXPECT_FALSE(editor.Modified());
    editor.ClearUndo();
    EXPECT_FALSE(editor.Modified());
    // The flag can be raised without any edit.
    editor.SetModified(true);
    EXPECT_TRUE(editor.Modified());
}

TEST(SynEditTest, HtmlHighlightingKnowsTagsInAnyCaseAndFollowsTheFont) {
    TSynEdit editor;
    ApplyHtmlHighlighting(editor);
    editor.SetText("<TABLE Border=1><tablex>");
    // Scintilla styles text lazily while painting; colouring 0..-1 styles the whole document now,
    // so SCI_GETSTYLEAT reads final styles.
    editor.SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0, -1L);
    const auto styleAt = [&](long pos) {
        return editor.SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, pos);
    };
    // Position 1 is in "TABLE" (upper case), position 8 is in "Border", and position 18 is in
    // "tablex", which is not a known tag.
    EXPECT_EQ(styleAt(1), QsciLexerHTML::Tag);
    EXPECT_EQ(styleAt(8), QsciLexerHTML::Attribute);
    EXPECT_EQ(styleAt(18), QsciLexerHTML::UnknownTag);

    QsciLexer* lexer = editor.lexer();
    ASSERT_NE(lexer, nullptr);
    // Every style the lexer describes must have white paper and text darker than lightness 200;
    // unused style numbers have empty descriptions and are skipped.
    for (int style = 0; style < 128; ++style) {
        if (lexer->description(style).isEmpty()) continue;
        EXPECT_EQ(lexer->paper(style), QColor(Qt::white)) << style;
        EXPECT_LT(lexer->color(style).lightness(), 200) << style;
    }
    EXPECT_EQ(lexer->font(QsciLexerHTML::Tag).family(), "Courier New");
    // A new editor font must reach the lexer's styles, not only the editor.
    editor.SetEditorFont(QFont("Liberation Mono", 14));
    EXPECT_EQ(lexer->font(QsciLexerHTML::Tag).pointSize(), 14);
    EXPECT_EQ(editor.EditorFont().pointSize(), 14);
}

TEST(SynEditTest, StatusChangesOnCaretTextAndModifiedState) {
    TSynEdit editor;
    editor.SetText("abc\ndef");
    // The spy is cleared after each step, so each check counts only the signals that step caused.
    QSignalSpy spy(&editor, &TSynEdit::StatusChanged);
    editor.SetCaretXY(2, 2);
    EXPECT_GT(spy.count(), 0);
    spy.clear();
    editor.SetSelText("x");
    EXPECT_GT(spy.count(), 0);
    spy.clear();
    editor.SetModified(false);
    EXPECT_GT(spy.count(), 0);
}

}  // namespace
}  // namespace plovane

namespace plovane {
namespace {

// Editor state as text: "|" marks the caret; "[" and "]" mark a selection (caret at its end).
void Load(TSynEdit& editor, QString marked) {
    // Case strings hold either "[ ]" or "|", never both.
    const int open = marked.indexOf('[');
    const int close = marked.indexOf(']');
    int caret = marked.indexOf('|');
    if (open >= 0) {
        // "]" follows "[", so it is removed first, which keeps the index of "[" valid.
        marked.remove(close, 1).remove(open, 1);
    } else {
        marked.remove(caret, 1);
    }
    editor.SetText(marked);
    // Dropping the SetText step leaves the call under test as the only undo history, which the
    // undo checks in the suites rely on.
    editor.ClearUndo();
    // Removing "[" moved "]" one place left; for "one [cat], …", open 4 and close 8 select 4..7,
    // which is "cat".
    if (open >= 0)
        Select(editor, open, close - 1);
    else
        Select(editor, caret, caret);
}

QString State(TSynEdit& editor) {
    const QByteArray bytes = editor.Text().toUtf8();
    // This is the inverse of Select's conversion: a byte position becomes the QString length of
    // the decoded UTF-8 prefix.
    const auto at = [&](long pos) { return static_cast<int>(QString::fromUtf8(bytes.left(pos)).size()); };
    const int start = at(editor.SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART));
    const int end = at(editor.SendScintilla(QsciScintillaBase::SCI_GETSELECTIONEND));
    QString text = editor.Text();
    // An empty selection is shown as a caret mark only.
    if (start == end) return text.insert(start, '|');
    // "]" is inserted first so that the start index stays correct.
    return text.insert(end, ']').insert(start, '[');
}

struct SearchCase {
    const char* name;
    const char* before;  // marked as for Load
    const char* search;
    const char* replacement;
    Options options;
    int hits;
    const char* after;  // marked as by State
};

// Each flag passed as a pointer to a bool member is set; all other fields keep their defaults.
Options Opt(std::initializer_list<bool Options::*> flags) {
    Options options;
    for (const auto flag : flags) options.*flag = true;
    return options;
}

class SearchReplaceTest : public ::testing::TestWithParam<SearchCase> {};

// The table expects a plain find to search forward from the selection end, ignore case (also
// beyond ASCII) and not wrap, returning 0 past the last hit. Backwards searches start before the
// selection, and entireScope starts at the document start. Replace changes the selected or first
// hit and then selects the next hit. Replace-all counts its hits, is not re-matched by
// replacements containing the search text, and leaves the caret after the last replacement, or
// before it when going backwards.
TEST_P(SearchReplaceTest, FindsReplacesAndPlacesTheSelection) {
    const SearchCase& c = GetParam();
    TSynEdit editor;
    Load(editor, QString::fromUtf8(c.before));
    const QString original = editor.Text();
    EXPECT_EQ(editor.SearchReplace(QString::fromUtf8(c.search), QString::fromUtf8(c.replacement), c.options),
              c.hits);
    EXPECT_EQ(State(editor), QString::fromUtf8(c.after));
    // One undo must restore the original and leave nothing further to undo, so all replacements of
    // one call form a single step.
    if (c.hits > 0 && (c.options.replace || c.options.replaceAll)) {
        editor.Undo();  // every replacement of the call in one step
        EXPECT_EQ(editor.Text(), original);
        EXPECT_FALSE(editor.CanUndo());
    }
}

// "one cat, Cat. concat cat": a hit, a hit of another case, one inside a word, one at the end.
INSTANTIATE_TEST_SUITE_P(
    Table, SearchReplaceTest,
    ::testing::Values(
        SearchCase{
            "FindFromCaret", "|one cat, Cat. concat cat", "cat", "", {}, 1, "one [cat], Cat. concat cat"},
        SearchCase{"FindNextIgnoresCase",
                   "one [cat], Cat. concat cat",
                   "cat",
                   "",
                   {},
                   1,
                   "one cat, [Cat]. concat cat"},
        SearchCase{"FindMatchCase", "one [cat], Cat. concat cat", "cat", "", Opt({&Options::matchCase}), 1,
                   "one cat, Cat. con[cat] cat"},
        SearchCase{"FindWholeWord", "one [cat], Cat. concat cat", "cat", "",
                   Opt({&Options::matchCase, &Options::wholeWord}), 1, "one cat, Cat. concat [cat]"},
        SearchCase{"FindBackwardsFromEnd", "one cat, Cat. concat cat|", "cat", "", Opt({&Options::backwards}),
                   1, "one cat, Cat. concat [cat]"},
        SearchCase{"FindBackwardsSkipsSelection", "one cat, Cat. concat [cat]", "cat", "",
                   Opt({&Options::backwards}), 1, "one cat, Cat. con[cat] cat"},
        SearchCase{"FindEntireScope", "one cat, Cat. concat cat|", "cat", "", Opt({&Options::entireScope}), 1,
                   "one [cat], Cat. concat cat"},
        SearchCase{
            "FindPastLastHit", "one cat, Cat. concat [cat]", "cat", "", {}, 0, "one cat, Cat. concat [cat]"},
        SearchCase{"NotFound", "one |cat, Cat. concat cat", "dog", "x", Opt({&Options::replaceAll}), 0,
                   "one |cat, Cat. concat cat"},
        SearchCase{"EmptySearchText", "|one cat", "", "x", Opt({&Options::replaceAll}), 0, "|one cat"},
        SearchCase{"FindIgnoresCaseBeyondAscii", "|ÄBC äbc", "äbc", "", {}, 1, "[ÄBC] äbc"},
        SearchCase{"ReplaceOneSelectsNextHit", "|one cat, Cat. concat cat", "cat", "dog",
                   Opt({&Options::replace, &Options::matchCase}), 1, "one dog, Cat. con[cat] cat"},
        SearchCase{"ReplaceOneTakesSelectedHit", "one cat, [Cat]. concat cat", "cat", "dog",
                   Opt({&Options::replace}), 1, "one cat, dog. con[cat] cat"},
        SearchCase{"ReplaceOneBackwards", "one cat, Cat. concat cat|", "cat", "dog",
                   Opt({&Options::replace, &Options::backwards, &Options::wholeWord}), 1,
                   "one cat, [Cat]. concat dog"},
        SearchCase{"ReplaceOneLastHit", "one cat, Cat. concat |cat", "cat", "dog", Opt({&Options::replace}),
                   1, "one cat, Cat. concat dog|"},
        SearchCase{"ReplaceAll", "|one cat, Cat. concat cat", "cat", "dog", Opt({&Options::replaceAll}), 4,
                   "one dog, dog. condog dog|"},
        SearchCase{"ReplaceAllWholeWordMatchCase", "|one cat, Cat. concat cat", "cat", "dog",
                   Opt({&Options::replaceAll, &Options::wholeWord, &Options::matchCase}), 2,
                   "one dog, Cat. concat dog|"},
        SearchCase{"ReplaceAllWithTextHoldingSearch", "|one cat, Cat. concat cat", "cat", "cats",
                   Opt({&Options::replaceAll}), 4, "one cats, cats. concats cats|"},
        SearchCase{"ReplaceAllWithTextHoldingSearchBackwards", "one cat, Cat. concat cat|", "cat", "xcat",
                   Opt({&Options::replaceAll, &Options::backwards}), 4, "one |xcat, xcat. conxcat xcat"},
        SearchCase{"ReplaceAllFromCaretOnward", "one cat, Cat. |concat cat", "cat", "dog",
                   Opt({&Options::replaceAll}), 2, "one cat, Cat. condog dog|"},
        SearchCase{"ReplaceAllBackwardsFromCaret", "one cat, Cat. |concat cat", "CAT", "dog",
                   Opt({&Options::replaceAll, &Options::backwards}), 2, "one |dog, dog. concat cat"},
        SearchCase{"ReplaceAllByNothing", "|one cat, Cat. concat cat", "cat", "", Opt({&Options::replaceAll}),
                   4, "one , . con |"},
        SearchCase{"ReplaceAllEntireScope", "one cat, Cat. concat cat|", "cat", "dog",
                   Opt({&Options::replaceAll, &Options::entireScope}), 4, "one dog, dog. condog dog|"}),
    [](const auto& info) { return std::string(info.param.name); });

// With read-only set, replace-all must change nothing and report 0 hits, while a plain find still
// reports 1.
TEST(SearchReplaceTest, ReplacingInAReadOnlyEditorChangesNothing) {
    TSynEdit editor;
    Load(editor, "|cat cat");
    editor.setReadOnly(true);
    EXPECT_EQ(editor.SearchReplace("cat", "dog", Opt({&Options::replaceAll})), 0);
    EXPECT_EQ(editor.Text(), "cat cat");
    EXPECT_EQ(editor.SearchReplace("cat", "", {}), 1);
}

struct TemplateCase {
    const char* name;
    const char* before;
    const char* templ;
    const char* after;
};

class InsertTagTemplateTest : public ::testing::TestWithParam<TemplateCase> {};

// Each "?" in the template takes the selection, and the caret ends after the first filled-in
// selection. Without a "?", the caret ends after a template ending in a line break and otherwise
// stays before the insertion. One undo must restore the original text.
TEST_P(InsertTagTemplateTest, WrapsTheSelectionAndPlacesTheCaret) {
    const TemplateCase& c = GetParam();
    TSynEdit editor;
    Load(editor, QString::fromUtf8(c.before));
    const QString original = editor.Text();
    InsertTagTemplate(editor, QString::fromUtf8(c.templ));
    EXPECT_EQ(State(editor), QString::fromUtf8(c.after));
    editor.Undo();
    EXPECT_EQ(editor.Text(), original);
}

INSTANTIATE_TEST_SUITE_P(
    Table, InsertTagTemplateTest,
    ::testing::Values(
        TemplateCase{"Selection", "x [abc] y", "<B>?</B>", "x <B>abc|</B> y"},
        TemplateCase{"NoSelection", "x | y", "<B>?</B>", "x <B>|</B> y"},
        TemplateCase{"NonAsciiSelection", "[日本\U0001F600]", "<I>?</I>", "<I>日本\U0001F600|</I>"},
        TemplateCase{"TwoLineSelection", "[ab\ncd]", "<B>?</B>", "<B>ab\ncd|</B>"},
        TemplateCase{"MailTo", "[info]", "<A href=\"mailto:?\">Email Me</A>",
                     "<A href=\"mailto:info|\">Email Me</A>"},
        TemplateCase{"QuestionMarkInFilledName", "[t]", "<A name=\"a?b\">?</A>", "<A name=\"at|b\">t</A>"},
        TemplateCase{"TwoLineTemplate", "[s]",
                     "<APPLET code=\"a.class\" width=100 height=100 align=bottom>\n?</APPLET>",
                     "<APPLET code=\"a.class\" width=100 height=100 align=bottom>\ns|</APPLET>"},
        TemplateCase{"NoMarkEndingInLineBreak", "a[b]c", "<TABLE></TABLE>\n", "a<TABLE></TABLE>\n|c"},
        TemplateCase{"NoMarkStopsAtLineStart", "ab|", "<HR>", "ab|<HR>"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace plovane
