// The highlighting schemes: choice by file name, built-in colours, the per-user store across a
// restart, editors following a shared scheme, and the scheme editor's OK, Cancel and Default.
#include <Qsci/qscilexerhtml.h>
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "components/SynEdit.h"
#include "components/SynHighlighters.h"
#include "platform/RegistryStore.h"
#include "sourceeditor/UnitSynCustomHighlighter.h"
#include "support/ScriptedPrompter.h"
#include "support/TestPlaces.h"

namespace plovane {
namespace {

using test::ScopedFilePlaces;
using test::ScopedPrompter;

// These are the built-in colours the tests expect: green comments, purple keys, blue values and
// strings, red HTML identifiers.
const QColor Green(0, 128, 0);
const QColor Purple(128, 0, 128);
const QColor Blue(0, 0, 255);
const QColor Red(255, 0, 0);

// The search is a linear one by element name and returns -1 when no element has that name.
int ElementIndex(const THighlightScheme& scheme, const QString& name) {
    for (int i = 0; i < scheme.Elements().size(); ++i)
        if (scheme.Elements()[i].name == name) return i;
    return -1;
}

// A missing name is reported as a test failure. Element 0 is still returned, so the caller reads a
// real element instead of indexing with -1.
const SyntaxElement& Element(const THighlightScheme& scheme, const QString& name) {
    const int index = ElementIndex(scheme, name);
    EXPECT_GE(index, 0) << name.toStdString();
    return scheme.Elements()[std::max(index, 0)];
}

// Each test starts as a fresh program run: built-in settings, nothing stored yet.
class SchemeTest : public ::testing::Test {
protected:
    void SetUp() override { StartRun(); }
    // The schemes returned by HighlightScheme outlive each test. TearDown resets them too, so no
    // test's edits reach the next one.
    void TearDown() override { StartRun(); }
    static void StartRun() {
        for (const SchemeKind kind : AllSchemeKinds()) {
            HighlightScheme(kind).ResetToBuiltIn();
            // DefaultsStored is cleared along with the colours, as at the start of a program run.
            HighlightScheme(kind).DefaultsStored = false;
        }
    }
    ScopedFilePlaces places;
    // store is declared after places because its file lives in the folder that places provides.
    RegistryStore store{places.Folder().Path(QStringLiteral("registry.ini"))};
};

struct ChoiceCase {
    const char* file;
    SchemeKind kind;
};
class SchemeChoiceTest : public ::testing::TestWithParam<ChoiceCase> {};

// The cases show that the extension is matched without regard to case (PAGE.HTM, menu.Js). Only
// the last suffix of the file name counts (x.htm.bak, /dir.htm/README). Unlisted extensions such
// as .shtml and .asp fall to PlainText.
TEST_P(SchemeChoiceTest, TakesTheFirstSchemeListingTheExtension) {
    EXPECT_EQ(SchemeKindForFile(QString::fromUtf8(GetParam().file)), GetParam().kind) << GetParam().file;
}
INSTANTIATE_TEST_SUITE_P(
    Files, SchemeChoiceTest,
    ::testing::Values(ChoiceCase{"/site/PAGE.HTM", SchemeKind::Html},
                      ChoiceCase{"Untitled.htm", SchemeKind::Html}, ChoiceCase{"a.html", SchemeKind::Html},
                      ChoiceCase{"x.shtml", SchemeKind::PlainText},
                      ChoiceCase{"x.asp", SchemeKind::PlainText}, ChoiceCase{"README", SchemeKind::PlainText},
                      ChoiceCase{"/dir.htm/README", SchemeKind::PlainText},
                      ChoiceCase{"menu.Js", SchemeKind::JavaScript}, ChoiceCase{"s.css", SchemeKind::Css},
                      ChoiceCase{"A.java", SchemeKind::Java}, ChoiceCase{"i.php3", SchemeKind::Php},
                      ChoiceCase{"lib.inc", SchemeKind::Php}, ChoiceCase{"form.cgi", SchemeKind::Perl},
                      ChoiceCase{"t.vbs", SchemeKind::VBScript}, ChoiceCase{"w.hpp", SchemeKind::Cpp},
                      ChoiceCase{"notes.txt", SchemeKind::PlainText},
                      ChoiceCase{"x.htm.bak", SchemeKind::PlainText}));

TEST(FilterTest, ItemsSplitAtBarAndSemicolonWithLeadingBlanksSkipped) {
    // "*.HTML" matches ".html" after the blank and tab that follow the semicolon are skipped.
    EXPECT_TRUE(FilterHasExtension("Pages|*.htm; \t*.HTML", ".html"));
    // "x*.htm" is a pattern of its own, not *.htm, so it does not match. ".ht" shows that a prefix
    // of an extension is no match either.
    EXPECT_FALSE(FilterHasExtension("Pages (*.htm)|x*.htm", ".htm"));
    EXPECT_FALSE(FilterHasExtension("Pages|*.htm", ".ht"));
    // Each file type gives a description and its patterns, joined by bars, and the whole filter
    // ends with a bar.
    EXPECT_EQ(BuildOpenFilter(),
              "HTML Document (*.htm,*.html)|*.htm;*.html|Javascript files (*.js)|*.js|"
              "Java files (*.java)|*.java|Cascading Stylesheets (*.css)|*.css|"
              "PHP files (*.php,*.php3,*.phtml,*.inc)|*.php;*.php3;*.phtml;*.inc|"
              "Perl files (*.pl,*.pm,*.cgi)|*.pl;*.pm;*.cgi|VBScript files (*.vbs)|*.vbs|"
              "C++ files (*.cpp,*.h,*.hpp)|*.cpp;*.h;*.hpp|Text Files (*.txt)|*.txt|All Files (*.*)|*.*|");
}

TEST_F(SchemeTest, BuiltInColoursOfTheSchemes) {
    const THighlightScheme& html = HighlightScheme(SchemeKind::Html);
    EXPECT_EQ(html.ClassName(), "TSynHTMLSyn");
    EXPECT_EQ(Element(html, "AndAttri").foreground, QColor(0, 0, 0));
    EXPECT_EQ(Element(html, "CommentAttri").foreground, Green);
    EXPECT_EQ(Element(html, "IdentifierAttri").foreground, Red);
    EXPECT_EQ(Element(html, "IdentifierAttri").style, 0);
    EXPECT_EQ(Element(html, "KeyAttri").foreground, Purple);
    EXPECT_EQ(Element(html, "ValueAttri").foreground, Blue);
    for (const SchemeKind kind : AllSchemeKinds()) {
        if (kind == SchemeKind::Html) continue;
        const THighlightScheme& scheme = HighlightScheme(kind);
        EXPECT_EQ(Element(scheme, "CommentAttri").foreground, Green) << scheme.ClassName().toStdString();
        EXPECT_EQ(Element(scheme, "StringAttri").foreground, Blue) << scheme.ClassName().toStdString();
        // Of all the kinds, only PlainText is disabled.
        EXPECT_EQ(scheme.Enabled(), kind != SchemeKind::PlainText);
    }
}

TEST_F(SchemeTest, EveryLanguageTokenizesItsComments) {
    struct Sample {
        SchemeKind kind;
        const char* text;
        long commentAt;
    };
    // Each commentAt offset lands inside the comment. For example, 9 in "int x; // note" is the
    // blank after //, and 8 in "Dim x ' note" is the n of note.
    for (const Sample& sample :
         {Sample{SchemeKind::Php, "<?php // note\n", 8}, Sample{SchemeKind::VBScript, "Dim x ' note\n", 8},
          Sample{SchemeKind::Perl, "my $x; # note\n", 9}, Sample{SchemeKind::Cpp, "int x; // note\n", 9}}) {
        TSynEdit editor;
        editor.SetScheme(&HighlightScheme(sample.kind));
        editor.SetText(QString::fromUtf8(sample.text));
        // SCI_COLOURISE over 0..-1 styles the whole text at once. The editor is never shown, so
        // styling would otherwise wait for painting.
        editor.SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0, -1L);
        const int style =
            static_cast<int>(editor.SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, sample.commentAt));
        // One scheme element can cover several lexer styles, so the style found must be one of
        // CommentAttri's styles.
        EXPECT_TRUE(Element(HighlightScheme(sample.kind), "CommentAttri").styles.contains(style))
            << sample.text << " style " << style;
        EXPECT_EQ(editor.lexer()->color(style), Green) << sample.text;
    }
}

