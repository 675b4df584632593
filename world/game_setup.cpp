/*
 * Defines the program-wide setup state; the player names start out empty.
 */
#include "world/game_setup.h"

GameSetupRecord GameSetup{};
std::array<std::array<char, PlayerNameSize>, SetupSlotCount> PlayerNames{};
int OwnSlot = 0;
