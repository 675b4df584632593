// The remap blitters' stretches drawn 64 pixels at a time with AVX-512 VBMI permutes, where the processor has them.
#include "platform/sprite_wide.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
// Each stretch of opaque pixels is cut to the visible part of the frame, sent through a 256-entry
// map held in four registers, and stored under a mask of its own length. DrawRemapStretches picks
// the mirrored or the plain Draw, which works out the rows and columns to show and hands each
// visible piece to Put. The wide functions use instructions beyond the x86-64 baseline, so
// Available has to answer true before the drawing call is made. Builds without them answer false
// there and forward the call to the portable code.
#define TOVAN_WIDE_STRETCHES 1
#include <immintrin.h>
#else
#define TOVAN_WIDE_STRETCHES 0
#endif

namespace sprite_wide {

#if TOVAN_WIDE_STRETCHES

namespace {

#define WIDE_TARGET __attribute__((target("avx512f,avx512bw,avx512vbmi,bmi2")))

// The map in four registers of 64 entries; the top bit of an index picks
// between the two halves that the permute reads.
struct WideMap {
    // Map entries 0-63, 64-127, 128-191 and 192-255, in that order.
    __m512i low0, low1, high0, high1;
};

WIDE_TARGET inline __m512i Remap(const WideMap& m, __m512i v) {
    // The permute reads only the low seven bits of an index: bit 6 picks the register, bits 0-5
    // the entry. Index 200 becomes 72 here, entry 8 of the second register, and its set top bit
    // then selects the high half: map entry 192 + 8.
    const __m512i low = _mm512_permutex2var_epi8(m.low0, v, m.low1);
    const __m512i high = _mm512_permutex2var_epi8(m.high0, v, m.high1);
    return _mm512_mask_blend_epi8(_mm512_movepi8_mask(v), low, high);
}

// Each lane's own number, from which Put derives the reversed order. The alignment is required by
// the aligned load in Draw.
alignas(64) constexpr uint8_t Lanes[64] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15,
                                           16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31,
                                           32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47,
                                           48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63};

// n (1 to 64) frame bytes from `in` through the map, written rightwards from
// `at`; mirrored, turned round first, so that `at` takes the last of them.
template <bool Mirror>
WIDE_TARGET inline void Put(const WideMap& m, __m512i lanes, uint8_t* at, const uint8_t* in, int64_t n) {
    // The low n bits set: 5 gives 0x1F. For n = 64 all bits stay, where a shift by 64 would be
    // undefined.
    const __mmask64 count = _bzhi_u64(~0ull, static_cast<unsigned>(n));
    // Masked-out bytes are not accessed, so a stretch at the very end of the frame data reads
    // nothing past it.
    __m512i pixels = Remap(m, _mm512_maskz_loadu_epi8(count, in));
    if constexpr (Mirror) {
        // Lane j takes lane n - 1 - j.
        const __m512i turn = _mm512_sub_epi8(_mm512_set1_epi8(static_cast<char>(n - 1)), lanes);
        // With n = 5, lane 0 takes lane 4 and lane 4 takes lane 0. Lanes from 5 on get meaningless
        // indexes, which the mask turns to zero.
        pixels = _mm512_maskz_permutexvar_epi8(count, turn, pixels);
    }
    // Only n bytes are written; the surface beyond them may hold transparent gaps or pixels
    // outside the box.
    _mm512_mask_storeu_epi8(at, count, pixels);
}

template <bool Mirror>
WIDE_TARGET void Draw(sprite_decode::Target target, sprite_decode::Box box, int64_t x, int64_t y, int64_t w, int64_t h,
                      const uint8_t* frame, const FrameStretches& found, const uint8_t* map) {
    if (w <= 0 || h <= 0 || box.Empty()) return;
    // The box's right and bottom edges belong to it, so a picture that touches an edge with one
    // pixel is still drawn.
    if (x + w - 1 < box.left || y + h - 1 < box.top || box.right < x || box.bottom < y) return;
    const auto [first, end] = sprite_decode::RowsInside(box, y, h);
    const auto [lo, hi] = sprite_decode::ColumnsInside<Mirror>(box, x, w);
    const WideMap m{_mm512_loadu_si512(map), _mm512_loadu_si512(map + 64), _mm512_loadu_si512(map + 128),
                    _mm512_loadu_si512(map + 192)};
    const __m512i lanes = _mm512_load_si512(Lanes);
    // The row table has h + 1 entries, so the entry at `end` exists even when the last row is
    // shown, and the stretches of all shown rows form one unbroken run.
    const SpriteStretch* s = found.stretches.data() + found.rows[first];
    const SpriteStretch* const last = found.stretches.data() + found.rows[end];
    // Stretches are at most 64 long, so each fits one register.
    if (lo == 0 && hi == w - 1) {
        for (; s < last; ++s) {
            uint8_t* const line = target.bits + (y + s->row) * target.pitch;
            // Mirrored, frame column c lands at w - 1 - c. With w = 10, a stretch at column 2 of
            // length 3 covers 7, 6 and 5, so it starts at 10 - 2 - 3 = 5.
            Put<Mirror>(m, lanes, line + (x + (Mirror ? w - s->column - s->length : s->column)), frame + s->offset,
                        s->length);
        }
        return;
    }
    for (; s < last; ++s) {
        // Both ends are inclusive. A stretch over columns 2 to 9 with lo = 5 and hi = 20 keeps 5
        // to 9: five bytes, starting three into the stretch.
        const int64_t a = std::max<int64_t>(s->column, lo), b = std::min<int64_t>(s->column + s->length - 1, hi);
        if (a > b) continue;
        uint8_t* const line = target.bits + (y + s->row) * target.pitch;
        // Mirrored, the last kept column b is the leftmost on the surface, so the store starts
        // from it.
        Put<Mirror>(m, lanes, line + (x + (Mirror ? w - 1 - b : a)), frame + s->offset + (a - s->column), b - a + 1);
    }
}

}  // namespace

bool Available() {
    // All four are needed, as the target attribute lets any of them be used. The answer is worked
    // out once and kept.
    static const bool available = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
                                  __builtin_cpu_supports("avx512vbmi") && __builtin_cpu_supports("bmi2");
    return available;
}

void DrawRemapStretches(bool mirror, sprite_decode::Target target, sprite_decode::Box box, int64_t x, int64_t y,
                        int64_t w, int64_t h, const uint8_t* frame, const FrameStretches& found, const uint8_t* map) {
    if (mirror)
        Draw<true>(target, box, x, y, w, h, frame, found, map);
    else
        Draw<false>(target, box, x, y, w, h, frame, found, map);
}

#else

bool Available() { return false; }

void DrawRemapStretches(bool mirror, sprite_decode::Target target, sprite_decode::Box box, int64_t x, int64_t y,
                        int64_t w, int64_t h, const uint8_t* frame, const FrameStretches& found, const uint8_t* map) {
    sprite_decode::DrawRemapStretches(mirror, target, box, x, y, w, h, frame, found, map);
}

#endif

}  // namespace sprite_wide
