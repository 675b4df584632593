#pragma once
// The player's sprite blitters: run-length frames (254 and a length is a
// transparent run) drawn one byte a pixel onto DrawTarget, never off it.
// Every member takes the frame's top-left corner and size, then what it
// draws with. The *Clip members keep to ClipRect; the Mirror members turn
// the frame left to right in the same box.
#include <cstdint>
#include <span>

#include "movie/player_colours.h"

// 256 x 256 entries, a row for each of two colours.
using ColourTable = std::span<const uint8_t, 65536>;
using SpritePattern = std::span<const uint8_t, 1024>;

// The opaque pixel v itself.
void DrawSprite(int x, int y, int w, int h, std::span<const uint8_t> frame);
void DrawSpriteClip(int x, int y, int w, int h, std::span<const uint8_t> frame);
void DrawSpriteMirror(int x, int y, int w, int h, std::span<const uint8_t> frame);
void DrawSpriteMirrorClip(int x, int y, int w, int h, std::span<const uint8_t> frame);

// remap[v].
void DrawSpriteRemap(int x, int y, int w, int h, std::span<const uint8_t> frame, ColourMap remap);
void DrawSpriteRemapClip(int x, int y, int w, int h, std::span<const uint8_t> frame, ColourMap remap);
void DrawSpriteMirrorRemap(int x, int y, int w, int h, std::span<const uint8_t> frame, ColourMap remap);
void DrawSpriteMirrorRemapClip(int x, int y, int w, int h, std::span<const uint8_t> frame, ColourMap remap);

// remap[v] in the first h x percent / 100 rows only.
void DrawSpriteRemapPart(int x, int y, int w, int h, int percent, std::span<const uint8_t> frame, ColourMap remap);
void DrawSpriteRemapPartClip(int x, int y, int w, int h, int percent, std::span<const uint8_t> frame, ColourMap remap);
void DrawSpriteMirrorRemapPart(int x, int y, int w, int h, int percent, std::span<const uint8_t> frame,
                               ColourMap remap);
void DrawSpriteMirrorRemapPartClip(int x, int y, int w, int h, int percent, std::span<const uint8_t> frame,
                                   ColourMap remap);

// remap[v], and a one-pixel horizontal outline of colour `outline`: on each
// transparent pixel beside an opaque one not of colour `inner`, and over the
// pixel before each pixel of colour `inner`.
void DrawSpriteRemapOutline(int x, int y, int w, int h, std::span<const uint8_t> frame, ColourMap remap, int inner,
                            int outline);
void DrawSpriteMirrorRemapOutline(int x, int y, int w, int h, std::span<const uint8_t> frame, ColourMap remap,
                                  int inner, int outline);

// v, only over pixels of colour `colour`.
void DrawSpriteOnColour(int x, int y, int w, int h, int colour, std::span<const uint8_t> frame);

// The pattern byte at the opaque byte's place in the frame, modulo 1024;
// remap[v] where that pattern byte is 254.
void DrawSpritePattern(int x, int y, int w, int h, std::span<const uint8_t> frame, ColourMap remap,
                       SpritePattern pattern);
void DrawSpritePatternMirror(int x, int y, int w, int h, std::span<const uint8_t> frame, ColourMap remap,
                             SpritePattern pattern);
void DrawSpritePatternClip(int x, int y, int w, int h, std::span<const uint8_t> frame, ColourMap remap,
                           SpritePattern pattern);
void DrawSpritePatternMirrorClip(int x, int y, int w, int h, std::span<const uint8_t> frame, ColourMap remap,
                                 SpritePattern pattern);

// table[remap[v] x 256 + d] over the destination pixel d.
void DrawSpriteTable(int x, int y, int w, int h, std::span<const uint8_t> frame, ColourMap remap, ColourTable table);
void DrawSpriteTableClip(int x, int y, int w, int h, std::span<const uint8_t> frame, ColourMap remap,
                         ColourTable table);
// table[remap[d] x 256 + v].
void DrawSpriteTableDest(int x, int y, int w, int h, std::span<const uint8_t> frame, ColourMap remap,
                         ColourTable table);
void DrawSpriteTableDestClip(int x, int y, int w, int h, std::span<const uint8_t> frame, ColourMap remap,
                             ColourTable table);
// table[map2[map1[d]] x 256 + map1[v]] here, but table[map2[d] x 256 +
// map1[v]] in the other three.
void DrawSpriteTable2(int x, int y, int w, int h, std::span<const uint8_t> frame, ColourMap map1, ColourMap map2,
                      ColourTable table);
void DrawSpriteTable2Mirror(int x, int y, int w, int h, std::span<const uint8_t> frame, ColourMap map1, ColourMap map2,
                            ColourTable table);
void DrawSpriteTable2Clip(int x, int y, int w, int h, std::span<const uint8_t> frame, ColourMap map1, ColourMap map2,
                          ColourTable table);
void DrawSpriteTable2MirrorClip(int x, int y, int w, int h, std::span<const uint8_t> frame, ColourMap map1,
                                ColourMap map2, ColourTable table);

// shade[d], whatever v is.
void DrawShadow(int x, int y, int w, int h, std::span<const uint8_t> frame, ColourMap shade);
void DrawShadowMirror(int x, int y, int w, int h, std::span<const uint8_t> frame, ColourMap shade);
void DrawShadowClip(int x, int y, int w, int h, std::span<const uint8_t> frame, ColourMap shade);
void DrawShadowMirrorClip(int x, int y, int w, int h, std::span<const uint8_t> frame, ColourMap shade);

// shade[d] for the shadow code 253, remap[v] for every other v.
void DrawSpriteShadow(int x, int y, int w, int h, std::span<const uint8_t> frame, ColourMap remap, ColourMap shade);
void DrawSpriteShadowMirror(int x, int y, int w, int h, std::span<const uint8_t> frame, ColourMap remap,
                            ColourMap shade);
void DrawSpriteShadowClip(int x, int y, int w, int h, std::span<const uint8_t> frame, ColourMap remap, ColourMap shade);
void DrawSpriteShadowMirrorClip(int x, int y, int w, int h, std::span<const uint8_t> frame, ColourMap remap,
                                ColourMap shade);
