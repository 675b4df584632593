/*
 * Checks that strokes on a small canvas have no gaps and keep their thickness. Coordinates are
 * fixed point with Fx units to a pixel, so dividing by Fx gives the pixel a point lies in. One
 * test sweeps widths, headings, offsets and lengths and flood-fills each stroke to show it is one
 * piece; the other measures a wide stroke column by column.
 */
#include "tools/mkdata/canvas.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using tools::Canvas;
using tools::Fx;
using tools::Point;

// Drawn pixels reachable from (x, y) through the eight neighbours.
int Reachable(const Canvas& c, int x, int y) {
    std::vector<bool> seen(static_cast<size_t>(c.Width()) * c.Height(), false);
    std::vector<Point> todo{{x, y}};
    int n = 0;
    while (!todo.empty()) {
        const Point p = todo.back();
        todo.pop_back();
        if (!c.Inside(p.x, p.y) || c.At(p.x, p.y) == tools::colour::Clear) continue;
        // A pixel is marked when popped, so it may be stacked several times but is counted once.
        if (seen[static_cast<size_t>(p.y) * c.Width() + p.x]) continue;
        seen[static_cast<size_t>(p.y) * c.Width() + p.x] = true;
        ++n;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) todo.push_back({p.x + dx, p.y + dy});
    }
    return n;
}

// Thin strokes at every direction and sub-pixel offset used to fall
// between pixel centres and vanish or break into pieces.
TEST(CanvasStroke, IsNeverThinnerThanAPixelNorBrokenWhateverItsWidthDirectionAndOffset) {
    for (int width : {Fx / 4, 3 * Fx / 4, Fx, 2 * Fx})
        for (int k = 0; k < 32; ++k)
            for (int offset : {0, Fx / 3, Fx / 2, 7 * Fx / 8})
                for (int length : {Fx / 3, 3 * Fx, 9 * Fx}) {
                    Canvas c(32, 32);
                    const Point h = tools::Heading32(k);
                    // Halving the offset in y gives the two axes different sub-pixel positions.
                    const Point a{16 * Fx + offset, 16 * Fx + offset / 2};
                    const Point b{a.x + h.x * length / Fx, a.y + h.y * length / Fx};
                    c.Stroke(a, b, width, 9);
                    const int ax = a.x / Fx, ay = a.y / Fx, bx = b.x / Fx, by = b.y / Fx;
                    // The fill below starts from this pixel and would return 0 if it were clear.
                    ASSERT_EQ(c.At(ax, ay), 9) << width << " " << k << " " << offset << " " << length;
                    ASSERT_EQ(c.At(bx, by), 9) << width << " " << k << " " << offset << " " << length;
                    EXPECT_EQ(Reachable(c, ax, ay), c.DrawnCount())
                        << "broken: " << width << " " << k << " " << offset << " " << length;
                }
}

TEST(CanvasStroke, KeepsItsWidthWhenWide) {
    Canvas c(32, 32);
    c.Stroke({4 * Fx, 16 * Fx}, {28 * Fx, 16 * Fx}, 4 * Fx, 9);
    // The stroke spans y from 14 to 18, so rows 14 to 17. Columns within 2 pixels of its ends, at
    // 4 and 28, are left out.
    for (int x = 6; x < 26; ++x) {
        int column = 0;
        for (int y = 0; y < 32; ++y) column += c.At(x, y) == 9;
        EXPECT_EQ(column, 4) << x;
    }
}

}  // namespace
