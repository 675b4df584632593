// Text tables: any bytes fill the table, and every text read through the
// accessors stays inside its cell and the table.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string_view>

#include "platform/text_table.h"

namespace {

// An empty text passes, as the accessors' answer for nothing to show. Any other must start exactly
// at its cell and hold no zero byte; it may fill the full width without a terminator.
void Check(std::string_view text, int offset, int width) {
    if (text.empty()) return;
    const char* cell = TextTable.data() + offset;
    if (text.data() != cell || text.size() > static_cast<size_t>(width)) std::abort();
    // A cell can straddle the table's end, so fitting its width isn't enough.
    if (offset + static_cast<int>(text.size()) > TextTableSize) std::abort();
    if (std::memchr(text.data(), 0, text.size())) std::abort();
}

// Also asks for the indexes just outside, -1 and r.cells, which must read as empty.
void CheckRegion(const TextRegion& r, std::string_view (*read)(int)) {
    for (int i = -1; i <= r.cells; ++i) {
        const std::string_view text = read(i);
        if (i < 0 || i == r.cells) {
            if (!text.empty()) std::abort();
            continue;
        }
        Check(text, r.offset + i * r.width, r.width);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SetTextTable(std::span(data, size));
    CheckRegion(StageTitleCells, StageTitleText);
    CheckRegion(StageObjectiveCells, StageObjectiveText);
    CheckRegion(BriefingCells, BriefingText);
    CheckRegion(ResultNameCells, ResultNameText);
    CheckRegion(TooltipCells, TooltipText);
    CheckRegion(KindNameCells, KindNameText);
    // MessageText takes a byte offset and not an index, so CheckRegion can't drive it.
    for (int i = 0; i < MessageCells.cells; ++i) {
        const int offset = MessageCells.offset + i * MessageCells.width;
        Check(MessageText(offset), offset, MessageCells.width);
    }
    for (int n = FirstLabel; n <= LastLabel; ++n) Check(LabelText(n), n * LabelWidth, LabelWidth);
    // A few cells named by the input itself, wherever they fall.
    for (size_t i = 0; i + 4 <= size && i < 64; i += 4) {
        // The signed 16-bit value is doubled, so offsets can be negative: bytes FF FF give -2.
        // Widths can be negative too.
        const int offset = static_cast<int16_t>(data[i] | data[i + 1] << 8) * 2;
        const int width = static_cast<int16_t>(data[i + 2] | data[i + 3] << 8);
        const std::string_view text = TextCell(offset, width);
        if (!text.empty()) Check(text, offset, width);
    }
    return 0;
}
