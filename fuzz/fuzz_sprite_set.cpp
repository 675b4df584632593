// Sprite-set files: any bytes either give an empty set or a set whose every
// frame the lookup hands out lies inside the data block, with stretches, when
// it has them, inside the frame and its bytes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "platform/sprite_set.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SpriteSet& set = SpriteSets[SPR_TREE];
    if (!ParseSprite(std::span(data, size), set)) {
        if (!set.data.empty()) std::abort();
        return 0;
    }
    const uint8_t* begin = set.data.data();
    const uint8_t* end = begin + set.data.size();
    unsigned sum = 0;
    for (int f = -1; f <= SpriteFrameCount; ++f) {
        auto frame = GetFrame(SPR_TREE, f);
        if (!frame) continue;
        if (f < 0 || f >= SpriteFrameCount || frame->bytes.empty()) std::abort();
        if (frame->bytes.data() < begin || frame->bytes.data() + frame->bytes.size() != end) std::abort();
        if (frame->width < 1 || frame->height < 1) std::abort();
        sum += frame->bytes.front() + frame->bytes.back();
        const FrameStretches& found = frame->stretches;
        if (found.Empty()) continue;
        if (!found.Fit(frame->width, frame->height, frame->bytes.size())) std::abort();
        if (found.rows.size() != static_cast<size_t>(frame->height) + 1 || found.rows.front() != 0 ||
            found.rows.back() != found.stretches.size() || !std::is_sorted(found.rows.begin(), found.rows.end()))
            std::abort();
        for (int row = 0; row < frame->height; ++row)
            for (uint32_t i = found.rows[row]; i < found.rows[row + 1]; ++i) {
                const SpriteStretch& s = found.stretches[i];
                if (s.row != row || s.length < 1 || s.length > StretchPieceCap || s.column + s.length > frame->width ||
                    s.offset + size_t{s.length} > frame->bytes.size())
                    std::abort();
            }
    }
    FreeSprite(&set);
    [[maybe_unused]] static volatile unsigned sink;
    sink = sum;  // keeps the reads from being optimised away
    return 0;
}
