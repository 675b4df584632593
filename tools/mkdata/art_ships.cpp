// Ships: a wake-and-shadow layer that turns with the ship's facing and, for
// most of them, a hull layer that follows it more slowly.
#include "platform/sprite_set.h"
#include "tools/mkdata/art_figures.h"
#include "tools/mkdata/art_machines.h"
#include "tools/mkdata/frame_sizes.h"

namespace tools {
namespace {

using namespace colour;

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

bool SingleLayer(Machine m) { return m == Machine::CoveredBarge || m == Machine::IronShip || m == Machine::Torpedo; }

int SizeOf(Machine m) { return m == Machine::Torpedo ? 32 : 64; }

// Ships fill most of their 2 x 2 cells.
int ScaleOf(Machine m) { return m == Machine::Torpedo ? 100 : 125; }

void HullOutline(Body& b, HullShape s, uint8_t colour, bool squareStern = false) {
    const int L = s.length, W = s.beam;
    const int stern = squareStern ? W * 9 / 10 : W * 6 / 10;
    b.Poly({{0, L},
            {W * 7 / 8, L / 2},
            {W, 0},
            {W * 9 / 10, -L * 7 / 10},
            {stern, -L},
            {-stern, -L},
            {-W * 9 / 10, -L * 7 / 10},
            {-W, 0},
            {-W * 7 / 8, L / 2}},
           colour);
}

// A small flag at the stern in the nation's mark, and the mark on deck.
void Ensign(Body& b, int L, int nation, int deckY) {
    b.Bar(0, -L + 2, 0, -L - 10, 3, Timber[6]);
    b.Box(-8, -L - 10, 8, -L - 2, NationMark(nation));
    Emblem(b, 0, deckY, 8, nation);
}

void DrawShip(Canvas& c, Machine m, int d) {
    const int half4 = SizeOf(m) * 2;
    Body b(c, half4, half4, d, ScaleOf(m));
    const HullShape s = ShapeOf(m);
    const int L = s.length, W = s.beam;
    const int nation = NationOf(m);
    switch (m) {
        case Machine::TurtleShip:
            // A low hull roofed over in the owner's colour, spiked, with a
            // dragon's head at the bow.
            HullOutline(b, s, Timber[5]);
            for (int y = -40; y <= 40; y += 20)
                for (int side : {1, -1}) b.Bar(side * W, y, side * (W + 16), y - 8, 4, Timber[1]);
            b.Oval(0, -4, W - 4, L - 16, Team[4]);
            b.Bar(0, -L + 24, 0, L - 30, 6, NationMark(nation));
            for (int y = -44; y <= 44; y += 16)
                for (int x : {-12, 12}) b.Disc(x, y, 2, Grey[2]);
            b.Disc(0, L - 4, 10, Red[5]);
            b.Disc(3, L - 1, 3, Yellow[0]);
            b.Box(-6, -L - 6, 6, -L + 4, Timber[7]);  // the stern post
            break;
        case Machine::GreatShip:
            // Heavy: a broad dark hull, a gun deck along each side, two
            // masts of square sails and a castle at the stern.
            HullOutline(b, s, Timber[7], true);
            HullOutline(b, {L - 10, W - 8}, Timber[5], true);
            for (int y = -56; y <= 56; y += 16)
                for (int side : {1, -1}) b.Box(side * (W - 6), y - 3, side * (W + 6), y + 3, Grey[11]);
            for (int y : {38, -14}) {
                b.Box(-W - 8, y - 8, W + 8, y + 8, Team[3]);
                b.Box(-W - 8, y - 2, W + 8, y + 2, NationMark(nation));
                b.Disc(0, y, 5, Timber[7]);
            }
            b.Box(-W + 8, -L + 6, W - 8, -L + 30, Timber[2]);
            b.Box(-W + 12, -L + 10, W - 12, -L + 26, Timber[4]);
            b.Bar(0, L - 6, 0, L + 14, 4, Timber[6]);  // bowsprit
            Ensign(b, L, nation, -L + 18);
            break;
        case Machine::Galley:
            HullOutline(b, s, Timber[4]);
            HullOutline(b, {L - 8, W - 6}, Timber[2]);
            for (int y = -36; y <= 36; y += 18)
                for (int side : {1, -1}) b.Bar(side * W, y, side * (W + 14), y - 6, 4, Timber[1]);
            b.Box(-W - 10, 4, W + 10, 16, Team[3]);
            b.Box(-W - 10, 9, W + 10, 11, NationMark(nation));
            b.Disc(0, 10, 3, Timber[6]);
            b.Disc(0, L - 10, 5, Red[5]);  // the ram's head
            Ensign(b, L, nation, -L + 16);
            break;
        case Machine::Junk:
            // Light: a slim pale hull, one great battened sail swung out.
            HullOutline(b, s, Sand[3], true);
            HullOutline(b, {L - 8, W - 6}, Sand[1], true);
            b.Poly({{-W - 14, -8}, {W + 24, 10}, {W + 24, 40}, {-W - 14, 30}}, Team[3]);
            for (int y : {0, 12, 24}) b.Bar(-W - 14, y + 2, W + 24, y + 14, 3, NationMark(nation));
            b.Disc(0, 16, 3, Timber[6]);
            b.Box(-W + 8, -L + 4, W - 8, -L + 22, Timber[3]);
            for (int side : {1, -1}) b.Disc(side * (W - 10), L - 18, 3, Grey[12]);  // the painted eyes
            Ensign(b, L, nation, -L + 13);
            break;
        case Machine::RocketShip:
            HullOutline(b, s, Timber[4]);
            HullOutline(b, {L - 8, W - 6}, Timber[2]);
            for (int side : {1, -1}) {
                b.Box(side * 6, -30, side * (W - 4), 30, Grey[9]);
                for (int y = -24; y <= 24; y += 12) b.Disc(side * (W - 12), y, 3, Red[4]);
            }
            b.Box(-10, 36, 10, 52, Team[3]);
            b.Box(-12, -L + 6, 12, -L + 22, Team[5]);
            Ensign(b, L, nation, 44);
            break;
        case Machine::Barge:
            HullOutline(b, s, Timber[4], true);
            HullOutline(b, {L - 8, W - 6}, Timber[2], true);
            for (int x : {-16, 12})
                for (int y = -30; y <= 18; y += 24)
                    b.Box(x - 8, y - 8, x + 8, y + 8, (x + y) & 8 ? Timber[1] : Sand[2]);
            b.Box(-W - 6, 40, W + 6, 50, Team[3]);
            Ensign(b, L, nation, 45);
            break;
        case Machine::CoveredBarge:
            HullOutline(b, s, Timber[4], true);
            HullOutline(b, {L - 8, W - 6}, Timber[2], true);
            b.Box(-W + 6, -44, W - 6, 34, Team[4]);
            b.Box(-3, -44, 3, 34, NationMark(nation));
            for (int y = -36; y <= 28; y += 16) b.Box(-W + 6, y, W - 6, y + 2, Team[7]);
            b.Poly({{-10, L - 4}, {10, L - 4}, {0, L + 10}}, Timber[6]);  // the prow
            Ensign(b, L, nation, 46);
            break;
        case Machine::IronShip:
            // An iron hull with a sharp bow and a square stern, the bridge
            // well forward and the funnel aft.
            HullOutline(b, s, Grey[8], true);
            HullOutline(b, {L - 8, W - 6}, Grey[6], true);
            b.Box(-6, -L + 12, 6, L - 20, Team[4]);
            b.Box(-14, 18, 14, 40, Grey[3]);
            b.Box(-10, 34, 10, 42, Water[1]);  // the bridge windows look ahead
            b.Disc(0, -30, 9, Grey[11]);
            b.Disc(0, -30, 5, Grey[12]);
            b.Poly({{-W + 6, L - 24}, {W - 6, L - 24}, {0, L - 2}}, Grey[4]);
            Ensign(b, L, nation, -8);
            break;
        case Machine::Torpedo:
            HullOutline(b, s, Grey[8]);
            b.Poly({{-12, -L}, {12, -L}, {0, -L + 14}}, Team[3]);
            b.Bar(-12, -L - 2, 12, -L - 2, 4, Grey[2]);  // the screw
            b.Disc(0, L - 6, 4, Red[4]);
            b.Box(-3, -8, 3, 8, NationMark(nation));
            break;
        default: break;
    }
}

void Finish(Canvas& c) {
    c.Emboss(1);
    c.Outline(Grey[12]);
}

}  // namespace

Canvas ShipHull(Machine m, int d) {
    Canvas c(SizeOf(m), SizeOf(m));
    DrawShip(c, m, d);
    Finish(c);
    if (m == Machine::Galley) c.DropShadow(2, 3);  // drawn through the shadow-aware blitter
    return c;
}

Canvas ShipUnder(Machine m, int d, int phase) {
    const int size = SizeOf(m);
    Canvas c(size, size);
    Body b(c, size * 2, size * 2, d, ScaleOf(m));
    const HullShape s = ShapeOf(m);
    // Foam: a widening V behind the stern and a splash at the bow; the two
    // phases move the flecks along.
    for (int side : {1, -1}) {
        for (int k = 0; k < 5; ++k) {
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
        DrawShip(hull, m, d);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                if (hull.At(x - 3, y - 4) != Clear && c.At(x, y) == Clear) c.Set(x, y, Shade);
        return c;
    }
    c.DropShadow(3, 4);
    return c;
}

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
        for (int d = 0; d <= 8; ++d) set.Put(first + 9 + d, ShipHull(m, d));
    }
    return set;
}

SpriteSetBuilder TorpedoSet() {
    SpriteSetBuilder set = NewSet(SPR_TORPEDO, true);
    for (int phase = 0; phase < 2; ++phase) {
        for (int i = 0; i < 5; ++i) set.Put(9 * phase + i, ShipUnder(Machine::Torpedo, 2 * i, phase));
        for (int i = 0; i < 4; ++i) set.Put(9 * phase + 5 + i, ShipUnder(Machine::Torpedo, 2 * i + 1, phase));
    }
    return set;
}

}  // namespace tools
