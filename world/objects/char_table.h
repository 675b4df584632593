#pragma once
// The object table: every unit and building by id, which ids are in use and
// how long each free id has been free. Id 0 means no object and is never
// given out; live ids are 1-599.
#include <array>
#include <cstdint>
#include <memory>

#include "world/objects/char.h"
#include "world/record/world.h"

extern std::array<std::unique_ptr<_Char>, CharCapacity> CharTable;
// Non-zero while the id is in use (a save writes the object's code there).
extern std::array<int32_t, CharCapacity> CharAlive;
// Allocations since the id was freed.
extern std::array<int32_t, CharCapacity> CharFreeAge;

// The free id that has been free longest, the highest among equals; 0 when
// all 599 are in use. Every call ages every free id, also when the caller
// then does not use the id, so it belongs to game logic alone.
int AllocCharId();
// Destroys the object, releases the id (age 0), takes it out of the update
// order and the Selection; 1. Ids held by other objects are left as they
// are. 0 and nothing done for an id outside 1-599.
int FreeChar(int id);
// FreeChar for every id in use.
void FreeAllChars();
// Destroys whatever the table still holds and clears all three tables,
// without touching the world record; for the reset before a game.
void ClearCharTable();

// The object stored under an id 1-599 whatever its hit points (a dying
// object still acts), else nullptr.
inline _Char* CharEntry(int id) { return IsCharId(id) ? CharTable[id].get() : nullptr; }
// The object of an id in use, whatever its hit points: what acts, draws and
// is saved; else nullptr.
inline _Char* CharInUse(int id) {
    _Char* object = CharEntry(id);
    return object != nullptr && CharAlive[id] != 0 ? object : nullptr;
}
// The object of a live id: 1-599, in use, its object present and its hit
// points above 0; else nullptr.
inline _Char* CharAt(int id) {
    _Char* object = CharInUse(id);
    return object != nullptr && object->hp > 0 ? object : nullptr;
}
inline int IsCharAlive(int id) { return CharAt(id) != nullptr; }
// IsCharAlive and on the map.
inline int IsCharOnMap(int id) {
    const _Char* object = CharAt(id);
    return object != nullptr && object->onMap == 1;
}
