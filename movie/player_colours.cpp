// Any colour as a pixel of the player's current mode: the 16-bit format, the nearest palette entry, the 5:6:5 cube.
#include "movie/player_colours.h"

#include <cstdlib>

#include "platform/display.h"

std::unique_ptr<os::Palette> lpDDPal;
std::array<uint16_t, ColourCubeSize> ColourCube{};

namespace {

uint16_t NearestPaletteIndex(int red, int green, int blue) {
    // Without a palette every entry is black.
    static const std::array<os::PaletteEntry, 256> black{};
    const std::span<const os::PaletteEntry, 256> entries = lpDDPal ? lpDDPal->Entries() : std::span(black);
    int best = 1000;
    uint16_t index = 0;
    for (int i = 0; i < 256; ++i) {
        const os::PaletteEntry& e = entries[i];
        const int distance = std::abs(e.red - red) + std::abs(e.green - green) + std::abs(e.blue - blue);
        if (distance < best) {
            best = distance;
            index = static_cast<uint16_t>(i);
        }
    }
    return index;
}

}  // namespace

uint16_t MatchColor(int red, int green, int blue) {
    if (ScreenBitsPerPixel != 16) return NearestPaletteIndex(red, green, blue);
    const PixelFormatRecord& f = PixelFormat;
    // A format never set has no scales yet.
    if (f.redScale <= 0 || f.greenScale <= 0 || f.blueScale <= 0) return 0;
    return static_cast<uint16_t>(((red / f.redScale) << f.redShift) | ((green / f.greenScale) << f.greenShift) |
                                 ((blue / f.blueScale) << f.blueShift));
}

void BuildColorCube() {
    for (int r = 0; r < 32; ++r)
        for (int g = 0; g < 64; ++g)
            for (int b = 0; b < 32; ++b) ColourCube[ColourCubeIndex(r, g, b)] = MatchColor(r * 8, g * 4, b * 8);
}

void SplitRgb(int red, int green, int blue, int& red5, int& green6, int& blue5) {
    red5 = red >> 3;
    green6 = green >> 2;
    blue5 = blue >> 3;
}
