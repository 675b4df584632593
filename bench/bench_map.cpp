// The map view's drawing against a plain copy of the screen, and the loading
// of a large generated map, from the demo data set.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "bench/locked_screen.h"
#include "bench/ratio_reporter.h"
#include "platform/paths.h"
#include "platform/platform.h"
#include "platform/text_table.h"
#include "tests/support/largest_map.h"
#include "tests/support/map_preview.h"
#include "world/game/stage_start.h"
#include "world/game/view_draw.h"
#include "world/map/deco.h"
#include "world/map/fog.h"
#include "world/map/map_layers.h"
#include "world/map/minimap.h"
#include "world/map/stage_load.h"
#include "world/map/terrain.h"
#include "world/record/game_setup.h"
#include "world/record/screen_layout.h"

namespace {

using bench_support::LockedScreen;
using map_preview::LargestMapFolder;

constexpr const char* LargeMap = "multi1.stg";

void LoadLargestMap(benchmark::State& state) {
    LargestMapFolder folder;
    map_preview::UseCustomMap(folder.root.string(), "largest.stg");
    LoadLanguage();
    for (auto _ : state) {
        FreeFieldSprites();
        if (StartStage() != 1) {
            state.SkipWithError("the map did not load");
            break;
        }
    }
    state.counters["cells"] = MapWidth() * MapHeight();
}
BENCHMARK(LoadLargestMap)->Unit(benchmark::kMillisecond);

// A full 1024x768 view of the map, all of it explored (argument 0) or at the
// edge of what the player has seen: its right quarter unexplored, a column of
// fog edges between (argument 1).
void DrawMapView(benchmark::State& state) {
    LoadInterfaceSprites();
    LoadAllSprites();
    BuildShadeTable();
    FreeFieldSprites();
    if (!map_preview::LoadMap(TOVAN_DATA_DIR, LargeMap)) {
        state.SkipWithError("the map did not load");
        return;
    }
    LockedScreen screen;
    SetScreenLayout(1);
    World.viewX = 0;
    World.viewY = 0;
    const int explored = state.range(0) == 0 ? MapWidth() : ViewWidth * 3 / 4;
    for (int y = 0; y < MapHeight(); ++y)
        for (int x = 0; x < explored; ++x) RevealCell(x, y, World.localPlayer);
    for (auto _ : state) {
        DrawTerrain();
        DrawGroundLayer();
        DrawFog();
        EndDecoFrames();
        benchmark::ClobberMemory();
    }
    DeleteAllDecos();
    FreeAllSprites();
}
BENCHMARK(DrawMapView)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void MemcpyScreen(benchmark::State& state) {
    std::vector<uint8_t> image(1024 * 768, 5), target(1024 * 768);
    for (auto _ : state) {
        std::memcpy(target.data(), image.data(), target.size());
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(MemcpyScreen)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return bench_support::RunWithRatios(
        argc, argv, {{"DrawMapView/0", "MemcpyScreen", 3.0}, {"DrawMapView/1", "MemcpyScreen", 3.0}});
}
