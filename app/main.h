#pragma once
// The program: start-up, the main loop, the window procedure and the screen
// state machine.
#include <array>
#include <cstdint>

#include "os/window.h"

extern int AppActive;
extern int AppPaused;
// All bytes 255: the white palette of the lightning flash.
extern std::array<uint8_t, 768> FlashPalette;

// The game: the quit message's code, or 1 when no window could be seen.
int WinMain();
int InitApp();
void PauseApp();
void ResumeApp();
int RestoreSurfaces();
void ShutdownApp();

intptr_t MainWndProc(os::Window& window, os::Msg message, uint32_t wParam, int32_t lParam);
// The activation rule of the window procedure.
void OnActivateApp(bool activated, const os::Window& window);

// One pass of the main loop's game work: the oldest sound request, then one
// step of the current screen state.
void RunPass();

// Options and switches the window procedure toggles, for the whole run
// (TooltipOn, which the options dialog sets too, is in game_options.h).
extern int ClockOn;
extern int LayoutToggle;
// Held F1 to F8: the pinned production buttons.
// The in-game menu is open: mouse events are not queued then. Esc opens and
// closes it.
extern int InGameMenuOpen;
// Its options dialog is showing.
extern int OptionsOpen;
