// What the armed flyers let go: the bomber's stick of six bombs, the rocket
// pair of the rocket flyers and of the nuclear bomber's ordinary attack, and
// the nuclear bomber's charge and missile.
#include <cstdint>
#include <cstdlib>

#include "kinds/flyers/flyers.h"
#include "kinds/shots/projectiles.h"
#include "platform/sound.h"
#include "world/map/map_layers.h"
#include "world/objects/char_table.h"
#include "world/record/saturate.h"
#include "world/record/world.h"

namespace {

constexpr int32_t BombsPerRun = 6;
constexpr int32_t BombFall = 70;  // pixels from the bay to where a bomb lands
constexpr int32_t BayNear = 10;   // the bay's pixel offsets from the cell's corner
constexpr int32_t BayFar = 42;
constexpr int32_t RocketsPerPair = 2;
constexpr int32_t NearCells = 4;  // scatter is smaller up to here
constexpr int32_t NearScatter = 8;
constexpr int32_t FarScatter = 16;

int32_t CellCentre(int32_t cell) { return Saturate(int64_t{cell} * CellPixels + CellPixels / 2); }
int32_t CellCorner(int32_t cell, int32_t add) { return Saturate(int64_t{cell} * CellPixels + add); }

}  // namespace

// --- the salvo ------------------------------------------------------------------------

int _Flyer::SalvoTick(int32_t shots, bool& shoot) {
    shoot = false;
    if (shotsFired >= shots) {
        shotsFired = 0;
        reloadCount = 0;
        busy = 0;
        return 1;
    }
    busy = 1;
    CountUp(shotCounter);
    if (shotCounter < shotInterval) return 0;
    shotCounter = 0;
    shoot = true;
    return 0;
}

// --- the bomber ------------------------------------------------------------------------

int Bomber::IsObjectWithin(int objectId, int, int, int) {
    if (!IsCharId(objectId)) return 0;
    for (const int64_t dy : {2, 3})
        for (const int64_t dx : {0, 1})
            if (GetGroundChar(Saturate(x + dx), Saturate(y + dy)) == objectId) return 1;
    return 0;
}

int Bomber::Fire() {
    if (reloadCount < reloadTime) return 1;
    bool shoot = false;
    if (const int result = SalvoTick(BombsPerRun, shoot); !shoot) return result;
    if (shotsFired <= 0) PlayEffect(EF_BOMBDROP, SoundVolume, x, y);
    shotsFired = shotsFired < 0 ? 1 : shotsFired + 1;
    _Char::Fire();
    // The bombs leave from the bay's four corners in turn.
    const int32_t fromX = CellCorner(x, shotsFired % 2 == 1 ? BayFar : BayNear);
    const int32_t fromY = CellCorner(y, shotsFired == 1 ? BayFar : BayNear);
    SetBomb(fromX, fromY, fromX, Saturate(int64_t{fromY} + BombFall), id, power);
    return 0;
}

// --- the rocket pair ----------------------------------------------------------------------

int _Flyer::RocketPair() {
    if (reloadCount < reloadTime) return 1;
    bool shoot = false;
    if (const int result = SalvoTick(RocketsPerPair, shoot); !shoot) return result;
    CountUp(shotsFired);
    _Char::Fire();
    PlayEffect(EF_TANK, SoundVolume, x, y);
    const int64_t cells = std::abs(int64_t{goalX} - x) + std::abs(int64_t{goalY} - y);
    const PixelPoint aim = ScatteredAim(targetPixelX, targetPixelY, cells <= NearCells ? NearScatter : FarScatter);
    SetTankArrow(CellCentre(x), CellCentre(y), aim.x, aim.y, id, power, targetLayer);
    return 0;
}

int RocketFlyer::Fire() { return RocketPair(); }

// --- the nuclear bomber ----------------------------------------------------------------------

void NuclearBomber::MakeReady() { launchReady = 1; }

int NuclearBomber::Fire() { return RocketPair(); }

int NuclearBomber::IsLaunchReady() { return launchReady == 1 ? 1 : 0; }

void NuclearBomber::IdleThink() {
    // Kept through other work, spent only by a launch.
    if (charge <= NuclearChargeFull)
        ++charge;
    else
        launchReady = 1;
}

int NuclearBomber::Launch() {
    // The missile does not wait for the reload.
    bool shoot = false;
    if (const int result = SalvoTick(1, shoot); !shoot) return result;
    shotsFired = 1;
    _Char::Fire();
    const int64_t cells = std::abs(int64_t{goalX} - x) + std::abs(int64_t{goalY} - y);
    const PixelPoint aim = ScatteredAim(targetPixelX, targetPixelY, cells <= NearCells ? NearScatter : FarScatter);
    SetNuclearMissile(CellCentre(x), CellCentre(y), aim.x, aim.y, id, power);
    charge = 0;
    launchReady = 0;
    return 0;
}
