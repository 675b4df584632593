#include "world/record/game_setup.h"

#include "platform/text_table.h"

GameSetupRecord GameSetup{};
std::array<std::array<char, PlayerNameSize>, SetupSlotCount> PlayerNames{};

std::string_view NetworkName(int slot) {
    if (slot < 0 || slot >= SetupSlotCount) return {};
    return FieldText(PlayerNames[static_cast<size_t>(slot)]);
}
