#pragma once
// A strict reading of run-length frames for the tests: unlike the game's
// decoder, which forgives, it reports what a frame's bytes actually say.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace frame_reading {

constexpr uint8_t Transparent = 1;

struct Decoded {
    std::vector<uint8_t> pixels;  // width x height, Transparent where nothing is drawn
    size_t bytesUsed = 0;
    bool runCrossedRowEnd = false;
};

// Nothing when the bytes run out before every row is complete.
inline std::optional<Decoded> DecodeFrame(std::span<const uint8_t> bytes, int width, int height) {
    Decoded out;
    out.pixels.assign(static_cast<size_t>(width) * height, Transparent);
    size_t at = 0;
    for (int y = 0; y < height; ++y) {
        int x = 0;
        while (x < width) {
            if (at >= bytes.size()) return std::nullopt;
            const uint8_t v = bytes[at++];
            if (v == Transparent) {
                if (at >= bytes.size()) return std::nullopt;
                x += bytes[at++];
                if (x > width) out.runCrossedRowEnd = true;
                continue;
            }
            out.pixels[static_cast<size_t>(y) * width + x++] = v;
        }
    }
    out.bytesUsed = at;
    return out;
}

}  // namespace frame_reading
