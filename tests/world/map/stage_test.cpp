/*
 * Checks how a stage gets from its file into the global Stage and becomes playable. One group of
 * tests writes stage files to a scratch folder, loads them with ReadStage, ParseStage or
 * LoadStage, and compares Stage with what was written. Another fills GameSetup, PlayerNames and
 * TextTable by hand, calls SetPlayers, and looks at controllers, colours and names. The last group
 * paints movement zones into World.BlockMap on a small map. All of it runs on shared globals, so
 * the fixtures save or clear them around each test, and loops over cases rebuild the state they
 * use every round.
 */
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "os/message_box.h"
#include "platform/paths.h"
#include "platform/text_table.h"
#include "tests/support/temp_files.h"
#include "tests/world/map/stage_fixtures.h"
#include "world/map/map_layers.h"
#include "world/map/stage_load.h"
#include "world/record/game_setup.h"
#include "world/record/record_state.h"
#include "world/record/stage.h"
#include "world/record/world.h"

using testing_support::MakeValidStage;
using testing_support::SameStage;
using testing_support::StageBytes;
using testing_support::TempDir;

namespace {

using Box = os::MessageRecorder::Box;

// Every global the stage start reads or writes, put back after each test.
class StageStart : public ::testing::Test {
  protected:
    // The folder check comes first because a failed ASSERT leaves SetUp and keeps the test body
    // from running, so no test loads stages from a folder that was not made. DataPath then points
    // into the scratch folder, which is where LoadStage has to find the map and cusmap files the
    // tests write.
    void SetUp() override {
        ASSERT_TRUE(folder.Ok());
        savedStage = Stage;
        savedDataPath = DataPath;
        savedStageNumber = CurStage;
        savedTable = TextTable;
        DataPath = folder.Prefix();
        GameSetup = {};
        PlayerNames = {};
        ResetRecordState();
        World.Reset();
    }
    // Four globals get their saved values back. GameSetup, PlayerNames and the record state are
    // cleared instead, so a test that needs values in them has to set them itself.
    void TearDown() override {
        Stage = savedStage;
        DataPath = savedDataPath;
        CurStage = savedStageNumber;
        TextTable = savedTable;
        GameSetup = {};
        PlayerNames = {};
        ResetRecordState();
    }
    // The name is relative to the scratch folder and uses backslashes, such as map\stg7.stg,
    // matching the names LoadStage looks for under DataPath.
    void WriteStage(const std::string& name, const _Stage& stage) const { folder.Write(name, StageBytes(stage)); }

    TempDir folder;
    os::MessageRecorder boxes;

  private:
    _Stage savedStage;
    std::string savedDataPath;
    int savedStageNumber = 0;
    std::array<char, TextTableSize> savedTable{};
};

// A stage no fixture file holds, to see that a refusal leaves it in place.
_Stage PreviousStage() {
    // The title and the 4242 mark this stage apart from a plain MakeValidStage, which several
    // tests write to disk. Without them, a load that wrongly succeeded could leave Stage looking
    // unchanged.
    _Stage s = MakeValidStage();
    testing_support::SetStageName(s.mapTitle, "previous");
    s.players[3].money = 4242;
    return s;
}

// Writes the low byte first, as the stage file stores its integers: 987654 is 0x000F1206 and goes
// out as 06 12 0F 00. The cast to unsigned keeps the shifts well defined for negative values, and
// at() throws if an offset lies past the end.
void PutInt(std::vector<uint8_t>& bytes, size_t offset, int32_t value) {
    const auto u = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i) bytes.at(offset + i) = static_cast<uint8_t>(u >> (8 * i));
}

// A text cell is 32 bytes wide. Clearing it first ends a shorter text with zeros, while a text of
// 32 characters or more fills the cell and leaves no terminator, which the test of full-width
// names relies on.
void SetCell(int offset, std::string_view text) {
    std::memset(TextTable.data() + offset, 0, 32);
    std::memcpy(TextTable.data() + offset, text.data(), std::min<size_t>(text.size(), 32));
}

// The field is cleared and then filled up to its size, so a name as long as the field has no
// terminator. The slot is not checked and must be a valid index into PlayerNames.
void SetNetworkName(int slot, std::string_view name) {
    auto& field = PlayerNames[static_cast<size_t>(slot)];
    field.fill('\0');
    std::memcpy(field.data(), name.data(), std::min(name.size(), field.size()));
}

