#pragma once
// Reading the headless programs' command lines.
#include <cstdlib>

// A whole decimal count, 0 to 100,000,000.
inline bool ReadCount(const char* text, int& out) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || value < 0 || value > 100'000'000) return false;
    out = static_cast<int>(value);
    return true;
}
