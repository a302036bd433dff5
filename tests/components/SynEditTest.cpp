#include <gtest/gtest.h>

#include <QSignalSpy>

#include "components/SynEdit.h"
#include "components/TagTemplate.h"

namespace plovane {
namespace {

using Options = TSynEdit::SearchOptions;

// Selects [start, end) given as QString positions of the text.
void Select(TSynEdit& editor, int start, int end) {
    const QString text = editor.Text();
    const auto bytes = [&](int at) { return static_cast<long>(text.left(at).toUtf8().size()); };
    editor.SendScintilla(QsciScintillaBase::SCI_SETSEL, bytes(start), bytes(end));
}

TEST(SynEditTest, TextRoundTripKeepsEveryCharacterAndLineBreak) {
    TSynEdit editor;
    const QString text =
        QStringLiteral("<p>Å ß € \U0001F600 日本</p>\r\nline\rcr\nlf") + QChar(0) + "after nul";
    editor.SetText(text);
    EXPECT_EQ(editor.Text(), text);
    EXPECT_EQ(editor.CaretX(), 1);
    EXPECT_EQ(editor.CaretY(), 1);
}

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

TEST(SynEditTest, CaretColumnAndRowCountCharactersOfTheLine) {
    TSynEdit editor;
    editor.SetText("ab\nÄö€x\n\U0001F600z");
    editor.SetCaretXY(4, 2);
    EXPECT_EQ(editor.CaretX(), 4);
    EXPECT_EQ(editor.CaretY(), 2);
    editor.SetSelText("|");
    EXPECT_EQ(editor.Text(), "ab\nÄö€|x\n\U0001F600z");

    editor.SetCaretXY(3, 3);  // after the two UTF-16 units of the emoji
    EXPECT_EQ(editor.CaretX(), 3);
    editor.SetCaretXY(99, 99);  // clamped to the end of the last line
    EXPECT_EQ(editor.CaretX(), 4);
    EXPECT_EQ(editor.CaretY(), 3);
    editor.SetCaretXY(0, 0);
    EXPECT_EQ(editor.CaretX(), 1);
    EXPECT_EQ(editor.CaretY(), 1);
}

TEST(SynEditTest, SelectionTextAndReplacementAreOneUndoStep) {
    TSynEdit editor;
    editor.SetText("one two three");
    editor.ClearUndo();
    EXPECT_FALSE(editor.SelAvail());
    Select(editor, 4, 7);
    EXPECT_TRUE(editor.SelAvail());
    EXPECT_EQ(editor.SelText(), "two");
    editor.SetSelText("zwei");
    EXPECT_EQ(editor.Text(), "one zwei three");
    EXPECT_EQ(editor.CaretX(), 9);
    EXPECT_FALSE(editor.SelAvail());
    editor.Undo();
    EXPECT_EQ(editor.Text(), "one two three");
    EXPECT_FALSE(editor.CanUndo());
    EXPECT_TRUE(editor.CanRedo());
}

TEST(SynEditTest, WordAtCaretFindsTheWordTheCaretIsInOrTouches) {
    TSynEdit editor;
    editor.SetText("<TABLE border=1>");
    for (const int x : {2, 4, 7}) {
        editor.SetCaretXY(x, 1);
        EXPECT_EQ(editor.WordAtCaret(), "TABLE") << x;
    }
    editor.SetCaretXY(15, 1);  // between "=" and "1"
    EXPECT_EQ(editor.WordAtCaret(), "1");
    editor.SetText("a  b");
    editor.SetCaretXY(3, 1);
    EXPECT_EQ(editor.WordAtCaret(), "");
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
    editor.SetCaretXY(4, 1);
    editor.SetSelText("d");
    editor.SetSelText("e");
    editor.Undo();
    ASSERT_TRUE(editor.CanUndo());
    ASSERT_TRUE(editor.CanRedo());
    EXPECT_TRUE(editor.Modified());

    editor.ClearUndo();
    EXPECT_FALSE(editor.CanUndo());
    EXPECT_FALSE(editor.CanRedo());
    EXPECT_TRUE(editor.Modified());
    EXPECT_EQ(editor.Text(), "abcd");

    editor.SetModified(false);
    EXPECT_FALSE(editor.Modified());
    editor.ClearUndo();
    EXPECT_FALSE(editor.Modified());
    editor.SetModified(true);
    EXPECT_TRUE(editor.Modified());
}

TEST(SynEditTest, StatusChangesOnCaretTextAndModifiedState) {
    TSynEdit editor;
    editor.SetText("abc\ndef");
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
