/*
 * Holds the paint editor's picture as opaque RGB32, together with an undo list of snapshots capped
 * at UndoSteps and a zoom stored as a power-of-two exponent. The press, move and release handlers
 * run the current tool through DragStep, working in picture coordinates. A press stores a snapshot
 * first, so line, ellipse and rectangle tools redraw from that snapshot on each move and only the
 * last shape stays. Effects likewise read the snapshot and write into Current. Undo brings back
 * the newest snapshot.
 */
#include "imaging/PaintDocument.h"

#include <algorithm>
#include <cmath>

#include "imaging/PixelDrawing.h"
#include "imaging/QelPhotoFilter.h"

namespace plovane {
namespace {

// The editor's picture stays opaque: the fourth byte of Format_RGB32 must be 255, and a
// convolution filters that byte like the colours.
void MakeOpaque(QImage& picture) {
    // ORing in 0xFF000000 sets the alpha byte to 255 and leaves the three colour bytes unchanged.
    for (int y = 0; y < picture.height(); ++y) {
        auto* row = reinterpret_cast<quint32*>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x) row[x] |= 0xFF000000u;
    }
}

// Each kernel becomes its own plain function with the (destination, source) form that the effects
// table stores.
template <const FilterKernel& Kernel>
void ConvolveWith(const TPhoto& destination, const TPhoto& source) {
    Convolve(destination, source, Kernel);
}

}  // namespace

const std::vector<PaintEffect>& PaintEffects() {
    static const std::vector<PaintEffect> effects = {
        {QStringLiteral("Flip"), Flip},
        {QStringLiteral("Mirror"), Mirror},
        {QStringLiteral("Grayscale"), Grayscale},
        {QStringLiteral("Invert Colors"), Invert},
        {QStringLiteral("Glowing Edges"), ConvolveWith<KernelGlowingEdges>},
        {QStringLiteral("Texture"), ConvolveWith<KernelTexture>},
        {QStringLiteral("Blur High"), ConvolveWith<KernelBlurHigh>},
        {QStringLiteral("Blur Low"), ConvolveWith<KernelBlurLow>},
        {QStringLiteral("Sharpen High"), ConvolveWith<KernelSharpenHigh>},
        {QStringLiteral("Sharpen Medium"), ConvolveWith<KernelSharpenMedium>},
        {QStringLiteral("Sharpen Low"), ConvolveWith<KernelSharpenLow>},
        {QStringLiteral("Emboss High"), ConvolveWith<KernelEmbossHigh>},
        {QStringLiteral("Emboss Low"), ConvolveWith<KernelEmbossLow>},
        {QStringLiteral("Edge Detect 1"), ConvolveWith<KernelEdgeDetect1>},
        {QStringLiteral("Edge Detect 2"), ConvolveWith<KernelEdgeDetect2>},
        {QStringLiteral("Edge Detect 3"), ConvolveWith<KernelEdgeDetect3>},
        {QStringLiteral("Edge Detect 4"), ConvolveWith<KernelEdgeDetect4>},
    };
    return effects;
}

const std::vector<QColor>& PaletteColors() {
    static const std::vector<QColor> colours = {
        QColor(0, 0, 0),       QColor(128, 0, 0),   QColor(0, 128, 0),   QColor(128, 128, 0),
        QColor(0, 0, 128),     QColor(128, 0, 128), QColor(0, 128, 128), QColor(128, 128, 128),
        QColor(192, 192, 192), QColor(255, 0, 0),   QColor(0, 255, 0),   QColor(255, 255, 0),
        QColor(0, 0, 255),     QColor(255, 0, 255), QColor(0, 255, 255), QColor(255, 255, 255)};
    return colours;
}

void PaintDocument::SetImage(const QImage& picture) {
    // A new picture drops the undo history and any drag in progress.
    Snapshots.clear();
    Held = Qt::NoButton;
    Current = picture.convertToFormat(QImage::Format_RGB32);
    MakeOpaque(Current);
}

void PaintDocument::Clear() {
    Snapshots.clear();
    Held = Qt::NoButton;
    Current = QImage();
}

void PaintDocument::TakeSnapshot() {
    // copy() gives a detached image, so later drawing into Current cannot change the snapshot.
    Snapshots.push_back(Current.copy());
    // When the list grows past UndoSteps, the oldest snapshot is dropped.
    if (Snapshots.size() > std::size_t(UndoSteps)) Snapshots.pop_front();
}

void PaintDocument::Undo() {
    if (Snapshots.empty()) return;
    // After a drag, this is the picture as it was before the press.
    Current = Snapshots.back();
    Snapshots.pop_back();
}

