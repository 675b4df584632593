#pragma once
// What the frame's last phase does to the game on every machine once the
// world is drawn: the stage's events that are due, then the day clock. The
// headless runs call it where the game's last phase would, so they play the
// game's own frame.

void RunFrameEvents();
