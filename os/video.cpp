// One open movie played by the clock: the picture due shown over the display, its sound queued ahead, seeks, the end.
#include "os/video.h"

#include <algorithm>
#include <limits>

#include "os/clock.h"
#include "os/display_rgb.h"
#include "os/video_decoder.h"
#include "os/video_sound.h"

namespace os {
namespace {

constexpr int64_t UnknownLength = std::numeric_limits<int64_t>::max();
// Sound decoded this far ahead of the clock carries it over a late poll.
constexpr int64_t SoundLeadMs = 300;
// Sound this far behind the clock (after a long gap between polls) is dropped,
// so that it stays with the pictures.
constexpr int64_t SoundLateMs = 150;
// Where a movie of unknown length can be sent: far past any real movie, far
// short of an overflow.
constexpr int64_t MaxMediaMs = int64_t{1} << 40;

bool Empty(const Rect& r) { return r.right <= r.left || r.bottom <= r.top; }

}  // namespace

std::unique_ptr<Video> Video::Open(const std::string& path, VideoError* error) {
    VideoError why = VideoError::None;
    auto decoder = VideoDecoder::Open(path, why);
    if (error) *error = why;
    if (!decoder) return nullptr;
    return std::unique_ptr<Video>(new Video(path, std::move(decoder)));
}

Video::Video(std::string path, std::unique_ptr<VideoDecoder> decoder)
    : path_(std::move(path)), decoder_(std::move(decoder)) {
    const int64_t claimed = decoder_->Info().frameCount;
    length_ = claimed > 0 ? claimed : UnknownLength;
}

Video::~Video() { ClearRgbFrame(display_); }

VideoInfo Video::Info() const {
    VideoInfo info = decoder_->Info();
    if (length_ != UnknownLength) {
        info.frameCount = length_;
        info.durationMs = static_cast<uint32_t>(std::min<int64_t>(EndMs(), std::numeric_limits<uint32_t>::max()));
    }
    return info;
}

void Video::SetOutput(Display* display, Rect target) {
    if (display != display_) ClearRgbFrame(display_);
    display_ = display;
    target_ = target;
    redraw_ = true;
}

void Video::EnableSound(bool on) {
    soundWanted_ = on;
    if (!on && sound_) {
        decoder_->SetSoundOutput(0, 0, nullptr);
        sound_.reset();
    }
}

void Video::OpenSoundOnce() {
    // Before the first packet is read, so that no sound is lost to a device
    // that is not open yet.
    if (soundTried_ || !soundWanted_ || !decoder_->Info().hasSound) return;
    soundTried_ = true;
    sound_ = VideoSound::Open(decoder_->SoundRate(), decoder_->SoundChannels());
    if (!sound_) return;
    sound_->Pause(!running_);
    AttachSound();
}

void Video::AttachSound() {
    if (!sound_) return;
    decoder_->SetSoundOutput(
        sound_->Rate(), sound_->Channels(),
        [this](std::span<const int16_t> samples, int64_t startMs) { TakeSound(samples, startMs); });
}

int64_t Video::TimeOfFrame(int64_t frame) const {
    const VideoInfo& info = decoder_->Info();
    return (frame * 1000 * info.rateDen + info.rateNum - 1) / info.rateNum;
}

int64_t Video::FrameAt(int64_t ms) const {
    const VideoInfo& info = decoder_->Info();
    return ms * info.rateNum / (int64_t{1000} * info.rateDen);
}

int64_t Video::EndMs() const { return length_ == UnknownLength ? UnknownLength : TimeOfFrame(length_); }

int64_t Video::MediaTimeMs() const {
    int64_t ms = baseMs_;
    if (running_) ms += static_cast<uint32_t>(TimeGetTime() - startTick_);
    return std::min(ms, EndMs());
}

int64_t Video::Position() const {
    const int64_t frame = FrameAt(MediaTimeMs());
    return length_ == UnknownLength ? frame : std::min(frame, length_);
}

int64_t Video::ShownFrame() const { return decoder_->CurrentIndex(); }

void Video::Play() {
    OpenSoundOnce();
    if (running_) return;
    startTick_ = TimeGetTime();
    running_ = true;
    if (sound_) sound_->Pause(false);
}

void Video::Pause() {
    if (running_) StopClockAt(MediaTimeMs());
}

void Video::StopClockAt(int64_t ms) {
    baseMs_ = ms;
    running_ = false;
    if (sound_) sound_->Pause(true);
}

void Video::RestartStream() {
    if (sound_) sound_->Clear();
    if (decoder_->Rewind()) return;
    // A file that cannot seek is read again from the start.
    VideoError why = VideoError::None;
    if (auto fresh = VideoDecoder::Open(path_, why)) {
        decoder_ = std::move(fresh);
        AttachSound();
    }
}

void Video::Rewind() {
    RestartStream();
    StopClockAt(0);
    redraw_ = true;
}

void Video::SeekFrame(int64_t frame) {
    frame = std::clamp<int64_t>(frame, 0, length_ != UnknownLength ? length_ : FrameAt(MaxMediaMs));
    if (frame < decoder_->CurrentIndex()) {
        RestartStream();
    } else if (sound_) {
        sound_->Clear();
    }
    StopClockAt(TimeOfFrame(frame));
    redraw_ = true;
}

void Video::SeekEnd() {
    if (length_ == UnknownLength) {
        decoder_->AdvanceTo(std::numeric_limits<int64_t>::max());
        length_ = decoder_->PicturesInStream();
    }
    SeekFrame(length_);
}

void Video::Poll() {
    OpenSoundOnce();
    const int64_t now = MediaTimeMs();
    // The last picture lasts until the end; one that would start there is
    // past the movie's length.
    const int64_t end = EndMs();
    const bool changed = decoder_->AdvanceTo(end == UnknownLength ? now : std::min(now, end - 1));
    if (decoder_->Ended()) length_ = std::min(length_, decoder_->PicturesInStream());

    if (sound_) {
        const int64_t heard = sound_->HeardMs();
        if (running_ && heard >= 0 && heard < now - SoundLateMs) sound_->Clear();
        decoder_->ReadSoundAhead(now + SoundLeadMs);
    }
    if (changed || redraw_) ShowPicture();
    if (running_ && Done()) StopClockAt(MediaTimeMs());
}

void Video::ShowPicture() {
    redraw_ = false;
    if (decoder_->CurrentIndex() < 0) return;
    const bool toTarget = !Empty(target_);
    const int width = toTarget ? target_.right - target_.left : decoder_->Info().width;
    const int height = toTarget ? target_.bottom - target_.top : decoder_->Info().height;
    decoder_->ConvertPicture(width, height, picture_);
    pictureWidth_ = width;
    pictureHeight_ = height;
    if (display_ && toTarget) PresentRgbFrame(*display_, picture_, width, height, target_);
}

void Video::TakeSound(std::span<const int16_t> samples, int64_t startMs) {
    if (!sound_) return;
    const int64_t frames = static_cast<int64_t>(samples.size()) / sound_->Channels();
    const int64_t endMs = startMs + frames * 1000 / sound_->Rate();
    if (running_ && endMs < MediaTimeMs() - SoundLateMs) return;
    sound_->Queue(samples, endMs);
}

}  // namespace os