TEST_F(SchemeTest, ChangedColoursComeBackAfterARestartAndDefaultsStayBuiltIn) {
    THighlightScheme& html = HighlightScheme(SchemeKind::Html);
    MakeSchemeCurrent(html, store);  // first run, empty store
    EXPECT_EQ(Element(html, "KeyAttri").foreground, Purple);

    SyntaxElement key = Element(html, "KeyAttri");
    key.foreground = QColor(0, 128, 128);
    // An invalid QColor means no background of its own.
    key.background = QColor();
    key.style = StyleBold | StyleUnderline;
    html.SetElement(ElementIndex(html, "KeyAttri"), key);
    SaveScheme(html, store);  // the window's end

    // StartRun brings back the built-in colours in memory. The store's file keeps what SaveScheme
    // wrote.
    StartRun();
    EXPECT_EQ(Element(html, "KeyAttri").foreground, Purple);
    // A new store on the same file reads it as the next program run would.
    RegistryStore restarted(places.Folder().Path("registry.ini"));
    MakeSchemeCurrent(html, restarted);
    EXPECT_EQ(Element(html, "KeyAttri").foreground, QColor(0, 128, 128));
    EXPECT_EQ(Element(html, "KeyAttri").style, StyleBold | StyleUnderline);

    // LoadSchemeDefaults restores the built-in purple in memory, but the store still holds the
    // saved teal. rgb(0, 128, 128) is stored as 0x808000, with red in the low byte, and no colour
    // as NoColorValue.
    LoadSchemeDefaults(html, store);
    EXPECT_EQ(Element(html, "KeyAttri").foreground, Purple);
    EXPECT_TRUE(store.OpenKey("\\Software\\Quenlock\\SynEdit\\TSynHTMLSyn\\KeyAttri", false));
    EXPECT_EQ(store.ReadInteger("Foreground"), 0x808000);
    EXPECT_EQ(store.ReadInteger("Background"), NoColorValue);
}

