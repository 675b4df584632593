#pragma once
// The graphics library is built twice: for the game, and with
// TOVAN_PLAYER_GRAPHICS=1 for the movie player, whose build is an older state
// of the same library with 16-bit modes. What differs between the two builds
// is settled here, at build time.
#include <array>
#include <cstdint>

#ifndef TOVAN_PLAYER_GRAPHICS
#define TOVAN_PLAYER_GRAPHICS 0
#endif

struct VideoModeRecord {
    int32_t width;
    int32_t height;
    int32_t bitsPerPixel;
};

namespace graphics_profile {

#if TOVAN_PLAYER_GRAPHICS
// Mode n is row n - 1.
inline constexpr std::array<VideoModeRecord, 8> Modes{{
    {320, 200, 8},
    {640, 480, 8},
    {800, 600, 8},
    {1024, 768, 8},
    {1280, 1024, 8},
    {640, 480, 16},
    {800, 600, 16},
    {1024, 768, 16},
}};
inline constexpr int StartMode = 2;
inline constexpr int ModeListCapacity = 19;
// A busy surface ends the lock as a failure instead of being waited for.
inline constexpr bool LockWaitsWhileBusy = false;
// The colour key of keyed off-screen surfaces.
inline constexpr uint8_t KeyIndex = 254;
#else
inline constexpr std::array<VideoModeRecord, 3> Modes{{
    {640, 480, 8},
    {800, 600, 8},
    {1024, 768, 8},
}};
inline constexpr int StartMode = 1;
inline constexpr int ModeListCapacity = 99;
inline constexpr bool LockWaitsWhileBusy = true;
inline constexpr uint8_t KeyIndex = 1;
#endif

}  // namespace graphics_profile
