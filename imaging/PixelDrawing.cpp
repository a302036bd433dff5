/*
 * Draws into 32-bit bitmaps by writing straight into their scan lines, which Row reinterprets as
 * 32-bit pixels, so the bitmap must already hold 32 bits per pixel. Lines stamp the pen at each
 * Bresenham step. Rectangles and ellipses are drawn row by row, each row split into outline spans
 * on both sides and, with a brush, one inner span. The flood fill takes row spans from an explicit
 * stack. Every write passes through FillSpan or SetPixelInside, which clip to the bitmap and make
 * the colour opaque.
 */
#include "imaging/PixelDrawing.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace plovane {
namespace {

constexpr QRgb ColourBits = 0x00FFFFFFu;

quint32* Row(QImage& bitmap, int y) { return reinterpret_cast<quint32*>(bitmap.scanLine(y)); }

QRgb Opaque(QRgb colour) { return colour | 0xFF000000u; }

// Writes `colour` into the columns [left, right) of row y, clipped to the bitmap.
void FillSpan(QImage& bitmap, int y, qint64 left, qint64 right, QRgb colour) {
    // The bounds are 64-bit so that callers can pass right + 1 of a rectangle reaching the int
    // limit. For example, left -5 and right 3 on a row 10 wide write columns 0 to 2, and a span
    // wholly outside writes nothing.
    if (y < 0 || y >= bitmap.height()) return;
    const int from = int(std::max<qint64>(left, 0));
    const int to = int(std::min<qint64>(right, bitmap.width()));
    if (from >= to) return;
    std::fill(Row(bitmap, y) + from, Row(bitmap, y) + to, Opaque(colour));
}

void StampPen(QImage& bitmap, int x, int y, QRgb colour, int width) {
    if (width <= 1) {
        SetPixelInside(bitmap, QPoint(x, y), colour);
        return;
    }
    for (int dy = -(width / 2); dy <= (width - 1) / 2; ++dy)
        for (int dx = -(width / 2); dx <= (width - 1) / 2; ++dx)
            if (PenCovers(width, dx, dy)) SetPixelInside(bitmap, QPoint(x + dx, y + dy), colour);
}

// The columns [left, right) of row y whose pixel centres lie inside the ellipse with the centre
// (cx, cy) and the half axes a, b; empty when the row misses it.
std::pair<qint64, qint64> EllipseRow(double cx, double cy, double a, double b, int y) {
    // A half axis of zero or less, as the inner ellipse of a thick pen can get, gives an empty
    // row, and the caller then paints the whole row with the pen.
    if (a <= 0 || b <= 0) return {0, 0};
    const double dy = (y + 0.5 - cy) / b;
    const double rest = 1 - dy * dy;
    if (rest < -1e-9) return {0, 0};
    // The 1e-9 keeps pixel centres lying exactly on the edge inside despite rounding. For a box
    // over columns 0 to 9, cx = 5 and a = 5; the middle row gives half 5, left = ceil(-0.5) = 0
    // and right = floor(9.5) + 1 = 10, so all ten columns.
    const double half = a * std::sqrt(std::max(rest, 0.0)) + 1e-9;
    const qint64 left = qint64(std::ceil(cx - half - 0.5));
    const qint64 right = qint64(std::floor(cx + half - 0.5)) + 1;
    return {left, std::max(left, right)};
}

}  // namespace

bool PenCovers(int width, int dx, int dy) {
    // Measured in half pixels from the pen's centre, which sits on a pixel centre for odd widths
    // and on a pixel corner for even ones.
    const int centre = width % 2;
    // With width 3, ex = 2dx, so the corner (1, 1) gives 4 + 4 = 8 <= 9 and the whole 3 x 3 square
    // is covered. With width 4, ex runs over -3, -1, 1, 3; the corners give 18 > 16 and drop out,
    // leaving twelve of sixteen pixels.
    const int ex = 2 * dx + 1 - centre;
    const int ey = 2 * dy + 1 - centre;
    return ex * ex + ey * ey <= width * width;
}

QRect ShapeRectangle(QPoint a, QPoint b) {
    // The larger coordinate minus one becomes the inclusive right or bottom edge. For example, (5,
    // 2) and (1, 4) give columns 1..4 and rows 2..3, and equal x values give an empty rectangle.
    return QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                 QPoint(std::max(a.x(), b.x()) - 1, std::max(a.y(), b.y()) - 1));
}

void SetPixelInside(QImage& bitmap, QPoint point, QRgb colour) {
    if (!bitmap.rect().contains(point)) return;
    Row(bitmap, point.y())[point.x()] = Opaque(colour);
}

