/*
 * Widgets for showing pictures. ZoomedImageView fixes its own size to the scaled picture and, when
 * enlarging, redraws only the picture pixels under the exposed area. FittedImageView fits the
 * picture into its own size, keeping the aspect ratio and centring it over a fill colour.
 * MakeDarkScrollArea builds the host area for a zoomed view. DragScroller filters the mouse events
 * of the widget inside that area and turns a held-button drag into scroll bar moves.
 */
#include "imaging/ImageViews.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

#include "imaging/QelBitmap.h"

namespace plovane {

ZoomedImageView::ZoomedImageView(QWidget* parent) : QWidget(parent) {}

void ZoomedImageView::SetImage(const QImage& image) {
    Picture = image;
    ImageChanged();
}

void ZoomedImageView::SetScale(double scale) {
    ViewScale = scale;
    ImageChanged();
}

void ZoomedImageView::ImageChanged() {
    // For example, 100 x 50 at scale 0.5 gives 50 x 25, and at scale 3 it gives 300 x 150. Image()
    // is virtual, so a subclass's picture sets the size.
    const QSize size(int(Image().width() * ViewScale), int(Image().height() * ViewScale));
    // A fixed size lets the enclosing scroll area know the extent; the call is made only when
    // something differs, to avoid needless relayouts.
    if (size != this->size() || size != minimumSize()) setFixedSize(size);
    update();
}

void ZoomedImageView::paintEvent(QPaintEvent* event) {
    const QImage& shown = Image();
    if (shown.isNull() || width() == 0 || height() == 0) return;
    QPainter painter(this);
    // At scale 1 or below, the whole picture is drawn into the view in tiles of 256.
    if (ViewScale <= 1) {
        DrawZoomed(shown, painter, rect(), 256);
        return;
    }
    // The picture pixels under the exposed part, enlarged on their own.
    const QRect exposed = event->rect() & rect();
    // At scale 4 with exposed x 10..21, left is floor(10/4) = 2 and right is ceil(22/4) = 6.
    // Pixels 2..5 then map to view x 8..23, which covers the exposed span.
    const int left = int(std::floor(exposed.left() / ViewScale));
    const int top = int(std::floor(exposed.top() / ViewScale));
    const int right = std::min(shown.width(), int(std::ceil((exposed.right() + 1) / ViewScale)));
    const int bottom = std::min(shown.height(), int(std::ceil((exposed.bottom() + 1) / ViewScale)));
    // Empty when the exposed area lies beyond the picture's last pixel.
    if (left >= right || top >= bottom) return;
    const QRect target(int(left * ViewScale), int(top * ViewScale), int((right - left) * ViewScale),
                       int((bottom - top) * ViewScale));
    // Copying only the visible pixels keeps the cost of DrawZoomed tied to what shows, not to the
    // picture's size.
    DrawZoomed(shown.copy(left, top, right - left, bottom - top), painter, target, 256);
}

FittedImageView::FittedImageView(QWidget* parent) : QWidget(parent) {}

void FittedImageView::SetImage(const QImage& image) {
    Picture = image;
    update();
}

void FittedImageView::SetBackground(const QColor& colour) {
    Backdrop = colour;
    update();
}

QRect FittedImageView::PictureRect() const {
    if (Picture.isNull()) return {};
    // A non-null image has a positive height, so the division is defined.
    const double ratio = double(Picture.width()) / Picture.height();
    int boxWidth = width();
    int boxHeight = int(boxWidth / ratio);
    // In a 400 x 300 view, a 200 x 100 picture (ratio 2) gets 400 x 200 at y 50, and a 100 x 200
    // picture (ratio 0.5) gets 150 x 300 at x 125.
    if (ratio < 1 || boxHeight > height()) {
        boxHeight = height();
        boxWidth = int(ratio * boxHeight);
    }
    return QRect((width() - boxWidth) / 2, (height() - boxHeight) / 2, boxWidth, boxHeight);
}

void FittedImageView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Backdrop);
    const QRect box = PictureRect();
    // Empty when there is no picture or the view has no area; only the background is drawn then.
    if (box.isEmpty()) return;
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(box, Picture);
}

QScrollArea* MakeDarkScrollArea(QWidget* parent) {
    auto* area = new QScrollArea(parent);
    area->setAlignment(Qt::AlignCenter);
    area->setWidgetResizable(false);
    area->setBackgroundRole(QPalette::Dark);
    QPalette palette = area->palette();
    palette.setColor(QPalette::Dark, Qt::darkGray);
    area->setPalette(palette);
    return area;
}

// With the surface as parent, the scroller is deleted along with the widget it watches.
DragScroller::DragScroller(QScrollArea* area, QWidget* surface, std::function<bool()> active,
                           bool moveCursorWhileHeld)
    : QObject(surface),
      Area(area),
      Surface(surface),
      Active(std::move(active)),
      MoveCursorWhileHeld(moveCursorWhileHeld) {
    surface->installEventFilter(this);
}

bool DragScroller::eventFilter(QObject* watched, QEvent* event) {
    if (watched != Surface) return false;
    const auto scrollPosition = [this] {
        return QPoint(Area->horizontalScrollBar()->value(), Area->verticalScrollBar()->value());
    };
    switch (event->type()) {
        case QEvent::MouseButtonPress: {
            // Active is asked only at the press, so a drag already under way continues. Held makes
            // a second button's press pass through while dragging.
            if (!Active() || Held) return false;
            const auto* mouse = static_cast<QMouseEvent*>(event);
            // Without MoveCursorWhileHeld only the left button starts a drag; with it any button
            // does.
            if (mouse->button() != Qt::LeftButton && !MoveCursorWhileHeld) return false;
            Held = true;
            // Global coordinates are used because the surface itself moves as the area scrolls,
            // which would shift local positions under a still pointer.
            StartPointer = mouse->globalPosition().toPoint();
            StartScroll = scrollPosition();
            if (MoveCursorWhileHeld) Surface->setCursor(Qt::SizeAllCursor);
            // Returning true consumes the event, so the surface never sees presses, moves or
            // releases that belong to a drag.
            return true;
        }
        case QEvent::MouseMove: {
            if (!Held) return false;
            const QPoint moved = static_cast<QMouseEvent*>(event)->globalPosition().toPoint() - StartPointer;
            // Moving the pointer 30 pixels right from a scroll value of 100 sets 70, so the
            // content follows the pointer; the scroll bar clamps to its own range.
            Area->horizontalScrollBar()->setValue(StartScroll.x() - moved.x());
            Area->verticalScrollBar()->setValue(StartScroll.y() - moved.y());
            return true;
        }
        case QEvent::MouseButtonRelease:
            // Releasing any button ends the drag, not only the one that started it.
            if (!Held) return false;
            Held = false;
            if (MoveCursorWhileHeld) Surface->unsetCursor();
            return true;
        default:
            return false;
    }
}

}  // namespace plovane
