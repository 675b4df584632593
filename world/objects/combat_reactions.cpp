// The automatic reactions: scanning the surroundings for enemies, hitting
// back, seeking the nearest enemy, and the one decision behind all of them,
// which also remembers what an automatic attack interrupts so that the
// object can go back to it.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

#include "world/map/map_layers.h"
#include "world/map/occupied_cells.h"
#include "world/objects/char.h"
#include "world/objects/char_table.h"
#include "world/objects/orders.h"
#include "world/objects/rules.h"
#include "world/record/game_options.h"
#include "world/record/map_size.h"
#include "world/record/stage.h"
#include "world/record/world.h"

namespace {

// Scans and hit-backs run on different ticks for different ids.
constexpr uint32_t ScanPeriod = 30;
constexpr uint32_t RetaliatePeriod = 38;
constexpr int ComputerExtraSight = 3;
constexpr int HiddenRing = 5;  // from this ring on a hidden object is not noticed
constexpr int SeekRings = 19;
constexpr int ScanAirFlag = 4;
constexpr int NoHitBackFlag = 1;
constexpr int32_t AlarmTicks = 100;
// Past this ring no square around a cell of the largest map touches it.
constexpr int64_t MaxRings = 2 * MapMaxSide;

bool IsPlayer(int player) { return player >= 0 && player < PlayerCount; }
bool IsComputer(int player) { return IsPlayer(player) && Stage.players[player].controller == PT_COM; }

uint32_t TickPhase(int id, uint32_t period) { return (World.frame + static_cast<uint32_t>(id)) % period; }

// Visits the map cells (cx, cy) of the square from (x - r, y - r) to
// (x + r, y + r) that lie at least `inner` rows or columns from the centre,
// row by row from the top and each row from the left, until a visit answers
// true. inner = r is the square's border, inner = 0 the whole square.
template <typename Visit>
bool ScanSquare(int x, int y, int r, int inner, Visit&& visit) {
    const int64_t width = std::min(MapWidth(), MapMaxSide);
    const int64_t height = std::min(MapHeight(), MapMaxSide);
    const int64_t left = int64_t{x} - r, right = int64_t{x} + r;
    const int64_t top = std::max<int64_t>(int64_t{y} - r, 0);
    const int64_t bottom = std::min<int64_t>(int64_t{y} + r, height - 1);
    auto span = [&](int64_t from, int64_t to, int64_t cy) {
        for (int64_t cx = std::max<int64_t>(from, 0); cx <= std::min(to, width - 1); ++cx)
            if (visit(static_cast<int>(cx), static_cast<int>(cy))) return true;
        return false;
    };
    for (int64_t cy = top; cy <= bottom; ++cy) {
        const int64_t dy = cy > y ? cy - y : y - cy;
        if (dy >= inner) {
            if (span(left, right, cy)) return true;
        } else if (span(left, int64_t{x} - inner, cy) || span(int64_t{x} + inner, right, cy)) {
            return true;
        }
    }
    return false;
}

// The cells of the rings 0 to rings - 1 round (x, y) that hold a ground
// object, or an air object when `air`, in the order ScanSquare visits the
// rings' borders one after the other: ring by ring, each row by row from
// the top and each row from the left. false when more cells are occupied
// than the list holds.
struct Occupied {
    int16_t x, y, ring;
};
constexpr size_t OccupiedMost = 256;
using OccupiedList = std::array<Occupied, OccupiedMost>;

bool GatherOccupied(int x, int y, int64_t rings, bool air, OccupiedList& out, size_t& count) {
    count = 0;
    if (rings <= 0) return true;
    const int64_t reach = rings - 1;
    // The square's occupied cells row by row first, then sorted by ring.
    OccupiedList found;
    size_t n = 0;
    // Ring r's count at r + 1: only the entries the rings use are cleared.
    std::array<uint16_t, MaxRings + 2> perRing;
    std::fill_n(perRing.begin(), reach + 2, uint16_t{0});
    const bool gathered = ForEachOccupiedCell(
        int64_t{x} - reach, int64_t{y} - reach, int64_t{x} + reach, int64_t{y} + reach, air, [&](int cx, int cy) {
            if (n == found.size()) return false;
            const auto ring = static_cast<int16_t>(std::max(cx > x ? cx - x : x - cx, cy > y ? cy - y : y - cy));
            found[n++] = {static_cast<int16_t>(cx), static_cast<int16_t>(cy), ring};
            ++perRing[static_cast<size_t>(ring) + 1];
            return true;
        });
    if (!gathered) return false;
    // A counting sort on the ring keeps the rows' order within each ring.
    for (int64_t r = 1; r <= reach + 1; ++r) perRing[static_cast<size_t>(r)] += perRing[static_cast<size_t>(r - 1)];
    for (size_t i = 0; i < n; ++i) out[perRing[static_cast<size_t>(found[i].ring)]++] = found[i];
    count = n;
    return true;
}

// What an automatic attack interrupts, for ResumeOrder to give back.
void SaveOrder(_Char& object, int32_t order, int32_t type, int32_t cellX, int32_t cellY) {
    object.savedOrder = order;
    object.savedTargetType = type;
    object.savedX = cellX;
    object.savedY = cellY;
    object.savedLayer = object.targetLayer;
}

}  // namespace

