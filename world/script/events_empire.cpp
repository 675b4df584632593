// The events of the second campaign's stages: the air drop on the signal
// post of stage 14, the port taken in stage 15, the bridgehead and the
// allied waves of stage 17, the battle monks of stage 19 and the landing
// fleet of stage 20.
#include <array>

#include "world/map/map_layers.h"
#include "world/objects/char_factory.h"
#include "world/objects/orders.h"
#include "world/record/random.h"
#include "world/record/stage.h"
#include "world/script/stage_events.h"

namespace {

// Runs the scripted events of five stages, one StageEvent function for each, meant to be called
// again and again while the stage is played. Each call asks whether this is the first frame, a set
// moment or a repeating interval, and then makes units, gives orders or shows messages. Little is
// remembered between calls: stage 17 keeps its progress in World.scriptFlags, and the others read
// the situation afresh from the objects on the map. Makers may return null, so orders are given
// only to units that were really made.
struct Cell {
    int x;
    int y;
};

// --- stage 14 --------------------------------------------------------------------

constexpr DayMessage Stage14Messages[] = {{1, 0, 33120}, {2, 0, 33056}, {3, 0, 32992}};
// Shown by AirDrop itself, apart from the daily messages in the table above.
constexpr int MSG_AIR_DROP = 32928;
constexpr int Raiders = 3;
constexpr int Stage14Transports = 12;
constexpr Cell FirstTransport{8, 99};
// Columns between neighbouring transports: the twelve start at x = 8, 11, 14 and so on up to 41,
// all in row 99.
constexpr int TransportSpacing = 3;
// Where each transport of the raid puts its troops down, in the order the
// transports are made.
constexpr Cell DropCells[Stage14Transports] = {{16, 48}, {19, 48}, {22, 48}, {25, 48}, {16, 52}, {19, 52},
                                               {22, 52}, {25, 48}, {16, 56}, {19, 56}, {22, 56}, {25, 48}};
constexpr UnitMaker RaidTroops[] = {CreateTank2, CreateGunner2, CreateHorseman2, CreateCannonTank2};
constexpr Cell SignalPost{21, 17};

void AirDrop() {
    ShowMessage(MSG_AIR_DROP);
    // The same index picks the starting column and the drop cell, so a transport that cannot be
    // made leaves its own cell unused and does not shift the others.
    for (int i = 0; i < Stage14Transports; ++i) {
        _Char* transport = MakeCarrier(CreateAirTransport2, FirstTransport.x + TransportSpacing * i, FirstTransport.y,
                                       Raiders, RaidTroops, 0, 0);
        if (transport == nullptr) continue;
        transport->scripted = 1;
        SetOrderDrop(transport->id, DropCells[i].x, DropCells[i].y, SRC_COMMAND);
    }
}

}  // namespace

// The drop comes at IsMoment(4, 1) and player 2's armed units are called to the post at
// IsMoment(4, 12). The sweep at the end repeats, because troops become free to march only after
// they have landed.
void StageEvent14() {
    ShowDayMessages(Stage14Messages);
    if (IsMoment(4, 1)) AirDrop();
    if (IsMoment(4, 12))
        ForEachOnMap([](const _Char& o) {
            if (o.owner == 2 && IsArmedUnit(o)) SetOrderMove(o.id, SignalPost.x, SignalPost.y, SRC_COMMAND);
        });
    // What has landed marches on the post; transports still loaded drop.
    if (IsEvery(100))
        ForEachOnMap([](const _Char& o) {
            // The sweep takes in all idle objects of player 3, not just the raid's. Leaving busy
            // ones alone keeps it from cutting short a drop, a march or a fight.
            if (o.owner != Raiders || !IsIdle(o)) return;
            // Fighters are sorted out first, so the second branch is for carriers that cannot
            // attack. A carrier still loaded is sent to the first drop cell, {16, 48}, whichever
            // cell it had at the start; an empty one gets no order.
            if (o.HasFlag(CF_CAN_ATTACK))
                SetOrderMove(o.id, SignalPost.x, SignalPost.y, SRC_AUTO);
            else if (o.passengerCount > 0)
                SetOrderDrop(o.id, DropCells[0].x, DropCells[0].y, SRC_COMMAND);
        });
}

// --- stage 15 --------------------------------------------------------------------

