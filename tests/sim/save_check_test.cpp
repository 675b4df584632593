// What the loader holds a real save's words to: a value the game's own code
// cannot take (undefined behaviour, an internal-error box, a loop without
// end) is refused, naming the field and the value, with the running game
// untouched; a value the game takes in its stride loads.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "kinds/workers/workers.h"
#include "tests/support/save_games.h"
#include "tools/runner/game_runner.h"
#include "world/ai/com_player.h"
#include "world/game/logic_digest.h"
#include "world/game/save_image.h"
#include "world/objects/build.h"
#include "world/objects/char_table.h"
#include "world/objects/unit.h"
#include "world/record/stage.h"
#include "world/record/world.h"

namespace {

class SaveChecks : public ::testing::Test {
  protected:
    void SetUp() override {
        RunnerSetup setup;
        setup.dataDir = TOVAN_DATA_DIR;
        setup.mapFile = "multi1.stg";
        setup.seats = 3;
        runner_ = std::make_unique<GameRunner>(setup);
        ASSERT_TRUE(runner_->Started());
        for (int f = 0; f < 1500; ++f) runner_->RunFrame();
        good_ = WriteSaveImage(testing_support::TestSaveHeader());
        ASSERT_EQ(ReadSaveImage(good_, *game_), std::nullopt);
    }

    // Where the image of the first object of the kind lies, past its class
    // word; the objects' images follow each other in id order.
    size_t WordsOf(int kind) const {
        size_t at = 136 + 4 + 52 + 4u * game_->map.width * game_->map.height + 2 * 4 * CharCapacity;
        for (int id = 1; id < CharCapacity; ++id) {
            const int32_t code = game_->codes[id];
            if (code == 0) continue;
            if (code % 1000 == kind) return at + ClassWordBytes;
            at += SavedImageBytes(code % 1000);
        }
        ADD_FAILURE() << "no object of kind " << kind;
        return 0;
    }
    size_t World() const {
        return good_.size() - SavedCraterBytes - ComPlayerCount * sizeof(_ComPlayer) - sizeof(_Stage) - sizeof(_World);
    }
    size_t Com(int p) const { return good_.size() - SavedCraterBytes - (ComPlayerCount - p) * sizeof(_ComPlayer); }
    // The cell of the first object of the kind, in a layer of 16-bit cells.
    size_t CellOf(int kind, size_t layer) const {
        CharWords c{};
        std::memcpy(&c, good_.data() + WordsOf(kind), sizeof c);
        return World() + layer + 2u * (c.y * game_->map.width + c.x);
    }