int _Char::SeekEnemy() {
    const int zone = GetCellBlock(x, y);
    if (!HasFlag(CF_CAN_ATTACK)) {
        SetOrderStop(id, SRC_AUTO);
        return 1;
    }
    if (!IsPlayer(owner)) return 1;
    const int32_t friends = Stage.players[owner].allyMask;
    int foundX = 0, foundY = 0;
    auto isPrey = [&](int cx, int cy) {
        const _Char* object = CharAt(GetGroundChar(cx, cy));
        if (object == nullptr || !IsPlayer(object->owner) || GetCellBlock(cx, cy) != zone) return false;
        if ((Stage.players[object->owner].ownBit & friends) != 0) return false;
        foundX = cx;
        foundY = cy;
        return true;
    };
    // Growing whole squares: each new square adds only its border to the
    // one before, so the border is all that needs looking at after the
    // first.
    for (int r = 1; r <= SeekRings; ++r)
        if (ScanSquare(x, y, r, r == 1 ? 0 : r, isPrey)) {
            SetOrderAttack(id, foundX, foundY, SRC_AUTO);
            return 1;
        }
    return 1;
}

namespace {

// The scan proper, apart from AutoScan's tests that let nearly every call
// go at once.
int ScanForEnemies(_Char& self, int scanFlags) {
    const int x = self.x, y = self.y;
    int64_t rings = self.sight;
    if (IsComputer(self.owner)) rings += ComputerExtraSight;
    rings = std::min(rings, MaxRings);
    // IsEnemyOf for every cell of the scan, with this side of it looked up
    // once: nothing a scan does changes owners or alliances.
    const _Char* alive = CharAt(self.id);
    const bool ranked = alive != nullptr && IsPlayer(alive->owner);
    const int32_t friends = ranked ? Stage.players[alive->owner].allyMask : 0;
    // A live enemy on the map. The owner is asked first: most of what a scan
    // meets are friends, and the owner lies in the first words an object
    // holds.
    auto enemyOnMap = [&](int objectId) -> const _Char* {
        const _Char* other = CharInUse(objectId);
        if (!ranked || other == nullptr || !IsPlayer(other->owner) ||
            (friends & Stage.players[other->owner].ownBit) != 0)
            return nullptr;
        return other->hp > 0 && other->onMap == 1 ? other : nullptr;
    };
    const bool air = (scanFlags & ScanAirFlag) != 0;
    auto engageAt = [&](int cx, int cy, int r) {
        const int ground = GetGroundChar(cx, cy);
        if (const _Char* object = enemyOnMap(ground);
            object != nullptr && !(r >= HiddenRing && object->HasFlag(CF_HIDDEN)) && self.Engage(cx, cy, ground) == 1)
            return true;
        if (!air) return false;
        const int flyer = GetAirChar(cx, cy);
        return enemyOnMap(flyer) != nullptr && self.Engage(cx, cy, flyer) == 1;
    };
    // Most cells of a scan are empty and answer nothing, and a cell that
    // does not engage changes no layer, so the occupied cells are found
    // first; a crowd too large for the list is scanned ring by ring.
    OccupiedList occupied;
    size_t count = 0;
    if (GatherOccupied(x, y, rings, air, occupied, count)) {
        for (size_t i = 0; i < count; ++i)
            if (engageAt(occupied[i].x, occupied[i].y, occupied[i].ring)) return 1;
        return 0;
    }
    for (int r = 0; r < rings; ++r)
        if (ScanSquare(x, y, r, r, [&](int cx, int cy) { return engageAt(cx, cy, r); })) return 1;
    return 0;
}

}  // namespace

