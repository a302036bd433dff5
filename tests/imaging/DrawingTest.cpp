// The editor's drawing by exact pixels: the edge rule, pen widths, clipping and flood fill.
#include <gtest/gtest.h>

#include <functional>

#include "PictureFixtures.h"
#include "imaging/PixelDrawing.h"

namespace plovane {
namespace {

using Rows = std::vector<std::string>;
// The expected rows below show pixels painted with Black as '#' and pixels painted with Red as
// 'r'.
constexpr QRgb Black = 0x000000, Red = 0xFF0000;

// One drawing check: the name is printed on failure, draw paints onto a fresh blank picture, and
// want lists every row of the result.
struct DrawCase {
    const char* name;
    std::function<void(QImage&)> draw;
    Rows want;
};

// Every case starts from this 6 x 6 picture, so each want lists all 36 pixels, and a stray pixel
// fails as surely as a missing one.
const Rows Blank6 = {"......", "......", "......", "......", "......", "......"};

class DrawTest : public ::testing::TestWithParam<DrawCase> {};

// The whole picture is compared row by row, so a case fails on any pixel that differs, including
// ones outside the intended shape.
TEST_P(DrawTest, PaintsExactlyThesePixels) {
    QImage picture = test::PictureFromRows(Blank6);
    GetParam().draw(picture);
    EXPECT_EQ(test::RowsOfPicture(picture), GetParam().want) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, DrawTest,
    ::testing::Values(DrawCase{"rectangle leaves out the right column and bottom row",
                               [](QImage& p) {
                                   // The corners (1,1) and (5,4) exclude the right and bottom
                                   // edges, so the outline covers columns 1..4 and rows 1..3.
                                   DrawRectangleShape(p, {1, 1}, {5, 4}, Black, 1);
                               },
                               {"......", ".####.", ".#..#.", ".####.", "......", "......"}},
                      DrawCase{"rectangle dragged up and left covers the same pixels",
                               [](QImage& p) {
                                   // The same corners given in reverse order are ordered first, so
                                   // the pixels match the case above.
                                   DrawRectangleShape(p, {5, 4}, {1, 1}, Black, 1);
                               },
                               {"......", ".####.", ".#..#.", ".####.", "......", "......"}},
                      DrawCase{"filled rectangle: pen outline, brush inside",
                               [](QImage& p) {
                                   // The box (0,0)-(4,4) is 4 x 4: its one-pixel Black outline
                                   // leaves a 2 x 2 inside that the Red brush fills.
                                   DrawRectangleShape(p, {0, 0}, {4, 4}, Black, 1, Red);
                               },
                               {"####..", "#rr#..", "#rr#..", "####..", "......", "......"}},
                      DrawCase{"a wide pen stays inside the rectangle",
                               [](QImage& p) {
                                   // Width 2 thickens the outline inward from the 6 x 6 box, which
                                   // leaves only the 2 x 2 hole at columns and rows 2..3.
                                   DrawRectangleShape(p, {0, 0}, {6, 6}, Black, 2);
                               },
                               {"######", "######", "##..##", "##..##", "######", "######"}},
                      DrawCase{"a rectangle one pixel wide is a line; a zero-width one is nothing",
                               [](QImage& p) {
                                   // The first box spans one column (x = 1) and rows 0..2, so it
                                   // draws as a vertical line; the second has left equal to right
                                   // and paints nothing.
                                   DrawRectangleShape(p, {1, 0}, {2, 3}, Black, 1);
                                   DrawRectangleShape(p, {4, 0}, {4, 5}, Black, 1);
                               },
                               {".#....", ".#....", ".#....", "......", "......", "......"}},
                      DrawCase{"ellipse: pixel centres inside the ellipse of the rectangle",
                               [](QImage& p) {
                                   // Pixel centres run from 0.5 to 3.5 in this 4 x 4 box; the four
                                   // corners fall outside the ellipse and the middle four inside
                                   // it.
                                   DrawEllipseShape(p, {0, 0}, {4, 4}, Black, 1);
                               },
                               {".##...", "#..#..", "#..#..", ".##...", "......", "......"}},
                      DrawCase{"filled ellipse",
                               [](QImage& p) {
                                   DrawEllipseShape(p, {0, 0}, {6, 4}, Black, 1, Red);
                               },
                               {".####.", "#rrrr#", "#rrrr#", ".####.", "......", "......"}},
                      DrawCase{"a line leaves out its end point",
                               [](QImage& p) {
                                   // Both lines paint their start point and leave out their end
                                   // point, whatever their direction: x 0..3 on row 1, then (5,5),
                                   // (4,4) and (3,3), without (2,2).
                                   DrawPenLine(p, {0, 1}, {4, 1}, Black, 1);
                                   DrawPenLine(p, {5, 5}, {2, 2}, Red, 1);
                               },
                               {"......", "####..", "......", "...r..", "....r.", ".....r"}},
                      DrawCase{"a wide line stamps the pen at every point",
                               [](QImage& p) {
                                   // A width-3 pen stamped at x = 1..3 on row 2 covers x 0..4 on
                                   // rows 1..3; the omitted end point (4,2) adds no stamp.
                                   DrawPenLine(p, {1, 2}, {4, 2}, Black, 3);
                               },
                               {"......", "#####.", "#####.", "#####.", "......", "......"}},
                      DrawCase{"shapes and lines past the edges are clipped",
                               [](QImage& p) {
                                   // The diagonal crosses all six pixels. The rectangle's visible
                                   // part is its left edge at x = 3 and its bottom row 2; its
                                   // right edge at x = 8 is off the picture. The ellipse's box
                                   // lies wholly left of x = 0, so the width-3 pen, which stays
                                   // inside the box, paints nothing.
                                   DrawPenLine(p, {-3, -3}, {9, 9}, Black, 1);
                                   DrawRectangleShape(p, {3, -2}, {9, 3}, Red, 1);
                                   DrawEllipseShape(p, {-40, -40}, {-1, 90}, Red, 3, Black);
                               },
                               {"#..r..", ".#.r..", "..#rrr", "...#..", "....#.", ".....#"}}));

// The pen of each width stamped once: a disc of that diameter, placed on the point.
TEST(PenTest, EachWidthCoversADisc) {
    struct Case {
        int width;
        Rows want;
    };
    for (const Case& c : {Case{1, {".....", ".....", "..#..", ".....", "....."}},
                          Case{2, {".....", ".##..", ".##..", ".....", "....."}},
                          Case{3, {".....", ".###.", ".###.", ".###.", "....."}},
                          Case{4, {".##..", "####.", "####.", ".##..", "....."}},
                          Case{5, {".###.", "#####", "#####", "#####", ".###."}}}) {
        QImage picture = test::PictureFromRows(Rows(5, "....."));
        // The end point is left out, so a line from (2,2) to (3,2) stamps the pen once at (2,2).
        // Even widths extend up and left: width 2 covers (1..2, 1..2), and width 4 covers columns
        // and rows 0..3 without the corners.
        DrawPenLine(picture, {2, 2}, {3, 2}, Black, c.width);
        EXPECT_EQ(test::RowsOfPicture(picture), c.want) << "width " << c.width;
    }
}

// The fill spreads only through pixels that share an edge and have the seed's colour.
TEST(FloodFillTest, FillsTheFourConnectedAreaOnly) {
    struct Case {
        const char* name;
        Rows picture;
        QPoint seed;
        Rows want;
    };
    for (const Case& c : {
             // The seed area reaches (1,0) and (0,1), but the diagonal of '#' pixels has no
             // edge-sharing gap, so the right part stays white.
             Case{"a diagonal wall stops the fill",
                  {"..#..", ".#...", "#...."},
                  {0, 0},
                  {"rr#..", "r#...", "#...."}},
             Case{"the area turns down and up again",
                  {"#.#.#", "#.#.#", "#...#", "#####"},
                  {1, 0},
                  {"#r#r#", "#r#r#", "#rrr#", "#####"}},
             Case{"a spiral reaches every bend",
                  {".....", "####.", "...#.", ".#.#.", ".###.", "....."},
                  {2, 3},
                  {"rrrrr", "####r", "rrr#r", "r#r#r", "r###r", "rrrrr"}},
             Case{"other colours inside the area are kept",
                  {"...", ".g.", "..."},
                  {0, 0},
                  {"rrr", "rgr", "rrr"}},
         }) {
        QImage picture = test::PictureFromRows(c.picture);
        // FloodFill returns true when it repainted the area.
        EXPECT_TRUE(FloodFill(picture, c.seed, Red)) << c.name;
        EXPECT_EQ(test::RowsOfPicture(picture), c.want) << c.name;
    }
}

TEST(FloodFillTest, SameColourOrAPointOutsideChangesNothing) {
    const Rows rows = {"r..", "..."};
    // (0,0) is already Red, so nothing changes; (-1,0), (3,1) and (0,2) lie outside the 3 x 2
    // picture. Each call must return false and leave the rows as given.
    for (const QPoint seed : {QPoint(0, 0), QPoint(-1, 0), QPoint(3, 1), QPoint(0, 2)}) {
        QImage picture = test::PictureFromRows(rows);
        EXPECT_FALSE(FloodFill(picture, seed, Red)) << seed.x() << "," << seed.y();
        EXPECT_EQ(test::RowsOfPicture(picture), rows);
    }
}

// A recursive fill would overflow the stack long before twelve million pixels.
TEST(FloodFillTest, FillsALargeOneColourPictureWithoutRecursion) {
    // At 4000 x 3000, the one-colour area is twelve million pixels, all reachable from the seed.
    QImage picture(4000, 3000, QImage::Format_RGB32);
    picture.fill(0xFFFFFFFFu);
    ASSERT_TRUE(FloodFill(picture, {1999, 1500}, Red));
    // The four corners and a pixel on row 1 are far from the seed; reading back 0xFFFF0000 shows
    // opaque red reached each one.
    for (const QPoint at : {QPoint(0, 0), QPoint(3999, 2999), QPoint(0, 2999), QPoint(2000, 1)})
        EXPECT_EQ(picture.pixel(at), 0xFFFF0000u);
}

}  // namespace
}  // namespace plovane
