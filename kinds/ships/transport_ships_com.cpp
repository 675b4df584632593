// A computer's transport ship on its own: it fetches riders at one of its
// owner's buildings, and while its owner attacks it lands them on a landing
// point of the stage in an enemy's zone where the enemy is weak. The step
// moves on only while the ship is idle, so each move is carried out first.
#include <algorithm>
#include <cstdint>
#include <limits>

#include "kinds/ships/transport_ships.h"
#include "world/map/map_layers.h"
#include "world/objects/char_table.h"
#include "world/objects/orders.h"
#include "world/objects/pick_random.h"
#include "world/objects/rules.h"
#include "world/record/stage.h"
#include "world/record/world.h"

namespace {

constexpr int32_t SetOutChance = 200;  // FrameRandom from here on: an empty ship goes home
constexpr int64_t PickPeriod = 200;
constexpr int64_t HomePeriod = 15;
constexpr int64_t FetchPeriod = 50;
constexpr int DefenceReach = 6;  // the 13 x 13 cells round a landing point

bool IsComputer(int32_t player) {
    return player >= 0 && player < PlayerCount && Stage.players[player].controller == PT_COM;
}

// On ticks where the sum of the cell and the frame's number is a multiple
// of the period.
bool OnBeat(int32_t cellX, int32_t cellY, int64_t period) {
    return (int64_t{cellX} + cellY + FrameRandom) % period == 0;
}

// The n-th id (0 the first) that passes the test.
template <typename Test>
int NthFitting(int n, Test fits) {
    for (int other = 1; other < CharCapacity; ++other)
        if (fits(other) && n-- == 0) return other;
    return 0;
}

template <typename Test>
int CountFitting(Test fits) {
    int count = 0;
    for (int other = 1; other < CharCapacity; ++other) count += fits(other) ? 1 : 0;
    return count;
}

}  // namespace

void TransportShip::ComLanding() {
    if (!IsComputer(owner)) return;
    switch (landingStep) {
        case LANDING_WAIT:
            if (World.comAttack == 0) break;
            if (passengerCount > 1)
                landingStep = LANDING_PICK;
            else if (FrameRandom >= SetOutChance)
                landingStep = LANDING_HOME;
            break;
        case LANDING_PICK:
            if (OnBeat(x, y, PickPeriod) && PickLanding() == 1) landingStep = LANDING_ARRIVE;
            break;
        case LANDING_ARRIVE: {
            int cellX = 0;
            int cellY = 0;
            landingStep = FindFreeTileAround(cellX, cellY) == 1 ? LANDING_UNLOAD : LANDING_PICK;
            break;
        }
        case LANDING_UNLOAD:
            SetOrderRideOut(id, SRC_AUTO);
            landingStep = LANDING_EMPTIED;
            break;
        case LANDING_EMPTIED: landingStep = passengerCount > 0 ? LANDING_PICK : LANDING_HOME; break;
        case LANDING_HOME:
            if (!OnBeat(x, y, HomePeriod) || SailHome() == 0) break;
            landingStep = LANDING_FETCH;
            [[fallthrough]];
        case LANDING_FETCH:
            if (OnBeat(x, y, FetchPeriod)) {
                int cellX = 0;
                int cellY = 0;
                landingStep = FindFreeTileAround(cellX, cellY) == 1 ? LANDING_WAIT : LANDING_HOME;
            }
            break;
        default: break;
    }
}

int TransportShip::PickLanding() {
    DropStrangers();  // the cargo's strength counts only those aboard
    const auto enemy = [&](int other) { return IsEnemyOf(id, other) != 0; };
    const int target = NthFitting(PickRandom(CountFitting(enemy)), enemy);
    const _Char* object = CharAt(target);
    if (object == nullptr) return 0;
    const int zone = GetCellBlock(object->x, object->y);
    const int64_t strength = CargoStrength();
    // The enemy's ground objects on the cells round a point, counted on each
    // cell they cover.
    const auto defence = [&](int pointX, int pointY) {
        int64_t sum = 0;
        for (int cy = pointY - DefenceReach; cy <= pointY + DefenceReach; ++cy)
            for (int cx = pointX - DefenceReach; cx <= pointX + DefenceReach; ++cx) {
                const int ground = GetGroundChar(cx, cy);
                if (const _Char* defender = CharAt(ground); defender != nullptr && IsEnemyOf(id, ground))
                    sum += defender->power;
            }
        return sum;
    };
    const int points = std::clamp(Stage.landingCount, 0, LandingCapacity);
    bool weak[LandingCapacity] = {};
    int count = 0;
    for (int i = 0; i < points; ++i) {
        const int pointX = Stage.landingX[i], pointY = Stage.landingY[i];
        weak[i] = GetCellBlock(pointX, pointY) == zone && defence(pointX, pointY) < 2 * strength;
        count += weak[i] ? 1 : 0;
    }
    int pick = PickRandom(count);
    for (int i = 0; i < points && pick >= 0; ++i) {
        if (!weak[i] || pick-- > 0) continue;
        landingX = Stage.landingX[i];
        landingY = Stage.landingY[i];
        SetOrderMove(id, landingX, landingY, SRC_AUTO);
        return 1;
    }
    return 0;
}

int TransportShip::SailHome() {
    const auto home = [&](int other) {
        const _Char* object = CharAt(other);
        return object != nullptr && object->owner == owner && object->HasFlag(CF_PRODUCER) != 0;
    };
    const _Char* building = CharAt(NthFitting(PickRandom(CountFitting(home)), home));
    if (building == nullptr) return 0;
    SetOrderMove(id, building->x, building->y, SRC_AUTO);
    return 1;
}

// Riders freed aboard are not counted.
int32_t TransportShip::CargoStrength() const {
    int64_t sum = 0;
    const int aboard = std::clamp(passengerCount, 0, CharPassengerSlots);
    for (int i = 0; i < aboard; ++i)
        if (const _Char* rider = CharAt(passengers[i])) sum += rider->power;
    return static_cast<int32_t>(std::clamp<int64_t>(sum, 0, std::numeric_limits<int32_t>::max()));
}