    std::unique_ptr<GameRunner> runner_;
    std::vector<uint8_t> good_;
    std::unique_ptr<SavedGame> game_ = std::make_unique<SavedGame>();
};

constexpr size_t Root(size_t offset) { return offset; }
constexpr size_t UnitWord(size_t offset) { return sizeof(CharWords) + offset; }
constexpr size_t FarmerWord(size_t offset) { return sizeof(CharWords) + sizeof(UnitWords) + offset; }

TEST_F(SaveChecks, WhatTheGameCannotTakeIsRefusedByName) {
    struct Case {
        const char* what;
        size_t at;
        int32_t value;
        int bytes;
        const char* reason;
    };
    const size_t unit = WordsOf(KIND_FARMER);
    const size_t farmer = WordsOf(KIND_FARMER);
    const size_t hq = WordsOf(KIND_HQ);
    const size_t world = World();
    for (const Case& c : std::vector<Case>{
             // Negated while it moves.
             {"a pixel offset of the most negative word", unit + Root(offsetof(CharWords, offsetX)), INT32_MIN, 4,
              "offsetX -2147483648 is outside -16..16"},
             {"a pixel offset past half a cell", unit + Root(offsetof(CharWords, offsetY)), 17, 4,
              "offsetY 17 is outside"},
             // The look round knows the eight directions alone.
             {"a facing of the largest word", unit + Root(offsetof(CharWords, facing)), INT32_MAX, 4,
              "the facing 2147483647 is no direction"},
             {"a facing of no direction", unit + Root(offsetof(CharWords, facing)), 0, 4, "the facing 0"},
             // Damage has no factor for it.
             {"armour class 0", unit + Root(offsetof(CharWords, armourClass)), 0, 4, "armourClass 0"},
             // Searches loop over the reach.
             {"a negative range", unit + Root(offsetof(CharWords, range)), INT32_MIN, 4, "range -2147483648"},
             {"a sight past the largest map", hq + Root(offsetof(CharWords, sight)), 1'000'000, 4, "sight 1000000"},
             // Drawing divides by it.
             {"no maximum hit points", hq + Root(offsetof(CharWords, maxHp)), 0, 4, "maxHp 0"},
             // Counted down or up every tick.
             {"a fade count at the bottom", unit + Root(offsetof(CharWords, fadeCount)), INT32_MIN, 4,
              "fadeCount -2147483648"},
             {"a reload count at the top", unit + Root(offsetof(CharWords, reloadCount)), INT32_MAX, 4,
              "reloadCount 2147483647"},
             {"a step of the largest word", unit + UnitWord(offsetof(UnitWords, stepPixels)), INT32_MAX, 4,
              "stepPixels 2147483647"},
             {"a goal off the map", unit + Root(offsetof(CharWords, goalX)), game_->map.width, 4, "goalX"},
             {"a worker's pictures at the top", farmer + FarmerWord(offsetof(FarmerWords, pictureBase)), INT32_MAX, 4,
              "pictureBase 2147483647"},
             // The workers know four crop states; any other is an internal error to them.
             {"a crop cell of -1", CellOf(KIND_FARMER, offsetof(_World, CropMap)), -1, 2, "CropMap -1"},
             {"a crop state of 9", CellOf(KIND_FARMER, offsetof(_World, CropMap)), 0x0109, 2, "CropMap 265"},
             {"kills at the top", world + offsetof(_World, gameStats) + offsetof(GameStats, kills) + 4, INT32_MAX, 4,
              "gameStats.kills 2147483647"},
             {"a day tick at the top", world + offsetof(_World, dayTick), INT32_MAX, 4, "dayTick 2147483647"},
             {"a computer's site far off", Com(1) + offsetof(_ComPlayer, siteX), 1'000'000, 4, "siteX 1000000"},
             // Each task's routine knows its own steps, and the building task its kinds.
             {"a patrol at a step it has not", Com(1) + offsetof(_ComPlayer, task), TASK_SHIP_PATROL, 4,
              "task 8 has no step"},
             // Revealing to a player takes its own bit.
             {"a player without its own bit",
              world + sizeof(_World) + offsetof(_Stage, players) + 2 * sizeof(_Player) + offsetof(_Player, ownBit), 0,
              4, "player 2 has the bit 0"},
             {"a quota at the top",
              world + sizeof(_World) + offsetof(_Stage, players) + 2 * sizeof(_Player) + offsetof(_Player, quota) +
                  4 * KIND_HORSEMAN,
              INT32_MAX, 4, "quota"},
         }) {
        std::vector<uint8_t> bytes = good_;
        std::memcpy(bytes.data() + c.at, &c.value, static_cast<size_t>(c.bytes));
        const uint64_t before = ComputeLogicDigest();
        auto staged = std::make_unique<SavedGame>();
        const auto why = ReadSaveImage(bytes, *staged);
        ASSERT_TRUE(why.has_value()) << c.what << " was let through";
        EXPECT_NE(why->find(c.reason), std::string::npos) << c.what << ": " << *why;
        EXPECT_EQ(ComputeLogicDigest(), before) << c.what;
    }
}

// Values the game never writes but takes in its stride load and play: a
// check must not refuse what the game handles.
TEST_F(SaveChecks, WhatTheGameTakesInItsStrideLoadsAndPlays) {
    struct Case {
        const char* what;
        size_t at;
        int32_t value;
    };
    const size_t unit = WordsOf(KIND_FARMER);
    const size_t hq = WordsOf(KIND_HQ);
    for (const Case& c : std::vector<Case>{
             {"a turn aimed anywhere", unit + Root(offsetof(CharWords, wantedFacing)), 3},
             {"a long blink", unit + Root(offsetof(CharWords, blink)), INT32_MAX},
             {"a selection clock from long ago", unit + Root(offsetof(CharWords, selectTime)), INT32_MIN},
             {"a word nothing reads", hq + Root(offsetof(CharWords, reserved2)), INT32_MAX},
             {"a large reload time", unit + Root(offsetof(CharWords, reloadTime)), 1'000'000},
             {"any terrain under a building", hq + sizeof(CharWords) + offsetof(BuildWords, savedCells), -1},
         }) {
        std::vector<uint8_t> bytes = good_;
        std::memcpy(bytes.data() + c.at, &c.value, 4);
        ASSERT_EQ(testing_support::LoadSaveBytes(bytes), std::nullopt) << c.what;
        const size_t boxes = runner_->Boxes().Boxes().size();
        for (int f = 0; f < 300; ++f) runner_->RunFrame();
        EXPECT_EQ(runner_->Boxes().Boxes().size(), boxes) << c.what;
    }
}

}  // namespace
