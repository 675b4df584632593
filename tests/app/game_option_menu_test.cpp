/*
 * Drives the in-game menu and its options dialog the way the game does: Esc goes through the
 * window procedure, and the mouse is set before each GameOptionMenu call, one call being one pass.
 * An item is chosen by a press in one pass and a release in the next, so the two must follow each
 * other. The tests then check the answer and the globals the choice changed. Here an answer of 1
 * comes with a change of CurState, 2 with a pass the menu keeps for itself, and 0 with a pass left
 * to the game, as when the menu is closed or a network game runs on beneath it.
 */
#include "app/game_option_menu.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "app/game_frame.h"
#include "app/main.h"
#include "app/states.h"
#include "kinds/shots/effects.h"
#include "os/clock.h"
#include "os/message_box.h"
#include "platform/fst_image.h"
#include "platform/mouse_queue.h"
#include "platform/music.h"
#include "platform/paths.h"
#include "platform/sound.h"
#include "platform/sprite_set.h"
#include "platform/text_table.h"
#include "tests/support/fixtures.h"
#include "tests/support/sound_fixtures.h"
#include "tests/support/temp_files.h"
#include "tests/support/test_kinds.h"
#include "tests/ui/screen_fixtures.h"
#include "ui/menu.h"
#include "ui/setup_screen.h"
#include "ui/ui_state.h"
#include "world/game/reset_game.h"
#include "world/map/deco.h"
#include "world/objects/char_factory.h"
#include "world/objects/char_table.h"
#include "world/record/frame_input.h"
#include "world/record/game_options.h"
#include "world/record/net_game.h"
#include "world/record/screen_layout.h"
#include "world/record/stage.h"
#include "world/record/status_line.h"
#include "world/record/world.h"

