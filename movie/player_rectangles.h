#pragma once
// The player's rectangles and frames between two corners given in any order,
// both inside the rectangle. Members named 565 take 5:6:5 components and
// write that colour's ColourCube entry two bytes a pixel; the others write a
// palette index one byte a pixel. Nothing is drawn off DrawTarget.

// Outlines cut to the target.
void DrawRectangle(int x1, int y1, int x2, int y2, int index);
void DrawRectangle565(int x1, int y1, int x2, int y2, int red, int green, int blue);
// Outlines cut to ClipRect; an edge outside it is left out.
void DrawRectangleClip(int x1, int y1, int x2, int y2, int index);
void DrawRectangle565Clip(int x1, int y1, int x2, int y2, int red, int green, int blue);

// Nothing unless both corners are on the ScreenWidth x ScreenHeight screen.
void FillRectangle(int x1, int y1, int x2, int y2, int index);
// Cut to the target.
void FillRectangle565(int x1, int y1, int x2, int y2, int red, int green, int blue);
// Two pixels at a time: an odd last column is left out.
void FillRectangle565Fast(int x1, int y1, int x2, int y2, int red, int green, int blue);
// Cut to ClipRect.
void FillRectangleClip(int x1, int y1, int x2, int y2, int index);
void FillRectangle565Clip(int x1, int y1, int x2, int y2, int red, int green, int blue);

// At each corner a horizontal and a vertical stroke of 6 pixels, from the
// corner inwards, cut to ClipRect.
void DrawCornerMarks(int x1, int y1, int x2, int y2, int index);
// Each edge in 2n - 1 equal segments, left to right and top to bottom:
// colours base + n - 1 down to base, then base up to base + n - 2. Cut to
// ClipRect.
void DrawGradientFrame(int x1, int y1, int x2, int y2, int n, int base);
