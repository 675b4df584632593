#pragma once
// The full-screen pictures, the command panels and the title animation.
#include <vector>

#include "tools/mkdata/canvas.h"

namespace tools {

// Shown with the title palette: the title, the briefings (1 for the first
// campaign, 2 for the second).
Canvas TitleScreen();
Canvas BriefingScreen(int campaign);
// Shown with the game palette.
Canvas SaveScreen();  // 520 x 400, centred over the game
Canvas SetGameScreen();
Canvas OptionScreen(bool network);  // 400 x 280, centred over the game
Canvas WinScreen(int nation);
Canvas LoseScreen();
Canvas StaffScreen();
Canvas ResultScreen();
// The command panel of a nation (1 or 2) for a screen height.
Canvas PanelPicture(int nation, int height);

std::vector<Canvas> TitleAnimationFrames();

}  // namespace tools
