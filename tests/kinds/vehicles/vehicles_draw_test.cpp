// Where a vehicle's turret shows over its hull, on a memory canvas.
#include <gtest/gtest.h>

#include <cstdint>

#include "kinds/vehicles/vehicles.h"
#include "platform/display.h"
#include "platform/sprite_set.h"
#include "tests/kinds/economy_fixture.h"
#include "tests/support/fixtures.h"
#include "world/record/screen_layout.h"
#include "world/record/world.h"

namespace {

using testing_support::Canvas;
using testing_support::MakeSolidSpriteSet;
using testing_support::Sentinel;

constexpr int Side = 8;              // every picture an 8 x 8 block of colour frame + 100
constexpr int Screen = 2 * 32 + 12;  // a picture of cell 2 starts here: 12 = (32 - 8) / 2

class VehicleDrawing : public economy::EconomyFixture {
  protected:
    void SetUp() override {
        EconomyFixture::SetUp();
        World.viewX = 0;
        World.viewY = 0;
        ViewPixelX = 0;
        ViewPixelY = 0;
        // The colour of a pixel names its picture: frame 4 is filled with 104 and frame 17 with
        // 117, so one pixel tells hull from turret.
        MakeSolidSpriteSet(SPR_TANK, Side, Side, 0, 60, 100);
    }
    void TearDown() override {
        // The sprite sets are global, so the slot is emptied here, before the base class winds up,
        // and no later test draws with these blocks.
        SpriteSets[SPR_TANK] = SpriteSet{};
        EconomyFixture::TearDown();
    }
};

TEST_F(VehicleDrawing, TheTurretSitsOnTheHullAndTheCarriersByItsHullPicture) {
    struct Case {
        const char* what;
        int nation;
        // The mirrored word tells one side from the other: 28 plain faces south-west, 29 mirrored
        // south-east.
        int32_t hullFrame, mirrored;
        int dx, dy;  // the turret's corner from the hull's
    };
    for (const Case& c : {
             Case{"rocket vehicle", 0, 4, 1, 0, 0},
             Case{"carrier facing south", 1, 26, 0, 10, 12},
             Case{"carrier facing south-west", 1, 28, 0, 4, 9},
             Case{"carrier facing south-east", 1, 29, 1, 14, 9},
             Case{"carrier between north-west and north", 1, 39, 0, 4, 0},
             Case{"carrier on a picture of no row", 1, 50, 0, 9, 15},
         }) {
        Fresh();
        // Made anew after Fresh(), so that a case does not depend on what Fresh() leaves in the
        // slot.
        MakeSolidSpriteSet(SPR_TANK, Side, Side, 0, 60, 100);
        const int id = Make(KIND_TANK, c.nation, 2, 2, 1);
        _Tank& t = As<_Tank>(id);
        t.frame = c.hullFrame;
        t.mirrored = c.mirrored;
        t.turretDirection = 3;
        // Set by hand to agree with direction 3, since no turning step runs before Draw() to
        // choose the picture.
        t.turretFrame = t.firstTurretFrame + 3;
        t.CalcScreenPos();
        Canvas canvas(160, 120);
        ASSERT_TRUE(canvas.Locked());
        SetClipRect(0, 0, 159, 119);
        EXPECT_EQ(t.Draw(), 1) << c.what;
        const auto turret = static_cast<uint8_t>(t.turretFrame + 100);
        // The hull's own corner shows the turret when the offset is 0, 0. In the other cases the
        // turret starts at least 4 pixels further right, so the hull's colour is left there.
        EXPECT_EQ(canvas.At(Screen, Screen), c.dx == 0 && c.dy == 0 ? turret : c.hullFrame + 100) << c.what;
        EXPECT_EQ(canvas.At(Screen + c.dx, Screen + c.dy), turret) << c.what;
        // The turret's last pixel: for the carrier facing south that is 76 + 10 + 7 = 93 across
        // and 76 + 12 + 7 = 95 down. The pixel diagonally beyond must not be turret, which pins
        // the block's size as well as its place.
        EXPECT_EQ(canvas.At(Screen + c.dx + Side - 1, Screen + c.dy + Side - 1), turret) << c.what;
        EXPECT_NE(canvas.At(Screen + c.dx + Side, Screen + c.dy + Side), turret) << c.what;
    }
}

TEST_F(VehicleDrawing, AVehicleNotShownDrawsNeitherHullNorTurret) {
    const int id = Make(KIND_CANNONTANK, 1, 2, 2, 1);
    _Tank& t = As<_Tank>(id);
    t.CalcScreenPos();
    // Cleared after CalcScreenPos(), so the vehicle has a place on the screen and the flag alone
    // keeps it from being drawn.
    t.visible = 0;
    Canvas canvas(160, 120);
    ASSERT_TRUE(canvas.Locked());
    SetClipRect(0, 0, 159, 119);
    EXPECT_EQ(t.Draw(), 0);
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 160; ++x) ASSERT_EQ(canvas.At(x, y), Sentinel) << x << "," << y;
}

}  // namespace
