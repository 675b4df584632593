// Projectiles draw themselves on a memory canvas: nothing before their first
// move, the picture of their point after it, the missile in its owner's
// colours and after the flyers, the blasts never.
#include <gtest/gtest.h>

#include <cstdint>

#include "kinds/shots/projectiles.h"
#include "platform/display.h"
#include "platform/sprite_set.h"
#include "tests/kinds/fighting_fixture.h"
#include "tests/support/fixtures.h"
#include "world/record/screen_layout.h"
#include "world/record/world.h"

namespace {

using testing_support::Canvas;
using testing_support::MakeSolidSpriteSet;
using testing_support::Sentinel;

class ProjectileDraw : public fighting::FightFixture {
  protected:
    void SetUp() override {
        FightFixture::SetUp();
        World.viewX = 0;
        World.viewY = 0;
        ViewPixelX = 0;
        ViewPixelY = 0;
        // 4 x 4 blocks of colour frame + offset.
        MakeSolidSpriteSet(SPR_FIRE, 4, 4, 80, 88, 10);
        MakeSolidSpriteSet(SPR_MISSILE1, 4, 4, 0, 17, 176);  // the player-colour band
    }
    void TearDown() override {
        SpriteSets[SPR_FIRE] = SpriteSet{};
        SpriteSets[SPR_MISSILE1] = SpriteSet{};
        FightFixture::TearDown();
    }
    static int Drawn(const Canvas& canvas) {
        int n = 0;
        for (int y = 0; y < 120; ++y)
            for (int x = 0; x < 160; ++x) n += canvas.At(x, y) != Sentinel;
        return n;
    }
};

TEST_F(ProjectileDraw, AProjectileShowsThePictureOfItsPointOnceItHasMoved) {
    const int launcher = Place(KIND_FARMER, 0, 0, 3, 2);
    ASSERT_EQ(SetArrow(40, 40, 140, 40, 0, 1, LAYER_GROUND), 1);      // east
    ASSERT_EQ(SetNuclearMissile(100, 100, 100, 10, launcher, 1), 1);  // north
    ASSERT_EQ(SetMineExplode(120, 60, 0, 1), 1);
    {
        Canvas canvas(160, 120);
        ASSERT_TRUE(canvas.Locked());
        SetClipRect(0, 0, 159, 119);
        DrawGroundProjectiles();
        DrawAirProjectiles();
        EXPECT_EQ(Drawn(canvas), 0);
    }
    Frame();
    ASSERT_EQ(CountProjectiles(), 2);  // the blast went off
    {
        Canvas canvas(160, 120);
        SetClipRect(0, 0, 159, 119);
        DrawGroundProjectiles();
        // The arrow's first point less its 16-pixel offset: frame 84.
        EXPECT_EQ(canvas.At(24, 24), 94);
        EXPECT_EQ(canvas.At(27, 27), 94);
        EXPECT_EQ(Drawn(canvas), 16);
        DrawAirProjectiles();
        // The missile climbs from its launch point, less 24, facing north
        // (frame 8), in player 2's colours: 176-191 become 64-79.
        EXPECT_EQ(canvas.At(76, 76), 64 + 8);
        EXPECT_EQ(Drawn(canvas), 32);
    }
}

}  // namespace