namespace {

constexpr int PortOwner = 3;
constexpr int Vanguard = 2;
// A map block as GetCellBlock numbers them, not a player, although it equals Vanguard.
constexpr int PortZone = 2;
constexpr Cell TransportsGo{90, 50};
// Where the vanguard's workers put up towers round the port.
constexpr Cell TowerSites[] = {{39, 45}, {40, 49}, {47, 62}, {52, 60}, {55, 55},
                               {58, 51}, {54, 44}, {50, 40}, {45, 41}};

// Turns a failed creation into id 0, so the set-up can go on without a null check at each
// defender. Object ids are scanned from 1 in FortifyPort.
int IdOf(const _Char* object) { return object != nullptr ? object->id : 0; }

// The port as the enemy holds it, and the vanguard that comes to take it.
void SetUpPort() {
    MakeBuilding(CreateHq1, 45, 51, PortOwner);
    MakeBuilding(CreateShipyard1, 43, 56, PortOwner);
    // The defenders have to be made before the attackers, whose orders need these ids.
    const int tower = IdOf(MakeBuilding(CreateGuardTower1, 40, 52, PortOwner));
    MakeBuilding(CreateFireHouse1, 50, 54, PortOwner);
    const int archer = IdOf(MakeUnit(CreateArcher1, 48, 57, PortOwner));
    const int gunner = IdOf(MakeUnit(CreateGunner1, 42, 47, PortOwner));

    for (const Cell c : {Cell{41, 55}, Cell{45, 55}})
        if (const _Char* transport = MakeUnit(CreateAirTransport2, c.x, c.y, Vanguard))
            SetOrderMove(transport->id, TransportsGo.x, TransportsGo.y, SRC_AUTO);
    // The target is an object id, not a cell: two attackers go for the tower, one for the archer
    // and one for the gunner.
    struct Attack {
        UnitMaker make;
        Cell at;
        int target;
    };
    for (const Attack& a : {Attack{CreateArcher2, {48, 57}, tower}, Attack{CreateTank2, {49, 56}, tower},
                            Attack{CreateGunner2, {51, 56}, archer}, Attack{CreateGunner2, {48, 55}, gunner}})
        if (const _Char* unit = MakeUnit(a.make, a.at.x, a.at.y, Vanguard))
            SetOrderAttackObject(unit->id, a.target, SRC_COMMAND);
    // Unlike an attack, a conquest is ordered by cell. The goals are the cells where the shipyard
    // and the fire house were made, and for the headquarters the cell one row below.
    struct Conquest {
        Cell at;
        Cell goal;  // the shipyard, the headquarters, the fire house
    };
    for (const Conquest& c : {Conquest{{50, 57}, {43, 56}}, Conquest{{50, 58}, {45, 52}}, Conquest{{50, 58}, {50, 54}}})
        if (const _Char* conqueror = MakeUnit(CreateConqueror2, c.at.x, c.at.y, Vanguard))
            SetOrderConquer(conqueror->id, c.goal.x, c.goal.y, SRC_COMMAND);
}

// The vanguard's last worker in the port puts up a tower; without one, its
// headquarters there trains one.
void FortifyPort() {
    const _Char* worker = nullptr;
    const _Char* hq = nullptr;
    // The scan does not stop at the first match, so the worker and the headquarters with the
    // highest ids are the ones kept.
    for (int id = 1; id < CharCapacity; ++id) {
        const _Char* o = CharAt(id);
        if (o == nullptr || o->owner != Vanguard || GetCellBlock(o->x, o->y) != PortZone) continue;
        if (o->kind == KIND_FARMER) worker = o;
        if (o->kind == KIND_HQ) hq = o;
    }
    // Training is ordered only while the headquarters is idle, so a later call does not order
    // another farmer on top of one in training. With neither worker nor headquarters in the block,
    // nothing happens.
    if (worker == nullptr) {
        if (hq != nullptr && IsIdle(*hq)) SetOrderTrainFarmer(hq->id, SRC_COMMAND);
        return;
    }
    // Only the worker that was kept is asked: while it is busy no tower is ordered, even if
    // another stands idle.
    if (!IsIdle(*worker)) return;
    // Read once, so that site and kind come from the same number. With nine sites, 13 gives 13 % 9
    // = 4, the site {55, 55}, and being odd, a guard tower. As nine is odd, each site can get
    // either kind.
    const int c = FrameRandom;
    const Cell site = TowerSites[c % static_cast<int>(std::size(TowerSites))];
    if (c % 2 == 0)
        SetOrderBuildCannonTower(worker->id, site.x, site.y, SRC_COMMAND);
    else
        SetOrderBuildGuardTower(worker->id, site.x, site.y, SRC_COMMAND);
}

}  // namespace

