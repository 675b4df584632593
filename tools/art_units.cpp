#include "tools/art_units.h"

#include "platform/sprite_set.h"
#include "tools/art_figures.h"
#include "tools/frame_sizes.h"

namespace tools {
namespace {

using namespace colour;

constexpr uint8_t Trim0 = Grey[0];  // the first nation's white trim
constexpr uint8_t Trim1 = Red[5];   // the second nation's red

FigureLook LookOf(Unit u) {
    switch (u) {
        case Unit::Farmer1: return {Gear::Hoe, Headwear::StrawHat, Trim0};
        case Unit::Farmer2: return {Gear::Hoe, Headwear::Band, Trim1};
        case Unit::Archer1: return {Gear::Bow, Headwear::Helmet, Trim0, false, false, true};
        case Unit::Archer2: return {Gear::Bow, Headwear::Crest, Trim1, false, false, true};
        case Unit::Gunner1: return {Gear::Gun, Headwear::Hood, Trim0};
        case Unit::Gunner2: return {Gear::Gun, Headwear::Crest, Trim1};
        case Unit::Footman1: return {Gear::Sword, Headwear::Helmet, Trim0, false, true};
        case Unit::Footman2: return {Gear::Sword, Headwear::Crest, Trim1, false, true};
        case Unit::Horseman1: return {Gear::Bow, Headwear::Helmet, Trim0};
        case Unit::Horseman2: return {Gear::Sword, Headwear::Crest, Trim1};
        case Unit::Conqueror1: return {Gear::Banner, Headwear::Hood, Trim0};
        case Unit::Conqueror2: return {Gear::Banner, Headwear::Band, Trim1};
        case Unit::Recruit: return {Gear::None, Headwear::Band, Yellow[3]};
        case Unit::MineLayer1: return {Gear::Mine, Headwear::Hood, Trim0};
        case Unit::HealBuda1: return {Gear::HealStaff, Headwear::Bald, Trim0, true};
        case Unit::HealBuda2: return {Gear::HealStaff, Headwear::Bald, Trim1, true};
        case Unit::WarBuda1: return {Gear::WarStaff, Headwear::Hood, Trim0, true};
        case Unit::WarBuda2: return {Gear::WarStaff, Headwear::Hood, Trim1, true};
        case Unit::BullCart1:
        case Unit::BullCart2: break;
    }
    return {};
}

UnitPainter PainterOf(Unit u) {
    const FigureLook look = LookOf(u);
    switch (u) {
        case Unit::Horseman1:
        case Unit::Horseman2:
            return [look](int row, Pose pose, int step, bool) { return DrawRider(look, row, pose, step); };
        case Unit::BullCart1:
        case Unit::BullCart2: {
            const uint8_t trim = u == Unit::BullCart1 ? Trim0 : Trim1;
            return [trim](int row, Pose pose, int step, bool loaded) {
                return DrawBullCart(row, pose, step, loaded, trim);
            };
        }
        default:
            return
                [look](int row, Pose pose, int step, bool loaded) { return DrawFigure(look, row, pose, step, loaded); };
    }
}

void Put(SpriteSetBuilder& set, Unit u, const UnitFrames& frames) { PutUnitFrames(set, frames, PainterOf(u)); }

}  // namespace

Canvas UnitPicture(Unit u) { return PainterOf(u)(1, Pose::Walk, 0, false); }

SpriteSetBuilder UnitSet(int id) {
    SpriteSetBuilder set = NewSet(id);
    switch (id) {
        case SPR_FARMER:
            Put(set, Unit::Farmer1, {0, 0, 0, 44, 20, 40});
            Put(set, Unit::Farmer2, {48, 0, 0, 92, 68, 88});
            Put(set, Unit::MineLayer1, {96, 0, 0, 116});
            Put(set, Unit::Conqueror1, {128, 0, 0, 148});
            Put(set, Unit::Conqueror2, {160, 0, 0, 180});
            break;
        case SPR_ARCHER:
            Put(set, Unit::Archer1, {0, 20, 4, 40});
            Put(set, Unit::Archer2, {48, 68, 4, 88});
            Put(set, Unit::Gunner1, {96, 116, 2, 126});
            Put(set, Unit::Gunner2, {130, 150, 2, 160});
            Put(set, Unit::Recruit, {164, 0, 0, 184});
            break;
        case SPR_FOOTMAN:
            Put(set, Unit::Footman1, {0, 20, 4, 40});
            Put(set, Unit::Footman2, {48, 68, 4, 88});
            break;
        case SPR_BUDA:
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
            Put(set, Unit::BullCart1, {0, 0, 0, 44, 20, 40});
            Put(set, Unit::BullCart2, {48, 0, 0, 92, 68, 88});
            break;
        default: break;
    }
    return set;
}

}  // namespace tools
