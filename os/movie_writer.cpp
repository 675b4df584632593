// Writing a short AVI with FFmpeg: MPEG-4 pictures at a fixed quantiser and PCM sound, the same bytes each time.
#include "os/movie_writer.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "os/ffmpeg_handles.h"

extern "C" {
#include <libavutil/channel_layout.h>
}

namespace os {
namespace {

// Also the sound's time base, 1/22050 s, so a sound timestamp is simply a sample number.
constexpr int SoundRate = 22050;
// Fixed quantiser: the same pictures always give the same bytes, and flat
// colours come back within a few steps of what was drawn.
constexpr int Quantiser = 3;

// Holds one movie while it is written. Start comes first, then Sound and Picture for each frame,
// then Finish; after any failure Discard takes the place of the remaining calls. Each step reports
// its own reason through Fail, so the caller only passes the false along.
class MovieMuxer {
  public:
    explicit MovieMuxer(const std::string& path) : path_(path) {}

    // The result is false every time, so a step can end in "return Fail(...)" or "Encode(...) ||
    // Fail(...)".
    bool Fail(const char* what) {
        std::fprintf(stderr, "WriteMovie %s: %s\n", path_.c_str(), what);
        return false;
    }

    // Sets up encoders, streams, buffers and converter before it touches the disk. A refusal up to
    // that point leaves a file already at the path as it was.
    bool Start(int width, int height, int fps, bool withSound) {
        AVFormatContext* raw = nullptr;
        if (avformat_alloc_output_context2(&raw, nullptr, "avi", path_.c_str()) < 0 || !raw)
            return Fail("no AVI muxer");
        format_.reset(raw);
        // No library version in the file: same input, same bytes.
        format_->flags |= AVFMT_FLAG_BITEXACT;

        const AVCodec* mpeg4 = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
        if (!mpeg4) return Fail("no MPEG-4 encoder");
        video_.reset(avcodec_alloc_context3(mpeg4));
        if (!video_) return Fail("out of memory");
        video_->width = width;
        video_->height = height;
        video_->time_base = AVRational{1, fps};
        video_->framerate = AVRational{fps, 1};
        video_->pix_fmt = AV_PIX_FMT_YUV420P;
        // A key picture comes at least once a second. With no B-pictures, packets leave the
        // encoder in the order the pictures went in.
        video_->gop_size = fps;
        video_->max_b_frames = 0;
        // One thread, so the bytes cannot depend on how the work is split on a given machine.
        video_->thread_count = 1;
        video_->flags |= AV_CODEC_FLAG_QSCALE | AV_CODEC_FLAG_BITEXACT;
        // FFmpeg takes quality in lambda units, 118 to a quantiser step: 3 becomes 354. It counts
        // only together with the QSCALE flag above.
        video_->global_quality = FF_QP2LAMBDA * Quantiser;
        // Has to be set before the encoder is opened: its headers then go into the codec's
        // extradata, which the stream parameters copy below.
        if (format_->oformat->flags & AVFMT_GLOBALHEADER) video_->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        if (avcodec_open2(video_.get(), mpeg4, nullptr) < 0) return Fail("the MPEG-4 encoder refused the size");
        videoStream_ = avformat_new_stream(format_.get(), nullptr);
        if (!videoStream_ || avcodec_parameters_from_context(videoStream_->codecpar, video_.get()) < 0)
            return Fail("cannot add the picture stream");
        // Only a wish: writing the header may settle on another time base, which is why Encode
        // rescales every packet.
        videoStream_->time_base = video_->time_base;
        videoStream_->avg_frame_rate = video_->framerate;

        if (withSound) {
            const AVCodec* pcm = avcodec_find_encoder(AV_CODEC_ID_PCM_S16LE);
            if (!pcm) return Fail("no PCM encoder");
            audio_.reset(avcodec_alloc_context3(pcm));
            if (!audio_) return Fail("out of memory");
            audio_->sample_rate = SoundRate;
            audio_->sample_fmt = AV_SAMPLE_FMT_S16;
            av_channel_layout_default(&audio_->ch_layout, 1);
            audio_->time_base = AVRational{1, SoundRate};
            audio_->flags |= AV_CODEC_FLAG_BITEXACT;
            if (avcodec_open2(audio_.get(), pcm, nullptr) < 0) return Fail("the PCM encoder refused");
            audioStream_ = avformat_new_stream(format_.get(), nullptr);
            if (!audioStream_ || avcodec_parameters_from_context(audioStream_->codecpar, audio_.get()) < 0)
                return Fail("cannot add the sound stream");
            audioStream_->time_base = audio_->time_base;
        }

        picture_.reset(av_frame_alloc());
        sound_.reset(av_frame_alloc());
        packet_.reset(av_packet_alloc());
        if (!picture_ || !sound_ || !packet_) return Fail("out of memory");
        picture_->format = AV_PIX_FMT_YUV420P;
        picture_->width = width;
        picture_->height = height;
        if (av_frame_get_buffer(picture_.get(), 0) < 0) return Fail("out of memory");
        // RGB32 is a 32-bit value in host order, 0xAARRGGBB, which is how the pictures are drawn.
        // The size stays the same; only the colours are converted.
        toYuv_.reset(sws_getContext(width, height, AV_PIX_FMT_RGB32, width, height, AV_PIX_FMT_YUV420P,
                                    SWS_BILINEAR | SWS_ACCURATE_RND | SWS_BITEXACT, nullptr, nullptr, nullptr));
        if (!toYuv_) return Fail("no colour converter");

        // Creating the file empties one already there, so from here on a failure has to remove it;
        // opened_ tells Discard so.
        if (avio_open(&format_->pb, path_.c_str(), AVIO_FLAG_WRITE) < 0) return Fail("cannot create the file");
        opened_ = true;
        if (avformat_write_header(format_.get(), nullptr) < 0) return Fail("cannot write the header");
        return true;
    }

