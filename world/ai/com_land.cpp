// The tasks on land: guard posts, loot crates, defence, attacks and repairs.
#include <cstdint>

#include "platform/display.h"
#include "world/ai/com_player.h"
#include "world/ai/com_search.h"
#include "world/map/map_layers.h"
#include "world/objects/char_table.h"
#include "world/objects/orders.h"
#include "world/objects/rules.h"
#include "world/record/random.h"
#include "world/record/stage.h"
#include "world/record/world.h"

namespace {

// How near an idle unit must be (squared cells) to be sent to a crate or
// to help.
constexpr int NearLimit = 225;
// Half the side of the square whose defenders weigh against an attack.
constexpr int DefenceReach = 10;
// An attack is not planned against a player more than this many times
// stronger.
constexpr int64_t StrengthOdds = 8;
// A warship is answered by a defender of a range at most this much shorter.
constexpr int64_t RangeShortfall = 3;

// The object stands on a guard post of its own player's. A mark that names
// no placement of the stage is no post.
bool GuardsOwnPost(const _Char& object) {
    const int place = GetPlaceCell(object.x, object.y);
    return IsPlaceIndex(place) && Stage.places[place].player == object.owner;
}

}  // namespace

// Three turns, one step each: 120 draws an own placement whose ground cell is empty, 130 draws an
// idle unit of the kind that placement names, and 140 sends it there. The choices wait in
// pointIndex and chosenUnit between turns, so each later step checks them again.
void _ComPlayer::GOtoGuardPosition() {
    switch (step) {
        case 120: {
            ClearList();
            const int count = HeldPlaceCount();
            for (int i = 0; i < count; ++i) {
                const CharPlace& place = Stage.places[i];
                if (place.player == player && GetGroundChar(place.x, place.y) == 0) AddToList(i);
            }
            if (!DrawFromList(pointIndex)) EndTask();
            step = 130;
            break;
        }
        case 130: {
            // The index was stored on an earlier turn and is one of the saved fields, so it is
            // tested before it reads Stage.places.
            if (!IsPlaceIndex(pointIndex)) {
                EndTask();
                break;
            }
            const int32_t kind = Stage.places[pointIndex].kind;
            ClearList();
            for (int id = 1; id < CharCapacity; ++id) {
                const _Char* object = OwnLiveChar(id, player);
                // Only idle units without passengers are candidates, so guard duty neither breaks
                // off other work nor carries riders away.
                if (object == nullptr || object->passengerCount != 0 || object->action != ACTION_IDLE) continue;
                // A unit already on one of its own player's posts is left out; moving it would
                // fill one post by emptying another.
                if (object->kind == kind && !GuardsOwnPost(*object)) AddToList(id);
            }
            if (!DrawFromList(chosenUnit)) {
                EndTask();
                break;
            }
            step = 140;
            break;
        }
        case 140:
            // The unit drawn last turn may have died or changed owner since; in that case the task
            // ends without an order.
            if (OwnLiveChar(chosenUnit, player) != nullptr && IsPlaceIndex(pointIndex)) {
                const CharPlace& place = Stage.places[pointIndex];
                SetOrderMove(chosenUnit, place.x, place.y, SRC_COMMAND);
            }
            EndTask();
            break;
        default: ErrorBox(MainWnd.get(), "0000 GOtoGuardPosition()"); break;
    }
}

void _ComPlayer::GetTreasure() {
    switch (step) {
        case 75:
            ClearList();
            for (int id = 1; id < CharCapacity; ++id)
                if (const _Char* crate = CharAt(id);
                    crate != nullptr && crate->kind == KIND_TREASURE && crate->IsPresent())
                    AddToList(id);
            // An empty list means no crate lies on the map, and the task ends before the second
            // step.
            if (!DrawFromList(target)) {
                EndTask();
                break;
            }
            step = 240;
            break;
        case 240:
            if (const _Char* crate = CharAt(target)) {
                // The limit is a squared distance: 225 is 15 times 15, so a unit more than 15
                // cells away is not sent.
                const int unit = FindIdleUnitNear(crate->x, crate->y, player, NearLimit, 1);
                const _Char* taker = CharAt(unit);
                // Only one that can walk there.
                if (taker != nullptr && GetCellBlock(taker->x, taker->y) == GetCellBlock(crate->x, crate->y))
                    SetOrderMove(unit, crate->x, crate->y, SRC_COMMAND);
            }
            EndTask();
            break;
        default:
            ErrorBox(MainWnd.get(), "0000 GetTreasure()");
            EndTask();
            break;
    }
}

