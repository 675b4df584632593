// The interface sets the game keeps for the whole run: SPR_DEFAULT1 (fog,
// menu buttons, hit flashes, craters, sinking, passenger icons) and the
// cursor.
#include <array>
#include <vector>

#include "platform/sprite_set.h"
#include "tools/mkdata/art_machines.h"
#include "tools/mkdata/art_sets.h"
#include "tools/mkdata/art_subjects.h"
#include "tools/mkdata/frame_sizes.h"

namespace tools {
namespace {

using namespace colour;

// Builds two sprite sets, one of fog, menu buttons and effects and one of cursors, by drawing the
// pictures with arithmetic. Default1Set and CursorSet are the entry points: each opens its own
// set, calls the drawing helpers and stores the results at fixed frame numbers. The flags here are
// separate bits, so FogEdges can join several sides and corners in one number and FogEdge can test
// them singly. The helpers share no changing state. Where a picture has an outline, it is added
// last so that it encloses the finished shape.
enum Edge { N = 1, E = 2, S = 4, W = 8, NW = 16, NE = 32, SE = 64, SW = 128 };

// Which sides and corners of a cell lie against unexplored ground, for fog
// pictures 1-18.
constexpr std::array<int, 19> FogEdges{0,  N,  E,  S,      W,      N | W,  N | E,  S | E,  S | W, NW,
                                       NE, SE, SW, N | SE, S | NE, N | SW, S | NW, W | SE, E | NW};

// Gives each pixel its distance to the nearest marked side or corner, then blackens it by that
// depth. With N alone, rows 0 to 5 are solid, rows 6 to 8 a checkerboard, rows 9 to 11 keep one
// pixel in four at most, and the rest stays clear.
Canvas FogEdge(int edges) {
    Canvas c(32, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            // Larger than a side (at most 31) or a corner (at most 43 + 4) can yield, so a pixel
            // with no marked edge stays clear.
            int depth = 64;
            auto side = [&](int mask, int d) {
                if (edges & mask) depth = std::min(depth, d);
            };
            auto corner = [&](int mask, int cx, int cy) {
                if (!(edges & mask)) return;
                const int dx = x - cx, dy = y - cy;
                // Counts up to the whole-number square root of the squared distance. For dx = 3
                // and dy = 4 it stops at 5, and the 4 added below makes the depth 9.
                int d = 0;
                while ((d + 1) * (d + 1) <= dx * dx + dy * dy) ++d;
                // Corners reach less far than sides, so that the middle
                // of a side is touched only by its own edge.
                depth = std::min(depth, d + 4);
            };
            side(N, y);
            side(S, 31 - y);
            side(W, x);
            side(E, 31 - x);
            corner(NW, 0, 0);
            corner(NE, 31, 0);
            corner(SE, 31, 31);
            corner(SW, 0, 31);
            // Solid at the edge, then a thinning dither.
            const bool dark = depth < 6 || (depth < 9 && (x + y) % 2 == 0) || (depth < 12 && x % 2 == 0 && y % 2 == 0);
            if (dark) c.Set(x, y, Black);
        }
    return c;
}

// A menu button: 128 x 32, cut into four raw frames.
Canvas MenuButton(bool title) {
    // The title style is grained timber and the other plain stone. The picture is drawn whole so
    // that bevels and grain run on across the cuts.
    Canvas c(128, 32, title ? Timber[3] : Stone[7]);
    if (title)
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 128; ++x)
                if ((y + Hash(x / 8, 0, 3) % 4) % 6 == 0) c.Set(x, y, Timber[4]);
    c.Bevel(0, 0, 128, 32, title ? Yellow[2] : Stone[3], title ? Timber[6] : Stone[12], 2);
    c.Bevel(3, 3, 122, 26, title ? Timber[1] : Stone[5], title ? Timber[5] : Stone[9]);
    if (title)
        for (int x : {6, 118}) c.FillRect(x, 13, 4, 4, Yellow[4]);
    return c;
}

Canvas HitFlash(int k) {
    Canvas c(32, 32);
    // The burst grows by 2 a step, from 4 to 10 over steps 0 to 3, peaks at 12 on step 4, then
    // shrinks by 1 down to 1 at step 15. The lower bound of 1 holds it there for step 16.
    const int r = k < 4 ? 4 + 2 * k : std::max(1, 12 - (k - 4));
    for (int i = 0; i < 8; ++i) {
        // Eight rays stand 4 headings apart, and adding k turns the whole star by 1/32 of a circle
        // per step. Odd rays have the full length, even ones two thirds of it.
        const Point h = Heading32(4 * i + k);
        const int len = i & 1 ? r : r * 2 / 3;
        c.Stroke({16 * Fx, 16 * Fx}, {16 * Fx + h.x * len, 16 * Fx + h.y * len}, Fx + (k < 8 ? Fx / 2 : 0),
                 k < 8 ? Red[3 + (i & 1)] : Red[6]);
    }
    c.FillCircle(16, 16, std::max(0, 3 - k / 5), k < 6 ? White : Red[2]);
    return c;
}

Canvas Crater(bool large, int variant) {
    Canvas c(32, 32);
    const int rx = large ? 13 : 8, ry = large ? 9 : 6;
    c.FillEllipse({16 * Fx, 17 * Fx}, (rx + 2) * Fx, (ry + 2) * Fx, Earth[10]);
    c.FillEllipse({16 * Fx, 17 * Fx}, rx * Fx, ry * Fx, Grey[11]);
    c.FillEllipse({15 * Fx, 16 * Fx}, (rx - 3) * Fx, (ry - 3) * Fx, Grey[12]);
    for (int i = 0; i < 10; ++i) {
        const Point h = Heading32(Hash(i, variant, large) % 32);
        const int d = rx + 1 + Hash(variant, i, 5) % 4;
        // Scaling y by ry / rx keeps the scattered specks on a flattened ring like the crater's
        // own. For the small crater, d = 12 gives at most 12 * 6 / 8 = 9 pixels up or down.
        // Multiplying before dividing keeps the fraction.
        c.Set(16 + h.x * d / Fx, 17 + h.y * d * ry / rx / Fx, Earth[8]);
    }
    return c;
}

// A ship going down, stern first, then its rings on the water.
Canvas Sinking(int step) {
    Canvas c(64, 64);
    if (step < 10) {
        Canvas ship = ShipHull(Machine::GreatShip, 3);
        ship.Replace(Shade, Clear);
        // The effect is drawn without the owner's colours.
        for (int i = 0; i < 16; ++i) ship.Replace(Team[i], Timber[i / 2]);
        // The cut is a diagonal that climbs towards the top left: at step 0 it clears pixels with
        // x + y above 96, at step 9 those above 6. It is made before pasting, so it moves down
        // with the hull as step / 2 grows.
        const int line = 96 - step * 10;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                if (x + y > line) ship.Set(x, y, Clear);
        c.Paste(ship, 0, step / 2);
    }
    // The outer ring widens from 6 to 30 by step 12 and stays there. The inner one trails it by 8,
    // is held at 3 for the first steps, and is gone from step 13.
    const int ring = 6 + step * 2;
    c.RingCircle(32, 36, std::min(30, ring), 1, step < 12 ? White : Water[0]);
    if (step < 13) c.RingCircle(32, 36, std::max(3, ring - 8), 1, Water[0]);
    for (int i = 0; i < 12 - step / 2; ++i) c.FillCircle(20 + Hash(i, step) % 24, 26 + Hash(step, i) % 20, 1, White);
    return c;
}

}  // namespace

