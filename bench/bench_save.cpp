// Saving and loading a full game: seven computer players on the demo's
// largest map, played to their most objects (some 270) and the object
// table then filled with farmers. Save is the file
// built and written whole to the disk (flushed and renamed over the slot);
// load is the file read, checked and applied over a reset game. The goal is
// under 50 ms each; the file's size is reported beside.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "os/save_file.h"
#include "tests/support/skirmish.h"
#include "tools/runner/game_runner.h"
#include "world/game/reset_game.h"
#include "world/game/save_image.h"
#include "world/map/map_layers.h"
#include "world/objects/char_factory.h"
#include "world/objects/char_table.h"
#include "world/record/stage.h"

namespace {

// The most objects this map's seven computers have standing at once.
constexpr int PeakFrames = 12000;

// The game, played once for both benchmarks.
GameRunner& FullSevenPlayerGame() {
    static std::unique_ptr<GameRunner> runner;
    if (!runner) {
        RunnerSetup setup;
        setup.dataDir = TOVAN_DATA_DIR;
        setup.mapFile = "multi1.stg";
        setup.seats = 7;
        runner = std::make_unique<GameRunner>(setup);
        for (int f = 0; f < PeakFrames; ++f) runner->RunFrame();
        // The rest of the table: farmers of every seat on free land.
        for (int y = 0; y < MapHeight(); ++y)
            for (int x = 0; x < MapWidth(); ++x) {
                if (GetGroundChar(x, y) != 0 || TestCellAttr(x, y, GroundMoveMask) != 0) continue;
                const int id = AllocCharId();
                if (id == 0) return *runner;
                const int owner = 1 + id % 7;
                CreateMember(KIND_FARMER, Stage.players[owner].nation, {id, x, y, 100, owner, 0, 0});
            }
    }
    return *runner;
}

std::string SlotPath() {
    const char* tmp = std::getenv("TMPDIR");
    return std::string(tmp != nullptr ? tmp : "/tmp") + "/tovan_bench_save0000.dat";
}

SaveHeader Header() {
    SaveHeader header{};
    header.nation = 0;
    return header;
}

void SaveFullGame(benchmark::State& state) {
    if (!FullSevenPlayerGame().Started()) {
        state.SkipWithError("the map did not start");
        return;
    }
    size_t bytes = 0;
    for (auto _ : state) {
        const std::vector<uint8_t> file = WriteSaveImage(Header());
        if (os::ReplaceFile(SlotPath(), file)) state.SkipWithError("the file could not be written");
        bytes = file.size();
    }
    state.counters["file_bytes"] = static_cast<double>(bytes);
    state.counters["objects"] = sim::Skirmish::ObjectCount();
}
BENCHMARK(SaveFullGame)->Unit(benchmark::kMillisecond)->Iterations(20);

void LoadFullGame(benchmark::State& state) {
    if (!FullSevenPlayerGame().Started()) {
        state.SkipWithError("the map did not start");
        return;
    }
    if (os::ReplaceFile(SlotPath(), WriteSaveImage(Header()))) state.SkipWithError("the file could not be written");
    auto game = std::make_unique<SavedGame>();
    size_t bytes = 0;
    for (auto _ : state) {
        const os::ReadResult file = os::ReadWholeFile(SlotPath(), SaveFileCap);
        if (file.error) {
            state.SkipWithError(file.error->c_str());
            break;
        }
        if (auto why = ReadSaveImage(file.bytes, *game)) {
            state.SkipWithError(why->c_str());
            break;
        }
        ResetGame();
        ApplySavedGame(*game);
        bytes = file.bytes.size();
    }
    state.counters["file_bytes"] = static_cast<double>(bytes);
    state.counters["objects"] = sim::Skirmish::ObjectCount();
}
BENCHMARK(LoadFullGame)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