    bool Picture(int index, std::span<const uint32_t> argb) {
        // The encoder may still hold a reference to the last picture's buffer; writing into it
        // directly could change a picture already handed over.
        if (av_frame_make_writable(picture_.get()) < 0) return Fail("out of memory");
        const uint8_t* planes[4] = {reinterpret_cast<const uint8_t*>(argb.data()), nullptr, nullptr, nullptr};
        const int strides[4] = {video_->width * 4, 0, 0, 0};
        sws_scale(toYuv_.get(), planes, strides, 0, video_->height, picture_->data, picture_->linesize);
        picture_->pts = index;
        // With a fixed quantiser the encoder reads the quality from each frame, so setting it on
        // the codec alone is not enough.
        picture_->quality = video_->global_quality;
        return Encode(video_.get(), videoStream_, picture_.get()) || Fail("cannot encode a picture");
    }

    bool Sound(int64_t firstSample, std::span<const int16_t> samples) {
        if (samples.empty()) return true;
        // Chunks differ in length from picture to picture, so the frame is emptied and given a new
        // buffer each time.
        av_frame_unref(sound_.get());
        sound_->format = AV_SAMPLE_FMT_S16;
        sound_->sample_rate = SoundRate;
        sound_->nb_samples = static_cast<int>(samples.size());
        av_channel_layout_default(&sound_->ch_layout, 1);
        if (av_frame_get_buffer(sound_.get(), 0) < 0) return Fail("out of memory");
        std::copy(samples.begin(), samples.end(), reinterpret_cast<int16_t*>(sound_->data[0]));
        sound_->pts = firstSample;
        return Encode(audio_.get(), audioStream_, sound_.get()) || Fail("cannot encode the sound");
    }

    // The encoders are drained before the trailer, since no packet may follow it. Closing is
    // checked too: buffered bytes may fail to reach the disk only then.
    bool Finish() {
        if (!Encode(video_.get(), videoStream_, nullptr)) return Fail("cannot finish the pictures");
        if (audio_ && !Encode(audio_.get(), audioStream_, nullptr)) return Fail("cannot finish the sound");
        if (av_write_trailer(format_.get()) < 0) return Fail("cannot write the index");
        if (avio_closep(&format_->pb) < 0) return Fail("cannot close the file");
        return true;
    }

