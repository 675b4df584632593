#pragma once
// People, riders and carts: the walking units' pictures, drawn from a few
// parts so that facing rows and steps visibly differ.
#include <cstdint>
#include <functional>

#include "tools/canvas.h"
#include "tools/sprite_writer.h"

namespace tools {

enum class Gear { None, Hoe, Bow, Gun, Sword, HealStaff, WarStaff, Banner, Mine };
enum class Headwear { StrawHat, Band, Helmet, Crest, Bald, Hood };

struct FigureLook {
    Gear gear = Gear::None;
    Headwear head = Headwear::Helmet;
    uint8_t trim = colour::Grey[0];  // collar and belt: tells the two nations apart
    bool robe = false;
    bool shield = false;
    bool quiver = false;
};

// Walk covers standing too (step 0 is the standing picture); Work is the
// worker's stroke.
enum class Pose { Walk, Attack, Work, Death };

// A facing row is 0 south, 1 south-west, 2 west, 3 north-west, 4 north; the
// game mirrors the east side. Steps run 0-3. A seated figure has no legs
// and no ground shadow, for riders.
Canvas DrawFigure(const FigureLook& look, int row, Pose pose, int step, bool loaded = false, bool seated = false);
// 40 x 40 pictures.
Canvas DrawRider(const FigureLook& rider, int row, Pose pose, int step);
Canvas DrawBullCart(int row, Pose pose, int step, bool loaded, uint8_t trim);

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
