#include "app/game_frame.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "app/main.h"
#include "app/states.h"
#include "kinds/shots/projectiles.h"
#include "os/clock.h"
#include "os/message_box.h"
#include "platform/mouse_queue.h"
#include "platform/sound.h"
#include "tests/support/fixtures.h"
#include "tests/support/test_kinds.h"
#include "world/game/reset_game.h"
#include "world/map/deco.h"
#include "world/map/fog.h"
#include "world/map/map_layers.h"
#include "world/objects/char_table.h"
#include "world/record/frame_input.h"
#include "world/record/game_options.h"
#include "world/record/random.h"
#include "world/record/record_state.h"
#include "world/record/screen_layout.h"
#include "world/record/stage.h"
#include "world/record/status_line.h"
#include "world/record/world.h"

using Box = os::MessageRecorder::Box;

namespace {

std::vector<std::string> Log;

// An object that writes what it is asked to do into the log, and can ask to
// be freed or make a new object when it acts.
class RecordingChar final : public _Char {
  public:
    RecordingChar(int newId, int cellX, int cellY, int player, int32_t kindNumber = KIND_FOOTMAN)
        : _Char(newId, cellX, cellY, player) {
        kind = kindNumber;
        maxHp = hp = 100;
        CountIn();
    }
    int Act() override {
        Log.push_back("act " + std::to_string(id));
        seenFrame = World.frame;
        seenRandom = FrameRandom;
        seenMiniMapOk = World.miniMapOk;
        if (spawn != 0) {
            CharTable[spawn] = std::make_unique<RecordingChar>(spawn, x, y, owner);
            spawn = 0;
        }
        return freeMe ? 0 : 1;
    }
    int LookAround() override {
        Log.push_back("look " + std::to_string(id));
        return 1;
    }
    int Draw() override {
        Log.push_back("draw " + std::to_string(id));
        return 1;
    }