    // Whatever a failure left behind is removed: a half movie is worse than none.
    void Discard() {
        if (!opened_) return;
        format_.reset();
        std::error_code ec;
        std::filesystem::remove(path_, ec);
    }

  private:
    // Sends one frame and writes every packet the encoder has ready; a null frame drains it for
    // good. EAGAIN (wants more input) and EOF (drained) both mean success. Writing a packet takes
    // over its contents and leaves it blank, so the one packet_ serves every round.
    bool Encode(AVCodecContext* codec, AVStream* stream, const AVFrame* frame) {
        if (avcodec_send_frame(codec, frame) < 0) return false;
        for (;;) {
            const int got = avcodec_receive_packet(codec, packet_.get());
            if (got == AVERROR(EAGAIN) || got == AVERROR_EOF) return true;
            if (got < 0) return false;
            av_packet_rescale_ts(packet_.get(), codec->time_base, stream->time_base);
            packet_->stream_index = stream->index;
            if (av_interleaved_write_frame(format_.get(), packet_.get()) < 0) return false;
        }
    }

    std::string path_;
    OutputFormatHandle format_;
    CodecContextHandle video_;
    CodecContextHandle audio_;
    // Both streams belong to format_ and go with it.
    AVStream* videoStream_ = nullptr;
    AVStream* audioStream_ = nullptr;
    FrameHandle picture_;
    FrameHandle sound_;
    PacketHandle packet_;
    SwsHandle toYuv_;
    bool opened_ = false;
};

}  // namespace

bool WriteMovie(const std::string& path, int width, int height, int fps, int frameCount,
                const DrawMovieFrame& drawFrame, std::span<const int16_t> mono22050) {
    QuietFfmpegLog();
    MovieMuxer muxer(path);
    // Even sizes because YUV420P keeps one colour sample for each 2 x 2 pixels.
    if (width < 16 || height < 16 || width > 4096 || height > 4096 || width % 2 || height % 2)
        return muxer.Fail("the size must be even and from 16 to 4096");
    if (fps < 1 || fps > 60 || frameCount < 1) return muxer.Fail("needs 1 to 60 frames a second and a frame");

    const bool withSound = !mono22050.empty();
    bool ok = muxer.Start(width, height, fps, withSound);
    std::vector<uint32_t> argb(static_cast<size_t>(width) * height);
    std::vector<int16_t> chunk;
    for (int frame = 0; ok && frame < frameCount; ++frame) {
        if (withSound) {
            // The sound of each picture goes next to it, so that a reader
            // finds both together.
            const int64_t first = int64_t{frame} * SoundRate / fps;
            // The end is computed just as the next picture's start, so rounding leaves no gap and
            // never adds up. At 60 pictures a second, picture 0 gets samples 0 to 366 and picture
            // 1 gets 367 to 734. In 32 bits the product would overflow from picture 97,392.
            const int64_t end = int64_t{frame + 1} * SoundRate / fps;
            // Starts as silence, which stays wherever the given sound has run out.
            chunk.assign(static_cast<size_t>(end - first), 0);
            for (int64_t s = first; s < end && s < static_cast<int64_t>(mono22050.size()); ++s)
                chunk[static_cast<size_t>(s - first)] = mono22050[static_cast<size_t>(s)];
            ok = muxer.Sound(first, chunk);
        }
        // Opaque black again each time, so nothing of the last picture shows through; without a
        // drawFrame the pictures stay black.
        std::fill(argb.begin(), argb.end(), 0xFF000000u);
        if (ok && drawFrame) drawFrame(frame, argb);
        ok = ok && muxer.Picture(frame, argb);
    }
    ok = ok && muxer.Finish();
    if (!ok) muxer.Discard();
    return ok;
}

}  // namespace os
