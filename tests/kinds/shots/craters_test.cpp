/*
 * Checks how craters are made, aged and cleared in the one global CraterPool. AddCrater turns a
 * pixel into a cell, refuses unsuitable ground and otherwise fills a slot; TickCraters ages what
 * is there, and ClearKindPools drops it. The pool and FrameRandom outlive a test, so the fixture
 * resets both before and after.
 */
#include "kinds/shots/craters.h"

#include <gtest/gtest.h>

#include "os/message_box.h"
#include "platform/sprite_set.h"
#include "tests/support/test_kinds.h"
#include "world/map/map_layers.h"
#include "world/objects/char_factory.h"
#include "world/record/random.h"

namespace {

class Craters : public testing_support::CharFixture {
  protected:
    void SetUp() override {
        CharFixture::SetUp();
        CraterPool = CraterPoolRecord{};
        FrameRandom = 0;
        for (int y = 0; y < testing_support::TestMapHeight; ++y)
            for (int x = 0; x < testing_support::TestMapWidth; ++x) SetCellLand(x, y);
    }
    void TearDown() override {
        CraterPool = CraterPoolRecord{};
        FrameRandom = 0;
        CharFixture::TearDown();
    }
    // Starts at slot 1, so a crater in slot 0 would not show here; the full-pool test looks at
    // that slot itself.
    static int Count() {
        int n = 0;
        for (int slot = 1; slot < CraterSlotCount; ++slot) n += CraterPool.used[slot] != 0;
        return n;
    }
};

TEST_F(Craters, NeverOnWaterBlockedGroundAUnitsCellOrOffTheMap) {
    struct Case {
        const char* what;
        int32_t attr;
        bool made;
    };
    for (const auto& [what, attr, made] : {
             Case{"open land", ATTR_LAND, true},
             Case{"rough land", ATTR_ROUGH, true},
             Case{"water", ATTR_WATER, false},
             Case{"deep water", ATTR_WATER2, false},
             Case{"a building or decoration", ATTR_BLOCKED, false},
             Case{"a standing unit", ATTR_UNIT, false},
             Case{"a unit between cells", ATTR_MOVING, false},
             Case{"a bridge", 256, false},
         }) {
        CraterPool = CraterPoolRecord{};
        SetCellAttr(3, 4, attr);
        // The pixel is (106, 133): 106 / 32 = 3 and 133 / 32 = 4, the cell whose attribute was
        // just set.
        EXPECT_EQ(AddCrater(3 * 32 + 10, 4 * 32 + 5, 1), made ? 1 : 0) << what;
        EXPECT_EQ(Count(), made ? 1 : 0) << what;
    }
    // In C++ -5 / 32 is 0, so a check of the cell number alone would take this pixel for column 0.
    EXPECT_EQ(AddCrater(-5, 40, 1), 0);
    EXPECT_EQ(AddCrater(40, testing_support::TestMapHeight * 32, 2), 0);
    EXPECT_EQ(Count(), 0);
}

TEST_F(Craters, FortyNineCratersFillThePoolAndTheFiftiethImpactLeavesNone) {
    // Every impact is on the same pixel: craters may lie on top of each other, and only the lack
    // of a free slot stops the next.
    for (int i = 0; i < 49; ++i) ASSERT_EQ(AddCrater(100, 100, 1 + i % 2), 1) << i;
    EXPECT_EQ(AddCrater(100, 100, 1), 0);
    EXPECT_EQ(Count(), 49);
    EXPECT_EQ(CraterPool.used[0], 0);
}

TEST_F(Craters, TheFramesPictureComesFromTheFramesRandomNumber) {
    FrameRandom = 7;
    AddCrater(50, 50, 1);
    AddCrater(150, 90, 1);
    AddCrater(250, 90, 2);
    EXPECT_EQ(CraterPool.crater[1].frame, 161);
    EXPECT_EQ(CraterPool.crater[2].frame, 161);
    EXPECT_EQ(CraterPool.crater[3].frame, 141);
    EXPECT_EQ(CraterPool.crater[3].spriteSet, SPR_DEFAULT1);
    EXPECT_EQ(CraterPool.crater[3].lifetime, 400);

    os::MessageRecorder boxes;
    // A kind other than 1 or 2 is reported in a message box, and its record shows frame 0 with no
    // lifetime.
    AddCrater(50, 150, 3);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].caption, "0000 SetCrates()");
    EXPECT_EQ(CraterPool.crater[4].frame, 0);
    EXPECT_EQ(CraterPool.crater[4].lifetime, 0);
}

// Made while frame 1000 runs, aged from frame 1001, gone in the logic of
// frame 1401: 401 frames drawn.
TEST_F(Craters, ACraterMadeAtFrameFLastsUntilTheLogicOfFramePlus401) {
    AddCrater(64, 64, 2);
    int framesDrawn = 1;  // the frame it was made in
    for (int frame = 1001; frame <= 1500; ++frame) {
        TickCraters();
        // Tested before counting, so the frame that frees the crater is left out: 1 + 400 frames
        // (1001 to 1400) = 401.
        if (CraterPool.used[1] == 0) {
            EXPECT_EQ(frame, 1401);
            break;
        }
        ++framesDrawn;
    }
    EXPECT_EQ(framesDrawn, 401);
    EXPECT_EQ(CraterPool.used[1], 0);
}

TEST_F(Craters, AGameResetClearsTheFlagsAndLeavesTheRecords) {
    AddCrater(64, 64, 1);
    ClearKindPools();
    EXPECT_EQ(Count(), 0);
    // Only the used flags tell a live crater from a leftover record, so the old x may stay.
    EXPECT_EQ(CraterPool.crater[1].x, 64);
}

}  // namespace
