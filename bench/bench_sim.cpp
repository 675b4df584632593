// Whole logic frames of a battle: 500 test fighters, 250 a side, march across
// a map of the largest size, meet and fight. Each iteration is one battle of
// a fixed number of frames from the same start, so the rate covers marching,
// path searches and combat alike.
#include <benchmark/benchmark.h>

#include <memory>

#include "tests/support/largest_map.h"
#include "tests/support/simulation.h"

namespace {

constexpr int PerSide = 250;
constexpr int Frames = 4000;

void GameLogicBattle(benchmark::State& state) {
    map_preview::LargestMapFolder folder;
    int lost = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto battle = std::make_unique<sim::Battle>(folder.root.string(), "largest.stg");
        if (!battle->Loaded()) {
            state.SkipWithError("the map did not load");
            break;
        }
        battle->MarchArmies(PerSide);
        state.ResumeTiming();
        for (int frame = 0; frame < Frames; ++frame) battle->RunFrame();
        state.PauseTiming();
        lost = 2 * PerSide - sim::Battle::LiveCount(1) - sim::Battle::LiveCount(2);
        battle.reset();
        state.ResumeTiming();
    }
    state.counters["frames/s"] = benchmark::Counter(Frames, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["units"] = 2 * PerSide;
    state.counters["fallen"] = lost;
}
BENCHMARK(GameLogicBattle)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
