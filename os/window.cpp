// The window and the one message queue: SDL or null back-end, peek, get, wait, dispatch, keys, cursor, text input.
#include "os/window.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "os/clock.h"
#include "os/display_lost.h"
#include "os/message_box_window.h"
#include "os/sdl_events.h"
#include "os/window_impl.h"

namespace os {
namespace {

// The program has one thread, one window and so one message queue.
std::deque<WindowMessage> queue;
Window* pumpWindow = nullptr;  // the window whose SDL input feeds the queue
int cursorX = 100;
int cursorY = 100;
// SDL turns its text input on when its video starts.
bool textInputOn = true;
std::string composition;  // CP949
// The null back-end's keyboard, by virtual key.
std::array<bool, 256> headlessKeys{};

// A tap of a skip key that SDL took in, by virtual key: the steps it still
// counts as held for polls, unless a poll has seen it.
std::array<uint8_t, 256> keyTaps{};
constexpr uint8_t TapSteps = 2;

bool IsTapKey(uint32_t virtualKey) {
    return virtualKey == vk::Space || virtualKey == vk::Return || virtualKey == vk::Escape;
}

// Sees every event as SDL queues it, also while a poll pumps: a press and
// its release pumped together leave the keyboard state as it was, and
// without this the tap would be lost to the poll.
int WatchKeyTaps(void*, SDL_Event* event) {
    if (event->type != SDL_KEYDOWN || event->key.repeat) return 1;
    const uint32_t key = VirtualKeyFromSdl(event->key.keysym.sym);
    if (IsTapKey(key)) keyTaps[key] = TapSteps;
    return 1;
}

bool RealWindow() { return pumpWindow && !pumpWindow->Headless(); }

// SDL_VIDEODRIVER names the driver, or a list of them separated by commas.
bool DriverAskedFor(std::string_view driver) {
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    std::string_view list = asked ? asked : "";
    while (!list.empty()) {
        const size_t comma = list.find(',');
        const std::string_view name = list.substr(0, comma);
        if (name.size() == driver.size() && std::equal(name.begin(), name.end(), driver.begin(), [](char a, char b) {
                return std::tolower(static_cast<unsigned char>(a)) == b;
            }))
            return true;
        if (comma == std::string_view::npos) break;
        list.remove_prefix(comma + 1);
    }
    return false;
}

void Enqueue(std::vector<WindowMessage>& messages) {
    for (const WindowMessage& m : messages) {
        if (m.message == Msg::MouseMove || m.message == Msg::LButtonDown || m.message == Msg::LButtonUp ||
            m.message == Msg::RButtonDown || m.message == Msg::RButtonUp) {
            cursorX = LoWord(m.lParam);
            cursorY = HiWord(m.lParam);
        }
        queue.push_back(m);
    }
    messages.clear();
}

// Turns whatever SDL has seen into messages.
void PumpInput() {
    if (!RealWindow()) return;
    std::vector<WindowMessage> messages;
    SDL_Event event;
    while (SDL_PollEvent(&event)) TranslateEvent(event, pumpWindow, messages);
    Enqueue(messages);
}

}  // namespace

Window::Impl::~Impl() {
    if (sdl) SetMessageBoxWindow(nullptr);
    sdl.reset();
    if (videoStarted) {
        SDL_DelEventWatch(WatchKeyTaps, nullptr);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    keyTaps.fill(0);
}

std::optional<std::string> UnseenWindowReason() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return std::nullopt;
    const char* current = SDL_GetCurrentVideoDriver();
    const std::string driver = current ? current : "";
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if ((driver != "offscreen" && driver != "dummy") || DriverAskedFor(driver)) return std::nullopt;
    const char* display = std::getenv("DISPLAY");
    const std::string why = display && *display ? std::string("the display DISPLAY=") + display + " cannot be opened"
                                                : std::string("DISPLAY is not set");
    return std::string(program_invocation_short_name) + ": no window can be shown: " + why + " (SDL found only its " +
           driver + " video driver)";
}

Window::Window(Options options, std::unique_ptr<Impl> impl) : options_(std::move(options)), impl_(std::move(impl)) {}

std::unique_ptr<Window> Window::Create(Options options) {
    auto impl = std::make_unique<Impl>();
    if (!options.headless && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        // The program goes on without a screen and says so in its own words;
        // the reason is the video system's.
        std::fprintf(stderr, "tovan: no video: %s\n", SDL_GetError());
    } else if (!options.headless) {
        impl->videoStarted = true;
        SDL_AddEventWatch(WatchKeyTaps, nullptr);
        SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
        impl->sdl.reset(SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640,
                                         480, SDL_WINDOW_HIDDEN));
        if (!impl->sdl) {
            std::fprintf(stderr, "tovan: no window: %s\n", SDL_GetError());
            return nullptr;
        }
        if (const char* driver = SDL_GetCurrentVideoDriver(); driver && std::string_view(driver) == "x11")
            LeaveWhenTheDisplayIsLost();
    }
    std::unique_ptr<Window> window(new Window(std::move(options), std::move(impl)));
    if (window->impl_->sdl) SetMessageBoxWindow(window->impl_->sdl.get());
    pumpWindow = window.get();
    if (RealWindow() && !textInputOn) SDL_StopTextInput();
    window->Send(Msg::Create);
    return window;
}

