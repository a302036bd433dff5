// The image editor: its document (tools, undo, zoom) and its window driven like a user would.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTimer>

#include "PictureFixtures.h"
#include "imaging/PaintDocument.h"
#include "imaging/QelBitmap.h"
#include "imaging/UnitPaint.h"
#include "platform/Errors.h"
#include "support/ScriptedPrompter.h"
#include "support/TestPlaces.h"

namespace plovane {
namespace {

using Rows = std::vector<std::string>;

// Runs `step` on the modal window once its loop has started.
void WhenModal(std::function<void(QWidget*)> step) {
    // An untyped WhenModal: the caller casts the window itself, for tests that reach the dialog
    // only through ExecuteBitmapPaint.
    QTimer::singleShot(0, [step] {
        QWidget* modal = QApplication::activeModalWidget();
        ASSERT_NE(modal, nullptr);
        step(modal);
    });
}

PaintDocument DocumentOf(const Rows& rows, PaintTool tool) {
    PaintDocument document;
    document.SetImage(test::PictureFromRows(rows));
    document.Tool = tool;
    return document;
}

// Replays a drag: down at the first point, a move to each later point, then up. The list must not
// be empty, because its first element is read without a check.
void Drag(PaintDocument& document, Qt::MouseButton button, std::initializer_list<QPoint> points) {
    auto point = points.begin();
    document.ButtonDown(*point, button);
    for (++point; point != points.end(); ++point) document.MoveTo(*point);
    document.ButtonUp();
}

const Rows Blank5 = {".....", ".....", ".....", ".....", "....."};

struct ToolCase {
    const char* name;
    PaintTool tool;
    Qt::MouseButton button;
    std::vector<QPoint> points;
    Rows want;
};

class ToolTest : public ::testing::TestWithParam<ToolCase> {};

// Left button: black pen, white brush; right button: white pen, black brush (the colours are set
// to red and yellow here so that each shows).
TEST_P(ToolTest, DragsPaintThesePixels) {
    const ToolCase& c = GetParam();
    // PrimaryColor and SecondaryColor are set to red and yellow after the document is built, so
    // each case shows which colour a button uses.
    PaintDocument document = DocumentOf(Blank5, c.tool);
    document.PrimaryColor = Qt::red;
    document.SecondaryColor = Qt::yellow;
    document.ButtonDown(c.points.front(), c.button);
    for (std::size_t i = 1; i < c.points.size(); ++i) document.MoveTo(c.points[i]);
    document.ButtonUp();
    EXPECT_EQ(test::RowsOfPicture(document.Image()), c.want) << c.name;
}

// The traces rely on the edge rule: the pencil joins each pair of points with the end left out and
// paints the last point. Line and shape tools redraw from the start point to the latest pointer,
// so earlier positions leave nothing. The right button swaps the roles of the two colours, and a
// fill reacts only to the button-down point.
INSTANTIATE_TEST_SUITE_P(
    Tools, ToolTest,
    ::testing::Values(
        ToolCase{"a pencil click paints one pixel",
                 PaintTool::Pencil,
                 Qt::LeftButton,
                 {{2, 1}},
                 {".....", "..r..", ".....", ".....", "....."}},
        ToolCase{"the pencil joins the points and paints the last",
                 PaintTool::Pencil,
                 Qt::LeftButton,
                 {{0, 0}, {3, 0}, {3, 3}},
                 {"rrrr.", "...r.", "...r.", "...r.", "....."}},
        ToolCase{"points outside are never written; the stroke is clipped",
                 PaintTool::Pencil,
                 Qt::LeftButton,
                 {{1, 4}, {1, 9}, {-3, -3}, {1, 1}},
                 {"r....", ".r...", ".....", ".....", ".r..."}},
        ToolCase{"a line from the start point to the pointer, its end left out",
                 PaintTool::Line,
                 Qt::LeftButton,
                 {{0, 0}, {4, 4}, {4, 0}},
                 {"rrrr.", ".....", ".....", ".....", "....."}},
        ToolCase{"going back over a rectangle leaves only the last one",
                 PaintTool::Rectangle,
                 Qt::LeftButton,
                 {{0, 0}, {5, 5}, {3, 2}},
                 {"rrr..", "rrr..", ".....", ".....", "....."}},
        ToolCase{"the right button outlines with the second colour and fills with the first",
                 PaintTool::FilledRectangle,
                 Qt::RightButton,
                 {{0, 0}, {4, 4}},
                 {"yyyy.", "yrry.", "yrry.", "yyyy.", "....."}},
        ToolCase{"filled ellipse with the left button",
                 PaintTool::FilledEllipse,
                 Qt::LeftButton,
                 {{0, 0}, {5, 5}},
                 {".rrr.", "ryyyr", "ryyyr", "ryyyr", ".rrr."}},
        ToolCase{"ellipse",
                 PaintTool::Ellipse,
                 Qt::LeftButton,
                 {{0, 0}, {5, 5}},
                 {".rrr.", "r...r", "r...r", "r...r", ".rrr."}},
        ToolCase{"fill with the right button uses the second colour",
                 PaintTool::Fill,
                 Qt::RightButton,
                 {{2, 2}, {0, 0}},
                 {"yyyyy", "yyyyy", "yyyyy", "yyyyy", "yyyyy"}},
        ToolCase{"fill outside the picture does nothing",
                 PaintTool::Fill,
                 Qt::LeftButton,
                 {{-1, 2}, {2, 2}},
                 Blank5},
        ToolCase{"no tool draws nothing", PaintTool::None, Qt::LeftButton, {{1, 1}, {3, 3}}, Blank5}));

TEST(PaintDocumentTest, ThePickerTakesColoursInsideThePictureOnly) {
    PaintDocument document = DocumentOf({"rg", "by"}, PaintTool::ColorPicker);
    // The left drag starts on the green pixel (1,0), and its later points (5,5) and (-1,0) lie
    // outside the 2 x 2 picture, so green is kept. The right drag takes blue from (0,1).
    Drag(document, Qt::LeftButton, {{1, 0}, {5, 5}, {-1, 0}});
    Drag(document, Qt::RightButton, {{0, 1}, {2, 1}});
    EXPECT_EQ(document.PrimaryColor, QColor(Qt::green));
    EXPECT_EQ(document.SecondaryColor, QColor(Qt::blue));
    EXPECT_EQ(document.UndoCount(), 0) << "the picker takes no snapshot";
}

TEST(PaintDocumentTest, UndoKeepsTenStepsAndDoesNothingWhenEmpty) {
    PaintDocument document = DocumentOf({"r.", ".g"}, PaintTool::None);
    const QImage original = document.Image();
    document.Undo();
    EXPECT_EQ(document.Image(), original);

    // The index is checked against the caption, so a reordered effect list fails here instead of
    // applying a different effect.
    const PaintEffect& invert = PaintEffects().at(3);
    ASSERT_EQ(invert.Caption, "Invert Colors");
    // Eleven snapshots are taken, but only the last ten are kept.
    for (int i = 0; i < 11; ++i) document.ApplyEffect(invert);
    EXPECT_EQ(document.UndoCount(), 10);
    for (int i = 0; i < 10; ++i) document.Undo();
    EXPECT_FALSE(document.CanUndo());
    // Eleven inversions, ten undone: the first one stays.
    EXPECT_EQ(test::RowsOfPicture(document.Image()), Rows({"?#", "#?"}));
    // Undo with no snapshots left changes nothing.
    document.Undo();
    EXPECT_EQ(test::RowsOfPicture(document.Image()), Rows({"?#", "#?"}));
}

TEST(PaintDocumentTest, EffectsKeepThePictureOpaque) {
    PaintDocument document = DocumentOf({"r.", ".g"}, PaintTool::None);
    // Every effect is applied in turn to the same document, so each starts from the previous
    // effect's output and must still give RGB32 with alpha 255.
    for (const PaintEffect& effect : PaintEffects()) {
        document.ApplyEffect(effect);
        EXPECT_EQ(document.Image().format(), QImage::Format_RGB32);
        for (const QPoint at : {QPoint(0, 0), QPoint(1, 1)})
            EXPECT_EQ(qAlpha(document.Image().pixel(at)), 255) << effect.Caption.toStdString();
    }
}

TEST(PaintDocumentTest, ZoomIsClampedAndMapsViewPointsDownToPixels) {
    struct Case {
        int exponent;
        int clamped;
        QPoint view;
        QPoint pixel;
    };
    PaintDocument document = DocumentOf({"..........", ".........."}, PaintTool::None);
    for (const Case& c :
         {Case{2, 2, {9, 9}, {2, 2}}, Case{5, 4, {31, 16}, {1, 1}}, Case{-2, -2, {3, 1}, {12, 4}},
          Case{-7, -2, {0, 0}, {0, 0}}, Case{0, 0, {-1, 0}, {-1, 0}}, Case{2, 2, {-1, -4}, {-1, -1}}}) {
        document.SetZoomExponent(c.exponent);
        EXPECT_EQ(document.ZoomExponent(), c.clamped) << c.exponent;
        EXPECT_EQ(document.ImagePoint(c.view), c.pixel) << c.exponent;
    }
    document.SetZoomExponent(-2);
    // At /4 the 10 x 2 picture shows as 10 / 4 = 2 by 2 / 4 = 0.
    EXPECT_EQ(document.ViewSize(), QSize(2, 0));
}

class PaintWindowTest : public ::testing::Test {
protected:
    TFormBitmapPaint form;
    void SetUp() override {
        form.Load(test::PictureFromRows(Blank5));
        form.show();
    }
};

// The view's pixels at 4x: (9, 9) lies in picture pixel (2, 2).
TEST_F(PaintWindowTest, AClickAtFourTimesPaintsThePixelUnderIt) {
    form.SelectTool(PaintTool::Pencil);
    // The menu item and the button each zoom in one step, which gives x4 and a 20 x 20 area for
    // the 5 x 5 picture.
    form.MIZoomIn->trigger();
    form.ButtonZoomIn->click();
    EXPECT_EQ(form.ImageArea->size(), QSize(20, 20));
    QTest::mouseClick(form.ImageArea, Qt::LeftButton, Qt::NoModifier, QPoint(9, 9));
    EXPECT_EQ(test::RowsOfPicture(form.Document().Image()),
              Rows({".....", ".....", "..#..", ".....", "....."}));

    // While the space bar is held the pointer pans and never draws.
    form.SetPanning(true);
    QTest::mouseClick(form.ImageArea, Qt::LeftButton, Qt::NoModifier, QPoint(1, 1));
    form.SetPanning(false);
    // The click at (1,1) lies over pixel (0,0), which must still be opaque white.
    EXPECT_EQ(form.Document().Image().pixel(0, 0), 0xFFFFFFFFu);
}

TEST_F(PaintWindowTest, UndoIsOfferedOnlyWithSnapshotsAndItsShortcutDoesNothingWithout) {
    // The enabled state of Undo is refreshed when the Edit menu is about to show, so the signal is
    // emitted by hand.
    emit form.MIEdit->aboutToShow();
    EXPECT_FALSE(form.MIUndo->isEnabled());
    // Ctrl+Z with no snapshots must leave the picture blank.
    QTest::keyClick(&form, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(test::RowsOfPicture(form.Document().Image()), Blank5);

    form.EffectActions.at(3)->trigger();  // Invert Colors
    emit form.MIEdit->aboutToShow();
    EXPECT_TRUE(form.MIUndo->isEnabled());
    form.MIUndo->trigger();
    EXPECT_EQ(test::RowsOfPicture(form.Document().Image()), Blank5);
    // Undoing the only snapshot disables the item again without another aboutToShow.
    EXPECT_FALSE(form.MIUndo->isEnabled());
}

TEST_F(PaintWindowTest, MenusPaletteAndPenWidths) {
    QStringList effects;
    for (const QAction* action : form.MIEffects->actions())
        if (!action->isSeparator()) effects << action->text();
    // The Effects menu lists these 17 effects in this order, separators skipped.
    EXPECT_EQ(effects, QStringList({"Flip", "Mirror", "Grayscale", "Invert Colors", "Glowing Edges",
                                    "Texture", "Blur High", "Blur Low", "Sharpen High", "Sharpen Medium",
                                    "Sharpen Low", "Emboss High", "Emboss Low", "Edge Detect 1",
                                    "Edge Detect 2", "Edge Detect 3", "Edge Detect 4"}));
    EXPECT_EQ(form.windowTitle(), "Quenlock Paint");

    // A left click on a swatch sets the primary colour and a right click sets the secondary
    // colour.
    QTest::mouseClick(form.PaletteSwatches.at(9), Qt::LeftButton);    // red
    QTest::mouseClick(form.PaletteSwatches.at(12), Qt::RightButton);  // blue
    EXPECT_EQ(form.Document().PrimaryColor, QColor(255, 0, 0));
    EXPECT_EQ(form.Document().SecondaryColor, QColor(0, 0, 255));
    EXPECT_EQ(form.PanelPrimary->Color(), QColor(255, 0, 0));

    test::ScopedPrompter prompter;
    // The prompter answers the two colour dialogs in order: (1,2,3) for the secondary panel, then
    // a cancel for the primary.
    prompter->Colors = {QColor(1, 2, 3), std::nullopt};
    QTest::mouseClick(form.PanelSecondary, Qt::LeftButton);
    QTest::mouseClick(form.PanelPrimary, Qt::LeftButton);
    EXPECT_EQ(form.Document().SecondaryColor, QColor(1, 2, 3));
    EXPECT_EQ(form.Document().PrimaryColor, QColor(255, 0, 0))
        << "a cancelled colour dialog keeps the colour";

    EXPECT_EQ(form.ListBoxPenWidth->count(), 7);
    // Row 4 is the fifth of the seven widths, and it gives pen width 5.
    form.ListBoxPenWidth->setCurrentRow(4);
    EXPECT_EQ(form.Document().PenWidth(), 5);
}

TEST(ExecuteBitmapPaintTest, OkReturnsTheThirtyTwoBitPictureAndCancelLeavesTheCallersAlone) {
    // A 24-bit source shows that OK returns a 32-bit picture and that Cancel keeps the original
    // format.
    const QImage original = test::PictureFromRows({"...", "..."}).convertToFormat(QImage::Format_RGB888);
    for (const bool ok : {false, true}) {
        QImage bitmap = original;
        WhenModal([ok](QWidget* window) {
            auto* form = qobject_cast<TFormBitmapPaint*>(window);
            ASSERT_NE(form, nullptr);
            // A left-button fill at (0,0) paints the whole white area in the primary colour, black
            // by default.
            form->Document().Tool = PaintTool::Fill;
            form->Document().ButtonDown({0, 0}, Qt::LeftButton);
            form->Document().ButtonUp();
            (ok ? form->ButtonOK : form->ButtonCancel)->click();
        });
        EXPECT_EQ(ExecuteBitmapPaint(bitmap), ok);
        if (ok) {
            EXPECT_EQ(bitmap.depth(), 32);
            EXPECT_EQ(test::RowsOfPicture(bitmap), Rows({"###", "###"}));
        } else {
            EXPECT_EQ(bitmap, original);
        }
    }
}

TEST(ExecuteBitmapPaintTest, PicturesWithoutPixelsOrTooLargeAreRefusedWithAMessage) {
    test::ScopedPrompter prompter;
    // A null picture and a 0 x 5 one must both be refused before the window opens, with one
    // message each.
    for (QImage bitmap : {QImage(), QImage(0, 5, QImage::Format_RGB32)}) {
        EXPECT_FALSE(RunCommand([&] { ExecuteBitmapPaint(bitmap); }));
    }
    ASSERT_EQ(prompter->Texts("error").size(), 2);
    // Only the first message, for the null picture, is checked for its size text.
    EXPECT_TRUE(prompter->Texts("error").at(0).contains("0 x 0"))
        << prompter->Texts("error").at(0).toStdString();
}

TEST(PaintProgramTest, OpensAndSavesPictureFilesWhenRunOnItsOwn) {
    test::TempFolder folder;
    const QString source = folder.Path("in.gif");
    SaveImageFile(test::PictureFromRows({"rg", "by"}), source, 0);
    test::ScopedPrompter prompter;
    TFormBitmapPaint form;
    form.RunOnItsOwn(source);
    EXPECT_EQ(test::RowsOfPicture(form.Document().Image()), Rows({"rg", "by"}));
    // Mirror swaps the two columns, so the saved file must read gr / yb.
    form.Document().ApplyEffect(PaintEffects().at(1));  // Mirror

    prompter->Files = {folder.Path("out.pcx")};
    // The Save As action is found by its object name, and prompter->Files supplies the chosen file
    // name.
    form.findChild<QAction*>("MISaveAs")->trigger();
    QImage saved;
    LoadImageFile(saved, folder.Path("out.pcx"));
    EXPECT_EQ(test::RowsOfPicture(saved), Rows({"gr", "yb"}));

    // OK saves under the current name and closes.
    form.Document().ApplyEffect(PaintEffects().at(0));  // Flip
    form.ButtonOK->click();
    LoadImageFile(saved, folder.Path("out.pcx"));
    // Flip then swaps the rows of the mirrored picture, which gives yb / gr.
    EXPECT_EQ(test::RowsOfPicture(saved), Rows({"yb", "gr"}));
    // Neither the open nor the two saves may report an error.
    EXPECT_TRUE(prompter->Texts("error").isEmpty());
}

}  // namespace
}  // namespace plovane
