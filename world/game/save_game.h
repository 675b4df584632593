#pragma once
// The seven save slots: their files, the headers the slot screen shows, and
// saving and loading the running game. A save replaces its slot's file
// whole or not at all; a load checks the whole file before the running game
// is touched, and a refused file changes nothing.
#include <array>
#include <memory>
#include <string>

#include "world/game/save_image.h"

constexpr int SaveSlotCount = 7;

// What the slot screen shows of every slot: filled from the files by
// ReadSaveHeaders, updated by a save that succeeded and by a load.
extern std::array<SaveHeader, SaveSlotCount> SaveHeaders;

// "save0000.dat" to "save0006.dat", under DataPath, as spelled on the disk.
std::string SaveFilePath(int slot);

// The slot's file into a game the state machine may apply: 1, or 0 after a
// box naming the file and why it was refused (nothing has changed then).
int ReadSavedGame(int slot, SavedGame& out);

// Writes the running game into the slot: 1, or 0 after a box naming the
// file and the reason, with the slot's file and header as they were.
// Nothing is saved in a network game.
int SaveGame(int slot);

// How a load replaces the running game: from the title after the game
// reset, during a game by freeing its objects, decorations and pools.
enum class LoadFrom { Title, Game };

// Reads the slot's file and, only once all of it checked, replaces the
// running game with it: 1; 0 with nothing changed.
int LoadGame(int slot, LoadFrom from);
