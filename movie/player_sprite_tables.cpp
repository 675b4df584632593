// The player's sprite blitters that read more than the frame byte: outlined,
// over one colour, patterned, and through 256 x 256 colour tables.
#include "movie/player_sprite_decode.h"
#include "movie/player_sprites.h"

using player_sprite::DrawFrame;
using player_sprite::Opaque;
using player_sprite::Row;

namespace {

// remap[v], with the outline written as the row goes: it needs to know what
// lies just before each pixel and run, in the same row.
struct Outline {
    ColourMap remap;
    uint8_t inner;
    uint8_t outline;
    enum class Before { Nothing, Gap, Opaque };
    Before before = Before::Nothing;  // what lies at column p - 1
    uint8_t beforeValue = 0;

    void Put(const Row& r, int64_t p, uint8_t v) const {
        if (r.Drawn(p)) *r.At(p) = v;
    }
    void Pixel(const Row& r, int64_t p, uint8_t v, size_t) {
        // A row's first pixel has nothing before it.
        if (p >= 1 && (v == inner || before == Before::Gap)) Put(r, p - 1, outline);
        Put(r, p, remap[v]);
        before = Before::Opaque;
        beforeValue = v;
    }
    void Run(const Row& r, int64_t p, int64_t length) {
        // A run of 0 covers no pixel and changes nothing.
        if (length == 0) return;
        if (p >= 1 && before == Before::Opaque && beforeValue != inner) Put(r, p, outline);
        before = Before::Gap;
    }
};

auto OnColour(uint8_t colour) {
    return Opaque{[colour](uint8_t v, uint8_t d, size_t) { return d == colour ? v : d; }};
}

auto Patterned(ColourMap remap, SpritePattern pattern) {
    // The frame byte's own place picks the pattern byte, not the pixel's
    // place on the screen or in the frame.
    return Opaque{[remap, pattern](uint8_t v, uint8_t, size_t at) {
        const uint8_t p = pattern[at % pattern.size()];
        return p == 254 ? remap[v] : p;
    }};
}

auto SourceRow(ColourMap remap, ColourTable table) {
    return Opaque{[remap, table](uint8_t v, uint8_t d, size_t) { return table[remap[v] * 256 + d]; }};
}
auto DestinationRow(ColourMap remap, ColourTable table) {
    return Opaque{[remap, table](uint8_t v, uint8_t d, size_t) { return table[remap[d] * 256 + v]; }};
}
auto TwoMaps(ColourMap map1, ColourMap map2, ColourTable table) {
    return Opaque{[map1, map2, table](uint8_t v, uint8_t d, size_t) { return table[map2[d] * 256 + map1[v]]; }};
}

}  // namespace

void DrawSpriteRemapOutline(int x, int y, int w, int h, std::span<const uint8_t> frame, ColourMap remap, int inner,
                            int outline) {
    DrawFrame(false, false, x, y, w, h, frame,
              Outline{remap, static_cast<uint8_t>(inner), static_cast<uint8_t>(outline)});
}
void DrawSpriteMirrorRemapOutline(int x, int y, int w, int h, std::span<const uint8_t> frame, ColourMap remap,
                                  int inner, int outline) {
    DrawFrame(false, true, x, y, w, h, frame,
              Outline{remap, static_cast<uint8_t>(inner), static_cast<uint8_t>(outline)});
}

void DrawSpriteOnColour(int x, int y, int w, int h, int colour, std::span<const uint8_t> frame) {
    DrawFrame(false, false, x, y, w, h, frame, OnColour(static_cast<uint8_t>(colour)));
}

void DrawSpritePattern(int x, int y, int w, int h, std::span<const uint8_t> frame, ColourMap remap,
                       SpritePattern pattern) {
    DrawFrame(false, false, x, y, w, h, frame, Patterned(remap, pattern));
}
void DrawSpritePatternMirror(int x, int y, int w, int h, std::span<const uint8_t> frame, ColourMap remap,
                             SpritePattern pattern) {
    DrawFrame(false, true, x, y, w, h, frame, Patterned(remap, pattern));
}
void DrawSpritePatternClip(int x, int y, int w, int h, std::span<const uint8_t> frame, ColourMap remap,
                           SpritePattern pattern) {
    DrawFrame(true, false, x, y, w, h, frame, Patterned(remap, pattern));
}
void DrawSpritePatternMirrorClip(int x, int y, int w, int h, std::span<const uint8_t> frame, ColourMap remap,
                                 SpritePattern pattern) {
    DrawFrame(true, true, x, y, w, h, frame, Patterned(remap, pattern));
}

void DrawSpriteTable(int x, int y, int w, int h, std::span<const uint8_t> frame, ColourMap remap, ColourTable table) {
    DrawFrame(false, false, x, y, w, h, frame, SourceRow(remap, table));
}
void DrawSpriteTableClip(int x, int y, int w, int h, std::span<const uint8_t> frame, ColourMap remap,
                         ColourTable table) {
    DrawFrame(true, false, x, y, w, h, frame, SourceRow(remap, table));
}
void DrawSpriteTableDest(int x, int y, int w, int h, std::span<const uint8_t> frame, ColourMap remap,
                         ColourTable table) {
    DrawFrame(false, false, x, y, w, h, frame, DestinationRow(remap, table));
}
void DrawSpriteTableDestClip(int x, int y, int w, int h, std::span<const uint8_t> frame, ColourMap remap,
                             ColourTable table) {
    DrawFrame(true, false, x, y, w, h, frame, DestinationRow(remap, table));
}

void DrawSpriteTable2(int x, int y, int w, int h, std::span<const uint8_t> frame, ColourMap map1, ColourMap map2,
                      ColourTable table) {
    // This one alone takes the destination's row through map1 before map2;
    // its three siblings go through map2 alone. Both are as built.
    DrawFrame(false, false, x, y, w, h, frame, Opaque{[map1, map2, table](uint8_t v, uint8_t d, size_t) {
                  return table[map2[map1[d]] * 256 + map1[v]];
              }});
}
void DrawSpriteTable2Mirror(int x, int y, int w, int h, std::span<const uint8_t> frame, ColourMap map1, ColourMap map2,
                            ColourTable table) {
    DrawFrame(false, true, x, y, w, h, frame, TwoMaps(map1, map2, table));
}
void DrawSpriteTable2Clip(int x, int y, int w, int h, std::span<const uint8_t> frame, ColourMap map1, ColourMap map2,
                          ColourTable table) {
    DrawFrame(true, false, x, y, w, h, frame, TwoMaps(map1, map2, table));
}
void DrawSpriteTable2MirrorClip(int x, int y, int w, int h, std::span<const uint8_t> frame, ColourMap map1,
                                ColourMap map2, ColourTable table) {
    DrawFrame(true, true, x, y, w, h, frame, TwoMaps(map1, map2, table));
}
