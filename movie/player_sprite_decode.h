#pragma once
// The player's run-length frame decoder, behind every sprite and unpacking
// member. Internal to movie/.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

#include "movie/player_target.h"

namespace player_sprite {

using player_target::Box;

// A frame is h rows of w pixels with no row markers: RunCode and a length
// (0-255) is a run of transparent pixels, any other byte one opaque pixel. A
// row ends when its pixels reach w; a run carrying past w ends it, and the
// next byte starts the next row.
constexpr uint8_t RunCode = 254;
// What the shadow-code members darken under instead of drawing.
constexpr uint8_t ShadowCode = 253;

// One row of a frame on its target.
struct Row {
    uint8_t* line;  // the target row's first byte; null for a row decoded but not drawn
    int64_t x;      // the frame's left column and width
    int64_t w;
    int64_t lo;  // the frame columns that lie in the box
    int64_t hi;
    bool mirror;  // frame column p goes to x + w - 1 - p

    bool Drawn(int64_t p) const { return line && p >= lo && p <= hi; }
    uint8_t* At(int64_t p) const { return line + (mirror ? x + w - 1 - p : x + p); }
};

// Decodes `frame`, w x h pixels with its top-left corner at (x, y), onto
// rows of `pitch` bytes from `bits`, for `rule` to write only inside `box`
// (which lies on them). The rule is told
//   Pixel(row, p, v, at): the opaque byte v at frame column p, at the byte
//     index `at` of the frame;
//   Run(row, p, length): a transparent run from column p on (maybe past w).
// A frame wholly outside the box reads nothing, rows above it are decoded
// without being drawn, rows below it are never read, and decoding stops
// where the frame's bytes do.
template <class Rule>
void Decode(uint8_t* bits, int64_t pitch, const Box& box, int64_t x, int64_t y, int64_t w, int64_t h,
            std::span<const uint8_t> frame, bool mirror, Rule& rule) {
    if (w <= 0 || h <= 0 || box.Empty() || !bits) return;
    if (x + w - 1 < box.left || y + h - 1 < box.top || box.right < x || box.bottom < y) return;
    const int64_t rows = std::min(h, box.bottom - y + 1);
    const int64_t firstDrawn = std::max<int64_t>(0, box.top - y);
    const int64_t lo = mirror ? std::max<int64_t>(0, x + w - 1 - box.right) : std::max<int64_t>(0, box.left - x);
    const int64_t hi = mirror ? std::min(w - 1, x + w - 1 - box.left) : std::min(w - 1, box.right - x);
    size_t at = 0;
    for (int64_t row = 0; row < rows; ++row) {
        const Row r{row >= firstDrawn ? bits + (y + row) * pitch : nullptr, x, w, lo, hi, mirror};
        for (int64_t p = 0; p < w;) {
            if (at >= frame.size()) return;
            const uint8_t v = frame[at];
            if (v != RunCode) {
                rule.Pixel(r, p, v, at);
                ++p;
                ++at;
                continue;
            }
            if (frame.size() - at < 2) return;
            rule.Run(r, p, frame[at + 1]);
            p += frame[at + 1];
            at += 2;
        }
    }
}

// A rule that writes write(v, d, at) over each opaque pixel d in the box
// and leaves transparent ones alone.
template <class Write>
struct Opaque {
    Write write;
    void Pixel(const Row& r, int64_t p, uint8_t v, size_t at) {
        if (!r.Drawn(p)) return;
        uint8_t* d = r.At(p);
        *d = write(v, *d, at);
    }
    void Run(const Row&, int64_t, int64_t) {}
};
template <class Write>
Opaque(Write) -> Opaque<Write>;

// A frame onto DrawTarget, one byte a pixel: kept to the target, and to
// ClipRect on it when clipped.
template <class Rule>
void DrawFrame(bool clip, bool mirror, int x, int y, int w, int h, std::span<const uint8_t> frame, Rule rule) {
    const Box box = clip ? player_target::ClipBox(1) : player_target::TargetBox(1);
    Decode(DrawTarget.bits, DrawTarget.pitch, box, x, y, w, h, frame, mirror, rule);
}

}  // namespace player_sprite
