// imaging/UnitImageColor.h — the "Modify Color" dialog: one colour curve of a lookup table applied
// per channel, with red, green, blue and master levels and a live preview.
#pragma once
#include <QDialog>
#include <QImage>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <array>

#include "imaging/ImageViews.h"
#include "imaging/QelLUT.h"

namespace plovane {

class TFormImageColor : public QDialog {
    Q_OBJECT
public:
    TFormImageColor(const QImage& source, const LookupTable& table, QWidget* parent = nullptr);
    // Red, green and blue at the start value, master at 255, then the preview.
    void Fill(int startValue);
    // The table rows used for red, green and blue: level x master / 255, rounded.
    int RowRed() const;
    int RowGreen() const;
    int RowBlue() const;
    // The source through the rows of the table, 32 bits per pixel.
    const QImage& Result() const { return ResultImage; }

    QSlider* TrackBarRed;
    QSlider* TrackBarGreen;
    QSlider* TrackBarBlue;
    QSlider* TrackBarMaster;
    QSpinBox* SpinEditRed;
    QSpinBox* SpinEditGreen;
    QSpinBox* SpinEditBlue;
    QSpinBox* SpinEditMaster;
    FittedImageView* ImagePreview;
    QPushButton* ButtonOK;
    QPushButton* ButtonCancel;

private:
    void Recompute();
    int Row(const QSlider* level) const;

    QImage Source;
    LookupTable Table;
    QImage ResultImage;
};

// Runs the dialog with the table and the start value; on OK the bitmap holds the recoloured
// picture and the result is true. A picture without pixels is refused with a message.
bool ModifyColor(QImage& bitmap, const LookupTable& table, int startValue);

}  // namespace plovane
