#pragma once
// The one run-length decoder behind every sprite blitter, and the pixel
// policies it is instantiated with. Internal to platform/.
#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/sprite_stretches.h"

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

inline uint64_t Load8(const uint8_t* p) {
    uint64_t v;
    std::memcpy(&v, p, 8);
    return v;
}
inline void Store8(uint8_t* p, uint64_t v) { std::memcpy(p, &v, 8); }

// n bytes, fewer than sixteen, from `in` to `out` in at most two
// overlapping copies of one size.
inline void CopySmall(uint8_t* out, const uint8_t* in, size_t n) {
    auto two = [&](auto word, size_t size) {
        std::memcpy(&word, in, size);
        std::memcpy(out, &word, size);
        std::memcpy(&word, in + n - size, size);
        std::memcpy(out + n - size, &word, size);
    };
    if (n >= 8)
        two(uint64_t{}, 8);
    else if (n >= 4)
        two(uint32_t{}, 4);
    else if (n >= 2)
        two(uint16_t{}, 2);
    else if (n == 1)
        out[0] = in[0];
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

// The translucent pixel: the 5:6:5 components of both, each pair through its
// blend table with the destination's as the row, then the nearest palette
// index of the result. `source` and `destination` hold every index's
// components (HalfPalette's, no more than 5, 6 and 5 bits) already placed as
// the column and the row of the three table positions, so that one OR of the
// two gives all three: red in bits 0-9, green in 10-21, blue in 22-31.
struct BlendTables {
    const uint32_t* source;
    const uint32_t* destination;
    const uint8_t* rgbToIndex;  // RgbToIndex
    const int32_t* blend32;     // 32 x 32, red and blue
    const int32_t* blend64;     // 64 x 64, green

    uint8_t Mix(uint8_t s, uint8_t d) const {
        const uint32_t at = source[s] | destination[d];
        const uint32_t r = static_cast<uint32_t>(blend32[at & 0x3FF]);
        const uint32_t g = static_cast<uint32_t>(blend64[at >> 10 & 0xFFF]);
        const uint32_t b = static_cast<uint32_t>(blend32[at >> 22]);
        // The mask changes nothing for tables built by the rule; it keeps a
        // bad one inside RgbToIndex.
        return rgbToIndex[((r << 11) | (g << 5) | b) & 0xFFFF];
    }
};

// Table positions of every index's components, from a HalfPalette.
struct BlendComponents {
    uint32_t source[256];
    uint32_t destination[256];
    void Build(const uint8_t* half) {
        for (int i = 0; i < 256; ++i) {
            const uint32_t r = half[3 * i] & 31u, g = half[3 * i + 1] & 63u, b = half[3 * i + 2] & 31u;
            source[i] = r | g << 10 | b << 22;
            destination[i] = r << 5 | g << 16 | b << 27;
        }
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

// Where frame column p lands: out + p, or out - p when mirrored.
template <bool Mirror>
inline uint8_t* Place(uint8_t* out, int64_t p) {
    return Mirror ? out - p : out + p;
}

// n frame bytes from `in` written from `at` on, rightwards, or leftwards
// when mirrored; plain stretches go a block at a time.
template <bool Mirror, class Pixel>
inline void Put(const Pixel pixel, uint8_t* at, const uint8_t* in, size_t n) {
    if constexpr (std::is_same_v<Pixel, Plain>) {
        if constexpr (!Mirror) {
            // Stretches are short (a dithered edge is one pixel after
            // another): below sixteen, copies the compiler inlines rather
            // than a call.
            if (n >= 16)
                std::memcpy(at, in, n);
            else
                CopySmall(at, in, n);
        } else {
            size_t i = 0;
            for (; i + 8 <= n; i += 8) Store8(at - i - 7, __builtin_bswap64(Load8(in + i)));
            for (; i < n; ++i) *(at - i) = in[i];
        }
    } else {
        size_t i = 0;
        if constexpr (std::is_same_v<Pixel, Remap> && std::endian::native == std::endian::little) {
            // Eight looked up before one store: a byte store could alias
            // the table and the frame, and would hold every load back.
            for (; i + 8 <= n; i += 8) {
                const uint64_t v = Load8(in + i);
                uint64_t out = 0;
                for (int k = 0; k < 8; ++k) out |= uint64_t{pixel.map[v >> (8 * k) & 0xFF]} << (8 * k);
                if constexpr (Mirror)
                    Store8(at - i - 7, __builtin_bswap64(out));
                else
                    Store8(at + i, out);
            }
        }
        for (; i < n; ++i) {
            uint8_t* d = Place<Mirror>(at, static_cast<int64_t>(i));
            *d = pixel(in[i], *d);
        }
    }
}

// The opaque bytes at src up to the next run code, at most `most` of them.
// memchr reads no further than the code it finds, so nothing past the
// current row is read.
inline size_t Stretch(const uint8_t* src, size_t most) {
    const void* code = std::memchr(src, 1, most);
    return code ? static_cast<size_t>(static_cast<const uint8_t*>(code) - src) : most;
}

// Bytes `from` to `to` - 1 of a stretch whose bytes before `from` are
// copied already: the last eight in one store that overlaps the copied
// ones when there are as many, else at most two overlapping stores.
inline void CopyShort(uint8_t* out, const uint8_t* in, size_t from, size_t to) {
    if (to >= 8) {
        Store8(out + to - 8, Load8(in + to - 8));
        return;
    }
    CopySmall(out + from, in + from, to - from);
}

// The plain copy of the opaque bytes at src, up to the next run code and at
// most `most` of them, to `to`; gives how many. One pass in place of a
// search and then a copy: sixteen bytes at a time while sixteen are left
// (where the processor has them), then eight; a word holds the code where a
// byte of it is 1, and the lowest such byte is found exactly. Like memchr it
// may read past the code, but only inside the frame and never across a page
// boundary, so never into a page the row does not reach (a block that would
// cross one is read a byte at a time).
inline size_t CopyOpaque(uint8_t* to, const uint8_t* src, size_t most) {
    constexpr uint64_t Ones = 0x0101010101010101ull, Highs = 0x8080808080808080ull;
    constexpr uintptr_t Page = 4096;  // the smallest page there is
    size_t n = 0;
#if defined(__SSE2__)
    // Sixteen at a time first, where every processor of the kind has them.
    const __m128i code = _mm_set1_epi8(1);
    while (n + 16 <= most && reinterpret_cast<uintptr_t>(src + n) % Page <= Page - 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + n));
        const auto codes = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, code)));
        if (codes != 0) {
            // The bytes before the code over the destination's own, which
            // are written back as they were: all sixteen lie in the row.
            const int k = std::countr_zero(codes);
            const __m128i lanes = _mm_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
            const __m128i mine = _mm_cmplt_epi8(lanes, _mm_set1_epi8(static_cast<char>(k)));
            auto* out = reinterpret_cast<__m128i*>(to + n);
            _mm_storeu_si128(out, _mm_or_si128(_mm_and_si128(mine, v), _mm_andnot_si128(mine, _mm_loadu_si128(out))));
            return n + static_cast<size_t>(k);
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + n), v);
        n += 16;
    }
