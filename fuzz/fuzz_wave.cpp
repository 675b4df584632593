// WAV files: whatever the bytes, an accepted file's samples are whole frames
// inside the file, its format is one the sound devices take, and they do take
// it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "os/sound.h"
#include "platform/wave.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    Wave wave;
    if (!ReadWave(bytes, wave)) return 0;
    if (wave.channels != 1 && wave.channels != 2) std::abort();
    if (wave.bitsPerSample != 8 && wave.bitsPerSample != 16) std::abort();
    if (wave.sampleRate < WaveMinRate || wave.sampleRate > WaveMaxRate) std::abort();
    const size_t frame = static_cast<size_t>(wave.channels * wave.bitsPerSample / 8);
    if (wave.samples.empty() || wave.samples.size() % frame != 0) std::abort();
    if (wave.samples.data() != data + sizeof(WaveHeader)) std::abort();
    if (wave.samples.size() > size - sizeof(WaveHeader)) std::abort();
    static const auto device = os::CreateNullSoundDevice();
    if (!device->CreateBuffer({wave.channels, wave.sampleRate, wave.bitsPerSample}, wave.samples)) std::abort();
    return 0;
}
