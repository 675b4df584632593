#include "world/objects/player_colours.h"

#include <array>
#include <cstdint>

#include "world/record/world.h"

namespace {

constexpr int FirstPlayerColour = 176;
constexpr int PlayerColours = 16;

// What the sixteen player-colour indexes become, by player.
constexpr uint8_t Colours[PlayerCount][PlayerColours] = {
    {176, 177, 178, 179, 180, 181, 182, 183, 184, 185, 186, 187, 188, 189, 190, 191},
    {176, 177, 178, 179, 180, 181, 182, 183, 184, 185, 186, 187, 188, 189, 190, 191},
    {64, 65, 66, 67, 68, 69, 70, 71, 72, 73, 74, 75, 76, 77, 78, 79},
    {16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31},
    {32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47},
    {160, 161, 162, 163, 164, 165, 166, 167, 168, 169, 170, 171, 172, 173, 174, 175},
    {48, 48, 49, 49, 50, 50, 51, 52, 53, 54, 55, 56, 57, 57, 58, 58},
    {96, 97, 98, 99, 100, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111},
};

using Table = std::array<uint8_t, 256>;

constexpr std::array<Table, PlayerCount> MakeTables() {
    std::array<Table, PlayerCount> tables{};
    for (int p = 0; p < PlayerCount; ++p) {
        for (int i = 0; i < 256; ++i) tables[p][i] = static_cast<uint8_t>(i);
        for (int i = 0; i < PlayerColours; ++i) tables[p][FirstPlayerColour + i] = Colours[p][i];
    }
    return tables;
}

constexpr std::array<Table, PlayerCount> Tables = MakeTables();

}  // namespace

ColourMap PlayerColourMap(int player) { return ColourMap(Tables[player >= 0 && player < PlayerCount ? player : 0]); }
