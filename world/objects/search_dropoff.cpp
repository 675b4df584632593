// The drop-off a worker delivers to: the nearest storehouse of its zone, else the nearest headquarters.
#include <algorithm>
#include <cstdint>

#include "world/map/map_layers.h"
#include "world/objects/char_table.h"
#include "world/objects/rules.h"
#include "world/objects/search_metrics.h"

int FindNearestDropOff(int x, int y, int player) {
    if (player < 0 || player >= PlayerCount) return 0;
    const int zone = GetCellBlock(x, y);
    // The list and its count come back raw from a saved world: the count is
    // kept inside the list and every id is tested before it is used.
    const int count = std::clamp(World.dropOffCount[player], 0, CharCapacity);
    int hq = 0, storehouse = 0;
    int64_t hqDistance = 1000, storehouseDistance = 1000;
    for (int i = 0; i < count; ++i) {
        const int id = World.dropOffs[player][i];
        const _Char* building = CharAt(id);
        if (!building || !building->IsPresent() || GetCellBlock(building->x, building->y) != zone) continue;
        const int64_t distance = ManhattanDistance(x, y, building->x, building->y);
        if (building->kind == KIND_HQ && distance < hqDistance) {
            hq = id;
            hqDistance = distance;
        } else if (building->kind == KIND_STOREHOUSE && distance < storehouseDistance) {
            storehouse = id;
            storehouseDistance = distance;
        }
    }
    return storehouse != 0 ? storehouse : hq;
}
