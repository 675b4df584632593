// The fog of war: a cell explored for every friend of its revealer, and the local player's edge bits round it.
#include "world/map/fog.h"

#include <algorithm>

#include "world/map/map_layers.h"
#include "world/map/minimap.h"
#include "world/record/alliance.h"
#include "world/record/stage.h"

namespace {

struct Neighbour {
    int dx, dy;
};
// Each entry touches a different cell and a different edge bit, so the order does not affect the
// result.
constexpr Neighbour Neighbours[8] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}, {1, -1}, {-1, -1}, {1, 1}, {-1, 1}};

}  // namespace

int FogEdgeBit(int dx, int dy) {
    // Without this test the sum below would be ambiguous: (-2, 1) also gives 1, the value for
    // east.
    if (dx < -1 || dx > 1 || dy < -1 || dy > 1) return 0;
    switch (dy * 3 + dx) {
        case 3: return FOG_SOUTH;
        case -3: return FOG_NORTH;
        case 1: return FOG_EAST;
        case -1: return FOG_WEST;
        case -2: return FOG_NORTH_EAST;
        case -4: return FOG_NORTH_WEST;
        case 4: return FOG_SOUTH_EAST;
        case 2: return FOG_SOUTH_WEST;
        default: return 0;
    }
}

ExploredBits MaybeExplored;

// Any value but -1 counts as explored, edge bits included. The sides are capped at MapMaxSide, the
// length of a row of bits.
void ExploredBits::Rebuild() {
    layers = {};
    ++generation;
    for (int p = 0; p < PlayerCount; ++p)
        for (int y = 0; y < std::min(MapHeight(), MapMaxSide); ++y)
            for (int x = 0; x < std::min(MapWidth(), MapMaxSide); ++x)
                if (World.FogMap[p][CellIndex(x, y)] != FogUnexplored) MarkRun(p, x, x, y);
}

int RevealCell(int x, int y, int player) {
    if (!IsOnMap(x, y)) return 0;
    const int cell = CellIndex(x, y);
    for (int p = 1; p < PlayerCount; ++p)
        if (Stage.players[p].controller != PT_COM && IsAllied(p, player)) {
            // Zero also drops old edge bits; the loop below builds them anew for the local player.
            World.FogMap[p][cell] = 0;
            MaybeExplored.MarkRun(p, x, x, y);
        }

    int16_t* fog = LocalFogLayer();
    if (!fog || !IsAllied(player, World.localPlayer)) return 1;
    RevealMiniMapCell(x, y);
    for (auto [dx, dy] : Neighbours) {
        const int nx = x + dx, ny = y + dy;
        if (!IsOnMap(nx, ny)) continue;
        // With (5, 5) revealed, an unexplored (6, 5) gives it the east bit, while an explored (6,
        // 5) loses its west bit. Clearing a bit in an unexplored cell would spoil its -1: without
        // bit 8 it becomes -9, which reads as explored.
        int16_t& next = fog[CellIndex(nx, ny)];
        if (next == FogUnexplored)
            fog[cell] = static_cast<int16_t>(fog[cell] | FogEdgeBit(dx, dy));
        else
            next = static_cast<int16_t>(next & ~FogEdgeBit(-dx, -dy));
    }
    return 1;
}

// The cell itself is neither read nor changed. For (5, 5), the explored neighbour (5, 4) gains the
// south bit.
void MarkFogEdges(int x, int y) {
    int16_t* fog = LocalFogLayer();
    if (!fog || !IsOnMap(x, y)) return;
    for (auto [dx, dy] : Neighbours) {
        const int nx = x + dx, ny = y + dy;
        if (!IsOnMap(nx, ny)) continue;
        int16_t& next = fog[CellIndex(nx, ny)];
        if (next != FogUnexplored) next = static_cast<int16_t>(next | FogEdgeBit(-dx, -dy));
    }
}
