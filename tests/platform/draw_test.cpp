/*
 * Draws with the primitives on small locked canvases and compares the result with pictures written
 * as text. In a picture, '#' is the colour passed to Picture, a digit is another value below 10,
 * '?' is a larger value and '.' is an untouched pixel. The primitives take no surface: they write
 * to the one locked last through the display globals, and the clipping ones also read ClipRect.
 * Canvas rows are followed by a pitch gap, which must stay untouched.
 */
#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "tests/support/fixtures.h"

using testing_support::Canvas;
using testing_support::ResetDisplayGlobals;
using testing_support::Sentinel;
using Picture = std::vector<std::string>;

namespace {

TEST(DrawPrimitives, RectanglesOnA12x9SurfaceWithAWiderPitch) {
    struct Case {
        const char* name;
        ClipRectangle clip;
        // The lambdas capture nothing, so they reach the canvas purely through the lock and clip
        // globals.
        void (*draw)();
        Picture want;
    };
    // All bounds are inclusive: clip {2, 3, 6, 5} and a fill from -5 to 4 across leave columns
    // 2..4 and rows 3..5. An outline side beyond the clip is left out, not moved to the clip's
    // edge: with the right side at 12 and the clip ending at 9, the top row runs over columns 2..9
    // and no right side appears.
    const std::vector<Case> cases = {
        {"outline with a corner off the screen draws nothing",
         {0, 0, 11, 8},
         [] { DrawRectangle(2, 1, 12, 4, 9); },
         {"............", "............", "............", "............", "............", "............",
          "............", "............", "............"}},
        {"the same outline clipped draws the visible edges",
         {1, 1, 9, 7},
         [] { DrawRectangleClip(2, 2, 12, 5, 9); },
         {"............", "............", "..########..", "..#.........", "..#.........", "..########..",
          "............", "............", "............"}},
        {"an outline wider than the clip keeps only its cut top and bottom",
         {3, 0, 8, 8},
         [] { DrawRectangleClip(0, 2, 11, 6, 9); },
         {"............", "............", "...######...", "............", "............", "............",
          "...######...", "............", "............"}},
        {"an outline taller than the clip keeps only its cut side columns",
         {0, 1, 11, 7},
         [] { DrawRectangleClip(3, -2, 8, 20, 9); },
         {"............", "...#....#...", "...#....#...", "...#....#...", "...#....#...", "...#....#...",
          "...#....#...", "...#....#...", "............"}},
        {"corners in any order fill the same pixels",
         {0, 0, 11, 8},
         [] {
             // Corners (5, 5) and (1, 1) are swapped first, giving columns and rows 1..5, both
             // ends included.
             FillRectangle(5, 5, 1, 1, 9);
             FillRectangle(7, 7, 9, 8, 3);
         },
         {"............", ".#####......", ".#####......", ".#####......", ".#####......", ".#####......",
          "............", ".......333..", ".......333.."}},
        {"a clipped fill is cut to the clip",
         {2, 3, 6, 5},
         [] { FillRectangleClip(-5, -5, 4, 20, 9); },
         {"............", "............", "............", "..###.......", "..###.......", "..###.......",
          "............", "............", "............"}},
        {"a clip rectangle of zeros lets only the pixel at the origin through",
         {0, 0, 0, 0},
         [] {
             // Because right and bottom are inclusive, a clip of zeros is one pixel wide and high,
             // not empty.
             FillRectangleClip(0, 0, 11, 8, 9);
             DrawRectangleClip(0, 0, 5, 5, 9);
         },
         {"#...........", "............", "............", "............", "............", "............",
          "............", "............", "............"}},
        {"a clip rectangle beyond the surface stays on it",
         {-10, -10, 100, 100},
         [] { FillRectangleClip(8, 6, 30, 30, 9); },
         {"............", "............", "............", "............", "............", "............",
          "........####", "........####", "........####"}},
        {"fill screen covers the whole screen", {0, 0, 0, 0}, [] { FillScreen(4); }, Picture(9, "444444444444")},
    };
    for (const Case& c : cases) {
        Canvas canvas(12, 9);
        ASSERT_TRUE(canvas.Locked());
        ClipRect = c.clip;
        c.draw();
        EXPECT_EQ(canvas.Picture(9), c.want) << c.name;
        EXPECT_TRUE(canvas.PitchGapUntouched()) << c.name;
    }
}

std::vector<uint8_t> Counting(size_t n) {
    std::vector<uint8_t> v(n);
    std::iota(v.begin(), v.end(), uint8_t{0});
    return v;
}

TEST(DrawPrimitives, PutImageClipReadsSkippedRowsFromTheFirstByte) {
    Canvas canvas(12, 9);
    ClipRect = {0, 2, 11, 8};
    std::vector<uint8_t> block = Counting(3 * 4);  // 3 wide, 4 high, values 0..11
    // Rows cut off above still use up their source bytes: row 2 starts at byte 2 * 3 = 6.
    PutImageClip(4, 0, 3, 4, block);
    // Rows 0 and 1 are above the clip; rows 2 and 3 show source rows 2 and 3.
    EXPECT_EQ(canvas.Picture(99),
              (Picture{"............", "............", "....678.....", "....9??.....", "............", "............",
                       "............", "............", "............"}));
    // The picture shows both values as '?', so they are read directly.
    EXPECT_EQ(canvas.At(5, 3), 10);
    EXPECT_EQ(canvas.At(6, 3), 11);
}

TEST(DrawPrimitives, PutImageFastDropsTheLastWidthMod4Columns) {
    Canvas canvas(40, 3);
    std::vector<uint8_t> source = Counting(34 * 3);
    // Only 34 / 4 * 4 = 32 columns are copied, and the source also advances by 32 per row, not by
    // 34. Row 1 therefore starts with source byte 32, and source rows of such widths shift
    // sideways unless they are packed that way.
    PutImageFast(0, 0, 34, 3, source);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 32; ++x) EXPECT_EQ(canvas.At(x, y), y * 32 + x) << x << "," << y;
        for (int x = 32; x < 40; ++x) EXPECT_EQ(canvas.At(x, y), Sentinel) << x << "," << y;
    }
    // A width below four copies nothing.
    Canvas small(8, 2);
    PutImageFast(0, 0, 3, 2, source);
    EXPECT_EQ(small.Picture(0), (Picture{"........", "........"}));
}

