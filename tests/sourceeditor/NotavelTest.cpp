// The source editor window: the modal edit contract, tag templates, open/save with the backup and
// the recent-files list, Tidy as one undo step, messages, Go To and the HTML exporter.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGuiApplication>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <vector>

#include "components/SynEdit.h"
#include "platform/Errors.h"
#include "platform/FilePlaces.h"
#include "platform/IniFile.h"
#include "sourceeditor/SynExporterHTML.h"
#include "sourceeditor/UnitNotavel.h"
#include "support/ScriptedPrompter.h"
#include "support/TestPlaces.h"

namespace plovane {
namespace {

using test::ScopedFilePlaces;
using test::ScopedPrompter;

class NotavelTest : public ::testing::Test {
protected:
    ScopedFilePlaces places;
    ScopedPrompter prompter;
    TFormNotavel window;
    TSynEdit& editor = *window.Editor();

    QString Settings() const { return places.Places().programFolder + "/Settings.ini"; }
};

// The window runs its own modal loop inside EditModal, so the checks and the way of leaving are
// queued with a zero-delay timer that fires once that loop is running. The four cases are tried in
// turn on the same window, which must come back hidden each time.
TEST_F(NotavelTest, ModalEditGivesTheTextOnOkAndNothingOnCancelOrClose) {
    struct Case {
        const char* how;
        std::optional<QString> expected;
    };
    for (const Case& c : {Case{"ok", QString("<P>edited</P>")}, Case{"cancel", std::nullopt},
                          Case{"close", std::nullopt}, Case{"exit", std::nullopt}}) {
        // Copied into a QString so the lambda can compare it with string literals.
        const QString how = c.how;
        // The lambda captures the loop's locals by reference. It runs inside EditModal, before
        // they go out of scope. It first checks the state EditModal sets up: OK bar shown, the
        // given text loaded unmodified, the name Untitled.htm. Then it changes the text before
        // leaving.
        QTimer::singleShot(0, &window, [&] {
            EXPECT_TRUE(window.OKBar()->isVisible()) << c.how;
            EXPECT_EQ(editor.Text(), "<P>old</P>");
            EXPECT_FALSE(editor.Modified());
            EXPECT_EQ(window.CurrentFileName(), "Untitled.htm");
            editor.SetText("<P>edited</P>");
            if (how == "ok") window.OKBar()->findChild<QPushButton*>("ButtonOK")->click();
            if (how == "cancel") window.OKBar()->findChild<QPushButton*>("ButtonCancel")->click();
            if (how == "close") window.close();
            if (how == "exit") window.Action("MIExit")->trigger();
        });
        // Only "ok" hands back the edited text. Cancel, closing the window and the Exit command
        // all give nullopt, although the text was changed.
        EXPECT_EQ(window.EditModal("<P>old</P>"), c.expected) << c.how;
        EXPECT_FALSE(window.isVisible()) << c.how;
        EXPECT_FALSE(window.OKBar()->isVisible());
        // A leftover modal window would block every later case of the loop.
        EXPECT_EQ(QGuiApplication::modalWindow(), nullptr) << "no window stays blocked";
    }
    // The prompter recorded no message over all four runs, so abandoning a changed text never
    // raised a save question.
    EXPECT_TRUE(prompter->Texts().isEmpty()) << "closing never asks to save";
}

// One template command, with the editor's text and selection before it runs and the expected text
// and caret after.
struct TemplateCase {
    const char* action;
    const char* before;  // "[" and "]" mark the selection, "|" the caret
    const char* after;   // "|" marks the caret
};
class TemplateTest : public NotavelTest, public ::testing::WithParamInterface<TemplateCase> {};

// Puts marked-up text into the editor. A "[...]" pair makes a selection; otherwise the "|" sets
// the caret, so each text must carry one of the two. Scintilla positions count UTF-8 bytes, so
// each character prefix is measured as UTF-8. Example "x [abc] y": open 2, close 6; the text
// becomes "x abc y", and the selection runs from byte 2 to the length of left(5), "x abc", which
// is 5.
void Place(TSynEdit& editor, QString text) {
    const qsizetype open = text.indexOf('[');
    const qsizetype caret = text.indexOf('|');
    if (open >= 0) {
        const qsizetype close = text.indexOf(']');
        // The "]" is removed first, so the index of "[" still holds. After "[" is gone, the "]"
        // position shifts back by one, hence close - 1 below.
        text.remove(close, 1).remove(open, 1);
        editor.SetText(text);
        // The anchor goes where "[" stood and the caret where "]" stood, so the caret ends at the
        // selection's end.
        editor.SendScintilla(QsciScintillaBase::SCI_SETSEL,
                             static_cast<unsigned long>(text.left(open).toUtf8().size()),
                             static_cast<long>(text.left(close - 1).toUtf8().size()));
    } else {
        text.remove(caret, 1);
        editor.SetText(text);
        editor.SendScintilla(QsciScintillaBase::SCI_GOTOPOS,
                             static_cast<unsigned long>(text.left(caret).toUtf8().size()));
    }
}

// Reverse of Place for the caret: inserts "|" at the caret's byte position. The split is made in
// the UTF-8 bytes so multibyte characters before the caret are counted correctly.
QString WithCaret(const TSynEdit& editor) {
    const long caret = editor.SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
    const QByteArray bytes = editor.Text().toUtf8();
    return QString::fromUtf8(bytes.left(caret)) + "|" + QString::fromUtf8(bytes.mid(caret));
}

TEST_P(TemplateTest, InsertsAroundTheSelectionWithTheCaretWhereTheMarkStood) {
    Place(editor, GetParam().before);
    window.Action(GetParam().action)->trigger();
    EXPECT_EQ(WithCaret(editor), GetParam().after) << GetParam().action;
}
// Selected text is wrapped with the caret left before the end tag. An empty selection leaves the
// caret between the tags. A selection over two lines is kept whole. MICloseTag turns a selected
// name into an end tag with the caret before its ">".
INSTANTIATE_TEST_SUITE_P(Menu, TemplateTest,
                         ::testing::Values(TemplateCase{"MIBold", "x [abc] y", "x <B>abc|</B> y"},
                                           TemplateCase{"MIBold", "x |y", "x <B>|</B>y"},
                                           TemplateCase{"MIBold", "[one\ntwo]", "<B>one\ntwo|</B>"},
                                           TemplateCase{"MIMailTo", "[info]",
                                                        "<A href=\"mailto:info|\">Email Me</A>"},
                                           TemplateCase{"MIMetaTag", "|", "<META name=\"|\" content=\"\">"},
                                           TemplateCase{"MIHorizontalRule", "a|", "a<HR>|"},
                                           TemplateCase{"MICloseTag", "[p]", "</p|>"},
                                           TemplateCase{"MIAlignCenter", "[t]", "<P align=center>t|</P>"},
                                           TemplateCase{"MIIFrame", "|", "<IFRAME src=\"|\"></IFRAME>"}));

// One key press; without modifiers unless given.
struct Key {
    int key;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};
constexpr Qt::KeyboardModifiers Ctrl = Qt::ControlModifier;
const Qt::KeyboardModifiers CtrlShift = Qt::ControlModifier | Qt::ShiftModifier;

// One key sequence, with the editor state before and after it.
struct KeyCase {
    const char* name;
    const char* before;  // as for Place
    std::vector<Key> keys;
    const char* after;     // "|" marks the caret
    const char* selected;  // the selected text afterwards
};
class KeyBindingTest : public NotavelTest, public ::testing::WithParamInterface<KeyCase> {};

// The window is shown and the editor focused, because key bindings and focus are checked as in
// real use. The last check makes sure none of the keys moved focus out of the editor.
TEST_P(KeyBindingTest, KeysActOnTheEditor) {
    window.show();
    editor.setFocus();
    Place(editor, GetParam().before);
    for (const Key& key : GetParam().keys) QTest::keyClick(&editor, Qt::Key(key.key), key.modifiers);
    EXPECT_EQ(WithCaret(editor), GetParam().after);
    EXPECT_EQ(editor.selectedText(), GetParam().selected) << "what Copy takes";
    EXPECT_EQ(window.focusWidget(), &editor);
}
// Ctrl+Shift+digit sets a bookmark and Ctrl+digit jumps to it. Ctrl+Shift+"!" sets bookmark 1, as
// Ctrl+1 then returns. A bookmark moves down with its line when Return inserts a line above it.
// Setting one twice on the same line removes it, so the jump leaves the caret at the end where
// Ctrl+End put it. Indenting uses two spaces, and a selection ending at a line's start leaves that
// line alone. Column selection copies "a\nc\n".
INSTANTIATE_TEST_SUITE_P(
    Editor, KeyBindingTest,
    ::testing::Values(
        KeyCase{"BookmarkSetAndJump",
                "ab|c\nd\ne",
                {{Qt::Key_3, CtrlShift}, {Qt::Key_End, Ctrl}, {Qt::Key_3, Ctrl}},
                "ab|c\nd\ne",
                ""},
        KeyCase{"BookmarkSetWithTheShiftedSymbol",
                "ab|c\nd",
                {{Qt::Key_Exclam, CtrlShift}, {Qt::Key_End, Ctrl}, {Qt::Key_1, Ctrl}},
                "ab|c\nd",
                ""},
        KeyCase{"BookmarkFollowsTheLine",
                "x\ny|z",
                {{Qt::Key_0, CtrlShift}, {Qt::Key_Home, Ctrl}, {Qt::Key_Return}, {Qt::Key_0, Ctrl}},
                "\nx\ny|z",
                ""},
        KeyCase{"BookmarkSetTwiceOnItsLineIsGone",
                "a|b\nc",
                {{Qt::Key_2, CtrlShift}, {Qt::Key_2, CtrlShift}, {Qt::Key_End, Ctrl}, {Qt::Key_2, Ctrl}},
                "ab\nc|",
                ""},
        KeyCase{"UnsetBookmarkStays", "a|b", {{Qt::Key_9, Ctrl}}, "a|b", ""},
        KeyCase{"MatchingBracket", "x |(a(b)c) y", {{Qt::Key_B, CtrlShift}}, "x (a(b)c)| y", ""},
        KeyCase{"IndentSelectedLines",
                "[one\ntwo]\nthree",
                {{Qt::Key_I, CtrlShift}},
                "  one\n  two|\nthree",
                "  one\n  two"},
        KeyCase{"IndentStopsBeforeALineSelectedFromItsStart",
                "[a\n]b",
                {{Qt::Key_I, CtrlShift}},
                "  a\n|b",
                "  a\n"},
        KeyCase{"IndentCaretLine", "a|b\nc", {{Qt::Key_I, CtrlShift}}, "  a|b\nc", ""},
        KeyCase{"UnindentCaretLine", "    a|b", {{Qt::Key_U, CtrlShift}}, "  a|b", ""},
        KeyCase{"TabIsTypedAsSpaces", "|x", {{Qt::Key_Tab}}, "  |x", ""},
        KeyCase{"LineSelection",
                "a|b\ncd\nef",
                {{Qt::Key_L, CtrlShift}, {Qt::Key_Down}},
                "ab\ncd|\nef",
                "ab\ncd"},
        KeyCase{"ColumnSelection",
                "|ab\ncd",
                {{Qt::Key_C, CtrlShift}, {Qt::Key_Right}, {Qt::Key_Down}},
                "ab\nc|d",
                "a\nc\n"},
        KeyCase{"NormalSelectionEndsTheOthers",
                "|ab\ncd",
                {{Qt::Key_C, CtrlShift}, {Qt::Key_N, CtrlShift}, {Qt::Key_Down}},
                "ab\n|cd",
                ""}),
    [](const auto& info) { return std::string(info.param.name); });

// The first Return trims "  x  " to "  x", and the new line gets the two-space indent. The second
// Return trims that indent-only line to "" and indents the next one. A single Undo restores only
// that last trim ("  \n  "), so the trimming is a separate step from the newline. "keep  " is
// never trimmed, as no Return ended it.
TEST_F(NotavelTest, LineBreaksTrimTheLineTheyEndOnlyInTheWindowsEditor) {
    window.show();
    editor.setFocus();
    Place(editor, "keep  \n  x  |");
    QTest::keyClick(&editor, Qt::Key_Return);
    QTest::keyClick(&editor, Qt::Key_Return);
    EXPECT_EQ(WithCaret(editor), "keep  \n  x\n\n  |") << "auto indent stays on the new line only";
    editor.Undo();
    EXPECT_EQ(editor.Text(), "keep  \n  x\n  \n  ") << "the trimming is its own undo step";

    // A standalone TSynEdit, not the one in this window, checked for the opposite behaviour.
    TSynEdit plain;  // the page's source view keeps what was typed
    plain.show();
    plain.setFocus();
    Place(plain, "x  |");
    QTest::keyClick(&plain, Qt::Key_Return);
    EXPECT_EQ(plain.Text(), "x  \n");
}

// The line-number gutter keeps size 8 after a plain-text file without a lexer is opened and the
// text font is changed.
TEST_F(NotavelTest, WindowsEditorGutterVirtualSpaceAndRightClick) {
    window.show();
    const auto gutterSize = [this] {
        return editor.SendScintilla(QsciScintillaBase::SCI_STYLEGETSIZE, QsciScintillaBase::STYLE_LINENUMBER);
    };
    EXPECT_EQ(gutterSize(), 8);
    const QString notes = places.Places().programFolder + "/notes.txt";
    QFile file(notes);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    window.OpenInEditor(notes, false);  // plain text: no lexer
    editor.SetEditorFont(QFont("Courier New", 14));
    EXPECT_EQ(gutterSize(), 8) << "the text's font and the scheme leave the line numbers alone";

    Place(editor, "ab|\ncdef");
    QTest::keyClick(&editor, Qt::Key_Right);
    QTest::keyClick(&editor, Qt::Key_Right);
    // Two Right presses at the end of "ab" leave the caret two columns into virtual space instead
    // of moving to the next line.
    EXPECT_EQ(editor.SendScintilla(QsciScintillaBase::SCI_GETSELECTIONNCARETVIRTUALSPACE, 0UL), 2);

    Place(editor, "ab\ncdef|");
    // Screen point of a text position, 2 pixels below the top of its line so the point falls
    // inside that line.
    const auto pointOf = [this](long position) {
        return QPoint(
            static_cast<int>(editor.SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0UL, position)),
            static_cast<int>(editor.SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0UL, position)) +
                2);
    };
    // A right click moves the caret to the clicked spot: from the end of the text to just after
    // "a".
    QTest::mouseClick(editor.viewport(), Qt::RightButton, {}, pointOf(1) + QPoint(1, 0));
    EXPECT_EQ(WithCaret(editor), "a|b\ncdef");
}

