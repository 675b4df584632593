// The command buttons' icons: a sign for each order, and the unit or building each train-and-build button makes.
#include "tools/mkdata/art_icons.h"

#include <array>
#include <utility>
#include <vector>

#include "tools/mkdata/art_subjects.h"

namespace tools {
namespace {

using namespace colour;

// Draws 32 x 32 button pictures and stores them in a sprite set under fixed frame numbers.
// PutCommandIcons is the way in: it gets the order signs from OrderIcon, then walks the
// TrainAndBuild table and has SubjectIcon draw each subject. Both start from the blank bevelled
// face made here and paint over it, so later shapes cover earlier ones. The small helpers draw
// straight onto the canvas they are handed and keep nothing between calls. Coordinates come in two
// units: plain pixels for rectangles and circles, pixels times Fx for strokes, polygons and
// ellipses.
Canvas Face() {
    Canvas c(32, 32, Stone[7]);
    c.Bevel(0, 0, 32, 32, Stone[2], Stone[12], 2);
    return c;
}

// Turns whole pixels into the Fx units that Stroke, FillPolygon and FillEllipse take. Lengths
// passed beside such a point, like stroke widths and ellipse radii, need the same factor.
Point At(int x, int y) { return {x * Fx, y * Fx}; }

void Cross(Canvas& c, uint8_t ink) {
    c.Stroke(At(8, 8), At(24, 24), 4 * Fx, ink);
    c.Stroke(At(24, 8), At(8, 24), 4 * Fx, ink);
}

// r is the reach of an arm from the centre, and the thickness follows from it by whole-number
// division. With r = 8 the bars are 5 thick and 17 long; with r = 5 they are 3 thick and 11 long.
// Both sizes come out odd, so the sign stays centred on pixel (x, y).
void Plus(Canvas& c, int x, int y, int r, uint8_t ink) {
    c.FillRect(x - r / 3, y - r, 2 * (r / 3) + 1, 2 * r + 1, ink);
    c.FillRect(x - r, y - r / 3, 2 * r + 1, 2 * (r / 3) + 1, ink);
}

// (x, y) is the middle of the arrow, not its tip: it reaches 9 pixels up and down and 8 to either
// side. Around (16, 16) the tip lands at y = 7 and the foot at y = 25.
void ArrowUp(Canvas& c, int x, int y, uint8_t ink) {
    const std::array<Point, 7> a{{At(x, y - 9), At(x + 8, y - 1), At(x + 3, y - 1), At(x + 3, y + 9), At(x - 3, y + 9),
                                  At(x - 3, y - 1), At(x - 8, y - 1)}};
    c.FillPolygon(a, ink);
}

// The hilt is at from: the yellow guard is centred a fifth of the way along the blade, so swapping
// the points moves it to the other end. From At(7, 25) to At(25, 7) that is 18 / 5 = 3.6 pixels
// along both axes, about (10.6, 21.4).
void Sword(Canvas& c, Point from, Point to) {
    c.Stroke(from, to, 2 * Fx + Fx / 2, Grey[1]);
    const Point mid{from.x + (to.x - from.x) / 5, from.y + (to.y - from.y) / 5};
    c.Stroke({mid.x - 3 * Fx, mid.y + 3 * Fx}, {mid.x + 3 * Fx, mid.y - 3 * Fx}, 2 * Fx, Yellow[5]);
}

void Bolt(Canvas& c, uint8_t ink) {
    const std::array<Point, 6> b{{At(18, 4), At(9, 17), At(15, 17), At(11, 28), At(23, 13), At(17, 13)}};
    c.FillPolygon(b, ink);
}

void Disc(Canvas& c, int x, int y, int r, uint8_t ink) { c.FillCircle(x, y, r, ink); }

// The body is drawn after the head and covers its lowest row. With y = 16 the figure fills rows 9
// to 19.
void Little(Canvas& c, int x, int y, uint8_t body) {
    c.FillCircle(x, y - 5, 2, Skin[2]);
    c.FillRect(x - 2, y - 3, 5, 7, body);
}

// Pictures of the orders: each a face with a sign on it.
Canvas OrderIcon(int frame) {
    Canvas c = Face();
    // Paired numbers share a sign and differ in shade, so the frame is tested again inside their
    // case. A number without a case comes back as the bare face.
    switch (frame) {
        case 183:  // cancel, and back to the main menu
            Cross(c, Red[4]);
            break;
        case 184:
        case 206:  // stop
            c.FillRect(9, 9, 14, 14, frame == 184 ? Red[5] : Red[7]);
            c.FillRect(11, 15, 10, 2, White);
            break;
        case 185:
        case 207:  // move
            ArrowUp(c, 16, 16, frame == 185 ? Lime[4] : Lime[6]);
            break;
        case 186:  // attack
            Sword(c, At(7, 25), At(25, 7));
            Sword(c, At(25, 25), At(7, 7));
            break;
        case 187:
        case 208: {  // harvest
            for (int x = 9; x < 24; x += 4) c.FillRect(x, 12, 2, 14, Yellow[frame == 187 ? 4 : 6]);
            c.RingCircle(20, 12, 7, 2, Grey[2]);
            // The blade is a full ring whose left part is painted out again. The test goes by
            // colour, so it must run while the ring is the one Grey[2] thing on the face, and it
            // fills with Stone[7], the ground colour set in Face; changing either colour means
            // changing it here too.
            for (int y = 0; y < 32; ++y)
                for (int x = 0; x < 32; ++x)
                    if (x < 20 && c.At(x, y) == Grey[2]) c.Set(x, y, Stone[7]);
            c.Stroke(At(20, 19), At(24, 27), 2 * Fx, Timber[2]);
            break;
        }
        case 188:  // repair
            c.Stroke(At(9, 24), At(20, 13), 3 * Fx, Timber[2]);
            c.FillRect(16, 6, 11, 7, Grey[4]);
            break;
        case 189:  // sell
            // Stacked from the bottom up, with centres at y = 22, 18, 14 and 10, so each piece
            // overlaps the one beneath. The two alternating yellows keep the layers apart.
            for (int i = 0; i < 4; ++i) c.FillEllipse(At(16, 22 - 4 * i), 7 * Fx, 3 * Fx, Yellow[2 + i % 2]);
            break;
        case 190:  // conquer
            c.FillRect(9, 6, 2, 20, Timber[3]);
            c.FillRect(11, 7, 12, 8, Team[3]);
            ArrowUp(c, 21, 22, White);
            break;
        case 191:  // conceal
            c.FillEllipse(At(16, 16), 11 * Fx, 6 * Fx, White);
            c.FillEllipse(At(16, 16), 4 * Fx, 4 * Fx, Teal[6]);
            c.Stroke(At(6, 24), At(26, 8), 2 * Fx, Grey[11]);
            break;
        case 192:  // ride out
            c.FrameRect(6, 14, 20, 12, Timber[2]);
            ArrowUp(c, 16, 14, Lime[3]);
            break;
        case 193:
        case 194:  // the two build menus
            if (frame == 193) {
                c.FillRect(7, 15, 14, 10, Sand[1]);
                const std::array<Point, 3> roof{{At(5, 16), At(23, 16), At(14, 7)}};
                c.FillPolygon(roof, Stone[9]);
            } else {
                c.FillRect(9, 6, 8, 20, Stone[4]);
                c.FillRect(7, 6, 12, 3, Stone[9]);
            }
            // Shared by both frames, and drawn after the building so that the hammer lies in front
            // of it.
            c.Stroke(At(18, 26), At(25, 19), 2 * Fx, Timber[2]);
            c.FillRect(22, 14, 7, 5, Grey[4]);
            break;
        case 195:  // heal
            Plus(c, 16, 16, 8, Lime[4]);
            break;
        case 196:  // heal all around
            Plus(c, 11, 12, 5, Lime[4]);
            Plus(c, 21, 12, 5, Lime[4]);
            Plus(c, 16, 22, 5, Lime[4]);
            break;
        case 197:  // thunder
            Bolt(c, Yellow[1]);
            break;
        case 198:  // earth strike
            c.FillRect(4, 20, 24, 8, Earth[6]);
            c.Stroke(At(16, 28), At(12, 20), Fx, Earth[11]);
            c.Stroke(At(12, 20), At(18, 14), Fx, Earth[11]);
            Disc(c, 10, 10, 3, Stone[5]);
            Disc(c, 22, 8, 2, Stone[5]);
            break;
        case 199:  // transform a worker into a soldier
            Little(c, 10, 16, Sand[2]);
            c.Stroke(At(14, 16), At(19, 16), 2 * Fx, White);
            Little(c, 23, 16, Team[4]);
            c.Stroke(At(26, 8), At(26, 22), Fx, Grey[1]);
            break;
        case 200:  // betray: an enemy turns
            Little(c, 11, 17, Red[5]);
            Little(c, 22, 17, Team[4]);
            c.RingCircle(16, 16, 12, 1, Purple[3]);
            break;
        case 201:
        case 202:
        case 203: {  // mine patterns: a row, a square, a cross
            static constexpr std::array<std::array<int, 10>, 3> Dots{{{8, 16, 16, 16, 24, 16, 0, 0, 0, 0},
                                                                      {11, 11, 21, 11, 11, 21, 21, 21, 0, 0},
                                                                      {16, 8, 8, 16, 16, 16, 24, 16, 16, 24}}};
            // A row holds up to five x, y pairs, and an x of 0 marks an unused pair, so a dot
            // cannot be placed in column 0. Frame 201 takes row 0 and stops drawing after three
            // dots. The braces around this case are needed because a switch may not jump past the
            // initialisation of d.
            const auto& d = Dots[frame - 201];
            for (int i = 0; i < 10; i += 2)
                if (d[i]) Disc(c, d[i], d[i + 1], 3, Grey[11]);
            break;
        }
        case 205:  // find and destroy mines
            Disc(c, 16, 17, 6, Grey[11]);
            c.Stroke(At(6, 6), At(26, 26), 2 * Fx, Red[4]);
            break;
        case 209:  // rally point
            c.FillRect(10, 5, 2, 22, Timber[3]);
            c.FillRect(12, 6, 12, 8, Team[3]);
            c.FillEllipse(At(11, 26), 6 * Fx, 2 * Fx, Lime[5]);
            break;
        case 246: {  // nuclear strike
            c.FillCircle(16, 11, 7, Fire[2]);
            c.FillRect(13, 16, 6, 10, Fire[4]);
            c.FillEllipse(At(16, 26), 10 * Fx, 3 * Fx, Fire[3]);
            break;
        }
        default: break;
    }
    return c;
}

Canvas SubjectIcon(const Subject& s) {
    Canvas c = Face();
    // A 26 x 26 box at (3, 3) leaves 3 pixels on each side: two for the bevel and one of plain
    // stone.
    c.Paste(FitInto(SubjectPicture(s), 26, 26), 3, 3);
    return c;
}

// Pairs a frame number with what its button shows. The numbers follow no rule that could be
// computed, so they are spelled out, and the order of the rows does not matter because each number
// occurs once. 246 is left out on purpose of numbering: it is an order sign and comes from
// OrderIcon.
std::vector<std::pair<int, Subject>> TrainAndBuild() {
    return {
        {212, Of(Unit::Farmer1)},
        {213, Of(Unit::Farmer2)},
        {214, Of(Unit::Archer1)},
        {215, Of(Unit::Archer2)},
        {216, Of(Unit::Gunner1)},
        {217, Of(Unit::Gunner2)},
        {218, Of(Unit::Footman1)},
        {219, Of(Unit::Footman2)},
        {220, Of(Machine::RocketCar)},
        {221, Of(Machine::Carrier)},
        {222, Of(Machine::TurtleShip)},
        {227, Of(Machine::GreatShip)},
        {224, Of(Machine::Barge)},
        {225, Of(Machine::CoveredBarge)},
        {226, Of(Machine::Galley)},
        {251, Of(Machine::Junk)},
        {223, Of(Machine::RocketShip)},
        {249, Of(Machine::IronShip)},
        {228, Of(Machine::Torpedo)},
        {229, Of(Unit::Conqueror1)},
        {230, Of(Unit::Conqueror2)},
        {231, Of(Unit::MineLayer1)},
        {232, Of(Machine::Airship)},
        {233, Of(Machine::Rotorcraft)},
        {234, Of(Machine::Bomber)},
        {235, Of(Machine::Gyro1)},
        {236, Of(Machine::Gyro2)},
        {237, Of(Unit::HealBuda1)},
        {238, Of(Unit::HealBuda2)},
        {239, Of(Unit::WarBuda1)},
        {240, Of(Unit::WarBuda2)},
        {241, Of(Machine::CannonCar1)},
        {248, Of(Machine::CannonCar2)},
        {242, Of(Unit::Horseman1)},
        {243, Of(Unit::Horseman2)},
        {244, Of(Unit::BullCart1)},
        {245, Of(Unit::BullCart2)},
        {247, Of(Machine::LauncherCar)},
        {250, Of(Machine::HeavyBomber)},
        {260, Of(Building::Hq, 0)},
        {261, Of(Building::Hq, 1)},
        {262, Of(Building::Barrack, 0)},
        {263, Of(Building::Barrack, 1)},
        {264, Of(Building::Storehouse, 0)},
        {265, Of(Building::Storehouse, 1)},
        {270, Of(Building::GuardTower, 0)},
        {271, Of(Building::GuardTower, 1)},
        {268, Of(Building::HeavyMaker, 0)},
        {269, Of(Building::HeavyMaker, 1)},
        {266, Of(Building::Shipyard, 0)},
        {267, Of(Building::Shipyard, 1)},
        {274, Of(Building::SpecialMaker, 0)},
        {275, Of(Building::SpecialMaker, 1)},
        {276, Of(Building::Mine, 0)},
        {272, Of(Building::AirMaker, 0)},
        {273, Of(Building::AirMaker, 1)},
        {277, Of(Building::Temple, 0)},
        {278, Of(Building::Temple, 1)},
        {279, Of(Building::FireHouse, 0)},
        {280, Of(Building::FireHouse, 1)},
        {281, Of(Building::Stable, 0)},
        {282, Of(Building::Stable, 1)},
        {283, Of(Building::WarTemple, 0)},
        {284, Of(Building::WarTemple, 1)},
        {285, Of(Building::CannonTower, 0)},
        {286, Of(Building::CannonTower, 1)},
    };
}

}  // namespace

void PutCommandIcons(SpriteSetBuilder& set) {
    // 204 is skipped because OrderIcon has no sign for it and would return an empty face.
    for (int f = 183; f <= 209; ++f)
        if (f != 204) set.Put(f, OrderIcon(f));
    set.Put(246, OrderIcon(246));
    for (const auto& [frame, subject] : TrainAndBuild()) set.Put(frame, SubjectIcon(subject));
}

}  // namespace tools
