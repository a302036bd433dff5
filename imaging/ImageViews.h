// imaging/ImageViews.h — the picture views the image dialogs and the editor share.
#pragma once
#include <QColor>
#include <QImage>
#include <QPoint>
#include <QScrollArea>
#include <QWidget>
#include <functional>

namespace plovane {

// A picture drawn at a scale (DrawZoomed, tiles of 256): the view is trunc(width x scale) x
// trunc(height x scale) and picture pixel (x, y) covers the view pixels from (x, y) x scale up to
// (x + 1, y + 1) x scale when enlarging. Only the exposed part is drawn, so a large enlargement
// costs no more than what shows.
class ZoomedImageView : public QWidget {
    Q_OBJECT
public:
    explicit ZoomedImageView(QWidget* parent = nullptr);
    void SetImage(const QImage& image);
    void SetScale(double scale);
    double Scale() const { return ViewScale; }
    // The picture shown; a view may show a picture it does not hold.
    virtual const QImage& Image() const { return Picture; }
    // Takes up the size of the picture shown and repaints.
    void ImageChanged();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage Picture;
    double ViewScale = 1;
};

// A picture scaled into the view with its aspect ratio kept and centred over a background colour.
class FittedImageView : public QWidget {
    Q_OBJECT
public:
    explicit FittedImageView(QWidget* parent = nullptr);
    void SetImage(const QImage& image);
    const QImage& Image() const { return Picture; }
    void SetBackground(const QColor& colour);
    QColor Background() const { return Backdrop; }
    // Where the picture is drawn: a picture at least as wide as tall takes the full width, a taller
    // one the full height, each limited to the view.
    QRect PictureRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage Picture;
    QColor Backdrop = Qt::white;
};

// A scroll area with a dark grey background that centres its widget when it is smaller.
QScrollArea* MakeDarkScrollArea(QWidget* parent);

// Scrolls a scroll area by the distance the pointer moves while a button is held on a widget inside
// it (scroll position + start - current), whenever `active` says so. The move cursor shows while
// scrolling when `moveCursorWhileHeld` is set.
class DragScroller : public QObject {
    Q_OBJECT
public:
    DragScroller(QScrollArea* area, QWidget* surface, std::function<bool()> active, bool moveCursorWhileHeld);
    bool Scrolling() const { return Held; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QScrollArea* Area;
    QWidget* Surface;
    std::function<bool()> Active;
    bool MoveCursorWhileHeld;
    bool Held = false;
    QPoint StartPointer;
    QPoint StartScroll;
};

}  // namespace plovane
