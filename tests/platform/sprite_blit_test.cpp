/*
 * Checks the sprite blitters, which decode run-length coded frames onto a locked 8-bit surface:
 * byte 1 is followed by a count of pixels to skip, and any other byte is one opaque pixel.
 * Hand-written pictures fix the format and the clipping, and colour table tests fix the
 * translucent drawing. Random frames then compare the blitters with their unclipped twins, with a
 * plain reference decoder, and with copies that end at an unreadable page. The blitters draw
 * through globals, namely the surface, ClipRect and the colour tables, so each drawing sets up a
 * canvas and a clip first, and the colour tables are saved and restored.
 */
#include "platform/sprite_blit.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "tests/support/fixtures.h"

using testing_support::Canvas;
using testing_support::Sentinel;
using Picture = std::vector<std::string>;
using Bytes = std::vector<uint8_t>;

namespace {

// Golden tables: 2..7 swap ends (2 <-> 7, 3 <-> 6, 4 <-> 5), every other
// index maps to itself; the shade of a digit is the digit below, the shade of
// the sentinel is 0.
std::array<uint8_t, 256> GoldenRemap() {
    std::array<uint8_t, 256> m{};
    for (int i = 0; i < 256; ++i) m[i] = static_cast<uint8_t>(i >= 2 && i <= 7 ? 9 - i : i);
    return m;
}
// 1 becomes 0 and 0 stays 0, so a digit never wraps below zero.
std::array<uint8_t, 256> GoldenShade() {
    std::array<uint8_t, 256> m{};
    for (int i = 0; i < 256; ++i) m[i] = static_cast<uint8_t>(i >= 1 && i <= 9 ? i - 1 : i);
    // Lets a shadow that falls on an untouched pixel show up in the picture as a 0.
    m[Sentinel] = 0;
    return m;
}
const std::array<uint8_t, 256> GoldenMap = GoldenRemap();
const std::array<uint8_t, 256> Shade = GoldenShade();

// Four rows that tell each other apart: 3456, 4567, 5678, 6789.
const Bytes Steps = {3, 4, 5, 6, 4, 5, 6, 7, 5, 6, 7, 8, 6, 7, 8, 9};

// Each column of the canvas holds its column number's last digit.
void FillColumns(int width, int height) {
    // Both corners of the rectangle are included, hence height - 1. Column 11 holds 1 again, like
    // column 1.
    for (int x = 0; x < width; ++x) FillRectangle(x, 0, x, height - 1, x % 10);
}

constexpr uint8_t Ink = 200;

TEST(SpriteBlit, GoldenFramesOnASentinelBorderedSurface) {
    // One picture to draw and the rows expected afterwards, where a dot is a pixel nobody wrote.
    // Clip rectangles include their right and bottom edges. Several cases with unclipped blitters
    // set the clip to {0, 0, 0, 0}: a blitter that obeyed it could draw no more than the top left
    // pixel.
    struct Case {
        const char* name;
        int width, height;
        ClipRectangle clip;
        std::function<void()> draw;
        Picture want;
    };
    const std::vector<Case> cases = {
        {"a run of 40 with w = 32 ends the row; the next byte starts the next row",
         34,
         3,
         {0, 0, 33, 2},
         [] {
             // The run of 40 passes the width of 32, and the 8 left over are dropped, not carried
             // into row 1. That row is then 3, 3 and a run of 30, which ends it exactly at 32.
             DrawSprite(1, 0, 32, 2, Bytes{1, 40, 3, 3, 1, 30});
         },
         {std::string(34, '.'), ".33" + std::string(31, '.'), std::string(34, '.')}},
        {"zero-length runs advance nothing and use two bytes",
         12,
         4,
         {0, 0, 11, 3},
         [] {
             // Each pair 1, 0 skips no pixel but still takes two bytes. Row 0 is 3, 4, 5, 6. Row 1
             // is 7 and a run of 4, which reaches 5 and so ends the row of 4.
             DrawSprite(2, 1, 4, 2, Bytes{1, 0, 3, 1, 0, 4, 1, 0, 5, 6, 1, 0, 7, 1, 4});
         },
         {"............", "..3456......", "..7.........", "............"}},
        {"a run carrying past w ends its row",
         12,
         4,
         {0, 0, 11, 3},
         [] {
             // Row 0 is 3 and a run of 9, row 1 is 4, 4 and a run of 200. Row 2 puts 5 in column
             // 0, skips two, puts 6 in column 3 and ends on a run of 3. The 200 here is a length,
             // not a colour.
             DrawSprite(0, 0, 5, 3, Bytes{3, 1, 9, 4, 4, 1, 200, 5, 1, 2, 6, 1, 3});
         },
         {"3...........", "44..........", "5..6........", "............"}},
        {"mirrored with w = 5, frame column 0 lands at x + 4",
         12,
         4,
         {0, 0, 11, 3},
         [] {
             // Column p lands at x + w - 1 - p: the 3 at 2 + 4 = 6, the 4 at 5, the skipped pixel
             // at 4, then 6 at 3 and 7 at 2.
             DrawSpriteMirrorClip(2, 1, 5, 1, Bytes{3, 4, 1, 1, 6, 7});
         },
         {"............", "..76.43.....", "............", "............"}},
        {"mirrored with w = 10, frame column 0 lands at x + 9",
         12,
         4,
         {0, 0, 11, 3},
         [] {
             // The 9 lands at 1 + 9 = 10 and the final 3 at 1. The bytes 0 and 2 are drawn as
             // ordinary colours; of the byte values, only 1 has a special meaning here.
             DrawSpriteMirrorClip(1, 2, 10, 1, Bytes{9, 8, 7, 6, 5, 4, 3, 2, 0, 3});
         },
         {"............", "............", ".3023456789.", "............"}},
        {"mirrored remap, unclipped",
         12,
         4,
         {0, 0, 0, 0},
         [] {
             // The remap turns 3, 4, 5, 6, 7 into 6, 5, 4, 3, 2, and the mirroring then reverses
             // them.
             DrawSpriteMirrorRemap(0, 0, 5, 1, Bytes{3, 4, 5, 6, 7}, GoldenMap);
         },
         {"23456.......", "............", "............", "............"}},
        {"byte 2 is a colour, remapped, in DrawSpriteRemap",
         12,
         4,
         {0, 0, 0, 0},
         [] {
             DrawSpriteRemap(0, 0, 3, 1, Bytes{2, 3, 4}, GoldenMap);
         },
         {"765.........", "............", "............", "............"}},
        {"byte 2 darkens the destination in DrawSpriteShadowClip",
         12,
         4,
         {0, 0, 11, 3},
         [] {
             // The filled 9 lets the shadow be seen: byte 2 turns the 9 beneath it into 8, while 3
             // and 4 are remapped to 6 and 5.
             FillRectangle(0, 0, 11, 3, 9);
             DrawSpriteShadowClip(0, 0, 3, 1, Bytes{2, 3, 4}, GoldenMap, Shade);
         },
         {"865999999999", "999999999999", "999999999999", "999999999999"}},
        {"a shadow darkens what lies under each opaque pixel, whatever its value",
         12,
         3,
         {0, 0, 0, 0},
         [] {
             // Columns 1 and 2 drop by one, the run skips columns 3 and 4, and column 5 goes from
             // 5 to 4. The values 5, 2 and 200 in the frame have no effect of their own.
             FillColumns(12, 3);
             DrawShadow(1, 1, 5, 1, Bytes{5, 2, 1, 2, 200}, Shade);
         },
         {"012345678901", "001344678901", "012345678901"}},
        {"a mirrored shadow darkens the mirrored places",
         12,
         3,
         {0, 0, 0, 0},
         [] {
             // The same frame from the right: columns 5 and 4 darken to 4 and 3, columns 3 and 2
             // are skipped, and column 1 becomes 0.
             FillColumns(12, 3);
             DrawShadowMirror(1, 1, 5, 1, Bytes{5, 2, 1, 2, 200}, Shade);
         },
         {"012345678901", "002334678901", "012345678901"}},
        {"a clip on every side; rows above it are decoded, not drawn",
         8,
         6,
         {2, 2, 3, 3},
         [] { DrawSpriteClip(1, 1, 4, 4, Steps); },
         {"........", "........", "..56....", "..67....", "........", "........"}},
        {"the same clip, mirrored",
         8,
         6,
         {2, 2, 3, 3},
         [] { DrawSpriteMirrorClip(1, 1, 4, 4, Steps); },
         {"........", "........", "..65....", "..76....", "........", "........"}},
        {"cut on the right, the left half is drawn",
         12,
         2,
         {0, 0, 2, 1},
         [] { DrawSpriteClip(1, 0, 4, 1, Steps); },
         {".34.........", "............"}},
        {"cut on the right and mirrored, the right-hand columns are drawn",
         12,
         2,
         {0, 0, 2, 1},
         [] { DrawSpriteMirrorClip(1, 0, 4, 1, Steps); },
         {".65.........", "............"}},
        {"cut at the bottom, the rows above the cut are drawn",
         12,
         4,
         {0, 0, 11, 1},
         [] { DrawSpriteRemapClip(8, 0, 4, 4, Steps, GoldenMap); },
         {"........6543", "........5432", "............", "............"}},
        {"an unclipped blitter is still cut to the surface",
         12,
         4,
         {0, 0, 0, 0},
         [] {
             // The first frame keeps its top left quarter and the second its bottom right quarter.
             // The clip of one pixel plays no part.
             DrawSprite(10, 2, 4, 4, Steps);
             DrawSprite(-2, -2, 4, 4, Steps);
         },
         {"78..........", "89..........", "..........34", "..........45"}},
        {"a clip rectangle beyond the surface stays on it",
         12,
         2,
         {-10, -10, 100, 100},
         [] { DrawSpriteClip(-1, 1, 4, 4, Steps); },
         {"............", "456........."}},
        {"a truncated frame draws what it has",
         12,
         3,
         {0, 0, 0, 0},
         [] {
             // The first frame stops at a run code whose length is missing, after one pixel of row
             // 1. The second stops in the middle of row 0.
             DrawSprite(0, 0, 4, 3, Bytes{3, 4, 5, 6, 7, 1});
             DrawSprite(6, 0, 4, 2, Bytes{3, 4});
         },
         {"3456..34....", "7...........", "............"}},
        {"w or h of zero or less draws nothing",
         12,
         2,
         {0, 0, 11, 1},
         [] {
             DrawSprite(0, 0, 0, 1, Steps);
             DrawSpriteClip(0, 0, 4, 0, Steps);
             DrawSpriteMirrorClip(0, 0, -4, 1, Steps);
             DrawShadow(0, 0, 4, -1, Steps, Shade);
         },
         {"............", "............"}},
    };
    for (const Case& c : cases) {
        // A fresh canvas for each case, so that no drawing shows in the next picture.
        Canvas canvas(c.width, c.height);
        ASSERT_TRUE(canvas.Locked());
        ClipRect = c.clip;
        c.draw();
        EXPECT_EQ(canvas.Picture(Ink), c.want) << c.name;
        // Rows on the surface may be longer than the visible width. A blitter that runs past the
        // right edge would write into that gap, which the picture does not show.
        EXPECT_TRUE(canvas.PitchGapUntouched()) << c.name;
    }
}

// Either condition alone must stop a blitter: a surface marked unlocked although its pointer is
// still valid, and a null pointer although it is marked locked.
TEST(SpriteBlit, NothingIsDrawnWithoutALockedSurface) {
    Canvas canvas(8, 2);
    ASSERT_TRUE(canvas.Locked());
    ClipRect = {0, 0, 7, 1};
    uint8_t* bits = ScreenBits;
    SurfaceLocked = 0;
    DrawSprite(0, 0, 4, 1, Steps);
    DrawSpriteClip(0, 0, 4, 1, Steps);
    SurfaceLocked = 1;
    ScreenBits = nullptr;
    DrawSprite(0, 0, 4, 1, Steps);
    DrawSpriteMirrorClip(0, 0, 4, 1, Steps);
    // The pointer goes back before the canvas is read and torn down.
    ScreenBits = bits;
    EXPECT_EQ(canvas.Picture(Ink), Picture(2, "........"));
}

// Saves the colour tables and puts them back, so that other suites see what
// they built.
class SavedColourTables {
  public:
    // Takes copies of all the tables that BuildAllTables and the tests overwrite. The level tables
    // go into vectors, since ten levels of 64 by 64 entries of four bytes come to 163840 bytes, a
    // lot to hold inside a local object.
    SavedColourTables() : palette_(GamePalette), half_(HalfPalette), rgb_(RgbToIndex), shade_(ShadeTable) {
        std::memcpy(b32_, Blend32, sizeof b32_);
        std::memcpy(b64_, Blend64, sizeof b64_);
        levels32_.assign(&BlendLevel32[0][0][0], &BlendLevel32[0][0][0] + 10 * 32 * 32);
        levels64_.assign(&BlendLevel64[0][0][0], &BlendLevel64[0][0][0] + 10 * 64 * 64);
    }
    // Running in the destructor, the restore also happens when a failed ASSERT leaves the test
    // early. Declare the object before the first change to the palette, or it saves the changed
    // tables.
    ~SavedColourTables() {
        GamePalette = palette_;
        HalfPalette = half_;
        RgbToIndex = rgb_;
        ShadeTable = shade_;
        std::memcpy(Blend32, b32_, sizeof b32_);
        std::memcpy(Blend64, b64_, sizeof b64_);
        std::copy(levels32_.begin(), levels32_.end(), &BlendLevel32[0][0][0]);
        std::copy(levels64_.begin(), levels64_.end(), &BlendLevel64[0][0][0]);
    }

