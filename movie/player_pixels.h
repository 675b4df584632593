#pragma once
// The player's pixels and lines. Members named 565 take 5:6:5 components and
// draw that colour's ColourCube entry; the others take a palette index. Each
// group says how many bytes a pixel it writes. Nothing is drawn off
// DrawTarget, and the *Clip members keep to ClipRect as well.

// One byte a pixel.
void PutPixel(int x, int y, int index);

// In the mode's depth: two bytes a pixel in a 16-bit mode, else one.
// PutPixelRgb takes 8-bit components, each divided by its PixelFormat scale.
void PutPixelRgb(int x, int y, int red, int green, int blue);
void PutPixel565(int x, int y, int red, int green, int blue);
void PutPixel565Clip(int x, int y, int red, int green, int blue);

// The ScreenWidth x ScreenHeight screen, one byte a pixel, and two.
void FillScreen(int colour);
void FillScreen565(int red, int green, int blue);

// Lines step along the longer axis, the other coordinate rounded to the
// nearest pixel; both ends are drawn. One byte a pixel, then the mode's depth.
void DrawLine(int x1, int y1, int x2, int y2, int index);
void DrawLine565(int x1, int y1, int x2, int y2, int red, int green, int blue);
void DrawLine565Clip(int x1, int y1, int x2, int y2, int red, int green, int blue);

// Both ends, in either order, are drawn. One byte a pixel, then two.
void DrawHLineClip(int x1, int y, int x2, int index);
void DrawHLine565Clip(int x1, int y, int x2, int red, int green, int blue);
void DrawVLineClip(int x, int y1, int y2, int index);
void DrawVLine565Clip(int x, int y1, int y2, int red, int green, int blue);
