// A vehicle's fight: the approach with the turret along the hull, the
// range test, aiming the turret while the hull stands, and the salvo.
#include <algorithm>
#include <array>
#include <cstdlib>

#include "kinds/shots/projectiles.h"
#include "kinds/vehicles/vehicles.h"
#include "kinds/vehicles/vehicles_turning.h"
#include "platform/display.h"
#include "platform/sound.h"
#include "world/objects/char_factory.h"
#include "world/objects/char_table.h"
#include "world/objects/orders.h"
#include "world/objects/rules.h"
#include "world/objects/search_metrics.h"
#include "world/record/map_size.h"
#include "world/record/saturate.h"

namespace {

// Muzzle offsets from the cell centre by turret direction.
constexpr std::array<int32_t, 16> RocketDx{0, -5, -22, -22, -22, -22, -22, -5, 0, 5, 22, 22, 22, 22, 22, 5};
constexpr std::array<int32_t, 16> RocketDy{22, 22, 22, 5, 0, -5, -22, -22, -22, -22, -22, -5, 0, 5, 22, 22};
constexpr std::array<int32_t, 16> CannonDx = RocketDx;
constexpr std::array<int32_t, 16> CannonDy{22, 22, 14, 5, -8, -5, -22, -22, -22, -22, -22, -5, -8, 5, 14, 22};

// The neighbouring cell a turret direction points to, by pairs of
// directions from south round through west.
struct Neighbour {
    int dx;
    int dy;
};
constexpr std::array<Neighbour, 8> GunNeighbour{{{0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}}};

constexpr int32_t NearCells = 4;       // the close spread up to here
constexpr int32_t AimFromPixels = 24;  // the point the range test aims from, in the own cell
constexpr int32_t TurretTurn = 4;      // the gun's kick after a shot: a quarter round

constexpr int32_t Modulo16(int64_t value) { return static_cast<int32_t>(((value % 16) + 16) % 16); }

int32_t CellCentre(int64_t cell) { return Saturate(cell * CellPixels + CellPixels / 2); }

}  // namespace

// --- the turret ------------------------------------------------------------------------

int _Tank::TurretStep(int32_t direction) {
    CountUp(turretTurnCount);
    if (turretTurnCount < turretTurnPeriod) return 0;
    turretTurnCount = 0;
    if (direction < 0) return 0;
    int answer = 0;
    if (turretDirection == direction)
        answer = 1;
    else
        turretDirection = StepDirection16(turretDirection, direction);
    ShowTurret();
    return answer;
}

int _Tank::TurretAim(int32_t direction) { return TurretStep(Modulo16(direction)); }

int _Tank::TurretFollowHull(int32_t hullFacing) { return TurretStep(DirectionOfFacing(hullFacing)); }

// Directions 9-15 are the pictures of 7-1 mirrored.
void _Tank::ShowTurret() {
    const int32_t d = Modulo16(turretDirection);
    const bool west = d <= 8;
    turretFrame = Saturate(int64_t{firstTurretFrame} + (west ? d : 16 - d));
    turretMirrored = west ? 0 : 1;
}

// --- the attack ------------------------------------------------------------------------