  private:
    Palette6 palette_;
    std::array<uint8_t, 768> half_;
    std::array<uint8_t, 65536> rgb_;
    std::array<uint8_t, 256> shade_;
    int32_t b32_[32][32];
    int32_t b64_[64][64];
    std::vector<int32_t> levels32_, levels64_;
};

// The palette has three bytes per colour, here with components from 0 to 63. The derived tables do
// not follow by themselves, so BuildAllTables has to run after the last entry is set.
void SetEntry(int i, uint8_t r, uint8_t g, uint8_t b) {
    GamePalette[3 * i] = r;
    GamePalette[3 * i + 1] = g;
    GamePalette[3 * i + 2] = b;
}

void BuildAllTables() {
    BuildColorTables();
    BuildShadeTable();
    BuildBlendTables();
    BuildBlendLevelTables();
}

// The palette holds just the colours the blends should produce, so each expected colour has an
// entry of its own. Plain blending compares the destination's green raised by a tenth, 50 to 55,
// with the source's lowered by a tenth, 60 to 54. The 55 wins and gives entry 5. Level 0 compares
// 50 with 60 directly and gives entry 7. Red and blue stay at 40 and 60, since the source's 20 is
// smaller.
TEST(SpriteBlit, TranslucentPixelsFollowTheBlendTables) {
    SavedColourTables saved;
    GamePalette.fill(0);
    SetEntry(3, 20, 20, 20);  // the source
    SetEntry(4, 40, 50, 60);  // a destination brighter in every component
    SetEntry(5, 40, 55, 60);  // the destination with its green lightened by a tenth
    SetEntry(6, 20, 60, 20);  // a source with a brighter green
    SetEntry(7, 40, 60, 60);  // the destination with that green
    BuildAllTables();
    // The level blitters remap the source first. This map leaves it unchanged, so the blend alone
    // decides the result.
    std::array<uint8_t, 256> identity{};
    for (int i = 0; i < 256; ++i) identity[i] = static_cast<uint8_t>(i);

    struct Case {
        const char* name;
        std::function<void()> draw;
        std::string want;
    };
    const std::vector<Case> cases = {
        {"plain: red and blue stay the destination's, green is the destination's lightened",
         [] {
             DrawSpriteBlend(1, 0, 2, 1, Bytes{3, 3});
         },
         "455444"},
        {"plain, clipped",
         [] {
             DrawSpriteBlendClip(1, 0, 2, 1, Bytes{3, 3});
         },
         "445444"},
        {"plain: a brighter source green is darkened by a tenth, not enough to win",
         [] {
             DrawSpriteBlend(1, 0, 2, 1, Bytes{3, 6});
         },
         "455444"},
        {"level 0: the larger green, no lightening or darkening",
         [&] {
             // Source 3 has green 20, below the 50 under it, so that pixel stays entry 4. Source 6
             // turns the next one into entry 7.
             DrawSpriteBlendLevel(1, 0, 2, 1, Bytes{3, 6}, identity, 0);
         },
         "447444"},
        {"level 0 mirrored and clipped",
         [&] {
             // The 6 is frame column 0, which mirrored lands at 1 + 2 - 1 = 2, just inside the
             // clip. The run skips the other pixel.
             DrawSpriteBlendLevelMirrorClip(1, 0, 2, 1, Bytes{6, 1, 1}, identity, 0);
         },
         "447444"},
    };
    for (const Case& c : cases) {
        Canvas canvas(6, 1);
        ASSERT_TRUE(canvas.Locked());
        FillScreen(4);
        // Column 1 lies outside the clip, so the clipped blitters change column 2 alone, while the
        // unclipped ones draw both.
        ClipRect = {2, 0, 5, 0};
        c.draw();
        EXPECT_EQ(canvas.Picture(Ink)[0], c.want) << c.name;
    }
}

// A random 6-bit palette and the tables built from it.
void BuildRandomTables(std::mt19937& rng) {
    // Components stay within 0 to 63. The caller passes in the generator, so a fixed seed gives
    // the same palette on each run.
    std::uniform_int_distribution<int> component(0, 63);
    for (uint8_t& c : GamePalette) c = static_cast<uint8_t>(component(rng));
    BuildAllTables();
}

// Draws all the source values over random destinations and compares each pixel with BlendPixel,
// the function that states the rule for one pixel.
TEST(SpriteBlit, TranslucentPixelsAreBlendPixel) {
    SavedColourTables saved;
    std::mt19937 rng(7);
    BuildRandomTables(rng);
    std::array<uint8_t, 256> remap{};
    for (uint8_t& m : remap) m = static_cast<uint8_t>(rng());
    Bytes frame(256);
    // Byte v holds the value v, so column x tests source x. A 1 would be read as a run code and
    // shift the rest of the row, so it is replaced by 0.
    for (int v = 0; v < 256; ++v) frame[v] = static_cast<uint8_t>(v == 1 ? 0 : v);
    // Level -1 stands for the plain blend, both in the choice of blitter below and in BlendPixel.
    for (int level : {-1, 0, 3, 9}) {
        Canvas canvas(256, 4);
        ASSERT_TRUE(canvas.Locked());
        // Drawing overwrites the destination, so its old values are kept here for the comparison.
        std::vector<uint8_t> under(4 * 256);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 256; ++x) {
                uint8_t d = static_cast<uint8_t>(rng());
                under[y * 256 + x] = d;
                canvas.Surface().Pixels()[y * canvas.Surface().Pitch() + x] = d;
            }
        for (int y = 0; y < 4; ++y) {
            if (level < 0)
                DrawSpriteBlend(0, y, 256, 1, frame);
            else
                DrawSpriteBlendLevel(0, y, 256, 1, frame, remap, level);
        }
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 256; ++x) {
                // The plain blend takes the frame byte as its source colour, and the level blend
                // takes the remapped one.
                uint8_t s = level < 0 ? frame[x] : remap[frame[x]];
                ASSERT_EQ(canvas.At(x, y), BlendPixel(under[y * 256 + x], s, level))
                    << "level " << level << " at " << x << "," << y;
            }
    }
}

