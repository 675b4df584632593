#include "world/objects/kind_table.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cstring>
#include <set>
#include <string>
#include <string_view>

#include "platform/text_table.h"

namespace {

class Kinds : public ::testing::Test {
  protected:
    void SetUp() override { InitKindTable(); }
};

// Kinds with no entry for a nation.
bool NoEntry(int kind, int nation) {
    return kind == 0 || kind == 3 || (kind == 38 && nation == 0) || (kind == 39 && nation == 1);
}

}  // namespace

// Rows chosen where a column is easy to slip: costs that differ by nation,
// shared and out-of-order name cells, the one-nation ships.
TEST_F(Kinds, EntriesHoldTheirFootprintCostAndNameCellPerNation) {
    struct Case {
        int kind, nation;
        KindInfo want;
    };
    // clang-format off
    for (auto [kind, nation, want] : std::to_array<Case>({
             {1, 0, {3, 3, 2000, 978}},    // Hq
             {1, 1, {3, 3, 2000, 979}},
             {5, 0, {2, 2, 800, 988}},     // GuardTower
             {6, 1, {3, 3, 900, 985}},     // Shipyard
             {8, 0, {3, 3, 1000, 992}},    // SpecialMaker
             {9, 0, {1, 1, 200, 994}},     // Mine: the nations differ in price only
             {9, 1, {1, 1, 100, 994}},
             {14, 1, {3, 3, 1300, 1004}},  // WarTemple
             {15, 0, {2, 2, 1100, 1001}},  // CannonTower
             {16, 0, {1, 1, 700, 938}},    // Farmer
             {20, 0, {1, 1, 1200, 946}},   // Tank
             {20, 1, {1, 1, 1300, 947}},
             {21, 0, {2, 2, 2500, 948}},   // HeavyWarShip
             {21, 1, {2, 2, 2000, 949}},
             {23, 1, {2, 2, 1200, 953}},   // LightWarShip
             {24, 0, {1, 1, 800, 955}},    // Conqueror
             {25, 1, {1, 1, 600, 957}},    // MineLayer
             {27, 1, {2, 2, 2200, 963}},   // RocketFlyer
             {28, 0, {2, 2, 1700, 961}},   // Bomber
             {28, 1, {2, 2, 1700, 961}},
             {31, 1, {1, 1, 500, 954}},    // Torpedo
             {33, 0, {1, 1, 1500, 970}},   // Horseman
             {33, 1, {1, 1, 1300, 971}},
             {35, 0, {1, 1, 2000, 960}},   // Recruit
             {37, 1, {1, 1, 4000, 975}},   // NuclearBomber
             {38, 1, {2, 2, 3500, 976}},   // RocketShip
             {39, 0, {2, 2, 2500, 977}},   // TorpedoShip
         }))
        // clang-format on
        EXPECT_EQ(KindTable.Get(kind, nation), want) << "kind " << kind << " nation " << nation;
}

TEST_F(Kinds, EveryFilledEntryFollowsTheFootprintAndPriceRules) {
    const std::set<int> twoByTwo{5, 15, 21, 22, 23, 26, 27, 28, 38, 39};
    std::set<int> cells;
    for (int kind = 0; kind < KindTableKinds; ++kind)
        for (int nation = 0; nation < KindTableNations; ++nation) {
            const KindInfo& info = KindTable.Get(kind, nation);
            if (NoEntry(kind, nation)) {
                EXPECT_EQ(info, KindInfo{}) << "kind " << kind << " nation " << nation;
                EXPECT_FALSE(info.HasName()) << "kind " << kind << " nation " << nation;
                continue;
            }
            const int side = twoByTwo.count(kind) ? 2 : kind <= 15 && kind != 9 ? 3 : 1;
            EXPECT_EQ(info.width, side) << "kind " << kind << " nation " << nation;
            EXPECT_EQ(info.height, side) << "kind " << kind << " nation " << nation;
            EXPECT_GT(info.cost, 0) << "kind " << kind << " nation " << nation;
            EXPECT_EQ(info.cost % 100, 0) << "kind " << kind << " nation " << nation;
            // Units are named in cells 938-977, buildings in 978-1004.
            if (kind <= 15)
                EXPECT_TRUE(info.nameCell >= 978 && info.nameCell <= 1004) << "kind " << kind;
            else
                EXPECT_TRUE(info.nameCell >= 938 && info.nameCell <= 977) << "kind " << kind;
            cells.insert(info.nameCell);
        }
    EXPECT_EQ(cells.size(), 1004u - 938u + 1u);  // every name cell is used
    // A kind named apiece has the second nation's name in the next cell.
    for (int kind = 1; kind <= 37; ++kind) {
        if (kind == 3) continue;
        const int first = KindTable.Get(kind, 0).nameCell;
        const int second = KindTable.Get(kind, 1).nameCell;
        EXPECT_TRUE(second == first || second == first + 1) << "kind " << kind;
    }
}

TEST_F(Kinds, OutsideTheTableTheAnswerIsTheEmptyEntry) {
    struct Case {
        int kind, nation;
    };
    // clang-format off
    for (auto [kind, nation] : std::to_array<Case>({
             {-1, 0},
             {40, 0},
             {45, 1},  // a loot crate under the mouse
             {INT_MAX, 0},
             {INT_MIN, 1},
             {1, 2},
             {1, -1},
             {20, INT_MAX},
         })) {
        // clang-format on
        EXPECT_EQ(KindTable.Get(kind, nation), KindInfo{}) << kind << " " << nation;
        EXPECT_EQ(KindName(kind, nation), "") << kind << " " << nation;
    }
}

TEST_F(Kinds, SettingAnEntryOutsideTheTableStoresNothing) {
    EXPECT_EQ(SetKindInfo(40, 0, 9, 9, 100, 938), 0);
    EXPECT_EQ(SetKindInfo(1, 2, 9, 9, 100, 938), 0);
    EXPECT_EQ(SetKindInfo(-1, 1, 9, 9, 100, 938), 0);
    EXPECT_EQ(KindTable.Get(40, 0), KindInfo{});
    EXPECT_EQ(KindTable.Get(1, 1), (KindInfo{3, 3, 2000, 979}));
    ASSERT_EQ(SetKindInfo(3, 1, 4, 5, 600, 1000), 1);
    EXPECT_EQ(KindTable.Get(3, 1), (KindInfo{4, 5, 600, 1000}));
    EXPECT_EQ(KindTable.Get(3, 0), KindInfo{});
    InitKindTable();  // a second fill starts from empty entries
    EXPECT_EQ(KindTable.Get(3, 1), KindInfo{});
}

TEST_F(Kinds, NamesComeFromTheirTextCellsAndAKindWithoutOneShowsNone) {
    const auto saved = TextTable;
    TextTable.fill('\0');
    const auto put = [](int cell, std::string_view text) {
        std::memcpy(TextTable.data() + 32 * cell, text.data(), text.size());
    };
    put(994, "Mine");
    put(978, "Hq east");
    put(979, "Hq west");
    std::memset(TextTable.data() + 32 * 1004, 'W', 32);  // a cell filled to its end
    put(1005, "next cell");

    EXPECT_EQ(KindName(9, 0), "Mine");
    EXPECT_EQ(KindName(9, 1), "Mine");
    EXPECT_EQ(KindName(1, 0), "Hq east");
    EXPECT_EQ(KindName(1, 1), "Hq west");
    EXPECT_EQ(KindName(14, 1), std::string(32, 'W'));  // bounded by the cell, not a terminator
    EXPECT_EQ(KindName(3, 0), "");
    EXPECT_EQ(KindName(38, 0), "");
    TextTable = saved;
}
