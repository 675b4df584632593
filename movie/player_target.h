#pragma once
// Where the player's drawing members may write: DrawTarget's pixels, the
// screen on them, and ClipRect on them. Internal to movie/.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "movie/player_colours.h"
#include "platform/display.h"

namespace player_target {

// Products of two ints' distances, which may not fit 64 bits.
__extension__ typedef __int128 Wide;

// An inclusive box in pixels; 64-bit so that no sum of a caller's position
// and size can overflow.
struct Box {
    int64_t left;
    int64_t top;
    int64_t right;
    int64_t bottom;
    bool Empty() const { return left > right || top > bottom; }
    bool Holds(int64_t x, int64_t y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};

inline Box Intersect(Box a, Box b) {
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}

// The corners in any order.
inline Box Ordered(int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
    return {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
}

// The bytes of one pixel of the members that draw in the mode's depth.
inline int ModeBytes() { return ScreenBitsPerPixel == 16 ? 2 : 1; }

// DrawTarget's pixels for a member writing `bytes` a pixel; empty without
// pixels, or when the target's pixels are narrower.
inline Box TargetBox(int bytes) {
    const DrawTargetRecord& t = DrawTarget;
    if (!t.bits || bytes > t.bytesPerPixel || t.pitch <= 0) return {0, 0, -1, -1};
    return {0, 0, int64_t{std::min(t.width, t.pitch)} - 1, int64_t{t.height} - 1};
}

// The ScreenWidth x ScreenHeight screen on the target.
inline Box ScreenBox(int bytes) {
    return Intersect({0, 0, int64_t{ScreenWidth} - 1, int64_t{ScreenHeight} - 1}, TargetBox(bytes));
}

// ClipRect as set, kept on the target.
inline Box ClipBox(int bytes) {
    return Intersect({ClipRect.left, ClipRect.top, ClipRect.right, ClipRect.bottom}, TargetBox(bytes));
}

// Pixel (x, y) of the target: rows are DrawTarget.pitch pixels of `bytes`.
inline uint8_t* At(int64_t x, int64_t y, int bytes) { return DrawTarget.bits + (y * DrawTarget.pitch + x) * bytes; }

inline void Put8(int64_t x, int64_t y, int colour) { *At(x, y, 1) = static_cast<uint8_t>(colour); }

inline void Put16(int64_t x, int64_t y, uint16_t colour) { std::memcpy(At(x, y, 2), &colour, 2); }

// A pixel of `bytes` bytes: the low byte of `colour` at 8 bits.
inline void Put(int64_t x, int64_t y, int bytes, uint16_t colour) {
    if (bytes == 2)
        Put16(x, y, colour);
    else
        Put8(x, y, colour);
}

// Every pixel of `b`, which must lie on the target.
inline void Fill(const Box& b, int bytes, uint16_t colour) {
    for (int64_t y = b.top; y <= b.bottom; ++y)
        for (int64_t x = b.left; x <= b.right; ++x) Put(x, y, bytes, colour);
}

// The cube's entry for 5:6:5 components; any int is kept inside the cube.
inline uint16_t CubeColour(int red5, int green6, int blue5) {
    return ColourCube[ColourCubeIndex(std::clamp(red5, 0, 31), std::clamp(green6, 0, 63), std::clamp(blue5, 0, 31))];
}

}  // namespace player_target
