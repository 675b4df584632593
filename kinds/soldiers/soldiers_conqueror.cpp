// The Conqueror, which takes over the object it stands next to and is spent
// by it, and the Recruit, which joins player 1.
#include <algorithm>
#include <array>
#include <bitset>
#include <cstdint>

#include "kinds/soldiers/soldiers.h"
#include "platform/text_table.h"
#include "world/map/map_layers.h"
#include "world/map/occupied_cells.h"
#include "world/objects/char_table.h"
#include "world/objects/order_codes.h"
#include "world/objects/orders.h"
#include "world/objects/pick_random.h"
#include "world/objects/rules.h"
#include "world/record/saturate.h"
#include "world/record/stage.h"
#include "world/record/status_line.h"
#include "world/record/world.h"

namespace {

enum ConquerStepCode : int32_t {
    CONQUER_WALK = 10,
    CONQUER_REACH = 40,
    CONQUER_TAKE = 50,
};

constexpr int32_t SeenSteps = 30;
constexpr int TakeOverReach = 1;
constexpr int SearchHalfSizeLast = 19;
constexpr uint32_t ComConquerPeriod = 100;
constexpr int RecruitReach = 6;
constexpr int RecruitingPlayer = 1;

bool IsPlayer(int player) { return player >= 0 && player < PlayerCount; }
bool IsComputer(int player) { return IsPlayer(player) && Stage.players[player].controller == PT_COM; }

// A live building on the ground of the cell whose owner the player does not
// count as a friend; its id, else 0.
int EnemyBuildingAt(int cellX, int cellY, int player) {
    const int id = GetGroundChar(cellX, cellY);
    const _Char* building = CharAt(id);
    if (building == nullptr || !building->HasFlag(CF_BUILDING) || !IsPlayer(building->owner) || !IsPlayer(player))
        return 0;
    return (Stage.players[building->owner].ownBit & Stage.players[player].allyMask) == 0 ? id : 0;
}

// Every whole square of half-size 1, 3, ..., 19 round the cell, each row by
// row from the top and each row from the left, until `visit` answers true.
template <typename Visit>
void ScanSquares(int cellX, int cellY, Visit&& visit) {
    for (int h = 1; h <= SearchHalfSizeLast; h += 2)
        for (int dy = -h; dy <= h; ++dy)
            for (int dx = -h; dx <= h; ++dx)
                if (visit(Saturate(int64_t{cellX} + dx), Saturate(int64_t{cellY} + dy))) return;
}

// When ScanSquares first comes to the cell (dx, dy) from the centre, as a
// number that grows with the visits: the smallest square holding it, then
// its row and column in that square.
uint32_t SquareVisit(int dx, int dy) {
    const int reach = std::max(dx < 0 ? -dx : dx, dy < 0 ? -dy : dy);
    const int h = reach <= 1 ? 1 : reach | 1;  // the half-sizes are odd
    const int side = 2 * h + 1;
    return static_cast<uint32_t>(h * side * side + (dy + h) * side + (dx + h));
}

}  // namespace

// --- the Conqueror ------------------------------------------------------------------

int Conqueror::Act() {
    OpenTick(0, 0);
    switch (action) {
        case ACTION_IDLE: ComAutoConquer(); break;
        case ORDER_CONQUER:
            if (ConquerStep() == 0) return 0;
            break;
        default:
            switch (SharedStep()) {
                case Shared::Removed: return 0;
                case Shared::NotShared: action = ACTION_IDLE; break;
                case Shared::Done: break;
            }
            break;
    }
    return EndTick();
}

int Conqueror::ConquerStep() {
    switch (step) {
        case CONQUER_WALK: {
            const int over = MoveStep();
            busy = BetweenCells() ? 1 : 0;
            if (targetType == TARGET_OBJECT) {
                // Each waypoint reached, it looks whether it is there yet.
                if (busy == 0 && nextX == x && nextY == y) step = CONQUER_REACH;
            } else if (over == 1) {
                SetOrderStop(id, SRC_AUTO);
            }
            break;
        }
        case CONQUER_REACH: {
            if (targetType != TARGET_OBJECT) {
                step = CONQUER_WALK;
                break;
            }
            if (!IsCharOnMap(targetId)) {
                SetOrderStop(id, SRC_AUTO);
                break;
            }
            const _Char& target = *CharAt(targetId);
            if (IsObjectWithin(targetId, x, y, TakeOverReach)) {
                animStep = 0;
                goalX = target.x;
                goalY = target.y;
                facing = GetDirection8(x, y, goalX, goalY);
                step = CONQUER_TAKE;
            } else {
                step = CONQUER_WALK;
                MoveTo(target.x, target.y);
            }
            break;
        }
        case CONQUER_TAKE:
            if (const _Char* target = CharAt(targetId); target != nullptr && IsPlayer(target->owner)) {
                seenBy |= int32_t{1} << target->owner;
                seenTimer[target->owner] = SeenSteps;
            }
            if (Fire() != 0) return 0;
            step = CONQUER_REACH;  // it moved off the goal cell: after it again
            break;
        default: break;
    }
    return 1;
}

