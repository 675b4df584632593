// The order setters: each command written into an object's pending order, its cell held onto the map.
#include "world/objects/orders.h"

#include <algorithm>

#include "world/map/map_layers.h"
#include "world/objects/char_table.h"

namespace {

// Peers and scripts send any cell; the pending order only ever names one
// on the map. On a map of no size the cell becomes (0, 0).
int ClampColumn(int x) { return std::max(0, std::min(x, MapWidth() - 1)); }
// The outer max must come last. With 64 rows, 70 becomes 63 and -5 becomes 0, but with 0 rows the
// min gives -1 and only the max lifts it back to 0.
int ClampRow(int y) { return std::max(0, std::min(y, MapHeight() - 1)); }

// Replaces all four fields of the pending order, so nothing of the earlier one survives. The cell
// goes in untouched: callers whose x is an object id, or whose cell may lie off the map, come here
// directly, while the others pass through WriteCell.
int WriteOrder(int id, int code, int x, int y, int source) {
    _Char* object = CharAt(id);
    // Tested before the first write, so a failed call never leaves a half-written order behind.
    if (object == nullptr) return 0;
    object->order = code;
    object->orderX = x;
    object->orderY = y;
    object->orderSource = source;
    return 1;
}

// Each axis is clamped on its own, so a cell off the map slides to the border rather than being
// refused: on a 100 x 100 map (150, 20) becomes (99, 20). The caller still gets 1 and is not told
// that the cell moved.
int WriteCell(int id, int code, int x, int y, int source) {
    return WriteOrder(id, code, ClampColumn(x), ClampRow(y), source);
}

// Does not go through WriteOrder, which would need values for orderX and orderY. With a move to
// (12, 7) pending, a stop written here leaves code 1 beside the old 12 and 7, so whoever takes
// such an order must not read them as its target.
int WriteCode(int id, int code, int source) {
    _Char* object = CharAt(id);
    if (object == nullptr) return 0;
    object->order = code;
    object->orderSource = source;
    return 1;
}

}  // namespace

// --- a cell ----------------------------------------------------------------

int SetOrderMove(int id, int x, int y, int source) { return WriteCell(id, ORDER_MOVE, x, y, source); }
// Cannot clear a rally point: (-1, -1) would be clamped to (0, 0), a real cell in the corner.
// SetOrderRallyReset exists for that.
int SetOrderRally(int id, int x, int y, int source) { return WriteCell(id, ORDER_RALLY, x, y, source); }
int SetOrderConquer(int id, int x, int y, int source) { return WriteCell(id, ORDER_CONQUER, x, y, source); }
// Takes a cell, not a target. An object id passed as x would be clamped to a column;
// SetOrderAttackObject is the setter for ids.
int SetOrderAttack(int id, int x, int y, int source) { return WriteCell(id, ORDER_ATTACK, x, y, source); }
int SetOrderNuclear(int id, int x, int y, int source) { return WriteCell(id, ORDER_NUCLEAR, x, y, source); }
// The cell form of healing, with its own code 28; SetOrderHeal writes code 7 and an object id in
// orderX.
int SetOrderHealAt(int id, int x, int y, int source) { return WriteCell(id, ORDER_HEAL_AT, x, y, source); }
int SetOrderTransform(int id, int x, int y, int source) { return WriteCell(id, ORDER_TRANSFORM, x, y, source); }
int SetOrderBetray(int id, int x, int y, int source) { return WriteCell(id, ORDER_BETRAY, x, y, source); }
int SetOrderThunder(int id, int x, int y, int source) { return WriteCell(id, ORDER_THUNDER, x, y, source); }
int SetOrderEarth(int id, int x, int y, int source) { return WriteCell(id, ORDER_EARTH, x, y, source); }
int SetOrderHarvest(int id, int x, int y, int source) { return WriteCell(id, ORDER_HARVEST, x, y, source); }
int SetOrderGoto(int id, int x, int y, int source) { return WriteCell(id, ORDER_GOTO, x, y, source); }

