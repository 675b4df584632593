/*
 * Drives the game set-up screen through the same calls the game makes: InitSetGame prepares the
 * shared globals, then repeated SetGameMenu passes read the pointer and clock and return a result.
 * The skirmish tests click or hold fixed screen points and then check GameSetup, Ui, the sounds
 * asked for or the pixels drawn. Seat allotment and the naming of the players are also tested by
 * direct calls. The Lobby tests run the same screen as a network guest, with the test playing the
 * host at the other end of a fake session. Nearly all the state is global, so the fixtures reset
 * it before and after each test.
 */
#include "ui/setup_screen.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "net/multi_session.h"
#include "net/net_message.h"
#include "net/net_state.h"
#include "os/clock.h"
#include "os/gdi_text.h"
#include "os/message_box.h"
#include "os/user_name.h"
#include "os/window.h"
#include "platform/fst_image.h"
#include "platform/paths.h"
#include "platform/sound.h"
#include "platform/title_anim.h"
#include "tests/support/fake_session.h"
#include "tests/support/fixtures.h"
#include "tests/support/temp_files.h"
#include "tests/ui/screen_fixtures.h"
#include "tests/world/map/stage_fixtures.h"
#include "tests/world/map/terrain_fixtures.h"
#include "ui/chat_line.h"
#include "ui/custom_maps.h"
#include "ui/menu.h"
#include "ui/player_names.h"
#include "ui/ui_state.h"
#include "world/record/game_setup.h"
#include "world/record/net_game.h"
#include "world/record/record_state.h"
#include "world/record/stage.h"

namespace {

using testing_support::ClickOn;
using testing_support::PointAt;

// The background index differs from the marks the tests look for (48, 136), so a pixel that still
// holds it shows that no such mark was drawn there.
constexpr uint8_t PictureColour = 9;

// A set-up picture of one colour, every pixel a byte of its own.
std::vector<uint8_t> PlainFst(uint8_t colour) {
    FstHeader header{};
    header.width = 640;
    header.height = 480;
    std::vector<uint8_t> bytes(sizeof header);
    std::memcpy(bytes.data(), &header, sizeof header);
    // The pixels follow the header directly, 640 * 480 = 307200 bytes of the one colour.
    bytes.insert(bytes.end(), 640 * 480, colour);
    return bytes;
}

// Base of all the tests here: a temporary data folder, a screen held in memory, a fake clock and
// helpers that work the pointer. Each test writes its maps first and calls InitSetGame afterwards,
// since that is where the map list is expected to be filled.
class SetupScreen : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.Ok());
        testing_support::OpenMemoryScreen();
        testing_support::NameLabelCells();
        // From here on the data files the screen opens are looked for in the temporary folder, so
        // only maps a test has written can be listed.
        DataPath = dir.Prefix();
        ResetUiState();
        ResetMenuPress();
        GameSetup = {};
        SkirmishGame = 1;
        SetupEditor = 0;
        NetGame = 0;
        WorldRecord.ownSlot = 0;
        SoundRequests = {};
        // Leaves the pointer away from the controls with the button up, so a press left over from
        // an earlier test cannot count as a click.
        PointAt(5, 470, false);
        dir.Write("fst\\setgame.fst", PlainFst(PictureColour));
    }
    // Tests may end with the screen still open, so the chat line and the input mode are switched
    // off here too and not left to the screen's own exit.
    void TearDown() override {
        testing_support::ResetDisplayGlobals();
        FreeFst(&ScreenImage);
        TextTable.fill('\0');
        DataPath.clear();
        CustomMaps = CustomMapList{};
        GameSetup = {};
        SkirmishGame = 0;
        SetupEditor = 0;
        ChatActive = 0;
        SetImeNative(0);
        ResetUiState();
    }
    // Writes a stage and the terrain it names. The terrain size, 40 by 30, is what later appears
    // after the title, as in "Beta 40X30".
    void WriteMap(const std::string& file, const std::string& title) {
        _Stage stage = testing_support::MakeValidStage();
        // The counter gives each map a terrain file of its own: t0.trn for the first, t1.trn for
        // the second.
        const std::string terrain = "cusmap\\t" + std::to_string(maps++) + ".trn";
        testing_support::SetStageName(stage.terrainFile, terrain);
        testing_support::SetStageName(stage.mapTitle, title);
        dir.Write("cusmap\\" + file, testing_support::StageBytes(stage));
        dir.Write(terrain, testing_support::TerrainFile(40, 30, 0));
    }
    // Files are m0.stg, m1.stg and so on with titles to match. Up to ten of them sort in number
    // order, so list row i holds map i.
    void WriteMaps(int count) {
        for (int i = 0; i < count; ++i) WriteMap("m" + std::to_string(i) + ".stg", "Map " + std::to_string(i));
    }
    // Returns what SetGameMenu gave: 255 while the screen stays open, 1 for OK and 2 for going
    // back.
    int Click(int x, int y) {
        const int result = ClickOn(x, y, SetGameMenu);
        clock.Advance(250);  // past the repeat of every held control
        return result;
    }
    // Held down for `passes` passes `ms` apart, then let go.
    void Hold(int x, int y, int passes, uint32_t ms) {
        PointAt(x, y, true);
        for (int i = 0; i < passes; ++i) {
            SetGameMenu();
            clock.Advance(ms);
        }
        PointAt(x, y, false);
        // One more pass with the button up lets the screen see the release, so the next press
        // counts as a new one.
        SetGameMenu();
        clock.Advance(250);
    }
    // Reads the off-screen surface, whose rows are taken as exactly 640 bytes long.
    uint8_t Pixel(int x, int y) const { return lpDDSOff2->Pixels()[static_cast<size_t>(y) * 640 + x]; }

    testing_support::TempDir dir;
    os::FakeClock clock{100'000};
    // Records message boxes, so a test can check that none was raised.
    os::MessageRecorder boxes;
    // Numbers the terrain files across all WriteMap calls of one test.
    int maps = 0;
};