TEST(DrawPrimitives, BlockCopiesStayOnTheSurfaceAndInsideTheirSource) {
    Canvas canvas(12, 9);
    std::vector<uint8_t> source(4 * 4, 9);
    // This clip matches the canvas, so what is cut below is cut by the surface or by the source's
    // length.
    ClipRect = {0, 0, 11, 8};
    PutImageFast(10, 7, 4, 4, source);                     // hangs off right and bottom
    PutImageFast(-2, -2, 4, 4, source);                    // hangs off left and top
    // The arguments are source x and y, width, height, source pitch, then target x and y: rows 7
    // and 8 are drawn, the other two fall off the bottom.
    PutImageKeyed(0, 0, 4, 4, 4, 5, 7, source);            // hangs off the bottom
    // Six bytes fill one row of four and two pixels of the next; copying stops there.
    PutImageClip(4, 2, 4, 4, std::span(source).first(6));  // source shorter than the block
    EXPECT_EQ(canvas.Picture(9),
              (Picture{"##..........", "##..........", "....####....", "....##......", "............", "............",
                       "............", ".....####.##", ".....####.##"}));
    EXPECT_TRUE(canvas.PitchGapUntouched());
}

TEST(DrawPrimitives, PutImageKeyedSkipsIndexOneAndHonoursTheSourcePitch) {
    Canvas canvas(12, 9);
    // A 6-wide image; copy its 3x2 sub-block at (2, 1) to (1, 1).
    const std::vector<uint8_t> image = {0, 0, 0, 0, 0, 0,  //
                                        0, 0, 5, 1, 6, 0,  //
                                        0, 0, 1, 7, 8, 0};
    // Reading starts at byte 1 * 6 + 2 = 8, which holds the 5. The 1s are skipped, so the target
    // keeps its old pixels there.
    PutImageKeyed(2, 1, 3, 2, 6, 1, 1, image);
    EXPECT_EQ(canvas.Picture(99)[1], ".5.6........");
    EXPECT_EQ(canvas.Picture(99)[2], "..78........");
}

TEST(DrawPrimitives, GetImageClipLeavesOffScreenBytesAlone) {
    Canvas canvas(12, 9);
    // Each pixel holds its own column number, so the bytes read back tell where they came from.
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 12; ++x) canvas.Surface().Pixels()[y * canvas.Surface().Pitch() + x] = uint8_t(x);
    std::vector<uint8_t> buffer(6 * 2, 0xAA);
    // Columns -3..-1 are off the surface, so the first three bytes of each row keep 0xAA and
    // column 0 lands at offset 3. The buffer keeps its full row layout.
    GetImageClip(-3, 0, 6, 2, buffer);
    EXPECT_EQ(buffer, (std::vector<uint8_t>{0xAA, 0xAA, 0xAA, 0, 1, 2, 0xAA, 0xAA, 0xAA, 0, 1, 2}));

    std::vector<uint8_t> plain(3 * 2, 0xAA);
    // Only columns 10 and 11 of row 8 exist. This call has no clip to rely on, yet it must not
    // read past the surface.
    GetImage(10, 8, 3, 2, plain);  // mostly off the surface
    EXPECT_EQ(plain, (std::vector<uint8_t>{10, 11, 0xAA, 0xAA, 0xAA, 0xAA}));
}

TEST(DrawPrimitives, NothingIsDrawnWithoutALockedSurface) {
    Canvas canvas(12, 9);
    UnlockSurface(&canvas.Surface());
    ClipRect = {0, 0, 11, 8};
    std::vector<uint8_t> source(16, 3);
    FillScreen(1);
    FillRectangle(0, 0, 3, 3, 1);
    FillRectangleClip(0, 0, 3, 3, 1);
    DrawRectangle(0, 0, 3, 3, 1);
    DrawRectangleClip(0, 0, 3, 3, 1);
    PutImageFast(0, 0, 4, 4, source);
    PutImageClip(0, 0, 4, 4, source);
    PutImageKeyed(0, 0, 4, 4, 4, 0, 0, source);
    // Any stray write would show up, as the colours 1 and 3 and the source bytes all differ from
    // '.'.
    EXPECT_EQ(canvas.Picture(1), Picture(9, "............"));
    LockSurface(&canvas.Surface());  // the canvas unlocks on its way out
}

}  // namespace
