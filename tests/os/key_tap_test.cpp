// Quick taps of the keys the waits poll: a press and its release that SDL
// takes in together leave the keyboard state as it was, and still read as
// held by the next poll.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>

#include "os/messages.h"
#include "os/window.h"

namespace {

// A real window on SDL's dummy video driver, so pushed events go through
// SDL's queue as a display's would.
class KeyTaps : public ::testing::Test {
  protected:
    void SetUp() override {
        os::ClearMessageQueue();
        window = os::Window::Create({"QEL+", nullptr, false});
        ASSERT_NE(window, nullptr);
        if (window->Headless()) GTEST_SKIP() << "no video driver";
    }
    void TearDown() override {
        window.reset();
        os::ClearMessageQueue();
    }

    static void Tap(SDL_Keycode key) {
        for (uint32_t type : {SDL_KEYDOWN, SDL_KEYUP}) {
            SDL_Event e{};
            e.type = type;
            e.key.keysym.sym = key;
            ASSERT_EQ(SDL_PushEvent(&e), 1);
        }
    }

    std::unique_ptr<os::Window> window;
};

TEST_F(KeyTaps, ATapOfASkipKeyReadsAsHeldOnceByTheNextPoll) {
    struct Case {
        SDL_Keycode key;
        uint32_t virtualKey;
    };
    for (auto [key, virtualKey] : {Case{SDLK_ESCAPE, os::vk::Escape}, Case{SDLK_SPACE, os::vk::Space},
                                   Case{SDLK_RETURN, os::vk::Return}, Case{SDLK_KP_ENTER, os::vk::Return}}) {
        Tap(key);
        EXPECT_TRUE(os::GetAsyncKeyState(virtualKey)) << key;
        EXPECT_FALSE(os::GetAsyncKeyState(virtualKey)) << key << ": seen twice";
    }
}

TEST_F(KeyTaps, ATapPumpedByAnotherPollWaitsForItsOwnKey) {
    Tap(SDLK_ESCAPE);
    EXPECT_FALSE(os::GetAsyncKeyState(os::vk::Space));  // pumps the tap in
    EXPECT_TRUE(os::GetAsyncKeyState(os::vk::Escape));
}

TEST_F(KeyTaps, ATapNoPollSawIsForgottenAfterTheNextStep) {
    Tap(SDLK_SPACE);
    os::GetAsyncKeyState(os::vk::Escape);
    os::KeyTapsSeen();  // the step in which it came
    EXPECT_TRUE(os::GetAsyncKeyState(os::vk::Space)) << "the step after";
    Tap(SDLK_SPACE);
    os::GetAsyncKeyState(os::vk::Escape);
    os::KeyTapsSeen();
    os::KeyTapsSeen();
    EXPECT_FALSE(os::GetAsyncKeyState(os::vk::Space)) << "two steps later";
}

TEST_F(KeyTaps, OtherKeysReadOnlyWhileHeld) {
    Tap(SDLK_a);
    EXPECT_FALSE(os::GetAsyncKeyState('A'));
    Tap(SDLK_F1);
    EXPECT_FALSE(os::GetAsyncKeyState(os::vk::F1));
}

}  // namespace
