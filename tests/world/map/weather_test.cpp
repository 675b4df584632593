/*
 * Checks the day clock, the ripening of fields and the weather pictures by setting shared globals,
 * calling the function under test and reading globals or canvas pixels back. DayClock fills the
 * palette with known values and steps DayNightTick; Ripening builds on it and plants crop cells
 * for RipenCrops. WeatherPictures draws frames of one solid colour, so a single pixel tells which
 * frame was drawn there. World, Weather, the palettes and the sprite sets are shared between
 * tests, so the fixtures put them back in TearDown.
 */
#include "world/map/weather.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "os/message_box.h"
#include "platform/palette.h"
#include "platform/sound.h"
#include "platform/sprite_set.h"
#include "tests/support/fixtures.h"
#include "tests/support/test_kinds.h"
#include "world/game/logic_digest.h"
#include "world/map/map_layers.h"
#include "world/objects/rules.h"
#include "world/record/random.h"
#include "world/record/screen_layout.h"
#include "world/record/world.h"

namespace {

using testing_support::Canvas;
using testing_support::MakeSolidSpriteSet;
using testing_support::Sentinel;

// Reads the queued sounds back in slot order. The count is held to 0 to 2 first, so a wrong count
// cannot take the loop past the second item.
std::vector<int32_t> QueuedEvents() {
    std::vector<int32_t> events;
    for (int i = 0; i < std::clamp<int>(SoundRequests.count, 0, 2); ++i)
        events.push_back(SoundRequests.items[static_cast<size_t>(i)].event);
    return events;
}

// A day is 42 steps of 120 ticks, 5040 calls in all. dayTick runs 0 to 119 and carries into
// dayStep, which runs 0 to 41 and carries into day. The darkness starts to rise at step 21 and to
// fall at step 0.
class DayClock : public testing_support::CharFixture {
  protected:
    void SetUp() override {
        CharFixture::SetUp();
        ResetWeatherState();
        // Six-bit levels 0 to 63, three bytes to a colour. Colour 10 starts at byte 30, so its red
        // is 30 and its green 31 before any darkness.
        for (size_t i = 0; i < GamePalette.size(); ++i) GamePalette[i] = static_cast<uint8_t>(i % 64);
    }
    void TearDown() override {
        GamePalette.fill(0);
        CurPalette.fill(0);
        ResetWeatherState();
        CharFixture::TearDown();
    }
    static void Tick(int times) {
        for (int i = 0; i < times; ++i) DayNightTick();
    }
};

TEST_F(DayClock, TheOwlCallsOnTheCall2520AndTheHenOnTheCall5040) {
    Tick(2519);
    EXPECT_EQ((std::array{World.dayStep, World.dayTick}), (std::array{20, 119}));
    EXPECT_TRUE(QueuedEvents().empty());
    Tick(1);
    EXPECT_EQ((std::array{World.day, World.dayStep, World.dayTick}), (std::array{0, 21, 0}));
    EXPECT_EQ(QueuedEvents(), (std::vector<int32_t>{EF_OWL}));

    // Emptied so that the owl is not counted again. 2520 calls are behind, so 2519 more stop one
    // short of the full day.
    SoundRequests = {};
    Tick(5039 - 2520);
    EXPECT_EQ((std::array{World.day, World.dayStep, World.dayTick}), (std::array{0, 41, 119}));
    EXPECT_TRUE(QueuedEvents().empty());
    Tick(1);
    EXPECT_EQ((std::array{World.day, World.dayStep, World.dayTick}), (std::array{1, 0, 0}));
    EXPECT_EQ(QueuedEvents(), (std::vector<int32_t>{EF_HEN}));
}

TEST_F(DayClock, DuskAndDawnTakeTwoTicksALevel) {
    struct Case {
        int step;
        std::array<int, 13> darkness;  // ticks 0 to 12
    };
    // At dusk the level is half the tick, rounded down: tick 5 gives 2 and tick 12 gives 6. Dawn
    // is the same ramp taken from 6, so tick 5 gives 4. The steps on both sides of each ramp show
    // that the level is flat there.
    for (const auto& [step, darkness] : std::to_array<Case>({
             {21, {0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6}},
             {0, {6, 6, 5, 5, 4, 4, 3, 3, 2, 2, 1, 1, 0}},
             {22, {6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6}},
             {41, {6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6}},
             {1, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
             {20, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
         }))
        for (int tick = 0; tick <= 12; ++tick)
            EXPECT_EQ(DarknessAt(step, tick), darkness[static_cast<size_t>(tick)]) << step << " " << tick;
    EXPECT_EQ(DarknessAt(21, 119), 6);
    EXPECT_EQ(DarknessAt(0, 119), 0);
}

TEST_F(DayClock, ThePaletteIsDarkenedOnlyWhenTheDarknessChangesOrIsLost) {
    auto darkenedBy = [](int d) {
        Palette6 want;
        // The level stops at 0. Without the max, an entry of 1 darkened by 2 would be -1 and wrap
        // to 255, a bright dot in the dark.
        for (size_t i = 0; i < want.size(); ++i) want[i] = static_cast<uint8_t>(std::max(GamePalette[i] - d, 0));
        return want;
    };
    World.dayStep = 21;
    World.dayTick = 3;
    AppliedDarkness = 0;
    Tick(1);  // tick 4: darkness 2
    EXPECT_EQ(Darkness, 2);
    EXPECT_EQ(CurPalette, darkenedBy(2));
    EXPECT_EQ((std::array{PalEntries[10].red, PalEntries[10].green}), (std::array<uint8_t, 2>{28 * 4, 29 * 4}));

    // 9 is a marker: the darkened value of entry 0 is 0, so a 9 still there shows that the palette
    // was not written again.
    CurPalette.fill(9);
    Tick(1);  // tick 5: still 2, the palette is left alone
    EXPECT_EQ(CurPalette[0], 9);
    AppliedDarkness = DarknessNotApplied;  // as after the lightning's flash
    Tick(1);
    EXPECT_EQ(CurPalette, darkenedBy(3));
}

// --- the fields ---------------------------------------------------------------

struct Field {
    int x, y, state, tile;
};

// One RipenCrops call moves state 11 to 12 and 12 to 13, and leaves 10 (bare) and 13 (ripe) alone.
// A field that moves on gets a new tile and sheet 2; the others keep both.
class Ripening : public DayClock {
  protected:
    void Plant(const std::vector<Field>& fields) {
        for (const Field& f : fields) {
            SetCropCell(f.x, f.y, f.state);
            SetCellTile(f.x, f.y, 0, f.tile);
        }
    }
    static int SheetOf(int x, int y) { return World.SheetMap[CellIndex(x, y)]; }
    static int TileOf(int x, int y) { return TileMap[CellIndex(x, y)]; }
};

TEST_F(Ripening, EachFieldRipensOneStageWithTheNextTilesOfItsSheet) {
    MapHeader.terrainSet = 1;
    Plant({{2, 1, 11, 30}, {5, 1, 12, 144}, {7, 3, 13, 50}, {1, 4, 10, 60}, {3, 6, 11, 40}});
    SetCropMark(3, 6, 50);
    const uint32_t draws = RandomCount;
    RipenCrops();
    struct Want {
        int x, y, state, tile, sheet;
    };
    // In these rows a sprouting tile goes up by 114 (30 to 144, 40 to 154) and a growing one down
    // by 6 (144 to 138).
    for (auto [x, y, state, tile, sheet] : std::to_array<Want>({
             {2, 1, 12, 144, 2},  // tile 30 of set 1 sprouts into 144
             {5, 1, 13, 138, 2},
             {7, 3, 13, 50, 0},  // ripe already
             {1, 4, 10, 60, 0},  // bare ground
             {3, 6, 12, 154, 2},
         })) {
        EXPECT_EQ(GetCropCell(x, y), state) << x << " " << y;
        EXPECT_EQ(TileOf(x, y), tile) << x << " " << y;
        EXPECT_EQ(SheetOf(x, y), sheet) << x << " " << y;
    }
    EXPECT_EQ(GetCropMark(3, 6), 0);  // the work on it starts again
    EXPECT_EQ(RandomCount, draws);    // these sets draw nothing
}

TEST_F(Ripening, LaterTerrainSetsDrawEachNewTileInRowOrder) {
    MapHeader.terrainSet = 4;
    ResetRandom();
    std::array<int, 3> draws{};
    // The three numbers are read ahead and the generator is then reset, so RipenCrops meets the
    // same sequence. The mask leaves 0 to 15, the index into a tile table.
    for (int& d : draws) d = Random() & 15;
    ResetRandom();
    // Planted out of row order: the draws follow the rows.
    Plant({{3, 6, 11, 40}, {5, 1, 12, 144}, {2, 1, 11, 30}, {9, 9, 13, 50}});
    RipenCrops();
    // Four fields but three draws: the ripe one at (9, 9) takes none. An extra draw, or another
    // order, would hand different numbers to whatever draws next.
    EXPECT_EQ(RandomCount, 3u);
    EXPECT_EQ(TileOf(2, 1), GrowingCropTiles[static_cast<size_t>(draws[0])]);
    EXPECT_EQ(TileOf(5, 1), RipeCropTiles[static_cast<size_t>(draws[1])]);
    EXPECT_EQ(TileOf(3, 6), GrowingCropTiles[static_cast<size_t>(draws[2])]);
    EXPECT_EQ((std::array{SheetOf(2, 1), SheetOf(5, 1), SheetOf(3, 6), SheetOf(9, 9)}), (std::array{2, 2, 2, 0}));
    EXPECT_EQ((std::array{GetCropCell(2, 1), GetCropCell(5, 1), GetCropCell(3, 6)}), (std::array{12, 13, 12}));
}

// --- the pictures --------------------------------------------------------------------

// The whole 640 x 480 screen, the view 20 x 15 cells from pixel 0 over the
// 20 x 15 map; every frame a block of its own colour.
class WeatherPictures : public testing_support::CharFixture {
  protected:
    void SetUp() override {
        CharFixture::SetUp();
        ResetWeatherState();
        SetScreenLayout(1);
    }
    void TearDown() override {
        for (int set : {SPR_RAIN, SPR_DEFAULT2, SPR_MOUSE}) SpriteSets[set] = SpriteSet{};
        ResetWeatherState();
        CharFixture::TearDown();
        testing_support::ResetDisplayGlobals();
    }
    // The colour at the middle of a view cell.
    uint8_t CellColour(int column, int row) const {
        return canvas.At(ViewPixelX + 32 * column + 16, ViewPixelY + 32 * row + 16);
    }
    Canvas canvas{640, 480};
};

TEST_F(WeatherPictures, RainCoversTheViewAndMovesOnEverySecondDraw) {
    MakeSolidSpriteSet(SPR_RAIN, 32, 32, 0, 239, 10);
    World.viewX = 3;
    World.viewY = 7;
    World.rainPhase = 4;  // frames from 120
    World.rainPhaseWait = 0;
    DrawRain();
    // The rain repeats every 5 columns and 6 rows of map cells, not view cells, and its rows lie
    // 20 frames apart. The view's corner is map cell (3, 7): 120 + 3 + 1 x 20 is frame 143, colour
    // 153.
    for (int i = 0; i < ViewHeight; ++i)
        for (int j = 0; j < ViewWidth; ++j)
            ASSERT_EQ(CellColour(j, i), 10 + 120 + (3 + j) % 5 + (7 + i) % 6 * 20) << j << " " << i;
    std::vector<int> phases{World.rainPhase};
    for (int k = 0; k < 8; ++k) {
        DrawRain();
        phases.push_back(World.rainPhase);
    }
    // With the wait at 0 the first draw shows phase 4 and moves on to 5, and from then on a phase
    // lasts two draws. After 7 comes 0.
    EXPECT_EQ(phases, (std::vector<int>{5, 5, 6, 6, 7, 7, 0, 0, 1}));
}

TEST_F(WeatherPictures, RainOfAnUnknownPhaseShowsItsBoxAndNothing) {
    MakeSolidSpriteSet(SPR_RAIN, 32, 32, 0, 239, 10);
    os::MessageRecorder boxes;
    World.rainPhase = 8;
    DrawRain();
    EXPECT_EQ(boxes.Boxes(), (std::vector<os::MessageRecorder::Box>{{"", "0000 DrawRain()"}}));
    EXPECT_EQ(CellColour(0, 0), Sentinel);
    EXPECT_EQ(CellColour(10, 10), Sentinel);
}

TEST_F(WeatherPictures, TheBoltRunsDownItsColumnToTheStruckCell) {
    MakeSolidSpriteSet(SPR_RAIN, 32, 32, 280, 297, -200);
    World.viewY = 0;
    FrameRandom = 7;  // r = 1
    DrawBolt(5, 4);
    // The bolt is three cells wide, centred on column 5. Its shaft cycles through three rows of
    // frames from 280: row 0 starts at 80 + 3 x 1 = 83 and row 2 is back at 80. The struck row has
    // its own frames from 289, also moved on by 3 x r, so it starts at 92.
    for (int row = 0; row < 4; ++row)
        for (int k = 0; k < 3; ++k) EXPECT_EQ(CellColour(4 + k, row), 80 + 3 * ((1 + row) % 3) + k) << row << " " << k;
    for (int k = 0; k < 3; ++k) EXPECT_EQ(CellColour(4 + k, 4), 89 + 3 + k);
    for (auto [column, row] : std::to_array<std::array<int, 2>>({{3, 0}, {7, 2}, {5, 5}, {5, 14}}))
        EXPECT_EQ(CellColour(column, row), Sentinel) << column << " " << row;
    // Put back for the tests that follow; the EXPECTs above do not leave the test early, so this
    // line is reached.
    FrameRandom = 0;
}

TEST_F(WeatherPictures, TheEarthStrikeMovesOnEverySecondDrawAndThenShowsNothing) {
    MakeSolidSpriteSet(SPR_DEFAULT2, 32, 32, 0, 255, 3);
    World.quakeActive = 1;
    World.quakeStep = 5;  // frames from 105
    World.quakeX = 6;
    World.quakeY = 5;
    DrawAreaStrike();
    // The strike covers 5 x 5 cells centred on (6, 5), so columns 4 to 8 and rows 3 to 7, with 20
    // frames from one row to the next. Its last cell has colour 3 + 105 + 4 + 80 = 192.
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c) ASSERT_EQ(CellColour(4 + c, 3 + r), 3 + 105 + c + 20 * r) << c << " " << r;
    EXPECT_EQ(CellColour(9, 5), Sentinel);

    // From a new strike: the steps each machine shows as it draws.
    World.quakeStep = 0;
    // The draw above has already used this counter. Both it and the step must start at 0 for the
    // pattern below: step 0 once, then two draws a step.
    Weather.areaStrikeDraws = 0;
    std::vector<int> shown;
    for (int call = 0; call < 20; ++call) {
        // Read before the call, because the draw can move the step on after showing it.
        const int step = World.quakeStep;
        DrawAreaStrike();
        if (step < 9) shown.push_back(step);
    }
    EXPECT_EQ(shown, (std::vector<int>{0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8}));
    EXPECT_EQ(World.quakeStep, 9);
    std::fill(canvas.Surface().Pixels().begin(), canvas.Surface().Pixels().end(), Sentinel);
    DrawAreaStrike();
    EXPECT_EQ(CellColour(6, 5), Sentinel);  // done: nothing shows
}

TEST_F(WeatherPictures, TheSunAndTheMoonTravelTheArcAboveThePanelsFoot) {
    MakeSolidSpriteSet(SPR_MOUSE, 8, 8, 240, 241, -200);
    struct Case {
        int step;
        int x, y;
        uint8_t colour;
    };
    // The picture moves 7 pixels right a step and starts again from the left at step 21: step 25
    // gives (25 - 21) x 7 = 28. The height is 440 at both ends of the arc and smaller, so higher
    // up, between them.
    for (auto [step, x, y, colour] : std::to_array<Case>({
             {0, 0, 440, 40},
             {3, 21, 428, 40},
             {20, 140, 440, 40},
             {25, 28, 425, 41},  // night: the moon, along the same arc
             {41, 140, 440, 41},
         })) {
        std::fill(canvas.Surface().Pixels().begin(), canvas.Surface().Pixels().end(), Sentinel);
        World.dayStep = step;
        DrawDayIndicator();
        EXPECT_EQ(canvas.At(x, y), colour) << step;
        EXPECT_EQ(canvas.At(x + 7, y + 7), colour) << step;
        EXPECT_EQ(canvas.At(x + 8, y), Sentinel) << step;
        EXPECT_EQ(canvas.At(x, y - 1), Sentinel) << step;
    }
}

// Rain, the bolt, the earth strike, the sun and the darkness belong to each
// machine's screen; what they change is no part of the game.
TEST_F(WeatherPictures, DrawingTheWeatherLeavesTheLogicDigestAlone) {
    MakeSolidSpriteSet(SPR_RAIN, 32, 32, 0, 239, 10);
    MakeSolidSpriteSet(SPR_DEFAULT2, 32, 32, 0, 255, 3);
    World.rain = 1;
    World.boltCounter = 4;
    World.quakeActive = 1;
    World.quakeX = World.quakeY = 5;
    // Taken after the weather has been switched on, so a difference below could come only from the
    // drawing.
    const uint64_t before = ComputeLogicDigest();
    for (int frame = 0; frame < 5; ++frame) {
        DrawRain();
        DrawBolt(3, 3);
        DrawAreaStrike();
        DrawDayIndicator();
        SetDarkness(frame);
    }
    EXPECT_EQ(ComputeLogicDigest(), before);
    DayNightTick();  // the clock itself is the game's
    EXPECT_NE(ComputeLogicDigest(), before);
}

}  // namespace
