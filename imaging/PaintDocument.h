// imaging/PaintDocument.h — the picture the image editor works on: its tools, two colours, pen,
// zoom and a ten-step undo list. The editor window only shows it and passes the pointer on.
#pragma once
#include <QColor>
#include <QImage>
#include <QPoint>
#include <QSize>
#include <QString>
#include <deque>
#include <vector>

#include "imaging/QelPhoto.h"

namespace plovane {

enum class PaintTool {
    None,
    Pencil,
    Line,
    Ellipse,
    FilledEllipse,
    Rectangle,
    FilledRectangle,
    Fill,
    ColorPicker
};

// One command of the editor's Effects menu: the operation from a snapshot (source) into the
// current picture (destination), which start equal.
struct PaintEffect {
    QString Caption;
    void (*Run)(const TPhoto& destination, const TPhoto& source);
};
// The Effects menu in order: "Flip", "Mirror", "Grayscale", "Invert Colors", "Glowing Edges",
// "Texture", "Blur High", "Blur Low", "Sharpen High", "Sharpen Medium", "Sharpen Low", "Emboss High",
// "Emboss Low", "Edge Detect 1" to "Edge Detect 4".
const std::vector<PaintEffect>& PaintEffects();

// The sixteen palette colours: black, maroon, green, olive, navy, purple, teal, gray, silver, red,
// lime, yellow, blue, fuchsia, aqua, white.
const std::vector<QColor>& PaletteColors();

class PaintDocument {
public:
    static constexpr int UndoSteps = 10;
    static constexpr int MinZoomExponent = -2;
    static constexpr int MaxZoomExponent = 4;
    static constexpr int MaxPenWidth = 7;

    // A 32-bit copy of the picture, opaque; the undo list starts empty.
    void SetImage(const QImage& picture);
    const QImage& Image() const { return Current; }
    // Empties the picture and the undo list.
    void Clear();

    // A copy of the picture appended to the undo list; the oldest goes beyond ten.
    void TakeSnapshot();
    bool CanUndo() const { return !Snapshots.empty(); }
    int UndoCount() const { return int(Snapshots.size()); }
    // Puts the newest snapshot back and drops it; nothing happens when there is none.
    void Undo();

    // Takes a snapshot and applies the effect from it into the picture.
    void ApplyEffect(const PaintEffect& effect);

    // Clamped to MinZoomExponent..MaxZoomExponent; the scale is 2 raised to it.
    void SetZoomExponent(int exponent);
    int ZoomExponent() const { return Zoom; }
    double Scale() const;
    // The picture's size on screen: trunc(width x scale) x trunc(height x scale).
    QSize ViewSize() const;
    // The picture pixel under a point of the view: the point divided by the scale, rounded down, so
    // that points left of or above the picture stay outside it.
    QPoint ImagePoint(QPoint viewPoint) const;

    PaintTool Tool = PaintTool::None;
    QColor PrimaryColor = Qt::black;
    QColor SecondaryColor = Qt::white;
    // Clamped to 1..MaxPenWidth.
    void SetPenWidth(int width);
    int PenWidth() const { return Pen; }

    // The pointer on the view: a button goes down, the pointer moves while it is held, the button
    // goes up. Points outside the picture are never written or read.
    void ButtonDown(QPoint viewPoint, Qt::MouseButton button);
    void MoveTo(QPoint viewPoint);
    void ButtonUp();
    bool Dragging() const { return Held != Qt::NoButton; }

private:
    void DragStep(QPoint imagePoint);
    void RestoreWorkingCopy();

    QImage Current;
    std::deque<QImage> Snapshots;  // oldest first; the newest is the working copy
    int Zoom = 0;
    int Pen = 1;
    Qt::MouseButton Held = Qt::NoButton;
    QRgb PenColour = 0;
    QRgb BrushColour = 0;
    QPoint Start;
    QPoint Last;
};

}  // namespace plovane
