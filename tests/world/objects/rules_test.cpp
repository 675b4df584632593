#include "world/objects/rules.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <string>
#include <vector>

#include "os/message_box.h"
#include "platform/sprite_set.h"
#include "tests/support/fixtures.h"
#include "tests/support/test_kinds.h"

namespace {

using testing_support::CharFixture;
using testing_support::MakeTestChar;
using testing_support::TestCharAt;

// Player 1 counts 2 as a friend but 2 does not count 1; 3 counts player 0;
// 0 and 4 count nobody, not even themselves.
class Alliances : public CharFixture {
  protected:
    void SetUp() override {
        CharFixture::SetUp();
        Stage.players[1].allyMask = 2 | 4;
        Stage.players[2].allyMask = 4;
        Stage.players[3].allyMask = 8 | 1;
        for (int p = 0; p <= 4; ++p) {
            ids[p] = MakeTestChar(KIND_FOOTMAN, p, 1, p, CF_ORGANIC);
            plain[p] = MakeTestChar(KIND_TANK, p, 2, p);
        }
    }
    int ids[5] = {};    // an organic object of each player 0-4
    int plain[5] = {};  // one that is not organic
};

struct PairCase {
    int a, b;  // players
    int enemy, friendly, heal;
};

TEST_F(Alliances, EachTestReadsTheMasksInItsOwnDirection) {
    // clang-format off
    for (auto [a, b, enemy, friendly, heal] : std::to_array<PairCase>({
             {1, 2, 0, 0, 1},  // 1 counts 2; 2 does not count 1
             {2, 1, 1, 1, 0},
             {1, 1, 0, 1, 1},
             {4, 4, 1, 0, 0},  // a mask without its own bit
             {0, 1, 1, 1, 0},  // player 0 is an enemy, yet a friend
             {1, 0, 1, 1, 0},
             {0, 0, 1, 1, 0},
             {3, 0, 0, 1, 1},  // a mask that holds bit 0
             {0, 3, 1, 1, 0},
         })) {
        // clang-format on
        EXPECT_EQ(IsEnemyOf(ids[a], ids[b]), enemy) << a << " " << b;
        EXPECT_EQ(IsFriendOf(ids[a], ids[b]), friendly) << a << " " << b;
        EXPECT_EQ(CanHeal(ids[a], ids[b]), heal) << a << " " << b;
        EXPECT_EQ(CanHeal(ids[a], plain[b]), 0) << "not organic " << a << " " << b;
    }
}

TEST_F(Alliances, DeadOrUnknownObjectsAndForeignOwnersAreInNoRelation) {
    TestCharAt(ids[3]).hp = 0;
    TestCharAt(plain[3]).owner = 8;  // a raw owner from a saved record
    for (int other : {ids[3], plain[3], 0, 600, -5}) {
        for (int one : {ids[1], ids[2]}) {
            EXPECT_EQ(IsEnemyOf(one, other), 0) << one << " " << other;
            EXPECT_EQ(IsEnemyOf(other, one), 0) << other << " " << one;
            EXPECT_EQ(IsFriendOf(one, other), 0) << one << " " << other;
            EXPECT_EQ(IsFriendOf(other, one), 0) << other << " " << one;
            EXPECT_EQ(CanHeal(one, other), 0) << one << " " << other;
            EXPECT_EQ(CanHeal(other, one), 0) << other << " " << one;
        }
    }
}

using CropMarks = CharFixture;

TEST_F(CropMarks, TheMarkTakesTheHighByteAndKeepsTheCropState) {
    struct Case {
        int x, y, written;
    };
    // The four corners and the cells just off each side of the 20 x 15 map.
    for (auto [x, y, written] : std::to_array<Case>({
             {0, 0, 1},
             {19, 0, 1},
             {0, 14, 1},
             {19, 14, 1},
             {-1, 5, 0},
             {20, 5, 0},
             {5, -1, 0},
             {5, 15, 0},
         })) {
        if (written) SetCropCell(x, y, 12);
        EXPECT_EQ(SetCropMark(x, y, 99), written) << x << "," << y;
        EXPECT_EQ(GetCropMark(x, y), written ? 99 : 0) << x << "," << y;
        EXPECT_EQ(GetCropCell(x, y), written ? 12 : 0) << x << "," << y;
    }
    for (const int16_t word : World.CropMap) ASSERT_TRUE(word == 0 || word == (99 << 8 | 12));

    // A mark of 128 or more fills the byte without touching the state.
    SetCropCell(3, 3, 13);
    SetCropMark(3, 3, 200);
    EXPECT_EQ(GetCropMark(3, 3), 200);
    EXPECT_EQ(GetCropCell(3, 3), 13);
    SetCropMark(3, 3, 0);
    EXPECT_EQ(World.CropMap[CellIndex(3, 3)], 13);
}

TEST(CropWork, EachCropStateHasItsTaskAndOthersReportTheirFailure) {
    struct Case {
        int state, work;
    };
    os::MessageRecorder boxes;
    for (auto [state, work] : std::to_array<Case>({{10, 140}, {11, 160}, {12, 170}, {13, 150}}))
        EXPECT_EQ(DecideCropWork(state), work) << state;
    EXPECT_TRUE(boxes.Boxes().empty());
    for (int state : {0, 9, 14, -1, 266}) {
        boxes.Clear();
        EXPECT_EQ(DecideCropWork(state), 0) << state;
        EXPECT_EQ(boxes.Boxes(), (std::vector<os::MessageRecorder::Box>{{"", "0000 DecideCropWork()"}})) << state;
    }
}

// Mouse frames 257 ('-') to 269 ('9') as solid blocks of colour frame - 200.
class NumberDrawing : public ::testing::Test {
  protected:
    void SetUp() override { testing_support::MakeSolidSpriteSet(SPR_MOUSE, 32, 32, 257, 269, -200); }
    void TearDown() override { SpriteSets[SPR_MOUSE] = SpriteSet{}; }
    static int ColourOf(char c) { return 212 + c - 200; }
};

TEST_F(NumberDrawing, EachCharacterIsItsFrame17PixelsFurtherRight) {
    struct Case {
        int value;
        std::string text;
    };
    for (const auto& [value, text] : std::vector<Case>{
             {0, "0"},
             {7, "7"},
             {-42, "-42"},
             {1234567890, "1234567890"},
             {INT_MIN, "-2147483648"},
         }) {
        testing_support::Canvas canvas(220, 40);
        ASSERT_TRUE(canvas.Locked());
        DrawNumber(3, 4, value);
        const int n = static_cast<int>(text.size());
        for (int i = 0; i < n; ++i) {
            // A character's first column stays its own; the next one covers
            // the rest from 17 pixels on.
            EXPECT_EQ(canvas.At(3 + 17 * i, 4), ColourOf(text[i])) << value << " at " << i;
            EXPECT_EQ(canvas.At(3 + 17 * i + 16, 35), ColourOf(text[i])) << value << " at " << i;
        }
        EXPECT_EQ(canvas.At(3 + 17 * (n - 1) + 31, 35), ColourOf(text.back())) << value;
        EXPECT_EQ(canvas.At(2, 4), testing_support::Sentinel) << value;
        EXPECT_EQ(canvas.At(3, 3), testing_support::Sentinel) << value;
        EXPECT_EQ(canvas.At(3, 36), testing_support::Sentinel) << value;
        if (3 + 17 * (n - 1) + 32 < 220) {
            EXPECT_EQ(canvas.At(3 + 17 * (n - 1) + 32, 4), testing_support::Sentinel) << value;
        }
    }
}

}  // namespace