// Step 230 draws one object of a hostile player at random, and step 240 sends units at it until
// their summed power uses up a budget measured from its defenders. Units of allied computer
// players are taken as well, so one record's plan can move several armies.
void _ComPlayer::Attack() {
    switch (step) {
        case 230: {
            ClearList();
            for (int id = 1; id < CharCapacity; ++id) {
                const _Char* object = CharAt(id);
                if (object == nullptr || !object->IsPresent() || object->kind == KIND_MINE) continue;
                // Player 0 is everybody's friend, so neither crates nor
                // neutral buildings are attacked.
                if (IsPlayerNumber(object->owner) && !IsAllied(object->owner, player)) AddToList(id);
            }
            if (!DrawFromList(target)) {
                EndTask();
                break;
            }
            const _Char* chosen = CharAt(target);
            // Compares the totals last filled in by CountStrength. With an own strength of 100, an
            // owner at 800 is still attacked and one at 801 is not; with an own strength of 0, any
            // owner above 0 is ruled out. The 64-bit factor keeps the product from overflowing.
            if (chosen == nullptr || StrengthOdds * strength[player] < strength[chosen->owner]) {
                EndTask();
                break;
            }
            step = 240;
            break;
        }
        case 240: {
            const _Char* goal = CharAt(target);
            if (goal == nullptr) {
                EndTask();
                break;
            }
            const int zone = GetCellBlock(goal->x, goal->y);
            // What defends the target: every cell a friend of its owner
            // covers counts, a building once for each of its cells.
            int64_t budget = 10;
            // Covers 21 by 21 cells centred on the target. The budget starts at 10, so even an
            // undefended target draws at least one unit if a suitable one exists.
            for (int dy = -DefenceReach; dy <= DefenceReach; ++dy)
                for (int dx = -DefenceReach; dx <= DefenceReach; ++dx) {
                    const int defender = GetGroundChar(goal->x + dx, goal->y + dy);
                    // Power is counted double so that the attackers outweigh the defence. A single
                    // one-cell defender of power 20 gives 10 + 40 = 50, which three attackers of
                    // power 20 use up.
                    if (IsFriendOf(target, defender)) budget += 2 * int64_t{CharAt(defender)->power};
                }
            const uint32_t now = World.frame;
            // Units are tried in id order and the loop stops once the budget is spent, so low ids
            // are sent first. The last one may push the budget below zero.
            for (int id = 1; id < CharCapacity && budget > 0; ++id) {
                _Char* unit = CharAt(id);
                if (unit == nullptr) continue;
                const int owner = unit->owner;
                // Units of a human ally are never ordered about; the owner number is tested first
                // because it then indexes Stage.players.
                if (!IsPlayerNumber(owner) || !IsAllied(player, owner) || Stage.players[owner].controller != PT_COM)
                    continue;
                // Scripted units and those on a guard point stay where they are, so an attack does
                // not strip the posts.
                if (unit->scripted != 0 || !unit->IsPresent() || IsOnGuardPoint(id) || !unit->HasFlag(CF_UNIT))
                    continue;
                // Ground units and ships must share the target's block value, while flyers skip
                // this test.
                if (!unit->HasFlag(CF_FLYING) && GetCellBlock(unit->x, unit->y) != zone) continue;
                bool ordered = false;
                // A bomber goes whenever it is reached, without the one-in-two draw that the
                // ordinary attackers below must pass.
                if (unit->kind == KIND_NUCLEARBOMBER) {
                    SetOrderNuclear(id, goal->x, goal->y, SRC_COMMAND);
                    budget -= unit->power;
                    ordered = true;
                } else if (unit->HasFlag(CF_CAN_ATTACK)) {
                    // Only about half of those that could go.
                    if (unit->CanAttack(target) && Random() % 2 == 0) {
                        SetOrderAttack(id, goal->x, goal->y, SRC_COMMAND);
                        budget -= unit->power;
                        ordered = true;
                    }
                } else if (unit->kind == KIND_AIRTRANSPORT && unit->passengerCount > 2) {
                    // Transports with three or more passengers drop them at the target, which must
                    // be neither flying nor a ship. Their power is not taken from the budget.
                    if (!goal->HasFlag(CF_FLYING) && !goal->HasFlag(CF_SHIP)) {
                        SetOrderDrop(id, goal->x, goal->y, SRC_COMMAND);
                        ordered = true;
                    }
                }
                // Stamps the record of the unit's owner, not just the planner's, so an ally whose
                // units joined also starts its rest in ChooseTask. If nobody was ordered, no rest
                // begins.
                if (ordered) ComPlayers[owner].lastAttackFrame = static_cast<int32_t>(now);
            }
            EndTask();
            break;
        }
        default:
            ErrorBox(MainWnd.get(), "0000 Attack()");
            EndTask();
            break;
    }
}

