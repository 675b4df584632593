// The player's rectangles, corner marks and gradient frames.
#include "movie/player_rectangles.h"

#include "movie/player_target.h"

using namespace player_target;

namespace {

// The outline of `b`, each pixel kept to `bounds`.
void Outline(const Box& b, const Box& bounds, int bytes, uint16_t colour) {
    // Box sides are inclusive, so an edge is a box one pixel thick. It is cut by itself: cutting b
    // first would move an edge lying off `bounds` onto the border and draw it there.
    Fill(Intersect({b.left, b.top, b.right, b.top}, bounds), bytes, colour);
    Fill(Intersect({b.left, b.bottom, b.right, b.bottom}, bounds), bytes, colour);
    Fill(Intersect({b.left, b.top, b.left, b.bottom}, bounds), bytes, colour);
    Fill(Intersect({b.right, b.top, b.right, b.bottom}, bounds), bytes, colour);
}

// The outline cut to the clip box: the edges outside it are left out, the
// others cut at its edges.
void ClippedOutline(const Box& b, const Box& clip, int bytes, uint16_t colour) {
    // The flags below can't do this test's work: with clip columns 0 to 99 and b from 120 to 150,
    // `left` would be true and the cut would run from 120 to 99. Past this line the two boxes
    // share at least one pixel.
    if (clip.Empty() || b.left > clip.right || b.right < clip.left || b.top > clip.bottom || b.bottom < clip.top)
        return;
    // Taken from b before it is cut, since afterwards a cut side looks like a real one. With b
    // from -5 to 50 and the clip from 0, cut.left is 0 but `left` is false, so no edge is drawn
    // down column 0.
    const bool left = b.left >= clip.left, top = b.top >= clip.top;
    const bool right = b.right <= clip.right, bottom = b.bottom <= clip.bottom;
    const Box cut = Intersect(b, clip);
    if (top) Fill({cut.left, cut.top, cut.right, cut.top}, bytes, colour);
    if (bottom) Fill({cut.left, cut.bottom, cut.right, cut.bottom}, bytes, colour);
    if (left) Fill({cut.left, cut.top, cut.left, cut.bottom}, bytes, colour);
    if (right) Fill({cut.right, cut.top, cut.right, cut.bottom}, bytes, colour);
}

// One edge from (x, y), `length` pixels rightwards or downwards, in 2n - 1
// segments; only its pixels in the clip box are walked.
void GradientEdge(const Box& clip, int64_t x, int64_t y, bool across, int64_t length, int64_t n, int base) {
    const int64_t along = across ? x : y;
    // Steps count from the edge's own start, not from the clip, so the shades don't shift when the
    // edge is cut: x = 4 with clip.left = 10 starts at step 6. An edge that misses the clip
    // lengthwise gives first > last and walks nothing.
    const int64_t first = std::max<int64_t>(0, (across ? clip.left : clip.top) - along);
    const int64_t last = std::min<int64_t>(length - 1, (across ? clip.right : clip.bottom) - along);
    if (!(across ? y >= clip.top && y <= clip.bottom : x >= clip.left && x <= clip.right)) return;
    const int64_t segments = 2 * n - 1;
    for (int64_t i = first; i <= last; ++i) {
        // i counts from a start that may lie far off the clip, so the product can pass int64_t and
        // is taken in Wide. As i < length, k stays at or below 2n - 2. With n = 3 and length 10, k
        // runs 0 0 1 1 2 2 3 3 4 4 and the shades 2 2 1 1 0 0 0 0 1 1. An edge shorter than its
        // segments skips some.
        const auto k = static_cast<int64_t>(static_cast<Wide>(i) * segments / length);
        // Down to base over the first n segments, then up from base again,
        // so base has two segments and base + n - 1 only the first.
        const int64_t shade = k < n ? n - 1 - k : k - n;
        // The index wraps within a byte: base 254 with shade 2 writes 0.
        Put8(across ? along + i : x, across ? y : along + i, static_cast<int>((base + shade) & 0xFF));
    }
}

}  // namespace

void DrawRectangle(int x1, int y1, int x2, int y2, int index) {
    Outline(Ordered(x1, y1, x2, y2), TargetBox(1), 1, static_cast<uint16_t>(index));
}

