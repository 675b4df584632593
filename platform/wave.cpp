// A WAV file read for a sound slot: the five header fields checked against the file, then its PCM samples.
#include "platform/wave.h"

#include <cstring>

namespace {

// Mono stays mono; anything more is played as two channels.
int PlayedChannels(const WaveHeader& h) { return h.channels > 1 ? 2 : 1; }

}  // namespace

const char* WaveProblem(const WaveHeader& h, size_t fileSize) {
    if (h.bitsPerSample != 8 && h.bitsPerSample != 16) return "bitsPerSample";
    if (h.channels < 1) return "channels";
    if (h.sampleRate < WaveMinRate || h.sampleRate > WaveMaxRate) return "sampleRate";
    if (h.blockAlign != PlayedChannels(h) * (h.bitsPerSample / 8)) return "blockAlign";
    if (h.dataSize < h.blockAlign) return "dataSize";
    if (fileSize < sizeof(WaveHeader) || static_cast<size_t>(h.dataSize) > fileSize - sizeof(WaveHeader))
        return "dataSize";
    return nullptr;
}

bool ReadWave(std::span<const uint8_t> bytes, Wave& out) {
    WaveHeader header{};
    if (bytes.size() < sizeof header) return false;
    std::memcpy(&header, bytes.data(), sizeof header);
    if (WaveProblem(header, bytes.size())) return false;
    const size_t whole = static_cast<size_t>(header.dataSize) / static_cast<size_t>(header.blockAlign) *
                         static_cast<size_t>(header.blockAlign);
    out.channels = PlayedChannels(header);
    out.sampleRate = header.sampleRate;
    out.bitsPerSample = header.bitsPerSample;
    out.samples = bytes.subspan(sizeof header, whole);
    return true;
}
