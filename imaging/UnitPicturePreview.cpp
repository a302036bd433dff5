/*
 * Builds the "Picture Preview" dialog: a toolbar of three zoom actions over a dark scroll area
 * that holds a white ZoomedImageView, with a status label below. Every zoom change goes through
 * SetZoomExponent, which clamps the exponent, sets the view's scale to 2 raised to it and rewrites
 * the status text from the view's own image. PreviewPicture checks the picture's size first and
 * then runs the dialog modally.
 */
#include "imaging/UnitPicturePreview.h"

#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "imaging/QelBitmap.h"

namespace plovane {

TFormPicturePreview::TFormPicturePreview(const QImage& picture, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormPicturePreview"));
    setWindowTitle(QStringLiteral("Picture Preview"));

    auto* toolbar = new QToolBar(this);
    // The zoom lambdas step from the current Zoom and rely on SetZoomExponent's clamping, so Zoom
    // In at exponent 4 stays at 4.
    ActionZoomIn = toolbar->addAction(QStringLiteral("Zoom In"), this, [this] { SetZoomExponent(Zoom + 1); });
    ActionZoomOut =
        toolbar->addAction(QStringLiteral("Zoom Out"), this, [this] { SetZoomExponent(Zoom - 1); });
    ActionActualSize =
        toolbar->addAction(QStringLiteral("Actual Size"), this, [this] { SetZoomExponent(0); });
    ActionZoomIn->setObjectName(QStringLiteral("ToolButtonZoomIn"));
    ActionZoomOut->setObjectName(QStringLiteral("ToolButtonZoomOut"));
    ActionActualSize->setObjectName(QStringLiteral("ToolButtonActualSize"));

    ScrollBoxImage = MakeDarkScrollArea(this);
    ScrollBoxImage->setObjectName(QStringLiteral("ScrollBoxImage"));
    ImagePanel = new ZoomedImageView;
    ImagePanel->setObjectName(QStringLiteral("ImagePanel"));
    // Without auto-fill the panel would not paint its Window colour, so the white palette set next
    // would have no effect.
    ImagePanel->setAutoFillBackground(true);
    QPalette white = ImagePanel->palette();
    white.setColor(QPalette::Window, Qt::white);
    ImagePanel->setPalette(white);
    ImagePanel->SetImage(picture);
    ScrollBoxImage->setWidget(ImagePanel);
    // The scroller is not kept in a member, and its condition lambda always returns true, so
    // nothing here ever switches drag scrolling off.
    new DragScroller(
        ScrollBoxImage, ImagePanel, [] { return true; }, true);

    auto* status = new QStatusBar(this);
    StatusBarText = new QLabel(status);
    StatusBarText->setObjectName(QStringLiteral("StatusBarText"));
    status->addWidget(StatusBarText, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolbar);
    layout->addWidget(ScrollBoxImage, 1);
    layout->addWidget(status);
    resize(640, 480);
    // This call must come last because it writes to StatusBarText, which exists only from this
    // point on; it also gives the panel its first scale of 1.
    SetZoomExponent(0);
}

void TFormPicturePreview::SetZoomExponent(int exponent) {
    Zoom = std::clamp(exponent, MinZoomExponent, MaxZoomExponent);
    // std::ldexp(1.0, Zoom) is 2 raised to Zoom, so exponent -2 gives scale 0.25 and exponent 3
    // gives 8.
    ImagePanel->SetScale(std::ldexp(1.0, Zoom));
    StatusBarText->setText(StatusText());
}

QString TFormPicturePreview::StatusText() const {
    const QImage& picture = ImagePanel->Image();
    // The percentage is truncated by int(): at exponent -4 the scale is 0.0625, which shows as
    // "6%", and at exponent 4 it shows "1600%".
    return QString::asprintf("Image Size: %d x %d @ %d%% Zoom", picture.width(), picture.height(),
                             int(std::ldexp(1.0, Zoom) * 100));
}

void PreviewPicture(const QImage& picture) {
    // The check runs before the form is constructed, so a refused picture never opens a window.
    CheckPictureDimensions(picture.width(), picture.height());
    TFormPicturePreview form(picture);
    form.exec();
}

}  // namespace plovane