TEST(SpriteBlit, TranslucencyLevelsAreClampedToZeroToNine) {
    SavedColourTables saved;
    std::mt19937 rng(11);
    BuildRandomTables(rng);
    std::array<uint8_t, 256> remap{};
    for (uint8_t& m : remap) m = static_cast<uint8_t>(rng());
    Bytes frame;
    // Gives 0 or a value from 2 to 255, never 1, so each byte is one opaque pixel and no row
    // depends on runs.
    for (int i = 0; i < 64 * 8; ++i) frame.push_back(static_cast<uint8_t>(i % 7 == 0 ? 0 : i * 37 % 254 + 2));

    // Draws one quarter of the canvas with each of the four level blitters and returns all the
    // pixels, so a single comparison covers the four of them.
    auto draw = [&](int level) {
        Canvas canvas(64, 8);
        for (size_t i = 0; i < canvas.Surface().Pixels().size(); ++i)
            canvas.Surface().Pixels()[i] = static_cast<uint8_t>(i * 11);
        ClipRect = {0, 0, 63, 7};
        DrawSpriteBlendLevel(0, 0, 32, 4, frame, remap, level);
        DrawSpriteBlendLevelClip(32, 0, 32, 4, frame, remap, level);
        DrawSpriteBlendLevelMirror(0, 4, 32, 4, frame, remap, level);
        DrawSpriteBlendLevelMirrorClip(32, 4, 32, 4, frame, remap, level);
        std::vector<uint8_t> pixels(canvas.Surface().Pixels().begin(), canvas.Surface().Pixels().end());
        return pixels;
    };
    // Without this check the equalities below would also hold if the level were ignored
    // altogether.
    EXPECT_NE(draw(9), draw(0));  // the levels do differ on this palette
    EXPECT_EQ(draw(42), draw(9));
    EXPECT_EQ(draw(10), draw(9));
    EXPECT_EQ(draw(-3), draw(0));
    EXPECT_EQ(draw(-1), draw(0));
}

