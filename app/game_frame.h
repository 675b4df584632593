#pragma once
// A running game: three passes of the main loop make one frame, so window
// messages are handled between its phases. Phase 0 paces the frame and runs
// the simulation, phase 1 draws the world into the off-screen surface,
// phase 2 adds the overlay and the texts, runs the stage's scripts and the
// result test, and presents the picture.
#include <cstdint>

extern uint32_t FrameMark;   // when the current logic frame was due
extern int DrawSkip;         // 1: this frame is late and is neither drawn nor presented
extern uint32_t ResultTime;  // when the victory or defeat picture was shown

// One pass: the input of the pass, then the phase's work. 1.
int GameFrame(int phase);
int GameLogic();
int GameDraw();
int Game();

// The victory (1) or defeat (-1) picture over the darkened last frame: the
// game's objects and pools are freed and the state goes to the result.
void ShowGameResult(int result);
// The sound slots of the result pictures, released when they are left.
extern int WinWave;
extern int LoseWave;
