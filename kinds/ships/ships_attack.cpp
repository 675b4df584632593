// A ship's fight: the approach, the range test from the footprint cell
// nearest the target, the turn that puts the target abeam, and the burst.
#include <algorithm>

#include "kinds/ships/ships.h"
#include "world/objects/char_draw.h"
#include "world/objects/char_table.h"
#include "world/objects/orders.h"
#include "world/objects/rules.h"
#include "world/objects/search_metrics.h"
#include "world/record/map_size.h"
#include "world/record/saturate.h"

int _Ship::AttackStep() {
    switch (step) {
        case SHIP_APPROACH: ApproachTarget(SHIP_RANGE_TEST); break;
        case SHIP_RANGE_TEST: {
            _Char* const found = RangeTestTarget(SHIP_APPROACH);
            if (found == nullptr) break;
            _Char& target = *found;
            // The range counts from the footprint's cell nearest the target.
            const int fromX = x >= target.x ? Saturate(int64_t{x} - 1) : x;
            const int fromY = y >= target.y ? Saturate(int64_t{y} - 1) : y;
            if (IsObjectWithin(targetId, fromX, fromY, CellReach(range))) {
                wasInRange = 1;
                if (target.owner == owner) {
                    SetOrderStop(id, SRC_AUTO);
                    break;
                }
                TakeAimAt(target);
                const SetFrameSize size = FrameSizeOf(spriteSet);
                const int32_t fromPixelX = Saturate(int64_t{x} * CellPixels + size.width / 2);
                const int32_t fromPixelY = Saturate(int64_t{y} * CellPixels + size.height / 2);
                wantedFacing = GetFirePosition(GetDirection8(fromPixelX, fromPixelY, targetPixelX, targetPixelY));
                step = SHIP_AIM;
                break;
            }
            ChaseTarget(target, fromX, fromY, SHIP_APPROACH);
            break;
        }
        case SHIP_AIM:
            // The turn keeps the pace of the ship's move.
            CountUp(moveCount);
            if (moveCount < moveTicks) break;
            moveCount = 0;
            if (TurnToward(wantedFacing) == 1) step = SHIP_FIRE;
            break;
        case SHIP_FIRE:
            if (Fire() == 1) step = SHIP_RANGE_TEST;
            break;
        default: break;
    }
    return 1;
}
