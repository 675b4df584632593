/*
 * Checks the effects pool: which pictures an effect shows, how many steps it lives, which sound it
 * requests and where it is drawn. A Set function fills a slot, Step or StepEffects moves the
 * effect on until it ends, and Draw paints its present frame. FrameRandom picks between explosion
 * variants, and the move mark is kept apart from the numbered slots. These are globals, so the
 * fixture empties the pool and zeroes FrameRandom around each test.
 */
#include "kinds/shots/effects.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "os/message_box.h"
#include "platform/sound.h"
#include "tests/support/fixtures.h"
#include "tests/support/test_kinds.h"
#include "world/objects/char_factory.h"
#include "world/objects/char_table.h"
#include "world/record/random.h"
#include "world/record/screen_layout.h"

namespace {

using testing_support::CharFixture;
using testing_support::MakeTestChar;
using testing_support::TestCharAt;

class Effects : public CharFixture {
  protected:
    void SetUp() override {
        CharFixture::SetUp();
        DeleteAllEffects();
        FrameRandom = 0;
    }
    void TearDown() override {
        DeleteAllEffects();
        FrameRandom = 0;
        CharFixture::TearDown();
    }
    // Returns the effect in the lowest used slot without checking for others, so a test must empty
    // the pool before making the one it wants. It throws on an empty pool because there is nothing
    // to refer to.
    static _Effect& Only() {
        for (int slot = 1; slot < EffectSlotCount; ++slot)
            if (EffectPool.used[slot]) return *EffectPool.effect[slot];
        throw std::runtime_error("no effect");
    }
    // The frames an effect shows, one entry per change, and the steps it
    // lives before the step that ends it.
    static std::pair<std::vector<int>, int> Life(_Effect& effect) {
        // The frame set at creation is the first entry, before any step; that is why the water
        // splash list starts with 0.
        std::vector<int> frames{effect.frame};
        int steps = 0;
        // The step that returns 0 is not counted. The limit of 10000 stops the loop for an effect
        // that has no end of its own.
        while (effect.Step() != 0 && steps < 10000) {
            ++steps;
            // Only changes are recorded, so a picture held for several steps gives one entry,
            // while a loop adds its pictures again on each turn.
            if (effect.frame != frames.back()) frames.push_back(effect.frame);
        }
        return {frames, steps};
    }
    static std::vector<int> Range(int first, int last, int by = 1) {
        std::vector<int> r;
        // The last value is included: Range(0, 18, 2) gives ten frames, 0 to 18.
        for (int f = first; f <= last; f += by) r.push_back(f);
        return r;
    }
    static std::vector<int> Join(std::vector<int> a, const std::vector<int>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    }
};

TEST_F(Effects, EachKindShowsItsFramesAndLivesItsSteps) {
    struct Case {
        const char* what;
        std::function<int()> make;
        std::vector<int> frames;  // a loop's first turn only
        int steps;
    };
    const std::vector<Case> cases = {
        {"smoke", [] { return SetSmoke(50, 50); }, Range(200, 207), 14},
        {"blood", [] { return SetBlood(50, 50); }, Range(125, 127), 4},
        {"tank smoke", [] { return SetTankSmoke(50, 50); }, Range(180, 182), 4},
        {"gun explosion", [] { return SetTankGunExplode(50, 50); }, Range(100, 103), 12},
        {"big fire", [] { return SetBigFire(50, 50); }, Range(149, 156), 210},
        {"medium fire", [] { return SetMediumFire(50, 50); }, Range(169, 176), 210},
        {"small fire", [] { return SetSmallFire(50, 50); }, Range(189, 196), 210},
        {"big smoke at (100, 50)", [] { return SetBigSmoke(100, 50); }, Range(140, 147), 210},
        {"small smoke at (101, 50)", [] { return SetSmallSmoke(101, 50); }, Range(160, 167), 213},
        {"water splash", [] { return SetWaterExplode(50, 50, 0); }, Join({0}, Range(40, 46)), 14},
        {"explosion, even frame", [] { return SetExplode(50, 50, 0); }, Join(Range(0, 18, 2), Range(40, 48, 2)), 30},
        {"small explosion, even frame", [] { return SetSmallExplode(50, 50, 0); }, Range(206, 217), 24},
        {"sinking ship", [] { return SetSink(50, 50, 0); }, Join(Range(180, 198, 2), Range(220, 228, 2)), 60},
        {"air explosion", [] { return SetAirExplode(50, 50); }, Join({0}, Join(Range(80, 98, 2), Range(120, 128, 2))),
         30},
    };
    for (const Case& c : cases) {
        // With the pool empty, Only() can find nothing but the effect this case makes.
        DeleteAllEffects();
        ASSERT_EQ(c.make(), 1) << c.what;
        auto [frames, steps] = Life(Only());
        // Looping effects list their pictures many times over, so the list is cut to the first
        // turn. A list that is too short stays short and fails the comparison; the step count
        // covers the rest of the life.
        frames.resize(std::min(frames.size(), c.frames.size()));
        EXPECT_EQ(frames, c.frames) << c.what;
        EXPECT_EQ(steps, c.steps) << c.what;
    }
}

TEST_F(Effects, TheOddFrameNumberPicksTheOtherExplosionForEveryExplosionOfTheFrame) {
    // An odd number selects the second variant. It stays the same throughout the frame, so both
    // large explosions must agree although their positions differ.
    FrameRandom = 7;
    ASSERT_EQ(SetExplode(10, 10, 0), 1);
    ASSERT_EQ(SetExplode(300, 90, 0), 1);
    ASSERT_EQ(SetSmallExplode(40, 40, 0), 1);
    EXPECT_EQ(EffectPool.effect[1]->kind, EffectKind::Explode2);
    EXPECT_EQ(EffectPool.effect[2]->kind, EffectKind::Explode2);
    EXPECT_EQ(EffectPool.effect[3]->kind, EffectKind::SmallExplode2);
    // Life steps this one effect directly, so the others in the pool stand still. The list is
    // compared uncut here, so it must match to the very end.
    EXPECT_EQ(Life(*EffectPool.effect[1]).first, Join(Range(160, 178, 2), Range(200, 202, 2)));
    EXPECT_EQ(Life(*EffectPool.effect[3]).first, Range(226, 237));
}

TEST_F(Effects, AFullPoolMakesNothingAndPlaysNothingButTheMoveMarkStillWorks) {
    for (int i = 1; i < EffectSlotCount; ++i) ASSERT_EQ(SetSmoke(i, i), 1);
    SoundRequests = {};
    // Sound is asked for with the last argument, so the silence checked below comes from the full
    // pool and not from the flag.
    EXPECT_EQ(SetExplode(100, 100, 1), 0);
    EXPECT_EQ(SetAirExplode(100, 100), 0);
    EXPECT_EQ(SetFireHouseSmoke(100, 100, 1), 0);
    EXPECT_EQ(SoundRequests.count, 0);
    // The mark has its own pointer, EffectPool.moveMark, and needs no free slot.
    EXPECT_EQ(SetMoveMark(64, 64), 1);
    EXPECT_EQ(World.moveMarkActive, 1);
    // The marker shows its five frames and goes.
    std::vector<int> frames;
    for (int i = 0; i < 20 && World.moveMarkActive; ++i) {
        // The frame is read before the step, because the step that ends the mark leaves the
        // pointer null; the loop condition keeps it from being followed after that.
        if (frames.empty() || frames.back() != EffectPool.moveMark->frame) frames.push_back(EffectPool.moveMark->frame);
        StepMoveMark();
    }
    EXPECT_EQ(frames, Range(230, 238, 2));
    EXPECT_EQ(World.moveMarkActive, 0);
    EXPECT_EQ(EffectPool.moveMark, nullptr);
}

TEST_F(Effects, ExplosionsRequestTheirSoundOnlyWhenAskedAtTheCellOfThePixel) {
    SetExplode(100, 70, 0);
    EXPECT_EQ(SoundRequests.count, 0);
    SetExplode(100, 70, 1);
    SetSink(40, 200, 1);
    ASSERT_EQ(SoundRequests.count, 2);
    EXPECT_EQ(SoundRequests.items[0].event, EF_EXPLODE);
    // Sounds are placed by cell, not by pixel: 100 / 32 = 3 and 70 / 32 = 2.
    EXPECT_EQ(SoundRequests.items[0].x, 3);
    EXPECT_EQ(SoundRequests.items[0].y, 2);
    EXPECT_EQ(SoundRequests.items[1].event, EF_SINK);
}

TEST_F(Effects, TheChimneySmokeLastsWhileItsHouseStandsComplete) {
    const int house = MakeTestChar(KIND_FIREHOUSE, 5, 5, 1, CF_BUILDING);
    TestCharAt(house).buildPercent = 100;
    // Returns the slot number, where the other Set functions tested here return 1 for success. The
    // house id ties the smoke to its building.
    const int slot = SetFireHouseSmoke(176, 160, house);
    ASSERT_GT(slot, 0);
    EXPECT_EQ(IsEffectSlotUsed(slot), 1);
    for (int i = 0; i < 500; ++i) StepEffects();  // a loop with no end of its own
    EXPECT_EQ(IsEffectSlotUsed(slot), 1);
    // One percent short of complete is enough to end the smoke, at the next step.
    TestCharAt(house).buildPercent = 99;
    StepEffects();
    EXPECT_EQ(IsEffectSlotUsed(slot), 0);

    // The house is complete again, so the second smoke has a valid start and it is freeing the
    // house that ends it.
    TestCharAt(house).buildPercent = 100;
    const int again = SetFireHouseSmoke(176, 160, house);
    FreeChar(house);
    StepEffects();
    EXPECT_EQ(IsEffectSlotUsed(again), 0);
}

TEST_F(Effects, ASlotOutsideThePoolOrWithNothingInItIsReported) {
    os::MessageRecorder boxes;
    DeleteEffect(50);
    DeleteEffect(-1);
    DeleteEffect(7);
    ASSERT_EQ(boxes.Boxes().size(), 3u);
    // A number outside the pool, such as -1, and an empty slot, such as 7, give the same box.
    for (const auto& box : boxes.Boxes()) EXPECT_EQ(box, (os::MessageRecorder::Box{"876523", "!@#45"}));
    SetSmoke(10, 10);
    DeleteEffect(1);
    EXPECT_EQ(boxes.Boxes().size(), 3u);
    EXPECT_EQ(IsEffectSlotUsed(1), 0);
}

// A picture is drawn only from its first step, where the view puts it, and
// a block that crosses the clip rectangle is cut at it.
TEST_F(Effects, APictureIsDrawnFromItsFirstStepAndCutAtTheClipRectangle) {
    testing_support::Canvas canvas(200, 100);
    ASSERT_TRUE(canvas.Locked());
    testing_support::MakeSolidSpriteSet(SPR_EXP, 32, 32, 0, 299, 2);  // frame f is colour f + 2
    SetClipRect(0, 0, 149, 99);
    // The view is global and decides where a world pixel lands on the canvas. At zero, world and
    // canvas positions are equal, which the numbers below rely on.
    const int savedX = ViewPixelX, savedY = ViewPixelY;
    ViewPixelX = ViewPixelY = 0;
    World.viewX = World.viewY = 0;
    SetExplode(140, 40, 0);  // a 64 x 64 block from (108, 8): its right column crosses x 150
    _Effect& explosion = Only();
    explosion.translucent = 0;  // plain, so the pixels are the frame's colours
    explosion.Draw();
    EXPECT_EQ(canvas.At(120, 10), testing_support::Sentinel);
    StepEffects();
    explosion.Draw();
    // The left column of blocks covers x 108 to 139 and the right one starts at 140; the upper row
    // covers y 8 to 39 and the lower one starts at 40. So (120, 50) lies in the lower left block,
    // frame 20, colour 22.
    EXPECT_EQ(canvas.At(120, 10), 2);  // frame 0, top left
    EXPECT_EQ(canvas.At(149, 10), 3);  // frame 1 beside it, up to the clip edge
    EXPECT_EQ(canvas.At(150, 10), testing_support::Sentinel);
    EXPECT_EQ(canvas.At(120, 50), 22);  // the row below starts 20 frames on
    ViewPixelX = savedX;
    ViewPixelY = savedY;
    SpriteSets[SPR_EXP] = SpriteSet{};
}

}  // namespace
