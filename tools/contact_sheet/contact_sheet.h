#pragma once
// Contact sheets: every frame of a data set's sprite sets laid out on the
// ground they are seen on, for a reviewer to look at. Each set is drawn as
// its own sheet lays it out (640 pixels of frames a row), so block pictures
// show whole; rows that hold no frame are left out.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tools/mkdata/canvas.h"

namespace tools {

// The palette index player `player`'s colour table puts in place of the
// owner band index 176 + i (i 0-15).
uint8_t OwnerColour(int player, int i);

struct SheetOptions {
    std::vector<int> sets;  // set ids 4-40; empty: all of them
    // Instead of whole sets: these frames (set id, frame) side by side, one
    // row per owner, for comparing pictures across sets.
    std::vector<std::pair<int, int>> picks;
    int firstFrame = 0;  // only frames in firstFrame..lastFrame
    int lastFrame = 299;
    enum class Ground { Grass, Water, Black } ground = Ground::Grass;
    int terrainSet = 0;          // whose tiles the ground is
    std::vector<int> owners{1};  // each set once per owner colour
    bool translucent = false;    // frames blended as the translucent effects are
    int scale = 1;
};

// The sheet in palette indexes of the data's game palette, or nothing with
// the reason in `error`.
std::optional<Canvas> BuildContactSheet(const std::filesystem::path& data, const SheetOptions& options,
                                        std::string& error);

// The game palette of a data folder (6-bit components), or nothing.
std::optional<std::vector<uint8_t>> DataPalette(const std::filesystem::path& data);

}  // namespace tools
