#include <gtest/gtest.h>

#include <vector>

#include "../platform/mouse_events.h"

#include "app/main.h"
#include "app/states.h"
#include "platform/mouse_queue.h"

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
        MouseDown = 0;
    }
    void TearDown() override {
        CurState = ST_LOGO_MOVIE;
        ClearMouseQueue();
        os::ClearMessageQueue();
    }
    intptr_t Send(Msg m, uint32_t w = 0, int32_t l = 0) { return MainWndProc(*window, m, w, l); }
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
    EXPECT_EQ(MouseDown, 0);
    Send(Msg::RButtonDown);
    Send(Msg::RButtonUp);
    EXPECT_EQ(Drain(), (std::vector<Event>{{-1, -1, 31, 41}, {1, 0, 31, 41}, {0, 0, 31, 41}, {0, 1, 31, 41}, {0, 0, 31, 41}}));
    EXPECT_EQ(MouseX, 31);
    EXPECT_EQ(MouseY, 41);
}

TEST_F(WindowProcedure, MouseEventsAreQueuedOnlyInAGameWithTheMenuClosed) {
    struct Case {
        int state, menuOpen;
        bool queued;
    };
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
        Drain();
    }
}

TEST_F(WindowProcedure, KeysAndCharactersSetTheirSwitches) {
    Send(Msg::KeyDown, os::vk::F1 + 2);
    Send(Msg::KeyDown, os::vk::F1 + 7);
    EXPECT_EQ(FunctionKeys, (std::array<int32_t, 8>{0, 0, 1, 0, 0, 0, 0, 1}));
    Send(Msg::KeyUp, os::vk::F1 + 2);
    EXPECT_EQ(FunctionKeys[2], 0);
    EXPECT_EQ(FunctionKeys[7], 1);
    Send(Msg::KeyUp, os::vk::F1 + 7);

    LayoutToggle = 0;
    Send(Msg::KeyDown, os::vk::Tab);
    EXPECT_EQ(LayoutToggle, 0);  // on release
    Send(Msg::KeyUp, os::vk::Tab);
    EXPECT_EQ(LayoutToggle, 1);
    LayoutToggle = 0;

    int tooltip = TooltipOn, clock = ClockOn;
    Send(Msg::Char, 'h');
    Send(Msg::Char, 'T');
    EXPECT_EQ(TooltipOn, !tooltip);
    EXPECT_EQ(ClockOn, !clock);
    CurState = ST_TITLE_MENU;  // also in the menus
    Send(Msg::Char, 'H');
    Send(Msg::Char, 't');
    EXPECT_EQ(TooltipOn, tooltip);
    EXPECT_EQ(ClockOn, clock);

    EXPECT_EQ(Send(Msg::SetCursor), 1);
}

TEST_F(WindowProcedure, DeactivationPausesAndActivationResumes) {
    window->Show();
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