// The window is kept small and the folder nested six deep, so the selected folder has to be
// scrolled into view. Following selects the file's folder in the tree and the combo box. Not
// following, or a file in the cache folder, leaves the combo box's text as it was.
TEST_F(NotavelTest, OpeningWithFollowSelectsTheFilesFolderInTheExplorer) {
    window.resize(600, 400);
    window.show();
    window.findChild<QDockWidget*>("DockExplorer")->show();
    auto* tree = window.findChild<QTreeView*>("TreeFolders");
    auto* box = window.findChild<QComboBox*>("ComboFolder");
    const QString deep = places.Places().programFolder + "/a/b/c/d/e/f";
    ASSERT_TRUE(QDir().mkpath(deep));
    struct Case {
        const char* name;
        QString folder;
        bool follow;
        bool selected;
    };
    for (const Case& c :
         {Case{"follow", deep, true, true}, Case{"no follow", places.Places().programFolder, false, false},
          Case{"cache", QDir(CacheFolder()).absolutePath(), true, false}}) {
        const QString file = c.folder + "/page.htm";
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.close();
        const QString before = box->currentText();
        window.OpenInEditor(file, c.follow);
        if (!c.selected) {
            EXPECT_EQ(box->currentText(), before) << c.name;
            continue;
        }
        // The cast holds only while the tree's model is a QFileSystemModel.
        const auto* model = static_cast<const QFileSystemModel*>(tree->model());
        EXPECT_EQ(model->filePath(tree->currentIndex()), c.folder) << c.name;
        EXPECT_EQ(box->currentText(), c.folder);
        // The combo box lists the root folder first.
        EXPECT_EQ(box->itemText(0), "/");
        EXPECT_TRUE(tree->viewport()->rect().contains(tree->visualRect(tree->currentIndex())))
            << "scrolled into view";
    }
}

