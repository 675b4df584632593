// The lookup tables built once from the game palette: the nearest index of every 5:6:5 colour, shades and blends.
#include "platform/colour_tables.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>

#include "platform/palette.h"

std::array<uint8_t, 256> ShadeTable{};
std::array<uint8_t, 768> HalfPalette{};
std::array<uint8_t, 65536> RgbToIndex{};
int32_t Blend32[32][32];
int32_t Blend64[64][64];
int32_t BlendLevel32[10][32][32];
int32_t BlendLevel64[10][64][64];

void BuildColorTables() {
    GamePalette[765] = GamePalette[766] = GamePalette[767] = 63;
    for (int i = 0; i < 256; ++i) {
        HalfPalette[3 * i] = static_cast<uint8_t>(GamePalette[3 * i] / 2);
        HalfPalette[3 * i + 1] = GamePalette[3 * i + 1];
        HalfPalette[3 * i + 2] = static_cast<uint8_t>(GamePalette[3 * i + 2] / 2);
    }
    // The nearest entry by 4 x (|2r - R| + |g - G| + |2b - B|), lowest index on
    // a tie. Distances are kept per entry as (r, g) change so that each of
    // the 65,536 colours costs one pass for the smallest distance and one
    // for its first entry, both over plain arrays.
    std::array<int16_t, 256> red, green, blue, partial, rg;
    for (int i = 0; i < 256; ++i) {
        red[i] = GamePalette[3 * i];
        green[i] = GamePalette[3 * i + 1];
        blue[i] = GamePalette[3 * i + 2];
    }
    for (int r = 0; r < 32; ++r) {
        for (int i = 0; i < 256; ++i) partial[i] = static_cast<int16_t>(std::abs(2 * r - red[i]));
        for (int g = 0; g < 64; ++g) {
            for (int i = 0; i < 256; ++i) rg[i] = static_cast<int16_t>(partial[i] + std::abs(g - green[i]));
            for (int b = 0; b < 32; ++b) {
                int smallest = INT16_MAX;
                for (int i = 0; i < 256; ++i) smallest = std::min(smallest, rg[i] + std::abs(2 * b - blue[i]));
                int bestIndex = 0;
                // Only a distance below the starting best of 1000 is taken.
                if (4 * smallest < 1000)
                    while (rg[bestIndex] + std::abs(2 * b - blue[bestIndex]) != smallest) ++bestIndex;
                RgbToIndex[(r << 11) | (g << 5) | b] = static_cast<uint8_t>(bestIndex);
            }
        }
    }
}

void BuildShadeTable() {
    for (int i = 0; i < 256; ++i) {
        int tr = std::max(GamePalette[3 * i] - 5, 0);
        int tg = std::max(GamePalette[3 * i + 1] - 5, 0);
        int tb = std::max(GamePalette[3 * i + 2] - 5, 0);
        int best = 10000;
        int bestIndex = 0;
        for (int j = 0; j < 256; ++j) {
            int d = std::abs(GamePalette[3 * j] - tr) + std::abs(GamePalette[3 * j + 1] - tg) +
                    std::abs(GamePalette[3 * j + 2] - tb);
            if (d < best) best = d, bestIndex = j;
        }
        ShadeTable[i] = static_cast<uint8_t>(bestIndex);
    }
}

void BuildBlendTables() {
    for (int d = 0; d < 32; ++d)
        for (int s = 0; s < 32; ++s) Blend32[d][s] = std::max(d, s);
    for (int d = 0; d < 64; ++d)
        for (int s = 0; s < 64; ++s) Blend64[d][s] = std::max(std::min(63, d + d / 10), s - s / 10);
}

void BuildBlendLevelTables() {
    for (int level = 0; level < 10; ++level) {
        for (int d = 0; d < 32; ++d)
            for (int s = 0; s < 32; ++s) BlendLevel32[level][d][s] = std::max(d, s - (s * 10 * level) / 100);
        for (int d = 0; d < 64; ++d)
            for (int s = 0; s < 64; ++s) BlendLevel64[level][d][s] = std::max(d, s - (s * 10 * level) / 100);
    }
}

uint8_t BlendPixel(uint8_t destination, uint8_t source, int level) {
    const uint8_t* d = &HalfPalette[3 * destination];
    const uint8_t* s = &HalfPalette[3 * source];
    int r, g, b;
    if (level < 0) {
        r = Blend32[d[0]][s[0]];
        g = Blend64[d[1]][s[1]];
        b = Blend32[d[2]][s[2]];
    } else {
        level = std::min(level, 9);
        r = BlendLevel32[level][d[0]][s[0]];
        g = BlendLevel64[level][d[1]][s[1]];
        b = BlendLevel32[level][d[2]][s[2]];
    }
    return RgbToIndex[(r << 11) | (g << 5) | b];
}
