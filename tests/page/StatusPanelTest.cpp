// The status panel: one line of plain text whatever it is given, and a status bar that keeps its
// height and width.
#include <gtest/gtest.h>

#include <QStatusBar>
#include <QTest>
#include <QVBoxLayout>

#include "page/StatusPanel.h"

namespace plovane {
namespace {

struct LineCase {
    const char* text;
    const char* line;
};
class OneLineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(OneLineTest, BreaksTabsAndControlsBecomeSingleBlanks) {
    EXPECT_EQ(OneLine(QString::fromUtf8(GetParam().text)), QString::fromUtf8(GetParam().line))
        << GetParam().text;
}
INSTANTIATE_TEST_SUITE_P(
    Texts, OneLineTest,
    ::testing::Values(LineCase{"", ""}, LineCase{"BODY", "BODY"}, LineCase{"12 x 34", "12 x 34"},
                      LineCase{"<body>\r\n<p>a</p>\r\n\r\n</body>", "<body> <p>a</p> </body>"},
                      LineCase{"\n\t<ul>\n\t\t<li>one</li>\n", "<ul> <li>one</li>"},
                      LineCase{"a\rb\x01"
                               "c\x7f"
                               "d",
                               "a b c d"},
                      LineCase{"line\u2028next\u2029last", "line next last"}));

// A status bar as the page builds it: narrow fixed panels around one that takes the rest.
class StatusPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto* layout = new QVBoxLayout(&Window);
        layout->addWidget(new QWidget(&Window), 1);
        layout->addWidget(Bar);
        for (int i = 0; i < 3; ++i) {
            auto* panel = new StatusPanel(Bar);
            panel->setMinimumWidth(60);
            Bar->addWidget(panel, i == 1 ? 1 : 0);
            Panels << panel;
        }
        Panels.at(0)->setText("12 x 34");
        Panels.at(1)->setText("<p>short</p>");
        Window.resize(500, 300);
        Window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window));
    }
    QWidget Window;
    QStatusBar* Bar = new QStatusBar(&Window);
    QList<StatusPanel*> Panels;
};

TEST_F(StatusPanelTest, ALongManyLinedTextShowsAsOneElidedLineAndTheBarKeepsItsSize) {
    QApplication::processEvents();
    const int height = Bar->height();
    const QSize minimum = Window.minimumSizeHint();
    EXPECT_EQ(Panels.at(1)->ShownText(), "<p>short</p>");
    EXPECT_TRUE(Panels.at(1)->ToolTipText().isEmpty());  // all of it shows already

    QString html = "<body>\r\n";
    for (int i = 0; i < 300; ++i) html += QString("\t<p class=\"c%1\">paragraph %1</p>\r\n").arg(i);
    html += "</body>";
    Panels.at(1)->setText(html);
    QApplication::processEvents();

    EXPECT_EQ(Panels.at(1)->text(), html);  // kept as given
    const QString shown = Panels.at(1)->ShownText();
    EXPECT_TRUE(shown.startsWith("<body> <p class=\"c0\">paragraph 0</p>")) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
    EXPECT_LE(Panels.at(1)->fontMetrics().horizontalAdvance(shown), Panels.at(1)->contentsRect().width());
    EXPECT_EQ(Bar->height(), height);
    EXPECT_EQ(Panels.at(1)->height(), Panels.at(0)->height());
    EXPECT_EQ(Window.minimumSizeHint(), minimum);

    // The tip holds the text as written, cut to a readable length.
    const QString tip = Panels.at(1)->ToolTipText();
    EXPECT_TRUE(tip.startsWith("<body>\r\n <p class=\"c0\">")) << tip.toStdString();
    EXPECT_LE(tip.size(), StatusPanel::MaxToolTipLength + 1);
    EXPECT_TRUE(tip.endsWith(QChar(0x2026)));
}

TEST_F(StatusPanelTest, AHugeTextIsCutBeforeItIsMeasured) {
    const QString huge = QString(2'000'000, 'x');
    Panels.at(1)->setText(huge);
    EXPECT_LE(Panels.at(1)->sizeHint().width(), Panels.at(1)->fontMetrics().averageCharWidth() * 30);
    EXPECT_LE(Panels.at(1)->ShownText().size(), StatusPanel::MaxShownLength + 1);
    EXPECT_EQ(Panels.at(1)->ToolTipText().size(), StatusPanel::MaxToolTipLength + 1);
}

}  // namespace
}  // namespace plovane