// The length is bounded by the field, so a name that lost its terminator comes back at full field
// width and fails the comparison instead of reading on into the next name.
std::string StatsName(int player) {
    const char* name = World.gameStats.name[player];
    return {name, strnlen(name, sizeof World.gameStats.name[player])};
}

// Kinds 1-39 of a custom map, written out here on their own.
constexpr std::array<std::pair<int, int32_t>, 39> CustomQuotas{{
    {1, 3},  {2, 3},  {3, 3},  {4, 3},  {5, 6},  {6, 3},  {7, 3},  {8, 3},  {9, 3},  {10, 3}, {11, 3}, {12, 3}, {13, 3},
    {14, 3}, {15, 4}, {16, 3}, {17, 6}, {18, 6}, {19, 5}, {20, 6}, {21, 3}, {22, 2}, {23, 3}, {24, 3}, {25, 2}, {26, 2},
    {27, 3}, {28, 2}, {29, 4}, {30, 4}, {31, 1}, {32, 6}, {33, 6}, {34, 3}, {35, 6}, {36, 4}, {37, 2}, {38, 2}, {39, 2},
}};

// A quota pattern no default table matches.
_Stage StageWithOddPlayers() {
    // Every quota is different within a player and at least 100, while the custom map defaults go
    // no higher than 6, so a kept quota cannot pass for a replaced one. Player 3 has 147 for kind
    // 17, from 100 + 30 + 17. The bit pattern 0x5a5a is not a single bit, so it cannot pass for 1
    // << p either.
    _Stage s = MakeValidStage();
    for (int p = 0; p < 8; ++p) {
        s.players[p].ownBit = 0x5a5a;
        s.players[p].colour = 7 + p;
        for (int k = 0; k < KindSlots; ++k) s.players[p].quota[k] = 100 + 10 * p + k;
    }
    return s;
}

}  // namespace

TEST_F(StageStart, AStageFileRoundTripsByteForByte) {
    const _Stage written = MakeValidStage();
    const std::vector<uint8_t> bytes = StageBytes(written);
    const std::string path = folder.Write("map\\stg3.stg", bytes);
    // Stage starts out different from the file, so a read that reported success without storing
    // anything would fail the comparison.
    Stage = PreviousStage();
    std::string why;
    ASSERT_EQ(ReadStage(path, &why), 1) << why;
    EXPECT_EQ(StageBytes(Stage), bytes);
}

// A round trip would still pass if two fields of the struct swapped places, since writer and
// reader would agree. Patching raw bytes at written-out offsets ties each field to its place in
// the file.
TEST_F(StageStart, FieldsAreReadFromTheirFileOffsets) {
    std::vector<uint8_t> bytes = StageBytes(MakeValidStage());
    // Player records are 436 bytes long with money at byte 24, so player 3's money is at 3 * 436 +
    // 24 = 1332. The quotas follow at byte 28, four bytes each, which puts player 5's quota 17 at
    // 2180 + 28 + 68 = 2276.
    PutInt(bytes, 3 * 436 + 24, 987654);         // players[3].money
    PutInt(bytes, 5 * 436 + 28 + 4 * 17, 55);    // players[5].quota[17]
    PutInt(bytes, 3488 + 2 * 20 + 8, 33);        // places[2].kind
    PutInt(bytes, 8608 + 8 + 4, 21);             // shipPoints[1].y
    PutInt(bytes, 10656 + 5 * 24 + 20, 17);      // starts[5].viewY
    PutInt(bytes, 10904, 2);                     // decoCount
    PutInt(bytes, 12508 + 4, 28);                // decoY[1]
    // Zone records are 88 bytes: 8 bytes, then five rectangles of 16 bytes. The second zone starts
    // at 13400, its second rectangle at 13424, and x2 is the third integer there, at 13432.
    PutInt(bytes, 13312 + 88 + 8 + 16 + 8, 38);  // moveBlocks[1].subBlock[1].x2
    bytes[14216 + 1] = 200;                      // landingY[1]
    std::memcpy(&bytes[10884], "Fjord\0", 6);    // mapTitle
    ASSERT_TRUE(ParseStage(bytes, Stage));
    EXPECT_EQ(Stage.players[3].money, 987654);
    EXPECT_EQ(Stage.players[5].quota[17], 55);
    EXPECT_EQ(Stage.places[2].kind, 33);
    EXPECT_EQ(Stage.shipPoints[1].y, 21);
    EXPECT_EQ(Stage.starts[5].viewY, 17);
    EXPECT_EQ(Stage.decoCount, 2);
    EXPECT_EQ(Stage.decoY[1], 28);
    EXPECT_EQ(Stage.moveBlocks[1].subBlock[1].x2, 38);
    EXPECT_EQ(Stage.landingY[1], 200);
    EXPECT_STREQ(Stage.mapTitle, "Fjord");
}

