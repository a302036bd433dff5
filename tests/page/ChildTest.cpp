/*
 * Drives a TFormChild page editor in a shown widget, with a RecordingHost, a scripted prompter and
 * temporary folders. The tests cover the new-page template and caption, the load size limit, files
 * changed on disk, the close query, saving to another folder, stored display switches, margin
 * grips and the status bar. SetUp shows each page, waits for its design view to be ready and
 * activates it. Questions are answered from queued answers in the prompter, which records their
 * texts for checking.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QTest>
#include <QWebEngineView>

#include "RecordingHost.h"
#include "engine/DHTMLEdit.h"
#include "engine/QelDHTMLLib.h"
#include "page/MarginRuler.h"
#include "page/PageHost.h"
#include "page/UnitChild.h"
#include "platform/Errors.h"
#include "platform/RegistryStore.h"
#include "support/ScriptedPrompter.h"
#include "support/TestPlaces.h"

namespace plovane {
namespace {

using test::RecordingHost;

class ChildTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Page is built after the other members; as the last member it is destroyed first, while
        // the host, prompter and folders still exist.
        Page = std::make_unique<TFormChild>(Host);
        Page->resize(640, 480);
        Page->show();
        WaitUntilReady(Page->Design());
        Page->Activate();
    }
    test::ScopedFilePlaces Places;
    test::ScopedPrompter Prompter;
    test::TempFolder Site;
    RecordingHost Host;
    std::unique_ptr<TFormChild> Page;
};

TEST_F(ChildTest, ANewPageHasTheTemplateAndTheUntitledCaption) {
    const QStringList lines = NewPageTemplate().split("\r\n");
    // The template ends with CR LF, so splitting leaves an empty 16th part after the 15 lines.
    ASSERT_EQ(lines.size(), 16);  // 15 lines, each closed by CR LF
    EXPECT_EQ(lines.at(4), "  <META name=\"generator\" content=\"Plovane\">");
    EXPECT_EQ(lines.at(6), "     .{margin-bottom:-14pt}");
    EXPECT_EQ(Page->Caption(), "untitled.htm");
    EXPECT_TRUE(Page->CurrentPath().isEmpty());
    const QString html = DesignGetHTML(Page->Design());
    EXPECT_TRUE(html.contains("Enter Page Title Here")) << html.toStdString();
    EXPECT_FALSE(Page->Modified());
}

TEST_F(ChildTest, LoadRefusesFilesOfHalfAMegabyteOrMore) {
    const QByteArray head = "<html><body><p>x</p>";
    const QByteArray tail = "</body></html>";
    // The filler is sized so the whole file is exactly `bytes` long.
    const auto sized = [&](int bytes) {
        return head + QByteArray(bytes - head.size() - tail.size(), 'a') + tail;
    };
    // 524287 is one byte under 524288 (512 KiB), the first size refused.
    const QString fits = Site.Write("fits.htm", sized(524287));
    const QString big = Site.Write("big.htm", sized(524288));
    Page->LoadPage(fits);
    EXPECT_EQ(Page->Caption(), fits);
    try {
        Page->LoadPage(big);
        FAIL() << "a 524288-byte file loaded";
    } catch (const AbortCommand& e) {
        EXPECT_EQ(e.Text(), QString("The file \"%1\" it too big to edit.").arg(big));
    }
    // A refused load leaves the page on the file loaded before.
    EXPECT_EQ(Page->Caption(), fits);  // the caption stays as it was
}

// Another program writes the file, with a time stamp `seconds` ahead.
void WriteLater(const QString& path, const QByteArray& text, int seconds) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
    file.flush();
    ASSERT_TRUE(
        file.setFileTime(QDateTime::currentDateTime().addSecs(seconds), QFileDevice::FileModificationTime));
}

TEST_F(ChildTest, ChangedOnDiskIsAskedOnceForOneChange) {
    const QString path = Site.Write("page.htm", "<html><body><p>one</p></body></html>");
    Page->LoadPage(path);
    WriteLater(path, "<html><body><p>two</p></body></html>", 5);

    // One queued answer, No, for the only question expected.
    Prompter->YesNo = {false};
    Page->Activate();
    Page->Activate();  // No: not asked again for the same change
    EXPECT_EQ(Prompter->Texts("yesno"),
              QStringList{"File has been change since loading. Do you want to reload file?"});

    // A stamp 10 seconds ahead is later than the earlier 5-second one, so it counts as a new
    // change.
    WriteLater(path, "<html><body><p>three</p></body></html>", 10);
    Prompter->YesNo = {true};
    Page->Activate();
    EXPECT_EQ(Prompter->Texts("yesno").size(), 2);
    // Yes reloads the file, so the design view now holds the new text.
    EXPECT_TRUE(DesignGetHTML(Page->Design()).contains("three"));
}

TEST_F(ChildTest, CloseQueryYesWithACancelledSaveKeepsThePageModified) {
    Page->Design()->SetDocumentHTML("<html><body><p>edited</p></body></html>");
    WaitUntilReady(Page->Design());
    ASSERT_TRUE(Page->Modified());
    // Answers are used in order, one per CloseQuery below.
    Prompter->YesNoCancel = {Answer::Yes, Answer::Cancel, Answer::No};
    bool saveRan = false;
    Host.Save = [&] { saveRan = true; };  // the user cancels the save dialog: nothing is written
    // Yes runs the host's Save, which writes nothing here, so the page stays modified and the
    // close is refused.
    EXPECT_FALSE(Page->CloseQuery());
    EXPECT_TRUE(saveRan);
    EXPECT_TRUE(Page->Modified());
    EXPECT_EQ(Prompter->Texts("yesnocancel").first(),
              "The file \"untitled.htm\" has been changed.\r\rDo you want to save the changes?");
    EXPECT_FALSE(Page->CloseQuery());  // Cancel
    EXPECT_TRUE(Page->CloseQuery());   // No
}

TEST_F(ChildTest, SavingIntoAnotherFolderResolvesRelativePicturesThere) {
    test::TempFolder other;
    other.Write("pic.png", "x");  // only its address counts
    const QString source = Site.Write("a/page.htm", "<html><body><img src=\"pic.png\"></body></html>");
    Page->LoadPage(source);
    const QString target = other.Path("page.htm");
    Page->SavePage(target);
    EXPECT_EQ(Page->Caption(), target);
    EXPECT_EQ(Page->CurrentPath(), target);
    EXPECT_FALSE(Page->Modified());
    const DomRef image = Page->ReadyDocument().Ref("images").Call("item", {0}).ToRef();
    // The relative src resolves against the folder of the new path, not the one the page was
    // loaded from.
    EXPECT_EQ(image.Text("src"), QUrl::fromLocalFile(other.Path("pic.png")).toString());
}

TEST_F(ChildTest, DocumentCompleteTakesTheStoredDisplaySwitches) {
    RegistryStore reg;
    ASSERT_TRUE(reg.OpenKey(ProgramKey("TFormQuenlockPlovane2"), true));
    // Only ShowDetails is written under the page's key; ShowBorders is left absent.
    reg.WriteInteger("ShowDetails", 0);
    Page->LoadPage(Site.Write("p.htm", "<html><body><p>x</p></body></html>"));
    EXPECT_TRUE(Page->Design()->ShowBorders());  // absent means on
    EXPECT_FALSE(Page->Design()->ShowDetails());
}

TEST_F(ChildTest, DraggingTheGripsSetsTheBodyMargins) {
    Page->LoadPage(Site.Write("m.htm", "<html><body leftMargin=40 rightMargin=30><p>x</p></body></html>"));
    auto* ruler = Page->findChild<MarginRuler*>("PanelMargin");
    ASSERT_NE(ruler, nullptr);
    // QTRY_COMPARE polls until the ruler shows the body's margins.
    QTRY_COMPARE(ruler->Layout().Left.Width(), 40);  // laid out after the document completed
    EXPECT_EQ(ruler->Layout().Right.Width(), 30);
    EXPECT_EQ(ruler->Layout().Right.End, ruler->width());
    EXPECT_GT(Page->Design()->y(), ruler->y());  // the strip sits above the design view

    const auto drag = [](QWidget* grip, int by) {
        QTest::mousePress(grip, Qt::LeftButton, {}, QPoint(3, 10));
        // While a grip is pressed the override cursor has the horizontal resize shape, and it is
        // gone after release.
        EXPECT_EQ(QApplication::overrideCursor() ? QApplication::overrideCursor()->shape() : Qt::ArrowCursor,
                  Qt::SizeHorCursor);
        QTest::mouseMove(grip, QPoint(3 + by, 10));
        QTest::mouseRelease(grip, Qt::LeftButton, {}, QPoint(3 + by, 10));
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    };
    const DomRef body = Page->ReadyDocument().Ref("body");
    drag(ruler->LeftGrip(), 60);
    // 40 plus a 60-pixel drag gives 100.
    EXPECT_EQ(body.Text("leftMargin"), "100");
    EXPECT_EQ(ruler->Layout().Left.Width(), 100);
    drag(ruler->RightGrip(), -20);  // the right edge moves 20 pixels inwards
    // 30 + 20 = 50, since moving the right grip inwards widens the right margin.
    EXPECT_EQ(body.Text("rightMargin"), "50");
    EXPECT_EQ(ruler->Layout().Right.Width(), 50);
    drag(ruler->LeftGrip(), -500);  // past the strip's left edge
    // The margin stops at 0 instead of going negative.
    EXPECT_EQ(body.Text("leftMargin"), "0");
}

TEST_F(ChildTest, ClickingTheBodyOfAPageKeepsTheStatusBarOneLineHigh) {
    QString page = "<html><body>\n<h1>Heading</h1>\n";
    // Each paragraph's text holds a newline and a tab, which reach status panel 2.
    for (int i = 0; i < 4; ++i) page += QString("<p>Paragraph %1,\n\tover two lines.</p>\n").arg(i);
    Page->LoadPage(Site.Write("lines.htm", (page + "</body></html>").toUtf8()));
    QApplication::processEvents();
    const int barHeight = Page->PageStatusBar()->height();
    const int viewHeight = Page->Design()->height();
    ASSERT_LT(barHeight, viewHeight);

    // A real click into the body, below the last paragraph.
    QWidget* view = Page->Design()->View()->focusProxy();
    // The click goes to the view's focus proxy, the widget that receives real mouse input.
    ASSERT_NE(view, nullptr);
    const QPoint inBody(view->width() / 2, view->height() - 30);
    QTest::mouseMove(view, inBody);
    QTest::mouseClick(view, Qt::LeftButton, {}, inBody);
    // Waits up to 5 seconds for panel 1 to name the clicked element.
    ASSERT_TRUE(QTest::qWaitFor([this] { return Page->StatusPanelText(1) == "BODY"; }, 5000))
        << Page->StatusPanelText(1).toStdString();
    QApplication::processEvents();

    // Panel 2 keeps the newline and tab, yet the bar and the view must keep their heights.
    EXPECT_TRUE(Page->StatusPanelText(2).contains("Paragraph 3,\n\tover"))
        << Page->StatusPanelText(2).toStdString();
    EXPECT_EQ(Page->PageStatusBar()->height(), barHeight);
    EXPECT_EQ(Page->Design()->height(), viewHeight);
}

}  // namespace
}  // namespace plovane
