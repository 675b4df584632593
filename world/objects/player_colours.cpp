// The owners' colour tables and the other small pieces the object and panel
// drawing share.
#include <algorithm>
#include <array>

#include "platform/sprite_set.h"
#include "world/objects/char_draw.h"
#include "world/record/frame_input.h"
#include "world/record/stage.h"
#include "world/record/world.h"

namespace {

using ColourRange = std::array<uint8_t, PlayerColourCount>;

// Sixteen consecutive palette indexes starting at `first`: Run(64) gives 64 to 79. `first` must
// not exceed 240, or the cast to a byte wraps round to 0.
constexpr ColourRange Run(int first) {
    ColourRange range{};
    for (int i = 0; i < PlayerColourCount; ++i) range[i] = static_cast<uint8_t>(first + i);
    return range;
}

// What indexes 176-191 become, by player.
constexpr std::array<ColourRange, PlayerCount> PlayerRanges{{
    Run(176),
    Run(176),
    Run(64),
    Run(16),
    Run(32),
    Run(160),
    {48, 48, 49, 49, 50, 50, 51, 52, 53, 54, 55, 56, 57, 57, 58, 58},
    Run(96),
}};

using Table = std::array<uint8_t, 256>;

constexpr std::array<Table, PlayerCount> BuildTables() {
    std::array<Table, PlayerCount> tables{};
    for (int p = 0; p < PlayerCount; ++p) {
        for (int i = 0; i < 256; ++i) tables[p][i] = static_cast<uint8_t>(i);
        // Runs after the identity fill because it overwrites part of it: for player 2, index 178
        // is entry 2 of Run(64) and becomes 66.
        for (int i = 0; i < PlayerColourCount; ++i) tables[p][PlayerColourFirst + i] = PlayerRanges[p][i];
    }
    return tables;
}

// Computed at compile time, so the tables are ready before any start-up code runs.
constexpr std::array<Table, PlayerCount> Tables = BuildTables();

}  // namespace

ColourMap PlayerColourTable(int player) { return ColourMap(Tables[player >= 0 && player < PlayerCount ? player : 0]); }

int HpBarsShown() { return CtrlHeld != 0 ? 1 : 0; }

int OwnerColour(int player) {
    if (player < 0 || player >= PlayerCount) return 0;
    // The stored colour is held to the palette's range: 300 gives 255 and -5 gives 0, the same 0
    // an invalid player gets.
    return std::clamp(Stage.players[player].colour, 0, 255);
}
