#pragma once
// What the stages' events share: the moments they wait for, messages,
// reveals, scans over the objects, and units made by the script, some of
// them aboard a carrier. The events read only the shared game state and
// draw only from Random, so every machine of a network game runs them
// alike; their only state is the world's scriptFlags and scriptTransports.
#include <cstdint>
#include <span>

#include "world/objects/char.h"
#include "world/objects/char_table.h"
#include "world/record/alliance.h"
#include "world/record/world.h"

// --- moments -------------------------------------------------------------------

// Day d, step s: the one frame in which the day clock shows it.
inline bool IsMoment(int day, int step) { return World.day == day && World.dayStep == step && World.dayTick == 0; }
inline bool IsFirstFrame() { return World.frame == 1; }
inline bool IsEvery(uint32_t frames) { return World.frame % frames == 0; }

// --- messages and reveals --------------------------------------------------------

// The message cell at that offset on everybody's message line.
void ShowMessage(int offset);

struct DayMessage {
    int day;
    int step;
    int offset;
};
// Each message at its moment.
void ShowDayMessages(std::span<const DayMessage> messages);

// Cells x1, x1 + dx, ... up to x2 by y1, y1 + dy, ... up to y2, each
// revealed for player 1 with the radius.
struct RevealGrid {
    int x1, x2, dx;
    int y1, y2, dy;
    int radius;
};
void RevealGrids(std::span<const RevealGrid> grids);

// --- objects -----------------------------------------------------------------------

// Slots of World.scriptFlags.
enum ScriptFlag : int {
    FLAG_REINFORCED = 0,  // the fleet of stage 7 has come
    FLAG_SIEGE = 1,       // stage 12's siege has begun
    FLAG_BRIDGEHEAD = 2,  // stage 17's enemy camp is gone
    FLAG_WAVES_COME = 3,  // stage 17's waves so far
};

// Mines and loot crates never count as anyone's strength.
inline bool Counts(const _Char& object) { return object.kind != KIND_MINE && object.kind != KIND_TREASURE; }
inline bool IsEnemyOfLocal(const _Char& object) { return IsAllied(World.localPlayer, object.owner) == 0; }
inline bool IsIdle(const _Char& object) { return object.action == ACTION_IDLE; }
inline bool IsArmedUnit(const _Char& object) { return object.HasFlag(CF_UNIT) && object.HasFlag(CF_CAN_ATTACK); }

// Every live object on the map, in id order.
template <typename Visit>
void ForEachOnMap(Visit visit) {
    for (int id = 1; id < CharCapacity; ++id)
        if (_Char* object = CharAt(id); object != nullptr && object->onMap == 1) visit(*object);
}

// The first live object on the map that passes the test, in id order;
// nullptr when none does.
template <typename Test>
_Char* FirstOnMap(Test test) {
    for (int id = 1; id < CharCapacity; ++id)
        if (_Char* object = CharAt(id); object != nullptr && object->onMap == 1 && test(*object)) return object;
    return nullptr;
}

// The live ground object of a cell when it is on the map, else nullptr.
_Char* GroundObjectAt(int x, int y);

// A unit maker of the factory, as CreateArcher1: slot, cell, owner.
using UnitMaker = int (*)(int slot, int x, int y, int owner);

// The unit made with a fresh id at the cell; nullptr when no id was free or
// the game has no class for it.
_Char* MakeUnit(UnitMaker make, int x, int y, int owner);
// A complete building likewise (Create...(slot, x, y, buildPercent, owner)).
using BuildingMaker = int (*)(int slot, int x, int y, int buildPercent, int owner);
_Char* MakeBuilding(BuildingMaker make, int x, int y, int owner);

// A carrier made at (x, y) with its passengers made at (fromX, fromY) and
// put aboard at once, off the map, riding. Without a carrier no passenger
// is made; a passenger it has no room for is not made either.
_Char* MakeCarrier(UnitMaker carrier, int x, int y, int owner, std::span<const UnitMaker> passengers, int fromX,
                   int fromY);

// --- the stages ----------------------------------------------------------------------

void StageEvent6();
void StageEvent7();
void StageEvent9();
void StageEvent12();
void StageEvent13();
void StageEvent14();
void StageEvent15();
void StageEvent17();
void StageEvent19();
void StageEvent20();
