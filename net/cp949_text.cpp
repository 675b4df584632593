// CP949 character boundaries, found by scanning from the start because a trail byte can look like an ASCII letter.
#include "net/cp949_text.h"

namespace {

bool IsLead(uint8_t b) { return b >= 0x81 && b <= 0xFE; }
bool IsTrail(uint8_t b) { return (b >= 0x41 && b <= 0x5A) || (b >= 0x61 && b <= 0x7A) || (b >= 0x81 && b <= 0xFE); }

}  // namespace

size_t Cp949CharSize(std::string_view text, size_t at) {
    if (at + 1 < text.size() && IsLead(static_cast<uint8_t>(text[at])) && IsTrail(static_cast<uint8_t>(text[at + 1])))
        return 2;
    return 1;
}

size_t Cp949Cut(std::string_view text, size_t limit) {
    size_t n = 0;
    while (n < text.size()) {
        const size_t step = Cp949CharSize(text, n);
        if (n + step > limit) break;
        n += step;
    }
    return n;
}

size_t Cp949LastCharStart(std::string_view text) {
    size_t at = 0;
    size_t last = 0;
    while (at < text.size()) {
        last = at;
        at += Cp949CharSize(text, at);
    }
    return last;
}
