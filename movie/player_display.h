#pragma once
// The player's display members beside the mode set-up: a new mode from
// scratch, the lock flag, drawing into memory, and a cleared surface.
#include <cstdint>
#include <span>

#include "os/display.h"

// The palette and the primary (with its back buffer) let go, then
// SetVideoMode(mode, level).
int ReinitVideoMode(int mode, int level);

int IsSurfaceLocked();

// Draws into memory from now on: rows `pitch` bytes apart, as many of
// `height` rows as `pixels` holds, in the mode's depth.
void SetDrawTarget(std::span<uint8_t> pixels, int pitch, int height);

// Every byte of the surface zeroed, pitch gaps too; 1 when it could be locked.
int ClearSurface(os::Surface* surface);
