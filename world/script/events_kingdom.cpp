// The events of the first campaign's stages: the bombers of stage 6, the
// shipyards and the fleet of stage 7, the besieged headquarters of stage 9,
// the siege of stage 12 and the six lords landing in stage 13.
#include <array>

#include "world/map/map_layers.h"
#include "world/objects/char_factory.h"
#include "world/objects/orders.h"
#include "world/record/random.h"
#include "world/record/stage.h"
#include "world/script/stage_events.h"

namespace {

// Runs the scripted events of the first campaign, with one StageEvent function per stage that is
// meant to be called repeatedly during play. Each call tests for the first frame, a set moment or
// an interval, and then reveals ground, makes units, steers them or raises the computer players'
// quotas. What must outlast a call is kept in World: scriptFlags for events that happen once,
// scriptTransports for the lords' ships. The scripted mark on a unit tells later sweeps which
// units are still the script's to handle.
struct Cell {
    int x;
    int y;
};

constexpr int MSG_BOMBERS_COME = 33248;
constexpr int MSG_FLEET_COMES = 33504;

// --- stage 6 ---------------------------------------------------------------------

constexpr DayMessage Stage6Messages[] = {{2, 0, 33696}, {3, 0, 33760}};
constexpr RevealGrid Stage6Reveals[] = {{5, 14, 1, 5, 12, 1, 7}};
// The bombers come in over the south-east corner.
constexpr Cell BomberCells[] = {{104, 119}, {107, 119}, {110, 119}, {113, 119}, {116, 119}, {119, 119},
                                {119, 116}, {119, 113}, {119, 110}, {119, 107}, {119, 104}};
constexpr Cell BomberHome{110, 110};
// Works beyond this many, in walk order, are never drawn as targets.
constexpr int MaxBomberTargets = 100;

// A wave of ready nuclear bombers for the local player, each sent against
// one of the enemy's works drawn at random: the first wave spares the heavy
// works, the second strikes only them.
void SendBombers(bool heavyWorks) {
    ShowMessage(MSG_BOMBERS_COME);
    std::array<int, MaxBomberTargets> targets{};
    int count = 0;
    ForEachOnMap([&](const _Char& o) {
        // The limit is tested first, so the array cannot overrun however many works player 3 has.
        if (count == MaxBomberTargets || o.owner != 3 || !o.HasFlag(CF_PRODUCER) || o.kind == KIND_MINE) return;
        // Comparing the two truth values serves both waves: with false it takes everything but the
        // heavy makers, with true only those.
        if ((o.kind == KIND_HEAVYMAKER) == heavyWorks) targets[static_cast<size_t>(count++)] = o.id;
    });
    for (const Cell c : BomberCells) {
        _Char* bomber = MakeUnit(CreateNuclearBomber, c.x, c.y, World.localPlayer);
        if (bomber == nullptr) continue;
        // StageEvent6 finds the script's bombers by this mark and clears it when they turn home.
        bomber->scripted = 1;
        bomber->MakeReady();
        // Tested after the bomber is made, so the player gets the whole wave even when there is
        // nothing to strike. It also keeps the remainder below from dividing by zero.
        if (count == 0) continue;
        // Each bomber draws for itself, so several may get the same target. With 4 targets a draw
        // of 10 gives 2, the third one listed.
        const int pick = Random() % count;
        const _Char* target = CharAt(targets[static_cast<size_t>(pick)]);
        if (target != nullptr) SetOrderNuclear(bomber->id, target->x, target->y, SRC_COMMAND);
    }
}

}  // namespace

