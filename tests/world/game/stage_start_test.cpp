/*
 * Checks what GameSetChar makes of a stage at its start. With CurStage at 0 it works from the
 * GameSetup record: population limits, money, nations, alliances and views. With another CurStage
 * it goes through the placements listed in Stage. Each test fills these global records first,
 * calls GameSetChar once or once per case, and reads the results from Stage, World and the map.
 */
#include "world/game/stage_start.h"

#include <gtest/gtest.h>

#include "os/message_box.h"
#include "tests/support/test_kinds.h"
#include "world/map/deco.h"
#include "world/map/map_layers.h"
#include "world/objects/char_table.h"
#include "world/record/game_setup.h"

namespace {

class StageObjects : public testing_support::CharFixture {
  protected:
    void SetUp() override {
        CharFixture::SetUp();
        GameSetup = {};
        CurStage = 0;
    }
    void TearDown() override {
        // Decorations are not part of what the base fixture is relied on to remove, so they go
        // before its own TearDown.
        DeleteAllDecos();
        GameSetup = {};
        CurStage = 0;
        CharFixture::TearDown();
    }
    // Seats 0..n-1 play players 1..n; the first `humans` are used.
    static void Seats(int humans, int computers, int moneyLevel = 0) {
        GameSetup.humanCount = static_cast<int16_t>(humans);
        GameSetup.comCount = static_cast<int16_t>(computers);
        GameSetup.moneyLevel = static_cast<int16_t>(moneyLevel);
        for (int s = 0; s < SetupSlotCount; ++s) {
            // Seats alternate nations from 0, so seat 1, which is player 2, gets nation 1. Each
            // start point is the seat's own player until a test changes it.
            GameSetup.seats[s] = {static_cast<int16_t>(s % 2), static_cast<int16_t>(s + 1)};
            GameSetup.startPoint[s] = static_cast<uint8_t>(s + 1);
            GameSetup.dpid[s] = s < humans ? 100 + s : 0;
        }
    }
};

TEST_F(StageObjects, TheUnitLimitOfASetUpGameIsSixHundredSharedAtMostOneHundredFiftyEach) {
    for (const auto& [players, limit] :
         std::to_array<std::pair<int, int>>({{1, 150}, {2, 150}, {3, 150}, {4, 150}, {5, 120}, {6, 100}, {7, 85}})) {
        Seats(1, players - 1);
        GameSetChar();
        // The limit is 600 / players, rounded down and capped at 150: seven players get 85, three
        // would get 200 and are held to 150. Player 3 has a limit even when fewer than three play.
        EXPECT_EQ(World.populationLimit[3], limit) << players;
    }
    // A record that counts no players at all is taken as one.
    Seats(0, 0);
    GameSetChar();
    EXPECT_EQ(World.populationLimit[1], 150);
}

TEST_F(StageObjects, EverySeatGetsItsNationMoneyAndAlliances) {
    for (const auto& [level, money] : std::to_array<std::pair<int, int>>({{0, 50000}, {1, 30000}, {2, 10000}})) {
        Seats(2, 1, level);
        // Takes seats, not players: seats 0 and 2 are players 1 and 3, and the masks below use
        // player numbers as bits.
        SetAllyBit(0, 2);  // players 1 and 3
        GameSetChar();
        EXPECT_EQ(Stage.players[1].money, money) << level;
        EXPECT_EQ(Stage.players[7].money, money) << level;  // an empty seat too
        EXPECT_EQ(Stage.players[2].nation, 1);
        EXPECT_EQ(Stage.players[1].allyMask & (1 << 3), 1 << 3);
        EXPECT_EQ(Stage.players[3].allyMask & (1 << 1), 1 << 1);
        EXPECT_EQ(Stage.players[2].allyMask & ((1 << 1) | (1 << 3)), 0);
        // Clears the stage so the next money level cannot pass on values left from this one.
        Stage = _Stage{};
    }
}

TEST_F(StageObjects, AlliedComputersCountEachOtherAsFriends) {
    Seats(1, 2);
    GameSetup.comAllied = 1;
    // The controllers have to be set before GameSetChar. Bits 2 and 3, 0b1100, stand for these two
    // players.
    for (int p : {2, 3}) Stage.players[p].controller = PT_COM;
    GameSetChar();
    EXPECT_EQ(Stage.players[2].allyMask & 0b1100, 0b1100);
    EXPECT_EQ(Stage.players[3].allyMask & 0b1100, 0b1100);
    EXPECT_EQ(Stage.players[1].allyMask & 0b1100, 0);
}

// The view of a used seat starts where its start point says; a seat of the
// computers keeps its own.
TEST_F(StageObjects, AUsedSeatTakesTheViewOfItsStartPoint) {
    Seats(1, 1);
    GameSetup.startPoint[0] = 2;
    Stage.starts[2].viewX = 40;
    Stage.starts[2].viewY = 30;
    Stage.starts[1].viewX = 5;
    GameSetChar();
    EXPECT_EQ(Stage.starts[1].viewX, 40);
    EXPECT_EQ(Stage.starts[1].viewY, 30);
}

TEST_F(StageObjects, ACampaignPlacementOfAnAbsentPlayerAgesTheIdsAndMarksTheCell) {
    CurStage = 3;
    Stage.placeCount = 2;
    // The fourth value is the player. Neither player 2 nor 3 is present, yet only the Hq marks its
    // cell; the farmer leaves none.
    Stage.places[0] = {4, 5, KIND_FARMER, 2, 0};
    Stage.places[1] = {7, 8, KIND_HQ, 3, 0};
    Stage.players[2].controller = PT_NONE;
    Stage.players[3].controller = PT_NONE;
    GameSetChar();
    EXPECT_EQ(GetPlaceCell(4, 5), 0);
    EXPECT_EQ(GetPlaceCell(7, 8), 1);
    // A campaign stage gives the full 600 without sharing it out.
    EXPECT_EQ(World.populationLimit[5], 600);
    // Both placements took an id, so every free id has aged twice.
    EXPECT_EQ(CharFreeAge[1], 2);
    // No object was made, so the update order is still empty.
    EXPECT_EQ(World.updateOrder[0], 0);
}

TEST_F(StageObjects, APlacementOfAKindThatIsNoObjectIsReported) {
    CurStage = 1;
    Stage.placeCount = 1;
    Stage.places[0] = {4, 5, 44, 1, 0};
    Stage.players[1].controller = PT_HUMAN;
    // Has to exist before the call, so that it records the message box GameSetChar raises.
    os::MessageRecorder boxes;
    GameSetChar();
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0], (os::MessageRecorder::Box{"kind:44 x:4 y:5", "Game::SetChar()"}));
}

TEST_F(StageObjects, ThePerKindCountsStartFromNothing) {
    // Player 4 has no used seat in this game, so the clearing has to reach beyond the players
    // taking part.
    Stage.players[4].count[16] = 9;
    Seats(1, 0);
    GameSetChar();
    EXPECT_EQ(Stage.players[4].count[16], 0);
}

}  // namespace