void PaintDocument::ApplyEffect(const PaintEffect& effect) {
    if (Current.isNull()) return;
    TakeSnapshot();
    // The snapshot just taken equals Current before the effect, so a convolution reads only
    // unchanged pixels while writing Current.
    const TPhoto source = MakePhoto(Snapshots.back());
    const TPhoto destination = MakePhoto(Current);
    effect.Run(destination, source);
    // Kernels filter the fourth byte as well, so opacity is restored afterwards.
    MakeOpaque(Current);
}

void PaintDocument::SetZoomExponent(int exponent) {
    Zoom = std::clamp(exponent, MinZoomExponent, MaxZoomExponent);
}

// 2 raised to Zoom: an exponent of -2 gives 0.25 and 3 gives 8.
double PaintDocument::Scale() const { return std::ldexp(1.0, Zoom); }

QSize PaintDocument::ViewSize() const {
    return QSize(int(Current.width() * Scale()), int(Current.height() * Scale()));
}

QPoint PaintDocument::ImagePoint(QPoint viewPoint) const {
    // floor rather than truncation maps points left of or above the picture to negative pixels: at
    // scale 4, view x 9 gives 2 and x -1 gives -1, not 0.
    return QPoint(int(std::floor(viewPoint.x() / Scale())), int(std::floor(viewPoint.y() / Scale())));
}

void PaintDocument::SetPenWidth(int width) { Pen = std::clamp(width, 1, MaxPenWidth); }

void PaintDocument::ButtonDown(QPoint viewPoint, Qt::MouseButton button) {
    // A press while another button is held is ignored.
    if (Current.isNull() || Dragging()) return;
    Held = button;
    // The colour picker does not change the picture, so it adds no undo step.
    if (Tool != PaintTool::ColorPicker) TakeSnapshot();
    // Any button other than the right acts as the left. The right button swaps the primary and
    // secondary colours for the drag.
    const bool left = button != Qt::RightButton;
    PenColour = (left ? PrimaryColor : SecondaryColor).rgb();
    BrushColour = (left ? SecondaryColor : PrimaryColor).rgb();
    Start = Last = ImagePoint(viewPoint);
    if (Tool == PaintTool::Fill) {
        // Fill paints with the pen colour, and does so once at the press.
        BrushColour = PenColour;
        FloodFill(Current, Start, BrushColour);
    }
    // Running the first step at the press lets the pencil draw a dot and the picker sample without
    // any movement.
    DragStep(Start);
}

void PaintDocument::MoveTo(QPoint viewPoint) {
    if (Dragging()) DragStep(ImagePoint(viewPoint));
}

void PaintDocument::ButtonUp() { Held = Qt::NoButton; }

// Discards the previous move's preview by restarting from the snapshot taken at the press.
void PaintDocument::RestoreWorkingCopy() {
    if (!Snapshots.empty()) Current = Snapshots.back().copy();
}

void PaintDocument::DragStep(QPoint point) {
    switch (Tool) {
        case PaintTool::None:
        case PaintTool::Fill:
            break;
        case PaintTool::Pencil:
            // Each segment runs from Last to the new point, so fast moves leave no gaps. The end
            // pixel is set separately and Last moves on for the next segment.
            DrawPenLine(Current, Last, point, PenColour, Pen);
            SetPixelInside(Current, point, PenColour);
            Last = point;
            break;
        case PaintTool::Line:
            RestoreWorkingCopy();
            DrawPenLine(Current, Start, point, PenColour, Pen);
            break;
        case PaintTool::Ellipse:
        case PaintTool::FilledEllipse:
            RestoreWorkingCopy();
            DrawEllipseShape(
                Current, Start, point, PenColour, Pen,
                Tool == PaintTool::FilledEllipse ? std::optional<QRgb>(BrushColour) : std::nullopt);
            break;
        case PaintTool::Rectangle:
        case PaintTool::FilledRectangle:
            RestoreWorkingCopy();
            DrawRectangleShape(
                Current, Start, point, PenColour, Pen,
                Tool == PaintTool::FilledRectangle ? std::optional<QRgb>(BrushColour) : std::nullopt);
            break;
        case PaintTool::ColorPicker:
            // Points outside the picture leave the colours unchanged.
            if (!Current.rect().contains(point)) break;
            (Held == Qt::RightButton ? SecondaryColor : PrimaryColor) = QColor::fromRgb(Current.pixel(point));
            break;
    }
}

}  // namespace plovane
