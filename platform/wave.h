#pragma once
// WAV files as the sound slots read them: a fixed 44-byte header, then PCM
// samples. The chunk tags are not looked at; only the five fields below are,
// and each is checked against the file before it is used.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>
#include <type_traits>

struct WaveHeader {
    uint8_t riffTag[4];
    int32_t riffSize;
    uint8_t waveTag[4];
    uint8_t fmtTag[4];
    int32_t fmtSize;
    int16_t formatTag;
    int16_t channels;
    int32_t sampleRate;
    int32_t bytesPerSecond;
    int16_t blockAlign;
    int16_t bitsPerSample;
    uint8_t dataTag[4];
    int32_t dataSize;
};
static_assert(sizeof(WaveHeader) == 44);
static_assert(std::has_unique_object_representations_v<WaveHeader>);
static_assert(offsetof(WaveHeader, channels) == 22);
static_assert(offsetof(WaveHeader, sampleRate) == 24);
static_assert(offsetof(WaveHeader, blockAlign) == 32);
static_assert(offsetof(WaveHeader, bitsPerSample) == 34);
static_assert(offsetof(WaveHeader, dataSize) == 40);
static_assert(std::endian::native == std::endian::little, "the header is read as it lies in the file");

constexpr int WaveMinRate = 100;
constexpr int WaveMaxRate = 192000;

// A WAV as it is played.
struct Wave {
    int channels = 0;  // 2 whenever the header says more than 1
    int sampleRate = 0;
    int bitsPerSample = 0;
    std::span<const uint8_t> samples;  // whole frames of the data, inside the file
};

// The field that does not fit the file of `fileSize` bytes, or nullptr when
// all do: bits 8 or 16, a channel count, a rate from WaveMinRate to
// WaveMaxRate, a block align of one frame of the channels played, and at
// least one frame of data, all of it in the file.
const char* WaveProblem(const WaveHeader& header, size_t fileSize);

// False, leaving `out` alone, when the bytes are not a WAV that can be played.
bool ReadWave(std::span<const uint8_t> bytes, Wave& out);