TEST_F(NotavelTest, TemplatesFilledFromDialogs) {
    // An anchor name holding "?" gets the selection too; the caret is placed from the first "?" of
    // the filled template, counted back from the end.
    Place(editor, "[sel]");
    // "a?b" is the scripted answer to the anchor-name prompt.
    prompter->Inputs = {QString("a?b")};
    window.Action("MIAnchor")->trigger();
    EXPECT_EQ(WithCaret(editor), "<A name=\"aselb\"|>sel</A>");

    // The applet template spans two lines; the caret ends before its end tag.
    editor.SetText("");
    // The page sits in "site", so the applet path is written relative to it. The space becomes %20
    // and "&" becomes &amp;.
    const QString page = places.Folder().Write("site/page.htm", "x");
    places.Folder().Write("site/my applets/A&B.class", "x");
    window.OpenInEditor(page, false);
    editor.SetText("");
    // Scripted answer of the file dialog.
    prompter->Files = {places.Folder().Path("site/my applets/A&B.class")};
    window.Action("MIJavaApplet")->trigger();
    EXPECT_EQ(WithCaret(editor),
              "<APPLET code=\"my%20applets/A&amp;B.class\" width=100 height=100 align=bottom>\n|</APPLET>");

    // A file in a sibling folder: one ".." per folder of the page, "/" between names.
    editor.SetText("");
    // The file is only named, never written. Its path in the link is %-encoded and HTML-escaped,
    // while the link text is the file name, HTML-escaped only.
    prompter->Files = {places.Folder().Path("other/a <b>.htm")};
    window.Action("MILinkToFile")->trigger();
    EXPECT_EQ(WithCaret(editor), "<A href=\"../other/a%20&lt;b&gt;.htm\">a &lt;b&gt;.htm</A>|");

    // Cancelled dialogs insert nothing.
    editor.SetText("keep");
    // nullopt answers stand for cancelled dialogs, both the file dialog and the input prompt.
    prompter->Files = {std::nullopt};
    prompter->Inputs = {std::nullopt};
    window.Action("MIHyperlink")->trigger();
    window.Action("MIAnchor")->trigger();
    EXPECT_EQ(editor.Text(), "keep");
}

