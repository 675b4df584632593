// Sprite frames: any bytes, sizes, positions, clips and levels, through every
// blitter onto a small surface. The frame is a buffer of exactly its own size,
// so AddressSanitizer sees any read past it; nothing may change outside the
// surface's rows (nor, for the clipped blitters, outside the clip), and every
// pixel must be what the rule read literally gives.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/platform.h"
#include "platform/sprite_blit.h"

namespace {

// Both the blitters and Reference read these same two maps, so a difference in the pixels comes
// from the drawing and not from the tables.
struct Tables {
    std::array<uint8_t, 256> remap;
    std::array<uint8_t, 256> shade;
};

const Tables& TheTables() {
    // The initialiser runs on the first call only. Besides the returned maps it fills the global
    // palette and builds the blend tables, so it has to run before Draw or BlendPixel is used.
    static const Tables tables = [] {
        Tables t{};
        for (int i = 0; i < 256; ++i) {
            // No value maps to itself here (10 gives 245), so a blitter that forgets the remap
            // shows up. Shade halves instead: 200 gives 100.
            t.remap[i] = static_cast<uint8_t>(255 - i);
            t.shade[i] = static_cast<uint8_t>(i / 2);
        }
        // A palette of ramps, and the tables the translucent blitters read.
        for (int i = 0; i < 256; ++i) {
            // The modulo keeps components within 0 to 63. Entry 100 becomes 36, 52, 12.
            GamePalette[3 * i] = static_cast<uint8_t>(i % 64);
            GamePalette[3 * i + 1] = static_cast<uint8_t>((i * 5) % 64);
            GamePalette[3 * i + 2] = static_cast<uint8_t>((i * 11) % 64);
        }
        BuildColorTables();
        BuildBlendTables();
        BuildBlendLevelTables();
        return t;
    }();
    return tables;
}

// What happens to one drawn pixel. Shadow ignores the frame's value and only darkens what is on
// the surface; ShadowCode does that for the value 2 and remaps the others.
enum class Op { Plain, Remap, Shadow, ShadowCode, Blend, BlendLevel };
struct Kind {
    Op op;
    bool clip;
    bool mirror;
};
// The index is the case number in Draw, so the two must be changed together. Entry 9, an unclipped
// mirrored shadow, pairs with DrawShadowMirror; a mismatch would compare a blitter with the wrong
// rule.
constexpr std::array<Kind, 19> Kinds = {{
    {Op::Plain, false, false},      {Op::Plain, true, false},      {Op::Plain, true, true},
    {Op::Remap, false, false},      {Op::Remap, true, false},      {Op::Remap, false, true},
    {Op::Remap, true, true},        {Op::Shadow, false, false},    {Op::Shadow, true, false},
    {Op::Shadow, false, true},      {Op::Shadow, true, true},      {Op::ShadowCode, true, false},
    {Op::ShadowCode, true, true},   {Op::Blend, false, false},     {Op::Blend, true, false},
    {Op::BlendLevel, false, false}, {Op::BlendLevel, true, false}, {Op::BlendLevel, false, true},
    {Op::BlendLevel, true, true},
}};

// Calls the blitter that Kinds[which] describes. The clip isn't a parameter: the caller must have
// locked the surface and set ClipRect first. Only cases 15 to 18 use level.
void Draw(int which, int x, int y, int w, int h, std::span<const uint8_t> f, const Tables& t, int level) {
    const ColourMap remap(t.remap), shade(t.shade);
    switch (which) {
        case 0: DrawSprite(x, y, w, h, f); break;
        case 1: DrawSpriteClip(x, y, w, h, f); break;
        case 2: DrawSpriteMirrorClip(x, y, w, h, f); break;
        case 3: DrawSpriteRemap(x, y, w, h, f, remap); break;
        case 4: DrawSpriteRemapClip(x, y, w, h, f, remap); break;
        case 5: DrawSpriteMirrorRemap(x, y, w, h, f, remap); break;
        case 6: DrawSpriteMirrorRemapClip(x, y, w, h, f, remap); break;
        case 7: DrawShadow(x, y, w, h, f, shade); break;
        case 8: DrawShadowClip(x, y, w, h, f, shade); break;
        case 9: DrawShadowMirror(x, y, w, h, f, shade); break;
        case 10: DrawShadowMirrorClip(x, y, w, h, f, shade); break;
        case 11: DrawSpriteShadowClip(x, y, w, h, f, remap, shade); break;
        case 12: DrawSpriteShadowMirrorClip(x, y, w, h, f, remap, shade); break;
        case 13: DrawSpriteBlend(x, y, w, h, f); break;
        case 14: DrawSpriteBlendClip(x, y, w, h, f); break;
        case 15: DrawSpriteBlendLevel(x, y, w, h, f, remap, level); break;
        case 16: DrawSpriteBlendLevelClip(x, y, w, h, f, remap, level); break;
        case 17: DrawSpriteBlendLevelMirror(x, y, w, h, f, remap, level); break;
        case 18: DrawSpriteBlendLevelMirrorClip(x, y, w, h, f, remap, level); break;
    }
}

// The rule a byte at a time on rows of `width` pixels, each pixel tested on
// its own against the surface (and the clip).
void Reference(std::vector<uint8_t>& px, int width, int height, const Kind& k, ClipRectangle clip, int x, int y, int w,
               int h, const std::vector<uint8_t>& f, const Tables& t, int level) {
    // All four bounds are inclusive: a width of 40 gives right = 39.
    int left = 0, top = 0, right = width - 1, bottom = height - 1;
    if (k.clip) {
        // The clip may reach past the surface or be inverted. Intersecting turns a left of -20
        // into 0, and an inverted result draws nothing through the test below.
        left = std::max(left, clip.left), top = std::max(top, clip.top);
        right = std::min(right, clip.right), bottom = std::min(bottom, clip.bottom);
    }
    if (w <= 0 || h <= 0 || left > right || top > bottom) return;
    if (x + w - 1 < left || y + h - 1 < top || right < x || bottom < y) return;
    // Levels outside the range act as the nearest end: -20 becomes 0 and 40 becomes 9.
    level = std::clamp(level, 0, 9);
    size_t i = 0;
    // Rows above the top are still decoded, because rows vary in byte length and the next one
    // starts wherever i has got to. Rows below the bottom can be dropped, as nothing follows them.
    for (int row = 0; row < h && y + row <= bottom; ++row)
        for (int p = 0; p < w;) {
            // Data that runs out ends the whole frame; pixels already written stay.
            if (i >= f.size()) return;
            uint8_t v = f[i];
            // The value 1 is a skip marker and the next byte its length: 1, 5 moves five pixels on
            // and uses two bytes. A skip past w ends the row, and the excess isn't carried into
            // the next. A length of 0 still advances i, so the loop ends.
            if (v == 1) {
                if (i + 1 >= f.size()) return;
                p += f[i + 1];
                i += 2;
                continue;
            }
            // Mirroring reverses columns, not the reading order: with x = 10 and w = 4, p = 0
            // lands on 13 and p = 3 on 10.
            int column = k.mirror ? x + w - 1 - p : x + p;
            if (y + row >= top && column >= left && column <= right) {
                uint8_t& d = px[static_cast<size_t>(y + row) * width + column];
                switch (k.op) {
                    case Op::Plain: d = v; break;
                    case Op::Remap: d = t.remap[v]; break;
                    case Op::Shadow: d = t.shade[d]; break;
                    case Op::ShadowCode: d = v == 2 ? t.shade[d] : t.remap[v]; break;
                    // The fixed -1 stands in place of a level, so the input's level has no effect
                    // on this operation.
                    case Op::Blend: d = BlendPixel(d, v, -1); break;
                    case Op::BlendLevel: d = BlendPixel(d, t.remap[v], level); break;
                }
            }
            ++p;
            ++i;
        }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const Tables& tables = TheTables();
    FuzzedDataProvider in(data, size);
    // The order of these reads defines the input format; moving one changes what existing inputs
    // mean. The ranges let a frame lie wholly off any side: x = -140 with w = 128 ends at column
    // -13.
    const int width = in.ConsumeIntegralInRange(1, 80);
    const int height = in.ConsumeIntegralInRange(1, 48);
    const int w = in.ConsumeIntegralInRange(-1, 128);
    const int h = in.ConsumeIntegralInRange(-1, 128);
    const int x = in.ConsumeIntegralInRange(-140, 140);
    const int y = in.ConsumeIntegralInRange(-140, 140);
    ClipRectangle clip;
    clip.left = in.ConsumeIntegralInRange(-20, 100);
    clip.top = in.ConsumeIntegralInRange(-20, 70);
    clip.right = in.ConsumeIntegralInRange(-20, 100);
    clip.bottom = in.ConsumeIntegralInRange(-20, 70);
    const int which = in.ConsumeIntegralInRange(0, static_cast<int>(Kinds.size()) - 1);
    const int level = in.ConsumeIntegralInRange(-20, 40);
    // Has to come last, since it takes whatever the other reads left.
    const std::vector<uint8_t> frame = in.ConsumeRemainingBytes<uint8_t>();

    // Each row gets eight bytes that belong to no pixel, so a write past the row's end lands where
    // the final loop can see it.
    constexpr int gap = 8;
    const int pitch = width + gap;
    os::Surface surface(nullptr, width, height, 8, false, pitch);
    std::span<uint8_t> pixels = surface.Pixels();
    std::vector<uint8_t> want(static_cast<size_t>(width) * height);
    for (int r = 0; r < height; ++r)
        for (int c = 0; c < pitch; ++c) {
            // A position-dependent background, kept modulo 256: row 2, column 10 holds 132. Shadow
            // and blend read it, and want receives the same start without the gap.
            uint8_t v = static_cast<uint8_t>(r * 31 + c * 7);
            pixels[static_cast<size_t>(r) * pitch + c] = v;
            if (c < width) want[static_cast<size_t>(r) * width + c] = v;
        }
    ScreenWidth = width;
    ScreenHeight = height;
    if (LockSurface(&surface) != 1) std::abort();
    // Set just before drawing, so the blitters see the same clip that Reference is given.
    ClipRect = clip;
    Draw(which, x, y, w, h, frame, tables, level);
    UnlockSurface(&surface);

    Reference(want, width, height, Kinds[which], clip, x, y, w, h, frame, tables, level);
    for (int r = 0; r < height; ++r)
        for (int c = 0; c < pitch; ++c) {
            uint8_t got = pixels[static_cast<size_t>(r) * pitch + c];
            // Gap bytes have no entry in want; they must still hold the starting pattern, which is
            // recomputed here.
            uint8_t expected =
                c < width ? want[static_cast<size_t>(r) * width + c] : static_cast<uint8_t>(r * 31 + c * 7);
            if (got != expected) std::abort();
        }
    return 0;
}