// Zeta is written before Beta, so finding beta.stg chosen shows that the list is ordered and does
// not follow the order of writing.
TEST_F(SetupScreen, EnteringSetsUpOneHumanAgainstSixComputersOnTheFirstMap) {
    WriteMap("zeta.stg", "Zeta");
    WriteMap("beta.stg", "Beta");
    TitleAnimation.index.resize(3);  // the title screen's, which this screen does not keep
    // A value other than the default, to show that entering the screen clears the last game's
    // choices.
    GameSetup.moneyLevel = 2;
    InitSetGame();
    EXPECT_TRUE(TitleAnimation.index.empty());
    EXPECT_EQ(ScreenImage.header.width, 640);
    for (int s = 0; s < SetupSlotCount; ++s) {
        EXPECT_EQ(GameSetup.seats[s].colour, s + 1) << s;
        // Each seat is allied with itself and nobody else.
        for (int t = 0; t < SetupSlotCount; ++t) EXPECT_EQ(GetAllyBit(s, t), s == t ? 1 : 0) << s << " " << t;
    }
    EXPECT_EQ(std::string(GameSetup.mapFile), "beta.stg");
    EXPECT_EQ(std::string(GameSetup.mapText), "Beta 40X30");
    EXPECT_EQ(GameSetup.moneyLevel, 0);
    EXPECT_EQ(GameSetup.humanCount, 1);
    EXPECT_EQ(GameSetup.comCount, 6);
    EXPECT_EQ(ChatActive, 1);
    EXPECT_TRUE(os::TextInputOn());
    EXPECT_TRUE(boxes.Boxes().empty());

    EXPECT_EQ(SetGameMenu(), 255);
    EXPECT_EQ(SetupEditor, 1);
    EXPECT_EQ(GameSetup.dpid[0], 1);  // the player's own seat
    EXPECT_EQ(Pixel(420, 400), PictureColour);
    // The same pixel on the visible surface shows that the pass also presented its picture. This
    // surface's rows are stepped by its pitch, which need not equal the width.
    EXPECT_EQ(lpDDSPrimary->Pixels()[400 * static_cast<size_t>(lpDDSPrimary->Pitch()) + 420], PictureColour);
}