SpriteSetBuilder Default1Set() {
    SpriteSetBuilder set = NewSet(SPR_DEFAULT1);
    set.PutRaw(0, Canvas(32, 32, Black));
    for (int f = 1; f <= 18; ++f) set.Put(f, FogEdge(FogEdges[f]));
    // A checkerboard veil: the starting column alternates with the row, so half the pixels are
    // black and the others stay clear.
    Canvas veil(32, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = (y & 1); x < 32; x += 2) veil.Set(x, y, Black);
    set.Put(25, veil);
    for (int style = 0; style < 2; ++style) {
        const Canvas button = MenuButton(style == 1);
        // Style 0 fills frames 40 to 43 and the title style 44 to 47, left to right.
        for (int i = 0; i < 4; ++i) set.PutRaw(40 + 4 * style + i, button.Crop(32 * i, 0, 32, 32));
    }
    for (int k = 0; k <= 16; ++k) set.Put(100 + k, HitFlash(k));
    for (int v = 0; v < 3; ++v) {
        set.Put(140 + v, Crater(true, v));
        set.Put(160 + v, Crater(false, v));
    }
    // Steps 0 to 9 take every second number from 180 to 198; steps 10 to 14 go on from 220 to 228.
    for (int s = 0; s < 15; ++s) set.PutBlock(s < 10 ? 180 + 2 * s : 220 + 2 * (s - 10), Sinking(s));
    PutPassengerIcons(set);
    return set;
}

