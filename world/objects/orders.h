#pragma once
// The order setters: every command that reaches an object, from a player,
// the computer player, a script, a producing building or the object itself,
// is written into its pending order here and taken at the start of its next
// Act (_Char::TakeOrder). The last writer wins: a setter overwrites whatever
// is pending.
//
// Every setter takes the object id first and the source (OrderSource) last.
// For an id that is not alive (IsCharAlive) it changes nothing and answers
// 0; otherwise it answers 1. A setter never asks whether the object can obey;
// taking the order decides that.
#include "world/objects/order_codes.h"

// --- a cell: x and y are clamped onto the map --------------------------------

int SetOrderMove(int id, int x, int y, int source);
int SetOrderRally(int id, int x, int y, int source);
int SetOrderConquer(int id, int x, int y, int source);
int SetOrderAttack(int id, int x, int y, int source);
int SetOrderNuclear(int id, int x, int y, int source);
int SetOrderHealAt(int id, int x, int y, int source);
int SetOrderTransform(int id, int x, int y, int source);
int SetOrderBetray(int id, int x, int y, int source);
int SetOrderThunder(int id, int x, int y, int source);
int SetOrderEarth(int id, int x, int y, int source);
int SetOrderHarvest(int id, int x, int y, int source);
int SetOrderGoto(int id, int x, int y, int source);

int SetOrderBuildHq(int id, int x, int y, int source);
int SetOrderBuildBarrack(int id, int x, int y, int source);
int SetOrderBuildStatic(int id, int x, int y, int source);
int SetOrderBuildStorehouse(int id, int x, int y, int source);
int SetOrderBuildGuardTower(int id, int x, int y, int source);
int SetOrderBuildHeavyMaker(int id, int x, int y, int source);
int SetOrderBuildShipyard(int id, int x, int y, int source);
int SetOrderBuildSpecialMaker(int id, int x, int y, int source);
int SetOrderBuildMine(int id, int x, int y, int source);
int SetOrderBuildAirMaker(int id, int x, int y, int source);
int SetOrderBuildTemple(int id, int x, int y, int source);
int SetOrderBuildFireHouse(int id, int x, int y, int source);
int SetOrderBuildStable(int id, int x, int y, int source);
int SetOrderBuildWarTemple(int id, int x, int y, int source);
int SetOrderBuildCannonTower(int id, int x, int y, int source);

// --- a cell stored as given ------------------------------------------------

// A carrier's drop point is kept exactly as sent, also off the map; whoever
// reads gotoX/gotoY back tests the cell.
int SetOrderDrop(int id, int x, int y, int source);

// --- a target object -------------------------------------------------------

// orderX = target, orderY = 0.
int SetOrderAttackObject(int id, int target, int source);
// orderX = target; orderY keeps its value.
int SetOrderHeal(int id, int target, int source);

// --- the code alone: orderX and orderY keep their values --------------------

// The end of almost every action: back to idle. Answers nothing.
void SetOrderStop(int id, int source);
int SetOrderCancel(int id, int source);
int SetOrderRideOut(int id, int source);
int SetOrderMassHeal(int id, int source);
int SetOrderBuildMenu1(int id, int source);
int SetOrderBuildMenu2(int id, int source);
int SetOrderRepair(int id, int source);
int SetOrderSell(int id, int source);
int SetOrderConceal(int id, int source);
int SetOrderMineDetect(int id, int source);
int SetOrderMinePattern1(int id, int source);
int SetOrderMinePattern2(int id, int source);
int SetOrderMinePattern3(int id, int source);

int SetOrderTrainFarmer(int id, int source);
int SetOrderTrainArcher(int id, int source);
int SetOrderTrainGunner(int id, int source);
int SetOrderTrainTank(int id, int source);
int SetOrderTrainHeavyWarShip(int id, int source);
int SetOrderTrainTransportShip(int id, int source);
int SetOrderTrainHorseman(int id, int source);
int SetOrderTrainWarBuda(int id, int source);
int SetOrderTrainBullCart(int id, int source);
int SetOrderTrainLightWarShip(int id, int source);
int SetOrderTrainTorpedo(int id, int source);
int SetOrderTrainFootman(int id, int source);
int SetOrderTrainConqueror(int id, int source);
int SetOrderTrainMineLayer(int id, int source);
int SetOrderTrainAirTransport(int id, int source);
int SetOrderTrainBomber(int id, int source);
int SetOrderTrainRocketFlyer(int id, int source);
int SetOrderTrainHealBuda(int id, int source);
int SetOrderTrainCannonTank(int id, int source);
int SetOrderTrainSamTank(int id, int source);
int SetOrderTrainNuclearBomber(int id, int source);
int SetOrderTrainRocketShip(int id, int source);
int SetOrderTrainTorpedoShip(int id, int source);

// The production setter of a train code (38-50, 52-57, 73-76) and the
// construction setter of a build code (58-72), for callers that hold the
// code; 0 and nothing written for any other code.
int SetOrderTrain(int id, int code, int source);
int SetOrderBuild(int id, int code, int x, int y, int source);

// --- a fixed cell ----------------------------------------------------------

// Rally order at (-1, -1): the building has no rally point any more.
int SetOrderRallyReset(int id, int source);
