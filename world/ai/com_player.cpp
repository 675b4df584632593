// The computer player's record: its list and census, starting its tasks, drawing the next, its turn every 8th frame.
#include "world/ai/com_player.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "os/message_box.h"
#include "platform/display.h"
#include "world/ai/com_search.h"
#include "world/objects/char_table.h"
#include "world/objects/pick_random.h"
#include "world/record/random.h"
#include "world/record/saturate.h"
#include "world/record/stage.h"
#include "world/record/world.h"

// Runs the computer players as small state machines whose whole state lives in these records.
// ThinkComPlayers gives one record a turn each frame; Think draws a task when none is running and
// then carries out one step of it. The task, its step and its choices stay in the record until the
// next turn, so the world may change between two steps. Tasks gather candidates in the shared list
// and draw one at random, which is why they clear the list before filling it.
_ComPlayer ComPlayers[ComPlayerCount];

namespace {

// GetCharNumber sorts objects by these inclusive ranges, so a new kind must fall inside one of
// them; anything outside both, except a crate, brings up the error box.
constexpr int FirstBuildingKind = KIND_HQ;
constexpr int LastBuildingKind = KIND_CANNONTOWER;
constexpr int FirstUnitKind = KIND_FARMER;
constexpr int LastUnitKind = KIND_TORPEDOSHIP;
constexpr int TaskChoices = 197;
// Frames that must pass after an attack before the next may be planned.
constexpr int64_t AttackRest = 3300;

}  // namespace

// Also used by Think to wake an inactive record. With lastAttackFrame at 0, no attack is planned
// before frame 3301. The step and listCount are left alone, since a starting task sets the step it
// needs.
void _ComPlayer::Init(int newActive, int newPlayer) {
    player = newPlayer;
    active = newActive;
    task = TASK_NONE;
    lastAttackFrame = 0;
    std::fill(std::begin(strength), std::begin(strength) + PlayerCount, 0);
    std::fill(std::begin(list), std::end(list), 0);
    std::fill(std::begin(units), std::end(units), 0);
    std::fill(std::begin(buildings), std::end(buildings), 0);
    std::fill(std::begin(scores), std::end(scores), 0);
}

void _ComPlayer::AddToList(int32_t value) {
    // Once the list is full, further values are dropped silently, so in a crowded world the draw
    // favours low ids.
    if (listCount >= 0 && listCount < ComListCapacity) list[listCount++] = value;
}

int32_t _ComPlayer::GetFromList(int i) const {
    if (i >= ComListCapacity) {
        os::MessageBox("45325", "243");
        return 0;
    }
    if (i < 0) {
        os::MessageBox("453325", "9243");
        return 0;
    }
    if (i >= listCount) {
        os::MessageBox("45325", "9243");
        return 0;
    }
    return list[i];
}

// Returns false and leaves `out` untouched when there is nothing to draw. The count is capped at
// the capacity because it is also a saved field.
bool _ComPlayer::DrawFromList(int32_t& out) {
    const int i = PickRandom(std::min(listCount, ComListCapacity));
    if (i < 0) return false;
    out = GetFromList(i);
    return true;
}

void _ComPlayer::StartMakeBuild() {
    task = TASK_MAKE_BUILD;
    step = 10;
}

void _ComPlayer::StartMakeBuildShipyard() {
    task = TASK_MAKE_BUILD_SHIPYARD;
    step = 10;
}

void _ComPlayer::StartBuildRepair() {
    task = TASK_BUILD_REPAIR;
    step = 100;
}

// Recounts this player's objects from scratch; the build tasks call it first because their scores
// rest on these totals. It returns the number of units, or of buildings when there are no units.
int _ComPlayer::GetCharNumber() {
    std::fill(std::begin(units) + FirstUnitKind, std::begin(units) + LastUnitKind + 1, 0);
    std::fill(std::begin(buildings) + FirstBuildingKind, std::begin(buildings) + LastBuildingKind + 1, 0);
    unitTotal = 0;
    buildingTotal = 0;
    armedUnits = 0;
    unfinished = 0;
    for (int id = 1; id < CharCapacity; ++id) {
        _Char* object = CharAt(id);
        if (object == nullptr || object->owner != player) continue;
        const int kind = object->kind;
        if (kind >= FirstUnitKind && kind <= LastUnitKind) {
            ++units[kind];
            ++unitTotal;
            if (object->HasFlag(CF_CAN_ATTACK)) ++armedUnits;
        } else if (kind >= FirstBuildingKind && kind <= LastBuildingKind) {
            ++buildings[kind];
            ++buildingTotal;
            if (object->GetBuildPercent() < 100) ++unfinished;
        } else if (kind != KIND_TREASURE) {
            ErrorBox(MainWnd.get(), "0000 GetCharNumber()");
        }
    }
    // A player with nothing left stops thinking until Think finds a farmer of its own again.
    if (unitTotal == 0 && buildingTotal == 0) active = 0;
    return unitTotal != 0 ? unitTotal : buildingTotal;
}

