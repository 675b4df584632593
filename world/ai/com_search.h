#pragma once
// What the computer player's tasks share: the checks on numbers that come
// from the stage or a saved record before they index anything, and the
// candidate tests more than one task makes.
#include <algorithm>

#include "world/objects/char_table.h"
#include "world/record/stage.h"
#include "world/record/world.h"

inline bool IsPlayerNumber(int p) { return p >= 0 && p < PlayerCount; }

// The stage's counts, held to their arrays.
inline int HeldPlaceCount() { return std::clamp(Stage.placeCount, 0, PlaceCapacity); }
inline int HeldShipPointCount() { return std::clamp(Stage.shipPointCount, 0, ShipPointCapacity); }
inline bool IsPlaceIndex(int i) { return i >= 0 && i < HeldPlaceCount(); }
inline bool IsShipPointIndex(int i) { return i >= 0 && i < HeldShipPointCount(); }

// The live object of the id when the player owns it, else nullptr.
inline _Char* OwnLiveChar(int id, int player) {
    _Char* object = CharAt(id);
    return object != nullptr && object->owner == player ? object : nullptr;
}

// The warships a player may send off: its own live idle armed ships,
// torpedoes aside, that guard no post.
bool IsFreeWarship(int id, int player);
