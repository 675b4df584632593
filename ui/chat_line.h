#pragma once
// The one-line chat input (CP949 bytes, Korean through the input method),
// the last three lines said, and the phrases typed into it that change the
// game.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "world/record/chat_record.h"

// What the window procedure passes: 50 bytes, the cursor and the zero.
constexpr int ChatLimit = 52;

// 1 while typed characters go to the chat line.
extern int ChatActive;

// One typed character, `repeat` times: backspace takes back a byte (a whole
// double-byte character), tab does nothing, CR or LF submits the line, and
// any other byte is appended while the line has room below `limit` (which
// counts the cursor and the zero). Other control characters, and anything
// above a byte, are dropped.
void ChatInput(uint32_t character, int repeat, int limit);

// The typed text, without the cursor.
std::string_view ChatText();
// The line as it shows: the typed text, the syllable the input method is
// composing, and the cursor.
std::string ChatShownText();

// Appends a line, dropping the oldest of three. A line longer than an entry
// is cut to fit, never inside a double-byte character.
void AddChatHistory(std::string_view line);
// The history line k, 0 the oldest.
std::string_view ChatHistoryLine(int k);

// The input method composing Korean (on, while the chat line is open) or
// staying out of the way so keys type their letters (off).
void SetImeNative(int on);
