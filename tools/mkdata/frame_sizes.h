#pragma once
// Frame sizes of the demo sprite sets, by set id.
//
// These are game rules, not just looks: pictures are centred on their cells
// by the frame size, ships aim and find their centre from it, flyers cast
// their shadow by it, and hit tests and hit-point bars span it. Tests of game
// logic that run on the demo data compute their expectations from this
// table, so change a size here and nowhere else.
//
// Fixed by how the game draws them: terrain tiles, block pictures (buildings,
// trees, effects, rain, the area strike), icons, cursors and digits are
// 32 x 32; the whirlpool is 96 x 96; the mounted missile 48 x 48. Chosen for
// the demo: foot soldiers and workers 32 x 32, riders and carts 40 x 40,
// vehicles 48 x 48, ships and flyers 64 x 64 (a 2 x 2 footprint), the
// portrait 64 x 48 (between the panel's portrait corner at x 18 and its
// goods icon at x 88, above the gauges at y 252).
#include <array>

#include "tools/mkdata/sprite_writer.h"

namespace tools {

struct FrameSize {
    int width;
    int height;
};

constexpr std::array<FrameSize, 41> SetFrameSizes{{
    {32, 32}, {32, 32}, {32, 32}, {32, 32},                      // 0-3 terrain sheets
    {32, 32},                                                    // 4 default1
    {32, 32},                                                    // 5 default2
    {32, 32},                                                    // 6 cursor
    {32, 32},                                                    // 7 mouse
    {32, 32},                                                    // 8 tree
    {32, 32},                                                    // 9 rain
    {32, 32},                                                    // 10 fire
    {96, 96},                                                    // 11 fire96
    {32, 32},                                                    // 12 exp
    {64, 48},                                                    // 13 portrait
    {32, 32}, {32, 32}, {32, 32}, {32, 32}, {32, 32},            // 14-18 build1-5
    {32, 32},                                                    // 19 farmer
    {32, 32},                                                    // 20 archer
    {32, 32},                                                    // 21 footman
    {32, 32},                                                    // 22 buda
    {48, 48},                                                    // 23 tank
    {64, 64}, {64, 64}, {64, 64}, {64, 64}, {64, 64}, {64, 64},  // 24-29 ship1-6
    {64, 64},                                                    // 30 tship
    {64, 64},                                                    // 31 jship
    {32, 32},                                                    // 32 torpedo (a 1 x 1 footprint)
    {32, 32},                                                    // 33 special
    {64, 64}, {64, 64}, {64, 64},                                // 34-36 fly1-3
    {40, 40},                                                    // 37 general (riders)
    {40, 40},                                                    // 38 bull (carts)
    {64, 64},                                                    // 39 advbomb
    {48, 48},                                                    // 40 missile1
}};

// An empty set of the size above.
inline SpriteSetBuilder NewSet(int id, bool shadowCodes = false) {
    return SpriteSetBuilder(SetFrameSizes[id].width, SetFrameSizes[id].height, shadowCodes);
}

}  // namespace tools