Window::~Window() {
    if (pumpWindow == this) pumpWindow = nullptr;
    // Messages still queued for this window must not reach it afterwards.
    std::erase_if(queue, [this](const WindowMessage& m) { return m.window == this; });
}

bool Window::Headless() const { return !impl_->sdl; }

void Window::Show() {
    if (destroyed_) return;
    if (impl_->sdl) {
        SDL_ShowWindow(impl_->sdl.get());
        SDL_RaiseWindow(impl_->sdl.get());
    }
    // A window manager may or may not tell us we have the focus; the program
    // counts as active once its window is up.
    foreground_ = true;
    minimised_ = false;
    PostMessage(this, Msg::ActivateApp, 1, 0);
}

void Window::Destroy() {
    if (destroyed_) return;
    Send(Msg::Destroy);
    destroyed_ = true;
    SetMessageBoxWindow(nullptr);
    if (!impl_->sdl) return;
    // Unmapped, the window loses the frame a window manager gave it. SDL
    // handling an event from before (the display mode given back) would
    // then ask for coordinates through a frame that is gone, and Xlib ends
    // the program over that X error. So the window goes at once, hidden and
    // destroyed with no events handled between, and later events name a
    // window SDL no longer knows. Only a display still holding it keeps it
    // (hidden) until the window object goes.
    if (impl_->renderer == nullptr) {
        impl_->sdl.reset();
    } else {
        SDL_HideWindow(impl_->sdl.get());
    }
}

intptr_t Window::Send(Msg message, uint32_t wParam, int32_t lParam) {
    if (destroyed_) return 0;
    if (options_.procedure) return options_.procedure(*this, message, wParam, lParam);
    return DefWindowProc(*this, message, wParam, lParam);
}

void Window::SetIcon(std::span<const uint32_t> argb, int width, int height) {
    if (!impl_->sdl || width <= 0 || height <= 0 || argb.size() < static_cast<size_t>(width) * height) return;
    // SDL copies the pixels, so the surface may wrap the caller's buffer.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(argb.data()), width, height, 32,
                                                              width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return;
    SDL_SetWindowIcon(impl_->sdl.get(), surface);
    SDL_FreeSurface(surface);
}

intptr_t DefWindowProc(Window& window, Msg message, uint32_t, int32_t) {
    if (message == Msg::Close) window.Destroy();
    return 0;
}

bool PeekMessage(WindowMessage& out, bool remove) {
    PumpInput();
    if (queue.empty()) return false;
    out = queue.front();
    if (remove) queue.pop_front();
    return true;
}

bool GetMessage(WindowMessage& out) {
    while (!PeekMessage(out, true)) WaitMessage();
    return out.message != Msg::Quit;
}

void WaitMessage(int timeoutMs) {
    PumpInput();
    if (!queue.empty()) return;
    if (RealWindow()) {
        SDL_Event event;
        // A bounded wait keeps the loop responsive to anything SDL does not
        // report as an event.
        if (SDL_WaitEventTimeout(&event, timeoutMs)) {
            std::vector<WindowMessage> messages;
            TranslateEvent(event, pumpWindow, messages);
            Enqueue(messages);
        }
        return;
    }
    SleepMs(static_cast<uint32_t>(std::clamp(timeoutMs, 0, 10)));
}

