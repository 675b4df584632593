#pragma once
// The movie player's colour members: any colour as a pixel of the current
// mode, one by one or from the cube of every 5:6:5 colour.
#include <array>
#include <cstdint>
#include <memory>
#include <span>

#include "os/display.h"

// A table from palette index to palette index: a remap or a shade table.
using ColourMap = std::span<const uint8_t, 256>;

// The palette of an 8-bit mode.
extern std::unique_ptr<os::Palette> lpDDPal;

// One entry for every 5:6:5 colour, at red x 2048 + green x 32 + blue.
constexpr int ColourCubeSize = 32 * 64 * 32;
extern std::array<uint16_t, ColourCubeSize> ColourCube;

constexpr int ColourCubeIndex(int red5, int green6, int blue5) { return red5 * 2048 + green6 * 32 + blue5; }

// `red`, `green`, `blue` (0-255) as a pixel of the current mode: through
// PixelFormat at 16 bits, the nearest palette index at 8 (the sum of the
// component differences; the first of equals wins).
uint16_t MatchColor(int red, int green, int blue);

// Every 5:6:5 colour through MatchColor, its components widened to 8 bits.
void BuildColorCube();

// 8-bit components cut to 5:6:5.
void SplitRgb(int red, int green, int blue, int& red5, int& green6, int& blue5);
