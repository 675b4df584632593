// The walking units: each kind's headwear, gear and mark, and the sets their frames are put in.
#include "tools/mkdata/art_units.h"

#include "platform/sprite_set.h"
#include "tools/mkdata/art_figures.h"
#include "tools/mkdata/frame_sizes.h"

namespace tools {
namespace {

using namespace colour;

// Who wears and carries what: a headwear and a gear of its own for every
// kind, the nation's mark on every one.
FigureLook LookOf(Unit u) {
    using enum Gear;
    using enum Headwear;
    // The third value is the nation, 0 or 1, and picks the mark. For most pairs it is the sole
    // difference, but the two horsemen also differ in gear and headwear.
    switch (u) {
        case Unit::Farmer1: return {Hoe, StrawCone, 0, Dress::Smock};
        case Unit::Farmer2: return {Hoe, StrawFlat, 1, Dress::Smock};
        case Unit::Archer1: return {Bow, FeatherCap, 0, Dress::Tunic, false, true};
        case Unit::Archer2: return {Bow, FeatherCap, 1, Dress::Tunic, false, true};
        case Unit::Gunner1: return {Gun, Shako, 0};
        case Unit::Gunner2: return {Gun, Shako, 1};
        case Unit::Footman1: return {Sword, CrestHelmet, 0, Dress::Tunic, true};
        case Unit::Footman2: return {Sword, CrestHelmet, 1, Dress::Tunic, true};
        case Unit::Horseman1: return {Bow, FeatherCap, 0, Dress::Tunic, false, true};
        case Unit::Horseman2: return {Sword, CrestHelmet, 1};
        case Unit::Conqueror1: return {Banner, Turban, 0};
        case Unit::Conqueror2: return {Banner, Turban, 1};
        case Unit::Recruit: return {Spear, Headband, 1, Dress::Smock};
        case Unit::MineLayer1: return {MinePack, LampHelmet, 0};
        case Unit::HealBuda1: return {HealStaff, Bald, 0, Dress::LightRobe};
        case Unit::HealBuda2: return {HealStaff, Bald, 1, Dress::LightRobe};
        case Unit::WarBuda1: return {WarStaff, Hood, 0, Dress::DarkRobe};
        case Unit::WarBuda2: return {WarStaff, Hood, 1, Dress::DarkRobe};
        // A cart has no figure to dress, so it falls through to the empty look below, which
        // PainterOf doesn't use for carts.
        case Unit::BullCart1:
        case Unit::BullCart2: break;
    }
    return {};
}

// Turns a kind into one function with a common signature, so that the code laying out frames
// needn't know whether it draws a figure, a rider or a cart. The look is captured by value because
// the local is gone when the painter is called.
UnitPainter PainterOf(Unit u) {
    const FigureLook look = LookOf(u);
    switch (u) {
        case Unit::Horseman1:
        case Unit::Horseman2:
            // Riders have no loaded picture, so that argument is left unnamed and ignored.
            return [look](int row, Pose pose, int step, bool) { return DrawRider(look, row, pose, step); };
        case Unit::BullCart1:
        case Unit::BullCart2: {
            const int nation = u == Unit::BullCart1 ? 0 : 1;
            return [nation](int row, Pose pose, int step, bool loaded) {
                return DrawBullCart(row, pose, step, loaded, nation);
            };
        }
        default:
            return
                [look](int row, Pose pose, int step, bool loaded) { return DrawFigure(look, row, pose, step, loaded); };
    }
}

void Put(SpriteSetBuilder& set, Unit u, const UnitFrames& frames) { PutUnitFrames(set, frames, PainterOf(u)); }

}  // namespace

// Asks the painter for row 1 at the first walking step, unloaded, so portraits and icons show the
// same drawing as the map frames.
Canvas UnitPicture(Unit u) { return PainterOf(u)(1, Pose::Walk, 0, false); }

// An id without a case gives back the set as NewSet made it, with no frames put in.
SpriteSetBuilder UnitSet(int id) {
    SpriteSetBuilder set = NewSet(id);
    switch (id) {
        case SPR_FARMER:
            // The second farmer repeats the first 48 frames later: 0, 44, 20 and 40 become 48, 92,
            // 68 and 88. The zeros in second and third place are not moved along.
            Put(set, Unit::Farmer1, {0, 0, 0, 44, 20, 40});
            Put(set, Unit::Farmer2, {48, 0, 0, 92, 68, 88});
            Put(set, Unit::MineLayer1, {96, 0, 0, 116});
            Put(set, Unit::Conqueror1, {128, 0, 0, 148});
            Put(set, Unit::Conqueror2, {160, 0, 0, 180});
            break;
        case SPR_ARCHER:
            Put(set, Unit::Archer1, {0, 20, 4, 40});
            Put(set, Unit::Archer2, {48, 68, 4, 88});
            // Gunners have 2 in third place where archers have 4, so their blocks are shorter. The
            // fourth number is the second plus five times the third: 116 + 10 = 126, against 20 +
            // 20 = 40 for the archer. The next kind can start 34 frames on instead of 48.
            Put(set, Unit::Gunner1, {96, 116, 2, 126});
            Put(set, Unit::Gunner2, {130, 150, 2, 160});
            Put(set, Unit::Recruit, {164, 0, 0, 184});
            break;
        case SPR_FOOTMAN:
            Put(set, Unit::Footman1, {0, 20, 4, 40});
            Put(set, Unit::Footman2, {48, 68, 4, 88});
            break;
        case SPR_BUDA:
            // Four kinds with the same arrangement, 48 frames apart.
            Put(set, Unit::HealBuda1, {0, 20, 4, 40});
            Put(set, Unit::HealBuda2, {48, 68, 4, 88});
            Put(set, Unit::WarBuda1, {96, 116, 4, 136});
            Put(set, Unit::WarBuda2, {144, 164, 4, 184});
            break;
        case SPR_GENERAL:
            Put(set, Unit::Horseman1, {0, 20, 4, 40});
            Put(set, Unit::Horseman2, {48, 68, 4, 88});
            break;
        case SPR_BULL:
            // The same numbers as the farmers, because carts too have loaded pictures.
            Put(set, Unit::BullCart1, {0, 0, 0, 44, 20, 40});
            Put(set, Unit::BullCart2, {48, 0, 0, 92, 68, 88});
            break;
        default: break;
    }
    return set;
}

}  // namespace tools