void StageEvent6() {
    // The anti-air carts hold their posts.
    if (IsFirstFrame())
        ForEachOnMap([](_Char& o) {
            // Marks the carts that stand on the map at the start; any that player 2 builds later
            // stay unmarked.
            if (o.kind == KIND_SAMTANK && o.owner == 2) o.scripted = 1;
        });
    ShowDayMessages(Stage6Messages);
    if (IsMoment(5, 0)) {
        _Player& second = Stage.players[2];
        // Player 2's quotas grow from whatever the stage has set, while three of player 3's are
        // fixed at 6 below. A tank quota of 4 thus becomes 7 for player 2 and 6 for player 3.
        for (const int kind : {KIND_TANK, KIND_CANNONTANK, KIND_HORSEMAN, KIND_SAMTANK}) second.quota[kind] += 3;
        _Player& third = Stage.players[3];
        third.quota[KIND_HORSEMAN] += 3;
        for (const int kind : {KIND_TANK, KIND_CANNONTANK, KIND_SAMTANK}) third.quota[kind] = 6;
    }
    if (IsFirstFrame()) RevealGrids(Stage6Reveals);
    // Bombers that have dropped their missile fly home and are the
    // player's again.
    if (IsEvery(100))
        ForEachOnMap([](_Char& o) {
            if (o.kind != KIND_NUCLEARBOMBER || o.owner != World.localPlayer || o.scripted != 1) return;
            // Still has its missile, so the attack order stands.
            if (o.IsLaunchReady() != 0) return;
            // Clearing the mark makes the flight home a single order; otherwise later sweeps would
            // call the bomber back from wherever the player had sent it.
            o.scripted = 0;
            SetOrderMove(o.id, BomberHome.x, BomberHome.y, SRC_COMMAND);
        });
    // Comes after the sweep above, so bombers made in this call are not looked at until a later
    // one.
    if (World.frame == 100) SendBombers(false);
    if (IsMoment(4, 1)) SendBombers(true);
}

// --- stage 7 ---------------------------------------------------------------------

namespace {

constexpr Cell Stage7Yards[] = {{11, 95}, {40, 110}};
constexpr RevealGrid Stage7Reveals[] = {{2, 38, 4, 99, 115, 4, 7}};
constexpr Cell Stage7Warships[] = {{1, 119}, {4, 119}, {1, 115}};
constexpr UnitMaker LandingParty[] = {CreateFarmer, CreateHorseman, CreateGunner, CreateArcher, CreateCannonTank};

// Looks at what stands on the cell now. A yard that is destroyed, captured or replaced by another
// kind of building no longer counts, so the player may win it in any of these ways.
bool IsEnemyYard(Cell c) {
    const _Char* yard = GroundObjectAt(c.x, c.y);
    return yard != nullptr && yard->kind == KIND_SHIPYARD && yard->owner == 3;
}

}  // namespace

void StageEvent7() {
    if (IsFirstFrame()) {
        for (const Cell c : Stage7Yards) MakeBuilding(CreateShipyard2, c.x, c.y, 3);
        RevealGrids(Stage7Reveals);
        // The yards are first checked on a later call than the one that places them.
        return;
    }
    int32_t& reinforced = World.scriptFlags[FLAG_REINFORCED];
    // Both yards must be gone, and the flag lets the fleet come only once, even if player 3 builds
    // on one of the cells again.
    if (reinforced != 0 || IsEnemyYard(Stage7Yards[0]) || IsEnemyYard(Stage7Yards[1])) return;
    reinforced = 1;
    ShowMessage(MSG_FLEET_COMES);
    // The reinforcements belong to player 1 and are given no orders here.
    for (const Cell c : Stage7Warships) MakeUnit(CreateHeavyWarShip1, c.x, c.y, 1);
    MakeCarrier(CreateTransportShip1, 1, 110, 1, LandingParty, 1, 1);
}

// --- stage 9 ---------------------------------------------------------------------

namespace {

constexpr DayMessage Stage9Messages[] = {{3, 0, 34016}, {4, 0, 33952}, {5, 0, 33888}, {6, 0, 33824}};
constexpr Cell Stage9Fleet[] = {{1, 68}, {3, 68}, {5, 68}, {1, 71}, {3, 71}, {5, 71},
                                {63, 1}, {65, 1}, {67, 1}, {63, 4}, {65, 4}, {67, 4}};
// Three waves of twelve ships, so up to 36 warships for player 3.
constexpr int Stage9WaveSteps[] = {1, 6, 11};
constexpr int Stage9ArmyZone = 5;

}  // namespace

void StageEvent9() {
    ShowDayMessages(Stage9Messages);
    for (const int step : Stage9WaveSteps)
        if (IsMoment(7, step))
            for (const Cell c : Stage9Fleet) MakeUnit(CreateHeavyWarShip1, c.x, c.y, 3);
    // The allied fleet goes for the enemy's works.
    if (IsEvery(200))
        if (const _Char* target = FirstOnMap([](const _Char& o) { return o.owner == 2 && o.HasFlag(CF_PRODUCER); })) {
            // The whole fleet gets one target, the first producer of player 2 in walk order. Once
            // it falls, a later pass finds the next.
            const int targetId = target->id;
            ForEachOnMap([targetId](const _Char& o) {
                // Ships already attacking are left to finish their fight.
                if (o.owner == 3 && o.HasFlag(CF_CAN_ATTACK) && o.action != ACTION_ATTACK)
                    SetOrderAttackObject(o.id, targetId, SRC_COMMAND);
            });
        }
    // The enemy army in the north marches on the player.
    if (IsEvery(100))
        if (const _Char* anchor =
                FirstOnMap([](const _Char& o) { return o.owner == World.localPlayer && Counts(o); })) {
            // The first of the local player's objects that Counts accepts is the goal of the
            // march.
            const int x = anchor->x, y = anchor->y;
            ForEachOnMap([x, y](const _Char& o) {
                // There is no test for idleness, so the march is ordered again on each pass and
                // follows the goal if it moves or is lost.
                if (o.owner == 2 && Counts(o) && o.HasFlag(CF_CAN_ATTACK) && GetCellBlock(o.x, o.y) == Stage9ArmyZone)
                    SetOrderMove(o.id, x, y, SRC_AUTO);
            });
        }
}

