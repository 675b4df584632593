#pragma once
// The one run-length decoder behind every sprite blitter, and the pixel
// policies it is instantiated with. Internal to platform/.
#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace sprite_decode {

// An inclusive box in screen pixels; 64-bit so that no sum of a caller's
// position and size can overflow.
struct Box {
    int64_t left;
    int64_t top;
    int64_t right;
    int64_t bottom;
    bool Empty() const { return left > right || top > bottom; }
};

// Where the decoder writes: the locked surface's rows.
struct Target {
    uint8_t* bits;
    ptrdiff_t pitch;
};

// How many of the n bytes at s come before the first byte 1 (n when none
// does). `available` (at least n) is how many bytes the frame still has from
// s on, so a whole word may be read whenever it lies inside the frame.
inline size_t OpaqueLength(const uint8_t* s, size_t n, size_t available) {
    constexpr uint64_t ones = 0x0101010101010101ull;
    constexpr uint64_t highs = 0x8080808080808080ull;
    size_t i = 0;
    while (i < n) {
        if (available - i < 8) {
            while (i < n && s[i] != 1) ++i;
            return i;
        }
        uint64_t word;
        std::memcpy(&word, s + i, 8);
        // The lowest byte flagged by the zero-byte test is always a true zero
        // (the borrow only runs upwards), so it is the first byte 1.
        uint64_t t = word ^ ones;
        uint64_t found = (t - ones) & ~t & highs;
        if (found) return std::min(n, i + static_cast<size_t>(std::countr_zero(found) >> 3));
        i += 8;
    }
    return n;
}

// Pixel policies: what an opaque frame byte v writes over destination d.

struct Plain {
    uint8_t operator()(uint8_t v, uint8_t) const { return v; }
};

struct Remap {
    const uint8_t* map;
    uint8_t operator()(uint8_t v, uint8_t) const { return map[v]; }
};

struct Shadow {
    const uint8_t* shade;
    uint8_t operator()(uint8_t, uint8_t d) const { return shade[d]; }
};

// Code 2 darkens, every other code is a remapped colour.
struct ShadowCode {
    const uint8_t* map;
    const uint8_t* shade;
    uint8_t operator()(uint8_t v, uint8_t d) const { return v == 2 ? shade[d] : map[v]; }
};

// The translucent pixel: 5:6:5 components of both through the blend tables,
// destination as the row, then the nearest palette index. The masks change
// nothing for tables built from a 6-bit palette; they keep a bad table in
// bounds.
struct BlendTables {
    const uint8_t* half;             // HalfPalette
    const uint8_t* rgbToIndex;       // RgbToIndex
    const int32_t (*blend32)[32];    // red and blue
    const int32_t (*blend64)[64];    // green
    uint8_t Mix(uint8_t s, uint8_t d) const {
        const uint8_t* sc = half + 3 * s;
        const uint8_t* dc = half + 3 * d;
        uint32_t r = static_cast<uint32_t>(blend32[dc[0] & 31][sc[0] & 31]);
        uint32_t g = static_cast<uint32_t>(blend64[dc[1] & 63][sc[1] & 63]);
        uint32_t b = static_cast<uint32_t>(blend32[dc[2] & 31][sc[2] & 31]);
        return rgbToIndex[((r << 11) | (g << 5) | b) & 0xFFFF];
    }
};

struct Blend {
    BlendTables tables;
    uint8_t operator()(uint8_t v, uint8_t d) const { return tables.Mix(v, d); }
};

struct BlendLevel {
    BlendTables tables;
    const uint8_t* map;
    uint8_t operator()(uint8_t v, uint8_t d) const { return tables.Mix(map[v], d); }
};