// ---- Random frames against each other and against the rule read literally.

enum class Family { Plain, Remap, Shadow, ShadowCode, Blend, BlendLevel };

// The lookups and the level that one round of random drawing uses. The level may lie outside 0 to
// 9, to try the clamping as well.
struct Tables {
    std::array<uint8_t, 256> remap;
    std::array<uint8_t, 256> shade;
    int level;
};

using Draw = std::function<void(int x, int y, int w, int h, std::span<const uint8_t> frame)>;

// One blitter behind a common signature, with what the tests need to know to predict its result:
// how it colours a pixel, whether it obeys ClipRect, and whether it mirrors. The twin is empty for
// unclipped blitters, which are never looked up through it.
struct Blitter {
    const char* name;
    Family family;
    bool clip;
    bool mirror;
    Draw draw;
    // The unclipped blitter that draws the same; a clipped one without an
    // unclipped form names itself and is drawn under a clip of everything.
    const char* twin;
};

std::vector<Blitter> AllBlitters(const Tables& t) {
    const ColourMap remap(t.remap);
    const ColourMap shade(t.shade);
    // The lambdas below copy the level as it is now. A test that changes tables.level has to build
    // the list again, as the tests do in each round that picks a new level.
    const int level = t.level;
    using F = Family;
    // Turns a generic lambda into a Draw, which fixes its auto parameter to a span of bytes.
    auto frame = [](auto f) { return Draw(f); };
    return {
        {"DrawSprite", F::Plain, false, false,
         frame([](int x, int y, int w, int h, auto s) { DrawSprite(x, y, w, h, s); }), ""},
        {"DrawSpriteClip", F::Plain, true, false,
         frame([](int x, int y, int w, int h, auto s) { DrawSpriteClip(x, y, w, h, s); }), "DrawSprite"},
        {"DrawSpriteMirrorClip", F::Plain, true, true,
         frame([](int x, int y, int w, int h, auto s) { DrawSpriteMirrorClip(x, y, w, h, s); }),
         "DrawSpriteMirrorClip"},
        {"DrawSpriteRemap", F::Remap, false, false,
         frame([=](int x, int y, int w, int h, auto s) { DrawSpriteRemap(x, y, w, h, s, remap); }), ""},
        {"DrawSpriteRemapClip", F::Remap, true, false,
         frame([=](int x, int y, int w, int h, auto s) { DrawSpriteRemapClip(x, y, w, h, s, remap); }),
         "DrawSpriteRemap"},
        {"DrawSpriteMirrorRemap", F::Remap, false, true,
         frame([=](int x, int y, int w, int h, auto s) { DrawSpriteMirrorRemap(x, y, w, h, s, remap); }), ""},
        {"DrawSpriteMirrorRemapClip", F::Remap, true, true,
         frame([=](int x, int y, int w, int h, auto s) { DrawSpriteMirrorRemapClip(x, y, w, h, s, remap); }),
         "DrawSpriteMirrorRemap"},
        {"DrawShadow", F::Shadow, false, false,
         frame([=](int x, int y, int w, int h, auto s) { DrawShadow(x, y, w, h, s, shade); }), ""},
        {"DrawShadowClip", F::Shadow, true, false,
         frame([=](int x, int y, int w, int h, auto s) { DrawShadowClip(x, y, w, h, s, shade); }), "DrawShadow"},
        {"DrawShadowMirror", F::Shadow, false, true,
         frame([=](int x, int y, int w, int h, auto s) { DrawShadowMirror(x, y, w, h, s, shade); }), ""},
        {"DrawShadowMirrorClip", F::Shadow, true, true,
         frame([=](int x, int y, int w, int h, auto s) { DrawShadowMirrorClip(x, y, w, h, s, shade); }),
         "DrawShadowMirror"},
        {"DrawSpriteShadowClip", F::ShadowCode, true, false,
         frame([=](int x, int y, int w, int h, auto s) { DrawSpriteShadowClip(x, y, w, h, s, remap, shade); }),
         "DrawSpriteShadowClip"},
        {"DrawSpriteShadowMirrorClip", F::ShadowCode, true, true,
         frame([=](int x, int y, int w, int h, auto s) { DrawSpriteShadowMirrorClip(x, y, w, h, s, remap, shade); }),
         "DrawSpriteShadowMirrorClip"},
        {"DrawSpriteBlend", F::Blend, false, false,
         frame([](int x, int y, int w, int h, auto s) { DrawSpriteBlend(x, y, w, h, s); }), ""},
        {"DrawSpriteBlendClip", F::Blend, true, false,
         frame([](int x, int y, int w, int h, auto s) { DrawSpriteBlendClip(x, y, w, h, s); }), "DrawSpriteBlend"},
        {"DrawSpriteBlendLevel", F::BlendLevel, false, false,
         frame([=](int x, int y, int w, int h, auto s) { DrawSpriteBlendLevel(x, y, w, h, s, remap, level); }), ""},
        {"DrawSpriteBlendLevelClip", F::BlendLevel, true, false,
         frame([=](int x, int y, int w, int h, auto s) { DrawSpriteBlendLevelClip(x, y, w, h, s, remap, level); }),
         "DrawSpriteBlendLevel"},
        {"DrawSpriteBlendLevelMirror", F::BlendLevel, false, true,
         frame([=](int x, int y, int w, int h, auto s) { DrawSpriteBlendLevelMirror(x, y, w, h, s, remap, level); }),
         ""},
        {"DrawSpriteBlendLevelMirrorClip", F::BlendLevel, true, true, frame([=](int x, int y, int w, int h, auto s) {
             DrawSpriteBlendLevelMirrorClip(x, y, w, h, s, remap, level);
         }),
         "DrawSpriteBlendLevelMirror"},
    };
}

