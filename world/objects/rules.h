#pragma once
// The small rules the whole simulation shares: alliances and enemies, the
// fog reveal by sight discs, crop marks, the searches workers and the
// computer player make, and the number drawing of the panels. With the
// headers below it is everything a kind needs of them. Only Random keeps
// state; every search walks in a fixed order, so every machine of a network
// game picks the same answer.
#include <cstdint>

#include "world/map/fog.h"
#include "world/objects/damage.h"
#include "world/objects/direction.h"
#include "world/objects/money.h"
#include "world/record/alliance.h"
#include "world/record/random.h"

// --- alliances --------------------------------------------------------------

// 1 when both objects are alive and the owner of `id` does not count the
// owner of `otherId` as a friend. Player 0 gets no exception: its objects
// are enemies of every player whose mask lacks bit 0.
int IsEnemyOf(int id, int otherId);
// 1 when both objects are alive and either owner is player 0 or the owner of
// `otherId` counts the owner of `id` as a friend.
int IsFriendOf(int id, int otherId);
// 1 when both objects are alive, the healer's owner counts the target's
// owner as a friend and the target is organic.
int CanHeal(int healerId, int targetId);

// --- crops ------------------------------------------------------------------

// The work progress 0-99 kept in the high byte of a cell's CropMap word; the
// low byte (the crop state) is left alone. Off the map nothing is written
// (0) and the mark reads 0.
int SetCropMark(int x, int y, int value);
int GetCropMark(int x, int y);
// The worker's task for a crop state: 10 gives 140, 11 gives 160, 12 gives
// 170, 13 gives 150; any other state reports "0000 DecideCropWork()" and
// gives 0.
int DecideCropWork(int cropState);
// The crop cell a worker at (x, y) works next: the nearest square ring 0-6
// holding workable crop, and in it the cell with the fewest workable
// neighbours (itself included), the first in row order among equals, so the
// edge of a field goes before its middle. 1 and the cell, or 0.
int FindCropCell(int x, int y, int& outX, int& outY);
// For the computer player's workers: the nearest workable crop in the
// object's zone, sampling every second row and column of each of the zone's
// rectangles. 1 and the cell, or 0 (also for a cell of no zone).
int FindNearestCropCell(int id, int& outX, int& outY);

// --- searches ---------------------------------------------------------------

// The drop-off building a worker of `player` at (x, y) delivers to: the
// nearest present Storehouse of the same zone, else the nearest present Hq
// of it, else 0. Any Storehouse beats any Hq.
int FindNearestDropOff(int x, int y, int player);
// 1 when the object is alive and stands on a cell of a stage placement.
int IsOnGuardPoint(int id);
// The idle armed unit of `player` nearest to (x, y), by squared distance
// below `limit`. Every candidate that passes the first tests draws one
// Random and is dropped when the number is a multiple of 3; with mode bit 1
// it must also be complete and on the map. 0 when none.
int FindIdleUnitNear(int x, int y, int player, int limit, int mode);
// The object of `kind` and `player` nearest to (x, y) by Manhattan
// distance below 1000; with mode bit 1 only complete ones on the map. The
// lowest id wins among equals; 0 when none.
int FindNearestOfKind(int x, int y, int kind, int player, int mode);
// 1 when the building is on the map, complete and not showing production
// progress.
int IsIdleProducer(int id);

// --- drawing ----------------------------------------------------------------

// The decimal digits of `value` (a minus sign first when negative) from the
// mouse sprites, frame 212 + the character code, 17 pixels apart from (x, y)
// rightwards, unclipped.
void DrawNumber(int x, int y, int value);
