// One path search, as a unit standing on a cell centre asks for it, on a
// map of the largest size: an open field, a long wall across the way, a
// field with scattered obstacles, and the worst case, a serpentine maze of
// one-cell corridors that the search floods end to end.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "world/map/map_layers.h"
#include "world/objects/char.h"
#include "world/objects/char_table.h"
#include "world/objects/path_finder.h"
#include "world/record/world.h"

namespace {

// A ground unit that walls, water and other units block.
class Walker final : public _Char {
  public:
    Walker(int newId, int cellX, int cellY, int32_t traits) : _Char(newId, cellX, cellY, 1) {
        kind = KIND_FOOTMAN;
        flags = traits;
        maxHp = hp = 100;
        moveMask = GroundMoveMask;
    }
};

struct Cell {
    int x;
    int y;
};

int SetUpField(Cell start, int32_t traits) {
    ClearCharTable();
    World.Reset();
    MapHeader = TerrainHeader{};
    MapHeader.width = MapMaxSide;
    MapHeader.height = MapMaxSide;
    RebuildMapRows();
    for (int y = 0; y < MapMaxSide; ++y)
        for (int x = 0; x < MapMaxSide; ++x) SetCellLand(x, y);
    const int id = AllocCharId();
    CharTable[id] = std::make_unique<Walker>(id, start.x, start.y, traits);
    return id;
}

void Search(benchmark::State& state, int id, Cell from, Cell to) {
    int outX = from.x;
    int outY = from.y;
    for (auto _ : state) {
        World.SetPathCount(0);
        benchmark::DoNotOptimize(PathFinder.NextStep(from.x, from.y, to.x, to.y, outX, outY, id));
        benchmark::DoNotOptimize(outX);
        benchmark::DoNotOptimize(outY);
    }
    state.counters["x"] = outX;
    state.counters["y"] = outY;
    ClearCharTable();
}

// Argument 1: a flyer's search (half the budget).
int32_t Traits(const benchmark::State& state) { return state.range(0) == 1 ? CF_UNIT | CF_FLYING : CF_UNIT; }

void OpenFieldFarGoal(benchmark::State& state) {
    const Cell from{5, 75};
    const int id = SetUpField(from, Traits(state));
    Search(state, id, from, {145, 75});
}
BENCHMARK(OpenFieldFarGoal)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// 111 cells of wall straight across the way, the unit in front of its middle.
void LongWall(benchmark::State& state) {
    const Cell from{70, 75};
    const int id = SetUpField(from, Traits(state));
    for (int y = 20; y <= 130; ++y) SetCellAttr(75, y, ATTR_BLOCKED);
    Search(state, id, from, {80, 75});
}
BENCHMARK(LongWall)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// About a fifth of the cells blocked, scattered as trees and standing units
// are, and a goal some 40 cells off: a search of the everyday kind.
void ScatteredObstacles(benchmark::State& state) {
    const Cell from{50, 60};
    const Cell to{90, 75};
    const int id = SetUpField(from, Traits(state));
    uint32_t draw = 12345;
    for (int y = 0; y < MapMaxSide; ++y)
        for (int x = 0; x < MapMaxSide; ++x) {
            draw = draw * 1664525u + 1013904223u;
            const bool kept = (x == from.x && y == from.y) || (x == to.x && y == to.y);
            if (draw >> 24 < 51 && !kept) SetCellAttr(x, y, ATTR_BLOCKED);
        }
    Search(state, id, from, to);
}
BENCHMARK(ScatteredObstacles)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Corridors on the even rows, walls on the odd ones with one opening at the
// east and the west end by turns: every free cell lies on the one route.
void SerpentineMaze(benchmark::State& state) {
    const Cell from{0, 0};
    const int id = SetUpField(from, Traits(state));
    for (int y = 1; y < MapMaxSide; y += 2) {
        const int opening = (y / 2) % 2 == 0 ? MapMaxSide - 1 : 0;
        for (int x = 0; x < MapMaxSide; ++x)
            if (x != opening || y == MapMaxSide - 1) SetCellAttr(x, y, ATTR_BLOCKED);
    }
    const int lastRow = MapMaxSide - 2;
    const int goalX = (lastRow / 2) % 2 == 0 ? MapMaxSide - 1 : 0;
    Search(state, id, from, {goalX, lastRow});
}
BENCHMARK(SerpentineMaze)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
