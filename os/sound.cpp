// Sound buffers on the mixer or the null device: PCM converted once to the mixer's format, volume, 3-D position.
#include "os/sound.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

#include "os/clock.h"
#include "os/mixer_audio.h"

namespace os {
namespace {

constexpr int MaxRate = 192000;
// Bounds on what one buffer may hold, before and after conversion to the
// mixer's format, so that a hostile rate cannot make a small file huge.
constexpr size_t MaxSampleBytes = size_t{64} << 20;
constexpr uint64_t MaxConvertedBytes = uint64_t{256} << 20;

size_t FrameBytes(const SoundFormat& f) { return static_cast<size_t>(f.channels * (f.bitsPerSample / 8)); }

// Whole frames in `bytes`, 0 when the format is not playable.
size_t PlayableFrames(const SoundFormat& f, size_t bytes) {
    if (f.channels < 1 || f.channels > 2) return 0;
    if (f.bitsPerSample != 8 && f.bitsPerSample != 16) return 0;
    if (f.rate < 1 || f.rate > MaxRate) return 0;
    if (bytes > MaxSampleBytes) return 0;
    return bytes / FrameBytes(f);
}

// --- the null device ---------------------------------------------------------

class NullBuffer : public SoundBuffer {
  public:
    explicit NullBuffer(uint32_t lengthMs) : lengthMs_(lengthMs) {}
    bool Play(bool loop) override {
        playing_ = true;
        loop_ = loop;
        started_ = TimeGetTime();
        return true;
    }
    void Stop() override { playing_ = false; }
    bool IsPlaying() const override {
        return playing_ && (loop_ || static_cast<uint32_t>(TimeGetTime() - started_) < lengthMs_);
    }
    void SetVolume(int32_t) override {}
    void SetPosition(float, float, float) override {}

  private:
    uint32_t lengthMs_;
    bool playing_ = false;
    bool loop_ = false;
    uint32_t started_ = 0;
};

class NullDevice : public SoundDevice {
  public:
    std::unique_ptr<SoundBuffer> CreateBuffer(const SoundFormat& format, std::span<const uint8_t> samples) override {
        const size_t frames = PlayableFrames(format, samples.size());
        if (frames == 0) return nullptr;
        const uint64_t ms = uint64_t{frames} * 1000 / static_cast<uint64_t>(format.rate);
        return std::make_unique<NullBuffer>(static_cast<uint32_t>(std::max<uint64_t>(ms, 1)));
    }
    void SetRolloffFactor(float) override {}
};

// --- the mixer -----------------------------------------------------------------

// The samples in the mixer's own format, so that mixing never converts.
std::optional<std::vector<uint8_t>> ToMixerFormat(const SoundFormat& f, std::span<const uint8_t> samples, size_t frames,
                                                  int mixerRate) {
    SDL_AudioCVT cvt;
    const SDL_AudioFormat from = f.bitsPerSample == 8 ? AUDIO_U8 : AUDIO_S16LSB;
    if (SDL_BuildAudioCVT(&cvt, from, static_cast<Uint8>(f.channels), f.rate, MixerAudio::Format, MixerAudio::Channels,
                          mixerRate) < 0)
        return std::nullopt;
    const size_t length = frames * FrameBytes(f);
    const uint64_t room = uint64_t{length} * static_cast<uint64_t>(std::max(cvt.len_mult, 1));
    if (room > MaxConvertedBytes) return std::nullopt;
    std::vector<uint8_t> pcm(static_cast<size_t>(room));
    std::memcpy(pcm.data(), samples.data(), length);
    size_t converted = length;
    if (cvt.needed) {
        cvt.buf = pcm.data();
        cvt.len = static_cast<int>(length);
        if (SDL_ConvertAudio(&cvt) != 0 || cvt.len_cvt < 0) return std::nullopt;
        converted = static_cast<size_t>(cvt.len_cvt);
    }
    constexpr size_t mixerFrame = MixerAudio::Channels * sizeof(int16_t);
    converted -= converted % mixerFrame;
    // Resampling down can leave less than one frame of a very short sound:
    // it still plays, as a frame of silence.
    if (converted == 0) {
        pcm.assign(mixerFrame, 0);
        converted = mixerFrame;
    }
    pcm.resize(converted);
    pcm.shrink_to_fit();
    return pcm;
}

class MixerBuffer : public SoundBuffer {
  public:
    MixerBuffer(std::shared_ptr<MixerAudio> audio, std::shared_ptr<const float> rolloff, std::vector<uint8_t> pcm,
                int channel)
        : audio_(std::move(audio)), rolloff_(std::move(rolloff)), pcm_(std::move(pcm)), channel_(channel) {
        chunk_.reset(Mix_QuickLoad_RAW(pcm_.data(), static_cast<Uint32>(pcm_.size())));
    }
    ~MixerBuffer() override {
        // The chunk plays from pcm_: nothing may mix it once that is gone.
        Mix_HaltChannel(channel_);
        chunk_.reset();
        audio_->ReturnChannel(channel_);
    }
    MixerBuffer(const MixerBuffer&) = delete;
    MixerBuffer& operator=(const MixerBuffer&) = delete;

