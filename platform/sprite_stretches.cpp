// A set's frames walked once when it is parsed, for the stretches of opaque pixels the blitters then draw from.
#include "platform/sprite_stretches.h"

#include <algorithm>
#include <map>

namespace {

// A set that would need more stretches than this keeps none for the frames
// past it: a file made of one-pixel stretches could otherwise ask for far
// more memory than its block takes.
constexpr size_t StretchCountCap = 2 * 1024 * 1024;

constexpr int FrameSizeCap = 1024;

}  // namespace

int64_t FindStretches(std::span<const uint8_t> frame, int w, int h, int64_t budget, std::vector<SpriteStretch>& out,
                      std::vector<uint32_t>& rows) {
    const size_t firstStretch = out.size(), firstRow = rows.size();
    const size_t end = std::min(frame.size(), static_cast<size_t>(std::max<int64_t>(budget, 0)));
    size_t i = 0;
    bool ended = false;  // the bytes ran out: every later row is empty
    for (int row = 0; row < h; ++row) {
        rows.push_back(static_cast<uint32_t>(out.size() - firstStretch));
        for (int p = 0; p < w && !ended;) {
            if (i >= end) {
                ended = true;
            } else if (frame[i] == 1) {
                if (end - i < 2) {
                    ended = true;
                } else {
                    p += frame[i + 1];
                    i += 2;
                }
            } else {
                size_t n = 0;
                const size_t most = std::min(end - i, static_cast<size_t>(std::min(w - p, StretchPieceCap)));
                while (n < most && frame[i + n] != 1) ++n;
                out.push_back({static_cast<uint32_t>(i), static_cast<uint16_t>(row), static_cast<uint16_t>(p),
                               static_cast<uint16_t>(n)});
                p += static_cast<int>(n);
                i += n;
            }
        }
        // Out of budget before the frame's bytes were: not a walk the
        // blitters would agree with, so nothing is kept.
        if (ended && end < frame.size()) {
            out.resize(firstStretch);
            rows.resize(firstRow);
            return -1;
        }
    }
    rows.push_back(static_cast<uint32_t>(out.size() - firstStretch));
    return static_cast<int64_t>(i);
}

SpriteStretchTable BuildStretchTable(int32_t width, int32_t height, std::span<const int32_t> offsets,
                                     std::span<const uint8_t> data) {
    SpriteStretchTable table;
    table.width = width;
    table.height = height;
    table.dataSize = data.size();
    table.frames.resize(offsets.size());
    if (width < 1 || width > FrameSizeCap || height < 1 || height > FrameSizeCap) return table;
    std::map<int32_t, SpriteStretchTable::Entry> walked;
    int64_t budget = StretchWalkCap;
    for (size_t f = 0; f < offsets.size(); ++f) {
        const int32_t offset = offsets[f];
        if (offset < 0 || static_cast<size_t>(offset) >= data.size()) continue;
        if (auto seen = walked.find(offset); seen != walked.end()) {
            table.frames[f] = seen->second;
            continue;
        }
        const SpriteStretchTable::Entry entry{offset, static_cast<uint32_t>(table.stretches.size()),
                                              static_cast<uint32_t>(table.rows.size())};
        const int64_t used = FindStretches(data.subspan(static_cast<size_t>(offset)), width, height, budget,
                                           table.stretches, table.rows);
        if (used < 0 || table.stretches.size() > StretchCountCap) {
            table.stretches.resize(entry.firstStretch);
            table.rows.resize(entry.firstRow);
            break;
        }
        budget -= std::max<int64_t>(used, 1);
        // The stretches keep their offsets from the frame's start.
        walked[offset] = entry;
        table.frames[f] = entry;
    }
    return table;
}
