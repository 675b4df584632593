// A whole drawn game frame at 1024x768 with the command panel: the world
// phase (terrain, 200 objects in an explored view with their hit-point bars,
// fog) and the overlay phase (selection boxes, panel, pins, money, cursor,
// present), against a plain copy of the screen; the same frame without
// objects beside it, and the objects' layer alone.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "app/display_mode.h"
#include "app/game_frame.h"
#include "bench/ratio_reporter.h"
#include "platform/colour_tables.h"
#include "platform/display.h"
#include "platform/palette.h"
#include "platform/paths.h"
#include "platform/sprite_set.h"
#include "tests/support/map_preview.h"
#include "tests/support/test_fighter.h"
#include "ui/command_buttons.h"
#include "world/game/view_draw.h"
#include "world/map/fog.h"
#include "world/map/map_layers.h"
#include "world/objects/char_table.h"
#include "world/objects/kind_table.h"
#include "world/record/frame_input.h"
#include "world/record/screen_layout.h"
#include "world/record/stage.h"
#include "world/record/world.h"

namespace {

constexpr int W = 1024;
constexpr int H = 768;

// The demo data's palette, tables, sprites and a map, with the display at
// 1024x768; false when something is missing.
bool OpenGame() {
    DataPath = std::string(TOVAN_DATA_DIR) + "/";
    lpDD = os::Display::Create(nullptr);
    EnumVideoModes();
    if (!SetVideoMode(3) || !CreateBackBuffer()) return false;
    if (!LoadPalette(DataFile("fnt1\\knight.pal").c_str(), GamePalette)) return false;
    BuildColorTables();
    BuildBlendTables();
    BuildBlendLevelTables();
    BuildShadeTable();
    LoadInterfaceSprites();
    LoadAllSprites();
    FreeFieldSprites();
    InitKindTable();
    InitCommandButtons();
    if (!map_preview::LoadMap(TOVAN_DATA_DIR, "multi1.stg")) return false;
    LoadPanel();
    SetScreenLayout(2);
    return true;
}

// Fighters of two players on every free land cell of the view, up to
// `count`, in the pictures of the foot, mounted and vehicle kinds; a tenth of
// the own ones selected. The number placed.
int FillView(int count) {
    const int sets[] = {SPR_FARMER, SPR_ARCHER, SPR_FOOTMAN, SPR_BUDA, SPR_GENERAL, SPR_TANK};
    int placed = 0;
    for (int y = World.viewY; y < World.viewY + ViewHeight && placed < count; ++y)
        for (int x = World.viewX; x < World.viewX + ViewWidth && placed < count; ++x) {
            if (!IsLandFree(x, y)) continue;
            const int player = 1 + placed % 2;
            const int id = testing_support::MakeTestFighter(x, y, player);
            if (id == 0) return placed;
            _Char& object = *CharEntry(id);
            object.spriteSet = sets[placed % 6];
            object.frame = placed % 8;
            object.mirrored = placed % 3 == 0 ? 1 : 0;
            object.hp = 30 + placed % 70;
            object.CalcScreenPos();
            if (player == World.localPlayer && placed % 10 == 0) object.Select(1, 0);
            ++placed;
        }
    return placed;
}

// The game open with the view over the second start, the map explored and
// `count` objects placed; the number placed, or -1 when the data is missing.
int OpenFullView(int count) {
    if (!OpenGame()) return -1;
    World.viewX = std::max(0, Stage.starts[1].x - ViewWidth / 2);
    World.viewY = std::max(0, Stage.starts[1].y - ViewHeight / 2);
    RevealMap();
    const int placed = FillView(count);
    CtrlHeld = 1;  // every bar shows
    DrawSkip = 0;
    // The stage's result is asked one frame in 200; without objects it would
    // find the game lost and show the result picture on every frame.
    World.frame = 1;
    return placed;
}

void CloseFullView() {
    CtrlHeld = 0;
    FreeAllChars();
    FreeAllSprites();
}

void DrawGameFrame(benchmark::State& state) {
    const int placed = OpenFullView(static_cast<int>(state.range(0)));
    if (placed < 0) {
        state.SkipWithError("the demo data did not load");
        return;
    }
    for (auto _ : state) {
        GameDraw();
        Game();
        benchmark::ClobberMemory();
    }
    state.counters["objects"] = placed;
    CloseFullView();
}
BENCHMARK(DrawGameFrame)->Arg(200)->Arg(0)->Unit(benchmark::kMicrosecond);

// The objects' share of the frame alone: the ground layer over the terrain
// of the first pass, every cell visited and every object drawn.
void DrawObjects(benchmark::State& state) {
    const int placed = OpenFullView(static_cast<int>(state.range(0)));
    if (placed < 0) {
        state.SkipWithError("the demo data did not load");
        return;
    }
    GameDraw();
    os::Surface* off = lpDDSOff2.get();
    for (auto _ : state) {
        if (LockSurface(off)) {
            DrawGroundLayer();
            UnlockSurface(off);
        }
        benchmark::ClobberMemory();
    }
    state.counters["objects"] = placed;
    CloseFullView();
}
BENCHMARK(DrawObjects)->Arg(200)->Arg(0)->Unit(benchmark::kMicrosecond);

void MemcpyScreen(benchmark::State& state) {
    std::vector<uint8_t> image(W * H, 5), target(W * H);
    for (auto _ : state) {
        std::memcpy(target.data(), image.data(), target.size());
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(MemcpyScreen)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return bench_support::RunWithRatios(argc, argv, {{"DrawGameFrame/200", "MemcpyScreen", 6.0}});
}
