// Building language.gtf: each text checked against its cell and for a CP949 round trip, then laid in place.
#include "tools/mkdata/language_table.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

#include "os/gdi_text.h"
#include "platform/text_table.h"

namespace tools {
namespace {

constexpr auto Regions = std::to_array<TextRegion>({
    StageTitleCells,
    StageObjectiveCells,
    BriefingCells,
    ResultNameCells,
    TooltipCells,
    KindNameCells,
    MessageCells,
    LabelCells,
});

std::string_view AsChars(std::u8string_view text) { return {reinterpret_cast<const char*>(text.data()), text.size()}; }

std::vector<uint8_t> Refuse(int offset, const char* why) {
    std::fprintf(stderr, "language.gtf: the text for cell %d %s\n", offset, why);
    return {};
}

}  // namespace

int LanguageCellWidth(int offset) {
    for (const TextRegion& region : Regions)
        if (offset >= region.offset && offset < region.End() && (offset - region.offset) % region.width == 0)
            return region.width;
    return 0;
}

std::vector<LanguageText> LanguageTexts() {
    std::vector<LanguageText> texts;
    for (auto list : {CampaignTexts(), InterfaceTexts()}) texts.insert(texts.end(), list.begin(), list.end());
    return texts;
}

std::vector<uint8_t> BuildLanguageTable(std::span<const LanguageText> texts) {
    std::vector<uint8_t> table(TextTableSize, 0);
    for (const LanguageText& entry : texts) {
        const int width = LanguageCellWidth(entry.offset);
        if (width == 0) return Refuse(entry.offset, "does not start a cell");
        const std::string_view utf8 = AsChars(entry.text);
        if (utf8.empty()) return Refuse(entry.offset, "is empty");
        // The converter drops what CP949 lacks, so only a round trip shows a loss.
        const std::string cp949 = os::Utf8ToCp949(utf8);
        if (os::Cp949ToUtf8(cp949) != utf8) return Refuse(entry.offset, "does not convert to CP949");
        if (cp949.size() + 1 > static_cast<size_t>(width)) return Refuse(entry.offset, "does not fit its cell");
        // A written cell never starts with a zero, so a non-zero first byte means a second text.
        uint8_t* cell = table.data() + entry.offset;
        if (*cell != 0) return Refuse(entry.offset, "shares its cell with another text");
        std::copy(cp949.begin(), cp949.end(), cell);
    }
    return table;
}

std::vector<uint8_t> BuildLanguageTable() { return BuildLanguageTable(LanguageTexts()); }

}  // namespace tools
