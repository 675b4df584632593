// What start-up loads before the first picture, from the demo data set:
// palettes, colour tables, the interface sprite sets, the text table and every
// sound effect (without a sound device, as on a machine without one, and
// through the dummy audio driver).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "platform/colour_tables.h"
#include "platform/palette.h"
#include "platform/paths.h"
#include "platform/sound.h"
#include "platform/sprite_set.h"
#include "platform/text_table.h"

namespace {

void StartUpLoads(benchmark::State& state) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    DataPath = std::string(TOVAN_DATA_DIR) + "/";
    InitDirectSound(nullptr);
    for (auto _ : state) {
        LoadLanguage();
        LoadInterfaceSprites();
        LoadPalette(DataFile("fnt1\\knight.pal").c_str(), GamePalette);
        BuildColorTables();
        BuildBlendTables();
        BuildBlendLevelTables();
        BuildShadeTable();
        LoadPalette(DataFile("fst\\title.pal").c_str(), TitlePalette);
        LoadEffects();
        state.PauseTiming();
        FreeEffects();
        FreeAllSprites();
        state.ResumeTiming();
    }
    ReleaseDirectSound();
}
BENCHMARK(StartUpLoads)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
