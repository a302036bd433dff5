// imaging/UnitImageRotate.h — the "Image Rotate" dialog: the picture turned by 0..360 degrees left
// or right over a background colour, enlarged to its bounding box.
#pragma once
#include <QButtonGroup>
#include <QDialog>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>

#include "imaging/ImageViews.h"

namespace plovane {

class TFormImageRotate : public QDialog {
    Q_OBJECT
public:
    TFormImageRotate(const QImage& source, const QColor& background, QWidget* parent = nullptr);
    // The colour text from the background colour, then the preview.
    void Fill();
    // The angle in radians: the slider's degrees, negated for "Left".
    double Angle() const;
    // The source turned by the angle into its bounding box over the colour of the colour text.
    QImage Result();

    QSlider* TrackBarAngle;
    QSpinBox* SpinEditAngle;
    QRadioButton* RadioButton45;
    QRadioButton* RadioButton90;
    QRadioButton* RadioButton180;
    QRadioButton* RadioButtonLeft;
    QRadioButton* RadioButtonRight;
    QLineEdit* EditColor;
    QPushButton* ButtonColor;
    FittedImageView* ImagePreview;
    QPushButton* ButtonOK;
    QPushButton* ButtonCancel;

private:
    void AngleChange(int degrees);
    void ButtonColorClick();
    void UpdatePreview();
    QColor BackgroundColour() const;

    QImage Source;
    QColor StartColour;
    QButtonGroup* Degrees;
    QImage Work;
};

// Runs the dialog; on OK the bitmap holds the rotated picture and the result is true. A picture
// without pixels, or one whose rotation square would pass the picture limit, is refused with a
// message before the dialog opens.
bool RotateImage(QImage& bitmap, const QColor& background);

}  // namespace plovane
