// Every producing building, worker and the loot crate as the factory makes
// them: each writes exactly its image, and an image read over another
// object of its class gives the same words and digest.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "kinds/buildings/production_buildings.h"
#include "kinds/workers/workers.h"
#include "tests/kinds/economy_fixture.h"
#include "tests/support/image_checks.h"
#include "world/game/treasure.h"
#include "world/objects/char_factory.h"
#include "world/objects/char_table.h"
#include "world/objects/order_codes.h"
#include "world/record/record_io.h"

namespace {

class EconomyImages : public economy::EconomyFixture {};

TEST_F(EconomyImages, EveryClassWritesItsImageAndReadsItBack) {
    struct Case {
        int kind;
        int nation;
        size_t bytes;
    };
    std::vector<Case> cases;
    for (int kind : {KIND_HQ, KIND_BARRACK, KIND_SHIPYARD, KIND_HEAVYMAKER, KIND_SPECIALMAKER, KIND_AIRMAKER,
                     KIND_TEMPLE, KIND_STABLE, KIND_WARTEMPLE})
        for (int nation : {0, 1}) cases.push_back({kind, nation, 628});
    for (int kind : {KIND_FARMER, KIND_BULLCART})
        for (int nation : {0, 1}) cases.push_back({kind, nation, 600});
    cases.push_back({KIND_TREASURE, 0, 584});
    ASSERT_EQ(cases.size(), 23u);

    for (const Case& c : cases) {
        Fresh();
        ASSERT_TRUE(HasCharClass(c.kind, c.nation)) << c.kind << "/" << c.nation;
        // The first one worked on a little, so that its words differ from a
        // new one's.
        const int a = Make(c.kind, c.nation, 5, 5, 2, 0);
        Money(2) = 100000;
        for (int t = 0; t < 40; ++t) RunFrame();
        const int b = Make(c.kind, c.nation, 14, 10, 3);
        ASSERT_NE(a, 0);
        ASSERT_NE(b, 0);
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << ", nation " << c.nation);
        testing_support::ExpectImageReadsBack(At(a), At(b), c.bytes);
    }
}

TEST_F(EconomyImages, TheWorkerAndCrateWordsLieWhereTheImageHasThem) {
    const int farmer = Make(KIND_BULLCART, 1, 5, 5, 2);
    const std::vector<uint8_t> worker = ImageBytes(At(farmer));
    const auto word = [](const std::vector<uint8_t>& bytes, size_t at) {
        return static_cast<int32_t>(bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
                                    static_cast<uint32_t>(bytes[at + 3]) << 24);
    };
    EXPECT_EQ(word(worker, 592), 1200);  // capacity
    EXPECT_EQ(word(worker, 596), 48);    // the second nation's first picture

    const int crate = AllocCharId();
    CreateTreasure(crate, 7, 7, 150, 9);
    const std::vector<uint8_t> image = ImageBytes(At(crate));
    EXPECT_EQ(word(image, 360), 150);  // the goods it holds
    EXPECT_EQ(word(image, 580), 9);    // the factory's extra word
}

TEST_F(EconomyImages, WordsFromADamagedSaveAreRunWithoutHarm) {
    constexpr int32_t Most = std::numeric_limits<int32_t>::max();
    Money(1) = 100000;
    Stage.players[1].techLevel = -5;
    const int hq = Make(KIND_HQ, 0, 10, 7, 1);
    _Producer& b = As<_Producer>(hq);
    b.action = ORDER_TRAIN_FARMER;
    b.buttons[0] = Most;
    b.stepCount = Most;
    b.nation = 7;  // no class of any kind
    const int worker = Make(KIND_FARMER, 0, 3, 3, 1);
    _Farmer& w = As<_Farmer>(worker);
    w.action = ORDER_HARVEST;
    w.step = WORK_RIPE;
    w.animStep = -7;
    w.frameCount = Most;
    w.pictureBase = Most;
    const int builder = Make(KIND_FARMER, 1, 5, 12, 1);
    At(builder).action = ORDER_BUILD_BARRACK;
    At(builder).step = 10;
    At(builder).goalX = std::numeric_limits<int32_t>::min();
    for (int t = 0; t < 20; ++t) RunFrame();
    // The product is finished and, with no class for its nation, not made.
    EXPECT_EQ(b.action, ACTION_IDLE);
    EXPECT_EQ(b.madeId, 0);
    EXPECT_EQ(b.buttonCount, 4);  // the menu of the lowest tech level
    EXPECT_EQ(ObjectCount(), 3);
    EXPECT_EQ(w.frame, Most);
    EXPECT_EQ(At(builder).action, ACTION_IDLE);
}

}  // namespace