// The size must be exactly 14312 bytes. A short file is reported with its real length, but a long
// one just as longer, with the same words for one byte too many as for double the size.
TEST_F(StageStart, AFileOfAnyOtherSizeIsRefusedAndChangesNothing) {
    const std::vector<uint8_t> good = StageBytes(MakeValidStage());
    struct Case {
        const char* name;
        size_t size;
        const char* why;
    };
    for (const Case& c : std::to_array<Case>({
             {"empty", 0, "0 bytes where a stage holds 14312"},
             {"one short", 14311, "14311 bytes where a stage holds 14312"},
             {"one long", 14313, "longer than the 14312 bytes of a stage"},
             {"twice", 2 * 14312, "longer than the 14312 bytes of a stage"},
         })) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> bytes = good;
        // Shorter cases cut a good stage and longer ones add zeros behind it, so the leading bytes
        // stay valid and the size alone is the reason for refusal.
        bytes.resize(c.size, 0);
        const std::string path = folder.Write("map\\odd.stg", bytes);
        Stage = PreviousStage();
        std::string why;
        EXPECT_EQ(ReadStage(path, &why), 0);
        EXPECT_EQ(why, c.why);
        EXPECT_TRUE(SameStage(Stage, PreviousStage()));
    }
    // A file that does not exist gives its own reason, apart from the size messages, and must
    // leave Stage alone just the same.
    Stage = PreviousStage();
    std::string why;
    EXPECT_EQ(ReadStage(folder.PathOf("map\\none.stg"), &why), 0);
    EXPECT_EQ(why, "cannot be opened");
    EXPECT_TRUE(SameStage(Stage, PreviousStage()));
}

// A stage number from 1 up selects map\stgN.stg. The file's quotas and money survive the load, but
// its own bits and colours are overwritten: player 5 goes from 0x5a5a to 32, and from colour 12 to
// 164.
TEST_F(StageStart, ACampaignStageKeepsItsQuotasAndGetsFixedBitsAndColours) {
    const _Stage file = StageWithOddPlayers();
    WriteStage("map\\stg7.stg", file);
    WriteStage("map\\stg1.stg", MakeValidStage());  // a stage of another number must not be read
    CurStage = 7;
    ASSERT_EQ(LoadStage(), 1);
    EXPECT_TRUE(boxes.Boxes().empty());
    constexpr int32_t colours[8] = {180, 180, 70, 23, 36, 164, 50, 98};
    for (int p = 0; p < 8; ++p) {
        SCOPED_TRACE(p);
        EXPECT_EQ(Stage.players[p].ownBit, 1 << p);
        EXPECT_EQ(Stage.players[p].colour, colours[p]);
        for (int k = 0; k < KindSlots; ++k) EXPECT_EQ(Stage.players[p].quota[k], file.players[p].quota[k]) << k;
    }
    EXPECT_EQ(Stage.players[3].money, file.players[3].money);
}

// Stage number 0 selects the custom map named in GameSetup.mapFile, looked up under cusmap. For
// player 2, kind 15 goes from 135 in the file to the default 4, while kind 0 keeps its 120. Kinds
// from 40 up are kept as well.
TEST_F(StageStart, ACustomMapGetsTheDefaultQuotasForKinds1To39Only) {
    const _Stage file = StageWithOddPlayers();
    WriteStage("cusmap\\isle.stg", file);
    std::strcpy(GameSetup.mapFile, "isle.stg");
    CurStage = 0;
    ASSERT_EQ(LoadStage(), 1);
    EXPECT_TRUE(boxes.Boxes().empty());
    for (int p = 0; p < 8; ++p) {
        SCOPED_TRACE(p);
        for (auto [kind, quota] : CustomQuotas) EXPECT_EQ(Stage.players[p].quota[kind], quota) << kind;
        EXPECT_EQ(Stage.players[p].quota[0], file.players[p].quota[0]);
        for (int k = 40; k < KindSlots; ++k) EXPECT_EQ(Stage.players[p].quota[k], file.players[p].quota[k]) << k;
        EXPECT_EQ(Stage.players[p].ownBit, 1 << p);
        EXPECT_EQ(Stage.players[p].colour, DefaultPlayerColour[p]);
    }
}

