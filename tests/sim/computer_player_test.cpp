/*
 * Plays real game data and checks which player records a computer thinks for, what it has its
 * farmers do, and that a repeated game unfolds identically. The helpers read the game's global
 * records and character table, so a stage must be started before they are called. Some tests start
 * one through sim::Skirmish; two set the globals and call StartStage themselves, then free the
 * objects, decorations and sprites at the end.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "platform/sprite_set.h"
#include "tests/support/map_preview.h"
#include "tests/support/skirmish.h"
#include "world/ai/com_player.h"
#include "world/game/logic_digest.h"
#include "world/objects/char_table.h"
#include "world/objects/kind_table.h"
#include "world/objects/order_codes.h"
#include "world/record/stage.h"

namespace {

constexpr const char* DuelMap = "duel2.stg";

// The build code one of the player's farmers is given or carries out; 0
// for none.
int32_t FarmerBuildCode(int player) {
    // Ids start at 1 and an empty slot gives null. The first farmer in id order with a building
    // code settles the answer, so a second builder goes unseen.
    for (int id = 1; id < CharCapacity; ++id) {
        const _Char* farmer = CharAt(id);
        if (farmer == nullptr || farmer->owner != player || farmer->kind != KIND_FARMER) continue;
        // The order is looked at before the action, so a build the farmer has not yet begun is
        // already noticed.
        if (IsBuildOrder(farmer->order)) return farmer->order;
        if (IsBuildOrder(farmer->action)) return farmer->action;
    }
    return 0;
}

// Goes by the action alone: a farmer merely ordered to harvest is not counted yet.
int HarvestingFarmers(int player) {
    int n = 0;
    for (int id = 1; id < CharCapacity; ++id)
        if (const _Char* farmer = CharAt(id); farmer != nullptr && farmer->owner == player &&
                                              farmer->kind == KIND_FARMER && farmer->action == ORDER_HARVEST)
            ++n;
    return n;
}

// What the computer player itself reported. The kinds the game does not
// have yet report themselves when a building asks for them.
std::vector<std::string> ComputerBoxes(const os::MessageRecorder& boxes) {
    const std::set<std::string> own = {
        "0000 GetCharNumber()",
        "0000 MakeBuild()",
        "0001 MakeBuild()",
        "0001 MakeBuildShipyard()",
        "0000 ComRide()",
        "0000 Attack()",
        "0000 GetTreasure()",
        "0000 Help()",
        "0000 ShipPatrol()",
        "0000 DestroyShipyard()",
        "0000 GOtoGuardPosition()",
        "0000 BuildRepair()",
        "243",
        "9243",
        "4528",
    };
    std::vector<std::string> found;
    for (const auto& box : boxes.Boxes())
        if (own.count(box.caption) != 0) found.push_back(box.caption);
    return found;
}

TEST(ComputerPlayer, EveryRecordButTheLocalPlayersThinksFromTheStart) {
    sim::Skirmish skirmish(TOVAN_DATA_DIR, DuelMap, 1);
    ASSERT_TRUE(skirmish.Started());
    for (int p = 0; p < 8; ++p) {
        EXPECT_EQ(ComPlayers[p].player, p) << p;
        // Records without a seat in this two-player game, such as 0 and 3 to 7, are expected to be
        // active too; active does not mean that someone plays there.
        EXPECT_EQ(ComPlayers[p].active, p == 1 ? 0 : 1) << p;
    }
}

TEST(ComputerPlayer, NoComputerThinksForAnotherNetworkPlayersSeat) {
    map_preview::UseCustomMap(TOVAN_DATA_DIR, DuelMap, true);
    GameSetup.humanCount = 2;
    GameSetup.seats[1] = {1, 2};
    GameSetup.startPoint[1] = 2;
    GameSetup.dpid[1] = 77;
    LoadLanguage();
    InitKindTable();
    ASSERT_EQ(StartStage(), 1);
    EXPECT_EQ(Stage.players[2].controller, PT_HUMAN);
    EXPECT_EQ(ComPlayers[2].active, 0);
    EXPECT_EQ(ComPlayers[1].active, 0);
    // Record 3 belongs to no human, which shows that the zeros above are not simply every computer
    // being off.
    EXPECT_EQ(ComPlayers[3].active, 1);
    FreeAllChars();
    DeleteAllDecos();
    FreeFieldSprites();
}

int BuildingFarmers(int player) {
    int n = 0;
    for (int id = 1; id < CharCapacity; ++id)
        if (const _Char* farmer = CharAt(id);
            farmer != nullptr && farmer->owner == player && farmer->kind == KIND_FARMER && IsBuildOrder(farmer->action))
            ++n;
    return n;
}

TEST(ComputerPlayer, InACampaignOnlyTheLocalPlayerHasNoComputer) {
    DataPath = std::string(TOVAN_DATA_DIR) + "/";
    CurStage = 1;
    LoadLanguage();
    InitKindTable();
    ASSERT_EQ(StartStage(), 1);
    for (int p = 0; p < 8; ++p) EXPECT_EQ(ComPlayers[p].active, p == 1 ? 0 : 1) << p;
    FreeAllChars();
    DeleteAllDecos();
    FreeFieldSprites();
    // CurStage is global and would otherwise carry over into the next test in the same process.
    CurStage = 0;
}

// A computer seat with its headquarters and three farmers: the first
// building the computer sends a farmer to put up is a barracks, and the
// two it does not send go harvesting by themselves.
TEST(ComputerPlayer, AComputerOrdersABarracksFirstAndKeepsItsFarmersHarvesting) {
    sim::Skirmish skirmish(TOVAN_DATA_DIR, DuelMap, 1);
    ASSERT_TRUE(skirmish.Started());
    int32_t first = 0, picked = 0;
    bool othersHarvest = false;
    for (int frame = 1; frame <= 600; ++frame) {
        skirmish.RunFrame();
        if (first == 0 && FarmerBuildCode(2) != 0) {
            first = FarmerBuildCode(2);
            // Read in the same frame as the first build code, before later frames can change the
            // pick.
            picked = ComPlayers[2].pickKind;
        }
        // All three farmers must be accounted for in one and the same frame, one building and two
        // harvesting; once seen, it stays true.
        if (first != 0 && BuildingFarmers(2) == 1 && HarvestingFarmers(2) == 2) othersHarvest = true;
    }
    EXPECT_EQ(first, ORDER_BUILD_BARRACK);
    EXPECT_EQ(picked, KIND_BARRACK);
    EXPECT_TRUE(othersHarvest);
    EXPECT_EQ(FarmerBuildCode(1), 0);  // this machine's farmers wait for orders
    EXPECT_EQ(HarvestingFarmers(1), 0);
    for (int frame = 0; frame < 1000; ++frame) skirmish.RunFrame();
    EXPECT_GT(World.gameStats.harvested[2], 0);
    EXPECT_GT(Stage.players[2].count[KIND_BARRACK], 0);
    EXPECT_EQ(ComputerBoxes(skirmish.Boxes()), std::vector<std::string>{});
}

// Entry i is the digest after frame i + 1. The skirmish ends with the call, so each call plays
// from a new start.
std::vector<uint64_t> DigestsOfASkirmish(int computers, int frames) {
    sim::Skirmish skirmish(TOVAN_DATA_DIR, DuelMap, computers);
    EXPECT_TRUE(skirmish.Started());
    std::vector<uint64_t> digests;
    for (int frame = 0; frame < frames; ++frame) {
        skirmish.RunFrame();
        digests.push_back(ComputeLogicDigest());
    }
    // The computers did decide something: a building went up.
    int built = 0;
    // Computers sit from player 2 on: one computer means player 2 alone, three mean 2 to 4.
    for (int p = 2; p <= 1 + computers; ++p) built += Stage.players[p].count[KIND_BARRACK];
    EXPECT_GT(built, 0);
    return digests;
}

TEST(ComputerPlayer, TwoRunsOfASkirmishGiveTheSameDigestEveryFrame) {
    constexpr int Frames = 4000;
    const std::vector<uint64_t> first = DigestsOfASkirmish(1, Frames);
    const std::vector<uint64_t> second = DigestsOfASkirmish(1, Frames);
    // Equal lengths must hold before the loop indexes both lists.
    ASSERT_EQ(first.size(), second.size());
    for (size_t frame = 0; frame < first.size(); ++frame)
        ASSERT_EQ(first[frame], second[frame]) << "the runs part at frame " << frame + 1;
}

}  // namespace
