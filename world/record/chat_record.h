#pragma once
// The chat line's text and the last lines said: kept with the game records
// because a game reset empties them; typing into them is the interface's.
#include <array>
#include <cstdint>

constexpr int ChatTextSize = 512;
constexpr int ChatHistoryLines = 3;
struct ChatLineState {
    // The typed bytes, then the cursor "_", then the zero.
    std::array<char, ChatTextSize> text{'_'};
    int32_t length = 0;                            // typed bytes, without the cursor
    std::array<int32_t, ChatTextSize> highByte{};  // 1 for a byte of 0x80 or above
    // High bytes typed in a row since the last single-byte character; odd
    // while a double-byte character waits for its trail byte.
    int32_t highCount = 0;

    // The cursor "_" and the zero after the typed bytes.
    void PutCursor();
};
extern ChatLineState ChatLine;

struct ChatHistoryState {
    std::array<std::array<char, ChatTextSize>, ChatHistoryLines> lines{};  // oldest first, zero-terminated
    int32_t count = 0;
};
extern ChatHistoryState ChatHistory;

// Empties the line; the cursor stays.
void ClearChat();
void ClearChatHistory();
