/*
 * Checks the search dialogs and RunSearch. Each Replace dialog button emits its own signal,
 * carrying a FindSettings built from the fields with that button's action. The Find dialog returns
 * what Fill put in, except the replacement. RunSearch finds or replaces in a TSynEdit and reports
 * a miss through a scripted prompter.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

#include "components/SearchDialogs.h"
#include "support/ScriptedPrompter.h"

namespace plovane {
namespace {

TEST(SearchDialogsTest, ReplaceDialogButtonsCarryTheFieldsAndTheirAction) {
    TReplaceDialog dialog;
    dialog.ShowDialog();
    // Replace All starts disabled because the find field is still empty.
    EXPECT_FALSE(dialog.ButtonReplaceAll->isEnabled());  // nothing to search for yet

    QTest::keyClicks(dialog.EditFind, "cat");
    QTest::keyClicks(dialog.EditReplace, "dog");
    dialog.RadioUp->setChecked(true);
    dialog.CheckMatchCase->setChecked(true);
    QSignalSpy findNext(&dialog, &TReplaceDialog::FindNext);
    QSignalSpy replace(&dialog, &TReplaceDialog::Replace);
    QSignalSpy replaceAll(&dialog, &TReplaceDialog::ReplaceAll);
    // The three buttons are clicked in reverse order, and each must emit only its own signal,
    // once.
    QTest::mouseClick(dialog.ButtonReplaceAll, Qt::LeftButton);
    QTest::mouseClick(dialog.ButtonReplace, Qt::LeftButton);
    QTest::mouseClick(dialog.ButtonFindNext, Qt::LeftButton);

    ASSERT_EQ(replaceAll.count(), 1);
    ASSERT_EQ(replace.count(), 1);
    ASSERT_EQ(findNext.count(), 1);
    const auto all = replaceAll.at(0).at(0).value<FindSettings>();
    EXPECT_EQ(all.text, "cat");
    EXPECT_EQ(all.replacement, "dog");
    // The Up radio button comes back as down being false.
    EXPECT_FALSE(all.down);
    EXPECT_TRUE(all.matchCase);
    EXPECT_FALSE(all.wholeWord);
    EXPECT_EQ(all.action, FindSettings::Action::ReplaceAll);
    EXPECT_EQ(replace.at(0).at(0).value<FindSettings>().action, FindSettings::Action::Replace);
    EXPECT_EQ(findNext.at(0).at(0).value<FindSettings>().action, FindSettings::Action::Find);

    // Cancel hides the dialog but keeps its fields for the next ShowDialog.
    QTest::mouseClick(dialog.ButtonCancel, Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
    dialog.ShowDialog();  // shown again with what it held
    EXPECT_EQ(dialog.Settings().text, "cat");
}

TEST(SearchDialogsTest, FindDialogFillsAndReadsBack) {
    TFindDialog dialog;
    FindSettings settings;
    settings.text = "x";
    settings.replacement = "ignored";
    settings.down = false;
    settings.wholeWord = true;
    dialog.Fill(settings);
    const FindSettings back = dialog.Settings();
    EXPECT_EQ(back.text, "x");
    // The Find dialog returns an empty replacement whatever Fill was given, and matchCase keeps
    // its unset value of false.
    EXPECT_EQ(back.replacement, "");
    EXPECT_FALSE(back.down);
    EXPECT_TRUE(back.wholeWord);
    EXPECT_FALSE(back.matchCase);
    EXPECT_TRUE(dialog.ButtonFindNext->isEnabled());
}

TEST(SearchDialogsTest, RunSearchReportsAMissWithTheSearchText) {
    test::ScriptedPrompter prompter;
    TSynEdit editor;
    editor.SetText("a cat");
    FindSettings settings;
    settings.text = "cat";
    settings.replacement = "dog";  // a find never replaces
    // The default action is Find. It selects the match and leaves the text unchanged.
    EXPECT_TRUE(RunSearch(editor, settings, prompter));
    EXPECT_EQ(editor.Text(), "a cat");
    EXPECT_EQ(editor.SelText(), "cat");

    settings.action = FindSettings::Action::Replace;
    editor.SetCaretXY(1, 1);
    EXPECT_TRUE(RunSearch(editor, settings, prompter));
    EXPECT_EQ(editor.Text(), "a dog");
    EXPECT_TRUE(prompter.Log.empty());

    settings.text = "cow";
    // A miss returns false and shows one information message that quotes the search text.
    EXPECT_FALSE(RunSearch(editor, settings, prompter));
    EXPECT_EQ(prompter.Texts("information"), QStringList{"Cannot find \"cow\""});
}

}  // namespace
}  // namespace plovane
