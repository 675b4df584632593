// Whole logic frames of the game without a display, at three loads: a
// battle of 500 test fighters across a map of the largest size; a seven-seat
// economy on the demo's largest map with every farmer at work and every
// headquarters producing; and seven computer players playing that map the
// way the headless runner plays it until about 599 objects stand. The cost
// of one object acting one frame is printed for each, as a ratio to the
// battle's, with the share of a frame the computer players' turns take and
// the heap allocations per frame once the game is under way. The costs are
// CPU time: the frames run on one thread, and on a shared machine the wall
// clock also counts the time others had the processor.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <new>
#include <utility>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/largest_map.h"
#include "tests/support/simulation.h"
#include "tests/support/skirmish.h"
#include "tools/runner/game_runner.h"
#include "world/ai/com_player.h"
#include "world/objects/char_table.h"
#include "world/objects/order_codes.h"
#include "world/objects/orders.h"
#include "world/record/world.h"

namespace {

// Counts every allocation the benchmark program makes while counting is on.
bool counting = false;
long allocations = 0;

}  // namespace

// The replacements pair malloc with free; GCC cannot see that they replace
// the whole pair and warns where libraries delete through them.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void* operator new(std::size_t size) {
    if (counting) ++allocations;
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

// Objects in use, dying ones included, as sim::Skirmish::ObjectCount has
// them, counted every frame inside the timing: in one pass over every slot
// (slot 0 is never given out) that the compiler does several at a time, so
// that the count costs a game of few objects next to nothing per object.
int ObjectsInUse() {
    int n = 0;
    for (const int32_t alive : CharAlive) n += alive != 0 ? 1 : 0;
    return n - (CharAlive[0] != 0 ? 1 : 0);
}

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
            objectFrames += ObjectsInUse();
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
            objectFrames += ObjectsInUse();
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

constexpr int MaxFrames = 40000;
constexpr int FullGame = 590;  // objects: the game is full
constexpr int WarmFrames = 500;

RunnerSetup SevenComputers() {
    RunnerSetup setup;
    setup.dataDir = TOVAN_DATA_DIR;
    setup.mapFile = "multi1.stg";
    setup.seats = 7;
    return setup;
}

void SevenComputersUntilFull(benchmark::State& state) {
    int64_t objectFrames = 0;
    int frames = 0;
    double thinkSeconds = 0;
    double perFrameAllocations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto runner = std::make_unique<GameRunner>(SevenComputers());
        if (!runner->Started()) {
            state.SkipWithError("the map did not start");
            break;
        }
        objectFrames = 0;
        frames = 0;
        state.ResumeTiming();
        int inUse = ObjectsInUse();
        while (frames < MaxFrames && inUse < FullGame) {
            if (frames == WarmFrames) {
                allocations = 0;
                counting = true;
            }
            runner->RunFrame();
            ++frames;
            inUse = ObjectsInUse();
            objectFrames += inUse;
        }
        counting = false;
        state.PauseTiming();
        perFrameAllocations = frames > WarmFrames ? double(allocations) / (frames - WarmFrames) : 0;
        // The computer players' turns of a frame, timed apart on the game as
        // it stands: eight frames give every record its turn once.
        const auto start = std::chrono::steady_clock::now();
        for (uint32_t f = World.frame; f < World.frame + 8; ++f) ThinkComPlayers(f);
        thinkSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / 8;
        runner.reset();
        state.ResumeTiming();
    }
    state.counters["frames"] = frames;
    state.counters["object-frames"] = static_cast<double>(objectFrames);
    state.counters["frames/s"] = benchmark::Counter(frames, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["think us/frame"] = thinkSeconds * 1e6;
    state.counters["allocations/frame"] = perFrameAllocations;
}
BENCHMARK(SevenComputersUntilFull)->Unit(benchmark::kMillisecond)->Iterations(1);

// Keeps each benchmark's time per object-frame: with repetitions
// (--benchmark_repetitions=N, best with --benchmark_enable_random_interleaving)
// the least of them, the others having been slowed by the rest of the machine.
class ObjectFrameReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            const auto frames = run.counters.find("object-frames");
            if (run.run_type == Run::RT_Iteration && run.iterations > 0 && frames != run.counters.end() &&
                frames->second.value > 0) {
                const double ns = run.GetAdjustedCPUTime() * 1e6 / frames->second.value;  // the time unit is ms
                const auto [kept, first] = nanosecondsPerObjectFrame.try_emplace(run.benchmark_name(), ns);
                if (!first) kept->second = std::min(kept->second, ns);
            }
            const auto think = run.counters.find("think us/frame");
            const auto played = run.counters.find("frames");
            if (think != run.counters.end() && played != run.counters.end() && played->second.value > 0)
                thinkShare = think->second.value / (run.GetAdjustedCPUTime() * 1e3 / played->second.value);
            const auto allocated = run.counters.find("allocations/frame");
            if (allocated != run.counters.end()) allocationsPerFrame = allocated->second.value;
        }
        benchmark::ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> nanosecondsPerObjectFrame;
    double thinkShare = -1;
    double allocationsPerFrame = -1;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    ObjectFrameReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto& ns = reporter.nanosecondsPerObjectFrame;
    for (const auto& [name, value] : ns) std::printf("%-40s %8.1f ns per object-frame\n", name.c_str(), value);
    const auto battle = ns.find("GameLogicBattle/iterations:3");
    struct Goal {
        const char* name;
        const char* label;
        double most;  // times the battle's
    };
    for (const auto& [name, label, most] :
         {Goal{"GameLogicEconomy/iterations:3", "economy per object-frame", 2.0},
          Goal{"SevenComputersUntilFull/iterations:1", "seven computers per object-frame", 0.7}}) {
        const auto measured = ns.find(name);
        if (measured == ns.end() || battle == ns.end() || battle->second <= 0) continue;
        const double ratio = measured->second / battle->second;
        std::printf("%-40s %6.2fx %-32s (goal at most %.1fx: %s)\n", label, ratio, "battle per object-frame", most,
                    ratio <= most ? "met" : "NOT met");
    }
    if (reporter.thinkShare >= 0)
        std::printf("%-40s %6.1f%% of a frame\n", "the computer players' turns", 100 * reporter.thinkShare);
    if (reporter.allocationsPerFrame >= 0)
        std::printf("%-40s %8.4f a frame (goal 0: %s)\n", "heap allocations once under way",
                    reporter.allocationsPerFrame, reporter.allocationsPerFrame == 0 ? "met" : "NOT met");
    return 0;
}
