// Flying machines and the missile. The game draws a flyer's shadow itself,
// from the same picture, so these pictures hold none.
#include "platform/sprite_set.h"
#include "tools/art_machines.h"
#include "tools/frame_sizes.h"

namespace tools {
namespace {

using namespace colour;

// Emboss runs before Outline, so the dark rim goes on last and is not shaded itself. Call it once,
// after all the parts are down.
void Finish(Canvas& c) {
    c.Emboss(1);
    c.Outline(Grey[12]);
}

// Blades that look turned a little between the two phases of a picture.
void Rotor(Body& b, int x, int y, int length, int phase, int blades) {
    for (int i = 0; i < blades; ++i) {
        // The circle has 32 headings, and phase 1 adds half the gap between blades. Three blades
        // stand at 2, 12 and 23 in phase 0 and at 7, 17 and 28 in phase 1. Multiplying before
        // dividing keeps the rounding small.
        const Point h = Heading32(i * 32 / blades + phase * 16 / blades + 2);
        b.Bar(x, y, x + length * h.x / Fx, y + length * h.y / Fx, 3, Grey[2]);
    }
    // The hub goes on last to cover the point where the blades meet.
    b.Disc(x, y, 3, Grey[9]);
}

}  // namespace

Canvas FlyerPicture(Machine m, int d, int phase) {
    Canvas c(64, 64);
    // Positions are in quarter pixels, so 128, 120 puts the machine's centre at pixel 32, 30 of
    // the cell. Positive y points to the nose.
    Body b(c, 128, 120, d);
    switch (m) {
        case Machine::Airship:
            b.Poly({{-30, -70}, {30, -70}, {0, -40}}, Team[6]);
            b.Oval(0, 0, 40, 86, Team[3]);
            for (int y : {-30, 0, 30}) b.Box(-36, y - 2, 36, y + 2, Team[6]);
            b.Box(-8, -24, 8, 24, Timber[3]);
            b.Bar(phase ? -14 : -18, phase ? -94 : -92, phase ? 14 : 18, phase ? -86 : -92, 3, Grey[3]);
            break;
        case Machine::Rotorcraft:
            b.Oval(0, 0, 20, 74, Team[4]);
            b.Box(-20, -8, 20, 8, Timber[3]);
            b.Disc(0, 58, 11, Water[1]);
            Rotor(b, 0, 44, 40, phase, 3);
            Rotor(b, 0, -44, 40, phase, 3);
            break;
        case Machine::Bomber:
            b.Poly({{-84, 6}, {84, 6}, {74, -14}, {-74, -14}}, Team[4]);
            b.Poly({{-30, -58}, {30, -58}, {24, -70}, {-24, -70}}, Team[4]);
            b.Oval(0, 0, 13, 70, Grey[5]);
            b.Disc(0, 54, 7, Water[1]);
            for (int x : {-44, 44}) {
                b.Disc(x, 12, 7, Grey[9]);
                // The propeller is a short stub 4 wide in phase 0 and a full bar 24 wide in phase
                // 1, so that it flickers when the two alternate.
                b.Bar(x - (phase ? 12 : 2), 22, x + (phase ? 12 : 2), 22 + (phase ? 0 : 2), 3, Grey[2]);
            }
            for (int x : {-20, 20, -62, 62}) b.Disc(x, -6, 4, Grey[11]);
            break;
        case Machine::Gyro1:
            b.Oval(0, 0, 15, 42, Team[4]);
            b.Disc(0, 30, 8, Water[1]);
            for (int side : {1, -1}) {
                // For side -1 the x values arrive in descending order, -16 then -26, so Box has to
                // accept its corners either way round.
                b.Box(side * 16, -10, side * 26, 14, Grey[9]);
                b.Disc(side * 21, 16, 3, Red[4]);
            }
            b.Bar(0, -40, 0, -60, 4, Team[6]);
            Rotor(b, 0, 0, 64, phase, 2);
            break;
        case Machine::Gyro2:
            b.Poly({{0, 50}, {40, -30}, {-40, -30}}, Team[4]);
            b.Oval(0, 0, 12, 46, Team[6]);
            for (int side : {1, -1}) b.Disc(side * 28, -20, 4, Red[4]);
            Rotor(b, 0, 12, 44, phase, 3);
            // The rear rotor takes the opposite phase, so the two rotors never show their blades
            // at the same angles.
            Rotor(b, 0, -16, 30, 1 - phase, 3);
            break;
        case Machine::HeavyBomber:
            b.Poly({{0, 96}, {104, -60}, {34, -50}, {0, -74}, {-34, -50}, {-104, -60}}, Team[4]);
            b.Oval(0, 0, 16, 90, Grey[6]);
            b.Disc(0, 70, 8, Water[1]);
            for (int x : {-56, -30, 30, 56}) {
                b.Disc(x, -48, 6, Grey[10]);
                b.Disc(x, -56, 4, phase ? Fire[1] : Fire[4]);
            }
            break;
        default: break;
    }
    Finish(c);
    return c;
}

Canvas MissilePicture(int d, int phase) {
    Canvas c(48, 48);
    Body b(c, 96, 96, d);
    // The flame is drawn first, so that the tail piece and body cover its front end. Only its
    // length differs between the phases.
    b.Oval(0, -70, 8, phase ? 22 : 14, Fire[3]);
    b.Oval(0, -66, 4, phase ? 12 : 8, Fire[0]);
    b.Poly({{-16, -56}, {16, -56}, {6, -36}, {-6, -36}}, Grey[6]);
    b.Oval(0, 0, 10, 62, Grey[0]);
    b.Box(-10, -14, 10, -2, Team[4]);
    b.Disc(0, 56, 8, Red[4]);
    Finish(c);
    return c;
}

SpriteSetBuilder FlyerSet(int id) {
    SpriteSetBuilder set = NewSet(id);
    // Each machine takes 18 frames from its base, nine a phase: the even directions 0 to 8 come
    // first, then the odd ones 1 to 7. Direction 3 in phase 1 with base 24 lands on 24 + 9 + 5 + 1
    // = 39. A second machine starts at 24, clear of the first one's 0 to 17.
    auto put = [&](Machine m, int base) {
        for (int phase = 0; phase < 2; ++phase) {
            for (int i = 0; i < 5; ++i) set.Put(base + 9 * phase + i, FlyerPicture(m, 2 * i, phase));
            for (int i = 0; i < 4; ++i) set.Put(base + 9 * phase + 5 + i, FlyerPicture(m, 2 * i + 1, phase));
        }
    };
    switch (id) {
        case SPR_FLY1:
            put(Machine::Rotorcraft, 0);
            put(Machine::Bomber, 24);
            break;
        case SPR_FLY2: put(Machine::Airship, 0); break;
        case SPR_FLY3:
            put(Machine::Gyro1, 0);
            put(Machine::Gyro2, 24);
            break;
        default: put(Machine::HeavyBomber, 0); break;
    }
    return set;
}

SpriteSetBuilder MissileSet() {
    // By direction 0-8 (the game mirrors 9-15), then the same with the other
    // flame.
    SpriteSetBuilder set = NewSet(SPR_MISSILE1);
    // Directions run in plain order here, unlike in FlyerSet: direction 3 with the second flame is
    // frame 12, where a flyer has it at 15.
    for (int phase = 0; phase < 2; ++phase)
        for (int d = 0; d <= 8; ++d) set.Put(9 * phase + d, MissilePicture(d, phase));
    return set;
}

}  // namespace tools
