#pragma once
// The in-game message line: one text at a time, shown for 100 frames; and
// the list of the players' names a network game shows on request.
#include <array>
#include <string_view>

struct StatusLineState {
    std::array<char, 128> text{};  // zero-terminated CP949
    int x = 170;                   // where the line is drawn
    int y = 380;
    int framesLeft = 0;  // drawn while above 0
};
extern StatusLineState StatusLine;

// Shows the text when the player is 0 (everyone) or the local player, with
// the message sound; a later message replaces an earlier one at once. Any
// other player's message shows nothing.
void SetStatusLine(int player, std::string_view text);

// Off, at its place for the current screen height; the player list off.
void ResetStatusLine();

// The player list: shown while on, for the frames left (WorldRecord.playerListFrames).
extern int PlayerListOn;
