#pragma once
// The demo data set's language.gtf: every text the game shows, written as
// UTF-8 here and stored as CP949 in the fixed cells the game reads.
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace tools {

// One text and the byte offset of the cell it goes into.
struct LanguageText {
    int offset;
    std::u8string_view text;
};

// Stage titles (both cells), briefings.
std::span<const LanguageText> CampaignTexts();
// Result names, tooltips, kind names, messages, menu labels.
std::span<const LanguageText> InterfaceTexts();
// Both lists, the whole contents of the file.
std::vector<LanguageText> LanguageTexts();

// The width of the cell that starts at `offset`, 0 when no cell starts there.
int LanguageCellWidth(int offset);

// The 36,960-byte image of language.gtf: zeros, with each text in CP949 at its
// offset. Empty, with the cell named on stderr, when a text is not at the start
// of a cell, is empty, does not convert to CP949 and back unchanged, does not
// fit its cell with its terminating zero, or shares its cell with another.
std::vector<uint8_t> BuildLanguageTable(std::span<const LanguageText> texts);
std::vector<uint8_t> BuildLanguageTable();

}  // namespace tools