TEST_F(StageStart, AFailedLoadShowsItsBoxAndKeepsThePreviousStage) {
    // These stages are valid and really exist, so a loader that fell back to stage 1, followed a
    // separator or accepted two dots would succeed and be caught. Were the files missing, the load
    // would fail whatever the name check did.
    WriteStage("map\\stg1.stg", MakeValidStage());
    WriteStage("cusmap\\isle.stg", MakeValidStage());
    WriteStage("cusmap\\sub\\isle.stg", MakeValidStage());  // reachable only through a separator
    WriteStage("cusmap\\a..b", MakeValidStage());
    std::vector<uint8_t> shortFile = StageBytes(MakeValidStage());
    shortFile.pop_back();
    folder.Write("cusmap\\short.stg", shortFile);
    _Stage bad = MakeValidStage();
    // Places take 20 bytes each and start at byte 3488, and the next table starts at 8608, so
    // there is room for 256 at most. A count of 300 makes a file of the right size that must still
    // be refused.
    bad.placeCount = 300;
    WriteStage("cusmap\\bad.stg", bad);
    WriteStage("map\\stg2.stg", bad);

    // The box depends on the stage number alone: 0 gives the custom map box, anything else the
    // campaign one, including -1 and 21. The reason for the failure does not change it.
    const Box campaign{"LoadStage()", "90785"};
    const Box custom{"0001 LoadStage()", "4376"};
    // Fills the name field to its last byte, leaving no room for a terminator.
    const std::string unterminated(SetupMapNameSize, 'a');
    struct Case {
        const char* name;
        int stage;
        std::string mapFile;
        Box box;
    };
    for (const Case& c : std::vector<Case>{
             {"missing campaign file", 5, "", campaign},
             {"invalid campaign file", 2, "", campaign},
             {"stage past the campaign", 21, "", campaign},
             {"negative stage", -1, "", campaign},
             {"missing custom map", 0, "gone.stg", custom},
             {"short custom map", 0, "short.stg", custom},
             {"invalid custom map", 0, "bad.stg", custom},
             {"empty name", 0, "", custom},
             {"slash", 0, "sub/isle.stg", custom},
             {"backslash", 0, "sub\\isle.stg", custom},
             {"drive", 0, "c:isle.stg", custom},
             {"parent", 0, "..", custom},
             {"two dots inside", 0, "a..b", custom},
             {"unterminated name", 0, unterminated, custom},
         }) {
        SCOPED_TRACE(c.name);
        CurStage = c.stage;
        std::memcpy(GameSetup.mapFile, c.mapFile.data(), std::min(c.mapFile.size(), sizeof GameSetup.mapFile));
        // The terminator is written when there is room for it, which also cuts off what a longer
        // name from an earlier round left behind. The full-length name gets none, as its case
        // requires.
        if (c.mapFile.size() < sizeof GameSetup.mapFile) GameSetup.mapFile[c.mapFile.size()] = '\0';
        Stage = PreviousStage();
        boxes.Clear();
        EXPECT_EQ(LoadStage(), 0);
        // Comparing the whole list also checks that exactly one box was shown. The Clear above
        // keeps boxes of earlier rounds out of it.
        EXPECT_EQ(boxes.Boxes(), std::vector<Box>{c.box});
        EXPECT_TRUE(SameStage(Stage, PreviousStage()));
    }
}

TEST_F(StageStart, ACampaignGameMakesPlayer1TheLocalHuman) {
    SetCell(29184, "Computer");
    SetCell(29216, "Commander");
    Stage = MakeValidStage();
    // Set to computer beforehand so that the change to human has to come from SetPlayers.
    Stage.players[1].controller = PT_COM;
    CurStage = 7;
    ASSERT_EQ(SetPlayers(), 1);
    EXPECT_EQ(World.localPlayer, 1);
    EXPECT_EQ(Stage.players[1].controller, PT_HUMAN);
    // The local player's colour in Stage becomes 136, while the statistics keep the player's usual
    // 180, as the table further down shows.
    EXPECT_EQ(Stage.players[1].colour, 136);
    EXPECT_EQ(StatsName(1), "Commander");
    for (int p = 2; p < 8; ++p) {
        SCOPED_TRACE(p);
        EXPECT_EQ(StatsName(p), "Computer");
        EXPECT_EQ(Stage.players[p].controller, MakeValidStage().players[p].controller);
        EXPECT_EQ(Stage.players[p].colour, MakeValidStage().players[p].colour);
    }
    constexpr uint8_t colours[8] = {0, 180, 70, 23, 36, 164, 50, 98};
    for (int p = 0; p < 8; ++p) EXPECT_EQ(World.gameStats.colour[p], colours[p]) << p;
    // Player 0 gets neither a name nor a colour in the statistics of a campaign game, unlike
    // players 1 to 7.
    EXPECT_EQ(StatsName(0), "");
}

