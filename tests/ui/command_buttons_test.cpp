#include <gtest/gtest.h>

#include "platform/sprite_set.h"
#include "ui/command_buttons.h"
#include "world/objects/kind_table.h"
#include "world/objects/order_codes.h"

namespace {

class CommandButtonTable : public ::testing::Test {
  protected:
    void SetUp() override {
        InitKindTable();
        InitCommandButtons();
    }
};

TEST_F(CommandButtonTable, ProductionButtonsShowThePriceAndNameOfTheirKindForTheirNation) {
    int production = 0;
    for (int i = 0; i < CommandButtonCount; ++i) {
        const CommandButton& b = CommandButtons[i];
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
        if (!pairedWithNext && !pairedWithPrevious) nation = (i == 42 || i == 44 || i == 51 || i == 65) ? 1 : 0;
        const KindInfo& info = KindTable.Get(kind, nation);
        EXPECT_GT(info.cost, 0) << i;
        EXPECT_EQ(b.cost, info.cost) << i;
        // The war temple's build buttons name the fighter it trains instead.
        const int named = kind == KIND_WARTEMPLE ? KIND_WARBUDA : kind;
        EXPECT_EQ(b.textOffset, KindTable.Get(named, nation).nameCell * 32) << i;
    }
    EXPECT_EQ(production, 96 - 1 - 29);  // everything but the empty entry and 29 commands
}

TEST_F(CommandButtonTable, EveryButtonHasOneIconFromTheFireSetExceptTheEmptyEntry) {
    for (int i = 0; i < CommandButtonCount; ++i) {
        const CommandButton& b = CommandButtons[i];
        if (i == 47) {
            EXPECT_EQ(b, CommandButton{}) << i;
            continue;
        }
        EXPECT_NE(b.code, 0) << i;
        EXPECT_EQ(b.spriteSet, SPR_FIRE) << i;
        EXPECT_EQ(b.frameCount, 1) << i;
        EXPECT_GE(b.iconFrame, 183) << i;
        EXPECT_LE(b.iconFrame, 286) << i;
        EXPECT_GE(b.textOffset, 29248) << i;
        EXPECT_EQ(b.textOffset % 32, 0) << i;
        EXPECT_EQ((std::array{b.animFrame, b.animTick}), (std::array{0, 0})) << i;
    }
    // The two harvest commands, and cancel and back to the main menu, look alike.
    for (auto [a, b] : {std::pair{0, 1}, std::pair{8, 9}}) {
        EXPECT_EQ(CommandButtons[a].iconFrame, CommandButtons[b].iconFrame);
        EXPECT_EQ(CommandButtons[a].textOffset, CommandButtons[b].textOffset);
        EXPECT_NE(CommandButtons[a].code, CommandButtons[b].code);
    }
}

TEST(CommandButtonSet, AnIndexOutsideTheTableIsIgnored) {
    const auto before = CommandButtons;
    SetCommandButton(-1, ORDER_STOP, SPR_FIRE, 184, 1, 29280, 0);
    SetCommandButton(CommandButtonCount, ORDER_STOP, SPR_FIRE, 184, 1, 29280, 0);
    EXPECT_EQ(CommandButtons, before);
    SetCommandButton(47, ORDER_STOP, SPR_FIRE, 184, 1, 29280, 5);
    EXPECT_EQ(CommandButtons[47], (CommandButton{ORDER_STOP, 29280, SPR_FIRE, 184, 1, 0, 0, 5}));
    CommandButtons[47] = {};
}

}  // namespace