// The clamp covers this one cell and not the site. BuildOrderSide gives 3 for this code, so a cell
// on the border is no promise that all 3 x 3 cells fit, and neither price nor free ground is
// looked at here.
int SetOrderBuildHq(int id, int x, int y, int source) { return WriteCell(id, ORDER_BUILD_HQ, x, y, source); }
int SetOrderBuildBarrack(int id, int x, int y, int source) { return WriteCell(id, ORDER_BUILD_BARRACK, x, y, source); }
int SetOrderBuildStatic(int id, int x, int y, int source) { return WriteCell(id, ORDER_BUILD_STATIC, x, y, source); }
int SetOrderBuildStorehouse(int id, int x, int y, int source) {
    return WriteCell(id, ORDER_BUILD_STOREHOUSE, x, y, source);
}
int SetOrderBuildGuardTower(int id, int x, int y, int source) {
    return WriteCell(id, ORDER_BUILD_GUARDTOWER, x, y, source);
}
int SetOrderBuildHeavyMaker(int id, int x, int y, int source) {
    return WriteCell(id, ORDER_BUILD_HEAVYMAKER, x, y, source);
}
int SetOrderBuildShipyard(int id, int x, int y, int source) {
    return WriteCell(id, ORDER_BUILD_SHIPYARD, x, y, source);
}
int SetOrderBuildSpecialMaker(int id, int x, int y, int source) {
    return WriteCell(id, ORDER_BUILD_SPECIALMAKER, x, y, source);
}
// The site of a mine has side 1, so here the clamped cell is the whole site.
int SetOrderBuildMine(int id, int x, int y, int source) { return WriteCell(id, ORDER_BUILD_MINE, x, y, source); }
int SetOrderBuildAirMaker(int id, int x, int y, int source) {
    return WriteCell(id, ORDER_BUILD_AIRMAKER, x, y, source);
}
int SetOrderBuildTemple(int id, int x, int y, int source) { return WriteCell(id, ORDER_BUILD_TEMPLE, x, y, source); }
int SetOrderBuildFireHouse(int id, int x, int y, int source) {
    return WriteCell(id, ORDER_BUILD_FIREHOUSE, x, y, source);
}
int SetOrderBuildStable(int id, int x, int y, int source) { return WriteCell(id, ORDER_BUILD_STABLE, x, y, source); }
int SetOrderBuildWarTemple(int id, int x, int y, int source) {
    return WriteCell(id, ORDER_BUILD_WARTEMPLE, x, y, source);
}
int SetOrderBuildCannonTower(int id, int x, int y, int source) {
    return WriteCell(id, ORDER_BUILD_CANNONTOWER, x, y, source);
}

// --- a cell stored as given ------------------------------------------------

int SetOrderDrop(int id, int x, int y, int source) { return WriteOrder(id, ORDER_DROP, x, y, source); }

// --- a target object -------------------------------------------------------

int SetOrderAttackObject(int id, int target, int source) {
    // The target must bypass the clamp: on a map 128 cells wide, WriteCell would turn id 300 into
    // 127 and name a different object.
    return WriteOrder(id, ORDER_ATTACK_OBJECT, target, 0, source);
}

int SetOrderHeal(int id, int target, int source) {
    // Looked up here as well as in WriteOrder because orderY is read below, before WriteOrder
    // makes its own null test.
    _Char* object = CharAt(id);
    if (object == nullptr) return 0;
    // WriteOrder overwrites orderY, so the old value is handed back to it to survive.
    return WriteOrder(id, ORDER_HEAL, target, object->orderY, source);
}

// --- the code alone --------------------------------------------------------

void SetOrderStop(int id, int source) { WriteCode(id, ORDER_STOP, source); }
// Replaces the pending order with code 2; it does not bring back an order that was overwritten
// earlier.
int SetOrderCancel(int id, int source) { return WriteCode(id, ORDER_CANCEL, source); }
int SetOrderRideOut(int id, int source) { return WriteCode(id, ORDER_RIDEOUT, source); }
int SetOrderMassHeal(int id, int source) { return WriteCode(id, ORDER_MASSHEAL, source); }
int SetOrderBuildMenu1(int id, int source) { return WriteCode(id, ORDER_BUILD_MENU1, source); }
int SetOrderBuildMenu2(int id, int source) { return WriteCode(id, ORDER_BUILD_MENU2, source); }
int SetOrderRepair(int id, int source) { return WriteCode(id, ORDER_REPAIR, source); }
int SetOrderSell(int id, int source) { return WriteCode(id, ORDER_SELL, source); }
int SetOrderConceal(int id, int source) { return WriteCode(id, ORDER_CONCEAL, source); }
int SetOrderMineDetect(int id, int source) { return WriteCode(id, ORDER_MINEDETECT, source); }
// The pattern number travels in the code itself, 14 to 16, since WriteCode stores no other
// argument.
int SetOrderMinePattern1(int id, int source) { return WriteCode(id, ORDER_MINEPATTERN1, source); }
int SetOrderMinePattern2(int id, int source) { return WriteCode(id, ORDER_MINEPATTERN2, source); }
int SetOrderMinePattern3(int id, int source) { return WriteCode(id, ORDER_MINEPATTERN3, source); }

