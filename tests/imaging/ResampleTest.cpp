/*
 * Checks the resampling filters: the value each filter curve takes at chosen offsets, the names in
 * enum order, and zero just past each support. It also checks what Resample does at the same size,
 * on flat pictures, when halving with Box, and with sizes it refuses. Pictures come from seeded
 * fixtures, so every run sees the same pixels.
 */
#include <gtest/gtest.h>

#include "PictureFixtures.h"
#include "imaging/QelBitmap.h"
#include "imaging/QelResample.h"

namespace plovane {
namespace {

constexpr ResampleFilter AllFilters[] = {
    ResampleFilter::Box,    ResampleFilter::Triangle, ResampleFilter::Hermite, ResampleFilter::Bell,
    ResampleFilter::Spline, ResampleFilter::Lanczos3, ResampleFilter::Mitchell};

// Names are listed in enum order, so the enum value indexes the list.
QString NameOf(ResampleFilter filter) { return ResampleFilterNames().at(int(filter)); }

TEST(ResampleFilterTest, ValuesAndSupports) {
    struct Case {
        ResampleFilter filter;
        double x;
        double value;
    };
    // Box is 1 at 0.5 but 0 at -0.5, so only one end of its interval counts. Bell, Spline and
    // Mitchell are non-zero at ±1 (0.125, 1/6, 1/18), which is why they change the picture in the
    // same-size test.
    for (const Case& c :
         {Case{ResampleFilter::Box, 0.5, 1}, Case{ResampleFilter::Box, -0.5, 0},
          Case{ResampleFilter::Triangle, -0.25, 0.75}, Case{ResampleFilter::Hermite, 0.5, 0.5},
          Case{ResampleFilter::Bell, 0, 0.75}, Case{ResampleFilter::Bell, 1, 0.125},
          Case{ResampleFilter::Spline, 0, 2.0 / 3}, Case{ResampleFilter::Spline, -1, 1.0 / 6},
          Case{ResampleFilter::Lanczos3, 0, 1}, Case{ResampleFilter::Lanczos3, 1, 0},
          Case{ResampleFilter::Lanczos3, 0.5, 0.6079271}, Case{ResampleFilter::Mitchell, 0, 8.0 / 9},
          Case{ResampleFilter::Mitchell, 1, 1.0 / 18}, Case{ResampleFilter::Mitchell, 2, 0}})
        EXPECT_NEAR(ResampleFilterValue(c.filter, c.x), c.value, 1e-6)
            << NameOf(c.filter).toStdString() << " " << c.x;
    EXPECT_EQ(ResampleFilterNames(),
              QStringList({"Box", "Triangle", "Hermite", "Bell", "Spline", "Lanczos3", "Mitchell"}));
    // Just 1e-9 past its support, every filter must give exactly 0.
    for (const ResampleFilter filter : AllFilters)
        EXPECT_EQ(ResampleFilterValue(filter, ResampleFilterSupport(filter) + 1e-9), 0)
            << NameOf(filter).toStdString();
}

// Filters that are 0 at every other whole sample give the picture back at its own size.
TEST(ResampleTest, TheSameSizeReproducesThePictureWithInterpolatingFilters) {
    // Converted to RGB888 so the format check below shows Resample keeping the input format.
    const QImage picture = test::RandomPicture(9, 7, 3).convertToFormat(QImage::Format_RGB888);
    for (const ResampleFilter filter : AllFilters) {
        const QImage result = Resample(picture, 9, 7, filter);
        ASSERT_EQ(result.format(), QImage::Format_RGB888);
        // These four are expected to reproduce the picture exactly; the other three must change
        // it.
        const bool interpolates = filter == ResampleFilter::Box || filter == ResampleFilter::Triangle ||
                                  filter == ResampleFilter::Hermite || filter == ResampleFilter::Lanczos3;
        EXPECT_EQ(result == picture, interpolates) << NameOf(filter).toStdString();
    }
}

// The weights of every output are divided by their own sum, edges included: a flat picture stays
// flat whether it shrinks or grows, with negative lobes or without.
TEST(ResampleTest, AFlatPictureStaysFlatAtAnySize) {
    QImage flat(23, 17, QImage::Format_RGB32);
    flat.fill(qRgb(250, 3, 128));
    // The sizes cover shrinking, growing, a single pixel and growing in one direction only.
    for (const ResampleFilter filter : AllFilters)
        for (const QSize size : {QSize(5, 4), QSize(60, 41), QSize(1, 1), QSize(23, 90)}) {
            const QImage result = Resample(flat, size.width(), size.height(), filter);
            ASSERT_EQ(result.size(), size);
            bool same = true;
            for (int y = 0; y < size.height(); ++y)
                for (int x = 0; x < size.width(); ++x) same = same && result.pixel(x, y) == qRgb(250, 3, 128);
            EXPECT_TRUE(same) << NameOf(filter).toStdString() << " " << size.width() << "x" << size.height();
        }
}

TEST(ResampleTest, BoxHalvingAveragesPairsAlongRowsThenColumns) {
    QImage picture(4, 2, QImage::Format_RGB888);
    const int values[2][4] = {{0, 100, 200, 50}, {20, 40, 0, 10}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) picture.setPixel(x, y, qRgb(values[y][x], 255 - values[y][x], 7));
    // Green is 255 minus red, so it averages to 215 and 190, and blue stays 7.
    const QImage half = Resample(picture, 2, 1, ResampleFilter::Box);
    // Rows: (50, 125) and (30, 5); then columns: (40, 65).
    EXPECT_EQ(half.pixel(0, 0), qRgb(40, 215, 7));
    EXPECT_EQ(half.pixel(1, 0), qRgb(65, 190, 7));
}

TEST(ResampleTest, SizesWithoutPixelsOrBeyondTheLimitGiveNothing) {
    const QImage picture = test::RandomPicture(4, 4, 1);
    // 2^14 by 2^14 is 2^28 pixels and 2^27 by 1 is one very long row. Both must give a null image,
    // like the empty and negative sizes.
    for (const QSize size :
         {QSize(0, 4), QSize(4, 0), QSize(-1, 3), QSize(1 << 14, 1 << 14), QSize(1 << 27, 1)})
        EXPECT_TRUE(Resample(picture, size.width(), size.height(), ResampleFilter::Lanczos3).isNull())
            << size.width() << "x" << size.height();
    // A null input gives a null result.
    EXPECT_TRUE(Resample(QImage(), 3, 3, ResampleFilter::Box).isNull());
}

}  // namespace
}  // namespace plovane
