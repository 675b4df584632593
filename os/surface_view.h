#pragma once
#include <cstdint>

namespace os {

// The pixels of a locked surface: one byte a pixel (a palette index) at 8 bits,
// two at 16. `pitch` is the byte distance between the starts of two rows.
struct SurfaceView {
    uint8_t* bits = nullptr;
    int pitch = 0;
    int width = 0;
    int height = 0;
};

// One palette entry as the display takes it: 8-bit components and a flags byte
// the game keeps but the display ignores.
struct PaletteEntry {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    uint8_t flags = 0;
};

}  // namespace os