// The code alone says which unit to make, and TrainOrderKind turns it back into a kind. There is
// one pending slot and no queue: a second production order written before the first is taken
// replaces it.
int SetOrderTrainFarmer(int id, int source) { return WriteCode(id, ORDER_TRAIN_FARMER, source); }
int SetOrderTrainArcher(int id, int source) { return WriteCode(id, ORDER_TRAIN_ARCHER, source); }
int SetOrderTrainGunner(int id, int source) { return WriteCode(id, ORDER_TRAIN_GUNNER, source); }
int SetOrderTrainTank(int id, int source) { return WriteCode(id, ORDER_TRAIN_TANK, source); }
int SetOrderTrainHeavyWarShip(int id, int source) { return WriteCode(id, ORDER_TRAIN_HEAVYWARSHIP, source); }
int SetOrderTrainTransportShip(int id, int source) { return WriteCode(id, ORDER_TRAIN_TRANSPORTSHIP, source); }
int SetOrderTrainHorseman(int id, int source) { return WriteCode(id, ORDER_TRAIN_HORSEMAN, source); }
int SetOrderTrainWarBuda(int id, int source) { return WriteCode(id, ORDER_TRAIN_WARBUDA, source); }
int SetOrderTrainBullCart(int id, int source) { return WriteCode(id, ORDER_TRAIN_BULLCART, source); }
int SetOrderTrainLightWarShip(int id, int source) { return WriteCode(id, ORDER_TRAIN_LIGHTWARSHIP, source); }
int SetOrderTrainTorpedo(int id, int source) { return WriteCode(id, ORDER_TRAIN_TORPEDO, source); }
int SetOrderTrainFootman(int id, int source) { return WriteCode(id, ORDER_TRAIN_FOOTMAN, source); }
int SetOrderTrainConqueror(int id, int source) { return WriteCode(id, ORDER_TRAIN_CONQUEROR, source); }
int SetOrderTrainMineLayer(int id, int source) { return WriteCode(id, ORDER_TRAIN_MINELAYER, source); }
int SetOrderTrainAirTransport(int id, int source) { return WriteCode(id, ORDER_TRAIN_AIRTRANSPORT, source); }
int SetOrderTrainBomber(int id, int source) { return WriteCode(id, ORDER_TRAIN_BOMBER, source); }
int SetOrderTrainRocketFlyer(int id, int source) { return WriteCode(id, ORDER_TRAIN_ROCKETFLYER, source); }
int SetOrderTrainHealBuda(int id, int source) { return WriteCode(id, ORDER_TRAIN_HEALBUDA, source); }
int SetOrderTrainCannonTank(int id, int source) { return WriteCode(id, ORDER_TRAIN_CANNONTANK, source); }
int SetOrderTrainSamTank(int id, int source) { return WriteCode(id, ORDER_TRAIN_SAMTANK, source); }
int SetOrderTrainNuclearBomber(int id, int source) { return WriteCode(id, ORDER_TRAIN_NUCLEARBOMBER, source); }
int SetOrderTrainRocketShip(int id, int source) { return WriteCode(id, ORDER_TRAIN_ROCKETSHIP, source); }
int SetOrderTrainTorpedoShip(int id, int source) { return WriteCode(id, ORDER_TRAIN_TORPEDOSHIP, source); }

// --- a fixed cell ----------------------------------------------------------

int SetOrderRallyReset(int id, int source) { return WriteOrder(id, ORDER_RALLY, -1, -1, source); }

// WriteCode accepts any number, so the range test has to stand in front of it. Code 51 lies in the
// gap between two ranges and gives 0. A 0 can also mean that the id has no object; the caller
// cannot tell the two apart.
int SetOrderTrain(int id, int code, int source) { return IsTrainOrder(code) ? WriteCode(id, code, source) : 0; }

int SetOrderBuild(int id, int code, int x, int y, int source) {
    // Shares WriteCell with the named setters, so the result is the same: code 66 at (-3, 10) is
    // stored as a mine at (0, 10) on a map with more than 10 rows. A production code such as 41
    // gives 0 and leaves the pending order alone.
    return IsBuildOrder(code) ? WriteCell(id, code, x, y, source) : 0;
}
