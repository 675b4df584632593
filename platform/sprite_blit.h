#pragma once
// The run-length frame blitters. A frame is h rows of w pixels: byte 1 and a
// length is a transparent run, byte 2 a shadow pixel in the shadow-code
// blitters (an ordinary colour elsewhere), any other byte one pixel. Every
// blitter stops at the end of `frame`, draws only on the locked surface, and
// the *Clip ones only inside ClipRect.
#include <cstdint>
#include <span>

#include "platform/sprite_set.h"

using ColourMap = std::span<const uint8_t, 256>;

void DrawSprite(int x, int y, int w, int h, std::span<const uint8_t> frame);
void DrawSpriteClip(int x, int y, int w, int h, std::span<const uint8_t> frame);
void DrawSpriteMirrorClip(int x, int y, int w, int h, std::span<const uint8_t> frame);
void DrawSpriteRemap(int x, int y, int w, int h, std::span<const uint8_t> frame, ColourMap remap);
void DrawSpriteRemapClip(int x, int y, int w, int h, std::span<const uint8_t> frame, ColourMap remap);
void DrawSpriteMirrorRemap(int x, int y, int w, int h, std::span<const uint8_t> frame, ColourMap remap);
void DrawSpriteMirrorRemapClip(int x, int y, int w, int h, std::span<const uint8_t> frame, ColourMap remap);
void DrawShadow(int x, int y, int w, int h, std::span<const uint8_t> frame, ColourMap shade);
void DrawShadowClip(int x, int y, int w, int h, std::span<const uint8_t> frame, ColourMap shade);
void DrawShadowMirror(int x, int y, int w, int h, std::span<const uint8_t> frame, ColourMap shade);
void DrawShadowMirrorClip(int x, int y, int w, int h, std::span<const uint8_t> frame, ColourMap shade);
void DrawSpriteShadowClip(int x, int y, int w, int h, std::span<const uint8_t> frame, ColourMap remap, ColourMap shade);
void DrawSpriteShadowMirrorClip(int x, int y, int w, int h, std::span<const uint8_t> frame, ColourMap remap,
                                ColourMap shade);
void DrawSpriteBlend(int x, int y, int w, int h, std::span<const uint8_t> frame);
void DrawSpriteBlendClip(int x, int y, int w, int h, std::span<const uint8_t> frame);
// level 0 to 9; others are clamped into that range.
void DrawSpriteBlendLevel(int x, int y, int w, int h, std::span<const uint8_t> frame, ColourMap remap, int level);
void DrawSpriteBlendLevelClip(int x, int y, int w, int h, std::span<const uint8_t> frame, ColourMap remap, int level);
void DrawSpriteBlendLevelMirror(int x, int y, int w, int h, std::span<const uint8_t> frame, ColourMap remap, int level);
void DrawSpriteBlendLevelMirrorClip(int x, int y, int w, int h, std::span<const uint8_t> frame, ColourMap remap,
                                    int level);

// The same blitters for a frame of a set (its size and bytes from GetFrame):
// drawn from the frame's stretches when it has them, which gives the very
// pixels its bytes give, and from the bytes otherwise.
void DrawSprite(int x, int y, const SpriteFrame& frame);
void DrawSpriteClip(int x, int y, const SpriteFrame& frame);
void DrawSpriteRemap(int x, int y, const SpriteFrame& frame, ColourMap remap);
void DrawSpriteRemapClip(int x, int y, const SpriteFrame& frame, ColourMap remap);
void DrawSpriteMirrorRemap(int x, int y, const SpriteFrame& frame, ColourMap remap);
void DrawSpriteMirrorRemapClip(int x, int y, const SpriteFrame& frame, ColourMap remap);
void DrawSpriteBlendClip(int x, int y, const SpriteFrame& frame);
void DrawSpriteBlendLevel(int x, int y, const SpriteFrame& frame, ColourMap remap, int level);
void DrawSpriteBlendLevelClip(int x, int y, const SpriteFrame& frame, ColourMap remap, int level);
void DrawSpriteBlendLevelMirror(int x, int y, const SpriteFrame& frame, ColourMap remap, int level);
void DrawSpriteBlendLevelMirrorClip(int x, int y, const SpriteFrame& frame, ColourMap remap, int level);
