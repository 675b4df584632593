#pragma once
// A fighting land unit for tests and headless simulations, before the real
// kinds exist: it walks, scans, hits back, attacks with the shared attack
// cycle and strikes its target directly when its weapon is reloaded, then
// dies and is freed like any unit. Everything it does is integer game logic
// in update order, so two runs of one scenario match frame by frame.
#include <cstdint>
#include <memory>

#include "world/map/map_layers.h"
#include "world/objects/char.h"
#include "world/objects/char_table.h"
#include "world/objects/char_words.h"
#include "world/objects/damage.h"
#include "world/objects/orders.h"
#include "world/objects/unit.h"

namespace testing_support {

// The numbers of one fighter; the defaults make a plain armed foot soldier
// whose hits go through unchanged (magic meets every armour class at 1).
struct FighterStats {
    int32_t hp = 100;  // also the maximum
    int32_t range = 1;
    int32_t sight = 5;
    int32_t power = 10;  // also the maximum
    int32_t shotCost = 1;
    int32_t reloadTime = 10;  // ticks between strikes
    int32_t maxArmour = 0;
    int32_t hitClass = WC_MAGIC;  // the weapon class of its strikes
    int32_t armourClass = AC_INFANTRY;
    int32_t moveTicks = 1;  // ticks per move step
    int32_t stepPixels = 4;
    int32_t traits = CF_CAN_ATTACK;  // 0 for an unarmed target
    int32_t kind = KIND_FOOTMAN;
    int scanFlags = 0;  // 1: raises the alarm but never hits back; 4: also scans the air
};

class TestFighter final : public _Unit {
  public:
    TestFighter(int newId, int cellX, int cellY, int player, const FighterStats& stats)
        : _Unit(newId, cellX, cellY, player), hitClass(stats.hitClass), scanFlags(stats.scanFlags) {
        kind = stats.kind;
        flags |= stats.traits;
        maxHp = stats.hp;
        hp = stats.hp;
        range = stats.range;
        sight = stats.sight;
        power = stats.power;
        maxPower = stats.power;
        shotCost = stats.shotCost;
        reloadTime = stats.reloadTime;
        maxArmour = stats.maxArmour;
        armour = stats.maxArmour;
        armourClass = stats.armourClass;
        moveTicks = stats.moveTicks;
        stepPixels = stats.stepPixels;
        moveMask |= GroundMoveMask;
        cellCode = ATTR_UNIT;
        CountIn();
    }

    // The shared tick of a land unit; idle, it resumes an interrupted order.
    int Act() override {
        BeginTick(scanFlags);
        switch (action) {
            case ACTION_IDLE: ResumeOrder(); break;
            case ACTION_MOVE: {
                const int over = MoveStep();
                busy = (offsetX != 0 || offsetY != 0) ? 1 : 0;
                if (over == 1) SetOrderStop(id, SRC_AUTO);
                break;
            }
            default:
                if (SharedAction() == 0) return 0;
                break;
        }
        return EndTick();
    }

    // A one-tick strike once reloaded; the shot cycle is over either way.
    int Fire() override {
        if (reloadCount < reloadTime) {
            busy = 0;
            return 1;
        }
        _Char::Fire();
        if (_Char* target = CharAt(targetId)) {
            target->TakeDamage(CalcurateApowerWithAtb(hitClass, target->armourClass, power), owner);
            target->NoteAttacker(id);
            ++strikes;
        }
        reloadCount = 0;
        busy = 0;
        return 1;
    }

    int32_t hitClass;
    int scanFlags;
    int strikes = 0;  // hits it has made; not part of the saved words
};

// Takes an id, makes the fighter there, stores it and marks its cell; the
// id, or 0 when the table is full. The cell should be free land.
inline int MakeTestFighter(int x, int y, int player, const FighterStats& stats = {}) {
    const int id = AllocCharId();
    if (id == 0) return 0;
    auto fighter = std::make_unique<TestFighter>(id, x, y, player, stats);
    fighter->MarkOccupancy();
    CharTable[id] = std::move(fighter);
    return id;
}

// The fighter stored under the id, else nullptr (also for other kinds).
inline TestFighter* FighterAt(int id) { return dynamic_cast<TestFighter*>(CharEntry(id)); }

}  // namespace testing_support
