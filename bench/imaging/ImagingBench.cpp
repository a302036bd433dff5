// Speed of the pixel operations on a 4000 x 3000 picture, one thread; counters are in pixels.
// PLOVANE_BENCH_PICTURE names a picture file to use instead of random pixels (the comparison with
// ImageMagick, bench/imaging/compare-resample-with-imagemagick.sh, gives both the same picture).
#include <benchmark/benchmark.h>

#include <QImage>
#include <cmath>
#include <random>

#include "imaging/PixelDrawing.h"
#include "imaging/QelBitmap.h"
#include "imaging/QelLUT.h"
#include "imaging/QelPhoto.h"
#include "imaging/QelPhotoFilter.h"
#include "imaging/QelResample.h"

namespace plovane {
namespace {

constexpr int Width = 4000;
constexpr int Height = 3000;

// The picture is built once, on the first call, and shared by every benchmark. A picture file
// named in the environment is converted to RGB32. Otherwise the pixels come from a generator with
// the fixed seed 1, so each run measures the same data.
QImage& Source() {
    static QImage picture = [] {
        if (qEnvironmentVariableIsSet("PLOVANE_BENCH_PICTURE")) {
            QImage loaded;
            LoadImageFile(loaded, qEnvironmentVariable("PLOVANE_BENCH_PICTURE"));
            return loaded.convertToFormat(QImage::Format_RGB32);
        }
        QImage image(Width, Height, QImage::Format_RGB32);
        std::mt19937 random(1);
        for (int y = 0; y < Height; ++y) {
            auto* row = reinterpret_cast<quint32*>(image.scanLine(y));
            for (int x = 0; x < Width; ++x) row[x] = quint32(random());
        }
        return image;
    }();
    return picture;
}

// Items are iterations times pixels, and the rate counter divides its total by the elapsed time.
// For example, 10 iterations over 12,000,000 pixels give 120 Mpixel, which over 2 s reads as 60
// Mpixel/s.
void CountPixels(benchmark::State& state, qint64 pixels) {
    state.SetItemsProcessed(state.iterations() * pixels);
    state.counters["Mpixel/s"] =
        benchmark::Counter(double(state.iterations()) * double(pixels) / 1e6, benchmark::Counter::kIsRate);
}

void BM_Convolve(benchmark::State& state, const FilterKernel* kernel) {
    QImage source = Source();
    QImage destination;
    // The filter writes into a separate picture of the same size, so every iteration reads the
    // same unchanged source.
    MakeSameSize(destination, source);
    const TPhoto from = MakePhoto(source);
    const TPhoto to = MakePhoto(destination);
    for (auto _ : state) {
        Convolve(to, from, *kernel);
        // Makes the compiler treat the written pixels as used, so the loop body is not dropped.
        benchmark::ClobberMemory();
    }
    CountPixels(state, qint64(Width) * Height);
}
BENCHMARK_CAPTURE(BM_Convolve, BlurLow, &KernelBlurLow)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Convolve, SharpenHigh, &KernelSharpenHigh)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Convolve, BlurHigh, &KernelBlurHigh)->Unit(benchmark::kMillisecond);

void BM_ApplyChannelTables(benchmark::State& state) {
    QImage source = Source();
    QImage destination;
    MakeSameSize(destination, source);
    const TPhoto from = MakePhoto(source);
    const TPhoto to = MakePhoto(destination);
    LookupTable table;
    // The table is built once, outside the timed loop, so only applying it is measured.
    BuildLookupTable(LutModeGamma, table);
    for (auto _ : state) {
        ApplyChannelTables(to, from, table, 40, 64, 90);
        benchmark::ClobberMemory();
    }
    CountPixels(state, qint64(Width) * Height);
}
BENCHMARK(BM_ApplyChannelTables)->Unit(benchmark::kMillisecond);

void BM_RotatePhoto30(benchmark::State& state) {
    QImage source = Source();
    const double angle = M_PI / 6;
    QImage destination(RotatedSize(source, angle, 1.0), QImage::Format_RGB32);
    destination.fill(0);  // first-touch page faults are not part of the rotation
    const TPhoto from = MakePhoto(source);
    const TPhoto to = MakePhoto(destination);
    for (auto _ : state) {
        RotatePhoto(to, from, 0xFFFFFF, angle, 1.0);
        benchmark::ClobberMemory();
    }
    // Counts the pixels of the rotated picture, which is the area the rotation writes, rather than
    // the source's.
    CountPixels(state, qint64(destination.width()) * destination.height());
}
BENCHMARK(BM_RotatePhoto30)->Unit(benchmark::kMillisecond);

// The operation gets the same photo as source and destination, so each iteration works on the
// result of the one before it.
template <void (*Operation)(const TPhoto&, const TPhoto&)>
void BM_InPlace(benchmark::State& state) {
    QImage picture = Source();
    const TPhoto photo = MakePhoto(picture);
    for (auto _ : state) {
        Operation(photo, photo);
        benchmark::ClobberMemory();
    }
    CountPixels(state, qint64(Width) * Height);
}
BENCHMARK_TEMPLATE(BM_InPlace, Grayscale)->Name("BM_Grayscale")->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_InPlace, Mirror)->Name("BM_Mirror")->Unit(benchmark::kMillisecond);

// The resample dialog's default: half the size with Lanczos3, from a 24-bit copy as the dialog takes it.
void BM_ResampleLanczos3Half(benchmark::State& state) {
    // The conversion happens once, outside the timing. Only the resample itself is timed.
    const QImage source = Source().convertToFormat(QImage::Format_RGB888);
    for (auto _ : state) {
        // Integer halving: 4000 x 3000 gives 2000 x 1500.
        QImage result = Resample(source, source.width() / 2, source.height() / 2, ResampleFilter::Lanczos3);
        benchmark::DoNotOptimize(result.constBits());
    }
    // The rate is in source pixels read, not output pixels.
    CountPixels(state, qint64(source.width()) * source.height());
}
BENCHMARK(BM_ResampleLanczos3Half)->Unit(benchmark::kMillisecond);

// The editor's fill of a one-colour picture, every pixel changed; the picture alternates between
// two colours so that each run fills.
void BM_FloodFillOneColour(benchmark::State& state) {
    QImage picture(Width, Height, QImage::Format_RGB32);
    picture.fill(0xFFFFFFFFu);
    QRgb colour = 0xFF0000;
    for (auto _ : state) {
        FloodFill(picture, QPoint(Width / 2, Height / 2), colour);
        // XOR swaps the colour each run: 0xFF0000 becomes 0x00FF00, then 0xFF0000 again. The next
        // fill therefore always differs from the picture's current colour, and every pixel
        // changes.
        colour ^= 0xFFFF00;
        benchmark::ClobberMemory();
    }
    CountPixels(state, qint64(Width) * Height);
}
BENCHMARK(BM_FloodFillOneColour)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace plovane

BENCHMARK_MAIN();
