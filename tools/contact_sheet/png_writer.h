#pragma once
// Writing palette pictures as PNG files, for pictures a reviewer looks at
// (contact sheets); the game itself never reads PNG.
#include <cstdint>
#include <span>
#include <vector>

#include "tools/mkdata/art_palette.h"
#include "tools/mkdata/canvas.h"

namespace tools {

// An 8-bit palette PNG of `image`, each index through `palette` (6-bit
// components, shown as the game shows them: times four). The data is stored
// uncompressed: these files are written rarely and looked at once.
std::vector<uint8_t> PalettePng(const Canvas& image, std::span<const uint8_t, 768> palette);

// The CRC-32 of PNG chunks (and zip), for the tests.
uint32_t Crc32(std::span<const uint8_t> bytes);

}  // namespace tools
