// The resample, rotate, colour and preview dialogs: Fill, their fields kept in step, and the
// result the caller gets on OK.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <cmath>

#include "PictureFixtures.h"
#include "imaging/QelBitmap.h"
#include "imaging/QelLUT.h"
#include "imaging/UnitImageColor.h"
#include "imaging/UnitImageRotate.h"
#include "imaging/UnitPicturePreview.h"
#include "imaging/UnitResample.h"
#include "platform/Errors.h"
#include "support/ScriptedPrompter.h"

namespace plovane {
namespace {

using Rows = std::vector<std::string>;

// Queues step on a zero-delay timer, so it runs once the dialog's modal loop is spinning. It must
// be called before the function that opens the dialog, because that call blocks until the step
// clicks OK or Cancel. A failed ASSERT here returns only from the lambda.
template <typename Form>
void WhenModal(std::function<void(Form&)> step) {
    QTimer::singleShot(0, [step] {
        auto* form = qobject_cast<Form*>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr);
        step(*form);
    });
}

TEST(ResampleDialogTest, StartsWithLanczos3AndEveryFilterChangeResamples) {
    const QImage source = test::RandomPicture(12, 9, 5);
    TFormResample form(source, 12, 9);
    form.show();
    form.Fill();
    EXPECT_EQ(form.windowTitle(), "Image Resample");
    EXPECT_EQ(form.ComboBoxFilter->currentText(), "Lanczos3");
    // At an unchanged size with Lanczos3, the preview is the source converted to RGB888, pixel for
    // pixel.
    EXPECT_EQ(form.Preview().format(), QImage::Format_RGB888);
    EXPECT_EQ(form.Preview(), source.convertToFormat(QImage::Format_RGB888));
    // Changing the combo box alone must re-run the resample, with no further call to Fill.
    form.ComboBoxFilter->setCurrentText("Spline");
    EXPECT_NE(form.Preview(), source.convertToFormat(QImage::Format_RGB888)) << "Spline blurs";
    EXPECT_EQ(form.ImagePreview->size(), QSize(12, 9)) << "the preview shows at its actual size";
}

TEST(ResampleDialogTest, OnlyOkGivesTheTargetTheNewPicture) {
    const QImage source = test::RandomPicture(12, 9, 5);
    for (const bool ok : {false, true}) {
        // A 1 x 1 target shows whether the call overwrote it: Cancel must leave this size.
        QImage target(1, 1, QImage::Format_RGB32);
        WhenModal<TFormResample>([ok](TFormResample& form) {
            form.ComboBoxFilter->setCurrentText("Box");
            (ok ? form.ButtonOK : form.ButtonCancel)->click();
        });
        // ResampleImage returns true only on OK. The scheduled step picks Box first, so the result
        // must equal a direct Box resample to 6 x 3.
        EXPECT_EQ(ResampleImage(6, 3, target, source), ok);
        EXPECT_EQ(target.size(), ok ? QSize(6, 3) : QSize(1, 1));
        if (ok) {
            EXPECT_EQ(target, Resample(source, 6, 3, ResampleFilter::Box));
        }
    }
}

// Sizes that would be divided by or allocated are refused before the dialog opens.
TEST(ImageDialogRefusalTest, SizesWithoutPixelsOrBeyondTheLimitAreRefusedWithAMessage) {
    // Error messages are recorded by the prompter and counted through Texts("error").
    test::ScopedPrompter prompter;
    const QImage small = test::RandomPicture(4, 3, 1);
    QImage target;
    QImage empty;
    // One bit per pixel keeps the 8200 x 8200 picture small. The square for its rotation has side
    // trunc(8200 x sqrt 2) = 11596, which is beyond the limit.
    QImage huge(8200, 8200, QImage::Format_Mono);  // fits the limit; its rotation square does not
    const std::vector<std::pair<const char*, std::function<void()>>> cases = {
        {"resample to width 0", [&] { ResampleImage(0, 10, target, small); }},
        {"resample to height 0", [&] { ResampleImage(10, 0, target, small); }},
        {"resample beyond the limit", [&] { ResampleImage(100000, 100000, target, small); }},
        {"resample an empty picture", [&] { ResampleImage(10, 10, target, empty); }},
        {"rotate an empty picture", [&] { RotateImage(empty, Qt::white); }},
        {"rotate into a square beyond the limit", [&] { RotateImage(huge, Qt::white); }},
        {"colour an empty picture",
         [&] {
             LookupTable table;
             ModifyColor(empty, table, 255);
         }},
        {"preview an empty picture", [&] { PreviewPicture(empty); }},
    };
    // Each case must fail its command and add exactly one error message, so a refusal that reports
    // twice or silently also fails.
    for (const auto& [name, run] : cases) {
        const int before = prompter->Texts("error").size();
        EXPECT_FALSE(RunCommand(run)) << name;
        EXPECT_EQ(prompter->Texts("error").size(), before + 1) << name;
    }
    // No refusal may write to the target or resize the huge picture.
    EXPECT_TRUE(target.isNull());
    EXPECT_EQ(huge.size(), QSize(8200, 8200));
}

class RotateDialogTest : public ::testing::Test {
protected:
    // A 3 x 2 picture with red at the top left corner.
    QImage source = test::PictureFromRows({"r..", "..."});
    // Uses an orange background, so its hex text and the preview colour are easy to check.
    TFormImageRotate form{source, QColor(255, 128, 0)};
    void SetUp() override {
        form.show();
        form.Fill();
    }
};

TEST_F(RotateDialogTest, StartsWithTheColourTextAndRight) {
    EXPECT_EQ(form.windowTitle(), "Image Rotate");
    EXPECT_EQ(form.EditColor->text(), "FF8000");
    EXPECT_TRUE(form.RadioButtonRight->isChecked());
    EXPECT_EQ(form.ImagePreview->Background(), QColor(255, 128, 0));
    // hypot(3, 2) is about 3.606, which truncates to a side of 3.
    EXPECT_EQ(form.ImagePreview->Image().size(), QSize(3, 3)) << "a square of side trunc(hypot(3, 2))";
    form.EditColor->clear();
    // Lowercase input is shown in uppercase, and the preview background follows the edited text.
    QTest::keyClicks(form.EditColor, "00ff0a");
    EXPECT_EQ(form.EditColor->text(), "00FF0A");
    EXPECT_EQ(form.ImagePreview->Background(), QColor(0, 255, 10));
}

TEST_F(RotateDialogTest, TheAngleTheNumberBoxAndTheDegreeChoicesFollowOneAnother) {
    struct Case {
        int typed;
        QRadioButton* selected;
    };
    // 91 and 360 match none of the three degree choices, so all three must be unchecked.
    for (const Case& c : {Case{90, form.RadioButton90}, Case{91, nullptr}, Case{45, form.RadioButton45},
                          Case{180, form.RadioButton180}, Case{360, nullptr}}) {
        form.SpinEditAngle->setValue(c.typed);
        EXPECT_EQ(form.TrackBarAngle->value(), c.typed);
        for (QRadioButton* choice : {form.RadioButton45, form.RadioButton90, form.RadioButton180})
            EXPECT_EQ(choice->isChecked(), choice == c.selected)
                << c.typed << " " << choice->text().toStdString();
    }
    // A degree choice sets both the number box and the track bar, and the choices are exclusive,
    // as the click on 180 shows.
    QTest::mouseClick(form.RadioButton90, Qt::LeftButton);
    EXPECT_EQ(form.SpinEditAngle->value(), 90);
    EXPECT_EQ(form.TrackBarAngle->value(), 90);
    QTest::mouseClick(form.RadioButton180, Qt::LeftButton);
    EXPECT_FALSE(form.RadioButton90->isChecked());
    EXPECT_EQ(form.SpinEditAngle->value(), 180);
}

TEST_F(RotateDialogTest, TheResultIsTheBoundingBoxOverTheBackground) {
    struct Case {
        int degrees;
        bool left;
        QSize size;
        Rows want;  // where the nearest-neighbour mapping puts every source pixel inside the box
    };
    // Right turns clockwise: the top left corner goes to the top right.
    for (const Case& c : {Case{90, false, {2, 3}, {".r", "..", ".."}}, Case{90, true, {2, 3}, {}},
                          Case{180, false, {3, 2}, {}}, Case{360, false, {3, 2}, {"r..", "..."}},
                          Case{0, true, {3, 2}, {"r..", "..."}}}) {
        form.TrackBarAngle->setValue(c.degrees);
        (c.left ? form.RadioButtonLeft : form.RadioButtonRight)->setChecked(true);
        // Angle is in radians, negative for left: 90 left gives -pi / 2.
        EXPECT_DOUBLE_EQ(form.Angle(), (c.left ? -1 : 1) * c.degrees * M_PI / 180);
        const QImage result = form.Result();
        EXPECT_EQ(result.size(), c.size) << c.degrees;
        if (!c.want.empty()) {
            EXPECT_EQ(test::RowsOfPicture(result), c.want) << c.degrees << (c.left ? " left" : " right");
        }
    }
}

TEST(RotateImageTest, FortyFiveDegreesGivesASquareWithBackgroundCorners) {
    QImage bitmap(40, 20, QImage::Format_RGB32);
    bitmap.fill(Qt::white);
    WhenModal<TFormImageRotate>([](TFormImageRotate& form) {
        QTest::mouseClick(form.RadioButton45, Qt::LeftButton);
        form.ButtonOK->click();
    });
    EXPECT_TRUE(RotateImage(bitmap, QColor(0, 0, 255)));
    // The bounding square of 40 x 20 turned by 45 degrees has side (40 + 20) / sqrt 2, about
    // 42.43, so 42.
    const int side = int(0.7071 * (40 + 20));
    EXPECT_EQ(bitmap.size(), QSize(side, side));
    // Alpha is masked off: the corners lie outside the turned picture and show the blue
    // background, while the centre keeps the white picture.
    for (const QPoint corner :
         {QPoint(0, 0), QPoint(side - 1, 0), QPoint(0, side - 1), QPoint(side - 1, side - 1)})
        EXPECT_EQ(bitmap.pixel(corner) & 0xFFFFFFu, 0x0000FFu);
    EXPECT_EQ(bitmap.pixel(side / 2, side / 2) & 0xFFFFFFu, 0xFFFFFFu);
}

TEST(ColorDialogTest, LevelsTimesMasterChooseTheTableRows) {
    LookupTable balance;
    BuildLookupTable(LutModeBalance, balance);
    const QImage source = test::PictureFromRows({"r.", "gy"});
    TFormImageColor form(source, balance);
    form.show();
    // Fill(255) starts the master level and each colour level at 255, and balance row 255 leaves
    // the picture unchanged.
    form.Fill(255);
    EXPECT_EQ(form.windowTitle(), "Modify Color");
    EXPECT_EQ(form.SpinEditMaster->value(), 255);
    EXPECT_EQ(form.SpinEditRed->value(), 255);
    EXPECT_EQ(form.Result(), source) << "balance rows 255 change nothing";

    struct Case {
        int red, green, blue, master;
        int rowRed, rowGreen, rowBlue;
        Rows want;
    };
    for (const Case& c :
         {Case{255, 255, 255, 0, 0, 0, 0, {"##", "##"}}, Case{128, 255, 0, 128, 64, 128, 0, {"??", "??"}},
          Case{255, 0, 255, 255, 255, 0, 255, {"r?", "#r"}}}) {
        form.SpinEditRed->setValue(c.red);
        form.SpinEditGreen->setValue(c.green);
        form.SpinEditBlue->setValue(c.blue);
        // Moving the track bar must update the master number box too.
        form.TrackBarMaster->setValue(c.master);
        EXPECT_EQ(form.SpinEditMaster->value(), c.master);
        EXPECT_EQ(std::tuple(form.RowRed(), form.RowGreen(), form.RowBlue()),
                  std::tuple(c.rowRed, c.rowGreen, c.rowBlue));
        EXPECT_EQ(test::RowsOfPicture(form.Result()), c.want);
    }
    // Rows 64 and 128 of the balance table: red 255 x 64 / 255 and green 255 x 128 / 255.
    form.SpinEditRed->setValue(128);
    form.SpinEditGreen->setValue(255);
    form.SpinEditBlue->setValue(0);
    // The master is set through the number box this time, the reverse of the loop above. Pixel
    // (1,0) is white, so it becomes rows 64, 128 and 0, which is 0x408000.
    form.SpinEditMaster->setValue(128);
    EXPECT_EQ(form.Result().pixel(1, 0) & 0xFFFFFFu, 0x408000u);
}

TEST(ColorDialogTest, OnlyOkRecoloursTheCallersPicture) {
    LookupTable balance;
    BuildLookupTable(LutModeBalance, balance);
    for (const bool ok : {false, true}) {
        QImage bitmap = test::PictureFromRows({"r.", "gy"});
        WhenModal<TFormImageColor>([ok](TFormImageColor& form) {
            // Master 0 makes every row 0, so OK must leave the caller's picture all black.
            form.TrackBarMaster->setValue(0);
            (ok ? form.ButtonOK : form.ButtonCancel)->click();
        });
        EXPECT_EQ(ModifyColor(bitmap, balance, 255), ok);
        EXPECT_EQ(test::RowsOfPicture(bitmap), ok ? Rows({"##", "##"}) : Rows({"r.", "gy"}));
    }
}

TEST(PicturePreviewTest, ZoomsFromOneSixteenthToSixteenTimesWithTheStatusLine) {
    TFormPicturePreview form(test::RandomPicture(40, 30, 2));
    form.show();
    EXPECT_EQ(form.windowTitle(), "Picture Preview");
    EXPECT_EQ(form.StatusBarText->text(), "Image Size: 40 x 30 @ 100% Zoom");
    // Each zoom step halves or doubles the scale: two steps out give 25%, and the panel is 40 / 4
    // = 10 by 30 / 4 = 7.5, truncated to 7.
    form.ActionZoomOut->trigger();
    form.ActionZoomOut->trigger();
    EXPECT_EQ(form.StatusBarText->text(), "Image Size: 40 x 30 @ 25% Zoom");
    EXPECT_EQ(form.ImagePanel->size(), QSize(10, 7));
    // Five more steps would reach exponent -7, but zoom stops at -4: 1/16 shows as 6%, and the
    // panel is 2 x 1 after truncating 2.5 and 1.875.
    for (int i = 0; i < 5; ++i) form.ActionZoomOut->trigger();
    EXPECT_EQ(form.ZoomExponent(), -4);
    EXPECT_EQ(form.StatusBarText->text(), "Image Size: 40 x 30 @ 6% Zoom");
    EXPECT_EQ(form.ImagePanel->size(), QSize(2, 1));
    // Ten steps in from -4 would reach +6; zoom stops at +4, which is 1600%.
    for (int i = 0; i < 10; ++i) form.ActionZoomIn->trigger();
    EXPECT_EQ(form.StatusBarText->text(), "Image Size: 40 x 30 @ 1600% Zoom");
    form.ActionActualSize->trigger();
    EXPECT_EQ(form.ImagePanel->size(), QSize(40, 30));
}

}  // namespace
}  // namespace plovane
