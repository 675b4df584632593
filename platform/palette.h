#pragma once
// Palettes: the .pal files, the screen palette and the switch to the dialog
// palette and back.
#include <array>
#include <cstdint>
#include <memory>
#include <span>

#include "os/display.h"

// 256 entries of 6-bit red, green, blue.
using Palette6 = std::array<uint8_t, 768>;

extern Palette6 GamePalette;
extern Palette6 TitlePalette;
extern Palette6 SysColorPalette;
extern std::array<os::PaletteEntry, 256> PalEntries;
extern std::unique_ptr<os::Palette> lpDDPal;
// The palette on the screen now, 6-bit; fades darken it step by step.
extern Palette6 CurPalette;

// Flags byte of every screen palette entry.
constexpr uint8_t PC_NOCOLLAPSE = 4;

int LoadPalette(const char* path, std::span<uint8_t, 768> buffer);
// The bytes of a .pal file into a palette: components clamped to 63, entries
// the file does not have left black.
void ReadPaletteBytes(std::span<const uint8_t> bytes, std::span<uint8_t, 768> buffer);
std::unique_ptr<os::Palette> SetAllPalette(os::Display* display, std::span<const uint8_t, 768> palette);
std::unique_ptr<os::Palette> SetSurfacePalette(os::Display* display, os::Surface* surface,
                                               std::span<const uint8_t, 768> palette);
// 8-bit components.
int ApplyPalette(std::span<const uint8_t, 768> rgb);
// 6-bit components, each multiplied by 4 on the way.
int Apply6BitPalette(std::span<const uint8_t, 768> palette);
// The screen shows `palette` from now on, and CurPalette holds it.
void SwitchToPalette(std::span<const uint8_t, 768> palette);
int SetDialogPalette();
int SetGamePalette();

// Keeps a desktop's static colours in a palette: entries 0 to n/2-1 and the
// last n entries come from `system` (8-bit, shifted down to 6 bits).
Palette6 MergeStaticColours(std::span<const uint8_t, 768> palette, std::span<const os::PaletteEntry, 256> system,
                            int staticColours);
