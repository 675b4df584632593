#pragma once
// Pixel operations on the locked surface, in palette indexes. Nothing is drawn
// while no surface is locked, and nothing outside the locked surface.
#include <cstdint>
#include <span>

void FillScreen(int colour);
// Every pixel of the locked surface whose column and row are both even
// turns colour 0: the picture shows through, darkened, under a menu or a
// result picture.
void DarkenSurface();
void DrawRectangle(int x1, int y1, int x2, int y2, int colour);
void DrawRectangleClip(int x1, int y1, int x2, int y2, int colour);
void FillRectangle(int x1, int y1, int x2, int y2, int colour);
void FillRectangleClip(int x1, int y1, int x2, int y2, int colour);

// Raw blocks are width x height bytes, row after row; a source shorter than
// that supplies what it has.
void PutImageClip(int x, int y, int width, int height, std::span<const uint8_t> source);
// Four bytes at a time: the last width % 4 columns of each row are left out.
void PutImageFast(int x, int y, int width, int height, std::span<const uint8_t> source);
void GetImage(int x, int y, int width, int height, std::span<uint8_t> buffer);
// Pixels off the screen leave their buffer bytes as they were.
void GetImageClip(int x, int y, int width, int height, std::span<uint8_t> buffer);
// A sub-block of a larger image with its own pitch; index 1 is transparent.
void PutImageKeyed(int sx, int sy, int width, int height, int sourcePitch, int dx, int dy,
                   std::span<const uint8_t> source);
