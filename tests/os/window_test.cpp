/*
 * Checks how SDL events turn into the program's window messages and how those messages travel
 * through the queue to a window procedure. Small builders make SDL events by hand, and Translate
 * feeds one to os::TranslateEvent and returns what came out in a form that compares easily. The
 * fixture creates a window whose procedure records each message it receives, so a test can check
 * both the translated messages and the delivered ones. The message queue and the held keys are
 * shared by the whole process, so the tests put them back to empty.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "os/messages.h"
#include "os/sdl_events.h"
#include "os/window.h"

namespace {

using os::Msg;

// Leaves out the window pointer so that expected messages can be written as plain brace lists;
// Translate checks the pointer instead. The defaulted equality lets EXPECT_EQ compare whole
// vectors, order and length included.
struct Got {
    Msg message;
    uint32_t wParam;
    int32_t lParam;
    bool operator==(const Got&) const = default;
};

// Translated messages go to a local vector and not to the shared queue, so nothing is dispatched
// and the window procedure does not run for them.
std::vector<Got> Translate(const SDL_Event& event, os::Window* window) {
    std::vector<os::WindowMessage> out;
    os::TranslateEvent(event, window, out);
    std::vector<Got> got;
    for (const auto& m : out) {
        EXPECT_EQ(m.window, window);
        got.push_back({m.message, m.wParam, m.lParam});
    }
    return got;
}

// Only the type and the key symbol are set; the zeroed rest means no modifiers, no repeat and
// scancode 0, so the expected results rest on the symbol alone.
SDL_Event Key(uint32_t type, SDL_Keycode key) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    return e;
}

SDL_Event Button(uint32_t type, uint8_t button, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event Motion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

SDL_Event Text(const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // The event holds a fixed array, so longer text is cut to fit and still ends in a zero.
    std::snprintf(e.text.text, sizeof e.text.text, "%s", utf8);
    return e;
}

SDL_Event WindowEvent(uint8_t which) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = which;
    return e;
}

class WindowMessages : public ::testing::Test {
  protected:
    void SetUp() override {
        // Drops whatever an earlier test left queued; otherwise the first peek or get here could
        // return a foreign message.
        os::ClearMessageQueue();
        // The procedure already runs during Create, before this assignment is made, so it must use
        // its parameter w and not the window member.
        window = os::Window::Create({"QEL+",
                                     [this](os::Window& w, Msg m, uint32_t wp, int32_t lp) -> intptr_t {
                                         seen.push_back({m, wp, lp});
                                         // The 7 is an arbitrary exit code, recognisable when it
                                         // comes back as the wParam of the quit message.
                                         if (m == Msg::Destroy) os::PostQuitMessage(7);
                                         // Passing everything on is what lets Close lead to
                                         // Destroy.
                                         return os::DefWindowProc(w, m, wp, lp);
                                     },
                                     true});
        ASSERT_NE(window, nullptr);
    }
    void TearDown() override { os::ClearMessageQueue(); }
    std::unique_ptr<os::Window> window;
    std::vector<Got> seen;
};

TEST_F(WindowMessages, SdlInputBecomesOurMessages) {
    struct Case {
        const char* name;
        SDL_Event event;
        std::vector<Got> want;
    };
    // For keys and characters wParam holds the code and lParam is 1; for the mouse lParam holds
    // the packed position. Letters are reported in upper case: SDLK_h is 'h' (0x68), the message
    // carries 'H' (0x48).
    const std::vector<Case> cases = {
        {"letter key", Key(SDL_KEYDOWN, SDLK_h), {{Msg::KeyDown, 'H', 1}}},
        {"digit key up", Key(SDL_KEYUP, SDLK_7), {{Msg::KeyUp, '7', 1}}},
        {"function key", Key(SDL_KEYDOWN, SDLK_F12), {{Msg::KeyDown, os::vk::F12, 1}}},
        {"F8", Key(SDL_KEYDOWN, SDLK_F8), {{Msg::KeyDown, os::vk::F1 + 7, 1}}},
        {"Enter also types a carriage return",
         Key(SDL_KEYDOWN, SDLK_RETURN),
         {{Msg::KeyDown, os::vk::Return, 1}, {Msg::Char, 13, 1}}},
        {"Esc also types its character",
         Key(SDL_KEYDOWN, SDLK_ESCAPE),
         {{Msg::KeyDown, os::vk::Escape, 1}, {Msg::Char, 27, 1}}},
        {"right control", Key(SDL_KEYDOWN, SDLK_RCTRL), {{Msg::KeyDown, os::vk::Control, 1}}},
        {"keys the game does not use", Key(SDL_KEYDOWN, SDLK_CAPSLOCK), {}},
        {"typed text", Text("hi"), {{Msg::Char, 'h', 1}, {Msg::Char, 'i', 1}}},
        // U+D55C is C7 D1 in CP949.
        {"a Hangul syllable arrives as its two CP949 bytes",
         Text("\xED\x95\x9C"),
         {{Msg::Char, 0xC7, 1}, {Msg::Char, 0xD1, 1}}},
        {"move", Motion(300, 200), {{Msg::MouseMove, 0, os::MakeLParam(300, 200)}}},
        {"move off the left edge is clamped", Motion(-4, 10), {{Msg::MouseMove, 0, os::MakeLParam(0, 10)}}},
        {"left press",
         Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 5, 6),
         {{Msg::LButtonDown, 0, os::MakeLParam(5, 6)}}},
        {"left release", Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 5, 6), {{Msg::LButtonUp, 0, os::MakeLParam(5, 6)}}},
        {"right press",
         Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 1, 2),
         {{Msg::RButtonDown, 0, os::MakeLParam(1, 2)}}},
        {"right release",
         Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 1, 2),
         {{Msg::RButtonUp, 0, os::MakeLParam(1, 2)}}},
        {"middle button is ignored", Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 1, 2), {}},
        {"closing the window asks to close", WindowEvent(SDL_WINDOWEVENT_CLOSE), {{Msg::Close, 0, 0}}},
    };
    for (const Case& c : cases) EXPECT_EQ(Translate(c.event, window.get()), c.want) << c.name;
}

TEST_F(WindowMessages, FocusAndMinimisingDriveActivation) {
    window->Show();
    EXPECT_TRUE(window->IsForeground());
    // The foreground state changes during translation itself, since the message is never
    // dispatched here.
    EXPECT_EQ(Translate(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST), window.get()),
              (std::vector<Got>{{Msg::ActivateApp, 0, 0}}));
    EXPECT_FALSE(window->IsForeground());
    EXPECT_EQ(Translate(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), window.get()),
              (std::vector<Got>{{Msg::ActivateApp, 1, 0}}));
    EXPECT_EQ(Translate(WindowEvent(SDL_WINDOWEVENT_MINIMIZED), window.get()),
              (std::vector<Got>{{Msg::ActivateApp, 0, 0}}));
    EXPECT_TRUE(window->IsMinimised());
    // Minimising reports deactivation but leaves the foreground flag set: the two states are kept
    // apart, and only a focus event changes the flag in this test.
    EXPECT_TRUE(window->IsForeground());
    EXPECT_EQ(Translate(WindowEvent(SDL_WINDOWEVENT_RESTORED), window.get()),
              (std::vector<Got>{{Msg::ActivateApp, 1, 0}}));
    EXPECT_FALSE(window->IsMinimised());
    // A restore that follows no minimise says nothing.
    EXPECT_TRUE(Translate(WindowEvent(SDL_WINDOWEVENT_RESTORED), window.get()).empty());
}

TEST_F(WindowMessages, CreateIsSentAndTheFirstActivationFollowsShow) {
    EXPECT_EQ(seen, (std::vector<Got>{{Msg::Create, 0, 0}}));
    os::WindowMessage m;
    // Create reached the procedure directly, so the queue is still empty; the activation from
    // Show, by contrast, is queued.
    EXPECT_FALSE(os::PeekMessage(m, false));
    window->Show();
    ASSERT_TRUE(os::PeekMessage(m, true));
    EXPECT_EQ(m.message, Msg::ActivateApp);
    EXPECT_EQ(m.wParam, 1u);
    EXPECT_EQ(m.window, window.get());
}

TEST_F(WindowMessages, QueueKeepsOrderPeekLeavesAndQuitEndsTheLoop) {
    os::PostMessage(window.get(), Msg::KeyDown, 'A', 1);
    os::PostMessage(window.get(), Msg::Char, 'a', 1);
    os::WindowMessage m;
    // Peeking with false leaves the message in place, so the GetMessage below returns the same
    // KeyDown.
    ASSERT_TRUE(os::PeekMessage(m, false));
    EXPECT_EQ(m.message, Msg::KeyDown);
    ASSERT_TRUE(os::GetMessage(m));
    EXPECT_EQ(m.message, Msg::KeyDown);
    os::DispatchMessage(m);
    ASSERT_TRUE(os::GetMessage(m));
    EXPECT_EQ(m.message, Msg::Char);
    os::DispatchMessage(m);

    // Close goes to the default handling, which destroys the window; its
    // procedure posts the quit message.
    os::PostMessage(window.get(), Msg::Close);
    ASSERT_TRUE(os::GetMessage(m));
    os::DispatchMessage(m);
    EXPECT_TRUE(window->Destroyed());
    // GetMessage returns false for the quit message but still fills m, so the exit code can be
    // read. Quit never reaches the procedure, which is why the list below ends with Destroy.
    EXPECT_FALSE(os::GetMessage(m));
    EXPECT_EQ(m.message, Msg::Quit);
    EXPECT_EQ(m.wParam, 7u);
    EXPECT_EQ(seen, (std::vector<Got>{{Msg::Create, 0, 0},
                                      {Msg::KeyDown, 'A', 1},
                                      {Msg::Char, 'a', 1},
                                      {Msg::Close, 0, 0},
                                      {Msg::Destroy, 0, 0}}));
    // A destroyed window hears nothing more.
    os::PostMessage(window.get(), Msg::KeyDown, 'B', 1);
    // The queue still accepts and returns messages after the quit; it is the dispatch that drops
    // this one. The fixture still owns the window object, so its pointer stays valid.
    ASSERT_TRUE(os::GetMessage(m));
    os::DispatchMessage(m);
    EXPECT_EQ(seen.size(), 5u);
}

TEST(HeadlessKeys, OnlyTheKeysHeldForTheNullBackEndReadAsHeld) {
    EXPECT_FALSE(os::GetAsyncKeyState(os::vk::Control));
    os::HoldHeadlessKey(os::vk::Control, true);
    os::HoldHeadlessKey(1000, true);  // no such key: ignored
    EXPECT_TRUE(os::GetAsyncKeyState(os::vk::Control));
    EXPECT_FALSE(os::GetAsyncKeyState(os::vk::Alt));
    EXPECT_FALSE(os::GetAsyncKeyState(1000));
    // Held keys outlive the test, so Control is released again for whatever runs next.
    os::HoldHeadlessKey(os::vk::Control, false);
    EXPECT_FALSE(os::GetAsyncKeyState(os::vk::Control));
}

TEST(MessageWords, PositionsPackIntoLowAndHighWords) {
    // The two values differ, so swapped halves would show.
    int32_t l = os::MakeLParam(1023, 767);
    EXPECT_EQ(os::LoWord(l), 1023);
    EXPECT_EQ(os::HiWord(l), 767);
}

}  // namespace
