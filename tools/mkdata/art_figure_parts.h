#pragma once
// The small geometry the figure, rider and cart pictures share: vectors in
// 1/256 pixels, quarter-pixel placement and the slanted view of the ground.
#include <cstdint>

#include "tools/mkdata/canvas.h"

namespace tools::figure {

struct V {
    int x, y;
};
inline V operator+(V a, V b) { return {a.x + b.x, a.y + b.y}; }
inline V operator-(V a, V b) { return {a.x - b.x, a.y - b.y}; }
inline V operator/(V a, int d) { return {a.x / d, a.y / d}; }
inline Point P(V v) { return {v.x, v.y}; }
// A unit vector (length Fx) times a length in quarter pixels.
V Q(V unit, int quarters);
// A point in quarter pixels.
V At4(int x4, int y4);
// The view looks down at the ground at a slant: distances along the
// screen's y axis show at half their length.
V Slant(V v);

// An ellipse lying on the ground: `along` and `across` are the unit
// directions of its axes as seen, radii in quarter pixels.
void GroundEllipse(Canvas& c, V centre, V along, V across, int a4, int b4, uint8_t colour);
void Disc(Canvas& c, V centre, int r4, uint8_t colour);
// A stroke `width4` quarter pixels wide.
void Bar(Canvas& c, V a, V b, int width4, uint8_t colour);
void Dot(Canvas& c, V p, uint8_t colour);

struct Facing {
    V f;  // forward, as a unit vector on the screen
    V r;  // the figure's own right hand side
    bool away() const { return f.y < -Fx / 4; }
    bool toward() const { return f.y > Fx / 4; }
};
Facing FacingOfRow(int row);

// Stride of the legs by walking step: together, left ahead, together, right
// ahead.
int Stride(int step);

// Light from the top left and a dark outline.
void Finish(Canvas& c);

}  // namespace tools::figure