TEST_F(SchemeTest, ReadingStopsAtAMissingElementAndReadsHostileValuesAsNone) {
    THighlightScheme& css = HighlightScheme(SchemeKind::Css);
    // The scheme has one key, and each element is a subkey under it named after the element.
    const QString key = SchemeKey(css);
    const QString first = css.Elements()[0].name;
    const QString second = css.Elements()[1].name;
    const QString third = css.Elements()[2].name;
    ASSERT_TRUE(store.OpenKey(key + "\\" + first, true));
    // A negative colour number must be read as no colour.
    store.WriteInteger("Foreground", -5);
    store.WriteString("Style", "bold");  // not a number: the style stays
    // The second element's subkey is never written. Only the first and third are.
    ASSERT_TRUE(store.OpenKey(key + "\\" + third, true));
    store.WriteInteger("Foreground", 0xFF);
    const SyntaxElement before = css.Elements()[0];
    const SyntaxElement thirdBefore = css.Elements()[2];

    // Reading goes element by element and stops at the missing second one. The third's stored 0xFF
    // is never applied.
    LoadScheme(css, store);
    EXPECT_FALSE(css.Elements()[0].foreground.isValid());
    EXPECT_EQ(css.Elements()[0].style, before.style);
    EXPECT_EQ(css.Elements()[0].background, before.background);
    EXPECT_TRUE(css.Elements()[2].SameSettings(thirdBefore))
        << "read past the missing " << second.toStdString();
}

TEST_F(SchemeTest, EveryEditorOfTheSharedSchemeRedrawsAndPlainTextColoursNothing) {
    TSynEdit pageSource;
    TSynEdit window;
    // ApplyHtmlHighlighting attaches the shared HTML scheme, just as SetScheme does for the other
    // editor.
    ApplyHtmlHighlighting(pageSource);
    window.SetScheme(&HighlightScheme(SchemeKind::Html));
    THighlightScheme& html = HighlightScheme(SchemeKind::Html);
    SyntaxElement key = Element(html, "KeyAttri");
    key.foreground = QColor(255, 0, 255);
    // The change is made on the shared scheme only. Both editors' lexers show it at once on
    // QsciLexerHTML::Tag, the style KeyAttri covers.
    html.SetElement(ElementIndex(html, "KeyAttri"), key);
    EXPECT_EQ(pageSource.lexer()->color(QsciLexerHTML::Tag), QColor(255, 0, 255));
    EXPECT_EQ(window.lexer()->color(QsciLexerHTML::Tag), QColor(255, 0, 255));

    // The plain text scheme removes the lexer altogether. A later scheme builds a new one, here
    // for CSS.
    window.SetScheme(&HighlightScheme(SchemeKind::PlainText));
    EXPECT_EQ(window.lexer(), nullptr);
    window.SetScheme(&HighlightScheme(SchemeKind::Css));
    ASSERT_NE(window.lexer(), nullptr);
    EXPECT_STREQ(window.lexer()->language(), "CSS");
}

class SchemeEditorTest : public SchemeTest {
protected:
    // The dialog is filled from the HTML scheme after it is made current, then shown so that
    // clicks reach its widgets.
    void SetUp() override {
        SchemeTest::SetUp();
        MakeSchemeCurrent(html, store);
        dialog.Fill(html);
        dialog.show();
    }
    // Rows of the list follow the scheme's element order, so the element index is the row.
    void Select(const QString& name) { dialog.ListElements->setCurrentRow(ElementIndex(html, name)); }
    void ClickGrid(int index, Qt::MouseButton button) {
        // The grid has four columns of 26-pixel cells, and the click lands in a cell's centre. For
        // example, index 9 is column 1, row 2, at (39, 65).
        const QPoint at((index % 4) * 26 + 13, (index / 4) * 26 + 13);
        QTest::mouseClick(dialog.ColorGrid, button, {}, at);
    }

