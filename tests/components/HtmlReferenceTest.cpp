/*
 * Builds a throwaway tree of category folders holding empty .html pages and checks how
 * FindReferencePage maps a tag name to a page path. The name is lowercased, categories are tried
 * in order, folders are skipped, and names that are not plain return an empty string. A last test
 * checks the built reference folder only when its index exists.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "components/HtmlReference.h"
#include "support/QtPrinters.h"

namespace plovane {
namespace {

class HtmlReferenceTest : public ::testing::Test {
protected:
    // The page is left empty because only its existence as a file matters.
    void Page(const QString& category, const QString& name) {
        ASSERT_TRUE(QDir(root.path()).mkpath(category));
        QFile file(root.filePath(category + "/" + name + ".html"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    QString Path(const QString& category, const QString& name) const {
        return QDir(root.path()).filePath(category + "/" + name + ".html");
    }
    QTemporaryDir root;
};

// "TD" matches td.html, so the match ignores case. For "P", block/p.html is a folder and is passed
// over, so special/p.html is returned. "blink" has no page and gives "".
TEST_F(HtmlReferenceTest, TriesTheCategoriesInOrder) {
    Page("tables", "td");
    Page("tables", "caption");
    Page("block", "caption");                               // an earlier category wins
    ASSERT_TRUE(QDir(root.path()).mkpath("block/p.html"));  // a folder is not a page
    Page("special", "p");

    EXPECT_EQ(FindReferencePage(root.path(), "TD"), Path("tables", "td"));
    EXPECT_EQ(FindReferencePage(root.path(), "caption"), Path("block", "caption"));
    EXPECT_EQ(FindReferencePage(root.path(), "P"), Path("special", "p"));
    EXPECT_EQ(FindReferencePage(root.path(), "blink"), "");
}

// Separators, extensions, spaces, "..", a newline and the empty word all give "", as does an empty
// root. Neither secret.html above the categories nor the page named ".." can be reached.
TEST_F(HtmlReferenceTest, OnlyPlainNamesBecomePaths) {
    Page("tables", "td");
    Page("head", "..");
    QFile outside(root.filePath("secret.html"));
    ASSERT_TRUE(outside.open(QIODevice::WriteOnly));
    for (const char* word : {"", "../secret", "tables/td", "td.html", "t d", "..", "td\n"})
        EXPECT_EQ(FindReferencePage(root.path(), QString::fromUtf8(word)), "") << word;
    EXPECT_EQ(FindReferencePage("", "td"), "");
}

TEST(HtmlReferenceBuildTest, EveryCategoryHasPagesAndTheIndexExists) {
    const QString folder = QStringLiteral(PLOVANE_PROGRAM_DIR) + "/reference";
    if (!QFileInfo::exists(folder + "/index.html")) GTEST_SKIP() << "reference pages not built";
    for (const QString& category : ReferenceCategories())
        EXPECT_FALSE(QDir(folder + "/" + category).entryList({"*.html"}, QDir::Files).isEmpty()) << category.toStdString();
    EXPECT_EQ(FindReferencePage(folder, "TD"), folder + "/tables/td.html");
    EXPECT_EQ(FindReferencePage(folder, "Table"), folder + "/tables/table.html");
    EXPECT_EQ(FindReferencePage(folder, "b"), folder + "/fontstyle/b.html");
}

}  // namespace
}  // namespace plovane
