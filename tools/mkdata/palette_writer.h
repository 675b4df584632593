#pragma once
// Writing palette files (.pal): 256 entries of red, green and blue, 6 bits
// each, no header.
#include <cstdint>
#include <vector>

#include "tools/mkdata/art_palette.h"

namespace tools {

// The file bytes; a component above 63 is a design mistake and throws
// std::invalid_argument.
std::vector<uint8_t> PaletteFileBytes(const PaletteBytes& palette);

}  // namespace tools
