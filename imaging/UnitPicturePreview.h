// imaging/UnitPicturePreview.h — the "Picture Preview" window: a picture on a white panel, zoomed
// from 1/16 to 16 times and scrolled by dragging.
#pragma once
#include <QAction>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QScrollArea>

#include "imaging/ImageViews.h"

namespace plovane {

class TFormPicturePreview : public QDialog {
    Q_OBJECT
public:
    static constexpr int MinZoomExponent = -4;
    static constexpr int MaxZoomExponent = 4;

    explicit TFormPicturePreview(const QImage& picture, QWidget* parent = nullptr);
    // Clamped to MinZoomExponent..MaxZoomExponent; the scale is 2 raised to it.
    void SetZoomExponent(int exponent);
    int ZoomExponent() const { return Zoom; }
    // "Image Size: %d x %d @ %d%% Zoom".
    QString StatusText() const;

    QAction* ActionZoomIn;
    QAction* ActionZoomOut;
    QAction* ActionActualSize;
    QScrollArea* ScrollBoxImage;
    ZoomedImageView* ImagePanel;
    QLabel* StatusBarText;

private:
    int Zoom = 0;
};

// Shows the picture until the window is closed. A picture without pixels is refused with a message.
void PreviewPicture(const QImage& picture);

}  // namespace plovane
