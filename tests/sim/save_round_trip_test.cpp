// Saved games written from running games and loaded again: the loaded game
// is the saved one, and it plays on exactly as the game that was never
// saved.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/save_games.h"
#include "tools/runner/game_runner.h"
#include "world/game/logic_digest.h"
#include "world/game/save_image.h"
#include "world/map/fog.h"
#include "world/map/map_layers.h"
#include "world/objects/char_factory.h"
#include "world/objects/char_table.h"
#include "world/record/stage.h"
#include "world/record/world.h"

namespace {

using testing_support::GeneratorState;
using testing_support::LoadSaveBytes;

struct Game {
    int stage;
    const char* map;
    int seats;
    int frames;
};

struct MiniMapLayers {
    std::vector<uint8_t> view{std::begin(World.MiniMapView), std::end(World.MiniMapView)};
    std::vector<uint8_t> chars{std::begin(World.MiniMapChars), std::end(World.MiniMapChars)};
    bool operator==(const MiniMapLayers&) const = default;
};

// The bits the searches and the minimap look at before the layers: every
// occupied or explored cell must have its bit (a bit may outlive its cell).
void ExpectLayerBitsCoverTheLayers(const char* when) {
    int missing = 0;
    for (int y = 0; y < MapHeight(); ++y)
        for (int x = 0; x < MapWidth(); ++x) {
            const int cell = CellIndex(x, y);
            const size_t word = OccupancyBits::Word(x, y);
            missing += World.GroundMap[cell] != 0 && (Occupancy.ground[word] & OccupancyBits::Bit(x)) == 0;
            missing += World.AirMap[cell] != 0 && (Occupancy.air[word] & OccupancyBits::Bit(x)) == 0;
            for (int p = 0; p < PlayerCount; ++p)
                missing += World.FogMap[p][cell] != FogUnexplored && !MaybeExploredAt(p, x, y);
        }
    EXPECT_EQ(missing, 0) << when;
}

// Runs on to a frame with nothing in flight (projectiles are not saved),
// saves, runs `after` frames, loads the save into a reset game and runs the
// same frames again: the digests must agree after the load and every frame.
void CheckRoundTrip(const Game& g, int after) {
    RunnerSetup setup;
    setup.dataDir = TOVAN_DATA_DIR;
    setup.stage = g.stage;
    setup.mapFile = g.map;
    setup.seats = g.seats;
    GameRunner runner(setup);
    ASSERT_TRUE(runner.Started());
    for (int f = 0; f < g.frames; ++f) runner.RunFrame();
    for (int f = 0; f < 2000 && testing_support::ProjectilesInFlight() != 0; ++f) runner.RunFrame();
    ASSERT_EQ(testing_support::ProjectilesInFlight(), 0u) << "no frame without projectiles";

    const uint64_t saved = ComputeLogicDigest();
    const GeneratorState generator;
    const std::vector<uint8_t> bytes = WriteSaveImage(testing_support::TestSaveHeader());
    std::vector<uint64_t> unsaved;
    for (int f = 0; f < after; ++f) {
        runner.RunFrame();
        unsaved.push_back(ComputeLogicDigest());
    }
    // The minimap is this machine's alone and out of the digest, but kept
    // by the same frames: it must come out the same too.
    const MiniMapLayers miniMap;

    ASSERT_EQ(LoadSaveBytes(bytes), std::nullopt);
    ExpectLayerBitsCoverTheLayers("after the load");
    generator.Restore();
    ASSERT_EQ(ComputeLogicDigest(), saved) << "the loaded game is not the saved one";
    EXPECT_EQ(WriteSaveImage(testing_support::TestSaveHeader()), bytes) << "saving it again gives other bytes";
    for (int f = 0; f < after; ++f) {
        runner.RunFrame();
        ASSERT_EQ(ComputeLogicDigest(), unsaved[f]) << "the loaded game parts at frame " << f + 1 << " after the load";
    }
    EXPECT_TRUE(MiniMapLayers() == miniMap) << "the loaded game's minimap parts";
    ExpectLayerBitsCoverTheLayers("after playing on");
    for (const auto& box : runner.Boxes().Boxes()) ADD_FAILURE() << box.caption << " / " << box.text;
}

TEST(SaveRoundTrip, ASevenPlayerSkirmishPlaysOnAsIfNeverSaved) { CheckRoundTrip({0, "multi1.stg", 7, 4000}, 1000); }

TEST(SaveRoundTrip, CampaignStagesPlayOnAsIfNeverSaved) {
    for (const Game& g : {Game{1, "", 0, 3000}, Game{9, "", 0, 2000}, Game{17, "", 0, 2000}}) {
        SCOPED_TRACE("stage " + std::to_string(g.stage));
        CheckRoundTrip(g, 1000);
    }
}

// The checks refuse nothing a game gives: every campaign stage and a
// seven-seat skirmish, saved every 500 frames, are taken back whole.
TEST(SaveRoundTrip, EveryStagesGameIsTakenBackAtAnyFrame) {
    auto game = std::make_unique<SavedGame>();
    for (int stage = 0; stage <= 20; ++stage) {
        RunnerSetup setup;
        setup.dataDir = TOVAN_DATA_DIR;
        setup.stage = stage;
        setup.mapFile = stage == 0 ? "multi1.stg" : "";
        setup.seats = 7;
        GameRunner runner(setup);
        ASSERT_TRUE(runner.Started()) << stage;
        for (int f = 1; f <= 5000; ++f) {
            runner.RunFrame();
            if (f % 500 != 0) continue;
            const std::vector<uint8_t> bytes = WriteSaveImage(testing_support::TestSaveHeader());
            ASSERT_EQ(ReadSaveImage(bytes, *game), std::nullopt) << "stage " << stage << " frame " << f;
        }
    }
}

// The file is the blocks in order: header, stage, map header and tiles,
// then the object table at the offset the map's size gives.
TEST(SaveImage, TheBlocksLieWhereTheMapSizeSaysAndTheFileSizeAddsUp) {
    RunnerSetup setup;
    setup.dataDir = TOVAN_DATA_DIR;
    setup.mapFile = "duel2.stg";
    GameRunner runner(setup);
    ASSERT_TRUE(runner.Started());
    for (int f = 0; f < 50; ++f) runner.RunFrame();
    const std::vector<uint8_t> bytes = WriteSaveImage(testing_support::TestSaveHeader());
    const size_t tiles = 4u * MapHeader.width * MapHeader.height;
    const size_t codesAt = 136 + 4 + 52 + tiles;
    size_t images = 0;
    int decos = 0;
    for (int id = 1; id < CharCapacity; ++id) {
        int32_t code = 0;
        std::memcpy(&code, bytes.data() + codesAt + 4 * id, 4);
        if (CharInUse(id) == nullptr) {
            EXPECT_EQ(code, 0) << id;
            continue;
        }
        EXPECT_EQ(code, CharInUse(id)->kind + 1000 * CharInUse(id)->nation) << id;
        images += SavedImageBytes(code % 1000);
    }
    for (int slot = 1; slot < DecoSlotCount; ++slot) decos += DecoTable.used[slot] != 0;
    EXPECT_EQ(bytes.size(), 913'628 + tiles + images + 72u * decos);
    EXPECT_EQ(std::memcmp(bytes.data() + 8, "01/02/03   04:05:06", 20), 0);
    EXPECT_GT(images, 0u);
    EXPECT_GT(decos, 0);
}

}  // namespace