    bool Loaded() const { return chunk_ != nullptr; }

    bool Play(bool loop) override {
        // Halting drops the channel's effects, so the position goes on after.
        if (Mix_Playing(channel_)) Mix_HaltChannel(channel_);
        Mix_Volume(channel_, volume_);
        ApplyPosition();
        return Mix_PlayChannel(channel_, chunk_.get(), loop ? -1 : 0) == channel_;
    }
    void Stop() override { Mix_HaltChannel(channel_); }
    bool IsPlaying() const override { return Mix_Playing(channel_) != 0; }
    void SetVolume(int32_t hundredthsDb) override {
        volume_ = MixerVolumeFromCentibels(hundredthsDb);
        Mix_Volume(channel_, volume_);
    }
    void SetPosition(float x, float y, float z) override {
        position_ = MixerPositionFromListener(x, y, z, *rolloff_);
        // A channel's effects end with each play, so a stopped one gets its
        // position when it starts.
        if (Mix_Playing(channel_)) ApplyPosition();
    }

  private:
    void ApplyPosition() {
        Mix_SetPosition(channel_, static_cast<Sint16>(position_.angle), static_cast<Uint8>(position_.distance));
    }

    std::shared_ptr<MixerAudio> audio_;
    std::shared_ptr<const float> rolloff_;
    std::vector<uint8_t> pcm_;
    MixChunkHandle chunk_;
    int channel_;
    int volume_ = MIX_MAX_VOLUME;
    MixerPosition position_;
};

class MixerDevice : public SoundDevice {
  public:
    explicit MixerDevice(std::shared_ptr<MixerAudio> audio) : audio_(std::move(audio)) {}

    std::unique_ptr<SoundBuffer> CreateBuffer(const SoundFormat& format, std::span<const uint8_t> samples) override {
        const size_t frames = PlayableFrames(format, samples.size());
        if (frames == 0) return nullptr;
        auto pcm = ToMixerFormat(format, samples, frames, audio_->Rate());
        if (!pcm) return nullptr;
        const int channel = audio_->TakeChannel();
        if (channel < 0) return nullptr;
        auto buffer = std::make_unique<MixerBuffer>(audio_, rolloff_, std::move(*pcm), channel);
        if (!buffer->Loaded()) return nullptr;
        return buffer;
    }
    void SetRolloffFactor(float rolloff) override { *rolloff_ = rolloff; }

  private:
    std::shared_ptr<MixerAudio> audio_;
    std::shared_ptr<float> rolloff_ = std::make_shared<float>(1.0f);
};

}  // namespace

int MixerVolumeFromCentibels(int32_t hundredthsDb) {
    const int32_t cb = std::clamp<int32_t>(hundredthsDb, -10000, 0);
    const double gain = std::pow(10.0, cb / 2000.0);
    return static_cast<int>(std::lround(gain * MixerMaxVolume));
}

MixerPosition MixerPositionFromListener(float x, float y, float z, float rolloff) {
    if (std::isnan(x) || std::isnan(y) || std::isnan(z)) return {};
    const double d = std::hypot(double{x}, double{y}, double{z});
    const double gain = d <= 1.0 || !(rolloff > 0) ? 1.0 : std::pow(d, -double{rolloff});
    MixerPosition p;
    p.distance = static_cast<int>(std::clamp(std::lround(255.0 * (1.0 - gain)), 0L, 255L));
    // Up and down fold into ahead and behind: only left and right can be heard.
    const double depth = std::copysign(std::hypot(double{y}, double{z}), z == 0 ? 1.0 : double{z});
    if (x == 0 && depth == 0) return p;
    const long degrees = std::lround(std::atan2(double{x}, depth) * 180.0 / 3.14159265358979323846);
    p.angle = static_cast<int>(((degrees % 360) + 360) % 360);
    return p;
}

std::unique_ptr<SoundDevice> OpenSoundDevice() {
    const char* backend = std::getenv("TOVAN_AUDIO");
    if (backend && std::string_view(backend) == "null") return CreateNullSoundDevice();
    return OpenMixerSoundDevice();
}

std::unique_ptr<SoundDevice> OpenMixerSoundDevice() {
    auto audio = MixerAudio::Acquire();
    if (!audio) return nullptr;
    return std::make_unique<MixerDevice>(std::move(audio));
}

std::unique_ptr<SoundDevice> CreateNullSoundDevice() { return std::make_unique<NullDevice>(); }

}  // namespace os
