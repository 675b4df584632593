#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "os/messages.h"

namespace os {

class Window;
using WindowProc = std::function<intptr_t(Window&, Msg, uint32_t wParam, int32_t lParam)>;

// The program's window. With a video device it is an SDL window; without one
// (no display, SDL_VIDEODRIVER unusable, or asked for headless) it is a null
// window that never produces input, so everything above runs the same.
class Window {
  public:
    struct Options {
        std::string title;
        WindowProc procedure;
        bool headless = false;  // force the null back-end
    };

    // Sends Create to the procedure before it returns. Nothing when the
    // window cannot be made.
    static std::unique_ptr<Window> Create(Options options);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Shows the window; the first activation is posted once it is up.
    void Show();
    // Sends Destroy; afterwards the window takes no more messages.
    void Destroy();
    bool Destroyed() const { return destroyed_; }
    bool Headless() const;

    // Foreground and not minimised.
    bool IsForeground() const { return foreground_; }
    bool IsMinimised() const { return minimised_; }

    intptr_t Send(Msg message, uint32_t wParam = 0, int32_t lParam = 0);

    // The picture the desktop shows for the window: width x height pixels
    // 0xAARRGGBB, row after row.
    void SetIcon(std::span<const uint32_t> argb, int width, int height);

    struct Impl;
    Impl& impl() { return *impl_; }
    const Impl& impl() const { return *impl_; }

  private:
    Window(Options options, std::unique_ptr<Impl> impl);
    friend struct WindowEvents;

    Options options_;
    std::unique_ptr<Impl> impl_;
    bool destroyed_ = false;
    bool foreground_ = false;
    bool minimised_ = false;
};

// Why the program would run unseen: with no display to be found SDL falls
// back on a video driver that shows nothing (offscreen, dummy), and a player
// who started the program from a console would see nothing at all. One line
// naming DISPLAY; nothing when a window can be seen, when SDL_VIDEODRIVER
// asks for that driver, or when video cannot start at all (Create says so
// and goes on without a window).
std::optional<std::string> UnseenWindowReason();

// The default handling of a message: Close destroys the window; everything
// else is ignored and answers 0.
intptr_t DefWindowProc(Window& window, Msg message, uint32_t wParam, int32_t lParam);

// The message queue of the program's one thread. Input from the window is
// translated into messages when the queue is looked at.
bool PeekMessage(WindowMessage& out, bool remove);
// Waits for a message; false when it is Quit.
bool GetMessage(WindowMessage& out);
// Returns once a message is queued, or after at most `timeoutMs` (a short
// while headless).
void WaitMessage(int timeoutMs = 100);
void PostMessage(Window* window, Msg message, uint32_t wParam = 0, int32_t lParam = 0);
void PostQuitMessage(int exitCode);
intptr_t DispatchMessage(const WindowMessage& message);
// Empties the queue; for tests.
void ClearMessageQueue();

// Polling without dispatching: the live state of a key (or mouse button) and
// of the cursor, in logical pixels. A tap of Space, Enter or Escape that came
// and went between two polls reads as held once, by the next poll of that
// key within two calls of KeyTapsSeen.
bool GetAsyncKeyState(uint32_t virtualKey);
// After every step of the program's loop: taps no poll has seen by the end
// of the next step are forgotten, so a key pressed long ago never reads as
// held.
void KeyTapsSeen();
// Without a real window no key is held unless this says so: tests hold keys
// for the game's polling with it.
void HoldHeadlessKey(uint32_t virtualKey, bool held);
void GetCursorPos(int& x, int& y);
void ShowCursor(bool show);

// The desktop's input method. On, it composes (Korean and the like) and the
// text it commits arrives as Char messages, one CP949 byte each. Off, it
// stays out of the way: a printable key then types its own ASCII character.
// The setting holds for later windows too; headless only the setting is kept.
void SetTextInput(bool on);
bool TextInputOn();
// The text the input method is composing and has not committed yet (a
// Hangul syllable being built), CP949; empty when none.
std::string_view TextComposition();

}  // namespace os
