#pragma once
// The texts over the game picture: the stage's objective now and then, the
// message line, and the game clock.

// Draws through the off-screen surface's text context; that surface must not
// be locked.
void DrawGameTexts();
// "hours : minutes " at the bottom right while the clock option is on.
void DrawGameClock();
