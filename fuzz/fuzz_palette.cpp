// Palette files: any bytes give a palette whose components fit 6 bits (they
// index the blend tables), and the shade table built from it is sound.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "platform/platform.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Palette6 palette;
    palette.fill(0xFF);
    ReadPaletteBytes(std::span(data, size), palette);
    for (uint8_t c : palette)
        if (c > 63) std::abort();
    GamePalette = palette;
    BuildShadeTable();
    return 0;
}
