// The attack cycle every attacker shares: the range test, the approach and
// the shot, and the part of every shot that is the same for all kinds.
#include <algorithm>
#include <cstdint>

#include "world/map/map_layers.h"
#include "world/objects/char.h"
#include "world/objects/char_table.h"
#include "world/objects/orders.h"
#include "world/objects/rules.h"
#include "world/objects/search_metrics.h"
#include "world/record/map_size.h"
#include "world/record/saturate.h"
#include "world/record/world.h"

namespace {

constexpr int32_t ApproachStep = 10;
constexpr int32_t RangeTestStep = 40;
constexpr int32_t ShootStep = 50;
constexpr int ShotRevealRadius = 2;

}  // namespace

int _Char::Fire() {
    // Shooting wears the shot strength down to half of its maximum; idle
    // ticks bring it back. Saved words can hold any value: the difference
    // is kept inside the 32-bit range.
    if (power > maxPower / 2) power = Saturate(int64_t{power} - shotCost);
    if (_Char* target = CharAt(targetId); target != nullptr && IsEnemyOf(targetId, id)) {
        RevealTo(target->owner);
        target->RevealTo(owner);
        RevealArea(x, y, ShotRevealRadius, target->owner);
    }
    World.alertCell[0] = x;
    World.alertCell[1] = y;
    return 1;
}

void _Char::ApproachTarget(int32_t rangeTestStep, int32_t reach) {
    const int over = MoveStep();
    const bool betweenCells = BetweenCells();
    busy = betweenCells ? 1 : 0;
    if (targetType == TARGET_OBJECT) {
        if (!betweenCells) {
            if (!IsCharOnMap(targetId)) {
                SetOrderStop(id, SRC_AUTO);
                return;
            }
            if (IsObjectWithin(targetId, x, y, CellReach(reach))) step = rangeTestStep;
        }
        if (over == 1) {
            step = rangeTestStep;
            CountUp(retryCount);
            if (retryCount > retryLimit) SetOrderStop(id, SRC_AUTO);
        }
    } else if (targetType == TARGET_GROUND && over == 1) {
        // The march to the point is over; on the way the automatic reactions
        // fought whatever they found.
        SetOrderStop(id, SRC_AUTO);
    }
}

void _Char::ChaseTarget(const _Char& target, int fromX, int fromY, int32_t approachStep) {
    if (actionSource != SRC_COMMAND) {
        if (wasInRange == 1) {
            if (!IsObjectWithin(targetId, fromX, fromY, CellReach(std::max(range, target.range)))) {
                SetOrderStop(id, SRC_AUTO);
                return;
            }
        } else if (wasInRange != 0) {
            return;
        }
    }
    step = approachStep;
    MoveTo(target.x, target.y);
}

_Char* _Char::RangeTestTarget(int32_t approachStep) {
    if (targetType == TARGET_GROUND) {
        step = approachStep;
        return nullptr;
    }
    if (targetType != TARGET_OBJECT) return nullptr;
    if (!IsCharOnMap(targetId)) {
        SetOrderStop(id, SRC_AUTO);
        return nullptr;
    }
    return CharAt(targetId);
}

void _Char::TakeAimAt(_Char& target) {
    goalX = target.x;
    goalY = target.y;
    target.GetCenter(targetPixelX, targetPixelY);
    targetLayer = target.layer;
    // The stop is taken next tick; the shot this tick still starts.
    if (targetLayer == LAYER_AIR && !HasFlag(CF_HITS_AIR)) SetOrderStop(id, SRC_AUTO);
}

int _Char::AttackStep() {
    switch (step) {
        case RangeTestStep: {
            _Char* const found = RangeTestTarget(ApproachStep);
            if (found == nullptr) break;
            _Char& target = *found;
            if (IsObjectWithin(targetId, x, y, CellReach(range))) {
                wasInRange = 1;
                // Taken over or converted while we aimed at it.
                if (target.owner == owner) {
                    SetOrderStop(id, SRC_AUTO);
                    break;
                }
                animStep = 0;
                TakeAimAt(target);
                facing = GetDirection8(x * CellPixels + CellPixels / 2, y * CellPixels + CellPixels / 2, targetPixelX,
                                       targetPixelY);
                step = ShootStep;
                break;
            }
            ChaseTarget(target, x, y, ApproachStep);
            break;
        }
        case ApproachStep: ApproachTarget(RangeTestStep); break;
        case ShootStep:
            busy = 1;
            if (Fire() != 0) step = RangeTestStep;
            break;
        default: break;
    }
    return 1;
}
