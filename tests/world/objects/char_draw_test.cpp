/*
 * Checks how objects are drawn and hit: pictures in their owner's colours, selection boxes, hit
 * point bars, flashes, carried goods and passengers, and the point and box tests. Sprite frames
 * are solid blocks of a known colour, so a pixel read from the canvas names the frame and the
 * owner's colour range. A test makes a canvas, sets the screen layout, places a unit or building,
 * draws it and compares pixels with the Sentinel that marks an untouched one. Screen positions are
 * stored in the object, so CalcScreenPos has to run again after the sprite set or the offset
 * changes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/draw.h"
#include "platform/sprite_set.h"
#include "tests/support/fixtures.h"
#include "tests/support/test_building.h"
#include "tests/support/test_kinds.h"
#include "world/game/view_draw.h"
#include "world/map/fog.h"
#include "world/map/map_layers.h"
#include "world/objects/char_draw.h"
#include "world/objects/char_table.h"
#include "world/record/frame_input.h"
#include "world/record/screen_layout.h"
#include "world/record/stage.h"
#include "world/record/world.h"

namespace {

using testing_support::Canvas;
using testing_support::MakeSolidSpriteSet;
using testing_support::MakeTestBuilding;
using testing_support::MakeTestChar;
using testing_support::Sentinel;
using testing_support::TestCharAt;

// Frame f of the unit set is all colour f + 176, so frame 4 is the player
// colour 180; frame 0 is transparent, a picture with nothing to draw.
constexpr int PlayerFrame = 4;
// Used where a test looks at boxes, bars or flashes: the unit's own picture then leaves the pixels
// under them alone.
constexpr int EmptyFrame = 0;

// Players 1 to 3 are allied with nobody but themselves, and their marker colours are 151 to 153.
// Player 1 is the local one, whose fog decides what is drawn.
class CharDraw : public testing_support::CharFixture {
  protected:
    void SetUp() override {
        CharFixture::SetUp();
        SetScreenLayout(1);  // the whole 20 x 15 map in view, the clip on all of it
        MakeUnitFrames();
        MakeSolidSpriteSet(SPR_TANK, 48, 48, 0, 4, 100);
        for (int p = 1; p <= 3; ++p) {
            Stage.players[p].ownBit = 1 << p;
            Stage.players[p].allyMask = 1 << p;
            Stage.players[p].colour = 150 + p;
        }
        World.localPlayer = 1;
        CtrlHeld = 0;
    }
    void TearDown() override {
        CtrlHeld = 0;
        for (int set : {SPR_FOOTMAN, SPR_TANK, SPR_BUILD2, SPR_DEFAULT1, SPR_MOUSE}) SpriteSets[set] = SpriteSet{};
        CharFixture::TearDown();
        testing_support::ResetDisplayGlobals();
    }
    // Frames 0-10 of the unit set: frame 0 transparent, the others f + 176.
    static void MakeUnitFrames() {
        // A set built by hand, because the empty frame needs coded rows. Each offset is the size
        // of the data before its frame is added: frame 0 takes 32 x 2 = 64 bytes, so frame 1
        // starts at 64 and frame 2 at 64 + 1024 = 1088. dataSize can be set only after the last
        // frame.
        SpriteSet& set = SpriteSets[SPR_FOOTMAN];
        set = SpriteSet{};
        set.header.version = SpriteVersion;
        set.header.width = set.header.height = 32;
        for (int f = 0; f <= 10; ++f) {
            set.header.offsets[f] = static_cast<int32_t>(set.data.size());
            if (f == 0)
                for (int row = 0; row < 32; ++row) set.data.insert(set.data.end(), {1, 32});  // a transparent row
            else
                set.data.insert(set.data.end(), 32 * 32, static_cast<uint8_t>(f + 176));
        }
        set.header.dataSize = static_cast<int32_t>(set.data.size());
    }
    // Writes to the fog of the local player as it is at the call, so World.localPlayer has to be
    // set first.
    static void Explore(int x, int y) { World.FogMap[World.localPlayer][CellIndex(x, y)] = 0; }
    // A unit of the unit set standing on a cell, its picture placed.
    static _Char& Unit(int x, int y, int player, int frame = PlayerFrame) {
        const int id = MakeTestChar(KIND_FOOTMAN, x, y, player);
        _Char& unit = TestCharAt(id);
        unit.spriteSet = SPR_FOOTMAN;
        unit.frame = frame;
        // DrawGroundLayer finds objects through the ground layer, so the unit has to be entered
        // there and not just in the table. The position is worked out last, from the sprite set
        // chosen above.
        SetGroundChar(id, x, y);
        unit.CalcScreenPos();
        return unit;
    }
};

TEST(PlayerColourTables, OnlyThePlayerColoursTakeEachPlayersRange) {
    struct Case {
        int player;
        int index;
        int want;
    };
    // Only indexes 176 to 191 change. For most players an index keeps its place in a range of 16:
    // 180 is the fifth colour, so player 2, whose range starts at 64, gets 68. Player 6 has a
    // narrower range, where places 0, 4 and 15 become 48, 50 and 58. Numbers outside the table,
    // such as 9 and -1, must not be used to index it.
    for (auto [player, index, want] : std::to_array<Case>({
             {0, 180, 180},
             {1, 180, 180},  // players 0 and 1 share the unchanged colours
             {2, 176, 64},
             {2, 191, 79},
             {3, 180, 20},
             {4, 180, 36},
             {5, 180, 164},
             {6, 176, 48},
             {6, 180, 50},
             {6, 191, 58},
             {7, 185, 105},
             {2, 175, 175},  // just outside the range
             {7, 192, 192},
             {9, 180, 180},  // an owner from a bad saved word draws as player 0
             {-1, 176, 176},
         }))
        EXPECT_EQ(PlayerColourTable(player)[index], want) << player << " " << index;
}

TEST_F(CharDraw, AnObjectIsDrawnInItsOwnersColoursOnlyOnAnExploredCell) {
    Canvas canvas(640, 480);
    SetScreenLayout(1);
    Explore(2, 2);
    Explore(3, 2);
    Unit(2, 2, 2);
    Unit(3, 2, 6);
    Unit(5, 2, 3);  // never explored
    DrawGroundLayer();
    EXPECT_EQ(canvas.At(2 * 32 + 16, 2 * 32 + 16), 68);  // 180 in player 2's range
    EXPECT_EQ(canvas.At(3 * 32 + 16, 2 * 32 + 16), 50);  // and in player 6's
    EXPECT_EQ(canvas.At(5 * 32 + 16, 2 * 32 + 16), Sentinel);
}

TEST_F(CharDraw, ThePictureIsCentredOnItsCellAndFollowsTheView) {
    Canvas canvas(640, 480);
    SetScreenLayout(2);  // the view from x 160
    World.viewX = 1;
    _Char& tank = Unit(4, 2, 2);
    tank.spriteSet = SPR_TANK;
    tank.offsetX = 5;
    tank.offsetY = -3;
    // Unit placed the picture for 32 pixels and no offset; the 48-pixel set and the offsets count
    // only once the position is worked out again.
    tank.CalcScreenPos();
    // (4 - 1) x 32 + 5 + 160 - (48 - 32) / 2, and 2 x 32 - 3 - 8.
    EXPECT_EQ(tank.screenX, 253);
    EXPECT_EQ(tank.screenY, 53);
}

TEST_F(CharDraw, APickedTargetsBoxBlinksEveryFiveTicks) {
    Canvas canvas(640, 480);
    SetScreenLayout(1);
    _Char& unit = Unit(4, 4, 2, EmptyFrame);
    // Draws the unit on a wiped canvas and looks at one pixel of the box's left side. The wipe
    // matters, as a box from the call before would still be there.
    const auto boxShown = [&](int blink, int selected) {
        std::fill(canvas.Surface().Pixels().begin(), canvas.Surface().Pixels().end(), Sentinel);
        unit.blink = blink;
        unit.selected = selected;
        unit.Draw();
        return canvas.At(unit.screenX + 4, unit.screenY + 10) == 152;  // player 2's marker colour
    };
    std::string shown;
    for (int blink = 20; blink >= 1; --blink) shown += boxShown(blink, 0) ? '#' : '.';
    // The box shows while blink / 5 is odd: 15 to 19 give 3 and 5 to 9 give 1. While blink is
    // above 0 it alone decides, and the selection counts again at 0.
    EXPECT_EQ(shown, ".#####.....#####....");  // 19-15 and 9-5
    EXPECT_FALSE(boxShown(12, 1)) << "blinking, the selection does not show it";
    EXPECT_TRUE(boxShown(0, 1));
    EXPECT_FALSE(boxShown(0, 0));
}

TEST_F(CharDraw, HitPointBarsShowWhileCtrlIsHeldInTheColourOfWhatIsLeft) {
    Canvas canvas(640, 480);
    SetScreenLayout(1);
    _Char& unit = Unit(4, 4, 2, EmptyFrame);
    struct Case {
        int hp;
        bool ctrl;
        int colour;  // along the bar; Sentinel for no bar
        int length;  // filled pixels
    };
    // The limits are strict: 71 of 100 has the first colour, exactly 70 already the second, and
    // exactly 30 the third. The length is rounded down, so 31 and 30 both fill 9 (31 x 30 / 100 =
    // 9.3) and differ in colour alone.
    for (auto [hp, ctrl, colour, length] : std::to_array<Case>({
             {71, true, 136, 21},  // 71 x 30 / 100
             {70, true, 50, 21},
             {31, true, 50, 9},
             {30, true, 70, 9},
             {100, true, 136, 30},
             {71, false, Sentinel, 0},
             {0, true, Sentinel, 0},  // the dead show none
         })) {
        std::fill(canvas.Surface().Pixels().begin(), canvas.Surface().Pixels().end(), Sentinel);
        CtrlHeld = ctrl ? 1 : 0;
        unit.hp = hp;
        unit.Draw();
        const int x = unit.screenX, y = unit.screenY;
        EXPECT_EQ(canvas.At(x + 1, y + 2), colour) << hp;
        // Without a bar there is no outline to look for, and the length means nothing.
        if (colour == Sentinel) continue;
        EXPECT_EQ(canvas.At(x, y), 1) << "the outline, " << hp;
        EXPECT_EQ(canvas.At(x + 32, y + 4), 1) << hp;
        // The fill starts at x + 1 and includes its last pixel, so a length of 21 ends at x + 22
        // and x + 23 must look different.
        EXPECT_EQ(canvas.At(x + 1 + length, y + 2), colour) << hp;
        EXPECT_NE(canvas.At(x + 2 + length, y + 2), colour) << hp;
    }
}

// The bar as the rectangle calls draw it, cut to the clip: the outline, then
// the part filled in the colour of what is left.
void PlainHpBar(int left, int top, int width, int hp, int maxHp) {
    // The tenth is taken first, in whole numbers, and then multiplied. For a maximum of 95 the
    // upper limit is 7 x 9 = 63, not 66, so another order would change the colour near the limits.
    const int colour = hp > 7 * (maxHp / 10) ? 136 : hp > 3 * (maxHp / 10) ? 50 : 70;
    DrawRectangleClip(left, top, left + width, top + 4, 1);
    // Hit points above the maximum are held to it, so 250 of 100 fills the bar and does not run
    // past the outline. For the 48-pixel set, 71 of 100 gives 71 x 46 / 100 = 32.
    FillRectangleClip(left + 1, top + 1, left + 1 + std::min(hp, maxHp) * (width - 2) / maxHp, top + 3, colour);
}

TEST_F(CharDraw, HitPointBarsAreThePixelsOfTheRectangleCallsInsideTheClipAndAcrossIt) {
    CtrlHeld = 1;
    // The shifts put the bar inside the clip and then across its left, right, top and bottom edge
    // in turn. At -20 it starts at x 20, ten pixels left of the clip; at 30 down it covers rows 60
    // to 64, and the clip ends at 62.
    for (int set : {SPR_FOOTMAN, SPR_TANK})
        for (int hp : {1, 9, 30, 31, 70, 71, 99, 100, 250})
            for (auto [dx, dy] : std::to_array<std::pair<int, int>>({{0, 0}, {-20, 0}, {25, 0}, {0, -3}, {3, 30}})) {
                _Char& unit = Unit(4, 4, 2, EmptyFrame);
                unit.spriteSet = set;
                unit.hp = hp;
                unit.maxHp = 100;
                unit.screenX = 40 + dx;
                unit.screenY = 30 + dy;
                const ClipRectangle clip{30, 28, 90, 62};
                auto pixels = [](Canvas& canvas) {
                    return std::vector<uint8_t>(canvas.Surface().Pixels().begin(), canvas.Surface().Pixels().end());
                };
                Canvas got(128, 96);
                // Set after the canvas is made, and again for the second one, so both bars are cut
                // by the same rectangle. The canvas is larger than the clip, so a pixel drawn
                // outside it shows up in the comparison.
                ClipRect = clip;
                unit.DrawHpBar();
                const std::vector<uint8_t> drawn = pixels(got);
                Canvas want(128, 96);
                ClipRect = clip;
                PlainHpBar(unit.screenX, unit.screenY, set == SPR_TANK ? 48 : 32, hp, 100);
                EXPECT_EQ(drawn, pixels(want))
                    << "set " << set << " hp " << hp << " at " << unit.screenX << "," << unit.screenY;
                // The loops make 2 x 9 x 5 = 90 units, all on one cell, so each gives its table
                // entry back before the next is made.
                FreeChar(unit.id);
            }
}

TEST_F(CharDraw, ABuildingsPictureStandsAtItsCornerAndOnlyOnExploredCells) {
    Canvas canvas(640, 480);
    SetScreenLayout(1);
    // Frame f of the building set is all colour f + 100.
    MakeSolidSpriteSet(SPR_BUILD2, 32, 32, 0, 60, 100);
    const int id = MakeTestBuilding(5, 5, 2, 3, 3);
    _Char& building = *CharEntry(id);
    building.spriteSet = SPR_BUILD2;
    building.frame = 3;
    building.CalcScreenPos();
    EXPECT_EQ(building.screenX, 4 * 32);  // the footprint's top-left cell
    EXPECT_EQ(building.screenY, 4 * 32);
    for (int y = 5; y <= 6; ++y)
        for (int x = 4; x <= 6; ++x) Explore(x, y);  // the top row is still unexplored

    DrawGroundLayer();
    const auto cell = [&](int x, int y) { return canvas.At(x * 32 + 16, y * 32 + 16); };
    // A building's picture is a block of frames, one a cell, with 20 frames between its rows. Cell
    // (6, 6) is column 2, row 2: frame 3 + 2 + 40 = 45, colour 145.
    EXPECT_EQ(cell(4, 5), 103 + 20);  // column 0, row 1: frame + 0 + 20 x 1
    EXPECT_EQ(cell(6, 6), 103 + 2 + 40);
    EXPECT_EQ(cell(5, 4), Sentinel);
    EXPECT_EQ(building.drawn, 1);

    // Drawn once a frame, however many of its cells are visited.
    std::fill(canvas.Surface().Pixels().begin(), canvas.Surface().Pixels().end(), Sentinel);
    // The footprint has nine cells and the layer comes to the building through each of them.
    // `drawn` stops the second and later visits, and it stays set until Act clears it, so a second
    // pass without a tick leaves the wiped canvas as it is.
    DrawGroundLayer();
    EXPECT_EQ(cell(4, 5), Sentinel);
    building.Act();  // the next frame
    DrawGroundLayer();
    EXPECT_EQ(cell(4, 5), 123);
}

TEST_F(CharDraw, ASelectedBuildingsBoxSpansItsFootprintWithTheGroupDigit) {
    Canvas canvas(640, 480);
    SetScreenLayout(1);
    MakeSolidSpriteSet(SPR_MOUSE, 32, 32, 281, 290, -200);  // digit n is colour 80 + n
    const int id = MakeTestBuilding(5, 5, 2, 3, 3);
    _Char& building = *CharEntry(id);
    building.CalcScreenPos();
    building.selected = 1;
    World.selectedGroup = 3;
    building.Draw();
    // The footprint is 96 pixels wide from x 128, so row 200 crosses the box's left side at 128
    // and its right side at 224. The group digit goes in the top-left corner.
    EXPECT_EQ(canvas.At(128, 200), 152);
    EXPECT_EQ(canvas.At(128 + 96, 200), 152);
    EXPECT_EQ(canvas.At(128 + 4, 128 + 4), 83);
}

TEST_F(CharDraw, TheHitFlashShowsItsFramesAndEndsAtTheSixteenth) {
    Canvas canvas(640, 480);
    SetScreenLayout(1);
    // Frame 116 exists too, so when nothing shows at flashFrame 16 it is the end of the flash and
    // not a picture that is not there.
    MakeSolidSpriteSet(SPR_DEFAULT1, 32, 32, 100, 116, -90);  // frame 100 + n is colour 10 + n
    _Char& unit = Unit(4, 4, 2, EmptyFrame);
    unit.flags |= CF_ORGANIC;
    unit.StartHitFlash();
    EXPECT_EQ(unit.flashOn, 1);
    unit.flashFrame = 3;
    // A hit during a flash does not start it over; frame 3 is kept.
    unit.StartHitFlash();  // one runs already
    EXPECT_EQ(unit.flashFrame, 3);
    unit.Draw();
    EXPECT_EQ(canvas.At(unit.screenX + 16, unit.screenY + 16), 13);
    unit.flashFrame = 16;
    std::fill(canvas.Surface().Pixels().begin(), canvas.Surface().Pixels().end(), Sentinel);
    // At 16 the draw shows nothing and clears both fields, so the next hit can start a new flash.
    unit.Draw();
    EXPECT_EQ(canvas.At(unit.screenX + 16, unit.screenY + 16), Sentinel);
    EXPECT_EQ(unit.flashOn, 0);
    EXPECT_EQ(unit.flashFrame, 0);

    _Char& machine = Unit(6, 4, 2, EmptyFrame);  // not organic: no flash
    machine.StartHitFlash();
    EXPECT_EQ(machine.flashOn, 0);
}

TEST_F(CharDraw, AnInvisibleObjectDrawsNothing) {
    Canvas canvas(640, 480);
    SetScreenLayout(1);
    _Char& unit = Unit(4, 4, 2);
    unit.visible = 0;
    unit.selected = 1;
    CtrlHeld = 1;
    // The unit has a solid picture, is selected and is due a bar, so each of these would leave
    // pixels if visible were looked at too late.
    EXPECT_EQ(unit.Draw(), 0);
    EXPECT_TRUE(std::all_of(canvas.Surface().Pixels().begin(), canvas.Surface().Pixels().end(),
                            [](uint8_t v) { return v == Sentinel; }));
}

TEST_F(CharDraw, PointAndBoxHitTestsFollowThePicture) {
    SetScreenLayout(2);
    _Char& tank = Unit(3, 2, 2);
    tank.spriteSet = SPR_TANK;
    tank.CalcScreenPos();
    ASSERT_EQ(tank.screenX, 248);  // 3 x 32 + 160 - 8
    ASSERT_EQ(tank.screenY, 56);
    struct Point {
        int x, y, want;
    };
    // The point test is in screen pixels. The left edge is outside and the right one inside: 249
    // to 295 count, 248 and 296 do not.
    for (auto [x, y, want] : std::to_array<Point>({
             {249, 57, 1},
             {248, 57, 0},  // the edge is outside
             {295, 103, 1},
             {296, 60, 0},
             {260, 104, 0},
         }))
        EXPECT_EQ(tank.HitTestPoint(x, y), want) << x << "," << y;
    // In map pixels the picture runs from (88, 56) to (135, 103).
    struct Box {
        int x1, y1, x2, y2, want;
    };
    // The box test asks whether a corner of the picture lies in the box, bounds included, and
    // works in map pixels, so the view's 160 is taken off: 248 - 160 = 88. A box drawn wholly
    // within the picture therefore misses it.
    for (auto [x1, y1, x2, y2, want] : std::to_array<Box>({
             {80, 50, 90, 60, 1},      // the top-left corner
             {135, 103, 140, 110, 1},  // the bottom-right corner, bounds included
             {90, 60, 130, 100, 0},    // inside the picture, no corner in it
             {136, 104, 200, 200, 0},
         }))
        EXPECT_EQ(tank.HitTestRect(x1, y1, x2, y2), want) << x1 << "," << y1;
}

TEST_F(CharDraw, WorkersShowTheirGoodsAndCarriersTheirLivePassengers) {
    Canvas canvas(640, 480);
    SetScreenLayout(2);
    MakeSolidSpriteSet(SPR_MOUSE, 32, 32, 1, 2, 40);      // one sack 41, two sacks 42
    MakeSolidSpriteSet(SPR_DEFAULT1, 32, 32, 5, 6, 175);  // icons 5 and 6: 180 and 181
    _Char& worker = Unit(2, 2, 1);
    struct Case {
        int goods, colour;
    };
    // The icon has a fixed place on the panel, and the canvas is not wiped between the cases, so
    // the one without goods has to come first. Up to 200 shows one sack, 201 shows two.
    for (auto [goods, colour] : std::to_array<Case>({{0, Sentinel}, {150, 41}, {200, 41}, {201, 42}})) {
        worker.goods = goods;
        worker.DrawGoodsIcon();
        EXPECT_EQ(canvas.At(88 + 10, 200 + 10), colour) << goods;
    }

    _Char& carrier = Unit(4, 4, 1);
    _Char& rider = Unit(5, 5, 2);
    _Char& fallen = Unit(6, 5, 1);
    _Char& other = Unit(7, 5, 3);
    rider.passengerIcon = 5;
    fallen.passengerIcon = 6;
    other.passengerIcon = 6;
    fallen.hp = 0;
    carrier.passengerCount = 3;
    // Passengers are held by id. Their places are 28 pixels apart from x 10, and the dead one
    // keeps its place empty, so the third still stands at 10 + 2 x 28 = 66.
    carrier.passengers[0] = rider.id;
    carrier.passengers[1] = fallen.id;
    carrier.passengers[2] = other.id;
    carrier.DrawPassengers();
    EXPECT_EQ(canvas.At(10 + 10, 385 + 10), 68);        // 180 in the passenger's own colours
    EXPECT_EQ(canvas.At(38 + 10, 385 + 10), Sentinel);  // the dead one
    EXPECT_EQ(canvas.At(66 + 10, 385 + 10), 21);        // 181 for player 3
    EXPECT_EQ(canvas.At(66 + 10, 385 + 28), Sentinel) << "28 rows of the icon";

    std::fill(canvas.Surface().Pixels().begin(), canvas.Surface().Pixels().end(), Sentinel);
    carrier.owner = 2;  // only the local player sees who rides
    carrier.DrawPassengers();
    EXPECT_EQ(canvas.At(10 + 10, 385 + 10), Sentinel);
}

TEST_F(CharDraw, APinnedButtonsProgressBarFillsTwentyEightPixelsAtTheMost) {
    Canvas canvas(640, 480);
    SetScreenLayout(2);  // the bar from x 170, y 440
    DrawBuildProgress(1, 50);
    const int x = 170 + 45, y = 440 + 33;
    EXPECT_EQ(canvas.At(x, y), 1);
    EXPECT_EQ(canvas.At(x + 30, y + 5), 1);
    // The fill is percent x 28 / 100 pixels on from x + 1: 50 gives 14 and ends at x + 15. A full
    // bar ends at x + 29, just inside the outline at x + 30. The buttons lie 45 pixels apart.
    EXPECT_EQ(canvas.At(x + 15, y + 2), 136);
    EXPECT_EQ(canvas.At(x + 16, y + 2), Sentinel);
    DrawBuildProgress(2, 250);  // held to 100
    EXPECT_EQ(canvas.At(x + 45 + 29, y + 2), 136);
}

TEST_F(CharDraw, TheSharedTickKeepsTheStats) {
    const int id = MakeTestChar(KIND_FOOTMAN, 4, 4, 2);
    _Char& unit = TestCharAt(id);
    unit.reloadTime = 5;
    unit.maxArmour = 10;
    unit.hp = 50;
    unit.Act();
    EXPECT_EQ(unit.reloadCount, 1);
    // Armour is the maximum scaled by the share of hit points left: 10 x 50 / 100 = 5.
    EXPECT_EQ(unit.armour, 5);  // follows the hit points
}

}  // namespace