// Three humans in slots 0, 2 and 4. The slots play shuffled colours, so a
// slot taken for its player shows.
TEST_F(StageStart, ANetworkGameGivesEveryMachineTheSameControllers) {
    SetCell(29184, "Computer");
    // A seat's colour is the number of the player it plays, so slot 0 is player 3, slot 2 player 5
    // and slot 4 player 7. Slots 1, 3, 5 and 6 have no dpid, so players 1, 2, 4 and 6 go to the
    // computer.
    constexpr int16_t colours[SetupSlotCount] = {3, 1, 5, 2, 7, 4, 6};
    constexpr const char* names[SetupSlotCount] = {"Ana", "", "Bo", "", "Cyr", "", ""};
    struct View {
        int ownSlot;
        int local;
    };
    std::vector<std::array<int32_t, 8>> controllers;
    // Each round plays one of the three machines: the setup is the same and the own slot differs.
    // The local player follows from that slot's colour, so own slot 2 makes player 5 local.
    for (auto [ownSlot, local] : std::to_array<View>({{0, 3}, {2, 5}, {4, 7}})) {
        SCOPED_TRACE(ownSlot);
        World.Reset();
        Stage = MakeValidStage();
        // No seat has colour 0, so this value must come through unchanged.
        Stage.players[0].controller = PT_NONE;
        GameSetup = {};
        for (int slot = 0; slot < SetupSlotCount; ++slot) {
            GameSetup.seats[slot].colour = colours[slot];
            SetNetworkName(slot, names[slot]);
        }
        GameSetup.dpid[0] = 101;
        GameSetup.dpid[2] = 202;
        GameSetup.dpid[4] = 303;
        // Set after World.Reset and before SetPlayers, which takes the local seat from it.
        WorldRecord.ownSlot = ownSlot;
        CurStage = 0;
        ASSERT_EQ(SetPlayers(), 1);

        EXPECT_EQ(World.localPlayer, local);
        EXPECT_EQ(Stage.players[local].colour, 136);
        struct Want {
            int player;
            int32_t controller;
            const char* name;
        };
        for (auto [player, controller, name] : std::to_array<Want>({
                 {0, PT_NONE, ""},  // no slot plays it: the file's controller
                 {1, PT_COM, "Computer"},
                 {2, PT_COM, "Computer"},
                 {3, PT_HUMAN, "Ana"},
                 {4, PT_COM, "Computer"},
                 {5, PT_HUMAN, "Bo"},
                 {6, PT_COM, "Computer"},
                 {7, PT_HUMAN, "Cyr"},
             })) {
            EXPECT_EQ(Stage.players[player].controller, controller) << player;
            EXPECT_EQ(StatsName(player), name) << player;
            if (player != 0) {
                EXPECT_EQ(World.gameStats.colour[player], DefaultPlayerColour[player]) << player;
            }
            if (player != local) {
                EXPECT_EQ(Stage.players[player].colour, DefaultPlayerColour[player]) << player;
            }
        }
        std::array<int32_t, 8> seen{};
        for (int p = 0; p < 8; ++p) seen[p] = Stage.players[p].controller;
        controllers.push_back(seen);
    }
    // The local player's colour may differ between machines, but the controllers may not, or the
    // machines would disagree about who is played by the computer.
    EXPECT_EQ(controllers[0], controllers[1]);
    EXPECT_EQ(controllers[0], controllers[2]);
}

