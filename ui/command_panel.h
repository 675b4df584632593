#pragma once
// The command panel: the grid of command buttons for the selection and the
// bar of up to eight pinned production buttons, their drawing, their hit
// tests and the tooltip they show. The positions are fixed on the screen, so
// without the panel picture they lie over the map.
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

// Grid button i lies at GridX + 43 x (i % 3), GridY + 41 x (i / 3).
constexpr int GridX = 18;
constexpr int GridY = 300;
constexpr int ButtonWidth = 40;
constexpr int ButtonHeight = 38;
constexpr int GridColumns = 3;
constexpr int PinnedButtonCount = 8;
constexpr int PinnedPitch = 45;

// F1 to F8 held, by pin.
using PinKeys = std::span<const int32_t, PinnedButtonCount>;

int GridButtonX(int i);
int GridButtonY(int i);

// The frame through the local player's colours (remap 1) or darkened, as
// the icon of a busy building shows (remap 0).
void DrawButtonIcon(int x, int y, int spriteSet, int frame, int remap);
// Grid place i showing button b; nothing for an empty or unknown button.
void DrawCommandButton(int i, int b);
void DrawPinnedButton(int i, int b, int remap);
void DrawPinnedButtons();
// Rebuilds PanelButtons for the selection and draws the grid; a single
// selected object also draws its information panel. With nothing selected
// the grid is empty.
void UpdateCommandPanel();
// The grid place or pin under the point (edges are outside), else -1; a hit
// shows the plain pointer (CursorContext 1). A pin held by its function key,
// or pressed and still the one last found, wins over the point.
int HitCommandButton(int x, int y);
int HitPinnedButton(int x, int y, PinKeys keys);
// Pins button b for the first live selected object; 1, or 0 when that pin
// exists already, all eight are used or nothing selected is alive.
int PinCommandButton(int b);
// A pin whose building is gone, off the map, not the local player's or not
// complete is dropped.
void DropStalePins();

// The tooltip text, shown on the next frame.
void SetTooltip(std::string_view text);
std::string_view ShownTooltip();
