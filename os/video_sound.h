#pragma once
// Internal to os/: the audio device a movie plays its sound on. The game has
// released its own mixer before a movie starts, so the movie opens a device
// of its own and queues its samples there.
#include <cstdint>
#include <memory>
#include <span>

namespace os {

class VideoSound {
  public:
    // Null when there is no audio device; the movie is then silent.
    static std::unique_ptr<VideoSound> Open(int rate, int channels);
    ~VideoSound();
    VideoSound(const VideoSound&) = delete;
    VideoSound& operator=(const VideoSound&) = delete;

    int Rate() const { return rate_; }
    int Channels() const { return channels_; }

    // Interleaved 16-bit samples that end at media time `endMs`.
    void Queue(std::span<const int16_t> samples, int64_t endMs);
    void Pause(bool paused);
    // Drops everything queued.
    void Clear();
    // Media time of the sample being heard now, or -1 when nothing is queued.
    int64_t HeardMs() const;

  private:
    VideoSound(uint32_t device, int rate, int channels) : device_(device), rate_(rate), channels_(channels) {}

    uint32_t device_;
    int rate_;
    int channels_;
    int64_t queuedEndMs_ = 0;
};

}  // namespace os
