#pragma once
// The set-up of a skirmish or network game: the record the set-up screen
// fills (and the host sends whole, so its layout is a wire format), the
// players' network names and this machine's own slot.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <type_traits>

constexpr int SetupSlotCount = 7;
constexpr int SetupMapNameSize = 32;

// A slot's nation (0 or 1) and colour (1-7), which is also the player
// number the slot plays.
struct SetupSeat {
    int16_t nation;
    int16_t colour;
};
static_assert(sizeof(SetupSeat) == 4);

struct GameSetupRecord {
    int32_t messageType;           // 3
    int32_t dpid[SetupSlotCount];  // 0 free; a skirmish puts 1 in slot 0
    SetupSeat seats[SetupSlotCount];
    uint8_t unused[4];
    uint8_t ally[8];                 // bit j + 1 of byte i: slot i is allied with slot j
    uint8_t startPoint[8];           // start point 1-n of the map per slot
    char mapFile[SetupMapNameSize];  // in the custom map folder
    char mapText[SetupMapNameSize];  // map title and size, for the list
    int16_t moneyLevel;              // 0, 1 or 2
    int16_t comAllied;
    int16_t humanCount;
    int16_t comCount;
};
static_assert(std::is_standard_layout_v<GameSetupRecord>);
static_assert(std::has_unique_object_representations_v<GameSetupRecord>);  // no padding
static_assert(sizeof(GameSetupRecord) == 152);
static_assert(offsetof(GameSetupRecord, dpid) == 4);
static_assert(offsetof(GameSetupRecord, seats) == 32);
static_assert(offsetof(GameSetupRecord, unused) == 60);
static_assert(offsetof(GameSetupRecord, ally) == 64);
static_assert(offsetof(GameSetupRecord, startPoint) == 72);
static_assert(offsetof(GameSetupRecord, mapFile) == 80);
static_assert(offsetof(GameSetupRecord, mapText) == 112);
static_assert(offsetof(GameSetupRecord, moneyLevel) == 144);
static_assert(offsetof(GameSetupRecord, comAllied) == 146);
static_assert(offsetof(GameSetupRecord, humanCount) == 148);
static_assert(offsetof(GameSetupRecord, comCount) == 150);

extern GameSetupRecord GameSetup;

// Slot a counts slot b as an ally (bit b + 1 of a's alliance byte); 0 for a
// slot outside the record.
int GetAllyBit(int a, int b);
// Both directions at once.
void SetAllyBit(int a, int b);
void ClearAllyBit(int a, int b);

// Network names by slot: up to 14 characters in 15-byte fields.
constexpr int PlayerNameSize = 15;
extern std::array<std::array<char, PlayerNameSize>, SetupSlotCount> PlayerNames;
// The name of a slot; empty for a slot outside the set-up.
std::string_view NetworkName(int slot);
