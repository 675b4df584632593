// The player's raw block copies between memory and the drawing target.
#include "movie/player_blocks.h"

#include "movie/player_target.h"
#include "platform/graphics_profile.h"

using namespace player_target;

namespace {

// Calls visit(px, py, at) for the pixels of the width x height block at
// (x, y) that lie in `bounds`, row by row, `at` being the pixel's place in a
// block of rows `stride` apart; `at` only grows, and a visit answering false
// ends the walk.
template <class Visit>
void Walk(int64_t x, int64_t y, int64_t width, int64_t height, int64_t stride, const Box& bounds, Visit visit) {
    // A zero or negative size, which the Fast members reach for a width below 4 or 2, ends here,
    // so no caller tests for it.
    if (width <= 0 || height <= 0 || stride <= 0) return;
    // Boxes include their right and bottom edges, hence the - 1. The sums are made in 64 bits, so
    // a corner near the int limit cannot overflow. The clipping moves only the loops' start and
    // end: `at` is still counted from the unclipped (x, y), so a block 4 wide at x = -2 starts its
    // first visible row with px = 0 and at = 2, the third source pixel.
    const Box b = Intersect({x, y, x + width - 1, y + height - 1}, bounds);
    for (int64_t py = b.top; py <= b.bottom; ++py)
        for (int64_t px = b.left; px <= b.right; ++px)
            if (!visit(px, py, static_cast<size_t>((py - y) * stride + (px - x)))) return;
}

// Source bytes onto the target, through write(source byte, target pixel).
template <class Write>
void PutBytes(int x, int y, int width, int height, int64_t stride, std::span<const uint8_t> source, const Box& bounds,
              Write write) {
    Walk(x, y, width, height, stride, bounds, [&](int64_t px, int64_t py, size_t at) {
        // Ending the walk, not just skipping the pixel, is enough: with rows no wider than the
        // stride, later places lie further on still.
        if (at >= source.size()) return false;
        write(source[at], At(px, py, 1));
        return true;
    });
}

void CopyBytes(int x, int y, int width, int height, int64_t stride, std::span<const uint8_t> source,
               const Box& bounds) {
    PutBytes(x, y, width, height, stride, source, bounds, [](uint8_t v, uint8_t* d) { *d = v; });
}

// Source pixels onto the target, two bytes each; `every` 2 takes only the
// even columns of the even rows.
void CopyPixels16(int x, int y, int width, int height, int64_t stride, std::span<const uint16_t> source,
                  const Box& bounds, int every = 1) {
    // `at` counts pixels here, not bytes, since both the span and the stride are in 16-bit units.
    Walk(x, y, width, height, stride, bounds, [&](int64_t px, int64_t py, size_t at) {
        if (at >= source.size()) return false;
        // Evenness is measured from the block's own corner, not the target's, so clipping or an
        // odd x does not change which source pixels are taken. With `every` 1 both remainders are
        // 0 and each pixel passes.
        if ((px - x) % every == 0 && (py - y) % every == 0) Put16(px, py, source[at]);
        return true;
    });
}

// The reverse of PutBytes: the buffer keeps the layout of the whole block, so a part cut off by
// `bounds` leaves a gap in it and the rest does not move up.
void GetBytes(int x, int y, int width, int height, int64_t stride, std::span<uint8_t> buffer, const Box& bounds) {
    Walk(x, y, width, height, stride, bounds, [&](int64_t px, int64_t py, size_t at) {
        if (at >= buffer.size()) return false;
        buffer[at] = *At(px, py, 1);
        return true;
    });
}

// A memory image of rows `pitch` bytes apart, its last row perhaps short.
Box ImageBox(size_t size, int64_t pitch) {
    // The right edge lies left of the left one, so a walk bounded by this box visits nothing.
    if (pitch <= 0 || size == 0) return {0, 0, -1, -1};
    // The row count is rounded up to take in a partial last row: 1000 bytes at pitch 640 give
    // (1000 + 639) / 640 = 2 rows, so bottom is 1. The box therefore covers places beyond the
    // memory's end, and callers must still compare each offset with the size.
    return {0, 0, pitch - 1,
            static_cast<int64_t>((size + static_cast<size_t>(pitch) - 1) / static_cast<size_t>(pitch)) - 1};
}

}  // namespace

void PutImage(int x, int y, int width, int height, std::span<const uint8_t> source) {
    CopyBytes(x, y, width, height, width, source, TargetBox(1));
}

void PutImage16(int x, int y, int width, int height, std::span<const uint16_t> source) {
    CopyPixels16(x, y, width, height, width, source, TargetBox(2));
}

void PutImagePal16(int x, int y, int width, int height, std::span<const uint8_t> source,
                   std::span<const uint8_t, 768> table) {
    Walk(x, y, width, height, width, TargetBox(2), [&](int64_t px, int64_t py, size_t at) {
        if (at >= source.size()) return false;
        // The largest index, 255, reaches bytes 765 to 767, the last of the table, so no source
        // byte can lead outside it.
        const uint8_t* rgb = &table[3 * source[at]];
        Put16(px, py, CubeColour(rgb[0], rgb[1], rgb[2]));
        return true;
    });
}

void PutImageClip(int x, int y, int width, int height, std::span<const uint8_t> source) {
    CopyBytes(x, y, width, height, width, source, ClipBox(1));
}

void PutImage16Clip(int x, int y, int width, int height, std::span<const uint16_t> source) {
    CopyPixels16(x, y, width, height, width, source, ClipBox(2));
}

void PutImageHalf(int x, int y, int width, int height, std::span<const uint8_t> source) {
    Walk(x, y, width, height, width, TargetBox(1), [&](int64_t px, int64_t py, size_t at) {
        if (at >= source.size()) return false;
        // The picture is thinned, not shrunk: the skipped pixels still advance `at`, and the
        // target keeps what it showed there.
        if ((px - x) % 2 == 0 && (py - y) % 2 == 0) Put8(px, py, source[at]);
        return true;
    });
}