TEST_F(SetupScreen, OkLeavesTheRecordAsThePlayerSetItUp) {
    WriteMaps(3);
    InitSetGame();
    Click(590, 25);                               // the second nation
    // Taking a colour in use swaps the two: seat 0 gets 4 and slot 3 gets the 1 that seat 0 gives
    // up, hence {4, 2, 3, 1, 5, 6, 7} below.
    Click(343, 159 + 19 * 3 + 8);                 // colour 4, which slot 3 had
    Click(492 + 44 * 2 + 20, 60);                 // the least money
    Click(511 + 59 + 17, 100);                    // the computers allied
    // The count goes from six to three, which with the one human makes the four players the
    // rotation is worked out for.
    for (int i = 0; i < 3; ++i) Click(505, 136);  // three computers fewer
    Click(450, 165 + 25 * 2 + 10);                // the third map
    // With four players, seat i gets start point (i + 2) % 4 + 1, so seats 0 to 3 get 3, 4, 1 and
    // 2. The time must be set just before the OK click, since earlier clicks have moved the clock
    // on.
    clock.Set(200'006);                           // s = 200006 % 4 = 2
    EXPECT_EQ(Click(234, 456), 1);

    EXPECT_EQ(GameSetup.dpid[0], 1);
    // Computers leave no mark in dpid; only the human's seat is nonzero.
    for (int s = 1; s < SetupSlotCount; ++s) EXPECT_EQ(GameSetup.dpid[s], 0) << s;
    EXPECT_EQ(GameSetup.seats[0].nation, 1);
    EXPECT_EQ((std::array<int, 7>{GameSetup.seats[0].colour, GameSetup.seats[1].colour, GameSetup.seats[2].colour,
                                  GameSetup.seats[3].colour, GameSetup.seats[4].colour, GameSetup.seats[5].colour,
                                  GameSetup.seats[6].colour}),
              (std::array<int, 7>{4, 2, 3, 1, 5, 6, 7}));
    EXPECT_EQ(GameSetup.moneyLevel, 2);
    EXPECT_EQ(GameSetup.comAllied, 1);
    EXPECT_EQ(GameSetup.humanCount, 1);
    EXPECT_EQ(GameSetup.comCount, 3);
    EXPECT_EQ(std::string(GameSetup.mapFile), "m2.stg");
    EXPECT_EQ(std::string(GameSetup.mapText), "Map 2 40X30");
    // Four players: the first four seats, rotated by the time of the click.
    EXPECT_EQ((std::array<int, 7>{GameSetup.startPoint[0], GameSetup.startPoint[1], GameSetup.startPoint[2],
                                  GameSetup.startPoint[3], GameSetup.startPoint[4], GameSetup.startPoint[5],
                                  GameSetup.startPoint[6]}),
              (std::array<int, 7>{3, 4, 1, 2, 0, 0, 0}));
    // Seats 4 to 6 are not playing, yet they too must hold one of the two nations.
    for (int s = 1; s < SetupSlotCount; ++s)
        EXPECT_TRUE(GameSetup.seats[s].nation == 0 || GameSetup.seats[s].nation == 1);
    EXPECT_EQ(ChatActive, 0);
    EXPECT_FALSE(os::TextInputOn());
    EXPECT_EQ(SoundRequests.items[0].event, EF_TITLEBUTTON);
}

// With no map files the chosen name stays empty, which disables OK: the click gives 255 and the
// chat line stays on. Going back does not depend on a map.
TEST_F(SetupScreen, OkCannotBeClickedWithoutAMap) {
    InitSetGame();
    EXPECT_EQ(GameSetup.mapFile[0], '\0');
    EXPECT_EQ(Click(234, 456), 255);
    EXPECT_EQ(MenuItems.items[0].enabled, 0);
    EXPECT_EQ(ChatActive, 1);
    EXPECT_EQ(Click(434, 456), 2);  // back is always there
    EXPECT_EQ(ChatActive, 0);
}

TEST_F(SetupScreen, ComputersStayBetweenOneAndSixAndAHeldButtonStepsFiveTimesASecond) {
    WriteMaps(1);
    InitSetGame();
    Hold(610, 136, 5, 250);  // plus: already six
    EXPECT_EQ(GameSetup.comCount, 6);
    // Passes 250 ms apart each make a step, so five of them bring six down to one and the other
    // five must change nothing.
    Hold(505, 136, 10, 250);  // minus, held long
    EXPECT_EQ(GameSetup.comCount, 1);
    // Emptied so that the first entry checked below comes from the next hold.
    SoundRequests = {};
    Hold(610, 136, 17, 50);  // plus for 800 ms: a step at once, then one each time 200 ms have passed
    // The passes fall at 0, 50, ... 800 ms. More than 200 ms must go by between steps, so they
    // come at 0, 250, 500 and 750 ms, and 1 + 4 = 5. Stepping at exactly 200 ms would give five
    // steps and a count of 6.
    EXPECT_EQ(GameSetup.comCount, 5);
    EXPECT_EQ(SoundRequests.items[0].event, EF_MENUSELECT);
}

// The list shows five rows of 25 pixels from y = 165, and the seven maps make it scroll.
TEST_F(SetupScreen, TheMapListSelectsByRowAndStepsWithItsArrows) {
    WriteMaps(7);
    InitSetGame();
    Click(450, 165 + 25 * 3 + 10);
    EXPECT_EQ(Ui.mapSelection, 3);
    EXPECT_EQ(std::string(GameSetup.mapFile), "m3.stg");
    // Three steps go from map 3 to map 6; the passes after that must leave it on the last map.
    Hold(612, 286, 8, 101);  // down: to the last map, the rows following
    EXPECT_EQ(Ui.mapSelection, 6);
    // Map 6 on the last of five rows puts map 2 on the first: 6 - 4 = 2.
    EXPECT_EQ(Ui.mapFirstRow, 2);
    EXPECT_EQ(std::string(GameSetup.mapText), "Map 6 40X30");
    Click(450, 165 + 10);  // the first row shown is map 2 now
    EXPECT_EQ(Ui.mapSelection, 2);
    // Two steps reach map 0, and the remaining passes must not go below it.
    Hold(612, 170, 5, 101);  // up: the rows follow back to the top
    EXPECT_EQ(Ui.mapSelection, 0);
    EXPECT_EQ(Ui.mapFirstRow, 0);
    EXPECT_EQ(std::string(GameSetup.mapFile), "m0.stg");
}

TEST_F(SetupScreen, ARowBelowTheLastMapChangesNothing) {
    WriteMaps(2);
    InitSetGame();
    Click(450, 165 + 25 * 1 + 10);
    // y = 275 is in the fifth row, which is empty with two maps, so the choice stays on map 1.
    Click(450, 165 + 25 * 4 + 10);
    EXPECT_EQ(Ui.mapSelection, 1);
    EXPECT_EQ(std::string(GameSetup.mapFile), "m1.stg");
    Click(450, 165 + 25 * 1);  // the row's top edge is outside it
    Click(450, 165 + 10);
    EXPECT_EQ(Ui.mapSelection, 0);
}

// Checks single pixels at the places where each choice is marked. A chosen box must show 48 on its
// edge, and a place without a mark must still show the background picture.
TEST_F(SetupScreen, TheScreenShowsTheChoicesMade) {
    WriteMaps(1);
    InitSetGame();
    Click(343, 159 + 19 * 2 + 8);                       // colour 3
    Click(505, 136);                                    // five computers
    EXPECT_EQ(Pixel(240, 50), DefaultPlayerColour[3]);  // the player's row in its colour
    EXPECT_EQ(Pixel(481, 25), 48);                      // the first nation outlined
    EXPECT_EQ(Pixel(556, 25), PictureColour);
    EXPECT_EQ(Pixel(327, 200), 48);                      // colour 3's box
    EXPECT_EQ(Pixel(492, 60), 48);                       // money level 0
    EXPECT_EQ(Pixel(511, 100), 48);                      // computers not allied
    // The markers start at x = 519 and are 15 apart, so index 4 is the fifth. The first 136 is the
    // row, the second the colour expected there.
    EXPECT_EQ(Pixel(519 + 15 * 4, 136), 136);            // the fifth computer
    EXPECT_EQ(Pixel(519 + 15 * 5, 136), PictureColour);  // no sixth
    EXPECT_EQ(Pixel(240, 50 + 34), PictureColour);       // nobody in the second row
}

// Calls DecideSeats directly, so the seats and the time can be set without going through the
// screen.
TEST_F(SetupScreen, SeatsThatPlayTakeTheStartPointsInARotation) {
    struct Case {
        const char* what;
        std::array<int32_t, 7> dpid;
        int humans, computers;
        uint32_t time;
        std::array<int, 7> starts;
    };
    // The rotation is the time modulo the number of players. For seven players at time 10 it is 3,
    // so seat 0 gets point 4 and seat 4 wraps round to 1. With players in seats 0 and 3 only, 5 %
    // 2 = 1 gives them 2 and 1, and the empty seats between get 0.
    for (const Case& c : std::vector<Case>{
             {"skirmish, two players", {1, 0, 0, 0, 0, 0, 0}, 1, 1, 7, {2, 1, 0, 0, 0, 0, 0}},
             {"skirmish, seven players", {1, 0, 0, 0, 0, 0, 0}, 1, 6, 10, {4, 5, 6, 7, 1, 2, 3}},
             // A guest who left freed seat 1: the computer takes the first
             // empty seat, and every seat that plays gets a start point.
             {"players in seats 0 and 2", {11, 0, 12, 0, 0, 0, 0}, 2, 1, 4, {2, 3, 1, 0, 0, 0, 0}},
             {"no computers", {11, 0, 0, 12, 0, 0, 0}, 2, 0, 5, {2, 0, 0, 1, 0, 0, 0}},
         }) {
        GameSetup = {};
        std::copy(c.dpid.begin(), c.dpid.end(), GameSetup.dpid);
        GameSetup.humanCount = static_cast<int16_t>(c.humans);
        GameSetup.comCount = static_cast<int16_t>(c.computers);
        for (auto& seat : GameSetup.seats) seat.nation = 7;  // not a nation: shows which seats were given one
        DecideSeats(c.time);
        for (int s = 0; s < SetupSlotCount; ++s) {
            EXPECT_EQ(GameSetup.startPoint[s], c.starts[s]) << c.what << " seat " << s;
            // Only seats without a dpid are given a nation, whether or not a computer ends up in
            // them.
            if (c.dpid[s] != 0)
                EXPECT_EQ(GameSetup.seats[s].nation, 7) << c.what << " seat " << s;  // a player's own choice
            else
                EXPECT_TRUE(GameSetup.seats[s].nation == 0 || GameSetup.seats[s].nation == 1) << c.what << " " << s;
        }
    }
}

TEST_F(SetupScreen, TheNationsOfTheComputersArePickedOnceFromTheTime) {
    std::set<std::array<int16_t, 6>> seen;
    for (uint32_t time = 1000; time < 1040; ++time) {
        GameSetup = {};
        // Marks seat 0 as a person's, so the picks compared are those of seats 1 to 6, stored at
        // indexes 0 to 5.
        GameSetup.dpid[0] = 1;
        DecideSeats(time);
        std::array<int16_t, 6> nations{};
        for (int s = 1; s < SetupSlotCount; ++s) nations[static_cast<size_t>(s - 1)] = GameSetup.seats[s].nation;
        DecideSeats(time);  // the same time picks the same
        for (int s = 1; s < SetupSlotCount; ++s)
            EXPECT_EQ(GameSetup.seats[s].nation, nations[static_cast<size_t>(s - 1)]);
        seen.insert(nations);
    }
    // Six seats with two nations allow 64 combinations; the forty times tried must give at least
    // eleven different ones.
    EXPECT_GT(seen.size(), 10u);  // and the picks vary with it
}

TEST_F(SetupScreen, WithoutASessionTheFirstSeatIsTheUser) {
    // Fills every byte, leaving no terminator, so a name that is not rewritten shows up in the
    // checks.
    for (auto& name : PlayerNames) name.fill('x');
    ReadPlayerNames();
    const std::string user = os::Utf8ToCp949(os::UserName());
    // The limit counts CP949 bytes, not characters: 14 still fit, while 15 or an empty name give
    // "unknown".
    const std::string want = user.empty() || user.size() > 14 ? "unknown" : user;
    EXPECT_EQ(std::string(NetworkName(0)), want);
    for (int s = 1; s < SetupSlotCount; ++s) EXPECT_EQ(NetworkName(s), "") << s;
}

// This machine a guest of a host the test speaks for over the fake session.
class Lobby : public SetupScreen {
  protected:
    // The base set-up comes first because it selects a skirmish; the two flags are then turned to
    // a network game before InitSetGame runs.
    void SetUp() override {
        SetupScreen::SetUp();
        WriteMap("m0.stg", "Map 0");
        host = hub.Join("host");
        BeginMulti(hub.Join("me"));
        SkirmishGame = 0;
        NetGame = 1;
        InitSetGame();
    }
    // The session is closed and the network flag cleared before the base puts back the rest of the
    // state.
    void TearDown() override {
        CloseMulti();
        ResetNetState();
        NetGame = 0;
        SetupScreen::TearDown();
    }
    // The host seats itself in slot 0 and this machine in slot 1.
    void HostSetup(const char* map) {
        GameSetupRecord setup{};
        setup.messageType = NET_SETUP;
        for (int s = 0; s < SetupSlotCount; ++s) setup.seats[s] = {0, static_cast<int16_t>(s + 1)};
        // In a network game the seats hold session ids, and the guest learns its own slot by
        // finding its id among them.
        setup.dpid[0] = host->OwnId();
        setup.dpid[1] = Net.MultiSession.ownId;
        setup.humanCount = 2;
        std::snprintf(setup.mapFile, sizeof setup.mapFile, "%s", map);
        host->Send(NetBytes(setup));
    }
    // What the host was sent, without the session's own notices.
    std::vector<NetRequestMessage> Requests() {
        // Empties the host's queue, so a second call returns only what arrived since. Messages are
        // picked by their size, after those with sender 0 are dropped.
        std::vector<NetRequestMessage> got;
        while (auto m = host->Receive())
            if (m->sender != 0 && m->bytes.size() == sizeof(NetRequestMessage))
                got.push_back(ReadNetMessage<NetRequestMessage>(m->bytes));
        return got;
    }

    // Declared before the host's session, which came from it, so that it is destroyed after it.
    testing_support::FakeHub hub;
    std::unique_ptr<os::NetSession> host;
};

// A guest's clicks change nothing locally: each becomes a request to the host, and GameSetup waits
// for the host's answer. The start message then gives the same result, 1, that OK gives in a
// skirmish.
TEST_F(Lobby, AGuestAsksTheHostAndStartsWhenSeatedAndToldTo) {
    PointAt(5, 470, false);
    HostSetup("m0.stg");
    EXPECT_EQ(SetGameMenu(), 255);
    EXPECT_EQ(WorldRecord.ownSlot, 1);
    EXPECT_EQ(SetupEditor, 0);
    Click(590, 25);   // the second nation
    Click(340, 205);  // colour 3
    Click(280, 50);   // allied with the host in slot 0
    // After the kind of request come the guest's own slot, 1, and what it asks for: nation 1,
    // colour 3, and an alliance with slot 0.
    std::vector<NetRequestMessage> want = {
        {NET_REQUEST, REQ_NATION, 1, 1}, {NET_REQUEST, REQ_COLOR, 1, 3}, {NET_REQUEST, REQ_ALLY, 1, 0}};
    const std::vector<NetRequestMessage> got = Requests();
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) EXPECT_EQ(std::memcmp(&got[i], &want[i], sizeof want[i]), 0) << i;
    EXPECT_EQ(GameSetup.seats[1].nation, 0);  // until the host says so
    host->Send(std::vector<uint8_t>{NET_START, 0, 0, 0});
    EXPECT_EQ(SetGameMenu(), 1);
}

TEST_F(Lobby, AGuestToldToStartBeforeItIsSeatedWaits) {
    PointAt(5, 470, false);
    host->Send(std::vector<uint8_t>{NET_START, 0, 0, 0});
    // Two passes, so that neither the one that reads the message nor the one after it starts the
    // game.
    EXPECT_EQ(SetGameMenu(), 255);
    EXPECT_EQ(SetGameMenu(), 255);
}

// The host names a map that is not in this machine's folder, and the pass that learns of it
// returns 2, the result of the back button.
TEST_F(Lobby, AGuestWithoutTheHostsMapGoesBackToTheTitle) {
    HostSetup("elsewhere.stg");
    PointAt(5, 470, false);
    EXPECT_EQ(SetGameMenu(), 2);
}

}  // namespace
