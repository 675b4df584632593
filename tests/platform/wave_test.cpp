/*
 * Checks the wave reader against files that WaveBytes builds in memory. One table alters a valid
 * base file a little in each case; WaveProblem must then name the header field at fault, or give
 * null, and ReadWave must take or refuse the same bytes to match. Further tests read an 8-bit
 * stereo file and refuse files cut off inside the header.
 */
#include "platform/wave.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/sound_fixtures.h"

using testing_support::WaveBytes;

namespace {

// Copies the header out, so the bytes need no particular alignment. There must be at least
// sizeof(WaveHeader) of them.
WaveHeader HeaderOf(const std::vector<uint8_t>& bytes) {
    WaveHeader h;
    std::memcpy(&h, bytes.data(), sizeof h);
    return h;
}

void SetHeader(std::vector<uint8_t>& bytes, const WaveHeader& h) { std::memcpy(bytes.data(), &h, sizeof h); }

TEST(WaveReader, JudgesEachHeaderFieldAgainstTheFile) {
    struct Case {
        const char* what;
        // Gets a copy of the header and the file itself. The loop writes the copy back afterwards,
        // so a change to the header has to go through the first argument; one made in the bytes
        // would be overwritten.
        std::function<void(WaveHeader&, std::vector<uint8_t>&)> change;
        const char* problem;  // nullptr: taken
        int channels;         // as played, when taken
        size_t sampleBytes;
    };
    // The base: 16-bit mono at 22050 Hz, four frames (8 bytes of data).
    const auto cases = std::to_array<Case>({
        {"as written", [](WaveHeader&, auto&) {}, nullptr, 1, 8},
        {"tags are not looked at",
         [](WaveHeader& h, auto&) {
             std::memset(h.riffTag, 'x', 4);
             std::memset(h.dataTag, 0, 4);
             h.formatTag = 85;
         },
         nullptr, 1, 8},
        {"bytes after the data are left out", [](WaveHeader&, auto& b) { b.resize(b.size() + 5, 0xEE); }, nullptr, 1,
         8},
        {"part of a frame at the end is left out", [](WaveHeader& h, auto&) { h.dataSize = 7; }, nullptr, 1, 6},
        {"one frame", [](WaveHeader& h, auto&) { h.dataSize = 2; }, nullptr, 1, 2},
        {"three channels in two-channel frames play as stereo",
         [](WaveHeader& h, auto&) {
             // The frame size decides what is played: 4 bytes at 2 bytes a sample make two
             // channels, and the 8 data bytes make two frames. With three channels and 6 bytes to
             // a frame, the file is refused below.
             h.channels = 3;
             h.blockAlign = 4;
         },
         nullptr, 2, 8},
        {"lowest rate", [](WaveHeader& h, auto&) { h.sampleRate = 100; }, nullptr, 1, 8},
        {"highest rate", [](WaveHeader& h, auto&) { h.sampleRate = 192000; }, nullptr, 1, 8},
        {"three channels in three-channel frames",
         [](WaveHeader& h, auto&) {
             h.channels = 3;
             h.blockAlign = 6;
         },
         "blockAlign", 0, 0},
        {"no channels", [](WaveHeader& h, auto&) { h.channels = 0; }, "channels", 0, 0},
        {"negative channels", [](WaveHeader& h, auto&) { h.channels = -2; }, "channels", 0, 0},
        {"rate 0", [](WaveHeader& h, auto&) { h.sampleRate = 0; }, "sampleRate", 0, 0},
        {"rate below the lowest", [](WaveHeader& h, auto&) { h.sampleRate = 99; }, "sampleRate", 0, 0},
        {"rate above the highest", [](WaveHeader& h, auto&) { h.sampleRate = 192001; }, "sampleRate", 0, 0},
        {"negative rate", [](WaveHeader& h, auto&) { h.sampleRate = -22050; }, "sampleRate", 0, 0},
        {"12 bits", [](WaveHeader& h, auto&) { h.bitsPerSample = 12; }, "bitsPerSample", 0, 0},
        {"24 bits", [](WaveHeader& h, auto&) { h.bitsPerSample = 24; }, "bitsPerSample", 0, 0},
        {"0 bits", [](WaveHeader& h, auto&) { h.bitsPerSample = 0; }, "bitsPerSample", 0, 0},
        {"block align of half a frame", [](WaveHeader& h, auto&) { h.blockAlign = 1; }, "blockAlign", 0, 0},
        {"block align of 0", [](WaveHeader& h, auto&) { h.blockAlign = 0; }, "blockAlign", 0, 0},
        {"8-bit data with a 16-bit block align", [](WaveHeader& h, auto&) { h.bitsPerSample = 8; }, "blockAlign", 0, 0},
        {"data larger than what follows", [](WaveHeader& h, auto&) { h.dataSize = 9; }, "dataSize", 0, 0},
        {"data far larger", [](WaveHeader& h, auto&) { h.dataSize = 0x7FFFFFFF; }, "dataSize", 0, 0},
        {"negative data size", [](WaveHeader& h, auto&) { h.dataSize = -8; }, "dataSize", 0, 0},
        {"no data", [](WaveHeader& h, auto&) { h.dataSize = 0; }, "dataSize", 0, 0},
        {"less than a frame of data", [](WaveHeader& h, auto&) { h.dataSize = 1; }, "dataSize", 0, 0},
        {"samples cut off", [](WaveHeader&, auto& b) { b.resize(b.size() - 1); }, "dataSize", 0, 0},
    });
    // The cases share no state: each starts from a newly built base file.
    for (const auto& c : cases) {
        std::vector<uint8_t> bytes = WaveBytes(1, 22050, 16, 4);
        WaveHeader h = HeaderOf(bytes);
        c.change(h, bytes);
        SetHeader(bytes, h);
        const char* problem = WaveProblem(h, bytes.size());
        // EXPECT_STREQ compares the text and takes two null pointers as equal, so this also checks
        // that an accepted file has no problem to name.
        EXPECT_STREQ(problem, c.problem) << c.what;

        // The 7s are marks that no accepted case produces, so a refused file that wrote to the
        // result would show.
        Wave wave{7, 7, 7, {}};
        const bool taken = ReadWave(bytes, wave);
        EXPECT_EQ(taken, c.problem == nullptr) << c.what;
        if (taken) {
            EXPECT_EQ(wave.channels, c.channels) << c.what;
            EXPECT_EQ(wave.sampleRate, h.sampleRate) << c.what;
            // 16 for all accepted cases, because the cases that change the sample size are
            // refused.
            EXPECT_EQ(wave.bitsPerSample, 16) << c.what;
            // The samples are a view into the file's bytes, not a copy, so the bytes must outlive
            // the wave and must not be resized while it is in use.
            EXPECT_EQ(wave.samples.data(), bytes.data() + sizeof(WaveHeader)) << c.what;
            EXPECT_EQ(wave.samples.size(), c.sampleBytes) << c.what;
        } else {
            EXPECT_EQ(wave.channels, 7) << c.what << ": a refused file leaves the result alone";
        }
    }
}

TEST(WaveReader, ReadsEightBitStereo) {
    const std::vector<uint8_t> bytes = WaveBytes(2, 11025, 8, 10);
    Wave wave;
    ASSERT_TRUE(ReadWave(bytes, wave));
    EXPECT_EQ(wave.channels, 2);
    EXPECT_EQ(wave.sampleRate, 11025);
    EXPECT_EQ(wave.bitsPerSample, 8);
    // 10 frames x 2 channels x 1 byte.
    EXPECT_EQ(wave.samples.size(), 20u);
}

TEST(WaveReader, RefusesEveryFileShorterThanTheHeader) {
    const std::vector<uint8_t> whole = WaveBytes(1, 22050, 16, 4);
    // Starts at 0, so an empty file is among those refused.
    for (size_t n = 0; n < sizeof(WaveHeader); ++n) {
        Wave wave;
        EXPECT_FALSE(ReadWave(std::span(whole).first(n), wave)) << n;
    }
}

}  // namespace