// n frame bytes from `in` written left to right from `out`.
template <class Pixel>
inline void PutForward(const Pixel& pixel, uint8_t* out, const uint8_t* in, size_t n) {
    if constexpr (std::is_same_v<Pixel, Plain>) {
        std::memcpy(out, in, n);
    } else if constexpr (std::is_same_v<Pixel, Remap>) {
        // Eight lookups gathered into one store: the store port, not the
        // lookups, is what a byte at a time waits on.
        size_t i = 0;
        for (; i + 8 <= n; i += 8) {
            uint64_t word = 0;
            for (int j = 0; j < 8; ++j) word |= static_cast<uint64_t>(pixel.map[in[i + j]]) << (8 * j);
            std::memcpy(out + i, &word, 8);
        }
        for (; i < n; ++i) out[i] = pixel.map[in[i]];
    } else {
        for (size_t i = 0; i < n; ++i) out[i] = pixel(in[i], out[i]);
    }
}

// n frame bytes from `in` written right to left, the first at `last`.
template <class Pixel>
inline void PutMirrored(const Pixel& pixel, uint8_t* last, const uint8_t* in, size_t n) {
    uint8_t* first = last - (n - 1);
    if constexpr (std::is_same_v<Pixel, Plain> || std::is_same_v<Pixel, Remap>) {
        // Eight at a time, byte-swapped: the frame's first byte lands rightmost.
        size_t i = 0;
        for (; i + 8 <= n; i += 8) {
            uint64_t word = 0;
            if constexpr (std::is_same_v<Pixel, Plain>) {
                std::memcpy(&word, in + i, 8);
            } else {
                for (int j = 0; j < 8; ++j) word |= static_cast<uint64_t>(pixel.map[in[i + j]]) << (8 * j);
            }
            word = __builtin_bswap64(word);
            std::memcpy(first + (n - 8 - i), &word, 8);
        }
        for (; i < n; ++i) first[n - 1 - i] = pixel(in[i], 0);
    } else {
        for (size_t i = 0; i < n; ++i) first[n - 1 - i] = pixel(in[i], first[n - 1 - i]);
    }
}

// Decodes the frame [src, end) of w x h pixels with its top-left corner at
// (x, y), writing only inside `box` (already cut to the surface). Rows above
// the box are decoded without writing, rows below it are never read, and a
// frame wholly outside it reads nothing. Decoding stops where the frame's
// bytes do.
template <bool Mirror, class Pixel>
void Decode(const Target& target, const Box& box, int64_t x, int64_t y, int64_t w, int64_t h, const uint8_t* src,
            const uint8_t* end, const Pixel& pixel) {
    if (w <= 0 || h <= 0 || box.Empty()) return;
    if (x + w - 1 < box.left || y + h - 1 < box.top || box.right < x || box.bottom < y) return;
    const int64_t rows = std::min(h, box.bottom - y + 1);
    const int64_t firstDrawn = std::max<int64_t>(0, box.top - y);
    // The frame columns p that land inside the box.
    const int64_t lo = Mirror ? std::max<int64_t>(0, x + w - 1 - box.right) : std::max<int64_t>(0, box.left - x);
    const int64_t hi = Mirror ? std::min(w - 1, x + w - 1 - box.left) : std::min(w - 1, box.right - x);

    for (int64_t row = 0; row < rows; ++row) {
        const bool drawn = row >= firstDrawn;
        uint8_t* line = drawn ? target.bits + (y + row) * target.pitch : nullptr;
        int64_t p = 0;
        while (p < w) {
            if (src >= end) return;
            if (*src == 1) {
                if (end - src < 2) return;
                p += src[1];
                src += 2;
                continue;
            }
            const size_t available = static_cast<size_t>(end - src);
            const size_t n = OpaqueLength(src, std::min(available, static_cast<size_t>(w - p)), available);
            if (drawn) {
                const int64_t a = std::max(p, lo);
                const int64_t b = std::min(p + static_cast<int64_t>(n) - 1, hi);
                if (a <= b) {
                    const size_t count = static_cast<size_t>(b - a + 1);
                    if constexpr (Mirror)
                        PutMirrored(pixel, line + (x + w - 1 - a), src + (a - p), count);
                    else
                        PutForward(pixel, line + (x + a), src + (a - p), count);
                }
            }
            p += static_cast<int64_t>(n);
            src += n;
        }
    }
}

}  // namespace sprite_decode