namespace {

using testing_support::PointAt;

// Where item `i` of the menu is clicked, for a menu of `count` items.
int ItemY(int count, int i) { return (480 - 40 * count) / 2 + 40 * i + 16; }

// Each test starts in a skirmish with the menu closed and the mouse released away from the items.
// A test for another kind of game sets NetGame, CurStage and SkirmishGame itself before it opens
// the menu.
class InGameMenuChoice : public testing_support::CharFixture {
  protected:
    void SetUp() override {
        CharFixture::SetUp();
        testing_support::OpenMemoryScreen();
        testing_support::NameLabelCells();
        ResetGame();
        SetScreenLayout(1);
        ResetAppState();
        ResetUiState();
        // The menu remembers a press from one pass to the next, so one left by an earlier test
        // could turn the first release here into a choice.
        ResetMenuPress();
        FrameMark = 0;
        CurStage = 0;
        NetGame = 0;
        // The kind of game decides how many items there are: 5 in a skirmish, 7 in a campaign
        // stage and 3 in a network game. The menu is centred, so the count given to Choose must
        // match or the click lands elsewhere.
        SkirmishGame = 1;
        InGameMenuOpen = 0;
        CurState = ST_GAME_LOGIC;
        EventMouseX = EventMouseY = 300;  // away from the scrolling edges
        PointAt(5, 5, false);
        window = os::Window::Create({"QEL+", nullptr, true});
    }
    void TearDown() override {
        DeleteAllDecos();
        DeleteAllEffects();
        ClearDecoFlags();
        CharFixture::TearDown();
        testing_support::ResetDisplayGlobals();
        TextTable.fill('\0');
        InGameMenuOpen = OptionsOpen = 0;
        ResetUiState();
        CurState = ST_LOGO_MOVIE;
        // Quitting changes FadeNextState and going back to the title sets SkipCdNotify, so both
        // are put back here along with the kind of game.
        FadeNextState = ST_TITLE;
        CurStage = 0;
        NetGame = 0;
        SkirmishGame = 0;
        SkipCdNotify = 0;
        ClearMouseQueue();
        os::ClearMessageQueue();
        World.Reset();
    }
    void Esc() { MainWndProc(*window, os::Msg::KeyDown, os::vk::Escape, 0); }
    // A press and a release on item `i`, one pass of the menu each: the
    // answer of the second.
    int Choose(int count, int i) {
        // For item 3 of 5 the click is at (480 - 200) / 2 + 120 + 16 = 276. The release must be on
        // the same item as the press.
        PointAt(300, ItemY(count, i), true);
        GameOptionMenu();
        PointAt(300, ItemY(count, i), false);
        return GameOptionMenu();
    }
    // A game with something in every pool.
    void Populate() {
        // Something is put in each pool first, because a check that the pools are empty proves
        // nothing if they never held anything. A failed ASSERT leaves only this helper, and the
        // calling test goes on.
        testing_support::MakeTestChar(KIND_FOOTMAN, 3, 3, 1);
        testing_support::MakeTestChar(KIND_FOOTMAN, 5, 3, 2);
        ASSERT_EQ(CreateDeco(50, 1, 8, 8), 1);
        ASSERT_EQ(SetSmoke(100, 100), 1);
        // Two sprite sets are marked as loaded because leaving a game treats them differently: the
        // farmer's is dropped and the mouse pointer's is kept.
        testing_support::MakeSolidSpriteSet(SPR_FARMER, 4, 4, 0, 0, 0);
        SpriteLoaded[SPR_FARMER] = 1;
        testing_support::MakeSolidSpriteSet(SPR_MOUSE, 4, 4, 0, 0, 0);
        SpriteLoaded[SPR_MOUSE] = 1;
    }
    static int LiveObjects() {
        int n = 0;
        // Ids start at 1, since 0 stands for no object.
        for (int id = 1; id < CharCapacity; ++id) n += CharEntry(id) != nullptr;
        return n;
    }
    static bool PoolsEmpty() {
        for (int s = 0; s < DecoSlotCount; ++s)
            if (DecoTable.used[s]) return false;
        for (int s = 0; s < EffectSlotCount; ++s)
            if (EffectPool.used[s]) return false;
        return true;
    }
    os::FakeClock clock{100'000};
    os::MessageRecorder boxes;
    std::unique_ptr<os::Window> window;
};

TEST_F(InGameMenuChoice, EscStopsTheFrameCounterUntilTheMenuCloses) {
    FrameMark = clock.Now() - 35;
    auto passes = [](int n) {
        for (int i = 0; i < n; ++i) RunState();
    };
    // Three passes make one frame (logic, draw, present), so 6 passes count two frames.
    passes(6);
    EXPECT_EQ(World.frame, 2u);
    Esc();
    ASSERT_EQ(InGameMenuOpen, 1);
    clock.Advance(1000);  // however long it stays open
    // Nine passes would add three frames if the game were running. The second spent waiting is not
    // made up afterwards either: the 6 passes after closing add just two frames.
    passes(9);
    EXPECT_EQ(World.frame, 2u);
    EXPECT_TRUE(InGameState(CurState));
    Esc();
    passes(6);
    EXPECT_EQ(World.frame, 4u);
}

TEST_F(InGameMenuChoice, BackToTheTitleFreesTheGame) {
    Populate();
    InGameMenuOpen = 1;
    // A click still queued when the game is left must not reach the title screen, so the queue has
    // to be empty at the end.
    PushMouseEvent(true, 1, 0, 5, 5);
    EXPECT_EQ(Choose(5, 3), 1);
    EXPECT_EQ(CurState, ST_TITLE);
    EXPECT_EQ(LiveObjects(), 0);
    EXPECT_TRUE(PoolsEmpty());
    EXPECT_EQ(SpriteLoaded[SPR_FARMER], 0);
    EXPECT_EQ(SpriteLoaded[SPR_MOUSE], 1);  // the interface keeps its pictures
    EXPECT_EQ((std::array{InGameMenuOpen, SkirmishGame, NetGame, SkipCdNotify}), (std::array{0, 0, 0, 1}));
    EXPECT_EQ(MouseQueue.count, 0);
}

TEST_F(InGameMenuChoice, QuitFadesOutWithTheObjectsFreed) {
    Populate();
    InGameMenuOpen = 1;
    EXPECT_EQ(Choose(5, 4), 1);
    // The program does not quit at once: the fade runs first and then moves to ST_QUIT, but the
    // objects are already gone when it begins.
    EXPECT_EQ((std::pair{CurState, FadeNextState}), (std::pair{static_cast<int>(ST_FADE), static_cast<int>(ST_QUIT)}));
    EXPECT_EQ(LiveObjects(), 0);
    EXPECT_TRUE(PoolsEmpty());
    EXPECT_EQ(InGameMenuOpen, 0);
}

// Save and load open the slot screen over the game, which stays as it is
// until a slot is chosen there.
TEST_F(InGameMenuChoice, SaveAndLoadOpenTheSlotScreenAndKeepTheGame) {
    struct Case {
        const char* what;
        int stage, count, item;
        int state;
    };
    for (auto [what, stage, count, item, state] : std::to_array<Case>({
             {"skirmish: save", 0, 5, 0, ST_GAME_SAVE},
             {"skirmish: load", 0, 5, 1, ST_GAME_LOAD},
             {"campaign: save", 4, 7, 0, ST_GAME_SAVE},
             {"campaign: load", 4, 7, 1, ST_GAME_LOAD},
         })) {
        Populate();
        // The case before has changed the state and closed the menu, so each case sets them all
        // again. Stage 0 stands for a skirmish, any other for the campaign.
        NetGame = 0;
        CurStage = stage;
        SkirmishGame = stage == 0;
        InGameMenuOpen = 1;
        CurState = ST_GAME_DRAW;
        EXPECT_EQ(Choose(count, item), 1) << what;
        EXPECT_EQ(InGameMenuOpen, 0) << what;
        EXPECT_EQ(CurState, state) << what;
        EXPECT_EQ(LiveObjects(), 2) << what;
        // The next case populates the game again, and its count of 2 holds only if these objects
        // are gone.
        ClearCharTable();
        DeleteAllDecos();
        DeleteAllEffects();
    }
}

TEST_F(InGameMenuChoice, WhatIsNotThereOrNotForThisGameIsNothingChosen) {
    struct Case {
        const char* what;
        int netGame, stage, count, item;
        int result;
    };
    for (auto [what, netGame, stage, count, item, result] : std::to_array<Case>({
             {"below the items", 0, 0, 7, 6, 2},
         })) {
        Populate();
        NetGame = netGame;
        CurStage = stage;
        SkirmishGame = stage == 0 && netGame == 0;
        InGameMenuOpen = 1;
        CurState = ST_GAME_DRAW;
        // The click is worked out for 7 items but the skirmish has 5. It falls at 100 + 240 + 16 =
        // 356, below the real menu, which ends at 140 + 200 = 340.
        EXPECT_EQ(Choose(count, item), result) << what;
        EXPECT_EQ(InGameMenuOpen, 1) << what;
        EXPECT_EQ(CurState, ST_GAME_DRAW) << what;
        EXPECT_EQ(LiveObjects(), 2) << what;
        ClearCharTable();
        DeleteAllDecos();
        DeleteAllEffects();
    }
}

// A picture file of w x h pixels of one colour.
std::vector<uint8_t> FstBytes(int32_t w, int32_t h, uint8_t colour) {
    // The layout is a 52-byte header with the width at offset 4 and the height at offset 8, then
    // one byte for each pixel. The remaining header bytes simply hold the colour too.
    std::vector<uint8_t> bytes(52 + static_cast<size_t>(w) * h, colour);
    std::memcpy(bytes.data() + 4, &w, 4);
    std::memcpy(bytes.data() + 8, &h, 4);
    return bytes;
}

TEST_F(InGameMenuChoice, TheOptionsItemOpensTheDialogOnTheSettingsAndItsPicture) {
    testing_support::TempDir data;
    DataPath = data.Prefix();
    // The two pictures differ in size, so the width found later tells which one was loaded: 400
    // for a local game, 320 for a network game.
    data.Write("fst\\option1.fst", FstBytes(400, 280, 7));
    data.Write("fst\\option2.fst", FstBytes(320, 200, 8));
    struct Case {
        const char* what;
        int netGame, stage, count, item;
        int result;
        int pictureWidth;
    };
    for (auto [what, netGame, stage, count, item, result, pictureWidth] : std::to_array<Case>({
             {"skirmish", 0, 0, 5, 2, 2, 400},
             {"campaign", 0, 4, 7, 3, 2, 400},
             {"network", 1, 0, 3, 0, 0, 320},  // the world runs on under the menu
         })) {
        NetGame = netGame;
        CurStage = stage;
        SkirmishGame = stage == 0 && netGame == 0;
        // The dialog must take its values from the settings, so these differ from the usual 5 and
        // 1.
        GameSpeed = 8;
        ScrollSpeed = 2;
        InGameMenuOpen = 1;
        CurState = ST_GAME_DRAW;
        EXPECT_EQ(Choose(count, item), result) << what;
        EXPECT_EQ((std::array{InGameMenuOpen, OptionsOpen}), (std::array{1, 1})) << what;
        EXPECT_EQ((std::array{Ui.options.gameSpeed, Ui.options.scrollSpeed, Ui.options.volume}),
                  (std::array{8, 2, SoundVolume / 10}))
            << what;
        EXPECT_EQ(Ui.optionImage.header.width, pictureWidth) << what;
        // From now on the passes are the dialog's, until Cancel closes it.
        const int a = (640 - pictureWidth) / 2, b = (480 - Ui.optionImage.header.height) / 2;
        PushMouseEvent(true, 1, 0, 5, 5);
        // Cancel is placed from the corner of the centred picture. At 400 x 280 the corner is
        // (120, 100) and the click (394, 346); at 320 x 200 they are (160, 140) and (434, 386).
        PointAt(a + 210 + 64, b + 230 + 16, true);
        EXPECT_EQ(GameOptionMenu(), result) << what;
        // The press alone does not close the dialog; the release on the same button does, and the
        // queued click is dropped with it.
        EXPECT_EQ(OptionsOpen, 1) << what;
        PointAt(a + 210 + 64, b + 230 + 16, false);
        EXPECT_EQ(GameOptionMenu(), result) << what;
        EXPECT_EQ((std::array{InGameMenuOpen, OptionsOpen, MouseQueue.count}), (std::array{0, 0, 0})) << what;
        EXPECT_TRUE(Ui.optionImage.pixels.empty()) << what;
        EXPECT_EQ((std::array{GameSpeed, ScrollSpeed}), (std::array{8, 2})) << what;
        EXPECT_EQ(CurState, ST_GAME_DRAW) << what;
    }
    EXPECT_TRUE(boxes.Boxes().empty());
    GameSpeed = 5;
    ScrollSpeed = 1;
    DataPath.clear();
}

TEST_F(InGameMenuChoice, AMissingOptionsPictureShowsItsBoxAndTheDialogStillOpens) {
    InGameMenuOpen = 1;
    // No picture file is written for this test, so the load fails. That costs one message box, but
    // the menu still answers 2 and opens the dialog.
    EXPECT_EQ(Choose(5, 2), 2);
    EXPECT_EQ(boxes.Boxes(), (std::vector<os::MessageRecorder::Box>{{"05424", "422455"}}));
    EXPECT_EQ(OptionsOpen, 1);
}

// The volume is heard as the gauge moves; when Cancel closes the dialog the
// sounds go back to the volume of the settings.
TEST_F(InGameMenuChoice, CancelKeepsTheSettingsButPutsBackTheirVolume) {
    auto log = std::make_shared<testing_support::SoundLog>();
    testing_support::ScratchFolder folder;
    SetSoundDeviceOpener([log] { return std::make_unique<testing_support::RecordingSoundDevice>(log); });
    ASSERT_EQ(InitDirectSound(nullptr), 1);
    SoundVolume = 100;
    // A loaded wave gives the log a live buffer whose volume can be read. The lambda below takes
    // the first one without checking, so the load has to succeed.
    ASSERT_NE(LoadWave(folder.Write("a.wav", testing_support::WaveBytes(1, 22050, 16, 10))), 0);
    const auto volume = [&log] { return log->live.begin()->second->volume; };

    // There is no picture file here, so the size is set by hand: the dialog needs it to place its
    // buttons, and 400 x 280 puts its corner at (120, 100).
    Ui.optionImage.header.width = 400;
    Ui.optionImage.header.height = 280;
    Ui.optionImage.pixels.assign(400 * 280, 7);
    InGameMenuOpen = 1;
    EXPECT_EQ(Choose(5, 2), 2);
    // The button stays down through all three passes, with the clock moved on 300 ms before each.
    // Every pass takes one step of 10, from 100 to 70.
    for (int press = 0; press < 3; ++press) {
        clock.Advance(300);
        PointAt(295, 223, true);  // the volume's minus button
        GameOptionMenu();
    }
    EXPECT_EQ(volume(), -600);  // 70
    PointAt(394, 346, true);    // Cancel
    GameOptionMenu();
    PointAt(394, 346, false);
    GameOptionMenu();
    EXPECT_EQ(OptionsOpen, 0);
    // The setting itself is still 100, and the buffer's volume has gone from -600 back to 0, its
    // value at 100.
    EXPECT_EQ(SoundVolume, 100);
    EXPECT_EQ(volume(), 0);

    ReleaseDirectSound();
    SetSoundDeviceOpener({});
}

TEST_F(InGameMenuChoice, TheCampaignReplaysItsStageFromTheBriefing) {
    Populate();
    CurStage = 4;
    SkirmishGame = 0;
    InGameMenuOpen = 1;
    // The image gets some pixels so that the check below can see them released.
    ScreenImage.pixels.assign(10, 1);
    EXPECT_EQ(Choose(7, 4), 1);
    EXPECT_EQ(CurState, ST_BRIEFING);
    EXPECT_EQ(CurStage, 4);
    EXPECT_EQ(LiveObjects(), 0);
    EXPECT_TRUE(PoolsEmpty());
    EXPECT_EQ(SpriteLoaded[SPR_FARMER], 0);
    EXPECT_TRUE(ScreenImage.pixels.empty());
    EXPECT_EQ(InGameMenuOpen, 0);
}

TEST_F(InGameMenuChoice, TheObjectivesCloseTheMenuAndTheGameGoesOn) {
    CurStage = 4;
    SkirmishGame = 0;
    InGameMenuOpen = 1;
    EXPECT_EQ(Choose(7, 2), 2);  // this pass is still the menu's
    EXPECT_EQ(InGameMenuOpen, 0);
    // A new message on the status line starts with 100 frames to go, so this shows that the
    // objectives were just put there.
    EXPECT_EQ(StatusLine.framesLeft, 100);
    EXPECT_EQ(GameOptionMenu(), 0);
}

TEST_F(InGameMenuChoice, ANetworkGameIsLeftForTheTitleToo) {
    NetGame = 1;
    SkirmishGame = 0;
    InGameMenuOpen = 1;
    PointAt(5, 5, false);
    // The menu is open and nothing is pressed, yet the answer is 0: a network game cannot stop for
    // one player's menu. Only the choice to leave gives 1.
    EXPECT_EQ(GameOptionMenu(), 0);
    EXPECT_EQ(Choose(3, 1), 1);
    EXPECT_EQ(CurState, ST_TITLE);
    EXPECT_EQ(NetGame, 0);
}

}  // namespace
