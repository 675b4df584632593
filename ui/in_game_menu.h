#pragma once
// The menu Esc opens over a running game.
#include <array>
#include <cstddef>
#include <cstdint>

// The darkened game picture under the in-game menu and the slot screens, at
// the pitch of the screen width; large enough for the biggest mode. The
// window procedure takes it when Esc opens the menu.
constexpr size_t ScreenSaveBytes = 1024 * 768;
extern std::array<uint8_t, ScreenSaveBytes> ScreenSave;

// Which items the menu offers: a network game (NetGame 1) only options, back
// to the title and quit; a skirmish (CurStage 0) also save and load; a
// campaign also the objectives and the briefing again.
enum class InGameMenuKind { Network, Skirmish, Campaign };
InGameMenuKind CurrentInGameMenuKind();

// One pass of the menu over ScreenSave: 55 save, 60 load, 170 options, 140
// replay from the briefing, 10 back to the title, 25 quit, -1 nothing.
// Objectives puts the stage's objective on the message line, closes the menu
// (`menuOpen` := 0, the mouse queue emptied) and gives -1.
int InGameMenu(int& menuOpen);
