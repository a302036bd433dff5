// imaging/QelResample.h — filtered rescaling of pictures in two passes with integer weights.
#pragma once
#include <QImage>
#include <QString>
#include <QStringList>

namespace plovane {

enum class ResampleFilter { Box, Triangle, Hermite, Bell, Spline, Lanczos3, Mitchell };

// The filter names in list order: "Box", "Triangle", "Hermite", "Bell", "Spline", "Lanczos3",
// "Mitchell".
QStringList ResampleFilterNames();
// The filter's value at x and the radius outside which it is 0.
double ResampleFilterValue(ResampleFilter filter, double x);
double ResampleFilterSupport(ResampleFilter filter);

// The source at 24 bits per pixel rescaled to width x height: first along the rows to the new
// width, then along the columns to the new height. Each output sample is the weighted sum of the
// input samples within the filter's support around its position in the input (the support widened
// by the reduction factor when shrinking; samples beyond the edge repeat the edge), with integer
// weights round(filter value x 256), divided by the sum of the weights (by 256 when that is 0) and
// clamped to 0..255. The result is a 24-bit picture; a size below 1 x 1 or an empty source gives
// an empty picture.
QImage Resample(const QImage& source, int width, int height, ResampleFilter filter);

}  // namespace plovane
