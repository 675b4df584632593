#pragma once
// The player's palette members. Its palettes hold 8-bit components, which
// go into the screen palette as they are.
#include <array>
#include <cstdint>
#include <memory>
#include <span>

#include "os/display.h"

// The entries the screen palette was made from and is changed through.
extern std::array<os::PaletteEntry, 256> PalEntries;

// Flags byte of every screen palette entry.
constexpr uint8_t PC_NOCOLLAPSE = 4;

// 0 when the file cannot be opened; entries a short file lacks are black.
int LoadPalette(const char* path, std::span<uint8_t, 768> buffer);
std::unique_ptr<os::Palette> SetAllPalette(os::Display* display, std::span<const uint8_t, 768> palette);
// The palette is given back also when it could not be attached.
std::unique_ptr<os::Palette> SetSurfacePalette(os::Display* display, os::Surface* surface,
                                               std::span<const uint8_t, 768> palette);
int ApplyPalette(std::span<const uint8_t, 768> rgb);