TEST_F(NotavelTest, TableAndActiveXTakeWhatTheRegisteredDialogsReturn) {
    // Emitting aboutToShow is what refreshes whether Table and ActiveX are enabled. Both stay
    // disabled until insert dialogs are registered.
    const auto opened = [this] {
        emit window.InsertMenu()->aboutToShow();
        return std::pair(window.Action("MITable")->isEnabled(),
                         window.Action("MIActiveXControl")->isEnabled());
    };
    EXPECT_EQ(opened(), std::pair(false, false)) << "no dialogs registered";

    std::optional<QString> table =
        QString("<TABLE width=\"50?\">\r\n<TR><TD>&nbsp;</TD></TR>\r\n</TABLE>\r\n");
    std::optional<QString> classId = QString("D27CDB6E-AE6D-11CF-96B8-444553540000");
    // The lambdas capture table and classId by reference, so resetting those later makes both
    // dialogs return nullopt as a cancel would.
    SetSourceInsertDialogs({[&] { return table; }, [&] { return classId; }});
    EXPECT_EQ(opened(), std::pair(true, true));

    // The table replaces the selection as it stands, its "?" included; the caret ends after it.
    Place(editor, "a[sel]b");
    window.Action("MITable")->trigger();
    // The "?" in the table text is inserted as it stands and does not mark a caret position.
    EXPECT_EQ(WithCaret(editor), "a" + *table + "|b");
    Place(editor, "x [sel] y");
    window.Action("MIActiveXControl")->trigger();
    // The class id gets a "clsid:" prefix, and the selection goes inside the OBJECT tags with the
    // caret before the end tag.
    EXPECT_EQ(WithCaret(editor),
              "x <OBJECT classid=\"clsid:D27CDB6E-AE6D-11CF-96B8-444553540000\" border=0 width=564 "
              "height=308>sel|</OBJECT> y");

    table.reset();
    classId.reset();
    editor.SetText("keep");
    window.Action("MITable")->trigger();
    window.Action("MIActiveXControl")->trigger();
    EXPECT_EQ(editor.Text(), "keep");
    // The dialogs are registered through a free function, not on this window, so they are cleared
    // before the test ends.
    SetSourceInsertDialogs({});
}