// --- stage 12 --------------------------------------------------------------------

namespace {

constexpr RevealGrid Stage12Reveals[] = {{57, 57, 1, 82, 82, 1, 7},
                                         {61, 61, 1, 87, 87, 1, 7},
                                         {64, 64, 1, 92, 92, 1, 7},
                                         {67, 67, 1, 96, 96, 1, 7},
                                         {70, 70, 1, 110, 110, 1, 7}};
constexpr DayMessage Stage12Messages[] = {{3, 0, 34336}, {5, 0, 34272}, {7, 0, 34208}, {8, 0, 34144}, {9, 0, 34080}};
constexpr int BesiegedPlayer = 5;

}  // namespace

void StageEvent12() {
    if (IsFirstFrame()) RevealGrids(Stage12Reveals);
    ShowDayMessages(Stage12Messages);
    int32_t& siege = World.scriptFlags[FLAG_SIEGE];
    // Nothing here clears the flag again, so the siege lasts for the rest of the stage. It is set
    // before the test below, so the first orders can go out in the same call.
    if (IsMoment(10, 1)) siege = 1;
    if (siege == 0 || !IsEvery(200)) return;
    const _Char* castle = FirstOnMap([](const _Char& o) { return o.owner == BesiegedPlayer && o.kind == KIND_HQ; });
    // Once the headquarters has fallen, no further marches are ordered.
    if (castle == nullptr) return;
    const int x = castle->x, y = castle->y;
    ForEachOnMap([x, y](const _Char& o) {
        // Only idle units are sent, so those fighting on the way are not pulled off.
        if (IsEnemyOfLocal(o) && IsArmedUnit(o) && IsIdle(o)) SetOrderMove(o.id, x, y, SRC_AUTO);
    });
}

// --- stage 13 --------------------------------------------------------------------