TEST_F(StageStart, ASkirmishSeatsTheLocalPlayerAndTheComputers) {
    SetCell(29184, "Computer");
    Stage = MakeValidStage();
    for (int slot = 0; slot < SetupSlotCount; ++slot) GameSetup.seats[slot].colour = static_cast<int16_t>(slot + 1);
    GameSetup.dpid[0] = 1;
    SetNetworkName(0, "Me");
    CurStage = 0;
    ASSERT_EQ(SetPlayers(), 1);
    EXPECT_EQ(World.localPlayer, 1);
    EXPECT_EQ(Stage.players[1].controller, PT_HUMAN);
    EXPECT_EQ(StatsName(1), "Me");
    for (int p = 2; p < 8; ++p) EXPECT_EQ(Stage.players[p].controller, PT_COM) << p;
}

TEST_F(StageStart, SeatsPlayingNoPlayerAreSkipped) {
    SetCell(29184, "Computer");
    Stage = MakeValidStage();
    // Usable seats have a colour from 1 to 7, which leaves slots 0, 4 and 6, playing players 2, 3
    // and 4 under the names A, E and G. Every slot has a dpid, so the other seats are passed over
    // for their colour and not for being empty.
    constexpr int16_t colours[SetupSlotCount] = {2, 0, 8, -1, 3, 300, 4};
    for (int slot = 0; slot < SetupSlotCount; ++slot) {
        GameSetup.seats[slot].colour = colours[slot];
        GameSetup.dpid[slot] = 10 + slot;
        SetNetworkName(slot, std::string(1, static_cast<char>('A' + slot)));
    }
    CurStage = 0;
    ASSERT_EQ(SetPlayers(), 1);
    EXPECT_EQ(World.localPlayer, 2);
    EXPECT_EQ(StatsName(2), "A");
    EXPECT_EQ(StatsName(3), "E");
    EXPECT_EQ(StatsName(4), "G");
    for (int p : {3, 4}) EXPECT_EQ(Stage.players[p].controller, PT_HUMAN) << p;
    // The players no usable seat names keep what the file gave them.
    for (int p : {0, 1, 5, 6, 7}) {
        EXPECT_EQ(Stage.players[p].controller, MakeValidStage().players[p].controller) << p;
        EXPECT_EQ(StatsName(p), "") << p;
    }
}

TEST_F(StageStart, AnUnusableOwnSeatChangesNothing) {
    struct Case {
        int ownSlot;
        int16_t colour;
    };
    // The first two cases have an own slot outside the table while every seat is valid. The other
    // three have a valid slot whose seat plays no player from 1 to 7. Either way SetPlayers must
    // return 0 before it has written anything.
    for (auto [ownSlot, colour] : std::to_array<Case>({{7, 2}, {-1, 2}, {0, 0}, {0, 8}, {0, -3}})) {
        SCOPED_TRACE(testing::Message() << ownSlot << " " << colour);
        World.Reset();
        Stage = MakeValidStage();
        GameSetup = {};
        for (int slot = 0; slot < SetupSlotCount; ++slot) GameSetup.seats[slot].colour = static_cast<int16_t>(slot + 1);
        if (ownSlot >= 0 && ownSlot < SetupSlotCount) GameSetup.seats[ownSlot].colour = colour;
        WorldRecord.ownSlot = ownSlot;
        CurStage = 0;
        EXPECT_EQ(SetPlayers(), 0);
        EXPECT_TRUE(SameStage(Stage, MakeValidStage()));
        // Player 1 is the value World.Reset leaves, so this shows that the refusal did not touch
        // it.
        EXPECT_EQ(World.localPlayer, 1);
        EXPECT_EQ(StatsName(2), "");
    }
}

TEST_F(StageStart, NamesFillingTheirWholeFieldStayTerminated) {
    // Both cells are full and lie next to each other, so a read that waited for a terminator would
    // run from the c's into the l's. The statistics keep 31 characters, the last byte being the
    // terminator.
    SetCell(29184, std::string(32, 'c'));
    SetCell(29216, std::string(32, 'l'));
    Stage = MakeValidStage();
    CurStage = 3;
    ASSERT_EQ(SetPlayers(), 1);
    EXPECT_EQ(StatsName(1), std::string(31, 'l'));
    EXPECT_EQ(StatsName(2), std::string(31, 'c'));

    for (int slot = 0; slot < SetupSlotCount; ++slot) GameSetup.seats[slot].colour = static_cast<int16_t>(slot + 1);
    GameSetup.dpid[0] = 1;
    GameSetup.dpid[1] = 2;
    SetNetworkName(1, std::string(15, 'n'));  // no terminator in its field
    SetNetworkName(2, "next");                // what an unbounded read would run into
    CurStage = 0;
    ASSERT_EQ(SetPlayers(), 1);
    // Seat 1 plays player 2, whose name still holds 31 c's from the first half, as World is not
    // reset in between. Getting exactly 15 n's shows both that the read stopped at the end of the
    // field and that the new name was terminated.
    EXPECT_EQ(StatsName(2), std::string(15, 'n'));
}

