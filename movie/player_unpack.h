#pragma once
// Run-length frames written out whole as raw blocks keyed on 254: every
// transparent pixel of the frame becomes the byte 254.
#include <cstdint>
#include <span>

#include "movie/player_colours.h"

// Onto DrawTarget, one byte a pixel, never off it.
void UnpackSprite(int x, int y, int w, int h, std::span<const uint8_t> frame);
void UnpackSprite2(int x, int y, int w, int h, int unused, std::span<const uint8_t> frame);
// Opaque pixels through the remap table.
void UnpackSpriteRemap(int x, int y, int w, int h, std::span<const uint8_t> frame, ColourMap remap);

// Into memory, w bytes a row, or rows `pitch` bytes apart; what does not fit
// the buffer or its pitch is left out.
void UnpackSpriteToBuffer(int w, int h, std::span<const uint8_t> frame, std::span<uint8_t> buffer);
void UnpackSpriteToBufferPitch(int w, int h, std::span<const uint8_t> frame, std::span<uint8_t> buffer, int pitch);
