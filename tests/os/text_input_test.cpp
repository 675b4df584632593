/*
 * Pushes hand-made SDL events at a real window and checks which messages come out of the os queue.
 * The fixture empties that queue, opens the window and drains whatever opening it brought. A test
 * then sets the text input switch, pushes an event and peeks until nothing is left. The switch and
 * the queue are not tied to one window, so the fixture puts both back afterwards.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "os/window.h"

namespace {

using os::Msg;

// The defaulted comparison lets whole message lists be compared, order included.
struct Got {
    Msg message;
    uint32_t wParam;
    bool operator==(const Got&) const = default;
};

// A real window on SDL's dummy video driver, so the input method switch
// reaches SDL and typed keys go through the event pump.
class TextInput : public ::testing::Test {
  protected:
    void SetUp() override {
        os::ClearMessageQueue();
        window = os::Window::Create({"QEL+", nullptr, false});
        ASSERT_NE(window, nullptr);
        if (window->Headless()) GTEST_SKIP() << "no video driver";
        Drain();
    }
    void TearDown() override {
        // Some tests leave the switch off, so it is turned on again for the next one.
        os::SetTextInput(true);
        window.reset();
        os::ClearMessageQueue();
    }

    // Passing true takes each message off the queue; without that the loop would not end.
    void Drain() {
        os::WindowMessage m;
        while (os::PeekMessage(m, true)) {
        }
    }

    // The key and character messages one SDL event becomes.
    std::vector<Got> Typed(const SDL_Event& event) {
        // SDL_PushEvent wants a non-const pointer, so a copy is pushed. It returns 1 when the
        // event was queued and 0 when a filter dropped it.
        SDL_Event copy = event;
        EXPECT_EQ(SDL_PushEvent(&copy), 1);
        std::vector<Got> got;
        os::WindowMessage m;
        while (os::PeekMessage(m, true))
            if (m.message == Msg::KeyDown || m.message == Msg::Char) got.push_back({m.message, m.wParam});
        return got;
    }

    std::unique_ptr<os::Window> window;
};

// Sets the key code and modifiers alone; the scancode, window ID and repeat count stay zero.
SDL_Event Key(SDL_Keycode key, uint16_t mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    e.key.keysym.mod = mod;
    return e;
}

TEST_F(TextInput, TheSwitchReachesSdl) {
    os::SetTextInput(false);
    EXPECT_FALSE(os::TextInputOn());
    EXPECT_FALSE(SDL_IsTextInputActive());
    os::SetTextInput(true);
    EXPECT_TRUE(os::TextInputOn());
    EXPECT_TRUE(SDL_IsTextInputActive());
}

TEST_F(TextInput, WithTheInputMethodOffAKeyTypesItsOwnCharacter) {
    struct Case {
        const char* name;
        bool textInput;
        SDL_Event event;
        std::vector<Got> want;
    };
    // KeyDown carries the upper-case letter whatever the modifiers, and Char, which comes after
    // it, the letter typed. Shift and caps lock cancel out, so SDLK_p with both gives 'P' and then
    // 'p'. Ctrl or Alt leaves the KeyDown without a Char.
    const std::vector<Case> cases = {
        {"a letter", false, Key(SDLK_h), {{Msg::KeyDown, 'H'}, {Msg::Char, 'h'}}},
        {"shifted", false, Key(SDLK_t, KMOD_LSHIFT), {{Msg::KeyDown, 'T'}, {Msg::Char, 'T'}}},
        {"caps lock", false, Key(SDLK_m, KMOD_CAPS), {{Msg::KeyDown, 'M'}, {Msg::Char, 'M'}}},
        {"caps lock and shift", false, Key(SDLK_p, KMOD_CAPS | KMOD_RSHIFT), {{Msg::KeyDown, 'P'}, {Msg::Char, 'p'}}},
        {"a digit", false, Key(SDLK_5), {{Msg::KeyDown, '5'}, {Msg::Char, '5'}}},
        {"space", false, Key(SDLK_SPACE), {{Msg::KeyDown, os::vk::Space}, {Msg::Char, ' '}}},
        {"a shortcut types nothing", false, Key(SDLK_h, KMOD_LCTRL), {{Msg::KeyDown, 'H'}}},
        {"nor with Alt", false, Key(SDLK_h, KMOD_LALT), {{Msg::KeyDown, 'H'}}},
        {"Enter still types once", false, Key(SDLK_RETURN), {{Msg::KeyDown, os::vk::Return}, {Msg::Char, 13}}},
        {"a key without a character", false, Key(SDLK_F3), {{Msg::KeyDown, os::vk::F1 + 2}}},
        // With the input method on, text comes only from its own events.
        {"on: the key alone", true, Key(SDLK_h), {{Msg::KeyDown, 'H'}}},
        {"on: Enter", true, Key(SDLK_RETURN), {{Msg::KeyDown, os::vk::Return}, {Msg::Char, 13}}},
    };
    for (const Case& c : cases) {
        os::SetTextInput(c.textInput);
        EXPECT_EQ(Typed(c.event), c.want) << c.name;
    }
}

// The three UTF-8 bytes ED 95 9C become the two CP949 bytes C7 D1, sent as two Char messages with
// the lead byte first.
TEST_F(TextInput, CommittedTextReachesTheQueueAsItsCp949Bytes) {
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    std::snprintf(text.text.text, sizeof text.text.text, "%s", "\xED\x95\x9C");  // U+D55C
    os::SetTextInput(true);
    EXPECT_EQ(Typed(text), (std::vector<Got>{{Msg::Char, 0xC7}, {Msg::Char, 0xD1}}));
}

// A key SDL took in while the input method was off brings no text event
// of its own; switching the input method on must not lose it.
TEST_F(TextInput, AKeyTypedJustBeforeTheInputMethodComesOnIsKept) {
    // The order is the point: the key is pushed with the switch off and first peeked for with it
    // on. Peeking in between would test the plain case instead.
    os::SetTextInput(false);
    SDL_Event key = Key(SDLK_a);
    ASSERT_EQ(SDL_PushEvent(&key), 1);
    os::SetTextInput(true);
    std::vector<Got> got;
    os::WindowMessage m;
    while (os::PeekMessage(m, true))
        if (m.message == Msg::Char) got.push_back({m.message, m.wParam});
    EXPECT_EQ(got, (std::vector<Got>{{Msg::Char, 'a'}}));
}

TEST_F(TextInput, TheSyllableBeingComposedShowsUntilItIsCommitted) {
    os::SetTextInput(true);
    SDL_Event editing{};
    editing.type = SDL_TEXTEDITING;
    std::snprintf(editing.edit.text, sizeof editing.edit.text, "%s", "\xED\x95\x9C");  // U+D55C
    // Composing brings no key or character message; it shows in the composition string alone, as
    // CP949 bytes.
    EXPECT_TRUE(Typed(editing).empty());
    EXPECT_EQ(os::TextComposition(), "\xC7\xD1");
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    std::snprintf(text.text.text, sizeof text.text.text, "%s", "\xED\x95\x9C");
    // The commit sends the syllable's two bytes and also empties the composition.
    EXPECT_EQ(Typed(text).size(), 2u);
    EXPECT_EQ(os::TextComposition(), "");
    // Composes once more, this time with no commit to clear it.
    ASSERT_EQ(SDL_PushEvent(&editing), 1);
    Drain();
    os::SetTextInput(false);  // closing the line drops what was composing
    EXPECT_EQ(os::TextComposition(), "");
}

}  // namespace