#endif
    if constexpr (std::endian::native == std::endian::little) {
        while (n + 8 <= most) {
            if (reinterpret_cast<uintptr_t>(src + n) % Page > Page - 8) {
                if (src[n] == 1) return n;
                to[n] = src[n];
                ++n;
                continue;
            }
            const uint64_t v = Load8(src + n);
            const uint64_t codesZero = v ^ Ones;
            const uint64_t zeros = (codesZero - Ones) & ~codesZero & Highs;
            if (zeros != 0) {
                const auto k = static_cast<size_t>(std::countr_zero(zeros)) / 8;
                CopyShort(to, src, n, n + k);
                return n + k;
            }
            Store8(to + n, v);
            n += 8;
        }
    }
    for (; n < most && src[n] != 1; ++n) to[n] = src[n];
    return n;
}

// One row of w pixels from src, every pixel written from `at` (frame column
// 0's place) rightwards, or leftwards when mirrored; `p` is where in the row
// src stands, when part of it is drawn already. Gives the byte after the
// row, or null when the frame ends first.
template <bool Mirror, class Pixel>
[[gnu::always_inline]] inline const uint8_t* WholeRow(const Pixel pixel, uint8_t* at, const uint8_t* src,
                                                      const uint8_t* end, int64_t w, int64_t p = 0) {
    // While at least two bytes are left for every pixel left, the row cannot
    // run past the end: a code takes two bytes for one pixel or more, a
    // stretch a byte for each. Only a run of 0 breaks that.
    bool roomy = end - src >= 2 * w;
    while (p < w) {
        if (!roomy && src >= end) return nullptr;
        if (*src == 1) {
            if (!roomy && end - src < 2) return nullptr;
            if (src[1] == 0) roomy = false;
            p += src[1];
            src += 2;
            continue;
        }
        const auto left = static_cast<size_t>(w - p);
        const size_t most = roomy ? left : std::min(static_cast<size_t>(end - src), left);
        size_t n = 0;
        if constexpr (std::is_same_v<Pixel, Plain> && !Mirror) {
            n = CopyOpaque(at + p, src, most);
        } else {
            n = Stretch(src, most);
            Put<Mirror>(pixel, Place<Mirror>(at, p), src, n);
        }
        p += static_cast<int64_t>(n);
        src += n;
    }
    return src;
}