int _Tank::AttackStep() {
    switch (step) {
        case TANK_APPROACH:
            TurretFollowHull(facing);
            // It never fires at the ground: the drive there is all.
            ApproachTarget(TANK_RANGE_TEST);
            break;
        case TANK_RANGE_TEST: {
            _Char* const found = RangeTestTarget(TANK_APPROACH);
            if (found == nullptr) break;
            _Char& target = *found;
            if (IsObjectWithin(targetId, x, y, CellReach(range))) {
                wasInRange = 1;
                // Friends and the neutral player are never shot at.
                if (IsAllied(target.owner, owner)) {
                    SetOrderStop(id, SRC_AUTO);
                    break;
                }
                animStep = 0;
                TakeAimAt(target);
                const int32_t fromX = Saturate(int64_t{x} * CellPixels + AimFromPixels);
                const int32_t fromY = Saturate(int64_t{y} * CellPixels + AimFromPixels);
                wantedFacing = GetDirection16(fromX, fromY, targetPixelX, targetPixelY);
                step = TANK_AIM;
                break;
            }
            // An automatic attack gives up a target that got away after it
            // had been in range, unless either side could still reach the
            // other; a commanded one chases it anywhere. Unlike the common
            // chase, any range memory but 1 chases, so it is not shared.
            if (actionSource != SRC_COMMAND && wasInRange == 1 &&
                !IsObjectWithin(targetId, x, y, CellReach(std::max(range, target.range)))) {
                SetOrderStop(id, SRC_AUTO);
                break;
            }
            step = TANK_APPROACH;
            MoveTo(target.x, target.y);
            break;
        }
        case TANK_AIM:
            if (TurretAim(wantedFacing) == 1) step = TANK_FIRE;
            break;
        case TANK_FIRE:
            if (Fire() == 1) step = TANK_RANGE_TEST;
            break;
        default: break;
    }
    return 1;
}

// --- the salvo -------------------------------------------------------------------------

int _Tank::Fire() {
    if (reloadCount < reloadTime) return 1;
    if (salvoShots >= leaf_.salvo) {
        salvoShots = 0;
        reloadCount = 0;
        busy = 0;
        return 1;
    }
    // Counted only in the firing step: between two shots the attack tests
    // the range and aims again.
    CountUp(shotCount);
    if (shotCount < shotTicks) return 1;
    shotCount = 0;
    _Char::Fire();
    CountUp(salvoShots);
    Shoot();
    return 1;
}

void _Tank::Shoot() {
    const int32_t d = Modulo16(turretDirection);
    const int32_t fromX = CellCentre(x), fromY = CellCentre(y);
    const auto muzzle = [&](const std::array<int32_t, 16>& dx, const std::array<int32_t, 16>& dy) {
        return PixelPoint{Saturate(int64_t{fromX} + dx[static_cast<size_t>(d)]),
                          Saturate(int64_t{fromY} + dy[static_cast<size_t>(d)])};
    };
    const int64_t cells = std::llabs(int64_t{goalX} - x) + std::llabs(int64_t{goalY} - y);
    const int32_t spread = cells <= NearCells ? leaf_.nearScatter : leaf_.farScatter;
    switch (leaf_.shot) {
        case TankShot::Rocket: {
            const PixelPoint aim = ScatteredAim(targetPixelX, targetPixelY, spread);
            const PixelPoint from = muzzle(RocketDx, RocketDy);
            SetTankArrow(from.x, from.y, aim.x, aim.y, id, power, targetLayer);
            PlayEffect(EF_TANK, SoundVolume, x, y);
            break;
        }
        case TankShot::CannonBall: {
            const PixelPoint aim = ScatteredAim(targetPixelX, targetPixelY, spread);
            const PixelPoint from = muzzle(CannonDx, CannonDy);
            SetCannonBall(from.x, from.y, aim.x, aim.y, id, power);
            break;
        }
        case TankShot::Homing: {
            const PixelPoint aim = ScatteredAim(targetPixelX, targetPixelY, spread);
            const PixelPoint from = muzzle(RocketDx, RocketDy);
            SetHomingTankArrow(from.x, from.y, aim.x, aim.y, id, targetId, power, targetLayer);
            if (salvoShots == 1) PlayEffect(EF_SAM, SoundVolume, x, y);
            break;
        }
        case TankShot::Gun: {
            Neighbour puff{0, 0};
            if (turretDirection < 0 || turretDirection > 15)
                ErrorBox(MainWnd.get(), "0000 Tank2::Fire()");
            else
                puff = GunNeighbour[static_cast<size_t>(turretDirection / 2)];
            SetSmoke(CellCentre(int64_t{x} + puff.dx), CellCentre(int64_t{y} + puff.dy));
            SetGun(fromX, fromY, targetPixelX, targetPixelY, id, power, targetLayer);
            // The kick turns the turret away: the next shot aims again.
            turretDirection = Modulo16(int64_t{turretDirection} + TurretTurn);
            break;
        }
    }
}
