// Every run-length blitter as the one decoder with its pixel policy, for raw frames and, by stretches, a set's.
#include "platform/sprite_blit.h"

#include <algorithm>
#include <array>
#include <optional>
#include <type_traits>

#include "platform/colour_tables.h"
#include "platform/display.h"
#include "platform/sprite_decode.h"
#include "platform/sprite_stream.h"
#include "platform/sprite_wide.h"
#include "platform/sprite_window.h"

namespace {

using sprite_decode::Box;

// The locked surface, or an empty box when nothing is locked.
Box SurfaceBox() {
    // Box edges are inclusive, so right = -1 with left = 0 is an empty box, and a surface 640 wide
    // ends at 639.
    if (SurfaceLocked != 1 || !ScreenBits) return {0, 0, -1, -1};
    return {0, 0, LockedSurfaceWidth() - 1, ScreenLockHeight - 1};
}

Box ClipBox() {
    // The intersection of both rectangles. An empty surface box stays empty, since left can only
    // grow and right only shrink; a ClipRect wholly off the surface gives an empty box too.
    Box s = SurfaceBox();
    return {std::max<int64_t>(s.left, ClipRect.left), std::max<int64_t>(s.top, ClipRect.top),
            std::min<int64_t>(s.right, ClipRect.right), std::min<int64_t>(s.bottom, ClipRect.bottom)};
}

// Every blitter: the unclipped ones keep to the surface, the clipped ones to
// ClipRect on the surface; the decoder does the rest, or for a plain frame
// wholly inside, the stream decoder where the processor has it.
template <bool Clip, bool Mirror, class Pixel>
void Blit(int x, int y, int w, int h, std::span<const uint8_t> frame, const Pixel& pixel) {
    // Clip is a template argument, so each blitter has its choice of box fixed when it is
    // compiled.
    Box box = Clip ? ClipBox() : SurfaceBox();
    // This also stops the draw when no surface is locked, before ScreenBits is used.
    if (box.Empty()) return;
    // Only unmirrored plain frames qualify; the other policies and mirrored frames go to the
    // general decoder.
    if constexpr (std::is_same_v<Pixel, sprite_decode::Plain> && !Mirror) {
        // DrawPlain is given no box and so cannot clip, which is why the whole frame must lie
        // inside. With a right edge of 639 and w = 32, x = 608 passes (608 + 31 = 639) and 609
        // goes to the decoder. The sums are 64-bit so that a huge x cannot wrap round and pass.
        if (sprite_stream::Available() && w > 0 && h > 0 && box.left <= x && box.top <= y &&
            int64_t{x} + w - 1 <= box.right && int64_t{y} + h - 1 <= box.bottom) {
            // The first argument is the address of the frame's top left pixel, and the row offset
            // is widened before it is multiplied by the pitch.
            sprite_stream::DrawPlain(ScreenBits + int64_t{y} * ScreenPitch + x, ScreenPitch, w, h, frame.data(),
                                     frame.data() + frame.size());
            return;
        }
    }
    // Frames partly outside come here, and the box does the cutting. The end pointer marks where
    // the frame's bytes stop.
    sprite_decode::Decode<Mirror>({ScreenBits, ScreenPitch}, box, x, y, w, h, frame.data(), frame.data() + frame.size(),
                                  pixel);
}

// The same for a frame of a set, from its stretches when they fit it.
template <bool Clip, bool Mirror, class Pixel>
void BlitFrame(int x, int y, const SpriteFrame& frame, const Pixel& pixel) {
    // The stretches are checked against the frame's size and byte count before they are used.
    // Otherwise the raw route draws the frame, and a plain one may then still take the stream
    // decoder.
    if (!frame.stretches.Fit(frame.width, frame.height, frame.bytes.size())) {
        Blit<Clip, Mirror>(x, y, frame.width, frame.height, frame.bytes, pixel);
        return;
    }
    Box box = Clip ? ClipBox() : SurfaceBox();
    if (box.Empty()) return;
    const sprite_decode::Target target{ScreenBits, ScreenPitch};
    // Only the remap policy has special stretch routines. For the others this block is not
    // compiled, which it must not be, as it reads pixel.map.
    if constexpr (std::is_same_v<Pixel, sprite_decode::Remap>) {
        // The wide routine is tried first and takes any map; the window routine comes second, as
        // it depends on the map as well as the processor.
        if (sprite_wide::Available()) {
            sprite_wide::DrawRemapStretches(Mirror, target, box, x, y, frame.width, frame.height, frame.bytes.data(),
                                            frame.stretches, pixel.map);
            return;
        }
        // WindowOf may find no window for a map, and the frame then falls through to the general
        // routine. The test is on the optional having a value, so a window starting at 0 counts as
        // found.
        if (sprite_window::Available())
            if (const std::optional<int> first = sprite_window::WindowOf(pixel.map)) {
                sprite_window::DrawWindowStretches(Mirror, target, box, x, y, frame.width, frame.height,
                                                   frame.bytes.data(), frame.stretches, pixel.map, *first);
                return;
            }
    }
    // The general route for plain and blended frames, and for remapped ones that neither routine
    // above took.
    sprite_decode::DrawStretches<Mirror>(target, box, x, y, frame.width, frame.height, frame.bytes.data(),
                                         frame.stretches, pixel);
}

// Only the address of the map is passed on, so its bytes must stay in place until the draw is
// over. ColourMap has a fixed size of 256, one element for each value a pixel byte can have.
sprite_decode::Remap RemapOf(ColourMap remap) { return {remap.data()}; }
sprite_decode::Shadow ShadowOf(ColourMap shade) { return {shade.data()}; }
// Both maps have the same type, so swapping them would still compile; the remap comes first, the
// shade second.
sprite_decode::ShadowCode ShadowCodeOf(ColourMap remap, ColourMap shade) { return {remap.data(), shade.data()}; }

// The component positions follow HalfPalette, which is built once at start-up
// but may be built again (tests do); a copy of what they were made from tells.
const sprite_decode::BlendComponents& Components() {
    static sprite_decode::BlendComponents components;
    static std::array<uint8_t, 768> madeFrom;
    // Needed next to the comparison: madeFrom starts as zeros, and a HalfPalette of zeros would
    // otherwise look as if it had been built already.
    static bool made = false;
    // The whole palette of 768 bytes is compared on each call, and the components are rebuilt only
    // when a byte differs.
    if (!made || madeFrom != HalfPalette) {
        madeFrom = HalfPalette;
        components.Build(HalfPalette.data());
        made = true;
    }
    return components;
}

// Fetching the components here means that each blended draw notices a changed HalfPalette, with no
// call needed from whoever changed it.
sprite_decode::BlendTables Tables(const int32_t* blend32, const int32_t* blend64) {
    const sprite_decode::BlendComponents& c = Components();
    return {c.source, c.destination, RgbToIndex.data(), blend32, blend64};
}

// The address of the first element hands a two-dimensional table over as a flat run of numbers.
sprite_decode::Blend PlainBlend() { return {Tables(&Blend32[0][0], &Blend64[0][0])}; }

// Levels come from saved images among other places, so any int is taken.
sprite_decode::BlendLevel LevelBlend(ColourMap remap, int level) {
    // The level indexes both table sets below, so it is limited first: -3 becomes 0 and 12 becomes
    // 9.
    level = std::clamp(level, 0, 9);
    // Both tables must come from the same level, as they are used together in one blend.
    return {Tables(&BlendLevel32[level][0][0], &BlendLevel64[level][0][0]), remap.data()};
}

}  // namespace

