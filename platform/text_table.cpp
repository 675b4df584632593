// The text table: language.gtf read whole, and its fixed-width cells read as texts by region and index.
#include "platform/text_table.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "os/data_file.h"
#include "os/message_box.h"
#include "platform/paths.h"

// One fixed array holds the texts, and lookups return views into it rather than copies, so a later
// load changes what an older view shows. LoadLanguage fills it through SetTextTable; the named
// lookups go through RegionText to TextCell. A number outside its region gives an empty text.
std::array<char, TextTableSize> TextTable{};

void SetTextTable(std::span<const uint8_t> bytes) {
    // A short file must not leave texts of an earlier table behind.
    const size_t n = std::min(bytes.size(), TextTable.size());
    std::copy_n(bytes.begin(), n, reinterpret_cast<uint8_t*>(TextTable.data()));
    std::fill(TextTable.begin() + static_cast<ptrdiff_t>(n), TextTable.end(), '\0');
}

void LoadLanguage() {
    const std::string path = DataFile("language.gtf");
    os::FileHandle file = os::OpenDataFile(path, "rb");
    if (!file) {
        os::MessageBox("990857", "90748");
        return;
    }
    std::array<uint8_t, TextTableSize> bytes;
    // A short read is accepted; SetTextTable zeroes whatever the file did not fill.
    const size_t got = std::fread(bytes.data(), 1, bytes.size(), file.get());
    SetTextTable(std::span(bytes).first(got));
}

std::string_view TextCell(int offset, int width) {
    if (offset < 0 || width <= 0 || offset >= TextTableSize) return {};
    // Cut at the table's end: offset 36950 with width 24 leaves 10 bytes.
    const size_t limit = static_cast<size_t>(std::min(width, TextTableSize - offset));
    const char* cell = TextTable.data() + offset;
    const void* zero = std::memchr(cell, 0, limit);
    return {cell, zero ? static_cast<size_t>(static_cast<const char*>(zero) - cell) : limit};
}

std::string_view RegionText(const TextRegion& region, int index) {
    if (index < 0 || index >= region.cells) return {};
    // Kind name 2 lies at 30016 + 2 * 32 = 30080.
    return TextCell(region.offset + index * region.width, region.width);
}

std::string_view StageTitleText(int stage) { return RegionText(StageTitleCells, stage); }
std::string_view StageObjectiveText(int stage) { return RegionText(StageObjectiveCells, stage); }
std::string_view BriefingText(int stage) { return RegionText(BriefingCells, stage); }
std::string_view ResultNameText(int index) { return RegionText(ResultNameCells, index); }
std::string_view TooltipText(int command) { return RegionText(TooltipCells, command); }
std::string_view KindNameText(int index) { return RegionText(KindNameCells, index); }

std::string_view MessageText(int offset) {
    if (offset < MessageCells.offset || offset >= MessageCells.End()) return {};
    const int relative = offset - MessageCells.offset;
    // Offset 32544 is 64 past the region's start and gives cell 1; 32500 falls inside a cell and
    // gives nothing.
    if (relative % MessageCells.width != 0) return {};
    return RegionText(MessageCells, relative / MessageCells.width);
}

std::string_view LabelText(int number) {
    if (number < FirstLabel || number > LastLabel) return {};
    // Labels count from 1516, so that number is cell 0.
    return RegionText(LabelCells, number - FirstLabel);
}
