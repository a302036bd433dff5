// imaging/PixelDrawing.h — the image editor's drawing on 32-bit bitmaps, pixel by pixel and without
// antialiasing.
//
// Shapes follow one edge rule: the rectangle between two corner points, taken in either order,
// covers the columns from the smaller x up to but not including the larger x, and the rows alike;
// a line covers its start point but not its end point. Outlines of width w lie inside the shape.
// Everything outside the bitmap is clipped; colours are written with the fourth byte 255, and
// colours are compared by red, green and blue only.
#pragma once
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QtGlobal>
#include <optional>

namespace plovane {

// The pixels a pen of the width (1..7) covers around a point: a disc of that diameter; a point for 1.
bool PenCovers(int width, int dx, int dy);

// The rectangle between two corner points under the edge rule (empty when they share a row or column).
QRect ShapeRectangle(QPoint a, QPoint b);

// The line from `from` towards `to` (Bresenham), `to` left out, stamped with the pen at each point.
void DrawPenLine(QImage& bitmap, QPoint from, QPoint to, QRgb colour, int penWidth);
// One pixel, when it lies inside the bitmap.
void SetPixelInside(QImage& bitmap, QPoint point, QRgb colour);

// The rectangle's outline of the pen's width in the pen colour; with a brush its inside is filled.
void DrawRectangleShape(QImage& bitmap, QPoint a, QPoint b, QRgb pen, int penWidth,
                        std::optional<QRgb> brush = std::nullopt);
// The ellipse inside the rectangle: the pixels whose centres lie in it. The outline is the part
// outside the ellipse shrunk by the pen width; with a brush the inside is filled.
void DrawEllipseShape(QImage& bitmap, QPoint a, QPoint b, QRgb pen, int penWidth,
                      std::optional<QRgb> brush = std::nullopt);

// Gives the 4-connected area of the seed pixel's colour the new colour, row span by row span
// without recursion. Returns false and changes nothing when the seed lies outside the bitmap or
// already has the colour.
bool FloodFill(QImage& bitmap, QPoint seed, QRgb colour);

}  // namespace plovane
