// Plain frames decoded as one stream of stretches and run codes, the codes of 64 bytes found at once.
#include "platform/sprite_stream.h"

#include "platform/sprite_decode.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define TOVAN_STREAM_PLAIN 1
#include <immintrin.h>
#else
#define TOVAN_STREAM_PLAIN 0
#endif

namespace sprite_stream {

namespace {

// Rows w pixels wide from src on, the first from column p, the rest whole,
// the portable way.
void Rest(ptrdiff_t pitch, uint8_t* line, int64_t w, int64_t rows, const uint8_t* src, const uint8_t* end, int64_t p) {
    for (; rows > 0 && src; --rows, line += pitch, p = 0)
        src = sprite_decode::WholeRow<false>(sprite_decode::Plain{}, line, src, end, w, p);
}

}  // namespace

#if TOVAN_STREAM_PLAIN

namespace {

#define STREAM_TARGET __attribute__((target("avx512f,avx512bw,bmi,bmi2")))

// Where among the 64 bytes at `at` a run code (1) stands, a bit for each.
STREAM_TARGET inline uint64_t Codes(const uint8_t* at) {
    return _cvtmask64_u64(_mm512_cmpeq_epi8_mask(_mm512_loadu_si512(at), _mm512_set1_epi8(1)));
}

// The frame read token by token without regard to rows. The run codes of 64
// bytes are found at once as a word of bits, and the next code is the lowest
// bit left in it: the bits of each code and its length byte are cleared as it
// is taken, so a length of 1 is never taken for a code, and the search waits
// only on the word, not on a load. A row ends where its pixels reach w,
// without a branch, so that how a frame's rows fall does not stall the
// decoding. The words of the next 128 bytes are found ahead of their use. A
// stretch that reaches its row's end or is longer than 64 bytes, and the last
// 192 bytes of the span, go the portable way.
STREAM_TARGET void Stream(ptrdiff_t pitch, uint8_t* line, int64_t w, int64_t rows, const uint8_t* src,
                          const uint8_t* end) {
    constexpr int64_t Margin = 192;  // how far past `base` the reads below reach
    const uint8_t* at = src;         // the next token
    int64_t p = 0;                   // where it lands in its row
    while (true) {
        if (end - at < Margin) return Rest(pitch, line, w, rows, at, end, p);
        const uint8_t* base = at;
        int64_t d = 0;  // the next token from base: at most 1 after a move, below 0 while a stretch runs on
        uint64_t lo = Codes(base), mid = Codes(base + 64), hi = Codes(base + 128);
        uint64_t left = lo;  // the codes in lo from d on
        while (true) {
            const uint64_t c = _tzcnt_u64(left);
            if (c == 64) {
                // None left in these 64 bytes: on to the next.
                if (end - base < Margin + 64) return Rest(pitch, line, w, rows, base + d, end, p);
                base += 64;
                d -= 64;
                lo = mid;
                mid = hi;
                hi = Codes(base + 128);
                left = d > 0 ? lo & (~0ull << d) : lo;
                continue;
            }
            const int64_t n = static_cast<int64_t>(c) - d;
            if (p + n >= w || n > 64) [[unlikely]] {
                const uint8_t* next = sprite_decode::WholeRow<false>(sprite_decode::Plain{}, line, base + d, end, w, p);
                if (!next || --rows == 0) return;
                line += pitch;
                p = 0;
                at = next;
                break;
            }
            _mm512_mask_storeu_epi8(line + p, _bzhi_u64(~0ull, static_cast<unsigned>(n)), _mm512_loadu_si512(base + d));
            p += n + base[c + 1];
            d = static_cast<int64_t>(c) + 2;
            left &= ~3ull << c;
            // Past the row's end: the next row, from its first column.
            const int64_t ended = -static_cast<int64_t>(p >= w);
            line += pitch & ended;
            p &= ~ended;
            rows += ended;
            if (rows == 0) return;
        }
    }
}

}  // namespace

bool Available() {
    static const bool available = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
                                  __builtin_cpu_supports("bmi") && __builtin_cpu_supports("bmi2");
    return available;
}

void DrawPlain(uint8_t* at, ptrdiff_t pitch, int64_t w, int64_t h, const uint8_t* src, const uint8_t* end) {
    Stream(pitch, at, w, h, src, end);
}

#else

bool Available() { return false; }

void DrawPlain(uint8_t* at, ptrdiff_t pitch, int64_t w, int64_t h, const uint8_t* src, const uint8_t* end) {
    Rest(pitch, at, w, h, src, end, 0);
}

#endif

}  // namespace sprite_stream