// The name must be in the list, because the result of the search is dereferenced as it is. The
// reference points into the vector and is valid for as long as that is.
const Blitter& Named(const std::vector<Blitter>& all, const std::string& name) {
    return *std::find_if(all.begin(), all.end(), [&](const Blitter& b) { return name == b.name; });
}

// A frame that decodes fully: runs of 0 to past the row's end, opaque bytes of
// every value but 1 (and `avoid`), long opaque stretches now and then.
Bytes RandomFrame(std::mt19937& rng, int w, int h, int avoid = 1) {
    Bytes f;
    // The number decides what comes next: 0 and 1 give a run of length 0, 2 to 19 a run of random
    // length, 20 to 29 a long opaque stretch, and the rest a single pixel.
    std::uniform_int_distribution<int> pick(0, 99);
    for (int row = 0; row < h; ++row) {
        int p = 0;
        while (p < w) {
            int k = pick(rng);
            if (k < 20) {
                // Up to 6 more than what is left of the row, so some runs overshoot its end. The
                // excess is not carried into the next row, as the blitters must not carry it
                // either.
                int length = k < 2 ? 0 : std::uniform_int_distribution<int>(0, w - p + 6)(rng);
                f.push_back(1);
                f.push_back(static_cast<uint8_t>(std::min(length, 255)));
                p += std::min(length, 255);
            } else {
                int stretch = k < 30 ? std::uniform_int_distribution<int>(1, w)(rng) : 1;
                for (int i = 0; i < stretch && p < w; ++i, ++p) {
                    uint8_t v = static_cast<uint8_t>(rng());
                    // A 1 would be taken for a run code, so it is stored as 2, and so is the value
                    // the caller wants kept out.
                    f.push_back(v == 1 || v == avoid ? 2 : v);
                }
            }
        }
    }
    return f;
}

