// What the casters' spells do on the picture a cast works on: healing,
// hiding the ground, the two strikes, turning workers into soldiers,
// winning enemies over and clearing mines.
#include <algorithm>
#include <cstdint>

#include "kinds/casters/casters.h"
#include "platform/sound.h"
#include "platform/text_table.h"
#include "world/map/fog.h"
#include "world/map/map_layers.h"
#include "world/map/minimap.h"
#include "world/map/weather.h"
#include "world/objects/char_factory.h"
#include "world/objects/char_table.h"
#include "world/objects/order_codes.h"
#include "world/objects/orders.h"
#include "world/record/alliance.h"
#include "world/record/random.h"
#include "world/record/saturate.h"
#include "world/record/stage.h"
#include "world/record/status_line.h"
#include "world/record/world.h"

namespace {

constexpr int32_t StrikeMana = 35;
constexpr int32_t ThunderDamage = 1050;
constexpr int32_t EarthDamage = 105;
constexpr int32_t ConcealMana = 25;
constexpr int ConcealReach = 4;  // 9 x 9 cells
constexpr int32_t MineClearNeed = 26;
constexpr int32_t MineClearMana = 25;
constexpr int MineClearReach = 5;  // 11 x 11 cells
constexpr int64_t HpPerMana = 5;
constexpr int MassHealSquares = 4;

bool IsPlayer(int player) { return player >= 0 && player < PlayerCount; }

void Sound(int32_t event, const _Char& caster) { PlayEffect(event, SoundVolume, caster.x, caster.y); }

// A worker leaves the game at once and without a trace in the statistics;
// the counts that say what stands on the map follow it.
void LeaveCounts(const _Char& object) {
    if (!IsPlayer(object.owner)) return;
    if (object.kind >= 0 && object.kind < KindSlots) --Stage.players[object.owner].count[object.kind];
    --World.population[object.owner];
}
void JoinCounts(const _Char& object) {
    if (!IsPlayer(object.owner)) return;
    if (object.kind >= 0 && object.kind < KindSlots) ++Stage.players[object.owner].count[object.kind];
    ++World.population[object.owner];
}

}  // namespace

void _Buda::WorkSpell(int spell) {
    switch (spell) {
        case ORDER_CONCEAL: Sound(ConcealArea() != 0 ? EF_MAGICSUCCESS : EF_MAGICFAILURE, *this); break;
        case ORDER_HEAL_AT: HealOne(targetId); break;
        case ORDER_MASSHEAL: MassHeal(); break;
        case ORDER_THUNDER: Thunder(); break;
        case ORDER_EARTH: Earth(); break;
        case ORDER_TRANSFORM: Transform(); break;
        case ORDER_BETRAY: Betray(); break;
        case ORDER_MINEDETECT: DestroyMines(); break;
        default: break;
    }
}

void _Buda::FailForPower() {
    Sound(EF_MAGICFAILURE, *this);
    if (owner == World.localPlayer) SetStatusLine(owner, MessageText(MSG_LOW_POWER));
}

// --- healing ----------------------------------------------------------------------------

void _Buda::HealOne(int targetIdToHeal) {
    _Char* target = CharAt(targetIdToHeal);
    if (target == nullptr) return;
    const int64_t missing = std::max<int64_t>(int64_t{target->maxHp} - target->hp, 0);
    // Saved words can hold any mana; none below nothing.
    const int64_t mana = std::max<int64_t>(power, 0);
    target->StartHitFlash();
    if (HpPerMana * mana < missing) {
        target->hp = Saturate(target->hp + HpPerMana * mana);
        power = 0;
    } else {
        // A wound of less than 5 costs nothing.
        power = Saturate(mana - missing / HpPerMana);
        target->hp = target->maxHp;
        SetOrderStop(id, SRC_AUTO);
    }
    Sound(EF_MAGICSUCCESS, *this);
}

void _Buda::MassHeal() {
    // Squares of side 2, 4, 6 and 8 cells, each with the caster's cell one
    // off its centre; who stands in several is healed again while wounded.
    for (int k = 1; k <= MassHealSquares; ++k)
        for (int64_t cy = int64_t{y} - k; cy < int64_t{y} + k; ++cy)
            for (int64_t cx = int64_t{x} - k; cx < int64_t{x} + k; ++cx) {
                const int found = GetGroundChar(Saturate(cx), Saturate(cy));
                const _Char* object = CharAt(found);
                if (object == nullptr || IsAllied(object->owner, owner) == 0 || !object->HasFlag(CF_ORGANIC) ||
                    object->hp >= object->maxHp)
                    continue;
                HealOne(found);
            }
}