void StageEvent15() {
    if (IsFirstFrame()) SetUpPort();
    if (IsEvery(300)) FortifyPort();
}

// --- stage 17 --------------------------------------------------------------------

namespace {

constexpr int EnemyCamp = 5;
constexpr int Allies = 6;
constexpr int LastWave = 4;
// A wave may come only at steps of the day divisible by this.
constexpr int WaveSteps = 5;
constexpr int MSG_WAVE_COMES = 33504;
constexpr Cell ArmyGoes{40, 48};
constexpr Cell WaveLands{46, 75};
constexpr Cell EmptyShipsGo{99, 32};
// Empty ships are taken off from this column on. Their goal, column 99, lies beyond it, so they
// pass the limit before they arrive.
constexpr int ShipsLeaveColumn = 98;
constexpr Cell WaveShips[] = {{39, 98}, {42, 98}, {45, 98}, {48, 98}};
constexpr UnitMaker WaveTroops[] = {CreateSamTank, CreateHorseman, CreateGunner, CreateArcher, CreateCannonTank};
constexpr RevealGrid Stage17Reveals[] = {{86, 94, 4, 81, 89, 4, 7}};

// The bounds are inclusive, 14 columns by 12 rows. The bridgehead counts as won once no producer
// of EnemyCamp is left inside.
bool IsInCamp(const _Char& o) { return o.x >= 86 && o.x <= 99 && o.y >= 79 && o.y <= 90; }

// How much the allies would rather strike an owner's works.
int TargetRank(int owner) {
    switch (owner) {
        case 4: return 3;
        case 2: return 2;
        case 3: return 1;
        default: return 0;
    }
}

// Owners who are allied to player 1 are passed over. The comparison with >= lets a later object
// replace one of equal rank: with works of players 3, 4, 2 and 4 in walk order, the last one is
// chosen. Rank 0 is still a target when nothing better stands.
const _Char* AlliesTarget() {
    const _Char* target = nullptr;
    ForEachOnMap([&target](const _Char& o) {
        if (!o.HasFlag(CF_PRODUCER) || IsAllied(1, o.owner) != 0) return;
        if (target == nullptr || TargetRank(o.owner) >= TargetRank(target->owner)) target = &o;
    });
    return target;
}

void SteerAllies() {
    const _Char* target = AlliesTarget();
    // Switches loaded ships between two orders from call to call: frame 300 leaves 100 and means
    // unloading, frame 400 leaves 0 and means sailing on.
    const bool oddHundred = World.frame % 200 != 0;
    ForEachOnMap([target, oddHundred](_Char& o) {
        if (o.owner != Allies) return;
        if (o.kind == KIND_TRANSPORTSHIP) {
            if (o.passengerCount == 0) {
                // An empty ship up to column 97 is sent towards the edge again on each pass; from
                // 98 on it is removed.
                if (o.x <= ShipsLeaveColumn - 1) {
                    SetOrderMove(o.id, EmptyShipsGo.x, EmptyShipsGo.y, SRC_COMMAND);
                } else {
                    o.hp = 0;
                    o.action = ACTION_REMOVE;
                }
            } else if (o.action != ACTION_MOVE) {
                // A loaded ship that has stopped tries to unload on one pass and heads for the
                // landing place on the other, so one that stopped where it cannot unload is not
                // stuck there.
                if (oddHundred)
                    SetOrderRideOut(o.id, SRC_COMMAND);
                else
                    SetOrderMove(o.id, WaveLands.x, WaveLands.y, SRC_COMMAND);
            }
        } else if (IsIdle(o) && target != nullptr) {
            // The target is looked up anew on each call, so idle troops turn to another work once
            // the old one has fallen. With none left they stay where they are.
            SetOrderMove(o.id, target->x, target->y, SRC_COMMAND);
        }
    });
}

}  // namespace