namespace {

// A 40 x 30 map with no zones painted yet.
class Zones : public ::testing::Test {
  protected:
    // The size goes in before RebuildMapRows so that the rows are laid out for 40 columns; the
    // tests count on cell (x, y) having index y * 40 + x. The zones that came with the stage are
    // dropped by setting their count to 0.
    void SetUp() override {
        savedStage = Stage;
        savedStageNumber = CurStage;
        World.Reset();
        MapHeader = {};
        MapHeader.width = 40;
        MapHeader.height = 30;
        RebuildMapRows();
        Stage = MakeValidStage();
        Stage.moveBlockCount = 0;
    }
    void TearDown() override {
        Stage = savedStage;
        CurStage = savedStageNumber;
    }
    // The number of rectangles stored and the number that painting goes by are separate fields.
    // They agree unless painted is given, so painted = 0 makes a zone that holds a rectangle but
    // paints nothing. Nothing is bounds checked here: a zone takes five rectangles at most.
    void AddZone(std::initializer_list<BlockRect> rects, int painted = -1) {
        _MoveBlock& zone = Stage.moveBlocks[Stage.moveBlockCount++];
        zone = {};
        for (const BlockRect& r : rects) zone.subBlock[zone.subBlockCount++] = r;
        zone.blockNumber = painted < 0 ? zone.subBlockCount : painted;
    }
    // The zones as rows of characters: '.' for no zone, else the digit.
    static std::vector<std::string> Picture(int width, int height) {
        std::vector<std::string> rows;
        for (int y = 0; y < height; ++y) {
            std::string row;
            for (int x = 0; x < width; ++x) {
                const int b = World.BlockMap[CellIndex(x, y)];
                // One character per cell works for zones 0 to 9; a higher number would not show as
                // a digit.
                row += b < 0 ? '.' : static_cast<char>('0' + b);
            }
            rows.push_back(row);
        }
        return rows;
    }
    // Goes through the whole BlockMap array and not just the cells a test expects, so paint that
    // lands in a wrong place changes the count.
    static int PaintedCells() {
        int n = 0;
        for (int8_t b : World.BlockMap) n += b != -1;
        return n;
    }

    os::MessageRecorder boxes;

  private:
    _Stage savedStage;
    int savedStageNumber = 0;
};

}  // namespace

TEST_F(Zones, PaintTheirRectanglesWithTheHigherZoneOnTop) {
    AddZone({{0, 0, 3, 1}});
    AddZone({{2, 1, 4, 2}, {5, 0, 5, 0}});
    Stage.PaintMoveBlocks();
    EXPECT_EQ(Picture(7, 4), (std::vector<std::string>{
                                 "0000.1.",
                                 "00111..",
                                 "..111..",
                                 ".......",
                             }));
    // Both corners of a rectangle are included. Zone 0 covers 4 * 2 = 8 cells and zone 1 covers 6
    // + 1 = 7; they share (2, 1) and (3, 1), which leaves 13.
    EXPECT_EQ(PaintedCells(), 13);
}