int _Buda::ConcealArea() {
    if (power < ConcealMana) return 0;
    power -= ConcealMana;
    for (int64_t cy = int64_t{y} - ConcealReach; cy <= int64_t{y} + ConcealReach; ++cy)
        for (int64_t cx = int64_t{x} - ConcealReach; cx <= int64_t{x} + ConcealReach; ++cx) {
            const int cellX = Saturate(cx), cellY = Saturate(cy);
            if (!IsOnMap(cellX, cellY)) continue;
            for (int player = 1; player < PlayerCount; ++player) {
                if (IsAllied(owner, player) != 0) continue;
                World.FogMap[player][CellIndex(cellX, cellY)] = FogUnexplored;
                if (player == World.localPlayer) {
                    PaintMiniMapCell(cellX, cellY, 0);
                    MarkFogEdges(cellX, cellY);
                }
            }
            // Who stands there shows its owner the ground round it again.
            if (_Char* ground = CharAt(GetGroundChar(cellX, cellY))) ground->sightDue = 1;
            if (_Char* flyer = CharAt(GetAirChar(cellX, cellY))) flyer->sightDue = 1;
        }
    return 1;
}

// --- the strikes ----------------------------------------------------------------------------

void _Buda::Thunder() {
    if (power < StrikeMana) {
        FailForPower();
        return;
    }
    Sound(EF_MAGICSUCCESS, *this);
    int64_t cellX = goalX, cellY = goalY;
    // One time in three the bolt lands a cell off.
    if (Random() % 3 == 0) {
        cellY += 1 - Random() % 3;
        cellX += 1 - Random() % 3;
    }
    ThunderStrike(Saturate(cellX), Saturate(cellY), ThunderDamage, owner);
    power -= StrikeMana;
}

void _Buda::Earth() {
    if (power < StrikeMana) {
        FailForPower();
        return;
    }
    Sound(EF_MAGICSUCCESS, *this);
    EarthStrike(goalX, goalY, EarthDamage, owner);
    power -= StrikeMana;
}

// --- the worker and the enemy ---------------------------------------------------------------

void _Buda::Transform() {
    _Char* worker = CharAt(targetId);
    // A worker that went into a site, a drop-off or a carrier since the aim
    // is left alone: a rider freed there would stay on its carrier's list.
    if (worker == nullptr || worker->kind != KIND_FARMER || worker->owner != owner || worker->onMap != 1) return;
    if (power < StrikeMana) {
        FailForPower();
        return;
    }
    power -= StrikeMana;
    const int newId = AllocCharId();
    if (newId == 0) return;
    const int roll = Random() % 10;
    if (roll == 9) {
        worker->hp = 0;
        Sound(EF_MAGICFAILURE, *this);
        return;
    }
    const int cellX = worker->x, cellY = worker->y;
    worker->UnmarkTiles();
    LeaveCounts(*worker);
    FreeChar(worker->id);
    if (roll < 3)
        CreateFootman(newId, cellX, cellY, owner);
    else if (roll < 6)
        CreateArcher(newId, cellX, cellY, owner);
    else
        CreateGunner(newId, cellX, cellY, owner);
    Sound(EF_MAGICSUCCESS, *this);
}

void _Buda::Betray() {
    _Char* target = CharAt(targetId);
    if (power < StrikeMana || target == nullptr || !target->HasFlag(CF_ORGANIC)) return;
    // One of its own is not won over, and nothing is paid for it.
    if (target->owner == owner || !IsPlayer(owner)) return;
    power -= StrikeMana;
    if (Random() % 5 == 0) {
        Sound(EF_MAGICFAILURE, *this);
        return;
    }
    if (target->owner == World.localPlayer) SetStatusLine(World.localPlayer, MessageText(MSG_CONVERTED));
    // It changes sides, not its history: the produced and lost counts stay.
    LeaveCounts(*target);
    target->SetPlayer(owner);
    JoinCounts(*target);
    target->OnOwnerChanged();
    Sound(EF_MAGICSUCCESS, *this);
}

void _Buda::DestroyMines() {
    if (power < MineClearNeed) return;
    power -= MineClearMana;
    for (int64_t cy = int64_t{y} - MineClearReach; cy <= int64_t{y} + MineClearReach; ++cy)
        for (int64_t cx = int64_t{x} - MineClearReach; cx <= int64_t{x} + MineClearReach; ++cx)
            if (_Char* mine = CharAt(GetMineChar(Saturate(cx), Saturate(cy)));
                mine != nullptr && mine->kind == KIND_MINE)
                mine->hp = 0;
    Sound(EF_MAGICSUCCESS, *this);
}