void PostMessage(Window* window, Msg message, uint32_t wParam, int32_t lParam) {
    queue.push_back({window, message, wParam, lParam});
}

void PostQuitMessage(int exitCode) { queue.push_back({nullptr, Msg::Quit, static_cast<uint32_t>(exitCode), 0}); }

intptr_t DispatchMessage(const WindowMessage& message) {
    if (!message.window) return 0;
    return message.window->Send(message.message, message.wParam, message.lParam);
}

void ClearMessageQueue() { queue.clear(); }

void HoldHeadlessKey(uint32_t virtualKey, bool held) {
    if (virtualKey < headlessKeys.size()) headlessKeys[virtualKey] = held;
}

bool GetAsyncKeyState(uint32_t virtualKey) {
    if (!RealWindow()) return virtualKey < headlessKeys.size() && headlessKeys[virtualKey];
    SDL_PumpEvents();
    if (virtualKey < keyTaps.size() && keyTaps[virtualKey] != 0) {
        keyTaps[virtualKey] = 0;
        return true;
    }
    if (virtualKey == vk::LButton || virtualKey == vk::RButton) {
        uint32_t buttons = SDL_GetMouseState(nullptr, nullptr);
        return buttons & SDL_BUTTON(virtualKey == vk::LButton ? SDL_BUTTON_LEFT : SDL_BUTTON_RIGHT);
    }
    int count = 0;
    const uint8_t* keys = SDL_GetKeyboardState(&count);
    auto held = [&](SDL_Keycode key) {
        SDL_Scancode code = SDL_GetScancodeFromKey(key);
        return code > SDL_SCANCODE_UNKNOWN && code < count && keys[code];
    };
    switch (virtualKey) {
        case vk::Control: return held(SDLK_LCTRL) || held(SDLK_RCTRL);
        case vk::Shift: return held(SDLK_LSHIFT) || held(SDLK_RSHIFT);
        case vk::Alt: return held(SDLK_LALT) || held(SDLK_RALT);
        default: break;
    }
    // Every other key: find the SDL key that maps to it.
    for (int code = SDL_SCANCODE_A; code < count; ++code) {
        if (!keys[code]) continue;
        if (VirtualKeyFromSdl(SDL_GetKeyFromScancode(static_cast<SDL_Scancode>(code))) == virtualKey) return true;
    }
    return false;
}

void KeyTapsSeen() {
    for (uint8_t& steps : keyTaps)
        if (steps > 0) --steps;
}

void GetCursorPos(int& x, int& y) {
    if (RealWindow()) {
        SDL_PumpEvents();
        int wx = 0;
        int wy = 0;
        SDL_GetMouseState(&wx, &wy);
        if (SDL_Renderer* renderer = pumpWindow->impl().renderer) {
            float lx = 0;
            float ly = 0;
            SDL_RenderWindowToLogical(renderer, wx, wy, &lx, &ly);
            int w = 0;
            int h = 0;
            SDL_RenderGetLogicalSize(renderer, &w, &h);
            cursorX = std::clamp(static_cast<int>(lx), 0, w > 0 ? w - 1 : 0xFFFF);
            cursorY = std::clamp(static_cast<int>(ly), 0, h > 0 ? h - 1 : 0xFFFF);
        } else {
            cursorX = wx;
            cursorY = wy;
        }
    }
    x = cursorX;
    y = cursorY;
}

void ShowCursor(bool show) {
    if (RealWindow()) SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
}

void SetTextComposition(std::string cp949) { composition = std::move(cp949); }
std::string_view TextComposition() { return composition; }

void SetTextInput(bool on) {
    textInputOn = on;
    composition.clear();
    if (!RealWindow()) return;
    // Keys SDL took in before the switch are read as they were typed: a key
    // pressed while the input method was off brings no text event, and
    // would be lost if it were read after the input method came on.
    PumpInput();
    if (on)
        SDL_StartTextInput();
    else
        SDL_StopTextInput();
}

bool TextInputOn() { return textInputOn; }

}  // namespace os