// The visible pixels of a canvas without the pitch gap, so two of them can be compared whole even
// if their surfaces had different pitches.
struct Grid {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;
    uint8_t& at(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
    bool operator==(const Grid&) const = default;
};

// A destination that differs from place to place, so that shadows and blends
// show where they read.
uint8_t Under(int x, int y) { return static_cast<uint8_t>((x * 7 + y * 13 + ((x * y) >> 2)) & 0xFF); }

// Draws on a fresh width x height canvas whose pixel (X, Y) starts as
// Under(X - margin, Y - margin) (or the sentinel), and gives back its rows,
// the pitch gap checked.
Grid DrawOn(int width, int height, ClipRectangle clip, const std::function<void()>& draw, bool patterned = true,
            int margin = 0) {
    Canvas canvas(width, height);
    EXPECT_TRUE(canvas.Locked());
    std::span<uint8_t> pixels = canvas.Surface().Pixels();
    const int pitch = canvas.Surface().Pitch();
    // With patterned false the loop does not run, and the canvas keeps its sentinel fill, on which
    // each pixel written with another value can be seen.
    for (int y = 0; patterned && y < height; ++y)
        for (int x = 0; x < width; ++x) pixels[static_cast<size_t>(y) * pitch + x] = Under(x - margin, y - margin);
    ClipRect = clip;
    draw();
    EXPECT_TRUE(canvas.PitchGapUntouched());
    // Copies the rows out, because the canvas ends with this function.
    Grid g{width, height, {}};
    for (int y = 0; y < height; ++y) {
        auto row = pixels.begin() + static_cast<ptrdiff_t>(y) * pitch;
        g.pixels.insert(g.pixels.end(), row, row + width);
    }
    return g;
}

// The rule read literally: a byte at a time, each pixel tested on its own.
void ReferenceDraw(Grid& g, const Blitter& b, const Tables& t, ClipRectangle clip, int x, int y, int w, int h,
                   const Bytes& frame) {
    // The surface is the limit for all blitters, and the clip rectangle narrows it only for those
    // that obey it. The result can be empty, with left greater than right, and then nothing is
    // drawn.
    int left = 0, top = 0, right = g.width - 1, bottom = g.height - 1;
    if (b.clip) {
        left = std::max(left, clip.left), top = std::max(top, clip.top);
        right = std::min(right, clip.right), bottom = std::min(bottom, clip.bottom);
    }
    if (w <= 0 || h <= 0 || left > right || top > bottom) return;
    if (x + w - 1 < left || y + h - 1 < top || right < x || bottom < y) return;
    // Matches the blitters, which treat a level below 0 as 0 and one above 9 as 9.
    int level = std::clamp(t.level, 0, 9);
    size_t i = 0;
    for (int row = 0; row < h && y + row <= bottom; ++row) {
        for (int p = 0; p < w;) {
            // The end of the data ends the drawing, not just the row. The same holds for a run
            // code that has no length after it.
            if (i >= frame.size()) return;
            uint8_t v = frame[i];
            if (v == 1) {
                if (i + 1 >= frame.size()) return;
                // The column may pass w, which ends the row. A length of 0 leaves it in place and
                // just moves on by two bytes.
                p += frame[i + 1];
                i += 2;
                continue;
            }
            int column = b.mirror ? x + w - 1 - p : x + p;
            // Rows above the clip are decoded all the same, because a row has no stored length and
            // the next one can be found only by reading through it.
            if (y + row >= top && column >= left && column <= right) {
                uint8_t& d = g.at(column, y + row);
                switch (b.family) {
                    case Family::Plain: d = v; break;
                    case Family::Remap: d = t.remap[v]; break;
                    case Family::Shadow: d = t.shade[d]; break;
                    // The test for 2 looks at the byte from the frame, before the remap. A byte
                    // that the remap turns into 2 is an ordinary colour.
                    case Family::ShadowCode: d = v == 2 ? t.shade[d] : t.remap[v]; break;
                    case Family::Blend: d = BlendPixel(d, v, -1); break;
                    case Family::BlendLevel: d = BlendPixel(d, t.remap[v], level); break;
                }
            }
            ++p;
            ++i;
        }
    }
}

class SpriteBlitRandom : public ::testing::Test {
  protected:
    void SetUp() override {
        // The saved tables are a member and so were copied before SetUp runs. That order is what
        // lets them restore the originals afterwards.
        BuildRandomTables(rng);
        // The remainder is at most 254, so a remapped pixel can always be told from an untouched
        // one.
        for (uint8_t& m : tables.remap) m = static_cast<uint8_t>(rng() % 255);  // never the sentinel
        for (uint8_t& m : tables.shade) m = static_cast<uint8_t>(rng());
    }
    SavedColourTables saved;
    // A fixed seed, so a failing round comes back on the next run. The distributions are up to the
    // standard library, so another one may produce other frames from it.
    std::mt19937 rng{20240611};
    Tables tables{};
};

// Draws each frame twice: with the clipped blitter on a small canvas, and with its unclipped twin
// on a larger one. The middle of the larger canvas, cut to the clip, must equal the small one.
TEST_F(SpriteBlitRandom, ClippedBlittersEqualTheirUnclippedTwinMaskedToTheClip) {
    // The margin is just enough for the frame to fit: x starts at -32 for a width of 30, which
    // becomes column 0, and the furthest pixel is at 34 + 32 + 29 = 95, the last of the 96
    // columns.
    constexpr int W = 32, H = 24, M = 32;  // the twin's canvas has M spare pixels on every side
    for (int round = 0; round < 250; ++round) {
        tables.level = std::uniform_int_distribution<int>(-2, 11)(rng);
        const std::vector<Blitter> all = AllBlitters(tables);
        int w = std::uniform_int_distribution<int>(1, 30)(rng);
        int h = std::uniform_int_distribution<int>(1, 20)(rng);
        Bytes frame = RandomFrame(rng, w, h);
        int x = std::uniform_int_distribution<int>(-w - 2, W + 2)(rng);
        int y = std::uniform_int_distribution<int>(-h - 2, H + 2)(rng);
        std::uniform_int_distribution<int> cx(-4, W + 3), cy(-4, H + 3);
        ClipRectangle clip{cx(rng), cy(rng), cx(rng), cy(rng)};
        // In the remaining quarter of the rounds the edges may be the wrong way round. Such a clip
        // contains no pixel, and the canvas must stay as it was.
        if (round % 4 != 0) {  // mostly a clip that is not empty
            if (clip.left > clip.right) std::swap(clip.left, clip.right);
            if (clip.top > clip.bottom) std::swap(clip.top, clip.bottom);
        }
        const ClipRectangle everything{0, 0, W + 2 * M - 1, H + 2 * M - 1};
        for (const Blitter& b : all) {
            if (!b.clip) continue;
            const Blitter& twin = Named(all, b.twin);
            // The margin is also passed to DrawOn, so pixel (xx + M, yy + M) starts with the same
            // value as (xx, yy) on the small canvas. Shadows and blends read what is beneath them
            // and would differ otherwise.
            Grid big = DrawOn(
                W + 2 * M, H + 2 * M, everything, [&] { twin.draw(x + M, y + M, w, h, frame); }, true, M);
            Grid got = DrawOn(W, H, clip, [&] { b.draw(x, y, w, h, frame); });
            Grid want{W, H, {}};
            for (int yy = 0; yy < H; ++yy)
                for (int xx = 0; xx < W; ++xx) {
                    bool inside = xx >= clip.left && xx <= clip.right && yy >= clip.top && yy <= clip.bottom;
                    // Outside the clip the starting pattern must still be there.
                    want.pixels.push_back(inside ? big.at(xx + M, yy + M) : Under(xx, yy));
                }
            ASSERT_EQ(got, want) << b.name << " round " << round << " at " << x << "," << y << " " << w << "x" << h
                                 << " clip " << clip.left << "," << clip.top << "," << clip.right << "," << clip.bottom;
        }
    }
}

// Covers all blitters, clipped or not, where the test with the twins could miss a mistake that
// both of a pair share. Widths go up to 48 on a surface of 40, so a frame can stick out on both
// sides at once.
TEST_F(SpriteBlitRandom, EveryBlitterDrawsWhatTheRuleReadLiterallyDraws) {
    constexpr int W = 40, H = 30;
    for (int round = 0; round < 250; ++round) {
        tables.level = std::uniform_int_distribution<int>(-2, 11)(rng);
        const std::vector<Blitter> all = AllBlitters(tables);
        int w = std::uniform_int_distribution<int>(1, 48)(rng);
        int h = std::uniform_int_distribution<int>(1, 24)(rng);
        Bytes frame = RandomFrame(rng, w, h);
        // Cuts the frame at a random byte, possibly to nothing, which may also fall between a run
        // code and its length.
        if (round % 5 == 0) frame.resize(std::uniform_int_distribution<size_t>(0, frame.size())(rng));  // truncated
        int x = std::uniform_int_distribution<int>(-w - 2, W + 2)(rng);
        int y = std::uniform_int_distribution<int>(-h - 2, H + 2)(rng);
        std::uniform_int_distribution<int> cx(-4, W + 3), cy(-4, H + 3);
        ClipRectangle clip{cx(rng), cy(rng), cx(rng), cy(rng)};
        if (clip.left > clip.right) std::swap(clip.left, clip.right);
        if (clip.top > clip.bottom) std::swap(clip.top, clip.bottom);
        for (const Blitter& b : all) {
            Grid got = DrawOn(W, H, clip, [&] { b.draw(x, y, w, h, frame); });
            // An empty drawing gives the starting pattern, on which the reference then draws.
            Grid want = DrawOn(W, H, clip, [] {});
            ReferenceDraw(want, b, tables, clip, x, y, w, h, frame);
            ASSERT_EQ(got, want) << b.name << " round " << round << " at " << x << "," << y << " " << w << "x" << h;
        }
    }
}

TEST_F(SpriteBlitRandom, AMirroredFrameIsTheFrameTurnedLeftToRight) {
    constexpr int W = 80, H = 30;
    const std::vector<Blitter> all = AllBlitters(tables);
    for (int round = 0; round < 200; ++round) {
        int w = std::uniform_int_distribution<int>(1, 70)(rng);
        int h = std::uniform_int_distribution<int>(1, 26)(rng);
        Bytes frame = RandomFrame(rng, w, h, Sentinel);  // so that what is drawn shows on the sentinel
        // The frame always lies wholly on the surface, since a column that was cut off could not
        // be compared with its mirror image.
        int x = std::uniform_int_distribution<int>(0, W - w)(rng);
        int y = std::uniform_int_distribution<int>(0, H - h)(rng);
        const ClipRectangle everything{0, 0, W - 1, H - 1};
        for (const auto& names : std::to_array<std::pair<const char*, const char*>>({
                 {"DrawSpriteClip", "DrawSpriteMirrorClip"},
                 {"DrawSpriteRemap", "DrawSpriteMirrorRemap"},
             })) {
            const char* straightName = names.first;
            const char* turnedName = names.second;
            // Drawn on the sentinel and not on the pattern, so the skipped pixels look alike
            // everywhere and the gaps can be mirrored along with the colours.
            Grid straight = DrawOn(
                W, H, everything, [&] { Named(all, straightName).draw(x, y, w, h, frame); }, false);
            Grid turned = DrawOn(
                W, H, everything, [&] { Named(all, turnedName).draw(x, y, w, h, frame); }, false);
            Grid want = straight;
            for (int yy = y; yy < y + h; ++yy)
                for (int p = 0; p < w; ++p) want.at(x + p, yy) = straight.at(x + w - 1 - p, yy);
            ASSERT_EQ(turned, want) << turnedName << " round " << round;
        }
    }
}

// A page nothing may read, after `readable` pages that may be read.
class GuardedPages {
  public:
    // Maps one page more than asked for and takes all access away from the last one. Data placed
    // so that it ends at Guard() makes a read one byte too far stop the program.
    explicit GuardedPages(size_t readable = 1) {
        page_ = static_cast<size_t>(sysconf(_SC_PAGESIZE));
        size_ = readable * page_;
        void* p = mmap(nullptr, size_ + page_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        // A failed mapping is not a null pointer, so it is turned into one here for Ok() and the
        // destructor to test.
        base_ = p == MAP_FAILED ? nullptr : static_cast<uint8_t*>(p);
        if (base_) mprotect(base_ + size_, page_, PROT_NONE);
    }
    ~GuardedPages() {
        if (base_) munmap(base_, size_ + page_);
    }
    bool Ok() const { return base_ != nullptr; }
    // The first byte that may not be read.
    uint8_t* Guard() const { return base_ + size_; }
    size_t PageSize() const { return page_; }
    size_t Readable() const { return size_; }

  private:
    uint8_t* base_ = nullptr;
    size_t page_ = 0;
    size_t size_ = 0;
};

// A blitter that reads a byte of the guarded page stops the whole test
// program with SIGSEGV: that is this test failing.
TEST_F(SpriteBlitRandom, FramesOutsideTheClipReadNothingAndRowsBelowItAreNotRead) {
    // Each round has two parts. The first gives the blitters a span that may not be read at all,
    // with a frame wholly outside the clip. The second lets the frame cross the bottom of the clip
    // and puts the guard where the first row below it begins.
    GuardedPages pages;
    ASSERT_TRUE(pages.Ok());
    constexpr int W = 32, H = 24;
    const ClipRectangle clip{4, 5, 20, 15};
    for (int round = 0; round < 200; ++round) {
        tables.level = std::uniform_int_distribution<int>(0, 9)(rng);
        const std::vector<Blitter> all = AllBlitters(tables);
        int w = std::uniform_int_distribution<int>(1, 30)(rng);
        // At least two rows, so that the cut further down can leave one above it and one below.
        int h = std::uniform_int_distribution<int>(2, 20)(rng);
        Bytes frame = RandomFrame(rng, w, h);
        // Wholly outside the clip, on one of its four sides: the span is all guard.
        int side = round % 4;
        // On the left the last column is at clip.left - 1 at most, and on the right the first is
        // at clip.right + 1 at least. The other two sides work the same way with y. The coordinate
        // that does not decide the side is random.
        int x = side == 0   ? clip.left - w - std::uniform_int_distribution<int>(0, 5)(rng)
                : side == 1 ? clip.right + 1 + std::uniform_int_distribution<int>(0, 5)(rng)
                            : std::uniform_int_distribution<int>(-w, W)(rng);
        int y = side == 2   ? clip.top - h - std::uniform_int_distribution<int>(0, 5)(rng)
                : side == 3 ? clip.bottom + 1 + std::uniform_int_distribution<int>(0, 5)(rng)
                            : std::uniform_int_distribution<int>(-h, H)(rng);
        std::span<const uint8_t> guarded(pages.Guard(), frame.size());
        for (const Blitter& b : all) {
            if (!b.clip) continue;
            Grid got = DrawOn(W, H, clip, [&] { b.draw(x, y, w, h, guarded); });
            Grid untouched = DrawOn(W, H, clip, [] {});
            ASSERT_EQ(got, untouched) << b.name;
        }
        // Cut by the clip bottom: the rows above the cut end at the guard, the
        // span runs on over the rest of the frame.
        int cutRows = std::uniform_int_distribution<int>(1, h - 1)(rng);
        // Makes row cutRows - 1 of the frame fall on the last row of the clip. With 3 rows and a
        // clip bottom of 15, they lie at 13, 14 and 15.
        int yCut = clip.bottom - cutRows + 1;
        // From the place where only the last column touches the clip to the one where only the
        // first does, so the frame is never dismissed as lying outside.
        int xCut = std::uniform_int_distribution<int>(clip.left - w + 1, clip.right)(rng);
        size_t kept = 0;
        {
            // Where the first cutRows rows end, found by decoding them.
            size_t i = 0;
            for (int row = 0; row < cutRows; ++row)
                for (int p = 0; p < w;) {
                    // Needs no check against the end of the data, since RandomFrame writes
                    // complete rows. A run that overshoots ends the row here too.
                    if (frame[i] == 1)
                        p += frame[i + 1], i += 2;
                    else
                        ++p, ++i;
                }
            kept = i;
        }
        ASSERT_LE(kept, pages.PageSize());
        // Only the rows above the cut are copied, so the first byte of the next row would be the
        // first byte of the guard.
        std::memcpy(pages.Guard() - kept, frame.data(), kept);
        std::span<const uint8_t> cut(pages.Guard() - kept, frame.size());
        for (const Blitter& b : all) {
            if (!b.clip) continue;
            Grid got = DrawOn(W, H, clip, [&] { b.draw(xCut, yCut, w, h, cut); });
            // The same call on the frame in ordinary memory gives the expected picture, so the two
            // may differ only through where the data lies.
            Grid want = DrawOn(W, H, clip, [&] { b.draw(xCut, yCut, w, h, frame); });
            ASSERT_EQ(got, want) << b.name << " cut after " << cutRows << " rows";
        }
    }
}

// A frame cut short anywhere, even between a run code and its length, ends
// right at the guard: no blitter reads on past its last byte.
TEST_F(SpriteBlitRandom, ATruncatedFrameIsNotReadPastItsEnd) {
    GuardedPages pages;
    ASSERT_TRUE(pages.Ok());
    constexpr int W = 32, H = 24;
    for (int round = 0; round < 200; ++round) {
        tables.level = std::uniform_int_distribution<int>(0, 9)(rng);
        const std::vector<Blitter> all = AllBlitters(tables);
        int w = std::uniform_int_distribution<int>(1, 30)(rng);
        int h = std::uniform_int_distribution<int>(1, 20)(rng);
        Bytes frame = RandomFrame(rng, w, h);
        frame.resize(std::uniform_int_distribution<size_t>(0, frame.size())(rng));
        // The byte is the last before the guard, so looking for its length without checking the
        // size would read the guard.
        if (round % 3 == 0) frame.push_back(1);  // a run code without its length
        ASSERT_LE(frame.size(), pages.PageSize());
        std::copy(frame.begin(), frame.end(), pages.Guard() - frame.size());
        // Here the span ends at the guard as well, unlike the cut span in the test before. The
        // blitter knows where to stop, and the guard shows whether it does.
        std::span<const uint8_t> atGuard(pages.Guard() - frame.size(), frame.size());
        int x = std::uniform_int_distribution<int>(-w, W)(rng);
        int y = std::uniform_int_distribution<int>(-h, H)(rng);
        const ClipRectangle clip{0, 0, W - 1, H - 1};
        // Unclipped blitters are included, because the end of the data binds them too.
        for (const Blitter& b : all) {
            Grid got = DrawOn(W, H, clip, [&] { b.draw(x, y, w, h, atGuard); });
            Grid want = DrawOn(W, H, clip, [&] { b.draw(x, y, w, h, frame); });
            ASSERT_EQ(got, want) << b.name;
        }
    }
}

// Frames large enough to be read many bytes ahead, wider and narrower than
// one vector, drawn wholly on the surface: their spans run on into another
// frame, end with the frame, or are cut short anywhere, and are drawn the
// same from a copy that ends at a page nothing may read.
TEST_F(SpriteBlitRandom, LargeFramesWhollyOnTheSurfaceDrawWhatTheRuleDraws) {
    GuardedPages pages(16);
    ASSERT_TRUE(pages.Ok());
    constexpr int W = 160, H = 80;
    const std::vector<Blitter> all = AllBlitters(tables);
    // Rows of one stretch and then runs to the row's end: as the rows go by,
    // each stretch starts at every place in a 64-byte block.
    auto stretchThenRuns = [](int stretch, int w, int h, int runs) {
        // Each row is the stretch, then runs - 1 runs of one pixel, then one run for what is left.
        // For {16, 100, 3} that is 16 + 1 + 1 + 82 = 100 pixels in 22 bytes. The colours go from 2
        // to 251, so none is taken for a run code.
        Bytes f;
        for (int row = 0; row < h; ++row) {
            for (int i = 0; i < stretch; ++i) f.push_back(static_cast<uint8_t>(2 + (row + i) % 250));
            for (int r = 1; r < runs; ++r) f.insert(f.end(), {1, 1});
            f.insert(f.end(), {1, static_cast<uint8_t>(w - stretch - (runs - 1))});
        }
        return f;
    };
    struct Fixed {
        int stretch, w, runs;
    };
    // The stretches lie just below, at and just above 16 and 64 bytes, where code that works on
    // blocks changes its path. The last entry has no opaque pixel at all, just four runs of 1 and
    // one of 60.
    const auto fixed = std::to_array<Fixed>({{1, 100, 1},
                                             {15, 100, 1},
                                             {16, 100, 3},
                                             {62, 100, 1},
                                             {63, 100, 1},
                                             {63, 100, 2},
                                             {64, 100, 1},
                                             {65, 140, 1},
                                             {63, 64, 1},
                                             {0, 64, 5}});
    for (int round = 0; round < 300 + static_cast<int>(fixed.size()); ++round) {
        int w = std::uniform_int_distribution<int>(1, 150)(rng);
        int h = std::uniform_int_distribution<int>(1, 60)(rng);
        Bytes frame;
        if (round < static_cast<int>(fixed.size())) {
            const Fixed& f = fixed[static_cast<size_t>(round)];
            // With a stretch of 63 and one run a row takes 65 bytes, so each row starts one place
            // further in a 64-byte block, and 78 rows go through all 64 places. The surface has 80
            // rows, so the frame still fits.
            w = f.w, h = 78;
            frame = stretchThenRuns(f.stretch, w, h, f.runs);
        } else {
            frame = RandomFrame(rng, w, h);
        }
        // A third of the rounds each: another frame follows in the same span, the frame is cut
        // short, or the span ends with the frame. In the first kind the bytes after the frame may
        // be read but must not be drawn.
        if (round % 3 == 1) {
            Bytes next = RandomFrame(rng, w, h);
            frame.insert(frame.end(), next.begin(), next.end());
        } else if (round % 3 == 2) {
            frame.resize(std::uniform_int_distribution<size_t>(0, frame.size())(rng));
        }
        int x = std::uniform_int_distribution<int>(0, W - w)(rng);
        int y = std::uniform_int_distribution<int>(0, H - h)(rng);
        // The clip starts at or before the frame and reaches the far edges of the surface, so it
        // never cuts anything. Its left and top are not always 0, so DrawSpriteClip is tried with
        // different clips.
        const ClipRectangle clip{std::min(x, 3), std::min(y, 2), W - 1, H - 1};
        for (const char* name : {"DrawSprite", "DrawSpriteClip"}) {
            const Blitter& b = Named(all, name);
            Grid got = DrawOn(W, H, clip, [&] { b.draw(x, y, w, h, frame); });
            Grid want = DrawOn(W, H, clip, [] {});
            ReferenceDraw(want, b, tables, clip, x, y, w, h, frame);
            ASSERT_EQ(got, want) << name << " round " << round << " at " << x << "," << y << " " << w << "x" << h
                                 << ", " << frame.size() << " bytes";
            // The larger frames do not fit into a single page of 4096 bytes, so this test maps 16
            // readable pages and checks that they are enough.
            ASSERT_LE(frame.size(), pages.Readable());
            std::copy(frame.begin(), frame.end(), pages.Guard() - frame.size());
            std::span<const uint8_t> atGuard(pages.Guard() - frame.size(), frame.size());
            // Reading ahead must not pass the end of the span even when the picture would come out
            // right, and only this copy at the guard can show that.
            ASSERT_EQ(DrawOn(W, H, clip, [&] { b.draw(x, y, w, h, atGuard); }), want) << name << " round " << round;
        }
    }
}

}  // namespace