void StageEvent17() {
    if (IsFirstFrame()) RevealGrids(Stage17Reveals);
    int32_t& bridgehead = World.scriptFlags[FLAG_BRIDGEHEAD];
    // The search over the map comes last, so it runs only on the interval and only until the flag
    // is set. The flag then makes the march a single event.
    if (bridgehead == 0 && IsEvery(100) && FirstOnMap([](const _Char& o) {
                                               return o.owner == EnemyCamp && o.HasFlag(CF_PRODUCER) && IsInCamp(o);
                                           }) == nullptr) {
        bridgehead = 1;
        ForEachOnMap([](const _Char& o) {
            if (IsEnemyOfLocal(o) && IsArmedUnit(o)) SetOrderMove(o.id, ArmyGoes.x, ArmyGoes.y, SRC_COMMAND);
        });
    }
    int32_t& waves = World.scriptFlags[FLAG_WAVES_COME];
    // The dayTick test picks one tick out of the step; without it the remaining waves could follow
    // each other within a single step. If the bridgehead falls in step 7, the next step that
    // passes is 10.
    if (bridgehead != 0 && waves < LastWave && World.dayStep % WaveSteps == 0 && World.dayTick == 0) {
        ShowMessage(MSG_WAVE_COMES);
        // Counted before the ships are made, so a wave whose ships fail still uses up one of the
        // four.
        ++waves;
        for (const Cell c : WaveShips)
            if (const _Char* ship = MakeCarrier(CreateTransportShip1, c.x, c.y, Allies, WaveTroops, 1, 1))
                SetOrderMove(ship->id, WaveLands.x, WaveLands.y, SRC_COMMAND);
    }
    if (IsEvery(100)) SteerAllies();
}

// --- stage 19 --------------------------------------------------------------------

namespace {

constexpr uint32_t MonkRaidFrames = 3500;
constexpr int RaidSources = 600;
constexpr UnitMaker Monks[] = {CreateWarBuda1, CreateWarBuda1, CreateWarBuda1};

void SendMonks() {
    std::array<int, RaidSources> sources{};
    int count = 0;
    ForEachOnMap([&](const _Char& o) {
        // Unfinished buildings do not count as a source.
        if (o.kind == KIND_AIRMAKER && o.buildPercent == 100 && IsEnemyOfLocal(o))
            sources[static_cast<size_t>(count++)] = o.id;
    });
    // Ends on the last work of player 3 if there is one, otherwise on the last allied work found.
    // With owners 1, 3, 1, 3 in walk order, the second 3 is kept. Mines are left out.
    const _Char* target = nullptr;
    ForEachOnMap([&target](const _Char& o) {
        if (!o.HasFlag(CF_PRODUCER) || o.kind == KIND_MINE || IsAllied(World.localPlayer, o.owner) != 1) return;
        // Once the ally's works are found, only they are struck.
        if (target == nullptr || target->owner != 3 || o.owner == 3) target = &o;
    });
    // Has to come before the draw, since a remainder by a count of 0 is undefined.
    if (count == 0 || target == nullptr) return;
    const _Char* source = CharAt(sources[static_cast<size_t>(Random() % count)]);
    if (source == nullptr) return;
    // The transport appears at the chosen building and belongs to its owner, so the raid visibly
    // starts from there.
    if (const _Char* transport = MakeCarrier(CreateAirTransport1, source->x, source->y, source->owner, Monks, 0, 0))
        SetOrderDrop(transport->id, target->x, target->y, SRC_COMMAND);
}

}  // namespace

void StageEvent19() {
    if (IsEvery(MonkRaidFrames)) SendMonks();
}

// --- stage 20 --------------------------------------------------------------------

namespace {

constexpr Cell LandingFleet[] = {{121, 126}, {124, 126}, {127, 126}};
constexpr UnitMaker LandingArmy[] = {CreateFarmer, CreateHorseman, CreateGunner, CreateArcher, CreateCannonTank};

}  // namespace

// Acts on the first frame alone, or the fleet would be made again on every call. The ships belong
// to player 1 and get no orders here, so the returned pointers are not needed.
void StageEvent20() {
    if (!IsFirstFrame()) return;
    for (const Cell c : LandingFleet) MakeCarrier(CreateTransportShip1, c.x, c.y, 1, LandingArmy, 1, 1);
}
