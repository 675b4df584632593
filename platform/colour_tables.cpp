#include "platform/colour_tables.h"

#include <algorithm>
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
    for (int r = 0; r < 32; ++r)
        for (int g = 0; g < 64; ++g)
            for (int b = 0; b < 32; ++b) {
                int best = 1000;
                int bestIndex = 0;
                for (int i = 0; i < 256; ++i) {
                    int d = 4 * (std::abs(2 * r - GamePalette[3 * i]) + std::abs(g - GamePalette[3 * i + 1]) +
                                 std::abs(2 * b - GamePalette[3 * i + 2]));
                    if (d < best) best = d, bestIndex = i;
                }
                RgbToIndex[(r << 11) | (g << 5) | b] = static_cast<uint8_t>(bestIndex);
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
