#pragma once
// Where a run-length frame's opaque pixels lie. Walking the run codes is a
// chain of dependent reads that costs far more than the pixels it finds, so a
// set's frames are walked once, when the set is parsed, and drawn from the
// stretches found.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// Frame bytes offset to offset + length - 1 are the pixels of frame columns
// column to column + length - 1 in row `row`. A stretch is never longer than
// StretchPieceCap; a longer one is kept as several.
struct SpriteStretch {
    uint32_t offset;
    uint16_t row;
    uint16_t column;
    uint16_t length;
};
constexpr int StretchPieceCap = 64;

// The stretches of one w x h frame in the order the frame holds them, and for
// each of its rows the first stretch of that row: rows[r] to rows[r + 1] - 1
// (rows has h + 1 entries). Empty for a frame that has none found.
struct FrameStretches {
    std::span<const SpriteStretch> stretches;
    std::span<const uint32_t> rows;
    int width = 0;
    int height = 0;
    bool Empty() const { return rows.empty(); }
    // Found for a frame of this size whose bytes run at least this far.
    bool Fit(int w, int h, size_t frameSize) const {
        if (rows.empty() || w != width || h != height) return false;
        if (stretches.empty()) return true;
        return stretches.back().offset + size_t{stretches.back().length} <= frameSize;
    }
};

// The tables of a whole set; frames that share an offset share an entry.
struct SpriteStretchTable {
    struct Entry {
        int32_t offset = -1;  // the frame offset it was found for; -1 none
        uint32_t firstStretch = 0;
        uint32_t firstRow = 0;
    };
    std::vector<Entry> frames;  // by frame number
    std::vector<SpriteStretch> stretches;
    std::vector<uint32_t> rows;
    int32_t width = 0;
    int32_t height = 0;
    size_t dataSize = 0;  // of the block the offsets point into
};

// Appends the stretches of the w x h frame `frame` (its bytes to the end of
// its set's block) to `out` and its h + 1 row starts to `rows`, counted from
// `out`'s size on entry. The walk is the blitters' own: a row ends when its
// pixel position reaches w, and the frame ends where its bytes do. No more
// than `budget` frame bytes are looked at; answers how many were, or -1 when
// the budget ran out (out and rows are then as they were).
int64_t FindStretches(std::span<const uint8_t> frame, int w, int h, int64_t budget, std::vector<SpriteStretch>& out,
                      std::vector<uint32_t>& rows);

// The table of a set whose header and block are given: one entry per frame
// number whose offset lies in the block, for sizes 1 to 1024. Sets whose walk
// would look at more than StretchWalkCap bytes in all keep entries only for
// the frames walked before that.
constexpr int64_t StretchWalkCap = 64 * 1024 * 1024;
SpriteStretchTable BuildStretchTable(int32_t width, int32_t height, std::span<const int32_t> offsets,
                                     std::span<const uint8_t> data);

// The stretches of frame `frame` when `table` was built for this header and
// block; empty otherwise. Asked for every picture drawn, so kept inline.
inline FrameStretches StretchesOf(const SpriteStretchTable& table, int frame, int32_t width, int32_t height,
                                  int32_t offset, size_t dataSize) {
    if (frame < 0 || static_cast<size_t>(frame) >= table.frames.size()) return {};
    const SpriteStretchTable::Entry& e = table.frames[static_cast<size_t>(frame)];
    if (e.offset < 0 || e.offset != offset || table.width != width || table.height != height ||
        table.dataSize != dataSize)
        return {};
    const std::span<const uint32_t> rows = std::span(table.rows).subspan(e.firstRow, static_cast<size_t>(height) + 1);
    return {std::span(table.stretches).subspan(e.firstStretch, rows.back()), rows, width, height};
}