// Step 150 takes up the player's latest reported hit, and step 160 on the next turn sends one idle
// unit from nearby against whoever struck.
void _ComPlayer::Help() {
    switch (step) {
        case 150: {
            if (World.underAttack[player] != 1) {
                EndTask();
                break;
            }
            const int hit = World.lastHit[player];
            const _Char* object = OwnLiveChar(hit, player);
            const bool stillAttacked = object != nullptr && object->underAttack == 1;
            // The mark and the id are cleared even when the object is no longer under attack, so
            // one report is handled once. The id must be read before this.
            World.underAttack[player] = 0;
            World.lastHit[player] = 0;
            if (!stillAttacked) {
                EndTask();
                break;
            }
            victim = hit;
            step = 160;
            break;
        }
        case 160: {
            // The victim may have been destroyed since the last turn, and then no help is sent.
            if (const _Char* attacked = CharAt(victim)) {
                const int defenderId = FindIdleUnitNear(attacked->x, attacked->y, player, NearLimit, 1);
                const int attackerId = attacked->attackerId;
                const _Char* defender = CharAt(defenderId);
                const _Char* attacker = CharAt(attackerId);
                // The owner number is checked before it indexes Stage.players, and an attacker
                // whose bit is in this player's ally mask is not fought.
                if (defender != nullptr && attacker != nullptr && !IsOnGuardPoint(defenderId) &&
                    defender->CanAttack(attackerId) && IsPlayerNumber(attacker->owner) &&
                    (Stage.players[player].allyMask & Stage.players[attacker->owner].ownBit) == 0) {
                    // A warship is fought from the shore only by what reaches
                    // it; anything else only by what can walk there.
                    const bool answer =
                        attacker->HasFlag(CF_SHIP)
                            ? int64_t{defender->range} >= int64_t{attacker->range} - RangeShortfall
                            : GetCellBlock(defender->x, defender->y) == GetCellBlock(attacked->x, attacked->y);
                    // For a warship of range 10, a defender of range 7 is sent and one of range 6
                    // is not. For other attackers the defender's block is compared with the
                    // victim's cell, though the order aims at the attacker's.
                    if (answer) SetOrderAttack(defenderId, attacker->x, attacker->y, SRC_COMMAND);
                }
            }
            EndTask();
            break;
        }
        default: ErrorBox(MainWnd.get(), "0000 Help()"); break;
    }
}

void _ComPlayer::BuildRepair() {
    switch (step) {
        case 100:
            ClearList();
            for (int id = 1; id < CharCapacity; ++id) {
                const _Char* object = OwnLiveChar(id, player);
                // Only idle buildings count, so one that is already busy with another action is
                // not interrupted.
                if (object != nullptr && object->action == ACTION_IDLE && object->HasFlag(CF_REPAIRABLE) &&
                    object->hp < object->maxHp)
                    AddToList(id);
            }
            if (!DrawFromList(repairTarget)) {
                EndTask();
                break;
            }
            step = 110;
            break;
        case 110:
            SetOrderRepair(repairTarget, SRC_COMMAND);
            EndTask();
            break;
        default: ErrorBox(MainWnd.get(), "0000 BuildRepair()"); break;
    }
}
