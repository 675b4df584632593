// The map view's drawing against a plain copy of the screen, and the loading
// of a large generated map, from the demo data set.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstddef>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <vector>

#include "locked_screen.h"
#include "platform/platform.h"
#include "platform/paths.h"
#include "platform/text_table.h"
#include "ratio_reporter.h"
#include "tests/window/map_preview.h"
#include "world/deco.h"
#include "world/fog.h"
#include "world/game_setup.h"
#include "world/map_layers.h"
#include "world/minimap.h"
#include "world/screen_layout.h"
#include "world/stage_load.h"
#include "world/terrain.h"

namespace {

using bench_support::LockedScreen;

constexpr const char* LargeMap = "multi1.stg";

std::vector<uint8_t> ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void WriteAll(const std::filesystem::path& path, std::span<const uint8_t> bytes) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
}

// A data folder holding a map of the largest size, 150 x 150: the demo's
// largest map repeated to fill it, with the demo's tile sheets.
struct LargestMapFolder {
    LargestMapFolder() {
        namespace fs = std::filesystem;
        const fs::path data = TOVAN_DATA_DIR;
        fs::create_directories(root / "cusmap");
        fs::create_directory_symlink(data / "fnt1", root / "fnt1");
        std::vector<uint8_t> stage = ReadAll(data / "cusmap" / "multi1.stg");
        const std::vector<uint8_t> terrain = ReadAll(data / "cusmap" / "multi1.trn");
        TerrainHeader header;
        if (stage.size() != sizeof(_Stage) || terrain.size() < sizeof header) return;
        std::memcpy(&header, terrain.data(), sizeof header);
        const std::span<const uint8_t> cells = std::span(terrain).subspan(sizeof header);
        std::vector<uint8_t> big(sizeof header + 4 * MapCellCount);
        for (int y = 0; y < MapMaxSide; ++y)
            for (int x = 0; x < MapMaxSide; ++x) {
                const size_t from = 4 * (static_cast<size_t>(y % header.height) * header.width + x % header.width);
                std::memcpy(&big[sizeof header + 4 * (static_cast<size_t>(y) * MapMaxSide + x)], &cells[from], 4);
            }
        header.width = header.height = MapMaxSide;
        std::memcpy(big.data(), &header, sizeof header);
        WriteAll(root / "cusmap" / "largest.trn", big);
        const char name[StageNameSize] = "cusmap\\largest.trn";
        std::memcpy(&stage[offsetof(_Stage, terrainFile)], name, sizeof name);
        WriteAll(root / "cusmap" / "largest.stg", stage);
    }
    ~LargestMapFolder() { std::filesystem::remove_all(root); }
    std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("tovan_bench_map_" + std::to_string(getpid()));
};

void LoadLargestMap(benchmark::State& state) {
    LargestMapFolder folder;
    map_preview::UseCustomMap(folder.root.string(), "largest.stg");
    LoadLanguage();
    for (auto _ : state) {
        FreeFieldSprites();
        if (!map_preview::LoadMapData()) {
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
        DrawViewDecos();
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
    return bench_support::RunWithRatios(argc, argv, {{"DrawMapView/0", "MemcpyScreen", 3.0}, {"DrawMapView/1", "MemcpyScreen", 3.0}});
}
