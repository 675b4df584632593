// Whole logic frames of the game without a display, at two loads: a battle
// of 500 test fighters across a map of the largest size, and a seven-seat
// economy on the demo's largest map with every farmer at work and every
// headquarters producing. Each iteration runs a fixed number of frames from
// the same start; the cost of one object acting one frame is printed for
// both, and the economy's as a ratio to the battle's.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/largest_map.h"
#include "tests/support/simulation.h"
#include "tests/support/skirmish.h"
#include "world/objects/char_table.h"
#include "world/objects/order_codes.h"
#include "world/objects/orders.h"

namespace {

constexpr int PerSide = 250;
constexpr int BattleFrames = 4000;
constexpr int EconomyFrames = 3000;
constexpr int EconomyComputers = 6;

void SetObjectFrameCounters(benchmark::State& state, int frames, int64_t objectFrames) {
    state.counters["frames/s"] = benchmark::Counter(frames, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["object-frames"] = static_cast<double>(objectFrames);
}

void GameLogicBattle(benchmark::State& state) {
    map_preview::LargestMapFolder folder;
    int lost = 0;
    int64_t objectFrames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto battle = std::make_unique<sim::Battle>(folder.root.string(), "largest.stg");
        if (!battle->Loaded()) {
            state.SkipWithError("the map did not load");
            break;
        }
        battle->MarchArmies(PerSide);
        objectFrames = 0;
        state.ResumeTiming();
        for (int frame = 0; frame < BattleFrames; ++frame) {
            battle->RunFrame();
            objectFrames += sim::Skirmish::ObjectCount();
        }
        state.PauseTiming();
        lost = 2 * PerSide - sim::Battle::LiveCount(1) - sim::Battle::LiveCount(2);
        battle.reset();
        state.ResumeTiming();
    }
    SetObjectFrameCounters(state, BattleFrames, objectFrames);
    state.counters["units"] = 2 * PerSide;
    state.counters["fallen"] = lost;
}
BENCHMARK(GameLogicBattle)->Unit(benchmark::kMillisecond)->Iterations(3);

// Half the farmers to the fields, half to raise a barracks beside their
// headquarters; the headquarters train farmers whenever they are idle.
void PutEveryoneToWork() {
    int n = 0;
    for (int id = 1; id < CharCapacity; ++id) {
        const _Char* object = CharAt(id);
        if (object == nullptr || object->kind != KIND_FARMER) continue;
        if (n++ % 2 == 0)
            SetOrderHarvest(id, object->x, object->y, SRC_COMMAND);
        else
            SetOrderBuildBarrack(id, object->x + 4, object->y - 2, SRC_COMMAND);
    }
}

void KeepHeadquartersProducing() {
    for (int id = 1; id < CharCapacity; ++id)
        if (const _Char* object = CharAt(id); object && object->kind == KIND_HQ && object->action == ACTION_IDLE)
            SetOrderTrainFarmer(id, SRC_COMMAND);
}

void GameLogicEconomy(benchmark::State& state) {
    int64_t objectFrames = 0;
    int objects = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto skirmish = std::make_unique<sim::Skirmish>(TOVAN_DATA_DIR, "multi1.stg", EconomyComputers);
        if (!skirmish->Started()) {
            state.SkipWithError("the map did not start");
            break;
        }
        PutEveryoneToWork();
        objectFrames = 0;
        state.ResumeTiming();
        for (int frame = 0; frame < EconomyFrames; ++frame) {
            KeepHeadquartersProducing();
            skirmish->RunFrame();
            objectFrames += sim::Skirmish::ObjectCount();
        }
        state.PauseTiming();
        objects = sim::Skirmish::ObjectCount();
        skirmish.reset();
        state.ResumeTiming();
    }
    SetObjectFrameCounters(state, EconomyFrames, objectFrames);
    state.counters["objects at the end"] = objects;
}
BENCHMARK(GameLogicEconomy)->Unit(benchmark::kMillisecond)->Iterations(3);

// Keeps each run's time per object-frame.
class ObjectFrameReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            const auto frames = run.counters.find("object-frames");
            if (run.run_type == Run::RT_Iteration && run.iterations > 0 && frames != run.counters.end() &&
                frames->second.value > 0)
                nanosecondsPerObjectFrame[run.benchmark_name()] =
                    run.GetAdjustedRealTime() * 1e6 / frames->second.value;  // the time unit is ms
        }
        benchmark::ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> nanosecondsPerObjectFrame;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    ObjectFrameReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto& ns = reporter.nanosecondsPerObjectFrame;
    for (const auto& [name, value] : ns) std::printf("%-40s %8.1f ns per object-frame\n", name.c_str(), value);
    const auto economy = ns.find("GameLogicEconomy/iterations:3");
    const auto battle = ns.find("GameLogicBattle/iterations:3");
    if (economy != ns.end() && battle != ns.end() && battle->second > 0) {
        const double ratio = economy->second / battle->second;
        std::printf("%-40s %6.2fx %-32s (goal at most 2.0x: %s)\n", "economy per object-frame", ratio,
                    "battle per object-frame", ratio <= 2.0 ? "met" : "NOT met");
    }
    return 0;
}
