#pragma once
// Internal to os/: reading a movie file with FFmpeg, one picture at a time,
// with its sound decoded as the packets come by.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "os/ffmpeg_handles.h"
#include "os/video.h"

namespace os {

class VideoDecoder {
  public:
    static std::unique_ptr<VideoDecoder> Open(const std::string& path, VideoError& error);

    const VideoInfo& Info() const { return info_; }
    // The sound as the file holds it; 0 without sound.
    int SoundRate() const { return audio_ ? audio_->sample_rate : 0; }
    int SoundChannels() const { return audio_ ? audio_->ch_layout.nb_channels : 0; }

    // Decoded sound goes to `sink` as interleaved 16-bit samples at `rate`
    // and `channels`, with the media time of their first sample. Without a
    // sink the sound is decoded and dropped.
    using SoundSink = std::function<void(std::span<const int16_t> samples, int64_t startMs)>;
    void SetSoundOutput(int rate, int channels, SoundSink sink);

    // Moves on to the last picture whose time has come by `ms` (the first
    // picture is always due); true when the current picture changed.
    bool AdvanceTo(int64_t ms);
    // Index of the current picture, -1 before the first.
    int64_t CurrentIndex() const { return currentIndex_; }
    // Every picture has been decoded; the stream held PicturesInStream().
    bool Ended() const { return ended_; }
    int64_t PicturesInStream() const { return currentIndex_ + 1 + (haveNext_ ? 1 : 0); }

    // Reads ahead until the sound reaches `untilMs`, the file ends, or too
    // many pictures wait to be decoded.
    void ReadSoundAhead(int64_t untilMs);

    // The current picture scaled to width x height, 0xAARRGGBB; black
    // before the first.
    void ConvertPicture(int width, int height, std::vector<uint32_t>& argb);

    // Back to the start of the file; false when the file cannot seek.
    bool Rewind();

  private:
    VideoDecoder() = default;
    bool ReadPacket();
    bool DecodeNextPicture();
    void DecodeSound(const AVPacket* packet);
    void ResampleSound(const AVFrame* frame);
    int64_t ToMs(int64_t timestamp, AVRational timeBase, int64_t startTime) const;

    VideoInfo info_;
    InputFormatHandle format_;
    CodecContextHandle video_;
    CodecContextHandle audio_;
    int videoIndex_ = -1;
    int audioIndex_ = -1;
    PacketHandle packet_;
    std::deque<PacketHandle> waitingPictures_;
    bool fileEnded_ = false;
    bool videoDrained_ = false;
    bool ended_ = false;

    FrameHandle current_;
    FrameHandle next_;
    bool haveNext_ = false;
    int64_t nextMs_ = 0;
    int64_t currentIndex_ = -1;

    FrameHandle soundFrame_;
    SwrHandle resampler_;
    int resamplerFormat_ = -1;  // input format, rate and channels the resampler was made for
    int resamplerRate_ = 0;
    int resamplerChannels_ = 0;
    int outRate_ = 0;
    int outChannels_ = 0;
    SoundSink sink_;
    int64_t soundEndMs_ = 0;  // media time where the sound decoded so far ends
    std::vector<int16_t> resampled_;

    SwsHandle scaler_;
};

}  // namespace os
