// imaging/UnitResample.h — the "Image Resample" dialog: the picture rescaled to a given size with
// a chosen filter, previewed at its actual size.
#pragma once
#include <QComboBox>
#include <QDialog>
#include <QImage>
#include <QPushButton>
#include <QScrollArea>

#include "imaging/ImageViews.h"
#include "imaging/QelResample.h"

namespace plovane {

class TFormResample : public QDialog {
    Q_OBJECT
public:
    TFormResample(const QImage& source, int newWidth, int newHeight, QWidget* parent = nullptr);
    // Selects "Lanczos3" and resamples the source into the preview.
    void Fill();
    // The preview: the source at the new size, 24 bits per pixel.
    const QImage& Preview() const { return PreviewImage; }

    QComboBox* ComboBoxFilter;
    QScrollArea* ScrollBoxPreview;
    ZoomedImageView* ImagePreview;
    QPushButton* ButtonOK;
    QPushButton* ButtonCancel;

private:
    void ComboBoxFilterChange();

    QImage Source;
    int NewWidth;
    int NewHeight;
    QImage PreviewImage;
};

// Runs the dialog on the source for the new size; on OK the target holds the rescaled 24-bit
// picture and the result is true. A new size or source without pixels, or one above the picture
// limit, is refused with a message before the dialog opens.
bool ResampleImage(int newWidth, int newHeight, QImage& target, const QImage& source);

}  // namespace plovane
