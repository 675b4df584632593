// The turned frame machines are drawn in, the vehicles' hulls and turrets and their set, and any machine's still.
#include "tools/mkdata/art_machines.h"

#include "platform/sprite_set.h"
#include "tools/mkdata/frame_sizes.h"

namespace tools {

using namespace colour;

// Draws vehicles as seen from above, by mapping shapes given in the machine's own frame onto a
// canvas turned to one of 16 headings. TankHull and TankTurret each set up a Body, paint from the
// lowest layer up, and end with Finish; TankSet files their pictures by heading, and
// MachinePicture stacks layers into one still. A Body holds a reference to its canvas, so the
// canvas must outlive it. Its r_ is worked out from f_, which therefore has to stay declared
// before it.
Body::Body(Canvas& canvas, int centreX4, int centreY4, int d16, int scale)
    : c_(canvas), centre_{centreX4 * Fx / 4, centreY4 * Fx / 4}, f_(Heading16(d16)), r_{-f_.y, f_.x}, scale_(scale) {}

// Turns a point in the machine's frame into canvas units. The 400 is 4 quarter pixels times a
// scale of 100, so at the default scale a y of 40 lands 10 pixels ahead of the centre. Division
// comes last, to lose as little as possible to rounding.
Point Body::Map(int x, int y) const {
    return {centre_.x + (r_.x * x + f_.x * y) * scale_ / 400, centre_.y + (r_.y * x + f_.y * y) * scale_ / 400};
}

void Body::Poly(std::initializer_list<std::pair<int, int>> points, uint8_t colour) {
    std::vector<Point> p;
    for (const auto& [x, y] : points) p.push_back(Map(x, y));
    c_.FillPolygon(p, colour);
}

// The corners may come in either order: code that mirrors a part by multiplying with side = -1
// passes x0 greater than x1.
void Body::Box(int x0, int y0, int x1, int y1, uint8_t colour) {
    Poly({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, colour);
}

// A circle looks the same at any heading, so only its centre is mapped. r is in quarter pixels: 8
// gives a radius of 2 pixels at scale 100.
void Body::Disc(int x, int y, int r, uint8_t colour) {
    c_.FillEllipse(Map(x, y), r * Fx * scale_ / 400, r * Fx * scale_ / 400, colour);
}

// Built as a 32-sided polygon, since its two axes have to turn with the machine. Dividing by Fx
// brings the points back to whole quarter pixels before Map turns them.
void Body::Oval(int x, int y, int across, int along, uint8_t colour) {
    std::vector<Point> p;
    for (int k = 0; k < 32; ++k) {
        const Point h = Heading32(k);
        p.push_back(Map(x - across * h.x / Fx, y + along * h.y / Fx));
    }
    c_.FillPolygon(p, colour);
}

// The width is in quarter pixels like the end points, and scales with them.
void Body::Bar(int x0, int y0, int x1, int y1, int width, uint8_t colour) {
    c_.Stroke(Map(x0, y0), Map(x1, y1), width * Fx * scale_ / 400, colour);
}

int NationOf(Machine m) {
    switch (m) {
        case Machine::RocketCar:
        case Machine::CannonCar1:
        case Machine::LauncherCar:
        case Machine::TurtleShip:
        case Machine::Galley:
        case Machine::Barge:
        case Machine::IronShip:
        case Machine::Airship:
        case Machine::Gyro1: return 0;
        // Whatever is not listed counts as nation 1, the torpedo and the missile included, so a
        // new machine of nation 0 must be added above.
        default: return 1;
    }
}

void Emblem(Body& b, int x, int y, int r, int nation) {
    if (nation == 0) {
        b.Disc(x, y, r, Grey[0]);
        b.Disc(x, y, r / 3, Grey[4]);
    } else {
        b.Poly({{x, y + r + 1}, {x + r + 1, y}, {x, y - r - 1}, {x - r - 1, y}}, Grey[11]);
        b.Disc(x, y, r / 3, Grey[8]);
    }
}

namespace {

// Call this once the last shape is on the canvas. The outline follows the embossing so that it
// keeps its plain Grey[12].
void Finish(Canvas& c) {
    c.Emboss(1);
    c.Outline(Grey[12]);
}

void Tracks(Body& b, int halfWidth, int halfLength, int step) {
    for (int side : {1, -1}) {
        // A track is 16 quarter pixels wide, 4 pixels, and lies outside the given half width.
        const int inner = side * halfWidth, outer = side * (halfWidth + 16);
        b.Box(inner, -halfLength, outer, halfLength, Grey[10]);
        // Tread bars move along as the vehicle rolls.
        for (int y = -halfLength + 2 + (step & 1) * 6; y < halfLength - 2; y += 12)
            b.Box(inner + side * 2, y, outer - side * 2, y + 4, Grey[7]);
    }
}

// What shows which end is which from any side: lamps at the front, a dark
// engine deck and exhausts at the back.
void FrontAndBack(Body& b, int halfWidth, int front, int back) {
    for (int side : {1, -1}) {
        b.Disc(side * (halfWidth - 8), front - 5, 5, Yellow[1]);
        b.Box(side * (halfWidth - 12) - 5, back - 6, side * (halfWidth - 12) + 5, back + 4, Grey[11]);
    }
    b.Box(-halfWidth + 18, back + 4, halfWidth - 18, back + 18, Grey[9]);
    for (int x = -halfWidth + 22; x < halfWidth - 18; x += 8) b.Box(x, back + 6, x + 3, back + 16, Grey[12]);
}

}  // namespace

// Only the lowest bit of step counts: it shifts the treads by 6, half their spacing of 12, so two
// pictures make an endless roll. The tracks go first because the hull is painted over their inner
// edges. A machine that is no vehicle yields an empty picture.
Canvas TankHull(Machine m, int d, int step) {
    Canvas c(48, 48);
    Body b(c, 96, 96, d);
    const int nation = NationOf(m);
    switch (m) {
        case Machine::RocketCar:
            Tracks(b, 36, 52, step);
            b.Box(-36, -48, 36, 48, Team[6]);
            b.Box(-28, -24, 28, 40, Team[4]);
            b.Poly({{-36, 48}, {36, 48}, {24, 62}, {-24, 62}}, Team[3]);
            FrontAndBack(b, 36, 58, -50);
            Emblem(b, 0, -36, 8, nation);
            break;
        case Machine::Carrier:
            Tracks(b, 38, 62, step);
            b.Poly({{-38, -60}, {38, -60}, {38, 48}, {24, 66}, {-24, 66}, {-38, 48}}, Team[6]);
            b.Poly({{-28, -36}, {28, -36}, {28, 44}, {18, 56}, {-18, 56}, {-28, 44}}, Team[4]);
            b.Box(-24, -58, 24, -40, Grey[8]);  // rear door
            b.Box(-30, -30, -20, 10, Team[7]);
            b.Box(20, -30, 30, 10, Team[7]);
            FrontAndBack(b, 38, 62, -62);
            Emblem(b, 0, 30, 9, nation);
            break;
        case Machine::CannonCar1:
            // Boxy and wide on broad tracks; its turret is round with one
            // long gun.
            Tracks(b, 40, 54, step);
            b.Box(-40, -50, 40, 50, Team[6]);
            b.Box(-32, -30, 32, 44, Team[4]);
            b.Poly({{-40, 50}, {40, 50}, {30, 60}, {-30, 60}}, Team[3]);
            for (int side : {1, -1}) b.Box(side * 40, -50, side * 44, 50, Grey[0]);  // white side rails
            FrontAndBack(b, 40, 58, -52);
            break;
        case Machine::CannonCar2:
            // Narrow, eight-sided, on black skirts; a square turret with
            // two guns.
            Tracks(b, 32, 56, step);
            // The skirts reach from 30 to 50 and so hide the tracks at 32 to 48 along most of
            // their length. The tracks are 56 long each way against the skirts' 48, which leaves 2
            // pixels of tread showing at either end.
            for (int side : {1, -1}) b.Box(side * 30, -48, side * 50, 48, Grey[11]);
            b.Poly({{-20, -56}, {20, -56}, {40, -30}, {40, 30}, {20, 58}, {-20, 58}, {-40, 30}, {-40, -30}}, Team[6]);
            b.Poly({{-14, -40}, {14, -40}, {30, -20}, {30, 24}, {14, 46}, {-14, 46}, {-30, 24}, {-30, -20}}, Team[4]);
            FrontAndBack(b, 30, 56, -54);
            Emblem(b, 0, 40, 7, nation);
            break;
        case Machine::LauncherCar:
            Tracks(b, 36, 56, step);
            b.Box(-36, -54, 36, 52, Team[7]);
            b.Box(-28, -30, 28, 44, Team[5]);
            b.Poly({{-36, 52}, {36, 52}, {24, 62}, {-24, 62}}, Team[4]);
            FrontAndBack(b, 36, 60, -52);
            Emblem(b, 0, 44, 7, nation);
            break;
        default: break;
    }
    Finish(c);
    return c;
}

Canvas TankTurret(Machine m, int d) {
    Canvas c(48, 48);
    // The carrier's small gun is drawn with the hull's corner offset by the
    // game, so its pivot sits where that offset puts it on the hull.
    const bool carrier = m == Machine::Carrier;
    // The carrier's pivot is at 56 / 4 = 14 and 68 / 4 = 17 pixels; the others turn about the
    // canvas centre, 24. MachineLayers pastes the carrier's gun at (10, 9), which puts the pivot
    // at (24, 26) on the hull. Change these numbers together.
    Body b(c, carrier ? 56 : 96, carrier ? 68 : 96, d);
    const int nation = NationOf(m);
    switch (m) {
        case Machine::RocketCar:
            b.Box(-24, -22, 24, 22, Team[3]);
            for (int x : {-14, 0, 14}) b.Disc(x, 22, 5, Grey[11]);
            b.Box(-20, -18, 20, -10, Grey[6]);
            Emblem(b, 0, 2, 7, nation);
            break;
        case Machine::Carrier:
            b.Bar(0, 0, 0, 40, 6, Grey[9]);
            b.Disc(0, 0, 14, Team[3]);
            Emblem(b, 0, -2, 6, nation);
            break;
        case Machine::CannonCar1:
            // The gun starts at the pivot and is drawn before the round turret, which covers its
            // rear end.
            b.Bar(0, 0, 0, 70, 9, Grey[9]);
            b.Box(-6, 60, 6, 72, Grey[11]);  // muzzle brake
            b.Disc(0, -2, 24, Team[3]);
            b.Disc(0, -12, 10, Team[5]);
            Emblem(b, 0, 4, 9, nation);
            break;
        case Machine::CannonCar2:
            b.Bar(-9, 0, -9, 54, 7, Grey[9]);
            b.Bar(9, 0, 9, 54, 7, Grey[9]);
            b.Box(-24, -22, 24, 20, Team[3]);
            b.Box(-24, -22, 24, -14, Team[6]);
            Emblem(b, 0, -2, 9, nation);
            break;
        case Machine::LauncherCar:
            b.Box(-26, -18, 26, 18, Grey[6]);
            for (int x : {-14, 14}) {
                b.Bar(x, -26, x, 34, 9, Grey[0]);
                b.Disc(x, 36, 5, Red[4]);
            }
            b.Box(-4, -18, 4, 18, Team[3]);
            Emblem(b, 0, -14, 5, nation);
            break;
        default: break;
    }
    Finish(c);
    return c;
}

SpriteSetBuilder TankSet() {
    SpriteSetBuilder set = NewSet(SPR_TANK);
    struct Leaf {
        Machine machine;
        int hull, between, turret;
    };
    // A vehicle uses 23 numbers of its block of 26: ten hulls, four in-between headings and nine
    // turrets. For the rocket car these are 0 to 9, 10 to 13 and 14 to 22.
    for (const Leaf& leaf : {Leaf{Machine::RocketCar, 0, 10, 14}, Leaf{Machine::Carrier, 26, 36, 40},
                             Leaf{Machine::CannonCar1, 52, 62, 66}, Leaf{Machine::LauncherCar, 78, 88, 92},
                             Leaf{Machine::CannonCar2, 104, 114, 118}}) {
        // Even headings 0 to 8 with two tread steps each. The carrier at heading 4, step 1, is row
        // 2 and lands on 26 + 4 + 1 = 31.
        for (int row = 0; row < 5; ++row)
            for (int s = 0; s < 2; ++s) set.Put(leaf.hull + 2 * row + s, TankHull(leaf.machine, 2 * row, s));
        // The odd headings 1 to 7 have a single picture, with the treads at step 0. Headings 9 to
        // 15 get no frames in this set.
        for (int i = 0; i < 4; ++i) set.Put(leaf.between + i, TankHull(leaf.machine, 2 * i + 1, 0));
        for (int dd = 0; dd <= 8; ++dd) set.Put(leaf.turret + dd, TankTurret(leaf.machine, dd));
    }
    return set;
}

namespace {

// Stacks the layers at heading 2 and phase 0, lower layer first. Three of the vessels are complete
// in their ShipUnder picture, so no hull is pasted on them. Whatever is not listed is taken for a
// flyer, so a new ground or water machine needs its own case.
Canvas MachineLayers(Machine m) {
    switch (m) {
        case Machine::RocketCar:
        case Machine::Carrier:
        case Machine::CannonCar1:
        case Machine::CannonCar2:
        case Machine::LauncherCar: {
            Canvas c = TankHull(m, 2, 0);
            const Canvas turret = TankTurret(m, 2);
            // The offset matches the carrier's shifted pivot in TankTurret; the other turrets
            // share the hull's centre and go on unshifted.
            c.Paste(turret, m == Machine::Carrier ? 10 : 0, m == Machine::Carrier ? 9 : 0);
            return c;
        }
        case Machine::Missile: return MissilePicture(2, 0);
        case Machine::Torpedo:
        case Machine::CoveredBarge:
        case Machine::IronShip: return ShipUnder(m, 2, 0);
        case Machine::TurtleShip:
        case Machine::GreatShip:
        case Machine::Galley:
        case Machine::Junk:
        case Machine::RocketShip:
        case Machine::Barge: {
            Canvas c = ShipUnder(m, 2, 0);
            c.Paste(ShipHull(m, 2), 0, 0);
            return c;
        }
        default: return FlyerPicture(m, 2, 0);
    }
}

}  // namespace

Canvas MachinePicture(Machine m) {
    Canvas c = MachineLayers(m);
    // A still has no shadow codes: it is drawn on panels and buttons.
    c.Replace(Shade, Clear);
    return c;
}

}  // namespace tools
