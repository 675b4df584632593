#pragma once
// The texts over the game picture: the stage's objective now and then, the
// message line, and the game clock.
#include "os/gdi_text.h"

// Their colours: light grey, and green on the snow terrain set, where light
// text cannot be read; the clock and the tooltip in yellow.
constexpr os::ColorRef GameTextColour = os::Rgb(220, 220, 220);
constexpr os::ColorRef GameGreenText = os::Rgb(0, 150, 0);
constexpr os::ColorRef GameClockColour = os::Rgb(255, 255, 0);
constexpr os::ColorRef GameTooltipColour = os::Rgb(255, 255, 0);
constexpr int GameSnowTerrain = 1;

// Draws through the off-screen surface's text context; that surface must not
// be locked.
void DrawGameTexts();
// "hours : minutes " at the bottom right while the clock option is on.
void DrawGameClock();
