// Reading a movie file with FFmpeg: one picture at a time, its sound decoded and resampled as the packets come by.
#include "os/video_decoder.h"

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/log.h>
}

#include <algorithm>
#include <limits>
#include <mutex>

namespace os {
namespace {

// One frame of a movie with a broken or missing rate still has to be shown
// for some time.
constexpr AVRational FallbackRate{15, 1};
// Pictures read past while looking for sound; beyond this the sound waits.
constexpr size_t MaxWaitingPictures = 120;
// A rate in small terms and a length no movie comes near keep the sums that
// turn frames into milliseconds and back far from overflow, whatever a file
// claims.
constexpr int MaxRateTerm = 1 << 16;
constexpr int64_t MaxClaimedFrames = int64_t{1} << 31;
// Sound far outside what devices play is not worth its resampling: a tiny
// rate swells every packet, a huge one costs seconds and gigabytes of filter.
bool PlayableSoundRate(int rate) { return rate >= 1000 && rate <= 384000; }

CodecContextHandle OpenDecoder(const AVCodec* codec, const AVStream* stream) {
    if (!codec) return nullptr;
    CodecContextHandle context(avcodec_alloc_context3(codec));
    if (!context || avcodec_parameters_to_context(context.get(), stream->codecpar) < 0) return nullptr;
    context->pkt_timebase = stream->time_base;
    // Movies are small; one thread gives each picture out as soon as its
    // packet is in, which frame threads would hold back.
    context->thread_count = 1;
    if (avcodec_open2(context.get(), codec, nullptr) < 0) return nullptr;
    return context;
}

AVRational FrameRate(AVFormatContext* format, AVStream* stream) {
    AVRational rate = av_guess_frame_rate(format, stream, nullptr);
    if (rate.num <= 0 || rate.den <= 0) return FallbackRate;
    av_reduce(&rate.num, &rate.den, rate.num, rate.den, MaxRateTerm);
    if (rate.num <= 0 || rate.num > 1000 * rate.den) return FallbackRate;
    return rate;
}

int64_t ClaimedFrames(const AVFormatContext* format, const AVStream* stream, AVRational rate) {
    const AVRational frameTime{rate.den, rate.num};
    int64_t frames = 0;
    if (stream->nb_frames > 0)
        frames = stream->nb_frames;
    else if (stream->duration > 0)
        frames = av_rescale_q(stream->duration, stream->time_base, frameTime);
    else if (format->duration > 0)
        frames = av_rescale_q(format->duration, AVRational{1, AV_TIME_BASE}, frameTime);
    // A claim past any movie is no claim: the end of the stream tells.
    return frames > 0 && frames <= MaxClaimedFrames ? frames : 0;
}

}  // namespace

void QuietFfmpegLog() {
    static std::once_flag once;
    std::call_once(once, [] { av_log_set_level(AV_LOG_FATAL); });
}

std::unique_ptr<VideoDecoder> VideoDecoder::Open(const std::string& path, VideoError& error) {
    QuietFfmpegLog();
    error = VideoError::None;
    std::unique_ptr<VideoDecoder> d(new VideoDecoder);

    // A movie is a local file, never a URL that FFmpeg would go and fetch.
    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    AVFormatContext* raw = nullptr;
    const int opened = avformat_open_input(&raw, path.c_str(), nullptr, &options);
    av_dict_free(&options);
    if (opened < 0) {
        error = VideoError::CannotOpen;
        return nullptr;
    }
    d->format_.reset(raw);
    const bool streamsKnown = avformat_find_stream_info(raw, nullptr) >= 0;

    const AVCodec* videoCodec = nullptr;
    const int videoIndex = av_find_best_stream(raw, AVMEDIA_TYPE_VIDEO, -1, -1, &videoCodec, 0);
    if (videoIndex == AVERROR_STREAM_NOT_FOUND) {
        error = VideoError::NoVideo;
        return nullptr;
    }
    if (videoIndex < 0 || !streamsKnown) {
        error = VideoError::BadFormat;
        return nullptr;
    }
    AVStream* stream = raw->streams[videoIndex];
    const AVCodecParameters* par = stream->codecpar;
    if (par->width <= 0 || par->height <= 0 || par->width > 8192 || par->height > 8192) {
        error = VideoError::BadFormat;
        return nullptr;
    }
    d->video_ = OpenDecoder(videoCodec, stream);
    if (!d->video_) {
        error = VideoError::BadFormat;
        return nullptr;
    }
    d->videoIndex_ = videoIndex;

    // A movie whose sound cannot be decoded still plays, silently.
    const AVCodec* audioCodec = nullptr;
    const int audioIndex = av_find_best_stream(raw, AVMEDIA_TYPE_AUDIO, -1, videoIndex, &audioCodec, 0);
    if (audioIndex >= 0) {
        d->audio_ = OpenDecoder(audioCodec, raw->streams[audioIndex]);
        if (d->audio_ && PlayableSoundRate(d->audio_->sample_rate))
            d->audioIndex_ = audioIndex;
        else
            d->audio_.reset();
    }

    d->packet_.reset(av_packet_alloc());
    d->current_.reset(av_frame_alloc());
    d->next_.reset(av_frame_alloc());
    d->soundFrame_.reset(av_frame_alloc());
    if (!d->packet_ || !d->current_ || !d->next_ || !d->soundFrame_) {
        error = VideoError::CannotOpen;
        return nullptr;
    }

    const AVRational rate = FrameRate(raw, stream);
    VideoInfo& info = d->info_;
    info.width = par->width;
    info.height = par->height;
    info.rateNum = rate.num;
    info.rateDen = rate.den;
    info.frameCount = ClaimedFrames(raw, stream, rate);
    info.durationMs = static_cast<uint32_t>(
        std::min<int64_t>(av_rescale_rnd(info.frameCount, 1000LL * rate.den, rate.num, AV_ROUND_UP),
                          std::numeric_limits<uint32_t>::max()));
    info.hasSound = d->audio_ != nullptr;
    return d;
}

void VideoDecoder::SetSoundOutput(int rate, int channels, SoundSink sink) {
    outRate_ = rate;
    outChannels_ = channels;
    sink_ = rate > 0 && channels > 0 ? std::move(sink) : nullptr;
    resampler_.reset();
}

int64_t VideoDecoder::ToMs(int64_t timestamp, AVRational timeBase, int64_t startTime) const {
    if (startTime != AV_NOPTS_VALUE) timestamp -= startTime;
    return av_rescale_q(timestamp, timeBase, AVRational{1, 1000});
}

bool VideoDecoder::ReadPacket() {
    if (fileEnded_) return false;
    if (av_read_frame(format_.get(), packet_.get()) < 0) {
        // A read error ends the movie where it is, as the end of the file does.
        fileEnded_ = true;
        if (audio_) DecodeSound(nullptr);
        return false;
    }
    if (packet_->stream_index == videoIndex_) {
        PacketHandle waiting(av_packet_alloc());
        if (waiting) {
            av_packet_move_ref(waiting.get(), packet_.get());
            waitingPictures_.push_back(std::move(waiting));
        }
    } else if (audio_ && packet_->stream_index == audioIndex_) {
        DecodeSound(packet_.get());
    }
    av_packet_unref(packet_.get());
    return true;
}

void VideoDecoder::DecodeSound(const AVPacket* packet) {
    // A damaged sound packet is skipped; the pictures go on.
    if (avcodec_send_packet(audio_.get(), packet) < 0 && packet) return;
    while (avcodec_receive_frame(audio_.get(), soundFrame_.get()) == 0) ResampleSound(soundFrame_.get());
    if (!packet && resampler_ && sink_) {
        // What the resampler still holds at the end of the file.
        resampled_.resize(static_cast<size_t>(outRate_ / 10) * outChannels_);
        uint8_t* out[1] = {reinterpret_cast<uint8_t*>(resampled_.data())};
        const int got = swr_convert(resampler_.get(), out, outRate_ / 10, nullptr, 0);
        if (got > 0) sink_(std::span(resampled_.data(), static_cast<size_t>(got) * outChannels_), soundEndMs_);
    }
}

void VideoDecoder::ResampleSound(const AVFrame* frame) {
    if (!PlayableSoundRate(frame->sample_rate) || frame->nb_samples <= 0) return;
    const AVStream* stream = format_->streams[audioIndex_];
    const int64_t ts = frame->best_effort_timestamp;
    const int64_t startMs = ts != AV_NOPTS_VALUE ? ToMs(ts, stream->time_base, stream->start_time) : soundEndMs_;
    soundEndMs_ = std::max(soundEndMs_, startMs + int64_t{frame->nb_samples} * 1000 / frame->sample_rate);
    if (!sink_) return;

    const int channels = frame->ch_layout.nb_channels;
    if (!resampler_ || resamplerFormat_ != frame->format || resamplerRate_ != frame->sample_rate ||
        resamplerChannels_ != channels) {
        resampler_.reset();
        AVChannelLayout in{};
        if (frame->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
            av_channel_layout_default(&in, channels);
        else if (av_channel_layout_copy(&in, &frame->ch_layout) < 0)
            return;
        AVChannelLayout out{};
        av_channel_layout_default(&out, outChannels_);
        SwrContext* made = nullptr;
        const int set = swr_alloc_set_opts2(&made, &out, AV_SAMPLE_FMT_S16, outRate_, &in,
                                            static_cast<AVSampleFormat>(frame->format), frame->sample_rate, 0, nullptr);
        av_channel_layout_uninit(&in);
        av_channel_layout_uninit(&out);
        SwrHandle resampler(made);
        if (set < 0 || swr_init(resampler.get()) < 0) return;
        resampler_ = std::move(resampler);
        resamplerFormat_ = frame->format;
        resamplerRate_ = frame->sample_rate;
        resamplerChannels_ = channels;
    }
    const int room = swr_get_out_samples(resampler_.get(), frame->nb_samples);
    if (room <= 0) return;
    resampled_.resize(static_cast<size_t>(room) * outChannels_);
    uint8_t* out[1] = {reinterpret_cast<uint8_t*>(resampled_.data())};
    const int got =
        swr_convert(resampler_.get(), out, room, const_cast<const uint8_t**>(frame->extended_data), frame->nb_samples);
    if (got > 0) sink_(std::span(resampled_.data(), static_cast<size_t>(got) * outChannels_), startMs);
}

bool VideoDecoder::DecodeNextPicture() {
    while (!ended_) {
        const int received = avcodec_receive_frame(video_.get(), next_.get());
        if (received == 0) {
            const AVStream* stream = format_->streams[videoIndex_];
            const int64_t ts = next_->best_effort_timestamp;
            const int64_t index = currentIndex_ + 1;
            nextMs_ = ts != AV_NOPTS_VALUE ? ToMs(ts, stream->time_base, stream->start_time)
                                           : index * 1000 * info_.rateDen / info_.rateNum;
            haveNext_ = true;
            return true;
        }
        // A decoder that has been drained has nothing more; one that fails
        // on a damaged picture is fed the next packet.
        if (received == AVERROR_EOF || videoDrained_) {
            ended_ = true;
            break;
        }
        while (waitingPictures_.empty() && ReadPacket()) {
        }
        if (waitingPictures_.empty()) {
            avcodec_send_packet(video_.get(), nullptr);
            videoDrained_ = true;
            continue;
        }
        PacketHandle packet = std::move(waitingPictures_.front());
        waitingPictures_.pop_front();
        avcodec_send_packet(video_.get(), packet.get());
    }
    return false;
}

bool VideoDecoder::AdvanceTo(int64_t ms) {
    bool changed = false;
    for (;;) {
        if (!haveNext_ && !DecodeNextPicture()) break;
        if (currentIndex_ >= 0 && nextMs_ > ms) break;
        std::swap(current_, next_);
        haveNext_ = false;
        ++currentIndex_;
        changed = true;
    }
    return changed;
}

void VideoDecoder::ReadSoundAhead(int64_t untilMs) {
    if (!audio_) return;
    while (soundEndMs_ < untilMs && waitingPictures_.size() < MaxWaitingPictures && ReadPacket()) {
    }
}

void VideoDecoder::ConvertPicture(int width, int height, std::vector<uint32_t>& argb) {
    argb.assign(static_cast<size_t>(std::max(width, 0)) * std::max(height, 0), 0xFF000000u);
    if (currentIndex_ < 0 || width <= 0 || height <= 0) return;
    const AVFrame* frame = current_.get();
    if (frame->width <= 0 || frame->height <= 0) return;
    scaler_.reset(sws_getCachedContext(scaler_.release(), frame->width, frame->height,
                                       static_cast<AVPixelFormat>(frame->format), width, height, AV_PIX_FMT_RGB32,
                                       SWS_BILINEAR, nullptr, nullptr, nullptr));
    if (!scaler_) return;
    uint8_t* planes[4] = {reinterpret_cast<uint8_t*>(argb.data()), nullptr, nullptr, nullptr};
    const int strides[4] = {width * 4, 0, 0, 0};
    sws_scale(scaler_.get(), frame->data, frame->linesize, 0, frame->height, planes, strides);
    // A picture without alpha leaves the top byte to chance; the display
    // wants every pixel opaque.
    for (uint32_t& pixel : argb) pixel |= 0xFF000000u;
}

bool VideoDecoder::Rewind() {
    const AVStream* stream = format_->streams[videoIndex_];
    const int64_t start = stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0;
    if (av_seek_frame(format_.get(), videoIndex_, start, AVSEEK_FLAG_BACKWARD) < 0 &&
        avformat_seek_file(format_.get(), -1, std::numeric_limits<int64_t>::min(), 0, 0, 0) < 0)
        return false;
    avcodec_flush_buffers(video_.get());
    if (audio_) avcodec_flush_buffers(audio_.get());
    waitingPictures_.clear();
    fileEnded_ = false;
    videoDrained_ = false;
    ended_ = false;
    haveNext_ = false;
    nextMs_ = 0;
    currentIndex_ = -1;
    av_frame_unref(current_.get());
    soundEndMs_ = 0;
    resampler_.reset();
    return true;
}

}  // namespace os