namespace {

constexpr RevealGrid Stage13Reveals[] = {{63, 67, 1, 15, 26, 1, 7}, {89, 117, 4, 1, 25, 4, 7}};

// Both transports of a lord share one landing place. The row in Lords is the player number less
// FirstLord: player 4 uses row 2, starts at {65, 20} and {63, 22} and lands at {82, 39}.
struct Lord {
    Cell transports[2];
    Cell landing;
};
// Players 2 to 7 in order.
constexpr Lord Lords[] = {
    {{{65, 15}, {63, 17}}, {27, 90}}, {{{70, 15}, {68, 17}}, {36, 31}}, {{{65, 20}, {63, 22}}, {82, 39}},
    {{{70, 20}, {68, 22}}, {45, 55}}, {{{65, 25}, {63, 27}}, {71, 86}}, {{{70, 25}, {68, 27}}, {90, 94}},
};
constexpr int FirstLord = 2;
constexpr UnitMaker LordsArmy[] = {CreateFarmer1, CreateTank1, CreateHorseman1, CreateSamTank, CreateCannonTank1};
constexpr Cell EmptyTransportsGo{105, 19};
constexpr Cell BombersLeave{1, 117};
// The bombers' goal lies in row 117, beyond this limit, so they cross it before they arrive.
constexpr int BomberExitRow = 115;
constexpr Cell BomberBase{117, 1};
// Bombers come on days before this one; on the day itself the other players' fleet quotas rise
// instead.
constexpr int LastBomberDay = 7;

void LandLords() {
    for (int p = FirstLord; p < FirstLord + static_cast<int>(std::size(Lords)); ++p) {
        const Lord& lord = Lords[p - FirstLord];
        int32_t* remembered = World.scriptTransports[p - FirstLord];
        for (int t = 0; t < 2; ++t) {
            const Cell c = lord.transports[t];
            const _Char* ship = MakeCarrier(CreateTransportShip1, c.x, c.y, p, LordsArmy, 0, 0);
            // The id is stored under the lord's row for SteerTransports, with 0 for a ship that
            // could not be made.
            remembered[t] = ship != nullptr ? ship->id : 0;
            if (ship != nullptr) SetOrderGoto(ship->id, lord.landing.x, lord.landing.y, SRC_COMMAND);
        }
    }
}

// Loaded transports keep on for their landing; empty ones sail off.
void SteerTransports() {
    for (int row = 0; row < static_cast<int>(std::size(Lords)); ++row)
        for (int32_t& id : World.scriptTransports[row]) {
            const _Char* ship = CharAt(id);
            // An id may have passed to another object since the ship was lost, so owner and kind
            // are checked as well. The ship is read only after IsCharOnMap has accepted the id.
            if (!IsCharOnMap(id) || ship->owner != FirstLord + row || ship->kind != KIND_TRANSPORTSHIP) continue;
            if (ship->passengerCount == 0) {
                SetOrderMove(ship->id, EmptyTransportsGo.x, EmptyTransportsGo.y, SRC_COMMAND);
                // The loop holds a reference, so this clears the entry in World and the ship is
                // sent off only once.
                id = 0;
            } else if (ship->action != ORDER_GOTO) {
                // The landing is taken from the same row as in LandLords, so a ship that was
                // diverted returns to its first goal.
                const Cell landing = Lords[row].landing;
                SetOrderGoto(ship->id, landing.x, landing.y, SRC_COMMAND);
            }
        }
}

// The player's bombers leave the map at its south-west corner.
void SendBombersOff() {
    ForEachOnMap([](_Char& o) {
        // The mark keeps the player's own bombers out of this.
        if (o.kind != KIND_NUCLEARBOMBER || o.scripted != 1) return;
        // Removal starts at row 116. New bombers appear in row 1, so they are not caught by it.
        if (o.y > BomberExitRow) {
            o.hp = 0;
            o.action = ACTION_REMOVE;
        } else if (IsIdle(o)) {
            SetOrderMove(o.id, BombersLeave.x, BombersLeave.y, SRC_COMMAND);
        }
    });
}

// SendBomber uses this test both to count the targets and to pick one; the two passes must agree,
// or the number drawn could run past the last target.
bool IsBomberTarget(const _Char& o) {
    return IsEnemyOfLocal(o) && o.HasFlag(CF_PRODUCER) &&
           (o.kind == KIND_HEAVYMAKER || o.kind == KIND_BARRACK || o.kind == KIND_SHIPYARD);
}

void SendBomber() {
    int count = 0;
    ForEachOnMap([&count](const _Char& o) { count += IsBomberTarget(o); });
    // Unlike in stage 6, no bomber is made when there is nothing to strike.
    if (count == 0) return;
    _Char* bomber = MakeUnit(CreateNuclearBomber, BomberBase.x, BomberBase.y, World.localPlayer);
    if (bomber == nullptr) return;
    bomber->scripted = 1;
    bomber->MakeReady();
    int pick = FrameRandom % count;
    // The number is lowered only at real targets, because && skips that part for other objects.
    // With 5 targets and a draw of 12, pick starts at 2, passes two targets and stops at the
    // third.
    const _Char* target = FirstOnMap([&pick](const _Char& o) { return IsBomberTarget(o) && pick-- == 0; });
    if (target != nullptr) SetOrderNuclear(bomber->id, target->x, target->y, SRC_COMMAND);
}

}  // namespace

// The landing comes before the steering, so the ships' ids are already stored when SteerTransports
// first reads them.
void StageEvent13() {
    if (IsFirstFrame()) {
        RevealGrids(Stage13Reveals);
        LandLords();
    }
    if (IsEvery(10)) SteerTransports();
    if (IsEvery(100)) SendBombersOff();
    if (IsEvery(1500) && World.day < LastBomberDay) SendBomber();
    // From the seventh day the lords build fleets of their own.
    if (IsMoment(LastBomberDay, 1))
        for (int p = 0; p < PlayerCount; ++p) {
            // Every other player slot gets the raise, not only the lords.
            if (p == World.localPlayer) continue;
            int32_t* quota = Stage.players[p].quota;
            ++quota[KIND_SHIPYARD];
            // Only a quota of 0 is lifted to 1, so a larger one set by the stage is kept.
            for (const int kind : {KIND_HEAVYWARSHIP, KIND_LIGHTWARSHIP})
                if (quota[kind] == 0) quota[kind] = 1;
        }
}
