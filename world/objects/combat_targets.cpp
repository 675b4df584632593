// Whom an object may attack, and how a taken attack, heal, take-over or
// transform order picks its target: an object on the order's cell (or the
// object named), else the cell itself as a ground point.
#include "world/map/map_layers.h"
#include "world/objects/char.h"
#include "world/objects/char_table.h"
#include "world/objects/orders.h"
#include "world/objects/rules.h"

int _Char::CanAttack(int objectId) const {
    if (!IsCharOnMap(objectId)) return 0;
    if (!HasFlag(CF_CAN_ATTACK)) return 0;
    const _Char& target = *CharAt(objectId);
    if (target.HasFlag(CF_FLYING) && !HasFlag(CF_HITS_AIR)) return 0;
    if (kind == KIND_TORPEDOSHIP) return target.HasFlag(CF_SHIP) || target.kind == KIND_SHIPYARD ? 1 : 0;
    return 1;
}

// A word read from a map layer is an object only once the table agrees:
// every object found on a cell goes through CharAt.
namespace {

// The goal is the target's cell now; the range test follows it as it moves.
void AimAt(_Char& object, int targetId, const _Char& target) {
    object.targetId = targetId;
    object.goalX = target.x;
    object.goalY = target.y;
    object.targetType = TARGET_OBJECT;
}

void TakeTarget(_Char& attacker, _Char& target, int32_t targetLayer) {
    target.FlashAsTarget(attacker.id);
    AimAt(attacker, target.id, target);
    attacker.targetLayer = targetLayer;
}

void TakeGroundPoint(_Char& attacker, int cellX, int cellY) {
    attacker.targetId = 0;
    attacker.goalX = cellX;
    attacker.goalY = cellY;
    attacker.targetType = TARGET_GROUND;
}

}  // namespace

int _Char::SetAttackTarget(int cellX, int cellY) {
    retryCount = 0;
    wasInRange = 0;
    if (HasFlag(CF_HITS_AIR)) {
        const int flyer = GetAirChar(cellX, cellY);
        if (_Char* target = CharAt(flyer); target != nullptr && IsEnemyOf(id, flyer)) {
            TakeTarget(*this, *target, LAYER_AIR);
            return 1;
        }
    }
    const int ground = GetGroundChar(cellX, cellY);
    if (_Char* target = CharAt(ground); target != nullptr && IsEnemyOf(id, ground)) {
        TakeTarget(*this, *target, LAYER_GROUND);
        return 1;
    }
    TakeGroundPoint(*this, cellX, cellY);
    return 0;
}

int _Char::SetAttackTargetId(int objectId) {
    retryCount = 0;
    targetId = objectId;
    _Char* target = CharAt(objectId);
    if (target == nullptr || !IsEnemyOf(id, objectId)) return 0;
    if (target->layer == LAYER_AIR && !HasFlag(CF_HITS_AIR)) {
        targetId = 0;
        SetOrderStop(id, SRC_AUTO);
        return 0;
    }
    TakeTarget(*this, *target, target->layer == LAYER_AIR ? LAYER_AIR : LAYER_GROUND);
    target->RevealTo(owner);
    RevealTo(target->owner);
    return 1;
}

int _Char::SetTargetAt(int cellX, int cellY) {
    reloadCount = 0;
    const int ground = GetGroundChar(cellX, cellY);
    if (_Char* target = CharAt(ground); target != nullptr && !IsFriendOf(ground, id)) {
        target->FlashAsTarget(id);
        AimAt(*this, ground, *target);
        return 1;
    }
    TakeGroundPoint(*this, cellX, cellY);
    return 0;
}

int _Char::SetHealTargetAt(int cellX, int cellY) {
    reloadCount = 0;
    const int ground = GetGroundChar(cellX, cellY);
    if (const _Char* target = CharAt(ground); target != nullptr && CanHeal(id, ground)) {
        AimAt(*this, ground, *target);
        return 1;
    }
    TakeGroundPoint(*this, cellX, cellY);
    return 0;
}

int _Char::SetHealTarget(int objectId) {
    reloadCount = 0;
    if (const _Char* target = CharAt(objectId); target != nullptr && CanHeal(id, objectId)) {
        AimAt(*this, objectId, *target);
        return 1;
    }
    targetId = 0;
    SetOrderStop(id, SRC_AUTO);
    return 0;
}

int _Char::SetTransformTarget(int cellX, int cellY) {
    retryCount = 0;
    const int ground = GetGroundChar(cellX, cellY);
    if (_Char* target = CharAt(ground); target != nullptr && target->owner == owner && target->kind == KIND_FARMER) {
        TakeTarget(*this, *target, LAYER_GROUND);
        return 1;
    }
    TakeGroundPoint(*this, cellX, cellY);
    return 0;
}
