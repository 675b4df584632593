#pragma once
// The movie player's window icons, one per build, drawn by code.
#include <array>
#include <cstdint>

constexpr int PlayerIconSize = 32;
constexpr int IntroMovieIcon = 110;
constexpr int EastMovieIcon = 111;

// A strip of film whose picture is the build's colour.
std::array<uint32_t, PlayerIconSize * PlayerIconSize> PlayerIcon(int iconId);
