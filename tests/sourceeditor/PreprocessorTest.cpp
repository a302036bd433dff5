/*
 * Checks Preprocess, which turns a page's text into output with CRLF line ends. It replaces $...$
 * variables and applies #define, #undef and #include lines, which are left out of the output.
 * Variables describe the file whose name is passed, and each included file supplies its own.
 * Definitions made in an included file carry on into the including text. Unreadable includes, deep
 * nesting and runaway growth end the run with an AbortCommand whose text names the file and the
 * reason.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDate>
#include <QFile>
#include <QLocale>

#include "platform/Errors.h"
#include "sourceeditor/QelPreprocessor.h"
#include "support/TestPlaces.h"

namespace plovane {
namespace {

// Each test gets a fresh temporary folder. Index() is only a file name inside it and need not
// exist.
class PreprocessorTest : public ::testing::Test {
protected:
    test::TempFolder site;
    QString Index() const { return site.Path("index.htm"); }
};

TEST_F(PreprocessorTest, SubstitutesVariablesAndObeysDefineAndUndef) {
    struct Case {
        const char* text;
        const char* result;
    };
    // Variable and define names match in any letter case. Spaces may stand before "#" and between
    // "#" and the keyword, which also matches in any case. A define without a value makes matches
    // read as its name as written ("x" becomes "X"). Unknown directives stay in the output,
    // substituted. An #undef of an unknown name is dropped. "\r", "\n" and "\r\n" each become CRLF
    // and one is added at the end, but an empty text stays empty.
    const Case cases[] = {
        {"Saved as $FileName$, $filename$ ($FILEEXT$)", "Saved as index.htm, index.htm (.htm)\r\n"},
        {"#define COLOR red\r\nCOLOR and color", "red and red\r\n"},
        {"   #define A b\r\n\t# DEFINE B c=d\r\nA B", "c=d c=d\r\n"},  // later pairs see earlier results
        {"#define X\r\nx y", "X y\r\n"},
        {"#define X\r\nx\r\n#undef X\r\nx", "X\r\nx\r\n"},
        // The directive line is substituted first, so "#undef A" names the value and removes nothing.
        {"#define A b\r\n#undef A\r\nA", "b\r\n"},
        {"#define NUM 1\r\n#if NUM\r\n#undef other\r\n#", "#if 1\r\n#\r\n"},
        {"a\rb\nc\r\n\r\nd", "a\r\nb\r\nc\r\n\r\nd\r\n"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Preprocess(c.text, Index()), c.result) << c.text;
}

// $FilePath$ keeps its trailing "/", and $FileExt$ takes only the last suffix. A bare name gives
// an empty path and extension.
TEST_F(PreprocessorTest, FileVariablesFollowTheFileName) {
    EXPECT_EQ(Preprocess("$FilePath$|$FileName$|$FileExt$", "/site/sub/page.tar.gz"),
              "/site/sub/|page.tar.gz|.gz\r\n");
    EXPECT_EQ(Preprocess("$FilePath$|$FileName$|$FileExt$", "Untitled"), "|Untitled|\r\n");
}

// The table made with date and time holds just these three entries, in this order. $Date$ uses the
// locale's short format, and $DateTime$ begins with it.
TEST_F(PreprocessorTest, DateAndTimeComeFirstInTheLocaleFormats) {
    const VariableTable table = VariableTable::WithDateAndTime();
    ASSERT_EQ(table.Count(), 3);
    EXPECT_EQ(table.Name(0), "$Time$");
    EXPECT_EQ(table.Name(1), "$DateTime$");
    EXPECT_EQ(table.Name(2), "$Date$");
    EXPECT_EQ(table.Value(2), QLocale().toString(QDate::currentDate(), QLocale::ShortFormat));
    EXPECT_TRUE(table.Value(1).startsWith(table.Value(2)));
}

// The include path is substituted first, so $FilePath$ works inside it. Text after the closing
// quote is ignored. The included text keeps its own $FileName$, and its COLOR definition reaches
// the including text. Each include's lines are followed by an extra CRLF, as in "f2\r\n\r\n".
TEST_F(PreprocessorTest, IncludesRelativeToTheIncludingFileWithItsOwnFileVariables) {
    site.Write("footer.htm", "f $FileName$\r\n#define COLOR blue\r\nf2");
    site.Write("sub/part.htm", "in $FilePath$");
    const QString text =
        "a $FileName$\r\n#include \"footer.htm\" ignored\r\nb $FileName$ COLOR\r\n"
        "#include \"$FilePath$sub/part.htm\"";
    EXPECT_EQ(Preprocess(text, Index()),
              "a index.htm\r\nf footer.htm\r\nf2\r\n\r\nb index.htm blue\r\n"
              "in " +
                  site.Path("sub/") + "\r\n\r\n");
}

TEST_F(PreprocessorTest, IncludesThatCannotBeReadStopTheRunNamingTheFile) {
    site.Write("footer.htm", "f");
    site.Write("loop.htm", "x\r\n#include \"loop.htm\"");
    site.Write("q\"uote.htm", "quoted");
    // A doubled quote inside the quoted name stands for one quote.
    EXPECT_EQ(Preprocess("#include \"q\"\"uote.htm\"", Index()), "quoted\r\n\r\n");
    // Neither a pipe nobody writes to nor an endless device may hold the run up.
    const QString pipe = site.Path("pipe.htm");
    // A pipe that nothing writes to, and a sparse file one byte above MaxIncludedFileSize.
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    QFile large(site.Path("large.htm"));
    ASSERT_TRUE(large.open(QIODevice::WriteOnly) && large.resize(MaxIncludedFileSize + 1));  // sparse
    large.close();
    struct Case {
        QString text;
        QString named;
        const char* reason;
    };
    // Each case checks that the error text names the file and the reason. A folder, a device and a
    // pipe are refused as not regular files. A file that includes itself stops beyond 16 levels of
    // nesting.
    const Case cases[] = {
        {"#include $FilePath$footer.htm", site.Root(), "not a regular file"},
        {"#include \"missing.htm\"", site.Path("missing.htm"), "No such file"},
        {"#include \"loop.htm\"", site.Path("loop.htm"), "nested more than 16"},
        {"#include \"/dev/zero\"", "/dev/zero", "not a regular file"},
        {"#include \"pipe.htm\"", pipe, "not a regular file"},
        {"#include \"large.htm\"", large.fileName(), "larger than 16777216 bytes"},
    };
    for (const Case& c : cases) {
        try {
            Preprocess(c.text, Index());
            ADD_FAILURE() << "no error for " << c.text.toStdString();
        } catch (const AbortCommand& error) {
            EXPECT_TRUE(error.Text().contains(c.named)) << error.Text().toStdString();
            EXPECT_TRUE(error.Text().contains(c.reason)) << error.Text().toStdString();
        }
    }
}

// Variables can multiply a short text without end; the run stops before memory runs out.
TEST_F(PreprocessorTest, TextThatGrowsBeyondTheLimitStopsTheRunNamingTheFile) {
    // Each define names two copies of the value before it, so the values keep doubling line after
    // line until the length limit is passed.
    QString doubling = "#define v0 xx\n";
    for (int i = 1; i < 40; ++i) doubling += QStringLiteral("#define v%1 v%2v%2\n").arg(i).arg(i - 1);
    // big holds one eighth of the limit. Nine uses on one line, nine lines, or repeated includes
    // of part.htm pass it. The error may name the including or the included file.
    const QString big = "#define big " + QString(MaxPreprocessedLength / 8, QLatin1Char('x')) + "\n";
    const QString manyUses = big + QString("big").repeated(9);
    const QString manyLines = big + QString("big\n").repeated(9);
    site.Write("part.htm", (big + "big\nbig\n").toUtf8());
    const QString throughIncludes = "#include \"part.htm\"\n#include \"part.htm\"\n#include \"part.htm\"\n";
    for (const QString& text : {doubling, manyUses, manyLines, throughIncludes}) {
        try {
            Preprocess(text, Index());
            ADD_FAILURE() << "no error for " << text.left(40).toStdString();
        } catch (const AbortCommand& error) {
            EXPECT_TRUE(error.Text().contains("longer than") &&
                        (error.Text().contains("index.htm") || error.Text().contains("part.htm")))
                << error.Text().toStdString();
        }
    }
    // A single use stays under the limit: one eighth of it, plus 2 for the closing CRLF.
    EXPECT_EQ(Preprocess(big + "big", Index()).size(), MaxPreprocessedLength / 8 + 2);
}

TEST_F(PreprocessorTest, ATextWithoutAFolderIncludesFromTheHomeFolder) {
    const QByteArray home = qgetenv("HOME");
    // HOME is restored before the check, so a failed expectation cannot leave it changed for later
    // tests.
    qputenv("HOME", site.Root().toUtf8());
    site.Write("part.htm", "from home");
    const QString result = Preprocess("#include \"part.htm\"", "Untitled.htm");
    qputenv("HOME", home);
    EXPECT_EQ(result, "from home\r\n\r\n");
}

}  // namespace
}  // namespace plovane
