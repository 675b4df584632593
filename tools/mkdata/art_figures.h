#pragma once
// People, riders and carts: the walking units' pictures, drawn from a few
// parts so that facing rows and steps visibly differ.
//
// What tells them apart at a glance, whatever the owner's colour: each
// kind has its own headwear and carries its own gear, at least two pixels
// thick and in colours of its own; each nation has its own mark, drawn from
// the grey ramp that no owner colour replaces (white against black, so one
// of them stands out on every owner colour): the first nation wears a white
// sash with a dark edge and white plumes and shields, the second a black
// yoke over the shoulders, black sleeves and belt, black plumes and
// shields; robes carry a hem of the mark, carts their rails and horses
// their manes.
#include <cstdint>
#include <functional>

#include "tools/mkdata/canvas.h"
#include "tools/mkdata/sprite_writer.h"

namespace tools {

enum class Gear { None, Hoe, Bow, Gun, Sword, Spear, HealStaff, WarStaff, Banner, MinePack };
enum class Headwear { StrawCone, StrawFlat, LampHelmet, FeatherCap, Shako, CrestHelmet, Headband, Turban, Bald, Hood };
enum class Dress { Tunic, Smock, LightRobe, DarkRobe };

struct FigureLook {
    Gear gear = Gear::None;
    Headwear head = Headwear::CrestHelmet;
    int nation = 0;  // whose mark it wears
    Dress dress = Dress::Tunic;
    bool shield = false;
    bool quiver = false;
};

// The nation's mark colour: white for the first, black for the second.
uint8_t NationMark(int nation);

// Walk covers standing too (step 0 is the standing picture); Work is the
// worker's stroke.
enum class Pose { Walk, Attack, Work, Death };

// A facing row is 0 south, 1 south-west, 2 west, 3 north-west, 4 north; the
// game mirrors the east side. Steps run 0-3. A seated figure has no legs
// and no ground shadow, for riders.
Canvas DrawFigure(const FigureLook& look, int row, Pose pose, int step, bool loaded = false, bool seated = false);
// 40 x 40 pictures.
Canvas DrawRider(const FigureLook& rider, int row, Pose pose, int step);
Canvas DrawBullCart(int row, Pose pose, int step, bool loaded, int nation);

// Where a walking unit's pictures lie in its set: five facing rows of four
// steps from `walk`, the attack rows (`attackPerRow` pictures a row, 0 for
// none) from `attack`, four death pictures from `death`, and for workers the
// loaded rows and four work pictures.
struct UnitFrames {
    int walk;
    int attack;
    int attackPerRow;
    int death;
    int loaded = -1;
    int work = -1;
};
using UnitPainter = std::function<Canvas(int row, Pose pose, int step, bool loaded)>;
void PutUnitFrames(SpriteSetBuilder& set, const UnitFrames& frames, const UnitPainter& paint);

}  // namespace tools
