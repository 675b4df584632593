// The player's plain, remapped, partial and shadow sprite blitters.
#include <algorithm>

#include "movie/player_sprite_decode.h"
#include "movie/player_sprites.h"

using player_sprite::DrawFrame;
using player_sprite::Opaque;

namespace {

// These helpers build the rule that DrawFrame hands to Decode; they differ only in the byte worked
// out from the frame byte v and the target byte d.
auto Plain() {
    return Opaque{[](uint8_t v, uint8_t, size_t) { return v; }};
}
auto Remap(ColourMap remap) {
    // A map can give 254, which Plain can't write because the decoder takes that byte in a frame
    // as the start of a run.
    return Opaque{[remap](uint8_t v, uint8_t, size_t) { return remap[v]; }};
}
auto Shadow(ColourMap shade) {
    // The frame serves only as a mask. The result depends on what is already on the target, so the
    // background must be drawn first, and two shadows over one pixel give shade[shade[d]].
    return Opaque{[shade](uint8_t, uint8_t d, size_t) { return shade[d]; }};
}
auto ShadowCode(ColourMap remap, ColourMap shade) {
    // The map's entry 253 is never read here. The constant needs its namespace, as the bare name
    // means this function.
    return Opaque{
        [remap, shade](uint8_t v, uint8_t d, size_t) { return v == player_sprite::ShadowCode ? shade[d] : remap[v]; }};
}

// The rows of h that a percentage keeps; any int is taken.
int PartRows(int h, int percent) {
    // The product is 64-bit because h x 100 can overflow an int. The division rounds down: 33 rows
    // at 50 percent keep 16, and 1 row at 99 keeps none. A negative h gives 0, and std::max keeps
    // the clamp's upper bound from falling below its lower one. Decode returns at once on 0 rows.
    return static_cast<int>(std::clamp<int64_t>(int64_t{h} * std::clamp(percent, 0, 100) / 100, 0, std::max(h, 0)));
}

}  // namespace

void DrawSprite(int x, int y, int w, int h, std::span<const uint8_t> frame) {
    // The two flags are clip, then mirror; the compiler won't notice them swapped.
    DrawFrame(false, false, x, y, w, h, frame, Plain());
}
void DrawSpriteClip(int x, int y, int w, int h, std::span<const uint8_t> frame) {
    DrawFrame(true, false, x, y, w, h, frame, Plain());
}
void DrawSpriteMirror(int x, int y, int w, int h, std::span<const uint8_t> frame) {
    // Mirroring changes where a column lands, not the order the bytes are read: with x = 20 and w
    // = 10, frame column 0 goes to 29.
    DrawFrame(false, true, x, y, w, h, frame, Plain());
}
void DrawSpriteMirrorClip(int x, int y, int w, int h, std::span<const uint8_t> frame) {
    // The clip applies to the turned columns. In the same example, a clip starting at column 25
    // keeps frame columns 0 to 4, which land on 29 down to 25.
    DrawFrame(true, true, x, y, w, h, frame, Plain());
}

void DrawSpriteRemap(int x, int y, int w, int h, std::span<const uint8_t> frame, ColourMap remap) {
    DrawFrame(false, false, x, y, w, h, frame, Remap(remap));
}
void DrawSpriteRemapClip(int x, int y, int w, int h, std::span<const uint8_t> frame, ColourMap remap) {
    DrawFrame(true, false, x, y, w, h, frame, Remap(remap));
}
void DrawSpriteMirrorRemap(int x, int y, int w, int h, std::span<const uint8_t> frame, ColourMap remap) {
    DrawFrame(false, true, x, y, w, h, frame, Remap(remap));
}
void DrawSpriteMirrorRemapClip(int x, int y, int w, int h, std::span<const uint8_t> frame, ColourMap remap) {
    DrawFrame(true, true, x, y, w, h, frame, Remap(remap));
}

void DrawSpriteRemapPart(int x, int y, int w, int h, int percent, std::span<const uint8_t> frame, ColourMap remap) {
    // Only the height passed on shrinks, so the top stays at y: 40 rows at 25 percent draw rows y
    // to y + 9.
    DrawFrame(false, false, x, y, w, PartRows(h, percent), frame, Remap(remap));
}
void DrawSpriteRemapPartClip(int x, int y, int w, int h, int percent, std::span<const uint8_t> frame, ColourMap remap) {
    DrawFrame(true, false, x, y, w, PartRows(h, percent), frame, Remap(remap));
}
void DrawSpriteMirrorRemapPart(int x, int y, int w, int h, int percent, std::span<const uint8_t> frame,
                               ColourMap remap) {
    DrawFrame(false, true, x, y, w, PartRows(h, percent), frame, Remap(remap));
}
void DrawSpriteMirrorRemapPartClip(int x, int y, int w, int h, int percent, std::span<const uint8_t> frame,
                                   ColourMap remap) {
    DrawFrame(true, true, x, y, w, PartRows(h, percent), frame, Remap(remap));
}

void DrawShadow(int x, int y, int w, int h, std::span<const uint8_t> frame, ColourMap shade) {
    DrawFrame(false, false, x, y, w, h, frame, Shadow(shade));
}
void DrawShadowMirror(int x, int y, int w, int h, std::span<const uint8_t> frame, ColourMap shade) {
    DrawFrame(false, true, x, y, w, h, frame, Shadow(shade));
}
void DrawShadowClip(int x, int y, int w, int h, std::span<const uint8_t> frame, ColourMap shade) {
    DrawFrame(true, false, x, y, w, h, frame, Shadow(shade));
}
void DrawShadowMirrorClip(int x, int y, int w, int h, std::span<const uint8_t> frame, ColourMap shade) {
    DrawFrame(true, true, x, y, w, h, frame, Shadow(shade));
}

void DrawSpriteShadow(int x, int y, int w, int h, std::span<const uint8_t> frame, ColourMap remap, ColourMap shade) {
    // Both maps have the same type, so the order matters: remap first, shade second.
    DrawFrame(false, false, x, y, w, h, frame, ShadowCode(remap, shade));
}
void DrawSpriteShadowMirror(int x, int y, int w, int h, std::span<const uint8_t> frame, ColourMap remap,
                            ColourMap shade) {
    DrawFrame(false, true, x, y, w, h, frame, ShadowCode(remap, shade));
}
void DrawSpriteShadowClip(int x, int y, int w, int h, std::span<const uint8_t> frame, ColourMap remap,
                          ColourMap shade) {
    DrawFrame(true, false, x, y, w, h, frame, ShadowCode(remap, shade));
}
void DrawSpriteShadowMirrorClip(int x, int y, int w, int h, std::span<const uint8_t> frame, ColourMap remap,
                                ColourMap shade) {
    DrawFrame(true, true, x, y, w, h, frame, ShadowCode(remap, shade));
}
