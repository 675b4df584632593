// The PCX run coding of a pixel stream, and a whole full-screen picture file.
#include "tools/mkdata/fst_writer.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "platform/fst_image.h"

namespace tools {

std::vector<uint8_t> EncodePcxRuns(std::span<const uint8_t> pixels) {
    constexpr uint8_t RunCode = 192;
    constexpr size_t MaxRun = 63;
    std::vector<uint8_t> out;
    for (size_t i = 0; i < pixels.size();) {
        const uint8_t v = pixels[i];
        // A run stops at 63, so the largest code is 192 + 63 = 255 and still fits a byte; 100
        // equal bytes v become 255, v, 229, v.
        size_t n = 1;
        while (i + n < pixels.size() && n < MaxRun && pixels[i + n] == v) ++n;
        // A lone high byte would read back as a run code, hence its count of 1: 5, 5, 5, 200, 7
        // becomes 195, 5, 193, 200, 7.
        if (n > 1 || v >= RunCode) out.push_back(static_cast<uint8_t>(RunCode + n));
        out.push_back(v);
        i += n;
    }
    return out;
}

std::vector<uint8_t> FstFileBytes(const Canvas& picture) {
    for (uint8_t v : picture.Pixels())
        if (v == colour::Clear || v == colour::Shade) throw std::invalid_argument("a full-screen picture with a hole");
    // Zeroed first, so every header field other than the two sizes is written as 0.
    FstHeader header{};
    header.width = picture.Width();
    header.height = picture.Height();
    const std::vector<uint8_t> coded = EncodePcxRuns(picture.Pixels());
    std::vector<uint8_t> file(sizeof header + coded.size());
    std::memcpy(file.data(), &header, sizeof header);
    std::copy(coded.begin(), coded.end(), file.begin() + sizeof header);
    return file;
}

}  // namespace tools
