// Flyers on a memory canvas: the picture over its footprint lowered by the
// bob, its pair every other two ticks, the shadow 60 pixels below the
// cruising position (28 more when landed), the bar as wide as the picture,
// the hit test, and the nuclear bomber's missile and charge bar.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

#include "kinds/flyers/flyers.h"
#include "platform/colour_tables.h"
#include "platform/display.h"
#include "tests/kinds/flyers/flyers_fixture.h"
#include "tests/support/fixtures.h"
#include "world/record/frame_input.h"
#include "world/record/world.h"

namespace {

using flyers::FlyerColour;
using flyers::MissileColour;
using testing_support::Canvas;
using testing_support::Sentinel;

constexpr uint8_t Shade = 7;
constexpr int CanvasW = 320, CanvasH = 320;

class FlyerDraw : public flyers::FlyerFixture {
  protected:
    void SetUp() override {
        FlyerFixture::SetUp();
        savedShade_ = ShadeTable;
        ShadeTable.fill(Shade);
        World.frame = 0;
    }
    void TearDown() override {
        ShadeTable = savedShade_;
        CtrlHeld = 0;
        FlyerFixture::TearDown();
    }
    // The flyer drawn alone on a fresh canvas; `look` reads it.
    template <typename Look>
    static void DrawnAlone(int id, Look look) {
        Canvas canvas(CanvasW, CanvasH);
        SetClipRect(0, 0, CanvasW - 1, CanvasH - 1);
        _Char& f = At(id);
        f.drawn = 0;
        f.CalcScreenPos();
        f.Draw();
        look(canvas, f.screenX, f.screenY);
    }