int _Char::AutoScan(int scanFlags) {
    if (hp <= 0 || !IsPresent()) return 0;
    if (TickPhase(id, ScanPeriod) != 0) return 0;
    return ScanForEnemies(*this, scanFlags);
}

int _Char::Retaliate(int scanFlags) {
    // Most objects were not hit: that is asked before the tick's phase.
    if (hp <= 0 || wasHit != 1) return 0;
    if (TickPhase(id, RetaliatePeriod) != 0) return 0;
    if (busy == 1) return 0;
    wasHit = 0;
    underAttack = 1;
    // The computer player's defence reads who was hit last.
    if (IsPlayer(owner)) {
        World.underAttack[owner] = 1;
        World.lastHit[owner] = id;
    }
    alarmTicks = AlarmTicks;
    if ((scanFlags & NoHitBackFlag) == 0 && IsCharAlive(attackerId) && !IsFriendOf(id, attackerId) &&
        CanAttack(attackerId)) {
        const _Char& attacker = *CharAt(attackerId);
        Engage(attacker.x, attacker.y, attackerId);
    }
    attackerId = 0;
    return 1;
}

int _Char::Engage(int cellX, int cellY, int enemyId) {
    if (!IsOnMap(cellX, cellY) || !IsCharAlive(enemyId)) return 0;
    _Char& enemy = *CharAt(enemyId);
    enemy.RevealTo(owner);
    if (!HasFlag(CF_CAN_ATTACK)) return 0;
    const bool computer = IsComputer(owner);
    // Human players' objects leave buildings that cannot fight back alone
    // unless the player asked otherwise.
    const bool spared =
        !computer && enemy.HasFlag(CF_PRODUCER) && !enemy.HasFlag(CF_CAN_ATTACK) && AutoAttackBuildings == 0;
    if (action == ACTION_IDLE) {
        // Marches back to where it stood once the fight is over.
        if (savedOrder != 0 || spared || !CanAttack(enemyId)) return 0;
        SaveOrder(*this, ACTION_ATTACK, TARGET_GROUND, x, y);
    } else if (action == ACTION_ATTACK && targetType == TARGET_GROUND) {
        if (savedOrder != 0 || spared || !CanAttack(enemyId)) return 0;
        SaveOrder(*this, ACTION_ATTACK, TARGET_GROUND, goalX, goalY);
    } else if (action == ACTION_ATTACK && actionSource == SRC_AUTO) {
        if (spared || !CanAttack(enemyId)) return 0;
        if (IsCharOnMap(targetId)) {
            // Turns to an enemy that can hurt it from one that cannot, or
            // away from a target it cannot hurt.
            const bool worseThreat = enemy.CanAttack(id) && !CharAt(targetId)->CanAttack(id);
            if (!worseThreat && CanAttack(targetId)) return 0;
        }
        if (savedOrder == 0) SaveOrder(*this, ACTION_ATTACK, targetType, goalX, goalY);
    } else {
        // Commanded attacks, moves and other work: only the computer's
        // objects let themselves be drawn into a fight.
        if (onMap != 1 || !computer || savedOrder != 0 || !CanAttack(enemyId)) return 0;
        if (action == ACTION_MOVE) SaveOrder(*this, ACTION_MOVE, targetType, goalX, goalY);
    }
    SetOrderAttack(id, cellX, cellY, SRC_AUTO);
    return 1;
}
