#pragma once
// Movie files: read with FFmpeg, shown in a rectangle of the display without
// the palette, heard on an audio device of their own, timed by TimeGetTime.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "os/display.h"

namespace os {

// Why a file cannot be played.
enum class VideoError {
    None,
    CannotOpen,  // missing, unreadable, or in no container FFmpeg knows
    NoVideo,     // a container without a picture stream
    BadFormat,   // a picture stream whose format cannot be decoded
};

struct VideoInfo {
    int width = 0;  // of the pictures in the file
    int height = 0;
    int rateNum = 15;  // frames per second = rateNum / rateDen
    int rateDen = 1;
    // As the file claims, or 0 when it does not say; the end of the stream
    // corrects both once it is reached.
    int64_t frameCount = 0;
    uint32_t durationMs = 0;
    bool hasSound = false;
};

class VideoDecoder;
class VideoSound;

// One open movie. It plays by the clock: Poll, called as often as the program
// likes, decodes up to now, shows the picture due and keeps the sound fed, so
// a late caller skips pictures instead of slowing the movie down. Without a
// display nothing is shown and without an audio device nothing is heard; the
// movie still decodes and ends on time.
class Video {
  public:
    // Null, with the reason in `error`, when the file cannot be played.
    static std::unique_ptr<Video> Open(const std::string& path, VideoError* error = nullptr);
    ~Video();
    Video(const Video&) = delete;
    Video& operator=(const Video&) = delete;

    VideoInfo Info() const;

    // Pictures are scaled into `target` (mode pixels) of `display`, which must
    // outlive this movie or be replaced first. Null or an empty target shows
    // nothing, and the pictures keep their own size.
    void SetOutput(Display* display, Rect target);
    // Sound is on unless turned off before the first Play or Poll, which
    // open the audio device.
    void EnableSound(bool on);
    bool SoundOpen() const { return sound_ != nullptr; }

    // Starts the clock from the current position, or resumes it.
    void Play();
    // Stops the clock and the sound where they are.
    void Pause();
    bool Running() const { return running_; }
    // Back to the first picture, stopped.
    void Rewind();
    // To `frame` (clamped to the movie), stopped.
    void SeekFrame(int64_t frame);
    // To the end, stopped; a movie whose length is not known yet is read
    // through to learn it.
    void SeekEnd();

    // Decodes up to the clock, shows the picture due now, keeps the sound
    // fed; at the end the clock stops.
    void Poll();

    // Counted in frames: the position is the number of frames whose time has
    // passed, and equals the length once the movie is over.
    int64_t Position() const;
    int64_t Length() const { return length_; }
    bool Done() const { return Position() == length_; }

    // The picture last shown as 0xAARRGGBB rows: the size of the target, or
    // of the movie without one. Empty before the first Poll.
    std::span<const uint32_t> Picture() const { return picture_; }
    int PictureWidth() const { return pictureWidth_; }
    int PictureHeight() const { return pictureHeight_; }
    // Index of the frame in Picture(), -1 before any.
    int64_t ShownFrame() const;

  private:
    Video(std::string path, std::unique_ptr<VideoDecoder> decoder);
    int64_t MediaTimeMs() const;
    int64_t FrameAt(int64_t ms) const;
    int64_t TimeOfFrame(int64_t frame) const;
    int64_t EndMs() const;
    void StopClockAt(int64_t ms);
    void OpenSoundOnce();
    void AttachSound();
    void RestartStream();
    void ShowPicture();
    void TakeSound(std::span<const int16_t> samples, int64_t startMs);

    std::string path_;
    std::unique_ptr<VideoDecoder> decoder_;
    std::unique_ptr<VideoSound> sound_;
    bool soundWanted_ = true;
    bool soundTried_ = false;
    Display* display_ = nullptr;
    Rect target_{};
    bool running_ = false;
    int64_t baseMs_ = 0;      // media time when the clock last started or stopped
    uint32_t startTick_ = 0;  // TimeGetTime when it last started
    int64_t length_ = 0;      // frames; a guess until the stream ends
    bool redraw_ = false;     // the output changed since the picture was made
    std::vector<uint32_t> picture_;
    int pictureWidth_ = 0;
    int pictureHeight_ = 0;
};

}  // namespace os
