// The demo's game and title palettes built ramp by ramp, and which ramp a palette index belongs to.
#include "tools/mkdata/art_palette.h"

#include <cstddef>

namespace tools {
namespace {

struct Rgb {
    int r, g, b;
};

void Put(PaletteBytes& p, int index, Rgb c) {
    auto clamp = [](int v) { return static_cast<uint8_t>(v < 0 ? 0 : v > 63 ? 63 : v); };
    p[3 * index] = clamp(c.r);
    p[3 * index + 1] = clamp(c.g);
    p[3 * index + 2] = clamp(c.b);
}

Rgb Mix(Rgb a, Rgb b, int num, int den) {
    return {a.r + (b.r - a.r) * num / den, a.g + (b.g - a.g) * num / den, a.b + (b.b - a.b) * num / den};
}

// light -> pure at entry `purePos` -> dark at the last entry. Player bands
// need clearly separate steps so that the shade table finds a darker
// neighbour for every entry.
void RampThrough(PaletteBytes& p, colour::Ramp ramp, Rgb light, Rgb pure, int purePos, Rgb dark) {
    const int last = ramp.count - 1;
    for (int i = 0; i <= last; ++i) {
        Rgb c = i < purePos ? Mix(light, pure, i, purePos) : Mix(pure, dark, i - purePos, last - purePos);
        Put(p, ramp[i], c);
    }
}

// The same through a list of key colours spread evenly over the ramp.
template <std::size_t N>
void RampKeys(PaletteBytes& p, colour::Ramp ramp, const std::array<Rgb, N>& keys) {
    const int last = ramp.count - 1;
    const int spans = static_cast<int>(N) - 1;
    for (int i = 0; i <= last; ++i) {
        const int pos = i * spans;  // position in units of 1/last of a span
        const int k = pos / last < spans ? pos / last : spans - 1;
        Put(p, ramp[i], Mix(keys[k], keys[k + 1], pos - k * last, last));
    }
}

PaletteBytes SharedEntries() {
    using namespace colour;
    PaletteBytes p{};
    for (int i = 0; i < 3; ++i) Put(p, i, {0, 0, 0});
    RampThrough(p, Grey, {60, 60, 60}, {34, 34, 34}, 6, {6, 6, 6});
    RampThrough(p, Green, {44, 60, 40}, {12, 46, 10}, 6, {2, 10, 2});
    RampThrough(p, Orange, {63, 52, 36}, {63, 34, 4}, 4, {14, 6, 0});
    RampThrough(p, Yellow, {63, 63, 44}, {62, 56, 6}, 3, {18, 14, 0});
    RampThrough(p, Red, {63, 44, 44}, {58, 8, 6}, 6, {14, 1, 1});
    RampThrough(p, Earth, {54, 44, 32}, {38, 24, 12}, 5, {8, 4, 1});
    RampThrough(p, Teal, {34, 62, 62}, {6, 50, 52}, 4, {1, 10, 12});
    RampThrough(p, Grass, {36, 50, 24}, {18, 38, 10}, 6, {4, 10, 2});
    RampThrough(p, Lime, {48, 63, 44}, {16, 56, 12}, 6, {2, 14, 2});
    // Deep water leans to green and stays darker than the first player's
    // blue, so that blue hulls and sails stand out on it.
    RampThrough(p, Water, {22, 44, 52}, {5, 24, 38}, 3, {1, 8, 18});
    RampThrough(p, Sand, {62, 58, 44}, {54, 46, 28}, 2, {30, 24, 12});
    RampThrough(p, Purple, {58, 44, 63}, {42, 10, 54}, 4, {10, 2, 14});
    RampThrough(p, Team, {46, 54, 63}, {12, 30, 63}, 4, {2, 4, 16});
    RampThrough(p, Skin, {63, 52, 42}, {56, 40, 28}, 2, {28, 16, 8});
    RampThrough(p, Timber, {50, 36, 20}, {36, 22, 10}, 2, {12, 6, 2});
    RampKeys(p, Fire,
             std::array<Rgb, 6>{{{63, 63, 54}, {63, 60, 22}, {63, 42, 6}, {58, 22, 2}, {40, 8, 2}, {16, 2, 0}}});
    RampThrough(p, Stone, {54, 56, 60}, {34, 36, 40}, 5, {8, 9, 12});
    Put(p, 255, {63, 63, 63});
    return p;
}

}  // namespace

namespace colour {

const Ramp* RampOf(uint8_t index) {
    static constexpr std::array<Ramp, 18> All{Grey,  Green, Orange, Yellow, Red,  Earth,  Teal, Grass, Lime,
                                              Water, Sand,  Purple, Team,   Skin, Timber, Fire, Stone, Snow};
    for (const Ramp& r : All)
        if (r.Holds(index)) return &r;
    return nullptr;
}

}  // namespace colour

PaletteBytes GamePaletteDesign() {
    using namespace colour;
    PaletteBytes p = SharedEntries();
    // Snow under a grey sky, dark enough for the light in-game texts.
    RampThrough(p, Snow, {32, 35, 40}, {27, 30, 35}, 2, {12, 14, 20});
    RampKeys(p, Glow, std::array<Rgb, 4>{{{40, 63, 63}, {63, 40, 60}, {63, 63, 30}, {30, 40, 63}}});
    // The green the in-game texts use on terrain set 1, so that they are
    // drawn in it rather than in the nearest sprite green.
    Put(p, TextGreen, {0, 38, 0});
    return p;
}

PaletteBytes TitlePaletteDesign() {
    using namespace colour;
    PaletteBytes p = SharedEntries();
    RampKeys(p, Dusk, std::array<Rgb, 5>{{{63, 50, 24}, {60, 30, 14}, {40, 14, 24}, {18, 6, 26}, {4, 2, 10}}});
    return p;
}

}  // namespace tools
