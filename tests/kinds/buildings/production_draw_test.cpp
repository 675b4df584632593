// The pictures a complete barracks and the first nation's stable draw over
// themselves, on a memory canvas.
#include <gtest/gtest.h>

#include <cstdint>

#include "kinds/buildings/production_buildings.h"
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

// Draws one building's extra pictures on a canvas filled with a sentinel colour. Each sprite frame
// is a solid block whose colour gives its number away, so a single pixel tells which frame was
// drawn and where.
class ExtraPictures : public economy::EconomyFixture {
  protected:
    void SetUp() override {
        EconomyFixture::SetUp();
        World.viewX = 0;
        World.viewY = 0;
        ViewPixelX = 0;
        ViewPixelY = 0;
        // 4 x 4 blocks of colour frame + 100: the flags 80-86 in the
        // player-colour band 180-186.
        MakeSolidSpriteSet(SPR_MOUSE, 4, 4, 80, 86, 100);
        MakeSolidSpriteSet(SPR_BUILD5, 4, 4, 138, 139, 40);  // 178 and 179
    }
    void TearDown() override {
        SpriteSets[SPR_MOUSE] = SpriteSet{};
        SpriteSets[SPR_BUILD5] = SpriteSet{};
        EconomyFixture::TearDown();
    }
    // A building at (2, 2): its footprint's top-left corner is at screen
    // pixel (32, 32) once it has acted.
    static int Place(int kind, int nation, int owner, int percent = 100) {
        const int id = Make(kind, nation, 2, 2, owner, percent);
        RunFrame();
        return id;
    }
    // Setting World.frame by hand picks the animation step without running the game. The screen
    // position is worked out before drawing, and the cast means that id must be a building's.
    static void DrawAt(int id, uint32_t frame) {
        World.frame = frame;
        At(id).CalcScreenPos();
        static_cast<_Build&>(At(id)).DrawExtra();
    }
    // Counts the pixels drawn anywhere on the canvas, so a stray picture shows even where no test
    // looks.
    static int Drawn(const Canvas& canvas) {
        int n = 0;
        for (int y = 0; y < 120; ++y)
            for (int x = 0; x < 160; ++x) n += canvas.At(x, y) != Sentinel;
        return n;
    }
};

TEST_F(ExtraPictures, ABarracksFlagsWaveInItsOwnersColours) {
    struct Case {
        const char* what;
        int nation;
        int owner;
        uint32_t frame;
        int32_t at[3][2];    // where each flag's top-left pixel lands
        uint8_t colours[3];  // what it shows there
    };
    // The three flags show consecutive sprites of a cycle of three, shifted by frame / 2. At frame
    // 2 the shift is 1, so they show sprites 81, 82 and 80: colours 181, 182 and 180, less 112 for
    // player 2, are 69, 70 and 68. The second nation cycles through 84-86.
    for (const Case& c : {
             // Player 2's colours turn 176-191 into 64-79.
             Case{"first nation, frame 0", 0, 2, 0, {{47, 37}, {88, 19}, {75, 58}}, {68, 69, 70}},
             Case{"first nation, frame 2", 0, 2, 2, {{47, 37}, {88, 19}, {75, 58}}, {69, 70, 68}},
             Case{"second nation, frame 5", 1, 1, 5, {{58, 74}, {65, 36}, {90, 54}}, {186, 184, 185}},
         }) {
        Fresh();
        const int barrack = Place(KIND_BARRACK, c.nation, c.owner);
        Canvas canvas(160, 120);
        ASSERT_TRUE(canvas.Locked());
        SetClipRect(0, 0, 159, 119);
        DrawAt(barrack, c.frame);
        for (int k = 0; k < 3; ++k) {
            const int x = c.at[k][0], y = c.at[k][1];
            EXPECT_EQ(canvas.At(x, y), c.colours[k]) << c.what << " flag " << k;
            // The opposite corner of the 4 x 4 block; with the untouched pixel to its left, this
            // pins the flag's place.
            EXPECT_EQ(canvas.At(x + 3, y + 3), c.colours[k]) << c.what << " flag " << k;
            EXPECT_EQ(canvas.At(x - 1, y), Sentinel) << c.what << " flag " << k;
        }
        EXPECT_EQ(Drawn(canvas), 3 * 16) << c.what;
    }
}

TEST_F(ExtraPictures, TheFirstNationsStableShowsItsOverlayAndNothingElseDrawsExtra) {
    const int stable = Place(KIND_STABLE, 0, 1);
    {
        // Each canvas has its own block, so the first is gone before the second is made.
        Canvas canvas(160, 120);
        SetClipRect(0, 0, 159, 119);
        // The overlay alternates between its two sprites: frame 4 shows 138 as colour 178, frame 5
        // shows 139 as 179.
        DrawAt(stable, 4);
        EXPECT_EQ(canvas.At(49, 15), 178);
        EXPECT_EQ(Drawn(canvas), 16);
    }
    {
        Canvas canvas(160, 120);
        SetClipRect(0, 0, 159, 119);
        DrawAt(stable, 5);
        EXPECT_EQ(canvas.At(49, 15), 179);
    }
    Fresh();
    // The list is built before the loop starts, so all three exist at the first draw. The barracks
    // is a site at 30 percent, which has no flags yet.
    for (const int id : {Place(KIND_STABLE, 1, 1), Place(KIND_HQ, 0, 1), Place(KIND_BARRACK, 0, 1, 30)}) {
        Canvas canvas(160, 120);
        SetClipRect(0, 0, 159, 119);
        DrawAt(id, 0);
        EXPECT_EQ(Drawn(canvas), 0) << At(id).kind;
    }
}

}  // namespace
