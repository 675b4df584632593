#pragma once
// The game's window icon: a small banner of the two nations, drawn by code.
#include <array>
#include <cstdint>

constexpr int WindowIconSize = 32;
std::array<uint32_t, WindowIconSize * WindowIconSize> WindowIcon();
