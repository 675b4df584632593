#pragma once
// The demo data set's two palettes and the names its pictures draw with.
//
// Layout (6-bit components; every ramp runs from light at [0] to dark):
//   0        black          1, 2  black as well: the transparent and shadow
//   3-15     greys                codes of frames, never drawn as colours
//   16-31    green          player 3's colours
//   32-47    orange         player 4
//   48-63    yellow         player 6 (48-58)
//   64-79    red            player 2
//   80-95    earth and wood
//   96-111   teal           player 7
//   112-127  grass
//   128-143  bright green   136 is the "good" hit-point and own-marker green
//   144-151  water          152-159 sand
//   160-175  purple         player 5
//   176-191  the owner band every player's table recolours (blue as drawn)
//   192-199  skin           200-207 timber
//   208-223  fire, white-hot to ember
//   224-239  stone
//   240-254  game palette: snow, a few glows and the text green (254);
//            title palette: a dusk sky.
//            Sprites never use them, so they look the same under both.
//   255      white
#include <array>
#include <cstdint>

namespace tools {

using PaletteBytes = std::array<uint8_t, 768>;

PaletteBytes GamePaletteDesign();
PaletteBytes TitlePaletteDesign();

namespace colour {

constexpr uint8_t Black = 0;
constexpr uint8_t Clear = 1;  // a canvas pixel that stays transparent
constexpr uint8_t Shade = 2;  // a canvas pixel that darkens what lies under it
constexpr uint8_t White = 255;

// A run of palette entries, [0] the lightest; indexes past either end stick
// to the end, so shading arithmetic can never leave the ramp.
struct Ramp {
    uint8_t first;
    uint8_t count;
    constexpr uint8_t operator[](int i) const {
        return static_cast<uint8_t>(first + (i < 0 ? 0 : i >= count ? count - 1 : i));
    }
    constexpr bool Holds(uint8_t index) const { return index >= first && index < first + count; }
};

constexpr Ramp Grey{3, 13};
constexpr Ramp Green{16, 16};
constexpr Ramp Orange{32, 16};
constexpr Ramp Yellow{48, 16};
constexpr Ramp Red{64, 16};
constexpr Ramp Earth{80, 16};
constexpr Ramp Teal{96, 16};
constexpr Ramp Grass{112, 16};
constexpr Ramp Lime{128, 16};
constexpr Ramp Water{144, 8};
constexpr Ramp Sand{152, 8};
constexpr Ramp Purple{160, 16};
constexpr Ramp Team{176, 16};
constexpr Ramp Skin{192, 8};
constexpr Ramp Timber{200, 8};
constexpr Ramp Fire{208, 16};
constexpr Ramp Stone{224, 16};
constexpr Ramp Snow{240, 8};   // game palette only
constexpr Ramp Glow{248, 6};   // game palette only
constexpr Ramp Dusk{240, 15};  // title palette only

// The ramp a sprite colour belongs to, for shading that moves along it;
// nothing for black, white, the codes and the palette-specific entries.
const Ramp* RampOf(uint8_t index);

constexpr uint8_t GoodGreen = 136;  // hit points above 70 %, the own marker
constexpr uint8_t TextGreen = 254;  // game palette: the green of the texts on terrain set 1
constexpr uint8_t WarnYellow = 50;  // hit points above 30 %
constexpr uint8_t BadRed = 70;      // hit points below

}  // namespace colour
}  // namespace tools
