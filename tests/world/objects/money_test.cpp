/*
 * Checks that spending is all or nothing, that adding saturates at the limits of a 32-bit integer,
 * and that player numbers outside 0 to 7 are refused. The table cases write one player's money
 * straight into the global Stage, call the function and read the same field back. The fixture
 * saves Stage before each test and restores it afterwards.
 */
#include "world/objects/money.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>

#include "world/record/stage.h"

namespace {

class Money : public ::testing::Test {
  protected:
    void SetUp() override {
        saved = Stage;
        // Each player starts with a different sum, 1000 for player 0 up to 8000 for player 7, so
        // money moved to the wrong player would show.
        for (int p = 0; p < 8; ++p) Stage.players[p].money = 1000 * (p + 1);
    }
    void TearDown() override { Stage = saved; }

    static std::array<int32_t, 8> AllMoney() {
        std::array<int32_t, 8> money{};
        for (int p = 0; p < 8; ++p) money[p] = Stage.players[p].money;
        return money;
    }

  private:
    _Stage saved;
};

struct Case {
    int player;
    int32_t money;
    int amount;
    int wantResult;
    int32_t wantMoney;
};

}  // namespace

TEST_F(Money, SpendingTakesTheAmountOnlyWhenThePlayerHasIt) {
    for (auto [player, money, amount, wantResult, wantMoney] : std::to_array<Case>({
             {3, 500, 200, 1, 300},
             {3, 500, 500, 1, 0},    // exactly all of it
             {3, 500, 501, 0, 500},  // one short: nothing taken
             {0, 0, 0, 1, 0},
             {7, 100, 1, 1, 99},
             {5, INT_MAX, -1, 1, INT_MAX},  // a negative price pays out, up to the top
         })) {
        Stage.players[player].money = money;
        EXPECT_EQ(SpendMoney(player, amount), wantResult) << player << " " << money << " " << amount;
        EXPECT_EQ(Stage.players[player].money, wantMoney) << player << " " << money << " " << amount;
    }
}

TEST_F(Money, AddingStopsAtTheEndsOfTheRange) {
    for (auto [player, money, amount, wantResult, wantMoney] : std::to_array<Case>({
             {2, 500, 250, 1, 750},
             {2, 500, -700, 1, -200},
             {6, INT_MAX - 5, 10, 1, INT_MAX},
             {6, INT_MIN + 5, -10, 1, INT_MIN},
             {0, 0, 1, 1, 1},
         })) {
        Stage.players[player].money = money;
        EXPECT_EQ(AddMoney(player, amount), wantResult) << player << " " << money << " " << amount;
        EXPECT_EQ(Stage.players[player].money, wantMoney) << player << " " << money << " " << amount;
    }
}

TEST_F(Money, AnythingButAPlayerZeroToSevenIsRefusedAndChangesNoMoney) {
    const auto before = AllMoney();
    // Both neighbours of the valid range and both integer extremes are tried. Comparing all eight
    // sums also catches a refused call that changed some valid player's money.
    for (int player : {-1, 8, 9, INT_MIN, INT_MAX}) {
        EXPECT_EQ(SpendMoney(player, 10), 0) << player;
        EXPECT_EQ(AddMoney(player, 10), 0) << player;
        EXPECT_EQ(AllMoney(), before) << player;
    }
}
