// The remap blitters' stretches for maps that change one run of sixteen indexes at most, drawn with SSE4.1 shuffles.
#include "platform/sprite_window.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define TOVAN_WINDOW_STRETCHES 1
#include <immintrin.h>
#else
#define TOVAN_WINDOW_STRETCHES 0
#endif
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace sprite_window {

namespace {

constexpr std::array<uint8_t, 256> Identity = [] {
    std::array<uint8_t, 256> bytes{};
    for (int i = 0; i < 256; ++i) bytes[static_cast<size_t>(i)] = static_cast<uint8_t>(i);
    return bytes;
}();

}  // namespace

std::optional<int> WindowOf(const uint8_t* map) {
    // Asked for every remapped picture: the entries that differ from the
    // identity's as a 256-bit mask, sixteen compared at a time.
    std::array<uint64_t, 4> changed{};
#if defined(__SSE2__)
#pragma GCC unroll 16
    for (int i = 0; i < 256; i += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(map + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Identity.data() + i));
        const auto same = static_cast<uint64_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(a, b)));
        changed[static_cast<size_t>(i / 64)] |= (~same & 0xFFFF) << (i % 64);
    }
#else
    for (int i = 0; i < 256; ++i)
        if (map[i] != Identity[static_cast<size_t>(i)]) changed[static_cast<size_t>(i / 64)] |= uint64_t{1} << (i % 64);
#endif
    int first = -1, last = -1;
    for (int word = 0; word < 4; ++word) {
        const uint64_t bits = changed[static_cast<size_t>(word)];
        if (bits == 0) continue;
        if (first < 0) first = 64 * word + std::countr_zero(bits);
        last = 64 * word + 63 - std::countl_zero(bits);
    }
    if (first < 0) return 0;
    if (last - first >= 16) return std::nullopt;
    return std::min(first, 240);
}

#if TOVAN_WINDOW_STRETCHES

namespace {

#define WINDOW_TARGET __attribute__((target("sse4.1")))

// The window's first index in every lane, and its sixteen entries.
struct Window {
    __m128i first;
    __m128i entries;
};

WINDOW_TARGET inline __m128i Remap(const Window& m, __m128i v) {
    const __m128i at = _mm_sub_epi8(v, m.first);
    const __m128i inside = _mm_cmpeq_epi8(_mm_min_epu8(at, _mm_set1_epi8(15)), at);
    return _mm_blendv_epi8(v, _mm_shuffle_epi8(m.entries, at), inside);
}

inline uint32_t Load4(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}
inline void Store4(uint8_t* p, uint32_t v) { std::memcpy(p, &v, 4); }

// Where the k frame bytes from i on start on the surface: at + i, or
// mirrored, turned round so that the first of them lands at at - i.
template <bool Mirror>
inline uint8_t* Place(uint8_t* at, size_t i, size_t k) {
    return Mirror ? at - i - (k - 1) : at + i;
}

template <bool Mirror>
[[gnu::always_inline]] WINDOW_TARGET inline void Sixteen(const Window& m, uint8_t* at, const uint8_t* in, size_t i) {
    __m128i v = Remap(m, _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i)));
    if constexpr (Mirror) v = _mm_shuffle_epi8(v, _mm_setr_epi8(15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(Place<Mirror>(at, i, 16)), v);
}