// The third preview hook records which file would be shown. While the index is missing, each
// command shows nothing and gives one information message naming the expected index path. Once the
// file exists, it is shown with no message. The log is cleared between the two runs.
TEST_F(NotavelTest, ReferenceCommandsShowTheirIndexOrSayItIsNotInstalled) {
    QStringList shown;
    SetQuickPreviewHooks({{}, {}, [&](const QString& file) {
                              shown << file;
                              return true;
                          }});
    const std::pair<const char*, const char*> commands[] = {{"MIHTMLReference", "reference"},
                                                            {"MICascadingStyleSheets", "css-reference"}};
    for (const auto& [action, folder] : commands) {
        const QString index = places.Places().programFolder + "/" + folder + "/index.html";
        window.Action(action)->trigger();
        EXPECT_TRUE(shown.isEmpty()) << action;
        ASSERT_EQ(prompter->Texts("information").size(), 1) << action;
        EXPECT_TRUE(prompter->Texts("information").first().contains(index)) << action;
        prompter->Log.clear();

        // An empty file is enough for the reference to count as installed.
        QDir().mkpath(QFileInfo(index).path());
        QFile file(index);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.close();
        window.Action(action)->trigger();
        EXPECT_EQ(shown, QStringList{index}) << action;
        EXPECT_TRUE(prompter->Texts().isEmpty()) << action;
        shown.clear();
    }
    SetQuickPreviewHooks({});
}

