#pragma once
#include <cstdint>

namespace os {

class Window;

// Window messages: what the game's window procedure is told. Our own codes;
// mouse positions are logical pixels of the current display mode.
enum class Msg : uint32_t {
    Null = 0,
    Create,       // the window exists
    Destroy,      // the window is going away
    Close,        // asked to close; the default handling destroys the window
    Quit,         // ends the message loop; wParam is the exit code
    ActivateApp,  // wParam 1 activated, 0 deactivated
    SetCursor,
    KeyDown,    // wParam virtual key, lParam low word repeat count
    KeyUp,      // wParam virtual key
    Char,       // wParam one byte of CP949 text, lParam low word repeat count
    MouseMove,  // lParam low word x, high word y
    LButtonDown,
    LButtonUp,
    RButtonDown,
    RButtonUp,
    MciNotify,  // a CD-audio or movie notice: wParam the notice, lParam the device
    User = 0x400,
};

struct WindowMessage {
    Window* window = nullptr;
    Msg message = Msg::Null;
    uint32_t wParam = 0;
    int32_t lParam = 0;
};

constexpr int32_t MakeLParam(int low, int high) {
    return static_cast<int32_t>((static_cast<uint32_t>(high) << 16) | (static_cast<uint32_t>(low) & 0xFFFFu));
}
constexpr int LoWord(int32_t v) { return static_cast<int>(static_cast<uint32_t>(v) & 0xFFFFu); }
constexpr int HiWord(int32_t v) { return static_cast<int>((static_cast<uint32_t>(v) >> 16) & 0xFFFFu); }

// Virtual keys. Letters and digits are their upper-case ASCII codes.
namespace vk {
constexpr uint32_t LButton = 0x01;
constexpr uint32_t RButton = 0x02;
constexpr uint32_t Back = 0x08;
constexpr uint32_t Tab = 0x09;
constexpr uint32_t Return = 0x0D;
constexpr uint32_t Shift = 0x10;
constexpr uint32_t Control = 0x11;
constexpr uint32_t Alt = 0x12;
constexpr uint32_t Pause = 0x13;
constexpr uint32_t Escape = 0x1B;
constexpr uint32_t Space = 0x20;
constexpr uint32_t PageUp = 0x21;
constexpr uint32_t PageDown = 0x22;
constexpr uint32_t End = 0x23;
constexpr uint32_t Home = 0x24;
constexpr uint32_t Left = 0x25;
constexpr uint32_t Up = 0x26;
constexpr uint32_t Right = 0x27;
constexpr uint32_t Down = 0x28;
constexpr uint32_t PrintScreen = 0x2C;
constexpr uint32_t Insert = 0x2D;
constexpr uint32_t Delete = 0x2E;
constexpr uint32_t F1 = 0x70;  // F1 + n is F(n+1), up to F12
constexpr uint32_t F12 = 0x7B;
}  // namespace vk

}  // namespace os