    THighlightScheme& html = HighlightScheme(SchemeKind::Html);
    ScopedPrompter prompter;
    // dialog comes after prompter and uses the store of SchemeTest, so both exist before it and
    // outlive it.
    TFormSynCustomHighlighter dialog{nullptr, store};
};

TEST_F(SchemeEditorTest, ShowsTheFilterAndActsOnTheLiveScheme) {
    // The window title is the scheme's filter text.
    EXPECT_EQ(dialog.windowTitle(), "HTML Document (*.htm,*.html)|*.htm;*.html");
    EXPECT_EQ(dialog.ListElements->currentRow(), 0);
    Select("KeyAttri");
    EXPECT_EQ(dialog.ColorGrid->ForegroundIndex(), 5);  // purple
    // KeyAttri has a purple foreground and no background. Only the use-default-background box is
    // ticked.
    EXPECT_TRUE(dialog.CheckBackground->isChecked());
    EXPECT_FALSE(dialog.CheckForeground->isChecked());

    // The left button sets the foreground and the right button the background. Each click writes
    // to the live scheme at once.
    ClickGrid(9, Qt::LeftButton);    // red foreground
    ClickGrid(11, Qt::RightButton);  // yellow background
    dialog.CheckItalic->click();
    EXPECT_EQ(Element(html, "KeyAttri").foreground, Red);
    EXPECT_EQ(Element(html, "KeyAttri").background, QColor(255, 255, 0));
    EXPECT_TRUE(Element(html, "KeyAttri").style & StyleItalic);
    // Picking a background clears the use-default-background tick.
    EXPECT_FALSE(dialog.CheckBackground->isChecked());

    dialog.CheckForeground->click();  // use the default foreground
    EXPECT_FALSE(Element(html, "KeyAttri").foreground.isValid());
    // With the default foreground, no grid cell is selected, which shows as -1.
    EXPECT_EQ(dialog.ColorGrid->ForegroundIndex(), -1);
}

TEST_F(SchemeEditorTest, CancelPutsBackExactlyWhatTheSchemeHad) {
    SyntaxElement odd = Element(html, "ValueAttri");
    odd.foreground = QColor(10, 20, 30);  // none of the 16
    html.SetElement(ElementIndex(html, "ValueAttri"), odd);
    // The dialog is filled again so that it shows the colour set above.
    dialog.Fill(html);
    // This snapshot is what Cancel must bring back, the off-grid colour included.
    const QVector<SyntaxElement> opened = html.Elements();

    Select("ValueAttri");
    EXPECT_TRUE(dialog.CheckForeground->isChecked());
    EXPECT_EQ(Element(html, "ValueAttri").foreground, QColor(10, 20, 30)) << "showing it changed it";
    ClickGrid(0, Qt::LeftButton);
    Select("CommentAttri");
    dialog.CheckBold->click();
    ClickGrid(15, Qt::RightButton);

    dialog.ButtonCancel->click();
    ASSERT_EQ(html.Elements().size(), opened.size());
    for (int i = 0; i < opened.size(); ++i)
        EXPECT_TRUE(html.Elements()[i].SameSettings(opened[i])) << opened[i].name.toStdString();
}

TEST_F(SchemeEditorTest, DefaultBringsBackTheBuiltInSettingsOfThatSchemeOnly) {
    // The CSS scheme gets a change of its own to show that Default leaves other schemes alone.
    THighlightScheme& css = HighlightScheme(SchemeKind::Css);
    SyntaxElement cssComment = Element(css, "CommentAttri");
    cssComment.foreground = Red;
    css.SetElement(ElementIndex(css, "CommentAttri"), cssComment);
    Select("CommentAttri");
    ClickGrid(12, Qt::LeftButton);
    ASSERT_EQ(Element(html, "CommentAttri").foreground, Blue);

    // The Yes/No answers are used in order: No for the first Default, Yes for the second.
    prompter->YesNo = {false, true};
    dialog.ButtonDefault->click();
    EXPECT_EQ(Element(html, "CommentAttri").foreground, Blue) << "No keeps the changes";
    dialog.ButtonDefault->click();
    EXPECT_EQ(prompter->Texts("yesno").value(0),
              "Do you want to restore the default highlighting for the current file type?");
    dialog.ButtonOK->click();
    EXPECT_EQ(Element(html, "CommentAttri").foreground, Green);
    // After Default and OK, the list is back on its first row.
    EXPECT_EQ(dialog.ListElements->currentRow(), 0);
    EXPECT_EQ(Element(css, "CommentAttri").foreground, Red);
}

}  // namespace
}  // namespace plovane
