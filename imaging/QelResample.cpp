#include "imaging/QelResample.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "imaging/QelBitmap.h"

namespace plovane {
namespace {

double Sinc(double x) {
    if (x == 0) return 1;
    const double px = M_PI * x;
    return std::sin(px) / px;
}

// The taps of every output sample along one axis, the weights of taps beyond the edge folded into
// the edge sample, so that each output reads one contiguous run of input samples.
struct AxisTaps {
    std::vector<int> First;          // first input sample of each output
    std::vector<int> Offset;         // where each output's weights start in Weights
    std::vector<int> Count;          // taps of each output
    std::vector<qint32> Weights;     // integer weights, filter value x 256
    std::vector<qint64> Divisor;     // sum of the weights of each output, 256 when that is 0
    std::vector<qint64> Reciprocal;  // 2^32 / divisor of each output, rounded
    qint64 LargestAbsoluteSum = 0;   // the largest sum of |weight| over one output
};

AxisTaps MakeTaps(int inputSize, int outputSize, ResampleFilter filter) {
    AxisTaps taps;
    taps.First.resize(outputSize);
    taps.Offset.resize(outputSize);
    taps.Count.resize(outputSize);
    taps.Divisor.resize(outputSize);
    taps.Reciprocal.resize(outputSize);
    const double scale = double(outputSize) / double(inputSize);
    const double shrink = std::min(scale, 1.0);
    const double width = ResampleFilterSupport(filter) / shrink;
    std::vector<qint32> folded;
    for (int i = 0; i < outputSize; ++i) {
        const double centre = (i + 0.5) / scale - 0.5;
        const qint64 left = qint64(std::ceil(centre - width));
        const qint64 right = qint64(std::floor(centre + width));
        const int first = int(std::clamp<qint64>(left, 0, inputSize - 1));
        const int last = int(std::clamp<qint64>(right, 0, inputSize - 1));
        folded.assign(std::size_t(last - first + 1), 0);
        for (qint64 j = left; j <= right; ++j) {
            const qint32 weight =
                qint32(std::lround(ResampleFilterValue(filter, (centre - double(j)) * shrink) * 256));
            folded[std::size_t(std::clamp<qint64>(j, first, last) - first)] += weight;
        }
        qint64 sum = 0;
        qint64 absoluteSum = 0;
        for (const qint32 w : folded) {
            sum += w;
            absoluteSum += std::abs(w);
        }
        const qint64 divisor = sum == 0 ? 256 : sum;
        taps.First[i] = first;
        taps.Offset[i] = int(taps.Weights.size());
        taps.Count[i] = int(folded.size());
        taps.Weights.insert(taps.Weights.end(), folded.begin(), folded.end());
        // Rounded to nearest, by a multiplication instead of a division per sample.
        taps.Divisor[i] = divisor;
        taps.Reciprocal[i] = ((qint64(1) << 33) / divisor + (divisor > 0 ? 1 : -1)) / 2;
        taps.LargestAbsoluteSum = std::max(taps.LargestAbsoluteSum, absoluteSum);
    }
    return taps;
}

// The sum divided by the divisor, rounded, clamped to a byte. A 32-bit sum times the reciprocal
// fits 64 bits; the rare 64-bit sums are divided.
template <typename Sum>
quint8 Finish(Sum sum, const AxisTaps& taps, int output) {
    qint64 value;
    if constexpr (sizeof(Sum) == 4)
        value = (qint64(sum) * taps.Reciprocal[output] + (qint64(1) << 31)) >> 32;
    else
        value = std::llround(double(sum) / double(taps.Divisor[output]));
    return quint8(std::clamp<qint64>(value, 0, 255));
}

// Along the rows: every output pixel of a row from a run of input pixels of the same row.
template <typename Sum>
void ResampleRows(const QImage& source, QImage& target, const AxisTaps& taps) {
    const int width = target.width();
    for (int y = 0; y < source.height(); ++y) {
        const uchar* in = source.constScanLine(y);
        uchar* out = target.scanLine(y);
        for (int x = 0; x < width; ++x) {
            const uchar* run = in + std::size_t(taps.First[x]) * 3;
            const qint32* weight = taps.Weights.data() + taps.Offset[x];
            Sum red = 0, green = 0, blue = 0;
            for (int t = 0; t < taps.Count[x]; ++t, run += 3) {
                red += Sum(weight[t]) * run[0];
                green += Sum(weight[t]) * run[1];
                blue += Sum(weight[t]) * run[2];
            }
            out[3 * x] = Finish(red, taps, x);
            out[3 * x + 1] = Finish(green, taps, x);
            out[3 * x + 2] = Finish(blue, taps, x);
        }
    }
}

// Along the columns: every output row as the weighted sum of a run of whole input rows.
template <typename Sum>
void ResampleColumns(const QImage& source, QImage& target, const AxisTaps& taps) {
    const std::size_t samples = std::size_t(source.width()) * 3;
    std::vector<Sum> sums(samples);
    for (int y = 0; y < target.height(); ++y) {
        std::fill(sums.begin(), sums.end(), Sum(0));
        const qint32* weight = taps.Weights.data() + taps.Offset[y];
        for (int t = 0; t < taps.Count[y]; ++t) {
            const uchar* in = source.constScanLine(taps.First[y] + t);
            const Sum w = weight[t];
            Sum* sum = sums.data();
            for (std::size_t i = 0; i < samples; ++i) sum[i] += w * in[i];
        }
        uchar* out = target.scanLine(y);
        for (std::size_t i = 0; i < samples; ++i) out[i] = Finish(sums[i], taps, y);
    }
}

// Sums fit 32 bits unless a very strong reduction gathers tens of thousands of taps.
bool FitsThirtyTwoBits(const AxisTaps& taps) { return taps.LargestAbsoluteSum * 255 < (qint64(1) << 31); }

}  // namespace

QStringList ResampleFilterNames() {
    return {QStringLiteral("Box"),     QStringLiteral("Triangle"), QStringLiteral("Hermite"),
            QStringLiteral("Bell"),    QStringLiteral("Spline"),   QStringLiteral("Lanczos3"),
            QStringLiteral("Mitchell")};
}

double ResampleFilterSupport(ResampleFilter filter) {
    switch (filter) {
        case ResampleFilter::Box:
            return 0.5;
        case ResampleFilter::Triangle:
            return 1;
        case ResampleFilter::Hermite:
            return 1;
        case ResampleFilter::Bell:
            return 1.5;
        case ResampleFilter::Spline:
            return 2;
        case ResampleFilter::Lanczos3:
            return 3;
        case ResampleFilter::Mitchell:
            return 2;
    }
    return 1;
}

double ResampleFilterValue(ResampleFilter filter, double x) {
    const double a = std::abs(x);
    switch (filter) {
        case ResampleFilter::Box:
            return x > -0.5 && x <= 0.5 ? 1 : 0;
        case ResampleFilter::Triangle:
            return a < 1 ? 1 - a : 0;
        case ResampleFilter::Hermite:
            return a < 1 ? (2 * a - 3) * a * a + 1 : 0;
        case ResampleFilter::Bell:
            if (a < 0.5) return 0.75 - a * a;
            if (a < 1.5) return (a - 1.5) * (a - 1.5) / 2;
            return 0;
        case ResampleFilter::Spline:
            if (a < 1) return a * a * a / 2 - a * a + 2.0 / 3;
            if (a < 2) return (2 - a) * (2 - a) * (2 - a) / 6;
            return 0;
        case ResampleFilter::Lanczos3:
            return a < 3 ? Sinc(x) * Sinc(x / 3) : 0;
        case ResampleFilter::Mitchell:
            if (a < 1) return (7 * a * a * a - 12 * a * a + 16.0 / 3) / 6;
            if (a < 2) return (-(7.0 / 3) * a * a * a + 12 * a * a - 20 * a + 32.0 / 3) / 6;
            return 0;
    }
    return 0;
}

QImage Resample(const QImage& source, int width, int height, ResampleFilter filter) {
    if (source.isNull() || width < 1 || height < 1) return {};
    // The work picture between the passes has the new width and the old height.
    if (qint64(width) * source.height() > MaxPicturePixels || qint64(width) * height > MaxPicturePixels)
        return {};
    const QImage input = source.convertToFormat(QImage::Format_RGB888);
    QImage across(width, input.height(), QImage::Format_RGB888);
    QImage result(width, height, QImage::Format_RGB888);
    if (input.isNull() || across.isNull() || result.isNull()) return {};

    const AxisTaps rows = MakeTaps(input.width(), width, filter);
    if (FitsThirtyTwoBits(rows))
        ResampleRows<qint32>(input, across, rows);
    else
        ResampleRows<qint64>(input, across, rows);
    const AxisTaps columns = MakeTaps(input.height(), height, filter);
    if (FitsThirtyTwoBits(columns))
        ResampleColumns<qint32>(across, result, columns);
    else
        ResampleColumns<qint64>(across, result, columns);
    return result;
}

}  // namespace plovane
