// Printing the source text: the page set-up a printer gets, and a real print into a PDF file that
// leaves the editor as it was.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "components/SynEdit.h"
#include "sourceeditor/SourcePrinter.h"

namespace plovane {
namespace {

TEST(SourcePrinterTest, PageSetupKeepsTheMarginsAfterAPrintDialogResetsThem) {
    TSourcePrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageMargins(QMarginsF(5, 5, 5, 5), QPageLayout::Millimeter);  // as a dialog may leave it
    printer.setFullPage(false);
    printer.ApplyPageSetup();

    const QMarginsF margins = printer.pageLayout().margins(QPageLayout::Millimeter);
    EXPECT_NEAR(margins.left(), 25, 0.1);
    EXPECT_NEAR(margins.top(), 25, 0.1);
    EXPECT_NEAR(margins.right(), 15, 0.1);
    EXPECT_NEAR(margins.bottom(), 25, 0.1);
    EXPECT_TRUE(printer.fullPage()) << "header and footer are drawn inside the margins";
    EXPECT_EQ(printer.HeaderFont().family(), "Arial");
    EXPECT_EQ(printer.HeaderFont().pointSize(), 10);

    // 210 x 297 mm at 1200 dpi: the text starts 25 mm in and ends 15 mm before the right edge.
    const QRect paper(0, 0, 9921, 14031);
    const QRect text = printer.TextArea(paper);
    const double perMillimetre = printer.resolution() / 25.4;
    EXPECT_NEAR(text.left() / perMillimetre, 25, 0.1);
    EXPECT_NEAR((paper.right() - text.right()) / perMillimetre, 15, 0.1);
    EXPECT_NEAR((paper.bottom() - text.bottom()) / perMillimetre, 25, 0.1);
}

TEST(SourcePrinterTest, PrintsIntoAFileAndGivesTheEditorItsSettingsBack) {
    QTemporaryDir dir;
    TSynEdit editor;
    editor.SetText(QStringLiteral("<P>\ta</P>\n").repeated(200));
    TSourcePrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath("out.pdf"));
    printer.SetTitle("page.htm");

    ASSERT_TRUE(printer.Print(editor));
    EXPECT_GT(QFile(dir.filePath("out.pdf")).size(), 1000);
    EXPECT_EQ(editor.tabWidth(), 2);
    EXPECT_EQ(editor.SendScintilla(QsciScintillaBase::SCI_GETPRINTCOLOURMODE),
              QsciScintillaBase::SC_PRINT_NORMAL);
    EXPECT_EQ(editor.Text(), QStringLiteral("<P>\ta</P>\n").repeated(200));
}

}  // namespace
}  // namespace plovane
