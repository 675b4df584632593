#pragma once
// Test doubles for the sound slots: a device that records what is played,
// WAV bytes made to order, and a scratch folder standing for DataPath.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "os/sound.h"
#include "platform/wave.h"
#include "tests/support/temp_files.h"

namespace testing_support {

struct SoundLog {
    struct Play {
        int buffer;  // buffers are numbered 1, 2, ... as they are made
        float x, y, z;
        bool loop;
        bool operator==(const Play&) const = default;
    };
    class Buffer;

    std::vector<Play> plays;
    std::map<int, Buffer*> live;
    int made = 0;
    float rolloff = 1;
    bool refuseBuffers = false;
};

class SoundLog::Buffer : public os::SoundBuffer {
  public:
    Buffer(SoundLog& owner, os::SoundFormat madeFormat, size_t madeBytes)
        : log(owner), id(++owner.made), format(madeFormat), bytes(madeBytes) {
        log.live[id] = this;
    }
    ~Buffer() override { log.live.erase(id); }

    bool Play(bool loop) override {
        playing = true;
        log.plays.push_back({id, x, y, z, loop});
        return true;
    }
    void Stop() override {
        playing = false;
        ++stops;
    }
    bool IsPlaying() const override { return playing; }
    void SetVolume(int32_t hundredthsDb) override { volume = hundredthsDb; }
    void SetPosition(float px, float py, float pz) override {
        x = px;
        y = py;
        z = pz;
    }

    SoundLog& log;
    const int id;
    const os::SoundFormat format;
    const size_t bytes;
    bool playing = false;  // tests end a play by clearing it
    int stops = 0;
    int32_t volume = 0;
    float x = 0, y = 0, z = 0;
};

class RecordingSoundDevice : public os::SoundDevice {
  public:
    explicit RecordingSoundDevice(std::shared_ptr<SoundLog> log) : log_(std::move(log)) {}
    std::unique_ptr<os::SoundBuffer> CreateBuffer(const os::SoundFormat& format,
                                                  std::span<const uint8_t> samples) override {
        if (log_->refuseBuffers) return nullptr;
        return std::make_unique<SoundLog::Buffer>(*log_, format, samples.size());
    }
    void SetRolloffFactor(float rolloff) override { log_->rolloff = rolloff; }

  private:
    std::shared_ptr<SoundLog> log_;
};

// A WAV of `frames` frames of silence, the header filled as asked.
inline std::vector<uint8_t> WaveBytes(int16_t channels, int32_t rate, int16_t bits, int32_t frames) {
    WaveHeader h{};
    std::memcpy(h.riffTag, "RIFF", 4);
    std::memcpy(h.waveTag, "WAVE", 4);
    std::memcpy(h.fmtTag, "fmt ", 4);
    std::memcpy(h.dataTag, "data", 4);
    h.fmtSize = 16;
    h.formatTag = 1;
    h.channels = channels;
    h.sampleRate = rate;
    h.bitsPerSample = bits;
    h.blockAlign = static_cast<int16_t>((channels > 1 ? 2 : 1) * bits / 8);
    h.bytesPerSecond = rate * h.blockAlign;
    h.dataSize = frames * h.blockAlign;
    h.riffSize = 36 + h.dataSize;
    std::vector<uint8_t> bytes(sizeof h + static_cast<size_t>(h.dataSize), bits == 8 ? 0x80 : 0);
    std::memcpy(bytes.data(), &h, sizeof h);
    return bytes;
}

// A scratch folder standing for DataPath.
using ScratchFolder = TempDir;

}  // namespace testing_support