void DrawRectangle565(int x1, int y1, int x2, int y2, int red, int green, int blue) {
    // Two bytes a pixel whatever the mode, unlike DrawLine565, which follows ModeBytes(). The box
    // and the fill have to be given the same size.
    Outline(Ordered(x1, y1, x2, y2), TargetBox(2), 2, CubeColour(red, green, blue));
}

void DrawRectangleClip(int x1, int y1, int x2, int y2, int index) {
    ClippedOutline(Ordered(x1, y1, x2, y2), ClipBox(1), 1, static_cast<uint16_t>(index));
}

void DrawRectangle565Clip(int x1, int y1, int x2, int y2, int red, int green, int blue) {
    ClippedOutline(Ordered(x1, y1, x2, y2), ClipBox(2), 2, CubeColour(red, green, blue));
}

void FillRectangle(int x1, int y1, int x2, int y2, int index) {
    const Box screen = ScreenBox(1);
    // Two corners inside prove the whole rectangle inside, so no cut is needed. One that is partly
    // off is dropped whole: columns 600 to 650 on a screen 640 wide draw nothing.
    if (screen.Holds(x1, y1) && screen.Holds(x2, y2)) Fill(Ordered(x1, y1, x2, y2), 1, static_cast<uint16_t>(index));
}

void FillRectangle565(int x1, int y1, int x2, int y2, int red, int green, int blue) {
    Fill(Intersect(Ordered(x1, y1, x2, y2), TargetBox(2)), 2, CubeColour(red, green, blue));
}

void FillRectangle565Fast(int x1, int y1, int x2, int y2, int red, int green, int blue) {
    Box b = Ordered(x1, y1, x2, y2);
    // Rounds the width down to even before the cut, so the column left out depends on the
    // rectangle and not on the target's edge. Columns 10 to 14 become 10 to 13; a width of 1
    // leaves no columns.
    b.right = b.left + (b.right - b.left + 1) / 2 * 2 - 1;
    Fill(Intersect(b, TargetBox(2)), 2, CubeColour(red, green, blue));
}

void FillRectangleClip(int x1, int y1, int x2, int y2, int index) {
    Fill(Intersect(Ordered(x1, y1, x2, y2), ClipBox(1)), 1, static_cast<uint16_t>(index));
}

void FillRectangle565Clip(int x1, int y1, int x2, int y2, int red, int green, int blue) {
    Fill(Intersect(Ordered(x1, y1, x2, y2), ClipBox(2)), 2, CubeColour(red, green, blue));
}

void DrawCornerMarks(int x1, int y1, int x2, int y2, int index) {
    const Box b = Ordered(x1, y1, x2, y2), clip = ClipBox(1);
    const auto colour = static_cast<uint16_t>(index);
    // Strokes are placed from the uncut corners, so a clipped mark loses pixels but doesn't move.
    // They aren't shortened for a small rectangle: with columns 10 to 12, the top left stroke runs
    // on to 15.
    for (const Box& stroke : {
             Box{b.left, b.top, b.left + 5, b.top},
             Box{b.left, b.top, b.left, b.top + 5},  // top left
             Box{b.right - 5, b.top, b.right, b.top},
             Box{b.right, b.top, b.right, b.top + 5},  // top right
             Box{b.left, b.bottom, b.left + 5, b.bottom},
             Box{b.left, b.bottom - 5, b.left, b.bottom},  // bottom left
             Box{b.right - 5, b.bottom, b.right, b.bottom},
             Box{b.right, b.bottom - 5, b.right, b.bottom},
         })
        Fill(Intersect(stroke, clip), 1, colour);
}

void DrawGradientFrame(int x1, int y1, int x2, int y2, int n, int base) {
    const Box b = Ordered(x1, y1, x2, y2), clip = ClipBox(1);
    // n = 1 is the least that works, one segment all in base; n = 0 would give -1 segments.
    if (n <= 0 || clip.Empty()) return;
    const int64_t width = b.right - b.left + 1, height = b.bottom - b.top + 1;
    // The side edges come last and so own the corners. With n = 3 and both lengths 10, the bottom
    // edge writes base + 2 at the bottom left, then the left edge ends there with base + 1.
    GradientEdge(clip, b.left, b.top, true, width, n, base);
    GradientEdge(clip, b.left, b.bottom, true, width, n, base);
    GradientEdge(clip, b.left, b.top, false, height, n, base);
    GradientEdge(clip, b.right, b.top, false, height, n, base);
}
