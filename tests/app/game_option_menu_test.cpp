#include "app/game_option_menu.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "app/game_frame.h"
#include "app/main.h"
#include "app/states.h"
#include "kinds/effects.h"
#include "os/clock.h"
#include "os/message_box.h"
#include "platform/fst_image.h"
#include "platform/mouse_queue.h"
#include "platform/music.h"
#include "platform/sprite_set.h"
#include "platform/text_table.h"
#include "tests/support/fixtures.h"
#include "tests/support/test_kinds.h"
#include "tests/ui/screen_fixtures.h"
#include "ui/menu.h"
#include "ui/setup_screen.h"
#include "world/game/reset_game.h"
#include "world/map/deco.h"
#include "world/objects/char_factory.h"
#include "world/objects/char_table.h"
#include "world/record/frame_input.h"
#include "world/record/net_game.h"
#include "world/record/screen_layout.h"
#include "world/record/stage.h"
#include "world/record/status_line.h"
#include "world/record/world.h"

namespace {

using testing_support::PointAt;

// Where item `i` of the menu is clicked, for a menu of `count` items.
int ItemY(int count, int i) { return (480 - 40 * count) / 2 + 40 * i + 16; }

class InGameMenuChoice : public testing_support::CharFixture {
  protected:
    void SetUp() override {
        CharFixture::SetUp();
        testing_support::OpenMemoryScreen();
        testing_support::NameLabelCells();
        ResetGame();
        SetScreenLayout(1);
        ResetAppState();
        ResetMenuPress();
        FrameMark = 0;
        CurStage = 0;
        NetGame = 0;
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
        CurState = ST_LOGO_MOVIE;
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
        PointAt(300, ItemY(count, i), true);
        GameOptionMenu();
        PointAt(300, ItemY(count, i), false);
        return GameOptionMenu();
    }
    // A game with something in every pool.
    void Populate() {
        testing_support::MakeTestChar(KIND_FOOTMAN, 3, 3, 1);
        testing_support::MakeTestChar(KIND_FOOTMAN, 5, 3, 2);
        ASSERT_EQ(CreateDeco(50, 1, 8, 8), 1);
        ASSERT_EQ(SetSmoke(100, 100), 1);
        testing_support::MakeSolidSpriteSet(SPR_FARMER, 4, 4, 0, 0, 0);
        SpriteLoaded[SPR_FARMER] = 1;
        testing_support::MakeSolidSpriteSet(SPR_MOUSE, 4, 4, 0, 0, 0);
        SpriteLoaded[SPR_MOUSE] = 1;
    }
    static int LiveObjects() {
        int n = 0;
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
    passes(6);
    EXPECT_EQ(World.frame, 2u);
    Esc();
    ASSERT_EQ(InGameMenuOpen, 1);
    clock.Advance(1000);  // however long it stays open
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
    EXPECT_EQ((std::pair{CurState, FadeNextState}), (std::pair{static_cast<int>(ST_FADE), static_cast<int>(ST_QUIT)}));
    EXPECT_EQ(LiveObjects(), 0);
    EXPECT_TRUE(PoolsEmpty());
    EXPECT_EQ(InGameMenuOpen, 0);
}

TEST_F(InGameMenuChoice, WhatIsNotThereYetOrNotForThisGameIsNothingChosen) {
    struct Case {
        const char* what;
        int netGame, stage, count, item;
        int result;
    };
    for (auto [what, netGame, stage, count, item, result] : std::to_array<Case>({
             {"skirmish: save", 0, 0, 5, 0, 2},
             {"skirmish: load", 0, 0, 5, 1, 2},
             {"skirmish: options", 0, 0, 5, 2, 2},
             {"campaign: save", 0, 4, 7, 0, 2},
             {"campaign: options", 0, 4, 7, 3, 2},
             {"network: options", 1, 0, 3, 0, 0},  // the world runs on under the menu
             {"below the items", 0, 0, 7, 6, 2},
         })) {
        Populate();
        NetGame = netGame;
        CurStage = stage;
        SkirmishGame = stage == 0 && netGame == 0;
        InGameMenuOpen = 1;
        CurState = ST_GAME_DRAW;
        EXPECT_EQ(Choose(count, item), result) << what;
        EXPECT_EQ(InGameMenuOpen, 1) << what;
        EXPECT_EQ(CurState, ST_GAME_DRAW) << what;
        EXPECT_EQ(LiveObjects(), 2) << what;
        ClearCharTable();
        DeleteAllDecos();
        DeleteAllEffects();
    }
}

TEST_F(InGameMenuChoice, TheCampaignReplaysItsStageFromTheBriefing) {
    Populate();
    CurStage = 4;
    SkirmishGame = 0;
    InGameMenuOpen = 1;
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
    EXPECT_EQ(StatusLine.framesLeft, 100);
    EXPECT_EQ(GameOptionMenu(), 0);
}

TEST_F(InGameMenuChoice, ANetworkGameIsLeftForTheTitleToo) {
    NetGame = 1;
    SkirmishGame = 0;
    InGameMenuOpen = 1;
    PointAt(5, 5, false);
    EXPECT_EQ(GameOptionMenu(), 0);
    EXPECT_EQ(Choose(3, 1), 1);
    EXPECT_EQ(CurState, ST_TITLE);
    EXPECT_EQ(NetGame, 0);
}

}  // namespace
