// Briefing texts: any bytes of a briefing cell wrap into lines that give the
// text back byte for byte, none wider than the column by more than the one
// byte a space after it allows, and the wrap always ends.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "ui/briefing.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view cell(reinterpret_cast<const char*>(data), size < 1024 ? size : 1024);
    const std::string_view text = cell.substr(0, cell.find('\0'));
    const std::vector<std::string> lines = WrapBriefingText(cell, BriefingCharPixels);
    if (lines.empty() || lines.size() > text.size() + 1) std::abort();
    std::string joined;
    for (const std::string& line : lines) {
        if (line.size() * BriefingCharPixels > BriefingColumnPixels + BriefingCharPixels) std::abort();
        joined += line;
    }
    if (joined != text) std::abort();
    return 0;
}
