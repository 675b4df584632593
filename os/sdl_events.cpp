// The one place SDL input becomes window messages: virtual keys, mouse positions in the picture, typed CP949 text.
#include "os/sdl_events.h"

#include <algorithm>
#include <string_view>

#include "os/gdi_text.h"
#include "os/window.h"
#include "os/window_impl.h"

namespace os {

// Lets the translation keep the window's activation state without making it
// public.
struct WindowEvents {
    static void SetForeground(Window& w, bool on) { w.foreground_ = on; }
    static void SetMinimised(Window& w, bool on) { w.minimised_ = on; }
};

uint32_t VirtualKeyFromSdl(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z) return static_cast<uint32_t>('A' + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9) return static_cast<uint32_t>('0' + (key - SDLK_0));
    if (key >= SDLK_F1 && key <= SDLK_F12) return vk::F1 + static_cast<uint32_t>(key - SDLK_F1);
    switch (key) {
        case SDLK_BACKSPACE: return vk::Back;
        case SDLK_TAB: return vk::Tab;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return vk::Return;
        case SDLK_LSHIFT:
        case SDLK_RSHIFT: return vk::Shift;
        case SDLK_LCTRL:
        case SDLK_RCTRL: return vk::Control;
        case SDLK_LALT:
        case SDLK_RALT: return vk::Alt;
        case SDLK_PAUSE: return vk::Pause;
        case SDLK_ESCAPE: return vk::Escape;
        case SDLK_SPACE: return vk::Space;
        case SDLK_PAGEUP: return vk::PageUp;
        case SDLK_PAGEDOWN: return vk::PageDown;
        case SDLK_END: return vk::End;
        case SDLK_HOME: return vk::Home;
        case SDLK_LEFT: return vk::Left;
        case SDLK_UP: return vk::Up;
        case SDLK_RIGHT: return vk::Right;
        case SDLK_DOWN: return vk::Down;
        case SDLK_PRINTSCREEN: return vk::PrintScreen;
        case SDLK_INSERT: return vk::Insert;
        case SDLK_DELETE: return vk::Delete;
        default: return 0;
    }
}

namespace {

// Keys whose character the text-input events never carry.
uint32_t ControlCharacter(uint32_t virtualKey) {
    switch (virtualKey) {
        case vk::Back:
        case vk::Tab:
        case vk::Return:
        case vk::Escape: return virtualKey;
        default: return 0;
    }
}

// Inside the picture: with letterboxing SDL can report points beyond it.
int32_t Position(const Window* window, int x, int y) {
    int w = 0x10000;
    int h = 0x10000;
    if (window && window->impl().renderer) {
        SDL_RenderGetLogicalSize(window->impl().renderer, &w, &h);
        if (w <= 0 || h <= 0) w = h = 0x10000;
    }
    return MakeLParam(std::clamp(x, 0, w - 1), std::clamp(y, 0, h - 1));
}

// With the input method off SDL sends no text at all, so a printable key
// types its own character, as a keyboard without an input method would.
// Held Ctrl or Alt makes it a shortcut, which types nothing. 0: none.
uint32_t TypedCharacter(const SDL_Keysym& key) {
    if (SDL_IsTextInputActive()) return 0;
    if (key.mod & (KMOD_CTRL | KMOD_ALT)) return 0;
    if (key.sym < ' ' || key.sym > '~') return 0;
    uint32_t c = static_cast<uint32_t>(key.sym);
    const bool upper = ((key.mod & KMOD_SHIFT) != 0) != ((key.mod & KMOD_CAPS) != 0);
    if (upper && c >= 'a' && c <= 'z') c -= 'a' - 'A';
    return c;
}

}  // namespace

void TranslateEvent(const SDL_Event& event, Window* window, std::vector<WindowMessage>& out) {
    auto post = [&](Msg message, uint32_t wParam, int32_t lParam) { out.push_back({window, message, wParam, lParam}); };
    switch (event.type) {
        case SDL_QUIT: post(Msg::Close, 0, 0); break;
        case SDL_WINDOWEVENT:
            if (!window) break;
            switch (event.window.event) {
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    WindowEvents::SetForeground(*window, true);
                    post(Msg::ActivateApp, 1, 0);
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    WindowEvents::SetForeground(*window, false);
                    post(Msg::ActivateApp, 0, 0);
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    WindowEvents::SetMinimised(*window, true);
                    post(Msg::ActivateApp, 0, 0);
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                    if (!window->IsMinimised()) break;
                    WindowEvents::SetMinimised(*window, false);
                    post(Msg::ActivateApp, window->IsForeground() ? 1 : 0, 0);
                    break;
                case SDL_WINDOWEVENT_CLOSE: post(Msg::Close, 0, 0); break;
                default: break;
            }
            break;
        case SDL_KEYDOWN: {
            uint32_t key = VirtualKeyFromSdl(event.key.keysym.sym);
            if (!key) break;
            post(Msg::KeyDown, key, 1);
            if (uint32_t c = ControlCharacter(key)) post(Msg::Char, c, 1);
            if (uint32_t c = TypedCharacter(event.key.keysym)) post(Msg::Char, c, 1);
            break;
        }
        case SDL_KEYUP: {
            uint32_t key = VirtualKeyFromSdl(event.key.keysym.sym);
            if (key) post(Msg::KeyUp, key, 1);
            break;
        }
        case SDL_TEXTINPUT:
            // Game text is CP949; a Hangul syllable arrives as two Char messages.
            SetTextComposition({});
            for (char c : Utf8ToCp949(event.text.text)) post(Msg::Char, static_cast<uint8_t>(c), 1);
            break;
        case SDL_TEXTEDITING:
            // The syllable being composed: shown, not yet typed.
            SetTextComposition(Utf8ToCp949(event.edit.text));
            break;
        case SDL_MOUSEMOTION: post(Msg::MouseMove, 0, Position(window, event.motion.x, event.motion.y)); break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            bool down = event.type == SDL_MOUSEBUTTONDOWN;
            int32_t at = Position(window, event.button.x, event.button.y);
            if (event.button.button == SDL_BUTTON_LEFT) post(down ? Msg::LButtonDown : Msg::LButtonUp, 0, at);
            if (event.button.button == SDL_BUTTON_RIGHT) post(down ? Msg::RButtonDown : Msg::RButtonUp, 0, at);
            break;
        }
        default: break;
    }
}

}  // namespace os