// The template flags are Clip, then Mirror. Without Clip the frame ignores ClipRect but is still
// cut at the surface edges.
void DrawSprite(int x, int y, int w, int h, std::span<const uint8_t> frame) {
    Blit<false, false>(x, y, w, h, frame, sprite_decode::Plain{});
}
void DrawSpriteClip(int x, int y, int w, int h, std::span<const uint8_t> frame) {
    Blit<true, false>(x, y, w, h, frame, sprite_decode::Plain{});
}
// Mirroring rules out the stream decoder, so this goes through the general decoder even when the
// frame is wholly inside.
void DrawSpriteMirrorClip(int x, int y, int w, int h, std::span<const uint8_t> frame) {
    Blit<true, true>(x, y, w, h, frame, sprite_decode::Plain{});
}

// A raw frame has no stretches, so the wide and window routines are out of reach here; the
// SpriteFrame overload can use them.
void DrawSpriteRemap(int x, int y, int w, int h, std::span<const uint8_t> frame, ColourMap remap) {
    Blit<false, false>(x, y, w, h, frame, RemapOf(remap));
}
void DrawSpriteRemapClip(int x, int y, int w, int h, std::span<const uint8_t> frame, ColourMap remap) {
    Blit<true, false>(x, y, w, h, frame, RemapOf(remap));
}
void DrawSpriteMirrorRemap(int x, int y, int w, int h, std::span<const uint8_t> frame, ColourMap remap) {
    Blit<false, true>(x, y, w, h, frame, RemapOf(remap));
}
void DrawSpriteMirrorRemapClip(int x, int y, int w, int h, std::span<const uint8_t> frame, ColourMap remap) {
    Blit<true, true>(x, y, w, h, frame, RemapOf(remap));
}

// Takes a shade map and no remap, so nothing here changes the frame's own colours to another set.
void DrawShadow(int x, int y, int w, int h, std::span<const uint8_t> frame, ColourMap shade) {
    Blit<false, false>(x, y, w, h, frame, ShadowOf(shade));
}
void DrawShadowClip(int x, int y, int w, int h, std::span<const uint8_t> frame, ColourMap shade) {
    Blit<true, false>(x, y, w, h, frame, ShadowOf(shade));
}
void DrawShadowMirror(int x, int y, int w, int h, std::span<const uint8_t> frame, ColourMap shade) {
    Blit<false, true>(x, y, w, h, frame, ShadowOf(shade));
}
void DrawShadowMirrorClip(int x, int y, int w, int h, std::span<const uint8_t> frame, ColourMap shade) {
    Blit<true, true>(x, y, w, h, frame, ShadowOf(shade));
}