  private:
    std::array<uint8_t, 256> savedShade_{};
};

TEST_F(FlyerDraw, AFlyerStandsOverItsCellLoweredByItsBobWithItsShadowSixtyPixelsBelow) {
    constexpr int32_t Bob[10] = {0, 1, 2, 3, 4, 5, 4, 3, 2, 1};
    const int id = MakeFlyer(KIND_ROCKETFLYER, 0, 3, 3, 1);  // 1 x 1, first frame 0
    _Flyer& f = Fly(id);
    f.frame = 2;
    for (int bob = 0; bob < 10; ++bob) {
        f.bobIndex = bob;
        DrawnAlone(id, [&](const Canvas& c, int left, int top) {
            EXPECT_EQ(left, 3 * 32 - 16);
            EXPECT_EQ(top, 3 * 32 - 16 + Bob[bob]) << bob;
            EXPECT_EQ(c.At(left + 10, top), FlyerColour + 2) << bob;
            EXPECT_EQ(c.At(left + 10, top + 63), FlyerColour + 2) << bob;
            EXPECT_EQ(c.At(left - 1, top + 10), Sentinel) << bob;
            // The shadow starts 60 below the cruising position, which the
            // bob does not move.
            const int shadowTop = top - Bob[bob] + 60;
            EXPECT_EQ(c.At(left + 10, top + 64), Shade) << bob;
            EXPECT_EQ(c.At(left + 10, shadowTop + 63), Shade) << bob;
            EXPECT_EQ(c.At(left + 10, shadowTop + 64), Sentinel) << bob;
        });
    }
}

TEST_F(FlyerDraw, EveryPictureShowsItsPairOnEveryOtherTwoTicks) {
    const int id = MakeFlyer(KIND_AIRTRANSPORT, 0, 5, 5, 1);
    Fly(id).frame = 3;
    for (const auto& [frame, shown] :
         std::to_array<std::pair<uint32_t, int>>({{0, 3}, {1, 3}, {2, 12}, {3, 12}, {4, 3}})) {
        World.frame = frame;
        const int expected = FlyerColour + shown;
        DrawnAlone(id, [&, expected](const Canvas& c, int left, int top) {
            EXPECT_EQ(c.At(left + 32, top + 32), expected) << World.frame;
        });
    }
}

TEST_F(FlyerDraw, ALandedTransportsShadowFallsTwentyEightPixelsFurther) {
    for (const bool landed : {false, true}) {
        Fresh();
        const int id = MakeFlyer(KIND_AIRTRANSPORT, 0, 5, 4, 1);
        if (landed) UntilLanded(id);
        World.frame = 0;
        Fly(id).bobIndex = 0;
        DrawnAlone(id, [&](const Canvas& c, int left, int top) {
            // Over its 2 x 2 footprint, whose top-left cell is (4, 3), or
            // (4, 4) once landed.
            EXPECT_EQ(left, 4 * 32) << landed;
            EXPECT_EQ(top, (landed ? 4 : 3) * 32) << landed;
            const int shadowTop = top + 60 + (landed ? 28 : 0);
            EXPECT_EQ(c.At(left + 20, shadowTop - 1), top + 63 >= shadowTop - 1 ? FlyerColour : Sentinel) << landed;
            EXPECT_EQ(c.At(left + 20, shadowTop + 10), Shade) << landed;
            EXPECT_EQ(c.At(left + 20, shadowTop + 64), Sentinel) << landed;
        });
    }
}

TEST_F(FlyerDraw, TheBarIsAsWideAsThePictureAndTheHitTestStrictlyInsideIt) {
    CtrlHeld = 1;
    const int id = MakeFlyer(KIND_AIRTRANSPORT, 1, 5, 5, 1);  // 2 x 2
    At(id).hp = 250;                                          // half: colour 50
    DrawnAlone(id, [&](const Canvas& c, int left, int top) {
        EXPECT_EQ(c.At(left, top), 1);
        EXPECT_EQ(c.At(left + 64, top), 1);
        EXPECT_EQ(c.At(left + 64, top + 4), 1);
        EXPECT_NE(c.At(left + 65, top), 1);
        // Filled to 1 + 250 x 62 / 500 = 32.
        EXPECT_EQ(c.At(left + 1, top + 2), 50);
        EXPECT_EQ(c.At(left + 31, top + 2), 50);
        EXPECT_NE(c.At(left + 40, top + 2), 50);
        _Char& f = At(id);
        EXPECT_EQ(f.HitTestPoint(left, top + 10), 0);
        EXPECT_EQ(f.HitTestPoint(left + 1, top + 1), 1);
        EXPECT_EQ(f.HitTestPoint(left + 63, top + 63), 1);
        EXPECT_EQ(f.HitTestPoint(left + 64, top + 10), 0);
        EXPECT_EQ(f.HitTestPoint(left + 10, top + 64), 0);
    });
}

TEST_F(FlyerDraw, TheDrawItselfCountsDownATargetsBlink) {
    const int id = MakeFlyer(KIND_BOMBER, 0, 5, 5, 1);
    At(id).blink = 10;
    DrawnAlone(id, [](const Canvas&, int, int) {});
    EXPECT_EQ(At(id).blink, 9);
    // Once a frame.
    At(id).Draw();
    EXPECT_EQ(At(id).blink, 9);
}

TEST_F(FlyerDraw, AReadyNuclearBomberCarriesItsMissileAndAChargeBar) {
    CtrlHeld = 1;
    const int id = MakeFlyer(KIND_NUCLEARBOMBER, 0, 4, 4, 1);
    auto& b = As<NuclearBomber>(id);
    b.bobIndex = 0;
    struct Case {
        int32_t frame;
        bool ready;
        int32_t charge;
        int centre;     // colour at the picture's centre
        int barColour;  // colour of the charge bar's fill
    };
    for (const Case& c : {
             Case{1, true, 1401, MissileColour + 2, 136},  // the bomber's picture 1 carries missile 2
             Case{14, true, 1400, MissileColour + 1, 50},  // 14 carries 1
             Case{7, true, 601, MissileColour + 5, 50},
             Case{1, false, 600, FlyerColour + 1, 70},
         }) {
        b.frame = c.frame;
        b.launchReady = c.ready ? 1 : 0;
        b.charge = c.charge;
        DrawnAlone(id, [&](const Canvas& canvas, int left, int top) {
            EXPECT_EQ(canvas.At(left + 32, top + 32), c.centre) << c.frame;
            // The missile is 48 pixels square, centred.
            if (c.ready) {
                EXPECT_EQ(canvas.At(left + 8, top + 20), c.centre) << c.frame;
                EXPECT_EQ(canvas.At(left + 7, top + 30), FlyerColour + c.frame) << c.frame;
            }
            // Under the hit-point bar: an outline from y + 4 to y + 8, filled
            // as far as charge x 62 / 2000.
            EXPECT_EQ(canvas.At(left, top + 8), 1) << c.frame;
            EXPECT_EQ(canvas.At(left + 1, top + 6), c.barColour) << c.frame;
            const int end = 1 + c.charge * 62 / 2000;
            EXPECT_EQ(canvas.At(left + end - 1, top + 6), c.barColour) << c.frame;
            EXPECT_NE(canvas.At(left + end + 2, top + 6), c.barColour) << c.frame;
        });
    }
}

}  // namespace
