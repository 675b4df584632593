#pragma once
// Small movies written by the tests themselves, and ways to spoil them.
#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "os/movie_writer.h"
#include "tests/support/temp_files.h"

namespace testing_support {

// Each frame of a test movie is one flat colour, so a frame read back tells
// which one it is.
inline uint32_t FrameColour(int frame) {
    static constexpr uint32_t colours[] = {0xFFC02020, 0xFF20C020, 0xFF2020C0, 0xFF808080, 0xFFE0E040};
    return colours[frame % 5];
}

struct TestMovie {
    int width = 64;
    int height = 48;
    int fps = 10;
    int frames = 10;
    bool sound = true;
};

// A sawtooth: lossless PCM gives back exactly these samples.
inline std::vector<int16_t> TestSound(const TestMovie& movie) {
    std::vector<int16_t> samples(static_cast<size_t>(movie.frames) * 22050 / movie.fps);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<int16_t>(static_cast<int>(i * 37 % 20000) - 10000);
    return samples;
}

inline bool WriteTestMovie(const std::string& path, const TestMovie& movie = {}) {
    return os::WriteMovie(
        path, movie.width, movie.height, movie.fps, movie.frames,
        [](int frame, std::span<uint32_t> argb) { std::fill(argb.begin(), argb.end(), FrameColour(frame)); },
        movie.sound ? TestSound(movie) : std::vector<int16_t>{});
}

// The same bytes with every `from` replaced by `to` (of the same length).
inline std::vector<uint8_t> Replaced(std::vector<uint8_t> bytes, std::string_view from, std::string_view to) {
    for (size_t i = 0; i + from.size() <= bytes.size(); ++i)
        if (std::equal(from.begin(), from.end(), bytes.begin() + static_cast<ptrdiff_t>(i)))
            std::copy(to.begin(), to.end(), bytes.begin() + static_cast<ptrdiff_t>(i));
    return bytes;
}

// Each component of two 0xAARRGGBB colours within `tolerance` of the other.
inline bool NearColour(uint32_t a, uint32_t b, int tolerance = 12) {
    for (int shift : {16, 8, 0}) {
        const int x = static_cast<int>((a >> shift) & 255), y = static_cast<int>((b >> shift) & 255);
        if (x - y > tolerance || y - x > tolerance) return false;
    }
    return true;
}

}  // namespace testing_support
