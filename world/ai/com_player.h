#pragma once
// The computer player: one record per player number that, while active,
// thinks for its player on every eighth frame. It keeps a census of its own
// objects, decides what to build and where, mans guard posts, collects loot
// crates, defends what is attacked, mounts attacks with every friendly
// computer's units, fills transports, patrols with warships and orders
// repairs: all by giving orders through the order setters with
// SRC_COMMAND, as a player does. What a building trains is the building's
// own business. Every decision draws from Random, so every machine of a
// network game decides alike.
//
// The records are saved whole, so their layout is fixed: int32 words only.
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "world/record/field_walk.h"

constexpr int ComListCapacity = 600;
constexpr int ComCensusSlots = 50;
constexpr int ComStrengthSlots = 600;  // only 0-7 are used
constexpr int ComPlayerCount = 8;

// Values of _ComPlayer::task. 1 and 5 name no task: meeting one clears it.
enum ComTask : int32_t {
    TASK_NONE = 0,
    TASK_MAKE_BUILD = 2,
    TASK_MAKE_BUILD_SHIPYARD = 3,
    TASK_DESTROY_SHIPYARD = 4,
    TASK_BUILD_REPAIR = 6,
    TASK_GUARD_POSITION = 7,
    TASK_SHIP_PATROL = 8,
    TASK_HELP = 9,
    TASK_COM_RIDE = 10,
    TASK_ATTACK = 11,
    TASK_GET_TREASURE = 12,
    TASK_COUNT_STRENGTH = 13,
};

struct _ComPlayer {
    int32_t player;  // 0-7
    int32_t active;  // non-zero while it thinks
    int32_t listCount;
    int32_t list[ComListCapacity];  // the ids (or indexes) a task draws one from
    // The census of GetCharNumber: own live units by kind (16-39), own live
    // buildings by kind (1-15).
    int32_t units[ComCensusSlots];
    int32_t buildings[ComCensusSlots];
    // The last building scores by kind (1-15); the shipyard score in [0].
    int32_t scores[ComCensusSlots];
    int32_t unitTotal;
    int32_t buildingTotal;
    int32_t armedUnits;  // units that can attack
    int32_t unfinished;  // buildings below 100 percent
    int32_t task;        // ComTask
    int32_t step;
    int32_t pickKind;      // the building kind to put up
    int32_t worker;        // ordered to build
    int32_t repairTarget;  // chosen to be repaired
    int32_t pointIndex;    // the guard post (stage placement) or patrol point
    int32_t chosenUnit;    // sent to the guard post or on patrol
    int32_t victim;        // own object that was attacked
    int32_t target;        // to attack, to collect, or the enemy shipyard
    int32_t chosenShip;    // sent against the shipyard
    int32_t siteW;         // footprint of the building to place
    int32_t siteH;
    int32_t siteX;  // its site
    int32_t siteY;
    int32_t unused1;
    int32_t transport;  // filled by the ride task
    int32_t unused2[5];
    int32_t lastAttackFrame;             // when one of this player's units was last sent to attack
    int32_t strength[ComStrengthSlots];  // the maximum power of each player's objects

    // Starts the record thinking (active 1) or not for a player: no task, no
    // attack yet, strength, list, census and scores cleared. The list's count
    // stays, since every task clears it before filling it.
    void Init(int newActive, int newPlayer);
    void ClearList() { listCount = 0; }
    // Appends while there is room.
    void AddToList(int32_t value);
    // Entry i; outside the filled entries a box and 0.
    int32_t GetFromList(int i) const;
    // The entry at Random % listCount into `out`, or false with nothing
    // drawn when the list is empty.
    bool DrawFromList(int32_t& out);

    void StartMakeBuild();
    void StartMakeBuildShipyard();
    void StartBuildRepair();

    // The census of the player's live objects; with neither units nor
    // buildings left the record stops thinking. The unit total, or the
    // building total when there are no units.
    int GetCharNumber();
    // One turn: re-activation, the choice of a task when there is none, and
    // one step of the current task.
    void Think();
    // The choice of a turn without a task, from the frame's random number;
    // sometimes none.
    void ChooseTask();
    // The maximum power of every player's live objects, mines and torpedoes
    // aside; ends the task.
    void CountStrength();

    // Every word in layout order; all of them are the same on every machine.
    void VisitFields(FieldVisitor& visitor);

  private:
    // The tasks, one step a call, for the player Think has checked.
    void MakeBuild();
    void MakeBuildShipyard();
    void DestroyShipyard();
    void BuildRepair();
    void GOtoGuardPosition();
    void ShipPatrol();
    void Help();
    void ComRide();
    void Attack();
    void GetTreasure();
    void EndTask() { task = TASK_NONE; }
};
static_assert(std::is_standard_layout_v<_ComPlayer>);
static_assert(std::is_trivially_copyable_v<_ComPlayer>);
static_assert(std::has_unique_object_representations_v<_ComPlayer>);  // no padding
static_assert(sizeof(_ComPlayer) == 5516);
static_assert(offsetof(_ComPlayer, active) == 4);
static_assert(offsetof(_ComPlayer, listCount) == 8);
static_assert(offsetof(_ComPlayer, list) == 12);
static_assert(offsetof(_ComPlayer, units) == 2412);
static_assert(offsetof(_ComPlayer, buildings) == 2612);
static_assert(offsetof(_ComPlayer, scores) == 2812);
static_assert(offsetof(_ComPlayer, unitTotal) == 3012);
static_assert(offsetof(_ComPlayer, buildingTotal) == 3016);
static_assert(offsetof(_ComPlayer, armedUnits) == 3020);
static_assert(offsetof(_ComPlayer, unfinished) == 3024);
static_assert(offsetof(_ComPlayer, task) == 3028);
static_assert(offsetof(_ComPlayer, step) == 3032);
static_assert(offsetof(_ComPlayer, pickKind) == 3036);
static_assert(offsetof(_ComPlayer, worker) == 3040);
static_assert(offsetof(_ComPlayer, repairTarget) == 3044);
static_assert(offsetof(_ComPlayer, pointIndex) == 3048);
static_assert(offsetof(_ComPlayer, chosenUnit) == 3052);
static_assert(offsetof(_ComPlayer, victim) == 3056);
static_assert(offsetof(_ComPlayer, target) == 3060);
static_assert(offsetof(_ComPlayer, chosenShip) == 3064);
static_assert(offsetof(_ComPlayer, siteW) == 3068);
static_assert(offsetof(_ComPlayer, siteH) == 3072);
static_assert(offsetof(_ComPlayer, siteX) == 3076);
static_assert(offsetof(_ComPlayer, siteY) == 3080);
static_assert(offsetof(_ComPlayer, unused1) == 3084);
static_assert(offsetof(_ComPlayer, transport) == 3088);
static_assert(offsetof(_ComPlayer, unused2) == 3092);
static_assert(offsetof(_ComPlayer, lastAttackFrame) == 3112);
static_assert(offsetof(_ComPlayer, strength) == 3116);

// The records of players 0-7; player 0's thinks for the neutral side.
extern _ComPlayer ComPlayers[ComPlayerCount];

// All eight records zeroed, before a stage start or a load from the title.
void ClearComPlayers();
// The turn of the record the frame number names (frame mod 8).
void ThinkComPlayers(uint32_t frame);
// The words of all eight records, each under "ComPlayers[p].".
void VisitComPlayers(FieldVisitor& visitor);
