// The set-up record, the players' network names, and the alliance bits between set-up slots.
#include "world/record/game_setup.h"

#include "platform/text_table.h"

GameSetupRecord GameSetup{};
std::array<std::array<char, PlayerNameSize>, SetupSlotCount> PlayerNames{};

std::string_view NetworkName(int slot) {
    // Tested before the cast below, which would turn a negative slot into a huge index.
    if (slot < 0 || slot >= SetupSlotCount) return {};
    return FieldText(PlayerNames[static_cast<size_t>(slot)]);
}

namespace {

bool IsSlot(int s) { return s >= 0 && s < SetupSlotCount; }
// Slot 0 takes bit 1 and slot 6 bit 7, so s must be 0-6: a 7 would shift out of the byte and give
// 0.
uint8_t AllyBit(int s) { return static_cast<uint8_t>(1u << (s + 1)); }

}  // namespace

int GetAllyBit(int a, int b) {
    if (!IsSlot(a) || !IsSlot(b)) return 0;
    return (GameSetup.ally[a] & AllyBit(b)) != 0 ? 1 : 0;
}

void SetAllyBit(int a, int b) {
    if (!IsSlot(a) || !IsSlot(b)) return;
    GameSetup.ally[a] |= AllyBit(b);
    GameSetup.ally[b] |= AllyBit(a);
}

void ClearAllyBit(int a, int b) {
    if (!IsSlot(a) || !IsSlot(b)) return;
    // The complement is computed as an int and cut back to a byte: for slot 2 the bit is 0x08 and
    // the mask 0xF7.
    GameSetup.ally[a] &= static_cast<uint8_t>(~AllyBit(b));
    GameSetup.ally[b] &= static_cast<uint8_t>(~AllyBit(a));
}
