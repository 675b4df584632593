/*
 * Drives the window procedure with hand-made messages and checks the globals it changes: the mouse
 * queue, the function-key and hotkey switches, the pause flags, the view, the chat line and the
 * in-game menu. Send calls MainWndProc directly, so a message's effects are there when it returns,
 * without a message loop. What a message does depends on CurState, InGameMenuOpen, NetGame and
 * ChatActive, which the tests set beforehand. The derived fixtures add a map with a view or a
 * painted screen on top of the base set-up.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/fixtures.h"
#include "tests/support/mouse_events.h"

#include "app/app_state.h"
#include "app/main.h"
#include "app/states.h"
#include "os/window.h"
#include "platform/mouse_queue.h"
#include "platform/text_table.h"
#include "ui/chat_line.h"
#include "world/map/map_layers.h"
#include "world/record/game_options.h"
#include "world/record/net_game.h"
#include "world/record/record_state.h"
#include "world/record/screen_layout.h"
#include "world/record/status_line.h"
#include "world/record/world.h"

namespace {

using os::Msg;

class WindowProcedure : public ::testing::Test {
  protected:
    void SetUp() override {
        window = os::Window::Create({"QEL+", nullptr, true});
        ClearMouseQueue();
        CurState = ST_GAME_LOGIC;
        InGameMenuOpen = 0;
        MouseX = MouseY = 100;
        // Settles a press that an earlier test may have left unseen; MouseDown is cleared after
        // it, so each test starts with the button up.
        MouseButtonSeen();
        MouseDown = 0;
    }
    void TearDown() override {
        CurState = ST_LOGO_MOVIE;
        ClearMouseQueue();
        os::ClearMessageQueue();
    }
    intptr_t Send(Msg m, uint32_t w = 0, int32_t l = 0) { return MainWndProc(*window, m, w, l); }
    // Filled by SetUp, so Send must not be called before it. The window outlives TearDown and goes
    // with the fixture.
    std::unique_ptr<os::Window> window;
};

using testing_support::Event;

std::vector<Event> Drain() { return testing_support::DrainMouseQueue(); }

TEST_F(WindowProcedure, ButtonsCarryTheLastMoveAndReportTheOtherButtonReleased) {
    Send(Msg::MouseMove, 0, os::MakeLParam(30, 40));
    Send(Msg::MouseMove, 0, os::MakeLParam(31, 41));
    Send(Msg::LButtonDown, 0, os::MakeLParam(500, 500));  // its own position is not used
    EXPECT_EQ(MouseDown, 1);
    Send(Msg::LButtonUp);
    EXPECT_EQ(MouseDown, 1);  // held until a state step has seen the press
    MouseButtonSeen();
    EXPECT_EQ(MouseDown, 0);
    Send(Msg::RButtonDown);
    Send(Msg::RButtonUp);
    // An event holds the left button, the right button, x and y, with -1 for a button the event
    // says nothing about. The two moves collapse into one event with the later position, and both
    // buttons then report that position, (31, 41), and not the (500, 500) of their own message.
    EXPECT_EQ(Drain(),
              (std::vector<Event>{{-1, -1, 31, 41}, {1, 0, 31, 41}, {0, 0, 31, 41}, {0, 1, 31, 41}, {0, 0, 31, 41}}));
    EXPECT_EQ(MouseX, 31);
    EXPECT_EQ(MouseY, 41);
}

TEST_F(WindowProcedure, MouseEventsAreQueuedOnlyInAGameWithTheMenuClosed) {
    struct Case {
        int state, menuOpen;
        bool queued;
    };
    // Both conditions must hold: one of the three game states and a closed menu. ST_GAME_PRESENT
    // appears with both menu values to show that the menu alone stops the queueing.
    for (auto [state, menuOpen, queued] : std::to_array<Case>({{ST_GAME_LOGIC, 0, true},
                                                               {ST_GAME_DRAW, 0, true},
                                                               {ST_GAME_PRESENT, 0, true},
                                                               {ST_GAME_PRESENT, 1, false},
                                                               {ST_TITLE_MENU, 0, false},
                                                               {ST_STAGE_START, 0, false}})) {
        CurState = state;
        InGameMenuOpen = menuOpen;
        Send(Msg::LButtonDown);
        EXPECT_EQ(Drain().size(), queued ? 1u : 0u) << state << " " << menuOpen;
        EXPECT_EQ(MouseDown, 1);  // the menus read the button all the same
        Send(Msg::LButtonUp);
        // Throws away the release, which is queued too in a game, so the next case counts only its
        // own press.
        Drain();
    }
}

TEST_F(WindowProcedure, KeysAndCharactersSetTheirSwitches) {
    // The index is the key's distance from F1, so F1 + 2 sets slot 2. The slots are independent:
    // releasing one key leaves the other at 1.
    Send(Msg::KeyDown, os::vk::F1 + 2);
    Send(Msg::KeyDown, os::vk::F1 + 7);
    EXPECT_EQ(App.functionKeys, (std::array<int32_t, 8>{0, 0, 1, 0, 0, 0, 0, 1}));
    Send(Msg::KeyUp, os::vk::F1 + 2);
    EXPECT_EQ(App.functionKeys[2], 0);
    EXPECT_EQ(App.functionKeys[7], 1);
    Send(Msg::KeyUp, os::vk::F1 + 7);

    LayoutToggle = 0;
    Send(Msg::KeyDown, os::vk::Tab);
    EXPECT_EQ(LayoutToggle, 0);  // on release
    Send(Msg::KeyUp, os::vk::Tab);
    EXPECT_EQ(LayoutToggle, 1);
    LayoutToggle = 0;

    int tooltip = TooltipOn, clock = ClockOn;
    Send(Msg::Char, 'h');
    // Either letter case works. The second pair of characters flips both switches back, which also
    // leaves the globals as they were found.
    Send(Msg::Char, 'T');
    EXPECT_EQ(TooltipOn, !tooltip);
    EXPECT_EQ(ClockOn, !clock);
    CurState = ST_TITLE_MENU;  // also in the menus
    Send(Msg::Char, 'H');
    Send(Msg::Char, 't');
    EXPECT_EQ(TooltipOn, tooltip);
    EXPECT_EQ(ClockOn, clock);

    // By the Win32 convention a nonzero answer means the cursor has been dealt with and default
    // handling stops.
    EXPECT_EQ(Send(Msg::SetCursor), 1);
}

TEST_F(WindowProcedure, DeactivationPausesAndActivationResumes) {
    window->Show();
    // Drops whatever showing the window may have queued, so that only the messages sent below
    // count.
    os::ClearMessageQueue();
    AppActive = 0;
    AppPaused = 0;
    Send(Msg::ActivateApp, 1);
    EXPECT_EQ(AppActive, 1);
    Send(Msg::ActivateApp, 0);
    EXPECT_EQ(AppActive, 0);
    EXPECT_EQ(AppPaused, 1);
    Send(Msg::ActivateApp, 1);
    EXPECT_EQ(AppActive, 1);
    EXPECT_EQ(AppPaused, 0);
}

}  // namespace

namespace {

// The game keys on a 40 x 30 map with a 20 x 15 view.
class GameKeys : public WindowProcedure {
  protected:
    void SetUp() override {
        WindowProcedure::SetUp();
        saved = MapHeader;
        MapHeader.width = 40;
        MapHeader.height = 30;
        ViewWidth = 20;
        ViewHeight = 15;
        World.viewX = World.viewY = 0;
        NetGame = 0;
        AutoAttackBuildings = 0;
        PlayerListOn = 0;
        ResetRecordState();
        // Set after the reset, so the reset can't undo it.
        World.localPlayer = 1;
        // Distinct texts in the Insert key's message cells.
        TextTable.fill(0);
        // The texts are copied without their terminating zero; the zeros filled in before are what
        // ends each one.
        for (auto [offset, text] : std::to_array<std::pair<int, const char*>>(
                 {{34912, "locked"}, {34464, "attack on"}, {34528, "attack off"}}))
            std::copy_n(text, std::strlen(text), TextTable.begin() + offset);
    }
    void TearDown() override {
        MapHeader = saved;
        World.Reset();
        NetGame = 0;
        AutoAttackBuildings = 0;
        TextTable.fill(0);
        WindowProcedure::TearDown();
    }
    std::string Status() const { return StatusLine.text.data(); }
    TerrainHeader saved{};
};

TEST_F(GameKeys, SpaceAndHomeCentreTheViewOnTheMap) {
    struct Case {
        uint32_t key;
        int x, y;  // the alert or home cell
        int viewX, viewY;
    };
    // The view's corner is the cell less half the view, 10 across and 7 down (15 / 2 rounded
    // down), clamped to 0-20 and 0-15. Cell (20, 15) gives (10, 8); cell (39, 29) would give (29,
    // 22) and stops at (20, 15).
    for (auto [key, x, y, viewX, viewY] : std::to_array<Case>({
             {os::vk::Space, 20, 15, 10, 8},
             {os::vk::Space, 2, 3, 0, 0},     // never above or left of the map
             {os::vk::Home, 39, 29, 20, 15},  // nor past its far edges
             {os::vk::Home, 25, 9, 15, 2},
         })) {
        World.alertCell[0] = World.homeX = x;
        World.alertCell[1] = World.homeY = y;
        Send(Msg::KeyDown, key);
        EXPECT_EQ((std::array{World.viewX, World.viewY}), (std::array{viewX, viewY})) << key << " " << x << "," << y;
    }
    CurState = ST_TITLE_MENU;  // only in a game
    // In a game, column 30 would move the view to 20; the 15 left by the last case shows the key
    // was ignored.
    World.alertCell[0] = 30;
    Send(Msg::KeyDown, os::vk::Space);
    EXPECT_EQ(World.viewX, 15);
}

TEST_F(GameKeys, InsertTogglesTheAutomaticAttackOnBuildingsExceptInANetworkGame) {
    Send(Msg::KeyDown, os::vk::Insert);
    EXPECT_EQ(AutoAttackBuildings, 1);
    EXPECT_EQ(Status(), "attack on");
    Send(Msg::KeyDown, os::vk::Insert);
    EXPECT_EQ(AutoAttackBuildings, 0);
    EXPECT_EQ(Status(), "attack off");
    NetGame = 1;
    // The refusal still writes a status text, so the player sees why nothing changed.
    Send(Msg::KeyDown, os::vk::Insert);
    EXPECT_EQ(AutoAttackBuildings, 0);
    EXPECT_EQ(Status(), "locked");
}

TEST_F(GameKeys, MSwitchesTheMinimapAndPThePlayerListOfANetworkGame) {
    Send(Msg::Char, 'm');
    EXPECT_EQ(World.miniMapMode, 1);
    Send(Msg::Char, 'M');
    EXPECT_EQ(World.miniMapMode, 0);
    Send(Msg::Char, 'p');
    EXPECT_EQ(PlayerListOn, 0);  // no network game
    NetGame = 1;
    Send(Msg::Char, 'p');
    // Opening the list also starts its frame counter at 100, and closing it by key sets the
    // counter back to 0 at once.
    EXPECT_EQ((std::array{PlayerListOn, WorldRecord.playerListFrames}), (std::array{1, 100}));
    Send(Msg::Char, 'P');
    EXPECT_EQ((std::array{PlayerListOn, WorldRecord.playerListFrames}), (std::array{0, 0}));
}

}  // namespace

namespace {

TEST_F(GameKeys, EnterOpensTheChatLineWhichTakesTheKeysUntilEnterSendsIt) {
    ChatActive = 0;
    ClearChat();
    ClearChatHistory();
    const int tooltip = TooltipOn;
    // The last argument is the message's repeat count, which the chat line honours for letters.
    Send(Msg::Char, '\r', 1);
    EXPECT_EQ(ChatActive, 1);
    EXPECT_TRUE(os::TextInputOn());
    // With the chat open, h is text and no longer the tooltip hotkey; the count of 2 enters it
    // twice.
    Send(Msg::Char, 'h', 2);  // a repeat count of 2
    Send(Msg::KeyDown, os::vk::Space);
    World.alertCell[0] = 30;
    EXPECT_EQ(World.viewX, 0);  // Space is the chat's now
    EXPECT_EQ(TooltipOn, tooltip);
    EXPECT_EQ(std::string(ChatText()), "hh");
    Send(Msg::Char, '\r', 1);
    EXPECT_EQ(ChatActive, 0);
    EXPECT_FALSE(os::TextInputOn());
    // Sending moves the line into the history and empties it, so the next Enter would start with a
    // blank line.
    EXPECT_EQ(ChatHistory.count, 1);
    EXPECT_EQ(std::string(ChatText()), "");
    Send(Msg::Char, 'h', 1);  // a hotkey again
    EXPECT_EQ(TooltipOn, !tooltip);
    TooltipOn = tooltip;
    ClearChatHistory();
}

}  // namespace

namespace {

class InGameMenuKey : public WindowProcedure {
  protected:
    void SetUp() override {
        WindowProcedure::SetUp();
        testing_support::OpenMemoryScreen();  // 640 x 480
        // The loops address the pixels with a row length of 640, the width of the memory screen
        // opened above.
        auto screen = lpDDSPrimary->Pixels();
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x) screen[static_cast<size_t>(y) * 640 + x] = Picture(x, y);
        ScreenSave.fill(0xEE);
    }
    void TearDown() override {
        InGameMenuOpen = OptionsOpen = 0;
        testing_support::ResetDisplayGlobals();
        WindowProcedure::TearDown();
    }
    // Values run from 1 to 250 and never reach 0, so a blackened pixel can't be mistaken for
    // picture. Neighbours differ by 1 across and 3 down, except where the values wrap, so a
    // shifted copy would show: (2, 1) gives 6 and (3, 1) gives 7.
    static uint8_t Picture(int x, int y) { return static_cast<uint8_t>(1 + (x + 3 * y) % 250); }
};

TEST_F(InGameMenuKey, EscOpensTheMenuOverTheDarkenedPictureAndClosesItAgain) {
    Send(Msg::MouseMove, 0, os::MakeLParam(50, 60));  // waiting before the menu opens
    OptionsOpen = 1;
    Send(Msg::KeyDown, os::vk::Escape);
    EXPECT_EQ((std::array{InGameMenuOpen, OptionsOpen}), (std::array{1, 0}));
    // Counting the mismatches gives one failure at most, where a check per pixel could report
    // 307200.
    int wrong = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            // The saved copy is darkened by a grid: a pixel with both coordinates even turns 0,
            // one in four, and the rest keep their colour.
            const uint8_t expected = x % 2 == 0 && y % 2 == 0 ? 0 : Picture(x, y);
            wrong += ScreenSave[static_cast<size_t>(y) * 640 + x] != expected;
        }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(ScreenSave[640 * 480], 0xEE);               // nothing past the screen's size
    EXPECT_EQ(lpDDSPrimary->Pixels()[0], Picture(0, 0));  // the screen itself is left as it was

    // Esc also closes the options when it closes the menu, so reopening them here proves the
    // second press clears both.
    OptionsOpen = 1;
    Send(Msg::KeyDown, os::vk::Escape);
    EXPECT_EQ((std::array{InGameMenuOpen, OptionsOpen}), (std::array{0, 0}));
    EXPECT_TRUE(Drain().empty());  // the game starts again from no pending clicks

    CurState = ST_TITLE_MENU;  // only in a game
    Send(Msg::KeyDown, os::vk::Escape);
    EXPECT_EQ(InGameMenuOpen, 0);
}

}  // namespace
