#pragma once
// Lookup tables built once from the game palette: shades for shadows, 5:6:5
// components and the way back, and the blends of translucent sprites.
#include <array>
#include <cstdint>

extern std::array<uint8_t, 256> ShadeTable;
// Per index: red / 2, green, blue / 2.
extern std::array<uint8_t, 768> HalfPalette;
// Indexed by (red << 11) | (green << 5) | blue.
extern std::array<uint8_t, 65536> RgbToIndex;

// [destination component][source component]
extern int32_t Blend32[32][32];
extern int32_t Blend64[64][64];
extern int32_t BlendLevel32[10][32][32];
extern int32_t BlendLevel64[10][64][64];

void BuildColorTables();
void BuildBlendTables();
void BuildBlendLevelTables();
void BuildShadeTable();

// The index a translucent pixel takes over `destination` from `source`;
// level -1 is the plain blend, 0 to 9 the levelled ones.
uint8_t BlendPixel(uint8_t destination, uint8_t source, int level);
