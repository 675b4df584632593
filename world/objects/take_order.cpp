// Taking the pending order at the start of a tick: the order becomes the
// current action with its targets, or is dropped. Units and buildings read
// the codes differently; the unit and building levels add what only they
// keep (the standing picture of a stopped unit, a building's rally point and
// production timing), reading the order's cell from orderX/orderY, which
// taking leaves in place.
#include "platform/text_table.h"
#include "world/map/map_layers.h"
#include "world/objects/char.h"
#include "world/objects/char_table.h"
#include "world/objects/order_codes.h"
#include "world/record/status_line.h"
#include "world/record/world.h"

namespace {

constexpr int32_t SpellPower = 35;     // the least power a spell order needs
constexpr int32_t RangeTestStep = 40;  // attack, heal and spell actions start with the range test
constexpr int32_t WalkToSiteStep = 10;

// How an accepted order names its target.
enum class Aim {
    AttackCell,     // what stands on the cell, else the ground point
    AttackObject,   // the object of id a
    HealObject,     // the object of id a
    HealCell,       // the allied living object on the cell
    TakeOverCell,   // the object on the cell to take over
    TransformCell,  // the own worker on the cell
};

void SetTarget(_Char& object, Aim aim, int a, int b) {
    switch (aim) {
        case Aim::TakeOverCell: object.SetTargetAt(a, b); break;
        case Aim::AttackCell: object.SetAttackTarget(a, b); break;
        case Aim::AttackObject: object.SetAttackTargetId(a); break;
        case Aim::HealObject: object.SetHealTarget(a); break;
        case Aim::HealCell: object.SetHealTargetAt(a, b); break;
        case Aim::TransformCell: object.SetTransformTarget(a, b); break;
    }
}

// The id of the own live carrier on the cell that takes riders of the
// unit's size, else 0. A small rider fits either carrier, a large one only
// a large carrier.
int CarrierToBoard(const _Char& unit, int cellX, int cellY) {
    const int id = GetGroundChar(cellX, cellY);
    const _Char* carrier = CharAt(id);
    if (carrier == nullptr || carrier->owner != unit.owner) return 0;
    const bool fits = (unit.HasFlag(CF_RIDER_SMALL) && carrier->HasFlag(CF_CARRIER_SMALL | CF_CARRIER_LARGE)) ||
                      (unit.HasFlag(CF_RIDER_LARGE) && carrier->HasFlag(CF_CARRIER_LARGE));
    return fits ? id : 0;
}

struct PendingOrder {
    int code;
    int x;  // the cell, or the target id
    int y;
    int source;
};

int Accept(_Char& object, int action, const PendingOrder& order) {
    object.action = action;
    object.actionSource = order.source;
    return 1;
}

int AcceptAimed(_Char& object, int action, const PendingOrder& order, Aim aim) {
    Accept(object, action, order);
    object.step = RangeTestStep;
    SetTarget(object, aim, order.x, order.y);
    return 1;
}

// 1 when taken, 0 when dropped.
int TakeUnitOrder(_Char& unit, const PendingOrder& order) {
    const int code = order.code;
    switch (code) {
        case ORDER_STOP:
        case ORDER_DIE:
        case ORDER_REMOVE:
        case ORDER_CONCEAL:
        case ORDER_HOLD:
        case ORDER_MASSHEAL:
        case ORDER_MINEDETECT: return Accept(unit, code, order);
        case ORDER_CANCEL:
            // Only the panel goes back; the current action and its source
            // stay as they are.
            unit.SetMainMenu();
            return 1;
        case ORDER_MOVE:
            if (const int carrier = CarrierToBoard(unit, order.x, order.y)) {
                Accept(unit, ACTION_BOARD, order);
                unit.targetId = carrier;
                unit.step = RangeTestStep;
                return 1;
            }
            Accept(unit, ACTION_MOVE, order);
            unit.MoveTo(order.x, order.y);
            return 1;
        case ORDER_ATTACK:
            if (!unit.HasFlag(CF_CAN_ATTACK)) return 0;
            return AcceptAimed(unit, ACTION_ATTACK, order, Aim::AttackCell);
        case ORDER_ATTACK_OBJECT:
            if (!unit.HasFlag(CF_CAN_ATTACK)) return 0;
            return AcceptAimed(unit, ACTION_ATTACK, order, Aim::AttackObject);
        case ORDER_HEAL:
            if (!unit.HasFlag(CF_HEALER)) return 0;
            return AcceptAimed(unit, ORDER_HEAL_AT, order, Aim::HealObject);
        case ORDER_HEAL_AT:
            if (!unit.HasFlag(CF_HEALER)) return 0;
            return AcceptAimed(unit, ORDER_HEAL_AT, order, Aim::HealCell);
        case ORDER_HARVEST:
            if (!unit.HasFlag(CF_HARVESTER)) return 0;
            unit.actionSource = order.source;
            unit.StartHarvest(order.x, order.y);  // sets the action itself
            return 1;
        case ORDER_REPAIR:
            if (!unit.HasFlag(CF_REPAIRABLE)) return 0;
            return Accept(unit, code, order);
        case ORDER_MINEPATTERN1:
        case ORDER_MINEPATTERN2:
        case ORDER_MINEPATTERN3:
            Accept(unit, code, order);
            unit.SpecialCommand(code);
            return 1;
        case ORDER_CONQUER: return AcceptAimed(unit, code, order, Aim::TakeOverCell);
        case ORDER_RIDEOUT:
            if (unit.passengerCount <= 0) return 0;
            return Accept(unit, code, order);
        case ORDER_GOTO:
        case ORDER_DROP:
            unit.gotoX = order.x;
            unit.gotoY = order.y;
            Accept(unit, code, order);
            unit.MoveTo(unit.gotoX, unit.gotoY);
            return 1;
        case ORDER_UNLOAD_HERE:
            unit.gotoX = order.x;
            unit.gotoY = order.y;
            return Accept(unit, code, order);
        case ORDER_THUNDER:
        case ORDER_EARTH:
        case ORDER_BETRAY:
        case ORDER_TRANSFORM:
            if (unit.power < SpellPower) {
                if (unit.owner == World.localPlayer) SetStatusLine(unit.owner, MessageText(MSG_LOW_POWER));
                return 0;
            }
            return AcceptAimed(unit, code, order, code == ORDER_TRANSFORM ? Aim::TransformCell : Aim::AttackCell);
        case ORDER_NUCLEAR:
            if (unit.IsLaunchReady() != 1) return 0;
            return AcceptAimed(unit, ACTION_NUCLEAR, order, Aim::AttackCell);
        default:
            if (!IsBuildOrder(code)) return 0;
            // Any unit takes a build code; a kind that cannot build resets
            // the action to idle.
            Accept(unit, code, order);
            unit.buttons[0] = 0;  // the progress shown
            unit.step = WalkToSiteStep;
            unit.MoveTo(order.x, order.y);
            return 1;
    }
}

int TakeBuildingOrder(_Char& building, const PendingOrder& order) {
    const int code = order.code;
    switch (code) {
        case ORDER_STOP:
        case ORDER_CANCEL:
        case ORDER_DIE:
        case ORDER_REMOVE:
        case ORDER_SELL: return Accept(building, code, order);
        case ORDER_ATTACK:
            if (!building.HasFlag(CF_CAN_ATTACK)) return 0;
            return AcceptAimed(building, ACTION_ATTACK, order, Aim::AttackCell);
        case ORDER_ATTACK_OBJECT:
            if (!building.HasFlag(CF_CAN_ATTACK)) return 0;
            return AcceptAimed(building, ACTION_ATTACK, order, Aim::AttackObject);
        case ORDER_REPAIR:
            if (!building.HasFlag(CF_REPAIRABLE)) return 0;
            return Accept(building, code, order);
        case ORDER_RALLY: return Accept(building, ACTION_STOP, order);
        default:
            // Only a finished building produces: a command cannot speed up
            // a site.
            if (!IsTrainOrder(code) || !building.HasFlag(CF_PRODUCER) || building.buildPercent != 100) return 0;
            Accept(building, code, order);
            building.buttons[0] = 0;  // the progress shown
            return 1;
    }
}

}  // namespace

int _Char::TakeOrder() {
    // Between two cells, or inside a building or carrier, the order waits;
    // a later setter may still replace it.
    if (busy == 1) return 0;
    if (order == 0 || action == ACTION_REMOVE || hp <= 0) return 0;
    const PendingOrder pending{order, orderX, orderY, orderSource};
    // Cleared before the order runs: aiming may write a stop of its own,
    // which is taken next tick.
    order = 0;
    if (HasFlag(CF_BUILDING)) return TakeBuildingOrder(*this, pending);
    // A command cancels the resumption of an order an automatic attack
    // interrupted.
    if (pending.source != SRC_AUTO) savedOrder = 0;
    return TakeUnitOrder(*this, pending);
}