void DrawPenLine(QImage& bitmap, QPoint from, QPoint to, QRgb colour, int penWidth) {
    int x = from.x();
    int y = from.y();
    const int dx = std::abs(to.x() - x);
    const int dy = -std::abs(to.y() - y);
    const int sx = x < to.x() ? 1 : -1;
    const int sy = y < to.y() ? 1 : -1;
    // The error term starts at dx + dy with dy negative. Each step moves in x, in y or in both,
    // and the loop ends on reaching `to` before stamping it, so when from equals to nothing is
    // drawn.
    int error = dx + dy;
    while (x != to.x() || y != to.y()) {
        StampPen(bitmap, x, y, colour, penWidth);
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x += sx;
        }
        if (twice <= dx) {
            error += dx;
            y += sy;
        }
    }
}

void DrawRectangleShape(QImage& bitmap, QPoint a, QPoint b, QRgb pen, int penWidth,
                        std::optional<QRgb> brush) {
    const QRect outer = ShapeRectangle(a, b);
    if (outer.isEmpty()) return;
    // The outline is shrunk by the pen width on every side. Columns 0..9 with pen 2 give an inner
    // 2..7, so a middle row writes [0, 2) and [8, 10) in the pen and [2, 8) in the brush. Rows in
    // the top or bottom bands, or every row when the inner part is empty, are pen across.
    const QRect inner = outer.adjusted(penWidth, penWidth, -penWidth, -penWidth);
    for (int y = std::max(outer.top(), 0); y <= std::min(outer.bottom(), bitmap.height() - 1); ++y) {
        if (inner.isEmpty() || y < inner.top() || y > inner.bottom()) {
            FillSpan(bitmap, y, outer.left(), qint64(outer.right()) + 1, pen);
            continue;
        }
        FillSpan(bitmap, y, outer.left(), inner.left(), pen);
        if (brush) FillSpan(bitmap, y, inner.left(), qint64(inner.right()) + 1, *brush);
        FillSpan(bitmap, y, qint64(inner.right()) + 1, qint64(outer.right()) + 1, pen);
    }
}

void DrawEllipseShape(QImage& bitmap, QPoint a, QPoint b, QRgb pen, int penWidth, std::optional<QRgb> brush) {
    const QRect box = ShapeRectangle(a, b);
    if (box.isEmpty()) return;
    // The centre and half axes come from the box, so columns 0..9 give cx = 5 and ax = 5. The
    // inner ellipse takes the pen width off each half axis.
    const double cx = box.left() + box.width() / 2.0;
    const double cy = box.top() + box.height() / 2.0;
    const double ax = box.width() / 2.0;
    const double ay = box.height() / 2.0;
    for (int y = std::max(box.top(), 0); y <= std::min(box.bottom(), bitmap.height() - 1); ++y) {
        const auto [left, right] = EllipseRow(cx, cy, ax, ay, y);
        if (left >= right) continue;
        auto [innerLeft, innerRight] = EllipseRow(cx, cy, ax - penWidth, ay - penWidth, y);
        if (innerLeft >= innerRight) {
            FillSpan(bitmap, y, left, right, pen);
            continue;
        }
        FillSpan(bitmap, y, left, innerLeft, pen);
        if (brush) FillSpan(bitmap, y, innerLeft, innerRight, *brush);
        FillSpan(bitmap, y, innerRight, right, pen);
    }
}

bool FloodFill(QImage& bitmap, QPoint seed, QRgb colour) {
    if (!bitmap.rect().contains(seed)) return false;
    const QRgb target = Row(bitmap, seed.y())[seed.x()] & ColourBits;
    // Filling with the target colour would leave filled pixels still matching, so the rows above
    // and below would keep pushing each other without end.
    if (target == (colour & ColourBits)) return false;
    const QRgb fill = Opaque(colour);
    const int width = bitmap.width();
    const int height = bitmap.height();
    const auto matches = [target](quint32 pixel) { return (pixel & ColourBits) == target; };

    // Each entry is a pixel known to match; its whole row span is filled when it is taken, and
    // one entry is pushed for every matching run in the rows above and below that span.
    std::vector<QPoint> pending{seed};
    while (!pending.empty()) {
        const QPoint point = pending.back();
        pending.pop_back();
        quint32* row = Row(bitmap, point.y());
        if (!matches(row[point.x()])) continue;  // filled since it was pushed
        int left = point.x();
        int right = point.x();
        while (left > 0 && matches(row[left - 1])) --left;
        while (right + 1 < width && matches(row[right + 1])) ++right;
        std::fill(row + left, row + right + 1, fill);
        for (const int next : {point.y() - 1, point.y() + 1}) {
            if (next < 0 || next >= height) continue;
            const quint32* other = Row(bitmap, next);
            for (int x = left; x <= right; ++x) {
                if (!matches(other[x])) continue;
                pending.push_back(QPoint(x, next));
                while (x <= right && matches(other[x])) ++x;
            }
        }
    }
    return true;
}

}  // namespace plovane
