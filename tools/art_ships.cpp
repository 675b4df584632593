// Ships: a wake-and-shadow layer that turns with the ship's facing and, for
// most of them, a hull layer that follows it more slowly.
#include "platform/sprite_set.h"
#include "tools/art_machines.h"
#include "tools/frame_sizes.h"

namespace tools {
namespace {

using namespace colour;

// Sizes before ScaleOf is applied. A length of 96 at 125 percent becomes 120 quarter pixels, or 30
// pixels, which just fits the 32 from the centre to the edge of a 64-pixel cell. A longer hull
// needs that sum checked.
struct HullShape {
    int length;  // bow to centre, quarter pixels
    int beam;    // half the width
};

HullShape ShapeOf(Machine m) {
    switch (m) {
        case Machine::TurtleShip: return {84, 30};
        case Machine::GreatShip: return {96, 32};
        case Machine::Galley: return {72, 24};
        case Machine::Junk: return {78, 26};
        case Machine::RocketShip: return {90, 30};
        case Machine::Barge: return {82, 36};
        case Machine::CoveredBarge: return {82, 36};
        case Machine::IronShip: return {86, 24};
        case Machine::Torpedo: return {40, 8};
        default: return {80, 28};
    }
}

// True for ships whose whole picture lies in the under layer. ShipUnder and ShipSet both ask this,
// and they must agree: the first decides whether to draw the ship or just its shadow, the second
// whether frames 9 to 17 hold a second wake phase or the hulls.
bool SingleLayer(Machine m) { return m == Machine::CoveredBarge || m == Machine::IronShip || m == Machine::Torpedo; }

int SizeOf(Machine m) { return m == Machine::Torpedo ? 32 : 64; }

// Ships fill most of their 2 x 2 cells.
int ScaleOf(Machine m) { return m == Machine::Torpedo ? 100 : 125; }

// The points run from the bow down one side, across the stern and up the other. Integer division
// rounds towards zero, so both sides match: a beam of 30 gives 26 and -26 at the shoulder.
void HullOutline(Body& b, HullShape s, uint8_t colour) {
    const int L = s.length, W = s.beam;
    b.Poly({{0, L},
            {W * 7 / 8, L / 2},
            {W, 0},
            {W * 9 / 10, -L * 7 / 10},
            {W * 6 / 10, -L},
            {-W * 6 / 10, -L},
            {-W * 9 / 10, -L * 7 / 10},
            {-W, 0},
            {-W * 7 / 8, L / 2}},
           colour);
}

// Paints the bare ship, hull first and fittings over it, without emboss or outline. Callers add
// those, or use the plain shape to work out a shadow.
void DrawShip(Canvas& c, Machine m, int d) {
    // Half the cell in quarter pixels: 64 * 2 = 128, which is pixel 32.
    const int half4 = SizeOf(m) * 2;
    Body b(c, half4, half4, d, ScaleOf(m));
    const HullShape s = ShapeOf(m);
    const int L = s.length, W = s.beam;
    HullOutline(b, s, m == Machine::IronShip || m == Machine::Torpedo ? Grey[8] : Timber[4]);
    // A smaller copy of the outline makes the deck and leaves the first one showing as a rim. The
    // torpedo, with a beam of only 8, goes without.
    if (m != Machine::Torpedo) HullOutline(b, {L - 8, W - 6}, m == Machine::IronShip ? Grey[6] : Timber[2]);
    switch (m) {
        case Machine::TurtleShip:
            for (int y = -40; y <= 40; y += 20)
                for (int side : {1, -1}) b.Bar(side * W, y, side * (W + 16), y - 8, 3, Timber[1]);
            b.Oval(0, -4, W - 6, L - 20, Team[5]);
            b.Bar(0, -L + 24, 0, L - 24, 3, Team[2]);
            // The rows run from -44 to 36, as the next step, 52, would pass the limit. Two columns
            // at 12 either side leave the ridge line clear.
            for (int y = -44; y <= 44; y += 16)
                for (int x : {-12, 12}) b.Disc(x, y, 2, Grey[1]);
            b.Disc(0, L - 4, 8, Red[5]);
            b.Disc(2, L - 2, 2, Yellow[0]);
            break;
        case Machine::GreatShip:
            for (int y = -60; y <= 60; y += 24)
                for (int side : {1, -1}) b.Box(side * (W - 4), y - 3, side * (W + 4), y + 3, Grey[10]);
            // The masts go on after their sails, since from above the mast top shows through the
            // middle.
            for (int y : {34, -26}) {
                b.Box(-W - 4, y - 7, W + 4, y + 7, Team[3]);
                b.Box(-W - 4, y - 1, W + 4, y + 1, Team[6]);
                b.Disc(0, y, 4, Timber[6]);
            }
            b.Box(-14, -L + 4, 14, -L + 22, Timber[1]);
            break;
        case Machine::Galley:
            for (int y = -36; y <= 36; y += 18)
                for (int side : {1, -1}) b.Bar(side * W, y, side * (W + 14), y - 6, 2, Timber[1]);
            b.Box(-W - 10, 4, W + 10, 16, Team[3]);
            b.Disc(0, 10, 3, Timber[6]);
            break;
        case Machine::Junk:
            b.Box(-W - 6, -6, W + 6, 18, Team[3]);
            // The lines cut the sail, which spans -6 to 18, into four strips of 6.
            for (int y : {0, 6, 12}) b.Box(-W - 6, y, W + 6, y + 1, Team[7]);
            b.Box(-16, -L + 6, 16, -L + 26, Timber[1]);
            b.Disc(0, 6, 3, Timber[6]);
            break;
        case Machine::RocketShip:
            for (int side : {1, -1}) {
                b.Box(side * 6, -30, side * (W - 4), 30, Grey[9]);
                for (int y = -24; y <= 24; y += 12) b.Disc(side * (W - 12), y, 3, Red[4]);
            }
            b.Box(-10, 36, 10, 50, Team[3]);
            b.Box(-12, -L + 6, 12, -L + 22, Team[5]);
            break;
        case Machine::Barge:
            // Testing bit 8 of x + y gives a chequered load: at y = -30 the sums are -46, with the
            // bit clear, and -18, with it set, and the next row swaps them. Moving the crates
            // changes this pattern.
            for (int x : {-16, 12})
                for (int y : {-30, -6, 18}) b.Box(x - 8, y - 8, x + 8, y + 8, (x + y) & 8 ? Timber[1] : Sand[2]);
            b.Box(-W - 6, 40, W + 6, 50, Team[3]);
            break;
        case Machine::CoveredBarge:
            b.Box(-W + 6, -44, W - 6, 34, Team[4]);
            b.Box(-2, -44, 2, 34, Team[1]);
            for (int y = -36; y <= 28; y += 16) b.Box(-W + 6, y, W - 6, y + 2, Team[7]);
            break;
        case Machine::IronShip:
            b.Box(-6, -L + 12, 6, L - 16, Team[4]);
            b.Box(-12, -12, 12, 16, Grey[4]);
            b.Disc(0, L - 10, 4, Grey[11]);
            break;
        case Machine::Torpedo:
            b.Poly({{-10, -L}, {10, -L}, {0, -L + 12}}, Team[3]);
            b.Disc(0, L - 6, 3, Red[4]);
            break;
        default: break;
    }
}

void Finish(Canvas& c) {
    c.Emboss(1);
    c.Outline(Grey[12]);
}

}  // namespace

// The upper layer of a two-layer ship. The shadow is added after Finish, so the outline does not
// run round it.
Canvas ShipHull(Machine m, int d) {
    Canvas c(SizeOf(m), SizeOf(m));
    DrawShip(c, m, d);
    Finish(c);
    if (m == Machine::Galley) c.DropShadow(2, 3);  // drawn through the shadow-aware blitter
    return c;
}

// Draws the foam first, so that a single-layer ship covers what lies beneath it. For the others
// the result holds foam and shadow but no hull, and ShipHull must supply the picture on top.
Canvas ShipUnder(Machine m, int d, int phase) {
    const int size = SizeOf(m);
    Canvas c(size, size);
    Body b(c, size * 2, size * 2, d, ScaleOf(m));
    const HullShape s = ShapeOf(m);
    // Foam: a widening V behind the stern and a splash at the bow; the two
    // phases move the flecks along.
    for (int side : {1, -1}) {
        for (int k = 0; k < 5; ++k) {
            // Flecks lie 10 apart and phase 1 moves them 5 astern, halfway to the next, so
            // alternating the phases looks like a steady flow. For the galley they start at -76
            // and then at -81.
            const int y = -s.length - 4 - k * 10 - phase * 5;
            const int x = side * (s.beam * 5 / 10 + k * 6);
            b.Disc(x, y, k < 2 ? 4 : 3, k & 1 ? Water[0] : White);
            b.Disc(x - side * 4, y - 6, 2, Water[1]);
        }
        b.Disc(side * (s.beam / 2 + 4), s.length - 10 - phase * 4, 2, White);
    }
    if (SingleLayer(m)) {
        DrawShip(c, m, d);
        Finish(c);
    } else {
        // The hull itself is drawn on top by the hull layer; underneath it
        // only the shadow it casts on the water.
        Canvas hull(size, size);
        // The hull goes on a scratch canvas, since just its shape is wanted here.
        DrawShip(hull, m, d);
        // Each hull pixel darkens the one 3 to the right and 4 down, so 20, 20 falls on 23, 24.
        // Foam is kept, as only clear pixels are filled. At the top left corner At is asked for
        // -3, -4, so it must answer for points outside the canvas.
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                if (hull.At(x - 3, y - 4) != Clear && c.At(x, y) == Clear) c.Set(x, y, Shade);
        return c;
    }
    // Reached by single-layer ships only, with the same 3, 4 offset as the shadow made by hand
    // above.
    c.DropShadow(3, 4);
    return c;
}

// An id without a case of its own gets the galley. Each ship fills 18 frames from `first`, which
// is 24 for the covered barge and 0 for the rest.
SpriteSetBuilder ShipSet(int id) {
    SpriteSetBuilder set = NewSet(id, true);
    Machine m = Machine::Galley;
    int first = 0;
    switch (id) {
        case SPR_SHIP1: m = Machine::Galley; break;
        case SPR_SHIP2: m = Machine::GreatShip; break;
        case SPR_SHIP3:
            m = Machine::CoveredBarge;
            first = 24;
            break;
        case SPR_SHIP4: m = Machine::Barge; break;
        case SPR_SHIP5: m = Machine::RocketShip; break;
        case SPR_SHIP6: m = Machine::IronShip; break;
        case SPR_TSHIP: m = Machine::TurtleShip; break;
        case SPR_JSHIP: m = Machine::Junk; break;
        default: break;
    }
    // Facing pictures: the five rows south to north, then the four
    // in-between directions.
    auto facings = [&](int base, int phase) {
        for (int i = 0; i < 5; ++i) set.Put(base + i, ShipUnder(m, 2 * i, phase));
        for (int i = 0; i < 4; ++i) set.Put(base + 5 + i, ShipUnder(m, 2 * i + 1, phase));
    };
    facings(first, 0);
    if (SingleLayer(m)) {
        facings(first + 9, 1);
    } else {
        // The hulls lie in plain direction order, while the under layer puts even directions
        // before odd. Direction 3 is frame 6 below and frame 12 for the hull, so the two need
        // separate lookups. These ships get no second wake phase, because the hulls take its
        // frames.
        for (int d = 0; d <= 8; ++d) set.Put(first + 9 + d, ShipHull(m, d));
    }
    return set;
}

// Laid out like a single-layer ship in ShipSet, with both wake phases: direction 8 in phase 1 is
// frame 9 + 4 = 13.
SpriteSetBuilder TorpedoSet() {
    SpriteSetBuilder set = NewSet(SPR_TORPEDO, true);
    for (int phase = 0; phase < 2; ++phase) {
        for (int i = 0; i < 5; ++i) set.Put(9 * phase + i, ShipUnder(Machine::Torpedo, 2 * i, phase));
        for (int i = 0; i < 4; ++i) set.Put(9 * phase + 5 + i, ShipUnder(Machine::Torpedo, 2 * i + 1, phase));
    }
    return set;
}

}  // namespace tools