// The file name decides: an upper-case .HTM page gets the Insert menu and highlighting editing. An
// .asp file hides the menu, disables the command and has no lexer.
TEST_F(NotavelTest, SchemeAndHtmlOnlyCommandsFollowTheFileName) {
    const QString page = places.Folder().Write("PAGE.HTM", "<p>");
    const QString script = places.Folder().Write("x.asp", "<% %>");
    window.OpenInEditor(page, false);
    EXPECT_TRUE(window.InsertMenu()->menuAction()->isVisible());
    EXPECT_TRUE(window.Action("MIEditHighlighting")->isEnabled());
    window.OpenInEditor(script, false);
    EXPECT_FALSE(window.InsertMenu()->menuAction()->isVisible());
    EXPECT_FALSE(window.Action("MIEditHighlighting")->isEnabled());
    EXPECT_EQ(editor.lexer(), nullptr);
}

// The Latin-1 page, declared by its meta charset, is decoded on opening. Saving first keeps the
// old bytes as page.~htm. It then writes the text back in Latin-1, with its line break written as
// CRLF.
TEST_F(NotavelTest, SaveKeepsABackupTheEncodingAndTheRecentFilesList) {
    const QByteArray latin1 = "<meta charset=\"iso-8859-1\"><p>caf\xe9</p>\n";
    const QString page = places.Folder().Write("page.htm", latin1);
    window.OpenInEditor(page, false);
    EXPECT_TRUE(editor.Text().contains(QString::fromUtf8("café")));
    editor.SetText(editor.Text() + "<p>more</p>");
    window.Action("MISave")->trigger();
    EXPECT_EQ(places.Folder().Read("page.~htm"), latin1);
    EXPECT_EQ(places.Folder().Read("page.htm"), "<meta charset=\"iso-8859-1\"><p>caf\xe9</p>\r\n<p>more</p>");
    EXPECT_FALSE(editor.Modified());

    // Newest first, no duplicates, at most ten; a file that cannot be read drops out.
    for (int i = 0; i < 11; ++i)
        window.OpenInEditor(places.Folder().Write(QString("f%1.txt").arg(i), "t"), false);
    window.OpenInEditor(page, false);
    ASSERT_EQ(window.RecentFiles().size(), 10);
    EXPECT_EQ(window.RecentFiles().first(), QFileInfo(page).absoluteFilePath());
    EXPECT_EQ(window.RecentFiles().count(QFileInfo(page).absoluteFilePath()), 1);
    // The second entry is the newest other file, deleted here after MINew has cleared the editor.
    // Opening it fails: RunCommand returns false, the entry drops out and the editor stays empty.
    const QString gone = window.RecentFiles().at(1);
    QFile::remove(gone);
    window.Action("MINew")->trigger();
    EXPECT_FALSE(RunCommand([&] { window.OpenInEditor(gone, false); }));
    EXPECT_FALSE(window.RecentFiles().contains(gone));
    EXPECT_EQ(editor.Text(), "");
}

// The first window is destroyed before the settings are read, so the values come only from what it
// stored. MRU1 is the newest file, and a new window reads the list back in the same order.
TEST_F(NotavelTest, RecentFilesPersistInTheSettingsFile) {
    const QString a = places.Folder().Write("a.htm", "a");
    const QString b = places.Folder().Write("b.css", "b");
    {
        TFormNotavel first;
        first.OpenInEditor(a, false);
        first.OpenInEditor(b, false);
    }
    TIniFile settings(Settings());
    EXPECT_EQ(settings.ReadString("TFormNotavel", "MRU1"), b);
    EXPECT_EQ(settings.ReadString("TFormNotavel", "MRU2"), a);
    TFormNotavel second;
    EXPECT_EQ(second.RecentFiles(), QStringList({b, a}));
}

