#pragma once
// The player's raw blocks: width x height pixels row after row unless a
// pitch is given, one byte a pixel (a palette index) or, in the members
// named 16, two. A source shorter than its block supplies what it has, and
// a buffer takes what fits. Nothing is drawn off DrawTarget; the *Clip
// members keep to ClipRect as well.
#include <cstdint>
#include <span>

#include "movie/player_colours.h"

void PutImage(int x, int y, int width, int height, std::span<const uint8_t> source);
void PutImage16(int x, int y, int width, int height, std::span<const uint16_t> source);
// Each source index's three bytes of `table`, as 5:6:5 components, give the
// ColourCube entry written two bytes a pixel.
void PutImagePal16(int x, int y, int width, int height, std::span<const uint8_t> source,
                   std::span<const uint8_t, 768> table);
void PutImageClip(int x, int y, int width, int height, std::span<const uint8_t> source);
void PutImage16Clip(int x, int y, int width, int height, std::span<const uint16_t> source);
// Only the even columns of the even rows, each at its own place.
void PutImageHalf(int x, int y, int width, int height, std::span<const uint8_t> source);
void PutImageHalf16(int x, int y, int width, int height, std::span<const uint16_t> source);
// Four bytes at a time: the last width % 4 columns are left out, and the
// source's rows are width / 4 x 4 bytes apart.
void PutImageFast(int x, int y, int width, int height, std::span<const uint8_t> source);
// Two pixels at a time, likewise.
void PutImageFast16(int x, int y, int width, int height, std::span<const uint16_t> source);
void PutImageRemap(int x, int y, int width, int height, std::span<const uint8_t> source, ColourMap remap);
// Byte 254 is transparent.
void PutImageKey(int x, int y, int width, int height, std::span<const uint8_t> source);
// The width x height block at (sx, sy) of an image of rows `sourcePitch`
// bytes apart, at (dx, dy); byte 254 is transparent.
void PutImageKeyed(int dx, int dy, int sourcePitch, int unused, int sx, int sy, int width, int height,
                   std::span<const uint8_t> source);

// Pixels off the target leave their buffer bytes as they were.
void GetImage(int x, int y, int width, int height, std::span<uint8_t> buffer);
// Pixels off the ScreenWidth x ScreenHeight screen, likewise.
void GetImageClip(int x, int y, int width, int height, std::span<uint8_t> buffer);
// Four bytes at a time, as PutImageFast.
void GetImageFast(int x, int y, int width, int height, std::span<uint8_t> buffer);

// Between memory images, whose rows are a pitch apart; pixels off an image
// are left out.
void CopyToBuffer(std::span<const uint8_t> source, int bufferPitch, int x, int y, int width, int height,
                  std::span<uint8_t> buffer);
void CopyFromBuffer(std::span<const uint8_t> source, int sourcePitch, int x, int y, int width, int height,
                    std::span<uint8_t> buffer);
// The rectangle (x1, y1)-(x2, y2), corners in any order, of `source` to
// (dx, dy) of `destination`; both have rows ScreenWidth bytes apart.
void CopyRect(std::span<const uint8_t> source, std::span<uint8_t> destination, int x1, int y1, int x2, int y2, int dx,
              int dy);
