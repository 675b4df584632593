#pragma once
// Writing full-screen pictures (.fst): a 52-byte header and the pixels in
// the PCX run coding.
#include <cstdint>
#include <span>
#include <vector>

#include "tools/mkdata/canvas.h"

namespace tools {

// The PCX run coding of a pixel stream, runs crossing row ends: a run of n
// equal bytes (n at most 63) is 192 + n and the value; a lone byte below 192
// is itself, a lone byte of 192 or more is 193 and the byte. The title
// animation uses the same coding.
std::vector<uint8_t> EncodePcxRuns(std::span<const uint8_t> pixels);

// The whole .fst file of `picture`, which may not hold colour::Clear or
// colour::Shade pixels (std::invalid_argument): a screen has no holes.
std::vector<uint8_t> FstFileBytes(const Canvas& picture);

}  // namespace tools
