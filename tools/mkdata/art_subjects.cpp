// The portraits, passenger icons and loot crate: any unit, machine or building drawn from its own pictures.
#include "tools/mkdata/art_subjects.h"

#include <utility>
#include <vector>

#include "platform/sprite_set.h"
#include "tools/mkdata/art_sets.h"
#include "tools/mkdata/frame_sizes.h"

namespace tools {
namespace {

using namespace colour;

// Portrait frames of the kinds, as their constructors name them.
std::vector<std::pair<int, Subject>> PortraitSubjects() {
    // Each pair is a frame and what it shows. Frames must stay below 95, where PortraitSet keeps
    // the backdrop, and a frame left out gets a question mark. Buildings of nation 1 sit 40 above
    // those of nation 0, such as 30 and 70 for Hq; units and machines have no such fixed distance.
    return {
        {0, Of(Unit::Farmer1)},
        {50, Of(Unit::Farmer2)},
        {16, Of(Unit::BullCart1)},
        {68, Of(Unit::BullCart2)},
        {1, Of(Unit::Archer1)},
        {51, Of(Unit::Archer2)},
        {2, Of(Unit::Gunner1)},
        {52, Of(Unit::Gunner2)},
        {7, Of(Unit::Footman1)},
        {57, Of(Unit::Footman2)},
        {15, Of(Unit::Horseman1)},
        {67, Of(Unit::Horseman2)},
        {8, Of(Unit::Conqueror1)},
        {58, Of(Unit::Conqueror2)},
        {69, Of(Unit::Recruit)},
        {9, Of(Unit::MineLayer1)},
        {12, Of(Unit::HealBuda1)},
        {64, Of(Unit::HealBuda2)},
        {13, Of(Unit::WarBuda1)},
        {65, Of(Unit::WarBuda2)},
        {3, Of(Machine::RocketCar)},
        {53, Of(Machine::Carrier)},
        {14, Of(Machine::CannonCar1)},
        {60, Of(Machine::CannonCar2)},
        {18, Of(Machine::LauncherCar)},
        {4, Of(Machine::TurtleShip)},
        {56, Of(Machine::GreatShip)},
        {6, Of(Machine::Galley)},
        {84, Of(Machine::Junk)},
        {54, Of(Machine::RocketShip)},
        {17, Of(Machine::IronShip)},
        {66, Of(Machine::Torpedo)},
        {5, Of(Machine::Barge)},
        {55, Of(Machine::CoveredBarge)},
        {10, Of(Machine::Airship)},
        {61, Of(Machine::Rotorcraft)},
        {63, Of(Machine::Bomber)},
        {11, Of(Machine::Gyro1)},
        {62, Of(Machine::Gyro2)},
        {59, Of(Machine::HeavyBomber)},
        {30, Of(Building::Hq, 0)},
        {70, Of(Building::Hq, 1)},
        {31, Of(Building::Barrack, 0)},
        {71, Of(Building::Barrack, 1)},
        {36, Of(Building::Shipyard, 0)},
        {76, Of(Building::Shipyard, 1)},
        {35, Of(Building::HeavyMaker, 0)},
        {75, Of(Building::HeavyMaker, 1)},
        {37, Of(Building::SpecialMaker, 0)},
        {77, Of(Building::SpecialMaker, 1)},
        {38, Of(Building::AirMaker, 0)},
        {78, Of(Building::AirMaker, 1)},
        {39, Of(Building::Temple, 0)},
        {79, Of(Building::Temple, 1)},
        {42, Of(Building::WarTemple, 0)},
        {82, Of(Building::WarTemple, 1)},
        {41, Of(Building::Stable, 0)},
        {81, Of(Building::Stable, 1)},
        {34, Of(Building::GuardTower, 0)},
        {74, Of(Building::GuardTower, 1)},
        {43, Of(Building::CannonTower, 0)},
        {83, Of(Building::CannonTower, 1)},
        {33, Of(Building::Storehouse, 0)},
        {73, Of(Building::Storehouse, 1)},
        {40, Of(Building::FireHouse, 0)},
        {80, Of(Building::FireHouse, 1)},
        {32, Of(Building::StaticBuilding, 0)},
        {22, Of(Building::Mine, 0)},
        {23, Crate()},
    };
}

// Passenger icons by frame of SPR_DEFAULT1, as the riders name them.
std::vector<std::pair<int, Subject>> PassengerSubjects() {
    // The frames run from 260 to 285 without a gap. PutPassengerIcons writes just these, so a new
    // rider needs a line here to get an icon.
    return {
        {260, Of(Unit::Archer1)},       {261, Of(Unit::Archer2)},        {262, Of(Unit::HealBuda1)},
        {263, Of(Unit::HealBuda2)},     {264, Of(Unit::Farmer1)},        {265, Of(Unit::Farmer2)},
        {266, Of(Unit::Footman1)},      {267, Of(Unit::Footman2)},       {268, Of(Unit::Horseman1)},
        {269, Of(Unit::Horseman2)},     {270, Of(Unit::Gunner1)},        {271, Of(Unit::Gunner2)},
        {272, Of(Unit::WarBuda1)},      {273, Of(Unit::WarBuda2)},       {274, Of(Unit::MineLayer1)},
        {275, Of(Unit::BullCart1)},     {276, Of(Unit::BullCart2)},      {277, Of(Unit::Conqueror1)},
        {278, Of(Unit::Conqueror2)},    {279, Of(Machine::RocketCar)},   {280, Of(Machine::Carrier)},
        {281, Of(Machine::CannonCar1)}, {282, Of(Unit::Recruit)},        {283, Crate()},
        {284, Of(Machine::CannonCar2)}, {285, Of(Machine::LauncherCar)},
    };
}

}  // namespace

Canvas CratePicture() {
    Canvas c(32, 32);
    // The ellipse is given in Fx units, the rectangles below in pixels. It is painted first so
    // that the crate stands on it.
    c.FillEllipse({16 * Fx, 26 * Fx}, 11 * Fx, 3 * Fx, Grey[9]);
    c.FillRect(6, 12, 20, 14, Timber[3]);
    // The lid overlaps the top two rows of the body, rows 12 and 13, so it has to be drawn after
    // it. The clasp likewise goes over the band.
    c.FillRect(6, 9, 20, 5, Timber[1]);
    c.FillRect(6, 17, 20, 2, Yellow[5]);
    c.FillRect(14, 14, 4, 6, Yellow[3]);
    // Embossing comes before the outline, so that the dark edge is added afterwards and keeps its
    // flat colour.
    c.Emboss(1);
    c.Outline(Grey[12]);
    return c;
}

// `which` only has a meaning together with `kind`, which picks the enum it is cast back to;
// `nation` is read for buildings alone. Pictures come back in their own sizes, so both callers
// here pass them through FitInto.
Canvas SubjectPicture(const Subject& s) {
    switch (s.kind) {
        case Subject::Kind::Unit: return UnitPicture(static_cast<Unit>(s.which));
        case Subject::Kind::Machine: return MachinePicture(static_cast<Machine>(s.which));
        case Subject::Kind::Building: return BuildingPicture(static_cast<Building>(s.which), s.nation);
        case Subject::Kind::Crate: return CratePicture();
        // A blank subject leaves the switch and gets an undrawn 32 x 32 canvas, as would a kind
        // outside the enum.
        case Subject::Kind::Blank: break;
    }
    return Canvas(32, 32);
}

SpriteSetBuilder PortraitSet() {
    SpriteSetBuilder set = NewSet(SPR_PORTRAIT);
    const int w = set.Width(), h = set.Height();
    // The backdrop is copied as a raw block under every portrait.
    Canvas back(w, h, Stone[10]);
    // Diagonal bands 24 pixels wide repeat through Stone[9], Stone[10] and Stone[11], and pixels
    // picked by the hash go one step further. At x + y = 50, 50 / 24 % 3 is 2, which gives
    // Stone[11], or Stone[12] for a picked pixel.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) back.Set(x, y, Stone[9 + (x + y) / 24 % 3 + (Hash(x, y, 95) % 7 == 0)]);
    back.Bevel(0, 0, w, h, Stone[5], Stone[13], 2);
    // The backdrop takes frame 95, right after the portraits, which is why the filling loop below
    // stops before it.
    set.PutRaw(95, back);
    // The picture is fitted into a box 6 smaller each way. Cropping from -3, -3 then moves it 3
    // pixels in and brings the frame back to w x h, so that it keeps off the backdrop's two-pixel
    // bevel.
    for (const auto& [frame, subject] : PortraitSubjects())
        set.Put(frame, FitInto(SubjectPicture(subject), w - 6, h - 6).Crop(-3, -3, w, h));
    // The frames no kind names hold a plain question mark, so a bad number
    // shows as such.
    for (int f = 0; f < 95; ++f) {
        // This test relies on the portraits having been put already; run earlier, the loop would
        // find those frames empty as well.
        if (set.Has(f)) continue;
        Canvas q(w, h);
        q.Text("?", w / 2 - 5, h / 2 - 8, Yellow[3], 3);
        set.Put(f, q);
    }
    return set;
}

// The icons are added to a set the caller has made and still owns. That set must have room for
// frames up to 285.
void PutPassengerIcons(SpriteSetBuilder& set) {
    for (const auto& [frame, subject] : PassengerSubjects()) {
        // Drawn 32 x 28: the bottom rows stay clear.
        Canvas icon(32, 32);
        // The tile is 28 x 28 in a 32 x 32 frame, so four columns on the right stay clear too.
        icon.FillRect(0, 0, 28, 28, Stone[8]);
        icon.Bevel(0, 0, 28, 28, Stone[5], Stone[12]);
        // A picture fitted to 24 x 24 and pasted at 2, 2 leaves a two-pixel border inside the
        // tile, which keeps the bevel visible.
        icon.Paste(FitInto(SubjectPicture(subject), 24, 24), 2, 2);
        set.Put(frame, icon);
    }
}

}  // namespace tools