void PutImageHalf16(int x, int y, int width, int height, std::span<const uint16_t> source) {
    CopyPixels16(x, y, width, height, width, source, TargetBox(2), 2);
}

void PutImageFast(int x, int y, int width, int height, std::span<const uint8_t> source) {
    // The rounded width serves as the stride too. For width 10 it is 8, so the second row is read
    // from byte 8, not 10, and a source packed at 10 bytes a row would come out slanted.
    const int words = width / 4 * 4;
    CopyBytes(x, y, words, height, words, source, TargetBox(1));
}

void PutImageFast16(int x, int y, int width, int height, std::span<const uint16_t> source) {
    const int pairs = width / 2 * 2;
    CopyPixels16(x, y, pairs, height, pairs, source, TargetBox(2));
}

void PutImageRemap(int x, int y, int width, int height, std::span<const uint8_t> source, ColourMap remap) {
    // The map has 256 entries, one for each value a byte can take, so the lookup needs no range
    // check.
    PutBytes(x, y, width, height, width, source, TargetBox(1), [&](uint8_t v, uint8_t* d) { *d = remap[v]; });
}

void PutImageKey(int x, int y, int width, int height, std::span<const uint8_t> source) {
    PutBytes(x, y, width, height, width, source, TargetBox(1), [](uint8_t v, uint8_t* d) {
        if (v != graphics_profile::KeyIndex) *d = v;
    });
}

void PutImageKeyed(int dx, int dy, int sourcePitch, int, int sx, int sy, int width, int height,
                   std::span<const uint8_t> source) {
    // A negative corner must be refused before the cast below, which would turn it into a huge
    // offset.
    if (sx < 0 || sy < 0 || sourcePitch <= 0) return;
    // The product is made in size_t, so a large image cannot overflow int. At pitch 100 the corner
    // (10, 2) is byte 210.
    const size_t corner = static_cast<size_t>(sy) * sourcePitch + sx;
    // This has to come before subspan, whose offset may not exceed the span's size.
    if (corner >= source.size()) return;
    // The stride is the image's pitch and not the block's width: from corner 210 at pitch 100, the
    // second row starts at byte 310 of the image.
    PutBytes(dx, dy, width, height, sourcePitch, source.subspan(corner), TargetBox(1), [](uint8_t v, uint8_t* d) {
        if (v != graphics_profile::KeyIndex) *d = v;
    });
}

void GetImage(int x, int y, int width, int height, std::span<uint8_t> buffer) {
    GetBytes(x, y, width, height, width, buffer, TargetBox(1));
}

void GetImageClip(int x, int y, int width, int height, std::span<uint8_t> buffer) {
    GetBytes(x, y, width, height, width, buffer, ScreenBox(1));
}

void GetImageFast(int x, int y, int width, int height, std::span<uint8_t> buffer) {
    const int words = width / 4 * 4;
    GetBytes(x, y, words, height, words, buffer, TargetBox(1));
}

void CopyToBuffer(std::span<const uint8_t> source, int bufferPitch, int x, int y, int width, int height,
                  std::span<uint8_t> buffer) {
    // The walk runs over the memory image instead of the screen: (x, y) is a place in `buffer`,
    // while `at` runs through a source packed at `width` bytes a row.
    Walk(x, y, width, height, width, ImageBox(buffer.size(), bufferPitch), [&](int64_t px, int64_t py, size_t at) {
        const auto to = static_cast<size_t>(py * bufferPitch + px);
        if (at >= source.size() || to >= buffer.size()) return false;
        buffer[to] = source[at];
        return true;
    });
}

void CopyFromBuffer(std::span<const uint8_t> source, int sourcePitch, int x, int y, int width, int height,
                    std::span<uint8_t> buffer) {
    // CopyToBuffer with the roles exchanged: now the source has the pitch and the buffer is
    // packed. Parts of the block outside the source leave their buffer bytes untouched.
    Walk(x, y, width, height, width, ImageBox(source.size(), sourcePitch), [&](int64_t px, int64_t py, size_t at) {
        const auto from = static_cast<size_t>(py * sourcePitch + px);
        if (from >= source.size() || at >= buffer.size()) return false;
        buffer[at] = source[from];
        return true;
    });
}

void CopyRect(std::span<const uint8_t> source, std::span<uint8_t> destination, int x1, int y1, int x2, int y2, int dx,
              int dy) {
    const int64_t pitch = ScreenWidth;
    const Box r = Ordered(x1, y1, x2, y2), into = ImageBox(destination.size(), pitch);
    // The corners are inclusive, so (10, 10)-(12, 11) is 3 x 2 pixels. The stride of 1 only has to
    // pass Walk's check, as the visit ignores the place it yields and works out its own offsets.
    Walk(r.left, r.top, r.right - r.left + 1, r.bottom - r.top + 1, 1, ImageBox(source.size(), pitch),
         [&](int64_t px, int64_t py, size_t) {
             // The offset is taken from the unclipped corner, so a rectangle cut by the source's
             // edge still lands where it would have whole.
             const int64_t qx = dx + (px - r.left), qy = dy + (py - r.top);
             const auto from = static_cast<size_t>(py * pitch + px);
             if (from >= source.size()) return false;
             // A pixel off the destination is only skipped, since later ones may fall inside it
             // again; running out of source, above, ends the copy.
             if (into.Holds(qx, qy) && static_cast<size_t>(qy * pitch + qx) < destination.size())
                 destination[static_cast<size_t>(qy * pitch + qx)] = source[from];
             return true;
         });
}