// Sums the strength of every player, not only this one, and finishes in a single turn. It uses
// maxPower, so present damage does not lower the figure.
void _ComPlayer::CountStrength() {
    std::fill(std::begin(strength), std::end(strength), 0);
    for (int id = 1; id < CharCapacity; ++id) {
        const _Char* object = CharAt(id);
        if (object == nullptr || object->maxPower <= 0 || !IsPlayerNumber(object->owner)) continue;
        if (object->kind == KIND_MINE || object->kind == KIND_TORPEDO) continue;
        strength[object->owner] = Saturate(int64_t{strength[object->owner]} + object->maxPower);
    }
    EndTask();
}

// c names the task; the attack is planned only long enough after the last,
// and then only by chance, the more rarely the more computers are thinking.
void _ComPlayer::ChooseTask() {
    auto begin = [this](int32_t newTask, int32_t firstStep) {
        task = newTask;
        step = firstStep;
    };
    // For example, FrameRandom 400 and player 3 give 403 % 197 = 9, which fetches a crate. Values
    // 73 to 196 all mean help, 124 of the 197.
    const int64_t c = (int64_t{FrameRandom} + player) % TaskChoices;
    World.comAttack = 0;
    const int64_t sinceAttack = std::llabs(int64_t{World.frame} - lastAttackFrame);
    if (c <= 8 && sinceAttack > AttackRest) {
        World.comAttack = 1;
        int thinking = 0;
        for (int p = 1; p < ComPlayerCount; ++p) thinking += ComPlayers[p].active != 0;
        // With three active records the attack starts one time in three. When the draw fails the
        // task stays TASK_NONE and this turn passes without work.
        if (thinking > 0 && Random() % thinking == 0) begin(TASK_ATTACK, 230);
        return;
    }
    // Once the rest is over, values 0 to 8 have already returned above, so guard duty starts only
    // while an attack is still recent.
    if (c <= 7)
        begin(TASK_GUARD_POSITION, 120);
    else if (c <= 9)
        begin(TASK_GET_TREASURE, 75);
    else if (c <= 29)
        begin(TASK_MAKE_BUILD, 10);
    else if (c <= 39)
        begin(TASK_COM_RIDE, 190);
    else if (c == 50 || c == 51)
        begin(TASK_MAKE_BUILD_SHIPYARD, 10);
    else if (c == 55)
        begin(TASK_DESTROY_SHIPYARD, 210);
    else if (c <= 59)
        begin(TASK_BUILD_REPAIR, 100);
    else if (c == 70)
        begin(TASK_SHIP_PATROL, 170);
    else if (c >= 73)
        begin(TASK_HELP, 150);
    else
        task = TASK_COUNT_STRENGTH;
}

void _ComPlayer::Think() {
    // A record no stage start has set thinks for no one.
    if (!IsPlayerNumber(player)) return;
    if (active == 0) {
        const _Player& own = Stage.players[player];
        // An inactive record wakes when its computer player has a farmer; it only resets here and
        // starts its first task on a later turn.
        if (own.controller == PT_COM && own.count[KIND_FARMER] != 0) Init(1, player);
        return;
    }
    if (task == TASK_NONE) ChooseTask();
    switch (task) {
        case TASK_NONE: break;
        case TASK_MAKE_BUILD: MakeBuild(); break;
        case TASK_MAKE_BUILD_SHIPYARD: MakeBuildShipyard(); break;
        case TASK_DESTROY_SHIPYARD: DestroyShipyard(); break;
        case TASK_BUILD_REPAIR: BuildRepair(); break;
        case TASK_GUARD_POSITION: GOtoGuardPosition(); break;
        case TASK_SHIP_PATROL: ShipPatrol(); break;
        case TASK_HELP: Help(); break;
        case TASK_COM_RIDE: ComRide(); break;
        case TASK_ATTACK: Attack(); break;
        case TASK_GET_TREASURE: GetTreasure(); break;
        case TASK_COUNT_STRENGTH: CountStrength(); break;
        // 1 and 5 name no task, nor does anything else a saved record holds.
        default: EndTask(); break;
    }
}

void ClearComPlayers() { std::fill(std::begin(ComPlayers), std::end(ComPlayers), _ComPlayer{}); }

// The low three bits pick the record, so each of records 0 to 7 gets every eighth frame: frame 21
// is record 5.
void ThinkComPlayers(uint32_t frame) { ComPlayers[frame & 7].Think(); }