int Conqueror::Fire() {
    const int found = GetGroundChar(goalX, goalY);
    _Char* target = CharAt(found);
    if (target == nullptr || found != targetId) return 0;
    if (target->owner == World.localPlayer) SetStatusLine(World.localPlayer, MessageText(MSG_TAKEN_OVER));
    target->CountOut();
    target->SetPlayer(owner);
    target->CountIn();
    target->OnOwnerChanged();
    // Spent: it leaves the game with this tick.
    CountOut();
    return 1;
}

void Conqueror::ComAutoConquer() {
    if (!IsComputer(owner)) return;
    if ((int64_t{FrameRandom} + y + x) % ComConquerPeriod != 0) return;
    // Each building once, in the order ScanSquares first finds it. A cell
    // is first visited in the smallest square that holds it, at its row and
    // column there, so each cell of the largest square is looked at once and
    // a building takes the earliest visit of its cells.
    std::array<int16_t, CharCapacity> found{};
    std::array<uint32_t, CharCapacity> firstVisit{};
    std::bitset<CharCapacity> listed;
    size_t count = 0;
    ForEachOccupiedCell(int64_t{x} - SearchHalfSizeLast, int64_t{y} - SearchHalfSizeLast,
                        int64_t{x} + SearchHalfSizeLast, int64_t{y} + SearchHalfSizeLast, false,
                        [&](int cellX, int cellY) {
                            const int building = EnemyBuildingAt(cellX, cellY, owner);
                            if (building == 0) return true;
                            const auto slot = static_cast<size_t>(building);
                            const uint32_t visit = SquareVisit(cellX - x, cellY - y);
                            if (!listed[slot]) {
                                listed.set(slot);
                                found[count++] = static_cast<int16_t>(building);
                                firstVisit[slot] = visit;
                            } else {
                                firstVisit[slot] = std::min(firstVisit[slot], visit);
                            }
                            return true;
                        });
    // No two buildings share a cell, so no two first visits are equal.
    std::sort(found.begin(), found.begin() + static_cast<std::ptrdiff_t>(count), [&](int16_t a, int16_t b) {
        return firstVisit[static_cast<size_t>(a)] < firstVisit[static_cast<size_t>(b)];
    });
    const int pick = PickRandom(static_cast<int>(count));
    if (pick < 0) return;
    const _Char& building = *CharAt(found[static_cast<size_t>(pick)]);
    SetOrderConquer(id, building.x, building.y, SRC_AUTO);
}

int Conqueror::SeekEnemy() {
    int building = 0;
    ScanSquares(x, y, [&](int cellX, int cellY) {
        building = EnemyBuildingAt(cellX, cellY, owner);
        return building != 0;
    });
    if (building == 0) {
        SetOrderStop(id, SRC_AUTO);
        return 1;
    }
    const _Char& target = *CharAt(building);
    SetOrderConquer(id, target.x, target.y, SRC_AUTO);
    return 1;
}

// --- the Recruit --------------------------------------------------------------------

int Recruit::Act() {
    OpenTick(0, 1);  // the alarm when hit, but no blow back
    switch (action) {
        case ACTION_IDLE: {
            if (owner == RecruitingPlayer) break;
            RevealTo(RecruitingPlayer);
            for (int dy = -RecruitReach; dy <= RecruitReach; ++dy)
                for (int dx = -RecruitReach; dx <= RecruitReach; ++dx) {
                    const _Char* near = CharAt(GetGroundChar(Saturate(int64_t{x} + dx), Saturate(int64_t{y} + dy)));
                    if (near == nullptr || near->owner != RecruitingPlayer) continue;
                    // A change of side only: it stays counted where the stage
                    // counted it.
                    owner = RecruitingPlayer;
                    sightDue = 1;
                    return EndTick();
                }
            break;
        }
        default:
            switch (SharedStep()) {
                case Shared::Removed: return 0;
                case Shared::NotShared: action = ACTION_IDLE; break;
                case Shared::Done: break;
            }
            break;
    }
    return EndTick();
}
