#pragma once
// The one-line chat input (CP949 bytes, Korean through the input method),
// the last three lines said, and the phrases typed into it that change the
// game.
#include <array>
#include <cstdint>
#include <string_view>

constexpr int ChatTextSize = 512;
constexpr int ChatHistoryLines = 3;
// What the window procedure passes: 50 bytes, the cursor and the zero.
constexpr int ChatLimit = 52;

struct ChatLineState {
    // The typed bytes, then the cursor "_", then the zero.
    std::array<char, ChatTextSize> text{'_'};
    int32_t length = 0;                            // typed bytes, without the cursor
    std::array<int32_t, ChatTextSize> highByte{};  // 1 for a byte of 0x80 or above
    // High bytes typed in a row since the last single-byte character; odd
    // while a double-byte character waits for its trail byte.
    int32_t highCount = 0;
};
extern ChatLineState ChatLine;

struct ChatHistoryState {
    std::array<std::array<char, ChatTextSize>, ChatHistoryLines> lines{};  // oldest first, zero-terminated
    int32_t count = 0;
};
extern ChatHistoryState ChatHistory;

// 1 while typed characters go to the chat line.
extern int ChatActive;
// The object debug overlay, switched from the chat line.
extern int DebugInfoOn;
// A switch of its own the chat line flips; turning it on puts the view at the
// map's top-left corner.
extern int CornerSwitch;

// One typed character, `repeat` times: backspace takes back a byte (a whole
// double-byte character), tab does nothing, CR or LF submits the line, and
// any other byte is appended while the line has room below `limit` (which
// counts the cursor and the zero). Other control characters, and anything
// above a byte, are dropped.
void ChatInput(uint32_t character, int repeat, int limit);

// The typed text, without the cursor.
std::string_view ChatText();

// Empties the line; the cursor stays.
void ClearChat();
void ClearChatHistory();
// Appends a line, dropping the oldest of three. A line longer than an entry
// is cut to fit, never inside a double-byte character.
void AddChatHistory(std::string_view line);
// The history line k, 0 the oldest.
std::string_view ChatHistoryLine(int k);

// The input method composing Korean (on, while the chat line is open) or
// staying out of the way so keys type their letters (off).
void SetImeNative(int on);