// p.htm and P.htm are separate files, so switching between them asks nothing. Opening the
// already-open, changed file asks a yes/no question. The first answer, No, keeps the edits; the
// second, Yes, reloads from disk.
TEST_F(NotavelTest, SameFileCheckKeepsLetterCaseAndRevertAsks) {
    const QString lower = places.Folder().Write("p.htm", "lower");
    const QString upper = places.Folder().Write("P.htm", "upper");
    window.OpenInEditor(lower, false);
    window.OpenInEditor(upper, false);  // another file: no question
    EXPECT_EQ(editor.Text(), "upper");
    editor.SetText("changed");
    prompter->YesNo = {false, true};
    window.OpenInEditor(upper, false);
    EXPECT_EQ(editor.Text(), "changed");
    window.OpenInEditor(upper, false);
    EXPECT_EQ(editor.Text(), "upper");
    EXPECT_EQ(prompter->Texts("yesno").size(), 2);
}

// Clearing the undo history first means the single Undo must bring back exactly the text before
// Tidy, so Tidy replaced the text as one undo step.
TEST_F(NotavelTest, TidyIsOneUndoStepAndValidateReportsLines) {
    const QString before = "<p>one\n<b>two\n";
    editor.SetText(before);
    editor.ClearUndo();
    window.Action("MITidyHTML")->trigger();
    EXPECT_NE(editor.Text(), before);
    EXPECT_EQ(window.MessagesList()->item(0)->text(),
              "HTML Tidy Completed. Click [Undo] to return to your original source.");
    editor.Undo();
    EXPECT_EQ(editor.Text(), before);

    // A text with multibyte UTF-8 characters and errors: validation fills the list and shows an
    // information box, and leaves the text unchanged.
    editor.SetText("<p>caf\xc3\xa9 \xe2\x82\xac\n<b>bold\n");
    window.Action("MIValidateHTML")->trigger();
    ASSERT_GT(window.MessagesList()->count(), 0);
    EXPECT_TRUE(prompter->Texts("information")
                    .contains("The HTML source contains errors. See error messages for more details."));
    EXPECT_EQ(editor.Text(), QString::fromUtf8("<p>caf\xc3\xa9 \xe2\x82\xac\n<b>bold\n"));
    // The last report line was acted on: its line is selected whole.
    EXPECT_TRUE(editor.SelAvail());
}

// A clean page gives exactly one list entry, and the same sentence in one information box.
TEST_F(NotavelTest, ValidatingACleanPageSaysSoInTheListAndABox) {
    editor.SetText(
        "<!DOCTYPE html>\n<html>\n<head>\n<title>t</title>\n</head>\n<body>\n<p>x</p>\n</body>\n</html>\n");
    window.Action("MIValidateHTML")->trigger();
    const QString clean = "The HTML source has been validated and no errors were found.";
    ASSERT_EQ(window.MessagesList()->count(), 1);
    EXPECT_EQ(window.MessagesList()->item(0)->text(), clean);
    EXPECT_EQ(prompter->Texts("information"), QStringList{clean});
}

TEST_F(NotavelTest, GoToClampsAndIgnoresText) {
    editor.SetText("a\nb\nc");
    editor.SetCaretXY(1, 2);
    prompter->Inputs = {QString("x"), QString("99"), QString("-4")};
    window.GoToLine();
    EXPECT_EQ(editor.CaretY(), 2);
    window.GoToLine();
    EXPECT_EQ(editor.CaretY(), 3);
    window.GoToLine();
    EXPECT_EQ(editor.CaretY(), 1);
}

// Exporting an editor that has no file name gives the title "Untitled". Markup characters are
// escaped, and the comment is styled in #008000.
TEST_F(NotavelTest, ExportEscapesMarkupCharacters) {
    editor.SetText("<b>a & b</b>\n<!-- c -->");
    const QString html = ExportHighlightedHtml(editor);
    EXPECT_TRUE(html.contains("<title>Untitled</title>"));
    EXPECT_TRUE(html.contains("&lt;b&gt;"));
    EXPECT_TRUE(html.contains("&amp;"));
    EXPECT_FALSE(html.contains("<b>"));
    EXPECT_TRUE(html.contains("color: #008000")) << "comments in the scheme's green";
}

}  // namespace
}  // namespace plovane
