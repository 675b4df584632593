// A palette's bytes as a .pal file, refusing components above 6 bits.
#include "tools/mkdata/palette_writer.h"

#include <stdexcept>

namespace tools {

std::vector<uint8_t> PaletteFileBytes(const PaletteBytes& palette) {
    for (uint8_t v : palette)
        if (v > 63) throw std::invalid_argument("a palette component above 63");
    return std::vector<uint8_t>(palette.begin(), palette.end());
}

}  // namespace tools
