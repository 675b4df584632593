// Flying machines and the missile. The game draws a flyer's shadow itself,
// from the same picture, so these pictures hold none.
#include "platform/sprite_set.h"
#include "tools/mkdata/art_machines.h"
#include "tools/mkdata/frame_sizes.h"

namespace tools {
namespace {

using namespace colour;

void Finish(Canvas& c) {
    c.Emboss(1);
    c.Outline(Grey[12]);
}

// Blades that look turned a little between the two phases of a picture.
void Rotor(Body& b, int x, int y, int length, int phase, int blades) {
    for (int i = 0; i < blades; ++i) {
        const Point h = Heading32(i * 32 / blades + phase * 16 / blades + 2);
        b.Bar(x, y, x + length * h.x / Fx, y + length * h.y / Fx, 6, Grey[2]);
    }
    b.Disc(x, y, 3, Grey[9]);
}

}  // namespace

Canvas FlyerPicture(Machine m, int d, int phase) {
    Canvas c(64, 64);
    Body b(c, 128, 120, d);
    const int nation = NationOf(m);
    constexpr uint8_t Glass = Water[0];
    switch (m) {
        case Machine::Airship:
            // A gasbag blunt at the nose and tapering aft, four fins and the
            // pusher screw at the tail, the gondola forward.
            for (int side : {1, -1})
                b.Poly({{side * 14, -50}, {side * 40, -80}, {side * 40, -64}, {side * 22, -38}}, Grey[3]);
            b.Poly({{-30, 40}, {-38, 10}, {-32, -40}, {-10, -76}, {10, -76}, {32, -40}, {38, 10}, {30, 40}, {0, 62}},
                   Team[3]);
            for (int y : {-30, 0, 30}) b.Box(-34, y - 2, 34, y + 2, Team[6]);
            b.Disc(0, 54, 10, Grey[0]);  // the nose cap
            b.Box(-8, 8, 8, 40, Timber[3]);
            b.Box(-6, 32, 6, 38, Glass);
            Emblem(b, 0, -48, 10, nation);
            b.Bar(phase ? -14 : -20, phase ? -86 : -90, phase ? 14 : 20, phase ? -94 : -90, 8, Grey[2]);
            b.Disc(0, -86, 4, Grey[9]);
            break;
        case Machine::Rotorcraft:
            // Two rotors, the glazed nose ahead, the loading ramp behind.
            b.Oval(0, 0, 22, 76, Team[4]);
            b.Box(-22, -8, 22, 8, Timber[3]);
            b.Disc(0, 60, 13, Glass);
            b.Box(-14, -80, 14, -66, Grey[9]);
            Emblem(b, 0, -40, 9, nation);
            Rotor(b, 0, 46, 42, phase, 3);
            Rotor(b, 0, -46, 42, phase, 3);
            break;
        case Machine::Bomber:
            b.Poly({{-84, 6}, {84, 6}, {74, -14}, {-74, -14}}, Team[4]);
            b.Poly({{-32, -58}, {32, -58}, {24, -72}, {-24, -72}}, Team[4]);
            b.Bar(0, -60, 0, -82, 8, Team[6]);  // the fin
            b.Oval(0, 0, 14, 72, Grey[5]);
            b.Disc(0, 56, 9, Glass);
            for (int x : {-44, 44}) {
                b.Disc(x, 14, 8, Grey[9]);
                // Two-bladed screws, across or along the engine by phase.
                if (phase)
                    b.Bar(x - 16, 24, x + 16, 24, 8, Grey[2]);
                else
                    b.Bar(x, 18, x, 32, 8, Grey[2]);
            }
            for (int x : {-64, 64}) Emblem(b, x, -4, 8, nation);
            break;
        case Machine::Gyro1:
            // A pod with its canopy ahead, a tail boom with a small screw
            // behind, rocket pods on stubs, and the big rotor on top.
            b.Bar(0, -30, 0, -74, 10, Team[6]);
            b.Bar(-12, -72, 12, -72, 8, Grey[3]);
            b.Oval(0, 0, 16, 42, Team[4]);
            b.Disc(0, 28, 10, Glass);
            for (int side : {1, -1}) {
                b.Box(side * 16, -10, side * 28, 14, Grey[9]);
                b.Disc(side * 22, 16, 4, Red[4]);
            }
            Emblem(b, 0, -18, 7, nation);
            Rotor(b, 0, 0, 64, phase, 2);
            break;
        case Machine::Gyro2:
            b.Poly({{0, 54}, {42, -30}, {16, -22}, {0, -40}, {-16, -22}, {-42, -30}}, Team[4]);
            b.Oval(0, 0, 12, 48, Team[6]);
            b.Disc(0, 36, 8, Glass);
            for (int side : {1, -1}) b.Disc(side * 28, -22, 5, Red[4]);
            Emblem(b, 0, -10, 7, nation);
            Rotor(b, 0, 12, 44, phase, 3);
            Rotor(b, 0, -20, 30, 1 - phase, 3);
            break;
        case Machine::HeavyBomber:
            b.Poly({{0, 96}, {104, -60}, {34, -50}, {0, -74}, {-34, -50}, {-104, -60}}, Team[4]);
            b.Oval(0, 0, 16, 90, Grey[6]);
            b.Disc(0, 72, 9, Glass);
            for (int x : {-56, -30, 30, 56}) {
                b.Disc(x, -48, 6, Grey[10]);
                b.Disc(x, -58, 5, phase ? Fire[1] : Fire[4]);
            }
            for (int x : {-48, 48}) Emblem(b, x, -20, 9, nation);
            break;
        default: break;
    }
    Finish(c);
    return c;
}

Canvas MissilePicture(int d, int phase) {
    Canvas c(48, 48);
    Body b(c, 96, 96, d);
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
    for (int phase = 0; phase < 2; ++phase)
        for (int d = 0; d <= 8; ++d) set.Put(9 * phase + d, MissilePicture(d, phase));
    return set;
}

}  // namespace tools