// The remap and the shade travel in one policy, so sprite and shadow pixels are drawn in a single
// pass over the frame.
void DrawSpriteShadowClip(int x, int y, int w, int h, std::span<const uint8_t> frame, ColourMap remap,
                          ColourMap shade) {
    Blit<true, false>(x, y, w, h, frame, ShadowCodeOf(remap, shade));
}
void DrawSpriteShadowMirrorClip(int x, int y, int w, int h, std::span<const uint8_t> frame, ColourMap remap,
                                ColourMap shade) {
    Blit<true, true>(x, y, w, h, frame, ShadowCodeOf(remap, shade));
}

// Uses the Blend32 and Blend64 tables, with neither a level nor a remap.
void DrawSpriteBlend(int x, int y, int w, int h, std::span<const uint8_t> frame) {
    Blit<false, false>(x, y, w, h, frame, PlainBlend());
}
void DrawSpriteBlendClip(int x, int y, int w, int h, std::span<const uint8_t> frame) {
    Blit<true, false>(x, y, w, h, frame, PlainBlend());
}

// Any level may be passed, since LevelBlend limits it before it reaches the tables.
void DrawSpriteBlendLevel(int x, int y, int w, int h, std::span<const uint8_t> frame, ColourMap remap, int level) {
    Blit<false, false>(x, y, w, h, frame, LevelBlend(remap, level));
}
void DrawSpriteBlendLevelClip(int x, int y, int w, int h, std::span<const uint8_t> frame, ColourMap remap, int level) {
    Blit<true, false>(x, y, w, h, frame, LevelBlend(remap, level));
}
void DrawSpriteBlendLevelMirror(int x, int y, int w, int h, std::span<const uint8_t> frame, ColourMap remap,
                                int level) {
    Blit<false, true>(x, y, w, h, frame, LevelBlend(remap, level));
}
void DrawSpriteBlendLevelMirrorClip(int x, int y, int w, int h, std::span<const uint8_t> frame, ColourMap remap,
                                    int level) {
    Blit<true, true>(x, y, w, h, frame, LevelBlend(remap, level));
}

// Width, height and bytes all come from the frame, so they cannot disagree as separate arguments
// could. With fitting stretches this is drawn by DrawStretches and not by the stream decoder.
void DrawSprite(int x, int y, const SpriteFrame& frame) {
    BlitFrame<false, false>(x, y, frame, sprite_decode::Plain{});
}
void DrawSpriteClip(int x, int y, const SpriteFrame& frame) {
    BlitFrame<true, false>(x, y, frame, sprite_decode::Plain{});
}
// The remap overloads are the ones that can reach the wide and window routines, mirrored or not.
void DrawSpriteRemap(int x, int y, const SpriteFrame& frame, ColourMap remap) {
    BlitFrame<false, false>(x, y, frame, RemapOf(remap));
}
void DrawSpriteRemapClip(int x, int y, const SpriteFrame& frame, ColourMap remap) {
    BlitFrame<true, false>(x, y, frame, RemapOf(remap));
}
void DrawSpriteMirrorRemap(int x, int y, const SpriteFrame& frame, ColourMap remap) {
    BlitFrame<false, true>(x, y, frame, RemapOf(remap));
}
void DrawSpriteMirrorRemapClip(int x, int y, const SpriteFrame& frame, ColourMap remap) {
    BlitFrame<true, true>(x, y, frame, RemapOf(remap));
}
void DrawSpriteBlendClip(int x, int y, const SpriteFrame& frame) { BlitFrame<true, false>(x, y, frame, PlainBlend()); }
// Blended set frames use the general stretch routine, with the policy built afresh for each draw.
void DrawSpriteBlendLevel(int x, int y, const SpriteFrame& frame, ColourMap remap, int level) {
    BlitFrame<false, false>(x, y, frame, LevelBlend(remap, level));
}
void DrawSpriteBlendLevelClip(int x, int y, const SpriteFrame& frame, ColourMap remap, int level) {
    BlitFrame<true, false>(x, y, frame, LevelBlend(remap, level));
}
void DrawSpriteBlendLevelMirror(int x, int y, const SpriteFrame& frame, ColourMap remap, int level) {
    BlitFrame<false, true>(x, y, frame, LevelBlend(remap, level));
}
// Mirroring and clipping are independent flags: ClipRect applies to where the pixels land on the
// surface, whichever way the frame is turned.
void DrawSpriteBlendLevelMirrorClip(int x, int y, const SpriteFrame& frame, ColourMap remap, int level) {
    BlitFrame<true, true>(x, y, frame, LevelBlend(remap, level));
}
