// Pixel operations on the locked surface: fills, rectangles, darkening, and raw blocks put and got, clipped or not.
#include "platform/draw.h"

#include <algorithm>
#include <cstring>

#include "platform/display.h"

namespace {

// An inclusive box.
struct Box {
    int left;
    int top;
    int right;
    int bottom;
    // Edges are inclusive: a single pixel has left == right, so only left > right or top > bottom
    // means empty.
    bool Empty() const { return left > right || top > bottom; }
};

// Boxes that do not meet come out with an edge pair reversed, which Empty() reports.
Box Intersect(Box a, Box b) {
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}

// The locked surface, or an empty box when nothing is locked.
Box SurfaceBox() {
    // A right and bottom of -1 keep the box empty after any Intersect, and stop loops that count
    // up from 0 before their first step.
    if (SurfaceLocked != 1 || !ScreenBits) return {0, 0, -1, -1};
    return {0, 0, LockedSurfaceWidth() - 1, ScreenLockHeight - 1};
}

// The smaller of the video mode and the locked surface in each direction, since the two sizes may
// differ.
Box ScreenBox() { return Intersect({0, 0, ScreenWidth - 1, ScreenHeight - 1}, SurfaceBox()); }

// The clip rectangle as set, kept on the surface.
Box ClipBox() { return Intersect({ClipRect.left, ClipRect.top, ClipRect.right, ClipRect.bottom}, SurfaceBox()); }

// One byte per pixel, with rows ScreenPitch bytes apart. Nothing is checked here, so callers must
// first bring x and y inside SurfaceBox.
uint8_t* Pixel(int x, int y) { return ScreenBits + static_cast<ptrdiff_t>(y) * ScreenPitch + x; }

bool Inside(const Box& b, int x, int y) { return x >= b.left && x <= b.right && y >= b.top && y <= b.bottom; }

// Lets callers name any two opposite corners: (10, 5) and (3, 9) become left 3, top 5, right 10,
// bottom 9.
Box Ordered(int x1, int y1, int x2, int y2) {
    return {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
}

// The test comes before the cast to size_t, where a negative length would turn into a huge one.
// Only the low byte of the colour is used.
void Row(int x1, int x2, int y, int colour) {
    if (x2 >= x1) std::memset(Pixel(x1, y), static_cast<uint8_t>(colour), static_cast<size_t>(x2 - x1 + 1));
}

void Column(int x, int y1, int y2, int colour) {
    for (int y = y1; y <= y2; ++y) *Pixel(x, y) = static_cast<uint8_t>(colour);
}

void Fill(const Box& b, int colour) {
    for (int y = b.top; y <= b.bottom; ++y) Row(b.left, b.right, y, colour);
}

// Copies the part of a width x height block at (x, y) that lies in `bounds`
// from rows of `stride` bytes; bytes the source does not have are skipped.
void PutBlock(int x, int y, int width, int height, int stride, std::span<const uint8_t> source, Box bounds) {
    // PutImageFast ends here for widths below 4, which it rounds down to 0.
    if (width <= 0 || height <= 0 || stride <= 0) return;
    Box b = Intersect({x, y, x + width - 1, y + height - 1}, bounds);
    // Terrain tiles, whole and inside: 32-byte rows copied without per-row
    // tests, a copy of a fixed size the compiler inlines.
    if (width == 32 && b.left == x && b.top == y && b.right == x + 31 && b.bottom == y + height - 1 &&
        source.size() >= static_cast<size_t>(height - 1) * stride + 32) {
        // The last row needs only its 32 bytes, not a full stride: 32 rows at stride 32 take 31 *
        // 32 + 32 = 1024 bytes.
        const uint8_t* from = source.data();
        for (int row = y; row < y + height; ++row, from += stride) std::memcpy(Pixel(x, row), from, 32);
        return;
    }
    for (int row = b.top; row <= b.bottom; ++row) {
        // Skips the source rows and columns cut off at the top and left. A block 10 wide with
        // stride 10 at (-5, -2), bounded at 0, starts at 2 * 10 + 5 = 25.
        size_t from = static_cast<size_t>(row - y) * stride + (b.left - x);
        // Later rows start further on still, so the loop can end. The test also keeps the
        // subtraction below from wrapping.
        if (from >= source.size()) break;
        size_t count = std::min(static_cast<size_t>(b.right - b.left + 1), source.size() - from);
        std::memcpy(Pixel(b.left, row), source.data() + from, count);
    }
}

void GetBlock(int x, int y, int width, int height, std::span<uint8_t> buffer, Box bounds) {
    if (width <= 0 || height <= 0) return;
    Box b = Intersect({x, y, x + width - 1, y + height - 1}, bounds);
    for (int row = b.top; row <= b.bottom; ++row) {
        // Pixels cut off keep their place in the buffer, so PutImageClip with the same position
        // and size finds each saved byte where it expects it.
        size_t to = static_cast<size_t>(row - y) * width + (b.left - x);
        if (to >= buffer.size()) break;
        size_t count = std::min(static_cast<size_t>(b.right - b.left + 1), buffer.size() - to);
        std::memcpy(buffer.data() + to, Pixel(b.left, row), count);
    }
}

}  // namespace

void FillScreen(int colour) {
    Box screen = ScreenBox();
    if (!screen.Empty()) Fill(screen, colour);
}

void DarkenSurface() {
    const Box surface = SurfaceBox();
    // Steps of two both ways clear one pixel in four, 76800 of 307200 on a 640x480 surface.
    // Neither the clip rectangle nor the screen size limits this.
    for (int y = 0; y <= surface.bottom; y += 2)
        for (int x = 0; x <= surface.right; x += 2) *Pixel(x, y) = 0;
}

void DrawRectangle(int x1, int y1, int x2, int y2, int colour) {
    Box screen = ScreenBox();
    // Two opposite corners inside mean the whole box is inside, so nothing needs cutting below. A
    // rectangle partly off the screen is not drawn at all.
    if (!Inside(screen, x1, y1) || !Inside(screen, x2, y2)) return;
    Box b = Ordered(x1, y1, x2, y2);
    Row(b.left, b.right, b.top, colour);
    Row(b.left, b.right, b.bottom, colour);
    Column(b.left, b.top, b.bottom, colour);
    Column(b.right, b.top, b.bottom, colour);
}

void DrawRectangleClip(int x1, int y1, int x2, int y2, int colour) {
    Box b = Ordered(x1, y1, x2, y2);
    Box clip = ClipBox();
    if (clip.Empty() || b.left > clip.right || b.right < clip.left || b.top > clip.bottom || b.bottom < clip.top)
        return;
    // An edge outside the clip rectangle is left out; the others are cut.
    bool left = b.left >= clip.left, top = b.top >= clip.top;
    bool right = b.right <= clip.right, bottom = b.bottom <= clip.bottom;
    // With a box of 10 to 50 both ways and a clip of 0 to 30, the top row and left column are
    // drawn from 10 to 30. Without the flags, the right and bottom edges would appear as false
    // lines along the clip border at 30.
    Box cut = Intersect(b, clip);
    if (top) Row(cut.left, cut.right, cut.top, colour);
    if (bottom) Row(cut.left, cut.right, cut.bottom, colour);
    if (left) Column(cut.left, cut.top, cut.bottom, colour);
    if (right) Column(cut.right, cut.top, cut.bottom, colour);
}

void FillRectangle(int x1, int y1, int x2, int y2, int colour) {
    Box screen = ScreenBox();
    // All or nothing, as in DrawRectangle; FillRectangleClip is the one that cuts.
    if (!Inside(screen, x1, y1) || !Inside(screen, x2, y2)) return;
    Fill(Ordered(x1, y1, x2, y2), colour);
}

void FillRectangleClip(int x1, int y1, int x2, int y2, int colour) {
    Box b = Intersect(Ordered(x1, y1, x2, y2), ClipBox());
    if (!b.Empty()) Fill(b, colour);
}

void PutImageClip(int x, int y, int width, int height, std::span<const uint8_t> source) {
    PutBlock(x, y, width, height, width, source, ClipBox());
}

void PutImageFast(int x, int y, int width, int height, std::span<const uint8_t> source) {
    int words = width / 4 * 4;
    // Bounded by the locked surface alone; the clip rectangle has no effect here.
    PutBlock(x, y, words, height, words, source, SurfaceBox());
}

void GetImage(int x, int y, int width, int height, std::span<uint8_t> buffer) {
    GetBlock(x, y, width, height, buffer, SurfaceBox());
}

void GetImageClip(int x, int y, int width, int height, std::span<uint8_t> buffer) {
    // The bound is the screen, not the clip rectangle, so a caller pairing this with PutImageClip
    // must open the clip to the whole screen to put back all it saved.
    GetBlock(x, y, width, height, buffer, ScreenBox());
}

void PutImageKeyed(int sx, int sy, int width, int height, int sourcePitch, int dx, int dy,
                   std::span<const uint8_t> source) {
    // A negative sx or sy would wrap when the source offset is computed as size_t.
    if (width <= 0 || height <= 0 || sourcePitch <= 0 || sx < 0 || sy < 0) return;
    Box b = Intersect({dx, dy, dx + width - 1, dy + height - 1}, SurfaceBox());
    for (int y = b.top; y <= b.bottom; ++y) {
        // y - dy counts rows from the block's top, so rows cut off above are skipped in the source
        // too. With sy 4, dy -3 and y 0, reading starts at source row 7.
        size_t rowStart = static_cast<size_t>(sy + y - dy) * sourcePitch + sx;
        // Points at column 0 of the row, so that out can be indexed by the surface's x directly.
        uint8_t* out = Pixel(0, y);
        for (int x = b.left; x <= b.right; ++x) {
            size_t at = rowStart + (x - dx);
            // The first offset past the source ends the whole drawing, not just this row; pixels
            // already written stay.
            if (at >= source.size()) return;
            if (source[at] != 1) out[x] = source[at];
        }
    }
}
