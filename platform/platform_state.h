#pragma once
// What the platform keeps between calls that no game record holds. It lasts
// for the program run; ResetPlatformState puts it back as it is at start-up.
#include <array>
#include <cstdint>

#include "platform/display.h"
#include "platform/sound.h"

struct PlatformState {
    // The display modes listed when the display was made.
    std::array<VideoModeRecord, VideoModeCapacity> videoModes{};
    int videoModeCount = 0;

    // The mouse cursor shape chosen this frame: the first LatchCursorShape
    // after ClearCursorLatch decides it.
    int cursorShape = 0;
    int cursorShapeLatched = 0;

    // The drawn cursor: the shape it shows, where it was last drawn, and
    // what it covers there (never more than one 32 x 32 block whatever the
    // set says its frames measure).
    struct Cursor {
        int shape = 0;
        int lastX = 0;
        int lastY = 0;
        bool drawn = false;
        std::array<uint8_t, 32 * 32> background{};
        int savedWidth = 0;
        int savedHeight = 0;
    } cursor;

    // The left button as the menus read it: a press no state step has seen
    // yet, and its release, held back until one has.
    bool leftPressUnseen = false;
    bool leftReleaseHeld = false;

    // The next screenshot's number; 0 at every start.
    int screenshotCounter = 0;

    // The frame each rate-limited sound event last played, by event number.
    // Never reset between games.
    std::array<int32_t, SoundEventCount + 1> soundEventLastFrame{};
};
extern PlatformState Platform;

void ResetPlatformState();
