#pragma once
// The screen-sized parts of the display (the off-screen surface and the
// command-panel picture) and changing the display mode while a game runs.

// Who asked for a mode change: the keys clear the screen first, remember the
// mode for later games and let the display settle; each names itself in the
// box shown when the panel buffer was already gone.
enum class ModeChangeBy { StageStart, KeyF9, KeyF10, KeyF11, Reset };

// lpDDSOff2 at the screen size and, when there is none, the panel buffer of
// PanelWidth x ScreenHeight bytes. 0 only when the panel buffer cannot be had.
int CreateBackBuffer();

// The local player's nation's panel picture for the current mode, decoded
// into the panel buffer; a picture that does not fit the screen's height is
// reported and used as it is.
int LoadPanel();

// After a mode change: the palette at its current brightness, the back
// buffer, the panel. Gives 1.
int RebuildDisplay();

// Mode `mode` (1-3) now, with the layout and view re-fitted and every
// screen-sized buffer made again. When the display refuses the mode it goes
// back to the mode it had. 1 when `mode` is in effect afterwards.
int ChangeVideoMode(int mode, ModeChangeBy by);

// The in-game mode keys, taken in the order F9, F10, F11: each acts only when
// it changes the mode, F10 and F11 only when the display offers that mode at
// 8 bits. Network games must not call this: every peer runs at 640x480.
void DisplayModeKeys(bool f9, bool f10, bool f11);

// Leaving a game: back to 640x480 unless already there.
void ResetVideoMode();