TEST_F(Zones, OnlyPaintTheCellsTheirRectanglesHaveOnTheMap) {
    struct Case {
        const char* name;
        BlockRect rect;
        int painted;  // rectangles of the zone that count
        int cells;
        std::vector<int> where;  // cells of zone 0, by index
    };
    // Rectangles are x1, y1, x2, y2. The one from (-5, -5) to (0, 1) has just (0, 0) and (0, 1) on
    // the map, indexes 0 and 40. The cases with INT_MAX need the bounds clipped before the loop,
    // since a counter running up to an included INT_MAX would overflow.
    for (const Case& c : std::vector<Case>{
             {"no rectangle counts", {0, 0, 5, 5}, 0, 0, {}},
             {"x1 above x2", {6, 2, 5, 4}, 1, 0, {}},
             {"y1 above y2", {2, 6, 4, 5}, 1, 0, {}},
             {"one cell", {7, 9, 7, 9}, 1, 1, {9 * 40 + 7}},
             {"off the left and top", {-5, -5, 0, 1}, 1, 2, {0, 40}},
             {"off the right and bottom", {39, 28, 60, 90}, 1, 2, {28 * 40 + 39, 29 * 40 + 39}},
             {"wholly off the map", {40, 0, 45, 5}, 1, 0, {}},
             {"widest bounds", {INT_MIN, INT_MIN, INT_MAX, INT_MAX}, 1, 40 * 30, {0, 29 * 40 + 39}},
             {"from the last column to INT_MAX", {39, 0, INT_MAX, 0}, 1, 1, {39}},
         }) {
        SCOPED_TRACE(c.name);
        // Every round starts with an unpainted layer and no zones, so the count belongs to that
        // round's rectangle alone.
        std::fill(std::begin(World.BlockMap), std::end(World.BlockMap), int8_t{-1});
        Stage.moveBlockCount = 0;
        AddZone({c.rect}, c.painted);
        Stage.PaintMoveBlocks();
        EXPECT_EQ(PaintedCells(), c.cells);
        for (int cell : c.where) EXPECT_EQ(World.BlockMap[cell], 0) << cell;
    }
}

TEST_F(Zones, ASixthRectangleIsRefusedWithItsBox) {
    _MoveBlock zone{};
    zone.SetBlockNumber(4);
    for (int i = 0; i < 5; ++i) ASSERT_EQ(zone.AddSubBlock(i, i, i + 1, i + 2), 1);
    const _MoveBlock before = zone;
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_EQ(zone.AddSubBlock(9, 9, 9, 9), 0);
    EXPECT_EQ(boxes.Boxes(), (std::vector<Box>{{"", "0000 _MoveBlock::AddSubBlock()"}}));
    // The bytes can be compared directly because 8 bytes and five rectangles of 16 make up the
    // full 88, with no padding between. This covers the count and the zone number as well as the
    // rectangles.
    EXPECT_EQ(std::memcmp(&zone, &before, sizeof zone), 0);
    EXPECT_EQ(zone.subBlockCount, 5);
    EXPECT_EQ(zone.subBlock[4].y2, 6);
}

TEST_F(Zones, AStageNumberPastTheCampaignGetsOneDefaultZone) {
    AddZone({{20, 20, 30, 25}});
    struct Case {
        int stage;
        bool fallback;
    };
    // Stages 0 to 20 keep the zones of the file, with 0 standing for a custom map. Both ends of
    // that range are tried, along with the numbers just outside it.
    for (auto [stage, fallback] : std::to_array<Case>({{0, false}, {20, false}, {21, true}, {99, true}, {-1, true}})) {
        SCOPED_TRACE(stage);
        std::fill(std::begin(World.BlockMap), std::end(World.BlockMap), int8_t{-1});
        boxes.Clear();
        // The fallback replaces the stage's zones, so the zone from (20, 20) to (30, 25) is put
        // back before each round.
        Stage.moveBlockCount = 1;
        Stage.moveBlocks[0] = {};
        Stage.moveBlocks[0].blockNumber = 1;
        Stage.moveBlocks[0].subBlockCount = 1;
        Stage.moveBlocks[0].subBlock[0] = {20, 20, 30, 25};
        CurStage = stage;
        Stage.SetChar();
        if (fallback) {
            EXPECT_EQ(boxes.Boxes(), (std::vector<Box>{{"", "_Stage::SetChar()"}}));
            EXPECT_EQ(Stage.moveBlockCount, 1);
            // The default zone has 121 cells, with (10, 10) inside and (11, 10) outside. It takes
            // the place of the file's zone instead of joining it, so (20, 20) stays unpainted and
            // the zone count is still 1.
            EXPECT_EQ(PaintedCells(), 11 * 11);
            EXPECT_EQ(World.BlockMap[CellIndex(10, 10)], 0);
            EXPECT_EQ(World.BlockMap[CellIndex(11, 10)], -1);
            EXPECT_EQ(World.BlockMap[CellIndex(20, 20)], -1);
        } else {
            EXPECT_TRUE(boxes.Boxes().empty());
            // The file's zone spans columns 20 to 30 and rows 20 to 25, both ends included, which
            // makes 66 cells.
            EXPECT_EQ(PaintedCells(), 11 * 6);
            EXPECT_EQ(World.BlockMap[CellIndex(20, 20)], 0);
            EXPECT_EQ(World.BlockMap[CellIndex(0, 0)], -1);
        }
    }
}
