// The computer player's object searches: guard points, the nearest idle armed unit or kind, idle producers.
#include <cstdint>

#include "world/map/map_layers.h"
#include "world/objects/char_table.h"
#include "world/objects/rules.h"
#include "world/objects/search_metrics.h"

int IsOnGuardPoint(int id) {
    const _Char* c = CharAt(id);
    return c && GetPlaceCell(c->x, c->y) >= 0 ? 1 : 0;
}

int FindIdleUnitNear(int x, int y, int player, int limit, int mode) {
    int found = 0;
    int64_t best = limit;
    for (int id = 1; id < CharCapacity; ++id) {
        const _Char* c = CharAt(id);
        if (!c || c->action != ACTION_IDLE || !c->HasFlag(CF_CAN_ATTACK) || !c->HasFlag(CF_UNIT) || c->owner != player)
            continue;
        // Drawn only for the objects that got this far, before the presence
        // test: the number of draws is part of the game.
        if (Random() % 3 == 0) continue;
        if ((mode & 1) != 0 && !c->IsPresent()) continue;
        const int64_t distance = SquaredDistance(x, y, c->x, c->y);
        if (distance < best) {
            best = distance;
            found = id;
        }
    }
    return found;
}

int FindNearestOfKind(int x, int y, int kind, int player, int mode) {
    int found = 0;
    int64_t best = 1000;
    for (int id = 1; id < CharCapacity; ++id) {
        const _Char* c = CharAt(id);
        if (!c || c->kind != kind || c->owner != player) continue;
        if ((mode & 1) != 0 && !c->IsPresent()) continue;
        const int64_t distance = ManhattanDistance(x, y, c->x, c->y);
        if (distance < best) {
            best = distance;
            found = id;
        }
    }
    return found;
}

int IsIdleProducer(int id) {
    if (!IsCharOnMap(id)) return 0;
    const _Char* c = CharAt(id);
    return c->buildPercent == 100 && c->buttonCount != ProgressButtonCount ? 1 : 0;
}
