// The fog reveal every object with due sight makes: the largest disc, in the
// middle of a map and against its edge, for a player with a human friend.
#include <benchmark/benchmark.h>

#include "world/map/map_layers.h"
#include "world/map/minimap.h"
#include "world/objects/rules.h"
#include "world/record/stage.h"
#include "world/record/world.h"

namespace {

// A 128 x 128 map (minimap scale 1), player 1 local, 2 its human friend.
void SetUpMap() {
    World.Reset();
    Stage = _Stage{};
    MapHeader = TerrainHeader{};
    MapHeader.width = 128;
    MapHeader.height = 128;
    RebuildMapRows();
    InitMiniMap();
    Stage.players[1].controller = PT_HUMAN;
    Stage.players[2].controller = PT_HUMAN;
    Stage.players[1].allyMask = 2 | 4;
    Stage.players[2].allyMask = 2 | 4;
}

void RevealAreaRadius9(benchmark::State& state) {
    SetUpMap();
    for (auto _ : state) {
        RevealArea(64, 64, 9, 1);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 141);
}
BENCHMARK(RevealAreaRadius9);

void RevealAreaRadius9AtTheEdge(benchmark::State& state) {
    SetUpMap();
    for (auto _ : state) {
        RevealArea(3, 64, 9, 1);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(RevealAreaRadius9AtTheEdge);

// A moving unit: each reveal borders on unexplored cells again.
void RevealAreaRadius9Moving(benchmark::State& state) {
    SetUpMap();
    int x = 8;
    for (auto _ : state) {
        RevealArea(x, 64, 9, 1);
        if (++x == 120) {
            state.PauseTiming();
            SetUpMap();
            x = 8;
            state.ResumeTiming();
        }
        benchmark::ClobberMemory();
    }
}
BENCHMARK(RevealAreaRadius9Moving);

}  // namespace

BENCHMARK_MAIN();