// n frame bytes from `in` through the window written from `at`, rightwards;
// or, mirrored, leftwards from `at`. Every store holds whole remapped bytes
// of the stretch, so where two overlap they write the same pixels, and
// nothing outside the stretch is read or written.
template <bool Mirror>
[[gnu::always_inline]] WINDOW_TARGET inline void Put(const Window& m, const uint8_t* map, uint8_t* at,
                                                     const uint8_t* in, size_t n) {
    if (n >= 16) {
        size_t i = 0;
        for (; i + 16 <= n; i += 16) Sixteen<Mirror>(m, at, in, i);
        if (i < n) Sixteen<Mirror>(m, at, in, n - 16);
    } else if (n >= 8) {
        // The first eight and the last eight, each turned round on its own.
        __m128i v = Remap(m, _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(in)),
                                                _mm_loadl_epi64(reinterpret_cast<const __m128i*>(in + n - 8))));
        if constexpr (Mirror)
            v = _mm_shuffle_epi8(v, _mm_setr_epi8(7, 6, 5, 4, 3, 2, 1, 0, 15, 14, 13, 12, 11, 10, 9, 8));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(Place<Mirror>(at, 0, 8)), v);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(Place<Mirror>(at, n - 8, 8)), _mm_unpackhi_epi64(v, v));
    } else if (n >= 4) {
        __m128i v = Remap(m, _mm_setr_epi32(static_cast<int>(Load4(in)), static_cast<int>(Load4(in + n - 4)), 0, 0));
        if constexpr (Mirror)
            v = _mm_shuffle_epi8(v, _mm_setr_epi8(3, 2, 1, 0, 7, 6, 5, 4, 11, 10, 9, 8, 15, 14, 13, 12));
        Store4(Place<Mirror>(at, 0, 4), static_cast<uint32_t>(_mm_cvtsi128_si32(v)));
        Store4(Place<Mirror>(at, n - 4, 4), static_cast<uint32_t>(_mm_extract_epi32(v, 1)));
    } else {
        for (size_t i = 0; i < n; ++i) *Place<Mirror>(at, i, 1) = map[in[i]];
    }
}

template <bool Mirror>
WINDOW_TARGET void Draw(sprite_decode::Target target, sprite_decode::Box box, int64_t x, int64_t y, int64_t w,
                        int64_t h, const uint8_t* frame, const FrameStretches& found, const uint8_t* map, int first) {
    if (w <= 0 || h <= 0 || box.Empty()) return;
    if (x + w - 1 < box.left || y + h - 1 < box.top || box.right < x || box.bottom < y) return;
    const auto [firstRow, endRow] = sprite_decode::RowsInside(box, y, h);
    const auto [lo, hi] = sprite_decode::ColumnsInside<Mirror>(box, x, w);
    const Window m{_mm_set1_epi8(static_cast<char>(first)),
                   _mm_loadu_si128(reinterpret_cast<const __m128i*>(map + first))};
    const SpriteStretch* s = found.stretches.data() + found.rows[firstRow];
    const SpriteStretch* const last = found.stretches.data() + found.rows[endRow];
    if (lo == 0 && hi == w - 1) {
        for (; s < last; ++s) {
            uint8_t* const line = target.bits + (y + s->row) * target.pitch;
            Put<Mirror>(m, map, line + (x + (Mirror ? w - 1 - s->column : s->column)), frame + s->offset, s->length);
        }
        return;
    }
    for (; s < last; ++s) {
        const int64_t a = std::max<int64_t>(s->column, lo), b = std::min<int64_t>(s->column + s->length - 1, hi);
        if (a > b) continue;
        uint8_t* const line = target.bits + (y + s->row) * target.pitch;
        Put<Mirror>(m, map, line + (x + (Mirror ? w - 1 - a : a)), frame + s->offset + (a - s->column),
                    static_cast<size_t>(b - a + 1));
    }
}

}  // namespace

bool Available() {
    static const bool available = __builtin_cpu_supports("sse4.1");
    return available;
}

void DrawWindowStretches(bool mirror, sprite_decode::Target target, sprite_decode::Box box, int64_t x, int64_t y,
                         int64_t w, int64_t h, const uint8_t* frame, const FrameStretches& found, const uint8_t* map,
                         int first) {
    if (mirror)
        Draw<true>(target, box, x, y, w, h, frame, found, map, first);
    else
        Draw<false>(target, box, x, y, w, h, frame, found, map, first);
}

#else

bool Available() { return false; }

void DrawWindowStretches(bool mirror, sprite_decode::Target target, sprite_decode::Box box, int64_t x, int64_t y,
                         int64_t w, int64_t h, const uint8_t* frame, const FrameStretches& found, const uint8_t* map,
                         int) {
    sprite_decode::DrawRemapStretches(mirror, target, box, x, y, w, h, frame, found, map);
}

#endif

}  // namespace sprite_window