// The same for a row cut by the box: only frame columns lo to hi are
// written, from `line` (the row's first byte on the surface; null writes
// nothing), with the frame at x.
template <bool Mirror, class Pixel>
[[gnu::always_inline]] inline const uint8_t* CutRow(const Pixel pixel, uint8_t* line, int64_t x, int64_t lo, int64_t hi,
                                                    const uint8_t* src, const uint8_t* end, int64_t w) {
    int64_t p = 0;
    while (p < w) {
        if (src >= end) return nullptr;
        if (*src == 1) {
            if (end - src < 2) return nullptr;
            p += src[1];
            src += 2;
            continue;
        }
        const size_t n = Stretch(src, std::min(static_cast<size_t>(end - src), static_cast<size_t>(w - p)));
        if (line) {
            const int64_t a = std::max(p, lo);
            const int64_t b = std::min(p + static_cast<int64_t>(n) - 1, hi);
            if (a <= b)
                Put<Mirror>(pixel, line + (Mirror ? x + w - 1 - a : x + a), src + (a - p),
                            static_cast<size_t>(b - a + 1));
        }
        p += static_cast<int64_t>(n);
        src += n;
    }
    return src;
}

// Where frame columns lo to hi of a frame at x, w wide, land inside `box`.
struct Columns {
    int64_t lo;
    int64_t hi;
};
template <bool Mirror>
Columns ColumnsInside(const Box box, int64_t x, int64_t w) {
    if constexpr (Mirror)
        return {std::max<int64_t>(0, x + w - 1 - box.right), std::min(w - 1, x + w - 1 - box.left)};
    else
        return {std::max<int64_t>(0, box.left - x), std::min(w - 1, box.right - x)};
}

// Decodes the frame [src, end) of w x h pixels with its top-left corner at
// (x, y), writing only inside `box` (already cut to the surface). Rows above
// the box are decoded without writing, rows below it are never read, and a
// frame wholly outside it reads nothing. Decoding stops where the frame's
// bytes do.
template <bool Mirror, class Pixel>
void Decode(const Target target, const Box box, int64_t x, int64_t y, int64_t w, int64_t h, const uint8_t* src,
            const uint8_t* const end, const Pixel pixel) {
    if (w <= 0 || h <= 0 || box.Empty()) return;
    if (x + w - 1 < box.left || y + h - 1 < box.top || box.right < x || box.bottom < y) return;
    const int64_t rows = std::min(h, box.bottom - y + 1);
    const int64_t firstDrawn = std::max<int64_t>(0, box.top - y);
    const auto [lo, hi] = ColumnsInside<Mirror>(box, x, w);
    const bool wholeRows = lo == 0 && hi == w - 1;

    for (int64_t row = 0; row < rows && src; ++row) {
        uint8_t* const line = row >= firstDrawn ? target.bits + (y + row) * target.pitch : nullptr;
        if (line && wholeRows)
            src = WholeRow<Mirror>(pixel, line + (Mirror ? x + w - 1 : x), src, end, w);
        else
            src = CutRow<Mirror>(pixel, line, x, lo, hi, src, end, w);
    }
}

// The rows of a frame at y, h high, that are drawn inside `box`: first to
// end - 1.
struct Rows {
    int64_t first;
    int64_t end;
};
inline Rows RowsInside(const Box box, int64_t y, int64_t h) {
    return {std::max<int64_t>(0, box.top - y), std::min(h, box.bottom - y + 1)};
}

// What Decode writes, drawn from the frame's stretches (found for a frame of
// w x h whose bytes start at `frame`) instead of its run codes.
template <bool Mirror, class Pixel>
void DrawStretches(const Target target, const Box box, int64_t x, int64_t y, int64_t w, int64_t h, const uint8_t* frame,
                   const FrameStretches& found, const Pixel pixel) {
    if (w <= 0 || h <= 0 || box.Empty()) return;
    if (x + w - 1 < box.left || y + h - 1 < box.top || box.right < x || box.bottom < y) return;
    const auto [first, end] = RowsInside(box, y, h);
    const auto [lo, hi] = ColumnsInside<Mirror>(box, x, w);
    const SpriteStretch* s = found.stretches.data() + found.rows[first];
    const SpriteStretch* const last = found.stretches.data() + found.rows[end];
    if (lo == 0 && hi == w - 1) {
        for (; s < last; ++s) {
            uint8_t* const line = target.bits + (y + s->row) * target.pitch;
            Put<Mirror>(pixel, line + (x + (Mirror ? w - 1 - s->column : s->column)), frame + s->offset, s->length);
        }
        return;
    }
    for (; s < last; ++s) {
        const int64_t a = std::max<int64_t>(s->column, lo), b = std::min<int64_t>(s->column + s->length - 1, hi);
        if (a > b) continue;
        uint8_t* const line = target.bits + (y + s->row) * target.pitch;
        Put<Mirror>(pixel, line + (x + (Mirror ? w - 1 - a : a)), frame + s->offset + (a - s->column),
                    static_cast<size_t>(b - a + 1));
    }
}

// DrawStretches with the Remap pixel, mirrored or not as asked when drawing:
// what the faster remap paths give.
inline void DrawRemapStretches(bool mirror, const Target target, const Box box, int64_t x, int64_t y, int64_t w,
                               int64_t h, const uint8_t* frame, const FrameStretches& found, const uint8_t* map) {
    if (mirror)
        DrawStretches<true>(target, box, x, y, w, h, frame, found, Remap{map});
    else
        DrawStretches<false>(target, box, x, y, w, h, frame, found, Remap{map});
}

}  // namespace sprite_decode