namespace {

// An arrow whose tip is at (x, y), pointing along Heading16(d).
void Arrow(Canvas& c, int x, int y, int d, uint8_t fill, int length) {
    // r is f turned a quarter, the arrow's own right. Both are one pixel long in Fx units, so at()
    // can take whole pixels back from the tip and sideways. The head is 9 long, so length has to
    // be more than that for a shaft to show.
    const Point f = Heading16(d), r{-f.y, f.x};
    const Point tip{x * Fx + Fx / 2, y * Fx + Fx / 2};
    auto at = [&](int back, int side) {
        return Point{tip.x - f.x * back + r.x * side, tip.y - f.y * back + r.y * side};
    };
    const std::array<Point, 7> shape{{tip, at(9, 7), at(9, 3), at(length, 3), at(length, -3), at(9, -3), at(9, -7)}};
    c.FillPolygon(shape, fill);
}

Canvas Pointer(uint8_t fill, uint8_t edge) {
    Canvas c(32, 32);
    const std::array<Point, 7> shape{{{0, 0},
                                      {0, 17 * Fx},
                                      {4 * Fx, 13 * Fx},
                                      {8 * Fx, 21 * Fx},
                                      {11 * Fx, 20 * Fx},
                                      {7 * Fx, 12 * Fx},
                                      {12 * Fx, 12 * Fx}}};
    c.FillPolygon(shape, fill);
    c.Outline(edge);
    return c;
}

}  // namespace

SpriteSetBuilder CursorSet() {
    SpriteSetBuilder set = NewSet(SPR_CURSOR);
    set.Put(0, Pointer(White, Black));
    set.Put(7, Pointer(Yellow[2], Timber[6]));
    {
        Canvas heal(32, 32);
        heal.FillRect(12, 6, 8, 20, Lime[4]);
        heal.FillRect(6, 12, 20, 8, Lime[4]);
        heal.Outline(Black);
        set.Put(1, heal);
    }
    {
        Canvas aim(32, 32);
        // Ring and ticks are symmetrical about pixel 15: the ticks run from 0 to 8 and from 22 to
        // 30, leaving the middle open.
        aim.RingCircle(15, 15, 10, 2, Red[3]);
        for (const auto& [x, y, w, h] :
             std::array<std::array<int, 4>, 4>{{{14, 0, 3, 9}, {14, 22, 3, 9}, {0, 14, 9, 3}, {22, 14, 9, 3}}})
            aim.FillRect(x, y, w, h, Red[3]);
        aim.Outline(Black);
        set.Put(5, aim);
    }
    // Scrolling: S, SW, W, NW, N, NE, E, SE, tips on their hot spots; then
    // the same barred, where the view cannot go further.
    static constexpr std::array<std::array<int, 3>, 8> Scroll{
        {{15, 31, 0}, {0, 31, 2}, {0, 15, 4}, {0, 0, 6}, {15, 0, 8}, {31, 0, 10}, {31, 15, 12}, {31, 31, 14}}};
    for (int i = 0; i < 8; ++i) {
        // x and y place the tip, d is the heading: 0 points down the screen, and the numbers go
        // round clockwise, so 4 is left and 8 is up.
        const auto& [x, y, d] = Scroll[i];
        for (int barred = 0; barred < 2; ++barred) {
            Canvas c(32, 32);
            Arrow(c, x, y, d, barred ? Grey[5] : White, 20);
            if (barred) c.Stroke({6 * Fx, 6 * Fx}, {26 * Fx, 26 * Fx}, 3 * Fx, Red[4]);
            c.Outline(Black);
            // Free arrows fill frames 20 to 27 and barred ones 28 to 35 in the same order, so
            // adding 8 gives the barred twin.
            set.Put(20 + 8 * barred + i, c);
        }
    }
    for (int k = 0; k < 4; ++k) {
        Canvas sickle(32, 32);
        // Four headings 3/32 of a circle apart, 20 to 29, swing the sickle round its handle's end
        // at (15, 15).
        const Point h = Heading32(20 + 3 * k);
        sickle.Stroke({15 * Fx, 15 * Fx}, {15 * Fx + h.x * 12, 15 * Fx + h.y * 12}, 3 * Fx, Timber[2]);
        sickle.RingCircle(15 + h.x * 12 / Fx - 3, 15 + h.y * 12 / Fx, 6, 2, Grey[1]);
        sickle.Outline(Black);
        set.Put(40 + k, sickle);

        Canvas look(32, 32);
        look.RingCircle(15, 15, 8 + k, 2, Yellow[2]);
        look.Outline(Black);
        set.Put(44 + k, look);

        Canvas board(32, 32);
        board.FrameRect(6, 18, 20, 10, Teal[2]);
        board.FrameRect(7, 19, 18, 8, Teal[2]);
        // The tip drops from y = 12 to 15 over the four frames and stays above the box, whose top
        // is at 18.
        Arrow(board, 15, 12 + k, 0, White, 12);
        board.Outline(Black);
        set.Put(48 + k, board);
    }
    return set;
}

}  // namespace tools
