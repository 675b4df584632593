/*
 * Steps the weather by hand and checks when storms start and end, where lightning falls, what
 * strikes damage and how whirlpools change their cells. The code under test works on globals:
 * World, the frame's random number, the random generator, the palettes and the sound requests. The
 * fixture therefore resets much of this state around each test. Several tests draw from the
 * generator first, reset it and then predict what the weather code will do, so they depend on the
 * number and order of its draws.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <utility>
#include <vector>

#include "kinds/shots/effects.h"
#include "platform/palette.h"
#include "platform/sound.h"
#include "tests/support/test_kinds.h"
#include "world/map/map_layers.h"
#include "world/map/weather.h"
#include "world/objects/char_factory.h"
#include "world/record/random.h"
#include "world/record/world.h"

namespace {

using testing_support::MakeTestChar;
using testing_support::TestCharAt;

class Storms : public testing_support::CharFixture {
  protected:
    void SetUp() override {
        CharFixture::SetUp();
        ResetRandom();
        ResetWeatherState();
        ClearKindPools();
        FrameRandom = 1;
    }
    void TearDown() override {
        FrameRandom = 0;
        ResetRandom();
        ClearKindPools();
        // The flash and daylight write to the palettes, so they are blanked for whatever test runs
        // next.
        GamePalette.fill(0);
        CurPalette.fill(0);
        ResetWeatherState();
        CharFixture::TearDown();
    }
    // A logic frame's storm step with the frame's random number.
    static void StormAt(uint32_t frame, int r) {
        // Storm takes no arguments and reads both values from globals, so they have to be set
        // before the call.
        World.frame = frame;
        FrameRandom = r;
        Storm();
    }
    // An object of 5,000 hit points and no armour on the cell, on the ground
    // or as a mine.
    static int Target(int x, int y, int player = 3, bool mine = false) {
        const int id = MakeTestChar(KIND_FOOTMAN, x, y, player);
        // 5,000 points outlast one strike of 3,000, and with no armour the loss equals the
        // strike's strength, which keeps the expected values plain.
        TestCharAt(id).hp = TestCharAt(id).maxHp = 5000;
        TestCharAt(id).armour = 0;
        // Mines and ground objects are kept in separate layers, so one of each can share a cell.
        if (mine)
            SetMineChar(id, x, y);
        else
            SetGroundChar(id, x, y);
        return id;
    }
    static int Hp(int id) { return TestCharAt(id).hp; }
    static bool ScreenWhite() {
        return std::all_of(PalEntries.begin(), PalEntries.end(),
                           [](const os::PaletteEntry& e) { return e.red == 255 && e.green == 255 && e.blue == 255; });
    }
};

TEST_F(Storms, AStormStartsOnlyTenThousandFramesAfterTheLastOnOneFrameInAHundred) {
    struct Case {
        const char* what;
        uint32_t frame;
        int32_t last;
        int r;
        bool starts;
    };
    // The gap must be more than 10,000: frame 10,000 after a storm at 0 is too early and 10,001 is
    // enough. A last storm later than the current frame does not hold a new one back. The random
    // number has to be a multiple of 100 and below 3,000.
    for (auto [what, frame, last, r, starts] : std::to_array<Case>({
             {"frame 10,000 of the first game", 10000, 0, 2300, false},
             {"frame 10,001", 10001, 0, 2300, true},
             {"ten thousand after the last", 30000, 20000, 100, false},
             {"one more", 30001, 20000, 100, true},
             {"a last storm later than the frame", 5000, 15001, 2900, true},
             {"r not a multiple of 100", 20000, 0, 2301, false},
             {"r of 3,000", 20000, 0, 3000, false},
         })) {
        World.Reset();
        World.lastStormFrame = last;
        StormAt(frame, r);
        EXPECT_EQ(World.rain, starts ? 1 : 0) << what;
        EXPECT_EQ(World.lastStormFrame, starts ? static_cast<int32_t>(frame) : last) << what;
    }
}

TEST_F(Storms, AStormOfR2300RainsFor1300FramesWithItsSound) {
    StormAt(10001, 2300);
    ASSERT_EQ(World.rain, 1);
    ASSERT_EQ(SoundRequests.count, 1);
    EXPECT_EQ(SoundRequests.items[0].event, EF_RAIN);
    // The starting frame counts as the first rainy one. Each step adds World.rain after the call,
    // so the dry frame that ends the loop adds nothing, and the limit of 13,000 stops the loop if
    // the rain never ends.
    int rainy = 1;
    for (uint32_t frame = 10002; frame < 13000 && World.rain == 1; ++frame) {
        StormAt(frame, 7);
        rainy += World.rain;
    }
    EXPECT_EQ(rainy, 1300);
    // Another storm is out of reach for 10,000 frames from its start.
    StormAt(20001, 2300);
    EXPECT_EQ(World.rain, 0);
    StormAt(20002, 2300);
    EXPECT_EQ(World.rain, 1);
}

TEST_F(Storms, ItsStartRipensTheFields) {
    MapHeader.terrainSet = 1;
    // Crop state 11 must become 12, and the picture must change with it, from sheet 0, tile 30 to
    // sheet 2, tile 144.
    SetCropCell(2, 1, 11);
    SetCellTile(2, 1, 0, 30);
    StormAt(10001, 2300);
    EXPECT_EQ(GetCropCell(2, 1), 12);
    EXPECT_EQ(TileMap[CellIndex(2, 1)], 144);
    EXPECT_EQ(World.SheetMap[CellIndex(2, 1)], 2);
}

TEST_F(Storms, LightningStrikesOnlyInsideItsMarginsYDrawnFirst) {
    testing_support::UseBlankMap(9, 8);
    World.rain = 1;
    World.rainLeft = 100000;
    ResetRandom();
    // Takes the two numbers the strike will draw, then resets so that Storm draws the same ones.
    // The first decides the row, first % 4 + 3, and the second the column, second % 5 + 2, on this
    // map of 9 by 8.
    const int first = Random(), second = Random();
    ResetRandom();
    StormAt(5, 1000);
    EXPECT_EQ((std::pair{World.boltX, World.boltY}), (std::pair{second % 5 + 2, first % 4 + 3}));

    std::set<int> columns, rows;
    for (int strike = 0; strike < 400; ++strike) {
        // A running bolt keeps a new one from starting, so it is ended by hand before each strike.
        World.boltCounter = 0;
        StormAt(6, 2000);
        columns.insert(World.boltX);
        rows.insert(World.boltY);
    }
    // Never the two outermost columns on either side, the top three rows or
    // the bottom row; everything between.
    EXPECT_EQ(columns, (std::set<int>{2, 3, 4, 5, 6}));
    EXPECT_EQ(rows, (std::set<int>{3, 4, 5, 6}));
}

TEST_F(Storms, NoLightningWhileABoltRunsOrWithoutRain) {
    World.rainLeft = 500;
    const uint32_t draws = RandomCount;
    // Frame 5 is too early for a storm to start, so with no rain this step must do nothing at all,
    // not even draw a number.
    StormAt(5, 1000);  // dry
    World.rain = 1;
    World.boltCounter = 4;
    StormAt(6, 1000);
    EXPECT_EQ(RandomCount, draws);
    EXPECT_EQ(World.boltCounter, 3);
}

TEST_F(Storms, TheFlashLastsThreeFramesAndTheBoltNine) {
    GamePalette.fill(10);
    World.dayStep = 5;
    DayNightTick();  // daylight on the screen
    World.rain = 1;
    World.rainLeft = 500;
    std::vector<int> white, bolt;
    for (int frame = 0; frame < 12; ++frame) {
        // Only the first frame carries a number that brings lightning; 7 brings neither a bolt nor
        // a storm.
        StormAt(static_cast<uint32_t>(100 + frame), frame == 0 ? 1000 : 7);
        DayNightTick();  // the frame's last phase: the bolt is drawn while it counts
        white.push_back(ScreenWhite());
        bolt.push_back(World.boltCounter != 0);
    }
    EXPECT_EQ(white, (std::vector<int>{1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(bolt, (std::vector<int>{1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0}));
    // Once the flash is over, the game colour 10 is shown as 40 again.
    EXPECT_EQ(PalEntries[0].red, 40);
}

TEST_F(Storms, AThunderStrikeHitsTheGroundObjectElseTheMine) {
    const int soldier = Target(4, 4);
    const int underIt = Target(4, 4, 3, true);
    const int mine = Target(8, 2, 3, true);
    ThunderStrike(4, 4, 3000, 2);
    ThunderStrike(8, 2, 3000, 2);
    EXPECT_EQ((std::array{Hp(soldier), Hp(underIt), Hp(mine)}), (std::array{2000, 5000, 2000}));
    EXPECT_EQ((std::array{World.boltCounter, World.boltX, World.boltY}), (std::array{10, 8, 2}));
    EXPECT_TRUE(ScreenWhite());
    ASSERT_EQ(SoundRequests.count, 1);  // one thunder waits at a time
    EXPECT_EQ((std::array{SoundRequests.items[0].event, SoundRequests.items[0].x, SoundRequests.items[0].y}),
              (std::array<int32_t, 3>{EF_THUNDER, 4, 4}));

    // The soldier has 2,000 points left and the strike takes 3,000, so hit points stop at 0
    // instead of going negative.
    ThunderStrike(4, 4, 3000, 2);  // a kill for player 2
    EXPECT_EQ(Hp(soldier), 0);
    EXPECT_EQ(World.gameStats.kills[2], 1);
    ThunderStrike(4, 4, 3000, 2);  // the dying object is not killed again
    EXPECT_EQ(World.gameStats.kills[2], 1);
}

TEST_F(Storms, AnEarthStrikeHitsTheFiveByFiveAndSmokesWhereNothingStands) {
    // The strike covers columns and rows 3 to 7. The corner object and the mine lie just inside,
    // the last two objects one cell outside. The corner object belongs to player 1, who also makes
    // the strike, so a player's own objects are hit too.
    const int centre = Target(5, 5), corner = Target(7, 7, 1), mine = Target(3, 4, 3, true);
    const int outside = Target(8, 5), below = Target(5, 8);
    std::vector<int> smoke;  // the draws of the 22 empty cells, in row order
    // Three of the 25 cells are occupied, leaving 22 that draw once each. A draw of 0 or 1 modulo
    // 5 makes a puff.
    for (int i = 0; i < 22; ++i) smoke.push_back(Random() % 5);
    ResetRandom();
    EarthStrike(5, 5, 1000, 1);
    EXPECT_EQ((std::array{Hp(centre), Hp(corner), Hp(mine), Hp(outside), Hp(below)}),
              (std::array{4000, 4000, 4000, 5000, 5000}));
    EXPECT_EQ(RandomCount, 22u);
    int puffs = 0, slots = 0;
    for (int d : smoke) puffs += d == 0 || d == 1;
    for (int s = 1; s < EffectSlotCount; ++s) slots += EffectPool.used[s] != 0;
    EXPECT_EQ(slots, puffs);
    EXPECT_EQ((std::array{World.quakeActive, World.quakeStep, World.quakeX, World.quakeY}), (std::array{1, 0, 5, 5}));
}

// A ground object that counts the turns a whirlpool gives it.
class Spinner final : public _Char {
  public:
    Spinner(int newId, int cellX, int cellY) : _Char(newId, cellX, cellY, 1) {
        maxHp = hp = 100;
        CountIn();
    }
    int Act() override { return 1; }
    void SpinStep() override { ++spins; }
    int spins = 0;
};

TEST_F(Storms, AWhirlpoolInItsHoursBlocksAndTurnsItsCellsElseLeavesWater) {
    const int id = AllocCharId();
    CharTable[id] = std::make_unique<Spinner>(id, 6, 5);
    // Cell (6, 5) is one of the nine around the whirlpool's centre at (5, 5), so the object is
    // turned when the whirlpool acts.
    SetGroundChar(id, 6, 5);
    Whirlpool& pool = World.whirlpools[3];
    pool = Whirlpool{};
    pool.x = 5;
    pool.y = 5;
    pool.frameCount = 8;
    pool.firstFrame = 2;
    pool.mode = WhirlpoolWindowMode;
    pool.windowStart = 21;
    pool.windowEnd = 41;
    World.whirlpoolUsed[3] = 1;
    World.whirlpoolUsed[0] = 1;  // slot 0 is never visited
    World.whirlpools[0].x = 15;
    World.whirlpools[0].y = 10;
    World.whirlpools[0].frameCount = 8;

    // Step 5 is outside the window of 21 to 41, so the nine cells become plain water. Step 30
    // below is inside it and blocks them.
    World.dayStep = 5;
    ActWhirlpools();
    for (int y = 4; y <= 6; ++y)
        for (int x = 4; x <= 6; ++x) EXPECT_EQ(GetCellAttr(x, y), ATTR_WATER) << x << " " << y;
    EXPECT_EQ(GetCellAttr(7, 5), 0);

    World.dayStep = 30;
    World.frame = 16;
    ActWhirlpools();
    for (int y = 4; y <= 6; ++y)
        for (int x = 4; x <= 6; ++x) EXPECT_EQ(GetCellAttr(x, y), ATTR_BLOCKED) << x << " " << y;
    // A single turn after two calls shows that the call outside the hours left the object alone.
    EXPECT_EQ(static_cast<Spinner&>(*CharEntry(id)).spins, 1);
    // Frame 16 is a multiple of 8, so the counter goes from 0 to 1 and the picture is firstFrame +
    // 1 = 3.
    EXPECT_EQ((std::array{static_cast<int>(pool.frameCounter), pool.currentFrame}), (std::array{1, 3}));
    World.frame = 17;  // not a multiple of 8: the picture stays
    ActWhirlpools();
    EXPECT_EQ(pool.currentFrame, 3);
    // The counter has reached frameCount. It goes back to 0 and the picture to firstFrame, even
    // though frame 17 is not one on which the picture advances.
    pool.frameCounter = 8;  // the last picture shown: round again
    ActWhirlpools();
    EXPECT_EQ((std::array{static_cast<int>(pool.frameCounter), pool.currentFrame}), (std::array{0, 2}));
    EXPECT_EQ(GetCellAttr(15, 10), 0);
}

}  // namespace
