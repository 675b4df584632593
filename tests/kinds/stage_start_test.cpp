#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "kinds/buildings/production_buildings.h"
#include "kinds/workers/workers.h"
#include "os/message_box.h"
#include "platform/sprite_set.h"
#include "tests/support/map_preview.h"
#include "world/game/stage_start.h"
#include "world/game/world_frame.h"
#include "world/map/map_layers.h"
#include "world/objects/char_table.h"
#include "world/objects/kind_table.h"
#include "world/record/random.h"

namespace {

// A skirmish on the demo duel map: this machine's seat and one computer's,
// money level 2.
class SkirmishStart : public ::testing::Test {
  protected:
    void SetUp() override {
        map_preview::UseCustomMap(TOVAN_DATA_DIR, "duel2.stg", true);
        GameSetup.humanCount = 1;
        GameSetup.comCount = 1;
        GameSetup.moneyLevel = 2;
        GameSetup.seats[1] = {1, 2};
        GameSetup.startPoint[1] = 2;
        LoadLanguage();
        InitKindTable();
    }
    void TearDown() override {
        FreeAllChars();
        DeleteAllDecos();
        FreeFieldSprites();
    }
};

TEST_F(SkirmishStart, EverySeatGetsItsMoneyLimitHeadquartersAndThreeFarmers) {
    os::MessageRecorder boxes;
    ASSERT_EQ(StartStage(), 1);
    EXPECT_TRUE(boxes.Boxes().empty());
    // Each id taken is the highest of those free longest: 599 down.
    int id = CharCapacity - 1;
    for (int player : {1, 2}) {
        const StartPoint& start = Stage.starts[player];
        EXPECT_EQ(Stage.players[player].money, 10000) << player;
        EXPECT_EQ(World.populationLimit[player], 150) << player;
        const _Char* hq = CharAt(id);
        ASSERT_NE(hq, nullptr) << player;
        EXPECT_EQ(hq->kind, KIND_HQ);
        EXPECT_EQ(hq->owner, player);
        EXPECT_EQ(hq->buildPercent, 100);
        EXPECT_EQ((std::pair{hq->x, hq->y}), (std::pair{start.x, start.y}));
        EXPECT_EQ(GetGroundChar(start.x, start.y), id);
        for (int dx = -1; dx <= 1; ++dx) {
            const _Char* farmer = CharAt(--id);
            ASSERT_NE(farmer, nullptr) << player << " " << dx;
            EXPECT_EQ(farmer->kind, KIND_FARMER);
            EXPECT_EQ(farmer->owner, player);
            EXPECT_EQ((std::pair{farmer->x, farmer->y}), (std::pair{start.x + dx, start.y + 2}));
        }
        --id;
        EXPECT_EQ(Stage.players[player].count[KIND_FARMER], 3);
        EXPECT_EQ(World.population[player], 4);
    }
    EXPECT_EQ(World.population[3], 0);
    // The view starts on this machine's headquarters.
    EXPECT_TRUE(IsCellInView(Stage.starts[1].x, Stage.starts[1].y));
}

// The economy runs from the stage start: the computer's farmers find the
// fields by themselves and its money grows from what they bring home. The
// computer also spends it on buildings, so what came in is counted.
TEST_F(SkirmishStart, AComputersFarmersHarvestAndPayOnTheirOwn) {
    ASSERT_EQ(StartStage(), 1);
    int32_t money = Stage.players[2].money;
    int64_t paidIn = 0;
    for (int frame = 0; frame < 3000; ++frame) {
        ++World.frame;
        FrameRandom = Random();
        RunWorldFrame();
        World.SetPathCount(0);
        if (Stage.players[2].money > money) paidIn += Stage.players[2].money - money;
        money = Stage.players[2].money;
    }
    EXPECT_GT(World.gameStats.harvested[2], 0);
    EXPECT_GT(paidIn, 0);
    // The human's farmers wait for orders.
    EXPECT_EQ(World.gameStats.harvested[1], 0);
}

}  // namespace
