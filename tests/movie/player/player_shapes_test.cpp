/*
 * Checks the player's pixel, line, rectangle and frame drawing against a second, simpler
 * description of each shape. A case pairs a drawing call with a function that gets x, y and the
 * pixel's earlier value d and returns what should be there, so stray writes fail as well as
 * missing ones. DrawCases runs the cases at one or two bytes a pixel on one canvas size with one
 * clip. Two tests compare a whole picture written by hand, which also pins the helpers'
 * arithmetic.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "movie/player_colours.h"
#include "movie/player_pixels.h"
#include "movie/player_rectangles.h"
#include "tests/movie/player/player_canvas.h"

namespace {

using player_testing::Canvas;
using player_testing::Expected;
using player_testing::FillCube;
using player_testing::PixelBox;
using player_testing::PlayerTest;

// In OnLine, n and the distance can both reach 2^32 - 1, so twice their product comes near 2^65
// and does not fit 64 bits.
__extension__ typedef __int128 Wide;

// Index of a 5:6:5 colour: 64 greens times 32 blues make 2048 entries per red, so 31, 63, 31 is
// the last one, 65535.
uint16_t Cube(int r, int g, int b) { return ColourCube[r * 2048 + g * 32 + b]; }
uint16_t CubeByte(int r, int g, int b) { return Cube(r, g, b) & 0xFF; }

// The line from (x1, y1) to (x2, y2) passes through (x, y): some step i of
// the n steps along the longer axis lands there, the other axis at the
// nearest pixel of i / n of its distance, halves rounded away from the start.
bool OnLine(int x, int y, int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
    // The coordinates arrive widened to 64 bits, since INT_MAX - INT_MIN does not fit an int.
    const int64_t dx = x2 - x1, dy = y2 - y1;
    const bool alongX = std::llabs(dx) >= std::llabs(dy);
    const int64_t n = alongX ? std::llabs(dx) : std::llabs(dy);
    // Start and end are the same pixel; leaving here also keeps the division below from dividing
    // by zero.
    if (n == 0) return x == x1 && y == y1;
    const int64_t major = alongX ? x : y, major1 = alongX ? x1 : y1, minor = alongX ? y : x, minor1 = alongX ? y1 : x1;
    // Steps counted from the start towards the end whichever way the line runs: from x 11 to 1,
    // column 9 is step 2. Values outside 0 to n lie beyond an end.
    const int64_t i = ((alongX ? dx : dy) > 0 ? 1 : -1) * (major - major1);
    if (i < 0 || i > n) return false;
    const int64_t distance = alongX ? dy : dx;
    // Adding n before dividing by 2n rounds to the nearest pixel. From (1, 1) to (5, 3), n is 4
    // and the distance 2, so step 1 gives (4 + 4) / 8 = 1 and step 2 gives (4 + 8) / 8 = 1.
    const auto offset = static_cast<int64_t>((Wide{n} + Wide{2} * i * std::llabs(distance)) / (2 * Wide{n}));
    // The sign goes on after the rounding, so a half moves away from the start upwards as well as
    // downwards.
    return minor == minor1 + (distance < 0 ? -offset : offset);
}

bool InRect(int x, int y, int x1, int y1, int x2, int y2) {
    return x >= std::min(x1, x2) && x <= std::max(x1, x2) && y >= std::min(y1, y2) && y <= std::max(y1, y2);
}
bool OnOutline(int x, int y, int x1, int y1, int x2, int y2) {
    return InRect(x, y, x1, y1, x2, y2) && (x == x1 || x == x2 || y == y1 || y == y2);
}

// The clip the clipped cases draw in, and the canvas they draw on: 12 x 9
// with rows of 16 pixels.
constexpr PixelBox Clip{2, 1, 9, 6};
constexpr int W = 12, H = 9;

using Case = player_testing::DrawCase;
void DrawCases(const std::vector<Case>& cases) { player_testing::DrawCases(cases, W, H, Clip); }

using PlayerShapes = PlayerTest;

TEST_F(PlayerShapes, PixelsTakeTheirColourFromTheCubeInTheModesDepth) {
    DrawCases({
        {"a palette index, each corner of the target; the pitch gap and off the target get nothing", 1,
         [] {
             // Columns 12 and 15 are in the row's gap, and column -1 of row 3 would land in the
             // gap of row 2, so a missing bounds test would write to real memory there without a
             // crash.
             for (auto [x, y] : std::to_array<std::array<int, 2>>({{0, 0}, {11, 8}, {12, 0}, {15, 2}, {-1, 3}, {3, 9}}))
                 PutPixel(x, y, 7);
         },
         [](int x, int y, uint16_t d) -> uint16_t { return (x == 0 && y == 0) || (x == 11 && y == 8) ? 7 : d; }},
        {"5:6:5 at 8 bits is the low byte of the cube entry", 1, [] { PutPixel565(3, 4, 17, 40, 9); },
         [](int x, int y, uint16_t d) { return x == 3 && y == 4 ? CubeByte(17, 40, 9) : d; }},
        {"5:6:5 at 16 bits is the whole cube entry", 2, [] { PutPixel565(3, 4, 17, 40, 9); },
         [](int x, int y, uint16_t d) { return x == 3 && y == 4 ? Cube(17, 40, 9) : d; }},
        {"components beyond 5:6:5 stay inside the cube", 2, [] { PutPixel565(5, 5, 40, 70, -3); },
         [](int x, int y, uint16_t d) { return x == 5 && y == 5 ? Cube(31, 63, 0) : d; }},
        {"clipped: only inside the clip", 2,
         [] {
             PutPixel565Clip(2, 1, 1, 2, 3);
             PutPixel565Clip(1, 1, 1, 2, 3);
             PutPixel565Clip(9, 7, 1, 2, 3);
         },
         [](int x, int y, uint16_t d) { return x == 2 && y == 1 ? Cube(1, 2, 3) : d; }},
        {"a two-byte mode on a one-byte target draws nothing", 1,
         [] {
             // Mode and target now disagree: a two-byte write would change the neighbouring pixel
             // as well, so both calls must draw nothing.
             ScreenBitsPerPixel = 16;
             PutPixel565(3, 4, 1, 2, 3);
             PutPixelRgb(3, 4, 10, 20, 30);
         },
         [](int, int, uint16_t d) { return d; }},
    });
}

TEST_F(PlayerShapes, RgbPixelsDivideEachComponentByItsScale) {
    struct Scaled {
        const char* name;
        int bytes;
        // Shifts, then scales. 200, 100, 50 over 8, 4, 8 is 25, 25, 6; over 32, 32, 64 it is 6, 3,
        // 0. Zero scales count as 1, and the undivided values are then held to 31, 63, 31.
        PixelFormatRecord format;
        int r, g, b;  // the cube entry it takes
    };
    for (const Scaled& s : std::vector<Scaled>{
             {"5:6:5", 2, {11, 5, 0, 8, 4, 8}, 25, 25, 6},
             {"5:5:5 indexes only the lower half of the greens", 2, {10, 5, 0, 8, 8, 8}, 25, 12, 6},
             // An 8-bit mode reads a byte as 3:3:2, and those small parts
             // index the 5:6:5 cube as they are: a dark corner of it.
             {"8 bits, 3:3:2 parts", 1, {5, 2, 0, 32, 32, 64}, 6, 3, 0},
             {"a format never set counts its scales as 1", 2, {}, 31, 63, 31},
         }) {
        DrawCases({{s.name, s.bytes,
                    [&] {
                        PixelFormat = s.format;
                        PutPixelRgb(4, 2, 200, 100, 50);
                    },
                    [&](int x, int y, uint16_t d) -> uint16_t {
                        if (x != 4 || y != 2) return d;
                        return s.bytes == 2 ? Cube(s.r, s.g, s.b) : CubeByte(s.r, s.g, s.b);
                    }}});
    }
}

TEST_F(PlayerShapes, ScreenFillsCoverTheScreenNotTheTarget) {
    DrawCases({
        {"a byte over the 10 x 7 screen", 1,
         [] {
             ScreenWidth = 10;
             ScreenHeight = 7;
             FillScreen(4);
         },
         [](int x, int y, uint16_t d) -> uint16_t { return x < 10 && y < 7 ? 4 : d; }},
        {"a screen larger than the target stops at the target", 2,
         [] {
             ScreenWidth = 40;
             ScreenHeight = 40;
             FillScreen565(3, 2, 1);
         },
         [](int, int, uint16_t) { return Cube(3, 2, 1); }},
        {"two bytes a pixel want a two-byte target", 1, [] { FillScreen565(3, 2, 1); },
         [](int, int, uint16_t d) { return d; }},
    });
}

TEST_F(PlayerShapes, LinesStepAlongTheLongerAxis) {
    struct Line {
        const char* name;
        int x1, y1, x2, y2;
    };
    // The lines that leave the target check that cutting does not move the rest. From (-30, -3) to
    // (40, 12) the line reaches column 0 at step 30 of 70, with (70 + 900) / 140 = 6 rows down, so
    // it enters at row 3.
    const std::vector<Line> lines = {
        {"shallow", 0, 1, 11, 4},
        {"steep", 2, 0, 5, 8},
        {"reversed", 11, 7, 1, 2},
        {"diagonal up", 0, 8, 8, 0},
        {"half-way steps", 1, 1, 5, 3},
        {"one point", 6, 6, 6, 6},
        {"off the target at both ends", -30, -3, 40, 12},
        {"the whole range of int", INT_MIN, INT_MIN, INT_MAX, INT_MAX},
        {"the whole range of x on one row", INT_MIN, 4, INT_MAX, 4},
        {"wholly off the target", 20, 0, 40, 8},
    };
    for (const Line& l : lines) {
        const auto on = [l](int x, int y) { return OnLine(x, y, l.x1, l.y1, l.x2, l.y2); };
        const auto clipped = [on](int x, int y) { return on(x, y) && Clip.Holds(x, y); };
        DrawCases({
            {l.name, 1, [l] { DrawLine(l.x1, l.y1, l.x2, l.y2, 9); },
             [on](int x, int y, uint16_t d) -> uint16_t { return on(x, y) ? 9 : d; }},
            {l.name, 1, [l] { DrawLine565(l.x1, l.y1, l.x2, l.y2, 5, 6, 7); },
             [on](int x, int y, uint16_t d) { return on(x, y) ? CubeByte(5, 6, 7) : d; }},
            {l.name, 2, [l] { DrawLine565(l.x1, l.y1, l.x2, l.y2, 5, 6, 7); },
             [on](int x, int y, uint16_t d) { return on(x, y) ? Cube(5, 6, 7) : d; }},
            {l.name, 2, [l] { DrawLine565Clip(l.x1, l.y1, l.x2, l.y2, 5, 6, 7); },
             [clipped](int x, int y, uint16_t d) { return clipped(x, y) ? Cube(5, 6, 7) : d; }},
        });
    }
}

TEST_F(PlayerShapes, AShallowLineIsTheNearestPixelOfEachColumn) {
    // The reference above, pinned by hand: rise 3 over 11 columns.
    Canvas canvas(W, 5);
    ASSERT_TRUE(canvas.Locked());
    // The row changes at column 2, where (11 + 12) / 22 is 1, then at 6 and 10, where (11 + 36) /
    // 22 is 2 and (11 + 60) / 22 is 3.
    DrawLine(0, 1, 11, 4, 9);
    EXPECT_EQ(canvas.Picture(), (std::vector<std::string>{
                                    "............",
                                    "99..........",
                                    "..9999......",
                                    "......9999..",
                                    "..........99",
                                }));
}

// Ends may come in either order. Columns 11 to 0 on row 3 leave 2 to 9, rows 8 to -5 in column 4
// leave 1 to 6, and a line whose fixed coordinate is off the clip draws nothing.
TEST_F(PlayerShapes, StraightLinesAreCutToTheClip) {
    DrawCases({
        {"horizontal, ends reversed", 1, [] { DrawHLineClip(11, 3, 0, 8); },
         [](int x, int y, uint16_t d) -> uint16_t { return y == 3 && Clip.Holds(x, y) ? 8 : d; }},
        {"horizontal above the clip", 1, [] { DrawHLineClip(0, 0, 11, 8); }, [](int, int, uint16_t d) { return d; }},
        {"horizontal, 16 bits", 2, [] { DrawHLine565Clip(3, 6, 20, 1, 1, 1); },
         [](int x, int y, uint16_t d) { return y == 6 && x >= 3 && Clip.Holds(x, y) ? Cube(1, 1, 1) : d; }},
        {"vertical", 1, [] { DrawVLineClip(4, 8, -5, 8); },
         [](int x, int y, uint16_t d) -> uint16_t { return x == 4 && Clip.Holds(x, y) ? 8 : d; }},
        {"vertical, 16 bits, left of the clip", 2, [] { DrawVLine565Clip(1, 0, 8, 1, 1, 1); },
         [](int, int, uint16_t d) { return d; }},
        {"vertical, 16 bits, on a one-byte target", 1, [] { DrawVLine565Clip(4, 0, 8, 1, 1, 1); },
         [](int, int, uint16_t d) { return d; }},
    });
}

TEST_F(PlayerShapes, RectanglesAndTheirClippedKin) {
    // The clipped outline leaves out each edge beyond the clip: a pixel of
    // the cut rectangle is drawn when it lies on an edge that was not cut.
    const auto clippedOutline = [](int x, int y, int x1, int y1, int x2, int y2) {
        const int l = std::min(x1, x2), r = std::max(x1, x2), t = std::min(y1, y2), b = std::max(y1, y2);
        // For 5, 4 to 20, 20 the right and bottom edges are beyond the clip, leaving row 4 over
        // columns 5 to 9 and column 5 over rows 4 to 6.
        return InRect(x, y, l, t, r, b) && Clip.Holds(x, y) &&
               ((x == l && l >= Clip.left) || (x == r && r <= Clip.right) || (y == t && t >= Clip.top) ||
                (y == b && b <= Clip.bottom));
    };
    DrawCases({
        {"outline, corners reversed, cut at the target", 1, [] { DrawRectangle(14, 7, 3, -2, 6); },
         [](int x, int y, uint16_t d) -> uint16_t { return OnOutline(x, y, 3, -2, 14, 7) ? 6 : d; }},
        {"outline, 16 bits", 2, [] { DrawRectangle565(1, 1, 4, 3, 2, 2, 2); },
         [](int x, int y, uint16_t d) { return OnOutline(x, y, 1, 1, 4, 3) ? Cube(2, 2, 2) : d; }},
        {"clipped outline wider than the clip on both sides: its top and bottom rows", 1,
         [] { DrawRectangleClip(0, 2, 11, 5, 6); },
         [&](int x, int y, uint16_t d) -> uint16_t { return clippedOutline(x, y, 0, 2, 11, 5) ? 6 : d; }},
        {"clipped outline over a corner of the clip", 2, [] { DrawRectangle565Clip(5, 4, 20, 20, 3, 3, 3); },
         [&](int x, int y, uint16_t d) { return clippedOutline(x, y, 5, 4, 20, 20) ? Cube(3, 3, 3) : d; }},
        {"clipped outline wholly outside", 1, [] { DrawRectangleClip(10, 0, 11, 8, 6); },
         [](int, int, uint16_t d) { return d; }},
        {"filled, corners in any order", 1, [] { FillRectangle(5, 5, 1, 1, 3); },
         [](int x, int y, uint16_t d) -> uint16_t { return InRect(x, y, 1, 1, 5, 5) ? 3 : d; }},
        {"filled with a corner just off the 10-wide screen: nothing", 1,
         [] {
             // The last column is now 9, and x = 10 makes FillRectangle give up the whole
             // rectangle, unlike FillRectangle565, which cuts to the target.
             ScreenWidth = 10;
             FillRectangle(2, 2, 10, 4, 3);
         },
         [](int, int, uint16_t d) { return d; }},
        {"filled, 16 bits, cut at the target", 2, [] { FillRectangle565(-4, 6, 3, 30, 4, 4, 4); },
         [](int x, int y, uint16_t d) { return InRect(x, y, -4, 6, 3, 30) ? Cube(4, 4, 4) : d; }},
        {"two at a time, an odd width leaves its last column out", 2,
         [] {
             // Columns 1 to 5 hold two pairs and one left over, so 5 stays; columns 7 to 10 are
             // two full pairs.
             FillRectangle565Fast(1, 1, 5, 2, 5, 5, 5);
             FillRectangle565Fast(7, 4, 10, 5, 6, 6, 6);
         },
         [](int x, int y, uint16_t d) {
             if (InRect(x, y, 1, 1, 4, 2)) return Cube(5, 5, 5);
             if (InRect(x, y, 7, 4, 10, 5)) return Cube(6, 6, 6);
             return d;
         }},
        {"filled, clipped", 1, [] { FillRectangleClip(0, 3, 30, 5, 2); },
         [](int x, int y, uint16_t d) -> uint16_t { return InRect(x, y, 0, 3, 30, 5) && Clip.Holds(x, y) ? 2 : d; }},
        {"filled, clipped, 16 bits", 2, [] { FillRectangle565Clip(8, 8, 1, 0, 7, 7, 7); },
         [](int x, int y, uint16_t d) { return InRect(x, y, 1, 0, 8, 8) && Clip.Holds(x, y) ? Cube(7, 7, 7) : d; }},
        {"filled, 16 bits, on a one-byte target", 1, [] { FillRectangle565Clip(0, 0, 11, 8, 7, 7, 7); },
         [](int, int, uint16_t d) { return d; }},
    });
}

// On one of the eight strokes of 6 pixels from the corners inwards.
bool OnCornerMark(int x, int y, int x1, int y1, int x2, int y2) {
    const int l = std::min(x1, x2), r = std::max(x1, x2), t = std::min(y1, y2), b = std::max(y1, y2);
    for (int cx : {l, r})
        for (int cy : {t, b}) {
            const int inX = cx == l ? 1 : -1, inY = cy == t ? 1 : -1;
            // Six pixels counting the corner. In the box from 4 to 7 the left stroke runs over 4
            // to 9 and the right one over 7 to 2.
            for (int k = 0; k < 6; ++k)
                if ((x == cx + inX * k && y == cy) || (x == cx && y == cy + inY * k)) return true;
        }
    return false;
}

// The colours of the 2n - 1 segments as written out: base + n - 1 down to
// base, then base again up to base + n - 2.
std::vector<int> GradientColours(int n, int base) {
    std::vector<int> colours;
    for (int c = base + n - 1; c >= base; --c) colours.push_back(c);
    // Starting at base again is what doubles the middle: n = 3 and base 2 give 4 3 2 2 3. With n =
    // 1 this loop adds nothing and the one colour is base.
    for (int c = base; c <= base + n - 2; ++c) colours.push_back(c);
    return colours;
}

// Edges are drawn top, bottom, left, right, so a corner takes the colour of
// the last edge through it.
int GradientPixel(int x, int y, int x1, int y1, int x2, int y2, int n, int base) {
    const int l = std::min(x1, x2), r = std::max(x1, x2), t = std::min(y1, y2), b = std::max(y1, y2);
    // This must come before the colour list is used, as an n of 0 gives an empty one.
    if (!InRect(x, y, l, t, r, b) || n <= 0) return -1;
    const std::vector<int> colours = GradientColours(n, base);
    // Shares the list out over the edge; i stays below length, so the index stays inside the list.
    // With 5 colours on 10 pixels each gets two, and with more colours than pixels some are
    // skipped.
    const auto segment = [&](int i, int length) {
        return colours[static_cast<size_t>(i * static_cast<int>(colours.size()) / length)] & 0xFF;
    };
    // The vertical edges are tested first because they are drawn last. Opposite edges count from
    // the same end, so only the order between the two directions decides a corner.
    if (x == r) return segment(y - t, b - t + 1);
    if (x == l) return segment(y - t, b - t + 1);
    if (y == b || y == t) return segment(x - l, r - l + 1);
    return -1;
}

TEST_F(PlayerShapes, CornerMarksAndGradientFrames) {
    std::vector<Case> cases = {
        {"corner marks of a large box, cut to the clip", 1, [] { DrawCornerMarks(0, 0, 11, 8, 5); },
         [](int x, int y, uint16_t d) -> uint16_t {
             return OnCornerMark(x, y, 0, 0, 11, 8) && Clip.Holds(x, y) ? 5 : d;
         }},
        {"corner marks of a box narrower than a stroke reach past its corners", 1,
         [] { DrawCornerMarks(7, 5, 4, 2, 5); },
         [](int x, int y, uint16_t d) -> uint16_t {
             return OnCornerMark(x, y, 4, 2, 7, 5) && Clip.Holds(x, y) ? 5 : d;
         }},
    };
    struct Frame {
        int x1, y1, x2, y2, n, base;
    };
    // Covers reversed corners with a single colour, a frame beyond the clip, 39 colours on edges
    // of 5 and 4 pixels, and n = 0, which draws nothing.
    for (const Frame f : std::vector<Frame>{
             {2, 1, 9, 6, 3, 2}, {9, 6, 2, 1, 1, 4}, {0, 0, 11, 8, 4, 250}, {3, 2, 7, 5, 20, 1}, {2, 1, 9, 6, 0, 2}})
        cases.push_back({"gradient frame", 1, [f] { DrawGradientFrame(f.x1, f.y1, f.x2, f.y2, f.n, f.base); },
                         [f](int x, int y, uint16_t d) -> uint16_t {
                             // Worked out for the whole frame before the clip is applied, so
                             // cutting the frame must not shift its segments.
                             const int c = GradientPixel(x, y, f.x1, f.y1, f.x2, f.y2, f.n, f.base);
                             return c >= 0 && Clip.Holds(x, y) ? static_cast<uint16_t>(c) : d;
                         }});
    DrawCases(cases);
}

TEST_F(PlayerShapes, AGradientFrameHasTwoSegmentsOfItsBaseColour) {
    // n = 3 from base 2: 4 3 2 2 3 along each edge, the right edge last.
    Canvas canvas(10, 5);
    ASSERT_TRUE(canvas.Locked());
    ClipRect = {0, 0, 9, 4};
    DrawGradientFrame(0, 0, 9, 4, 3, 2);
    // Each colour covers two pixels of the top row, and its last pixel, 3, is overwritten by the
    // right edge's first colour, 4. The side edges are 5 pixels high, one per colour, so both
    // bottom corners are 3.
    EXPECT_EQ(canvas.Picture(), (std::vector<std::string>{
                                    "4433222234",
                                    "3........3",
                                    "2........2",
                                    "2........2",
                                    "3433222233",
                                }));
}

}  // namespace