    bool freeMe = false;
    int spawn = 0;  // the id of the object to make on the next tick
    uint32_t seenFrame = 0;
    int32_t seenRandom = 0;
    int32_t seenMiniMapOk = -1;
};

class RecordingDeco final : public _Deco {
  public:
    RecordingDeco(int atSlot, int cellX, int cellY) : _Deco(atSlot, cellX, cellY) {}
    void Draw() override { Log.push_back("deco " + std::to_string(slot)); }
    int EndFrame() override {
        Log.push_back("deco end " + std::to_string(slot));
        return 1;
    }
};

RecordingChar& Place(int id, int x, int y, int32_t kind = KIND_FOOTMAN) {
    CharTable[id] = std::make_unique<RecordingChar>(id, x, y, 1, kind);
    return static_cast<RecordingChar&>(*CharTable[id]);
}

void PlaceDeco(int slot, int x, int y) {
    DecoTable.used[slot] = 1;
    DecoTable.deco[slot] = std::make_unique<RecordingDeco>(slot, x, y);
    SetDecoCell(slot, x, y);
}

class GameFrameTest : public testing_support::CharFixture {
  protected:
    void SetUp() override {
        CharFixture::SetUp();
        testing_support::OpenMemoryScreen();
        ResetGame();
        SetScreenLayout(1);  // the whole 20 x 15 map in view
        Log.clear();
        FrameMark = 0;
        DrawSkip = 0;
        ResetAppState();
        GameSpeed = 5;
        CurStage = 0;
        EventMouseX = EventMouseY = 300;  // away from the scrolling edges
    }
    void TearDown() override {
        DeleteAllDecos();
        ClearDecoFlags();
        CharFixture::TearDown();
        testing_support::ResetDisplayGlobals();
        CurState = ST_LOGO_MOVIE;
        CurStage = 0;
        CampaignFinished = 0;
        World.Reset();
    }
    // A logic frame that is due at once.
    void LogicFrameNow() {
        FrameMark = clock.Now() - 35;
        GameLogic();
    }
    os::FakeClock clock{100'000};
    os::MessageRecorder boxes;
};

TEST_F(GameFrameTest, ALogicFrameRunsItsStepsInOrder) {
    // The first draw of a game is 65411, which picks id 65411 % 600 = 11.
    RecordingChar& looker = Place(11, 1, 1);
    looker.flags |= CF_LOOKS_AROUND;
    RecordingChar& spawner = Place(5, 2, 1);
    spawner.spawn = 20;
    Place(7, 3, 1).freeMe = true;
    RecordingChar& after = Place(9, 4, 1);
    PlaceDeco(1, 8, 8);
    World.miniMapOk = 1;
    World.viewX = -3;  // clamped before anything acts

    LogicFrameNow();

    EXPECT_EQ(Log, (std::vector<std::string>{"look 11", "act 11", "act 5", "act 7", "act 9", "act 20", "deco end 1"}));
    EXPECT_EQ(World.frame, 1u);
    EXPECT_EQ(after.seenFrame, 1u);
    EXPECT_EQ(after.seenRandom, 65411);
    EXPECT_EQ(FrameRandom, 65411);
    EXPECT_EQ(WorldRecord.previousFrameRandom, 0);
    EXPECT_EQ(after.seenMiniMapOk, 0);
    EXPECT_EQ(World.viewX, 0);
    // The freed object is gone and the order closed up behind it.
    EXPECT_EQ(CharEntry(7), nullptr);
    EXPECT_EQ((std::array{World.updateOrder[0], World.updateOrder[1], World.updateOrder[2], World.updateOrder[3],
                          World.updateOrder[4]}),
              (std::array<int16_t, 5>{11, 5, 9, 20, 0}));
}

TEST_F(GameFrameTest, OnlyAnIdleObjectThatLooksAroundIsAsked) {
    struct Case {
        const char* what;
        int32_t flags;
        int32_t action;
        bool asked;
    };
    for (auto [what, flags, action, asked] : std::to_array<Case>({
             {"idle and looking", CF_LOOKS_AROUND, ACTION_IDLE, true},
             {"busy", CF_LOOKS_AROUND, ACTION_MOVE, false},
             {"never looks", 0, ACTION_IDLE, false},
         })) {
        ClearCharTable();
        World.Reset();
        ResetRandom();
        FrameRandom = 0;
        Log.clear();
        RecordingChar& object = Place(11, 1, 1);
        object.flags = flags;
        object.action = action;
        LogicFrameNow();
        EXPECT_EQ(!Log.empty() && Log.front() == "look 11", asked) << what;
    }
}

TEST_F(GameFrameTest, AnEarlyFrameWaitsOutItsPeriodAtEachSpeed) {
    for (auto [speed, period] : std::to_array<std::array<int, 2>>({{0, 55}, {5, 35}, {8, 24}, {10, 20}})) {
        GameSpeed = speed;
        FrameMark = clock.Now();  // the previous frame was due just now
        const uint32_t start = clock.Now();
        GameLogic();
        EXPECT_EQ(clock.Now() - start, static_cast<uint32_t>(period)) << speed;
        EXPECT_EQ(FrameMark, start + static_cast<uint32_t>(period)) << speed;
        EXPECT_EQ(DrawSkip, 0) << speed;
    }
}

TEST_F(GameFrameTest, TheGameClockCountsSecondsOfTheRealClock) {
    App.clockReference = clock.Now();
    LogicFrameNow();
    EXPECT_EQ(App.gameStartTime, 100'000u);  // taken while the frame counter was 0
    EXPECT_EQ(World.clockSeconds, 0);
    clock.Advance(1001);
    LogicFrameNow();
    EXPECT_EQ(World.clockSeconds, 1);
    EXPECT_EQ(App.clockReference, clock.Now());
    EXPECT_EQ(App.gameStartTime, 100'000u);
}

TEST_F(GameFrameTest, TheWorldIsDrawnInItsLayers) {
    int16_t* fog = World.FogMap[World.localPlayer];
    for (int x = 0; x < 6; ++x) fog[CellIndex(x, 1)] = 0;  // row 1 explored up to column 5
    fog[CellIndex(5, 1)] = FogUnexplored;
    Place(30, 9, 9, KIND_TREASURE);  // drawn first, explored or not
    Place(31, 2, 1);
    SetGroundChar(31, 2, 1);
    Place(32, 5, 1);  // on the ground of an unexplored cell: not drawn
    SetGroundChar(32, 5, 1);
    Place(33, 5, 1);  // flying over it: drawn
    SetAirChar(33, 5, 1);
    Place(34, 4, 1);  // a mine under a ground object
    SetMineChar(34, 4, 1);
    Place(35, 4, 1);
    SetGroundChar(35, 4, 1);
    PlaceDeco(1, 3, 1);
    PlaceDeco(2, 1, 2);

    GameDraw();

    EXPECT_EQ(Log,
              (std::vector<std::string>{"draw 30", "draw 31", "deco 1", "draw 34", "draw 35", "deco 2", "draw 33"}));
}

TEST_F(GameFrameTest, ALateFrameDrawsNothingButTheWorldStillMoves) {
    Place(31, 2, 1);
    SetGroundChar(31, 2, 1);
    World.FogMap[World.localPlayer][CellIndex(2, 1)] = 0;
    DrawSkip = 1;
    std::fill(lpDDSOff2->Pixels().begin(), lpDDSOff2->Pixels().end(), uint8_t{7});
    std::fill(lpDDSPrimary->Pixels().begin(), lpDDSPrimary->Pixels().end(), uint8_t{9});
    GameDraw();
    World.pathCount = 4;
    StatusLine.framesLeft = 10;
    World.frame = 1;  // not a frame that asks for the result
    Game();
    EXPECT_TRUE(Log.empty());
    EXPECT_EQ(lpDDSPrimary->Pixels()[300 * 640 + 400], 9);  // the last picture stays on the screen
    EXPECT_EQ(StatusLine.framesLeft, 10);                   // the texts were not drawn either
    EXPECT_EQ(World.pathCount, 0);                          // the search budget is new every frame
}

TEST_F(GameFrameTest, TheMessageLineCountsDownWhileItIsShown) {
    SetStatusLine(0, "hello");
    EXPECT_EQ(StatusLine.framesLeft, 100);
    EXPECT_EQ(std::string(StatusLine.text.data()), "hello");
    for (int i = 0; i < 3; ++i) Game();
    EXPECT_EQ(StatusLine.framesLeft, 97);
    SetStatusLine(World.localPlayer + 1, "not ours");
    EXPECT_EQ(std::string(StatusLine.text.data()), "hello");
    EXPECT_EQ(StatusLine.framesLeft, 97);
}

TEST_F(GameFrameTest, ThePlayerListGoesOffWhenItsTimeIsUp) {
    PlayerListOn = 1;
    WorldRecord.playerListFrames = 2;
    Game();
    EXPECT_EQ((std::array{PlayerListOn, WorldRecord.playerListFrames}), (std::array{1, 1}));
    Game();  // the last frame it shows
    EXPECT_EQ(PlayerListOn, 0);
    Game();
    EXPECT_EQ(WorldRecord.playerListFrames, 0);
}

TEST_F(GameFrameTest, APresentedFrameShowsTheOffScreenPictureRaisedWhileItShakes) {
    auto off = lpDDSOff2->Pixels();
    for (int y = 0; y < 480; ++y) std::fill_n(off.begin() + y * 640, 640, static_cast<uint8_t>(y % 200));
    const auto presentedRow = [&](int y) { return lpDDSPrimary->Pixels()[static_cast<size_t>(y) * 640 + 320]; };
    World.shake = 0;
    Game();
    EXPECT_EQ(presentedRow(10), 10);
    World.StartShake(1);  // the counter is 1 after this frame's tick: 4 rows higher
    Game();
    EXPECT_EQ(presentedRow(10), 14);
    EXPECT_EQ(presentedRow(0), 4);
}

TEST_F(GameFrameTest, WinningOrLosingEndsTheGameAndMovesTheCampaignOn) {
    struct Case {
        int result;
        int stage;
        int nextStage;
        int finished;
        int state;
        std::vector<Box> boxes;
    };
    // No picture files here; a missing defeat picture is not reported. With
    // no sound device a sound is never an error.
    const std::vector<Box> won{{"29457395", "412374"}};
    const std::vector<Box> lost{};
    for (const auto& c : std::vector<Case>({
             {1, 5, 6, 0, ST_WIN, won},
             {1, 13, 1, 1, ST_WIN, won},   // the last stage of the first campaign
             {1, 20, 14, 1, ST_WIN, won},  // and of the second
             {1, 0, 0, 0, ST_WIN, won},    // a set-up game stays one
             {-1, 5, 5, 0, ST_LOSE, lost},
         })) {
        boxes.Clear();
        CampaignFinished = 0;
        CurStage = c.stage;
        CurState = ST_GAME_PRESENT;
        Place(31, 2, 1);
        SetArrow(16, 16, 300, 200, 31, 10, LAYER_GROUND);
        World.result = c.result;
        World.frame = 3;  // the result set, not asked for, and no stage event due
        Game();
        EXPECT_EQ(CurStage, c.nextStage) << c.stage;
        EXPECT_EQ(CampaignFinished, c.finished) << c.stage;
        EXPECT_EQ(CurState, c.state) << c.stage;
        EXPECT_EQ(CharEntry(31), nullptr) << c.stage;
        EXPECT_EQ(CountProjectiles(), 0) << c.stage;  // projectiles go with the objects
        EXPECT_EQ(ResultTime, clock.Now());
        EXPECT_EQ(boxes.Boxes(), c.boxes) << c.stage;
    }
}

TEST_F(GameFrameTest, TheThreeGameStatesFollowEachOtherUntilTheFrameChangesTheState) {
    CurState = ST_GAME_LOGIC;
    FrameMark = clock.Now() - 35;
    std::vector<int> states;
    for (int pass = 0; pass < 4; ++pass) {
        RunState();
        states.push_back(CurState);
    }
    EXPECT_EQ(states, (std::vector<int>{ST_GAME_DRAW, ST_GAME_PRESENT, ST_GAME_LOGIC, ST_GAME_DRAW}));
    EXPECT_EQ(World.frame, 2u);
    World.result = -1;  // decided during the frame: the result state wins
    RunState();
    RunState();
    EXPECT_EQ(CurState, ST_LOSE);
}

TEST_F(GameFrameTest, EachPassTakesOneMouseEvent) {
    PushMouseEvent(true, 1, -1, 40, 50);
    PushMouseEvent(true, -1, 1, 60, 70);
    EventLeft = EventRight = 0;
    FrameMark = clock.Now() - 35;
    GameFrame(0);
    EXPECT_EQ((std::array{EventLeft, EventRight, EventMouseX, EventMouseY}), (std::array{1, 0, 40, 50}));
    GameFrame(1);
    EXPECT_EQ((std::array{EventLeft, EventRight, EventMouseX, EventMouseY}), (std::array{1, 1, 60, 70}));
    GameFrame(2);  // nothing queued: the last state stands
    EXPECT_EQ((std::array{EventLeft, EventRight, EventMouseX, EventMouseY}), (std::array{1, 1, 60, 70}));
}

}  // namespace

namespace {

// The stage's rule is asked on every 200th frame: the game is won at the
// first such frame after the last enemy that could fight is gone.
TEST_F(GameFrameTest, TheGameIsWonOnTheNextTwoHundredthFrameAfterTheLastEnemyFalls) {
    using testing_support::MakeTestChar;
    for (int p : {1, 3}) Stage.players[p].allyMask = Stage.players[p].ownBit;
    MakeTestChar(KIND_ARCHER, 1, 1, 1, CF_CAN_ATTACK);
    const int enemy = MakeTestChar(KIND_FOOTMAN, 8, 8, 3, CF_CAN_ATTACK);
    CurState = ST_GAME_PRESENT;
    World.frame = 200;
    Game();
    EXPECT_EQ(World.result, 0);
    CharEntry(enemy)->hp = 0;
    for (World.frame = 201; World.frame < 400; ++World.frame) {
        Game();
        ASSERT_EQ(World.result, 0) << World.frame;
    }
    Game();
    EXPECT_EQ(CurState, ST_WIN);
}

}  // namespace
