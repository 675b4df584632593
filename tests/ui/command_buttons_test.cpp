/*
 * Checks the table of command buttons in two ways: production buttons against the kind table they
 * must agree with, and each entry against a written-out list of codes, icons and texts. The
 * fixture fills both global tables before each of its tests. Entry 47 is the deliberate gap, and
 * the loops treat it apart. The last test calls SetCommandButton directly to check its bounds and
 * the order of its fields.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/sprite_set.h"
#include "ui/command_buttons.h"
#include "world/objects/kind_table.h"
#include "world/objects/order_codes.h"

namespace {

// Every entry of the table as the game has it: the command it issues, its
// icon, its text cell and whose price it shows (kind 0: none). Entry 47 is
// the empty one.
struct ExpectedButton {
    // costKind and costNation are left out for plain commands and default to 0. The price itself
    // is not listed: it is looked up in the kind table, so a changed price needs no change here.
    int index;
    int32_t code, iconFrame, textCell;
    int costKind = 0, costNation = 0;
};
// clang-format off
constexpr ExpectedButton Expected[] = {
        {0, 2, 183, 29248},
        {1, 3, 183, 29248},
        {2, 1, 184, 29280},
        {3, 4, 185, 29312},
        {4, 1, 206, 29280},
        {5, 4, 207, 29312},
        {6, 37, 209, 29344},
        {7, 5, 186, 29376},
        {8, 11, 187, 29408},
        {9, 12, 187, 29408},
        {10, 12, 208, 29408},
        {11, 13, 188, 29440},
        {12, 17, 189, 29472},
        {13, 18, 190, 29504},
        {14, 19, 191, 29536},
        {15, 34, 205, 29568},
        {16, 21, 192, 29696},
        {17, 25, 193, 29728},
        {18, 26, 194, 29760},
        {19, 28, 195, 29792},
        {20, 29, 196, 29824},
        {21, 30, 197, 29856},
        {22, 31, 198, 29888},
        {23, 32, 199, 29920},
        {24, 33, 200, 29952},
        {25, 35, 246, 29984},
        {26, 38, 212, 30016, 16, 0},
        {27, 38, 213, 30048, 16, 1},
        {28, 39, 214, 30080, 17, 0},
        {29, 39, 215, 30112, 17, 1},
        {30, 40, 216, 30144, 18, 0},
        {31, 40, 217, 30176, 18, 1},
        {32, 49, 218, 30208, 19, 0},
        {33, 49, 219, 30240, 19, 1},
        {34, 41, 220, 30272, 20, 0},
        {35, 41, 221, 30304, 20, 1},
        {36, 42, 222, 30336, 21, 0},
        {37, 42, 227, 30368, 21, 1},
        {38, 43, 224, 30400, 22, 0},
        {39, 43, 225, 30432, 22, 1},
        {40, 47, 226, 30464, 23, 0},
        {41, 47, 251, 30496, 23, 1},
        {42, 75, 223, 31232, 38, 1},
        {43, 76, 249, 31264, 39, 0},
        {44, 48, 228, 30528, 31, 1},
        {45, 50, 229, 30560, 24, 0},
        {46, 50, 230, 30592, 24, 1},
        {48, 52, 231, 30624, 25, 0},
        {49, 53, 232, 30656, 26, 0},
        {50, 53, 233, 30688, 26, 1},
        {51, 54, 234, 30752, 28, 1},
        {52, 55, 235, 30784, 27, 0},
        {53, 55, 236, 30816, 27, 1},
        {54, 56, 237, 30848, 29, 0},
        {55, 56, 238, 30880, 29, 1},
        {56, 45, 239, 30912, 30, 0},
        {57, 45, 240, 30944, 30, 1},
        {58, 57, 241, 30976, 32, 0},
        {59, 57, 248, 31008, 32, 1},
        {60, 44, 242, 31040, 33, 0},
        {61, 44, 243, 31072, 33, 1},
        {62, 46, 244, 31104, 34, 0},
        {63, 46, 245, 31136, 34, 1},
        {64, 73, 247, 31168, 36, 0},
        {65, 74, 250, 31200, 37, 1},
        {66, 58, 260, 31296, 1, 0},
        {67, 58, 261, 31328, 1, 1},
        {68, 59, 262, 31360, 2, 0},
        {69, 59, 263, 31392, 2, 1},
        {70, 61, 264, 31424, 4, 0},
        {71, 61, 265, 31456, 4, 1},
        {72, 62, 270, 31616, 5, 0},
        {73, 62, 271, 31648, 5, 1},
        {74, 63, 268, 31552, 7, 0},
        {75, 63, 269, 31584, 7, 1},
        {76, 64, 266, 31488, 6, 0},
        {77, 64, 267, 31520, 6, 1},
        {78, 65, 274, 31744, 8, 0},
        {79, 65, 275, 31776, 8, 1},
        {80, 66, 276, 31808, 9, 0},
        {81, 14, 201, 29600},
        {82, 15, 202, 29632},
        {83, 16, 203, 29664},
        {84, 67, 272, 31680, 10, 0},
        {85, 67, 273, 31712, 10, 1},
        {86, 68, 277, 31840, 11, 0},
        {87, 68, 278, 31872, 11, 1},
        {88, 69, 279, 31904, 12, 0},
        {89, 69, 280, 31936, 12, 1},
        {90, 70, 281, 31968, 13, 0},
        {91, 70, 282, 32000, 13, 1},
        {92, 71, 283, 30912, 14, 0},
        {93, 71, 284, 30944, 14, 1},
        {94, 72, 285, 32032, 15, 0},
        {95, 72, 286, 32064, 15, 1},
};
// clang-format on

class CommandButtonTable : public ::testing::Test {
  protected:
    // The kind table is filled first, since prices and production texts are compared with it.
    void SetUp() override {
        InitKindTable();
        InitCommandButtons();
    }
};

TEST_F(CommandButtonTable, ProductionButtonsShowThePriceAndNameOfTheirKindForTheirNation) {
    int production = 0;
    for (int i = 0; i < CommandButtonCount; ++i) {
        const CommandButton& b = CommandButtons[i];
        // An order is either a train order, a build order or neither. Neither gives kind 0, and
        // such a button must cost nothing.
        const int kind = IsTrainOrder(b.code)   ? TrainOrderKind(b.code)
                         : IsBuildOrder(b.code) ? BuildOrderKind(b.code)
                                                : 0;
        if (kind == 0) {
            EXPECT_EQ(b.cost, 0) << i;
            continue;
        }
        ++production;
        // A nation's buttons are paired nation 0 first, so the nation of a
        // paired button is its place in the pair; the four single ones are
        // named here.
        const bool pairedWithNext = i + 1 < CommandButtonCount && CommandButtons[i + 1].code == b.code;
        const bool pairedWithPrevious = i > 0 && CommandButtons[i - 1].code == b.code;
        int nation = pairedWithPrevious ? 1 : 0;
        // The other unpaired buttons, 43, 48, 64 and 80, fall to nation 0. A new unpaired button
        // for nation 1 has to be added to this condition.
        if (!pairedWithNext && !pairedWithPrevious) nation = (i == 42 || i == 44 || i == 51 || i == 65) ? 1 : 0;
        const KindInfo& info = KindTable.Get(kind, nation);
        // Without this, two zero prices would count as equal and an unfilled kind table would
        // pass.
        EXPECT_GT(info.cost, 0) << i;
        EXPECT_EQ(b.cost, info.cost) << i;
        // The war temple's build buttons name the fighter it trains instead.
        const int named = kind == KIND_WARTEMPLE ? KIND_WARBUDA : kind;
        EXPECT_EQ(b.textOffset, KindTable.Get(named, nation).nameCell * 32) << i;
    }
    // This comes to 66: entries 26 to 46, 48 to 80 and 84 to 95, or 21 + 33 + 12. It guards
    // against the loop skipping buttons because their orders were not recognised.
    EXPECT_EQ(production, 96 - 1 - 29);  // everything but the empty entry and 29 commands
}

TEST_F(CommandButtonTable, EveryButtonIssuesItsCodeWithItsOwnIconTextAndPrice) {
    // Records which entries the list covers, so that one missing from the list fails at the end
    // instead of going unchecked.
    std::array<bool, CommandButtonCount> listed{};
    for (const ExpectedButton& want : Expected) {
        listed[static_cast<size_t>(want.index)] = true;
        const CommandButton& b = CommandButtons[static_cast<size_t>(want.index)];
        EXPECT_EQ((std::array{b.code, b.iconFrame, b.textOffset}),
                  (std::array{want.code, want.iconFrame, want.textCell}))
            << want.index;
        const int32_t price = want.costKind != 0 ? KindTable.Get(want.costKind, want.costNation).cost : 0;
        EXPECT_EQ(b.cost, price) << want.index;
    }
    for (int i = 0; i < CommandButtonCount; ++i) EXPECT_EQ(listed[static_cast<size_t>(i)], i != 47) << i;
}

TEST_F(CommandButtonTable, EveryButtonHasOneIconFromTheFireSetExceptTheEmptyEntry) {
    for (int i = 0; i < CommandButtonCount; ++i) {
        const CommandButton& b = CommandButtons[i];
        if (i == 47) {
            // The gap must equal a default button in every field, not merely have code 0.
            EXPECT_EQ(b, CommandButton{}) << i;
            continue;
        }
        EXPECT_NE(b.code, 0) << i;
        EXPECT_EQ(b.spriteSet, SPR_FIRE) << i;
        EXPECT_EQ(b.frameCount, 1) << i;
        EXPECT_EQ((std::array{b.animFrame, b.animTick}), (std::array{0, 0})) << i;
    }
    // The two harvest commands, and cancel and back to the main menu, look alike.
    for (auto [a, b] : {std::pair{0, 1}, std::pair{8, 9}}) {
        EXPECT_EQ(CommandButtons[a].iconFrame, CommandButtons[b].iconFrame);
        EXPECT_EQ(CommandButtons[a].textOffset, CommandButtons[b].textOffset);
        EXPECT_NE(CommandButtons[a].code, CommandButtons[b].code);
    }
}

// Runs without the fixture, so it makes no assumption about what the table holds: it takes a copy
// and expects the same contents back. The two indices are the nearest ones outside either end.
TEST(CommandButtonSet, AnIndexOutsideTheTableIsIgnored) {
    const auto before = CommandButtons;
    SetCommandButton(-1, ORDER_STOP, SPR_FIRE, 184, 1, 29280, 0);
    SetCommandButton(CommandButtonCount, ORDER_STOP, SPR_FIRE, 184, 1, 29280, 0);
    EXPECT_EQ(CommandButtons, before);
    SetCommandButton(47, ORDER_STOP, SPR_FIRE, 184, 1, 29280, 5);
    // The fields are stored in another order than the arguments are passed: the text comes second
    // here but sixth in the call, and the two zeros are the animation frame and tick.
    EXPECT_EQ(CommandButtons[47], (CommandButton{ORDER_STOP, 29280, SPR_FIRE, 184, 1, 0, 0, 5}));
    // The table is global, so the gap is emptied again for tests that run later in the same
    // process.
    CommandButtons[47] = {};
}

}  // namespace
