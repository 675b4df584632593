// The computer owner's air transport, whenever it is idle: it looks for a
// place to land while the computer attacks, flies its riders to an enemy
// building, worker or soldier and lets them out, and goes back to one of
// its owner's unarmed buildings for more.
#include <array>
#include <cstdint>

#include "kinds/flyers/flyers.h"
#include "world/map/map_layers.h"
#include "world/objects/char_table.h"
#include "world/objects/orders.h"
#include "world/objects/pick_random.h"
#include "world/objects/rules.h"
#include "world/record/random.h"
#include "world/record/stage.h"
#include "world/record/world.h"

namespace {

// The step is kept in comStep, a saved word, so changing a number changes what an existing saved
// image means. COM_GO_HOME must stay equal to StartComStep in flyers.cpp.
enum ComTransportStep : int32_t {
    COM_LAND = 10,
    COM_PICK_RAID = 20,
    COM_ARRIVED = 30,
    COM_RIDE_OUT = 40,
    COM_EMPTIED = 50,
    COM_GO_HOME = 60,
    COM_HOME = 70,
};

constexpr int LandingSearch = 3;  // cells either way
constexpr int32_t RestChance = 1000;
// Due compares x + y + FrameRandom with these periods: at (40, 25) a FrameRandom of 135 makes 200,
// so a raid is picked on that tick. Transports on different cells therefore tend to act on
// different ticks.
constexpr int64_t RaidPeriod = 200;
constexpr int64_t HomePeriod = 15;
constexpr int64_t HomeWaitPeriod = 50;

enum class RaidClass { Building, Worker, Soldier };

bool IsComputer(int player) {
    return player >= 0 && player < PlayerCount && Stage.players[player].controller == PT_COM;
}

// The ticks a periodic step acts on, spread by where the transport is.
bool Due(int32_t x, int32_t y, int64_t period) { return (int64_t{x} + y + FrameRandom) % period == 0; }

// The classes overlap: Soldier accepts whatever is no ship, flyer or mine and is not owned by
// player 0, so a worker can fit it too.
bool FitsRaid(const _Char& object, RaidClass raid) {
    switch (raid) {
        case RaidClass::Building: return object.HasFlag(CF_PRODUCER) && object.kind != KIND_MINE;
        case RaidClass::Worker: return object.HasFlag(CF_HARVESTER);
        case RaidClass::Soldier:
            return !object.HasFlag(CF_SHIP) && !object.HasFlag(CF_FLYING) && object.kind != KIND_MINE &&
                   object.owner != 0;
    }
    return false;
}

}  // namespace

// Runs when the transport is idle, so comStep names what to do once the last order has ended.
// COM_ARRIVED, for instance, is set together with the move and acted on after it.
void _Flyer::IdleThink() {
    if (kind != KIND_AIRTRANSPORT || !IsComputer(owner)) return;
    int cellX = 0, cellY = 0;
    switch (comStep) {
        case COM_LAND: ComLandOrRest(); break;
        case COM_PICK_RAID: ComPickRaid(); break;
        // Without a free tile nearby the riders could not get out, so another raid is picked
        // instead.
        case COM_ARRIVED: comStep = FindFreeTileAround(cellX, cellY) == 1 ? COM_RIDE_OUT : COM_PICK_RAID; break;
        case COM_RIDE_OUT:
            SetOrderRideOut(id, SRC_AUTO);
            comStep = COM_EMPTIED;
            break;
        // Riders still aboard after the ride-out had no room, so they are flown to another target.
        case COM_EMPTIED: comStep = passengerCount > 0 ? COM_PICK_RAID : COM_GO_HOME; break;
        case COM_GO_HOME: ComGoHome(); break;
        case COM_HOME:
            // A free tile near home lets it settle; otherwise it looks for a building again,
            // perhaps a different one.
            if (Due(x, y, HomeWaitPeriod)) comStep = FindFreeTileAround(cellX, cellY) == 1 ? COM_LAND : COM_GO_HOME;
            break;
        default: break;
    }
}

void _Flyer::ComLandOrRest() {
    if (World.comAttack == 0) return;
    // The first fit in row order is taken, not the nearest. The area tested is a row below the
    // goal of the move because landing comes down one row. The step stays COM_LAND, so this runs
    // again after the move.
    if (landed != 1)
        for (int dy = -LandingSearch; dy <= LandingSearch; ++dy)
            for (int dx = -LandingSearch; dx <= LandingSearch; ++dx)
                if (IsBuildableArea(x + dx, y + dy + 1, 2, 2)) {
                    SetOrderMove(id, x + dx, y + dy, SRC_AUTO);
                    return;
                }
    // Two riders are enough for a raid; with one or none it stays until FrameRandom falls below
    // RestChance, then goes home.
    if (passengerCount > 1)
        comStep = COM_PICK_RAID;
    else if (FrameRandom < RestChance)
        comStep = COM_GO_HOME;
}

void _Flyer::ComPickRaid() {
    if (!Due(x, y, RaidPeriod)) return;
    // One class is drawn for each try. If no enemy fits it, the step is unchanged and a later due
    // tick draws again.
    const auto raid = static_cast<RaidClass>(Random() % 3);
    std::array<int32_t, CharCapacity> candidates{};
    int count = 0;
    for (int other = 1; other < CharCapacity; ++other) {
        const _Char* object = CharAt(other);
        if (object != nullptr && IsEnemyOf(id, other) && FitsRaid(*object, raid)) candidates[count++] = other;
    }
    const int pick = PickRandom(count);
    if (pick < 0) return;
    const _Char& target = *CharAt(candidates[pick]);
    raidX = target.x;
    raidY = target.y;
    SetOrderMove(id, raidX, raidY, SRC_AUTO);
    comStep = COM_ARRIVED;
}

void _Flyer::ComGoHome() {
    if (!Due(x, y, HomePeriod)) return;
    std::array<int32_t, CharCapacity> candidates{};
    int count = 0;
    for (int other = 1; other < CharCapacity; ++other) {
        const _Char* object = CharAt(other);
        // Producers that can attack are left out, so home is one of the owner's unarmed ones.
        if (object != nullptr && object->owner == owner && object->HasFlag(CF_PRODUCER) &&
            !object->HasFlag(CF_CAN_ATTACK))
            candidates[count++] = other;
    }
    // With nothing to go back to it stays at this step and draws nothing.
    const int pick = PickRandom(count);
    if (pick < 0) return;
    const _Char& home = *CharAt(candidates[pick]);
    SetOrderMove(id, home.x, home.y, SRC_AUTO);
    comStep = COM_HOME;
}
