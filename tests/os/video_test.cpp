/*
 * Follows movies from writing to display, with small test movies written to a temporary folder and
 * read back. Playback tests open a movie, play or seek it, and call Poll after each change of the
 * fake clock before they read position, picture or Done. Frames are told apart by their colours,
 * compared with a tolerance. Other tests patch header fields or cut the file, and expect playback
 * to end where the pictures do. The rest check the decoded sound, when an audio device is opened,
 * and how frames reach a display and leave it.
 */
#include "os/video.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <string_view>

#include "os/clock.h"
#include "os/display_rgb.h"
#include "os/movie_writer.h"
#include "os/video_decoder.h"
#include "tests/support/test_movies.h"

namespace {

using testing_support::FrameColour;
using testing_support::NearColour;
using testing_support::ReadAll;
using testing_support::TempDir;
using testing_support::TestMovie;
using testing_support::WriteTestMovie;

// Sound is turned off before Play, which is when an audio device would be opened, so these tests
// depend on the fake clock alone. A failed open comes back as null for the caller to assert on.
std::unique_ptr<os::Video> OpenSilent(const std::string& path) {
    auto video = os::Video::Open(path);
    if (video) video->EnableSound(false);
    return video;
}

TEST(MovieFile, ReportsTheSizeRateLengthAndSoundItWasWrittenWith) {
    TempDir dir;
    struct Case {
        TestMovie movie;
        uint32_t durationMs;
    };
    // The movie's braces hold width, height, frames a second, frame count and sound. The duration
    // is frames * 1000 / fps: 7 frames at 25 a second make 280 ms.
    for (auto [movie, durationMs] : std::to_array<Case>({
             {{64, 48, 10, 10, true}, 1000},
             {{32, 16, 25, 7, false}, 280},
             {{320, 240, 15, 4, true}, 267},  // 266.7 ms, rounded up to whole milliseconds
         })) {
        const std::string path = dir.PathOf("m.avi");
        ASSERT_TRUE(WriteTestMovie(path, movie));
        // Starts as a failure, so None afterwards shows that a successful open sets it.
        os::VideoError error = os::VideoError::CannotOpen;
        auto video = os::Video::Open(path, &error);
        ASSERT_TRUE(video) << movie.width;
        EXPECT_EQ(error, os::VideoError::None);
        const os::VideoInfo info = video->Info();
        EXPECT_EQ(info.width, movie.width);
        EXPECT_EQ(info.height, movie.height);
        EXPECT_EQ(info.rateNum, movie.fps);
        EXPECT_EQ(info.rateDen, 1);
        EXPECT_EQ(info.frameCount, movie.frames);
        EXPECT_EQ(info.durationMs, durationMs);
        EXPECT_EQ(info.hasSound, movie.sound);
        EXPECT_EQ(video->Length(), movie.frames);
    }
}

TEST(MovieFile, TheSameInputGivesTheSameBytes) {
    TempDir dir;
    ASSERT_TRUE(WriteTestMovie(dir.PathOf("a.avi")));
    ASSERT_TRUE(WriteTestMovie(dir.PathOf("b.avi")));
    // One frame fewer than the default ten, to show that the bytes do depend on the input.
    ASSERT_TRUE(WriteTestMovie(dir.PathOf("c.avi"), {.frames = 9}));
    const auto a = ReadAll(dir.PathOf("a.avi"));
    // Two files that both read back empty would compare equal, so that is ruled out first.
    EXPECT_FALSE(a.empty());
    EXPECT_EQ(a, ReadAll(dir.PathOf("b.avi")));
    EXPECT_NE(a, ReadAll(dir.PathOf("c.avi")));
}

TEST(MovieFile, SizesAndRatesTheEncoderCannotTakeLeaveNoFile) {
    TempDir dir;
    struct Case {
        int width, height, fps, frames;
    };
    for (auto [width, height, fps, frames] : std::to_array<Case>({
             {63, 48, 10, 10},  // odd width
             {64, 8, 10, 10},   // too small
             {64, 48, 0, 10},
             {64, 48, 10, 0},
         })) {
        // The rows can share one path because a refused movie leaves nothing there for the next
        // row to find.
        const std::string path = dir.PathOf("bad.avi");
        EXPECT_FALSE(os::WriteMovie(path, width, height, fps, frames, nullptr, {})) << width << "x" << height;
        EXPECT_FALSE(std::filesystem::exists(path));
    }
    // A missing folder is a failure too; the writer does not create it.
    EXPECT_FALSE(os::WriteMovie(dir.PathOf("no/such/folder/m.avi"), 64, 48, 10, 2, nullptr, {}));
}

TEST(MovieFile, PicturesComeBackNearTheColoursDrawn) {
    TempDir dir;
    ASSERT_TRUE(WriteTestMovie(dir.PathOf("m.avi")));
    os::FakeClock clock;
    auto video = OpenSilent(dir.PathOf("m.avi"));
    ASSERT_TRUE(video);
    video->Play();
    for (int frame = 0; frame < 5; ++frame) {
        // At 10 frames a second, frame n falls due at n * 100 ms.
        clock.Set(static_cast<uint32_t>(frame * 100));
        video->Poll();
        ASSERT_EQ(video->ShownFrame(), frame);
        ASSERT_EQ(video->PictureWidth(), 64);
        ASSERT_EQ(video->PictureHeight(), 48);
        const auto picture = video->Picture();
        // Samples the first pixel, the one at row 24, column 32 (1536 + 32), and the last, so a
        // picture filled only at its start does not pass.
        for (size_t at : {size_t{0}, picture.size() / 2 + 32, picture.size() - 1})
            EXPECT_TRUE(NearColour(picture[at], FrameColour(frame)))
                << "frame " << frame << " pixel " << at << " " << std::hex << picture[at];
        // The top byte is alpha, which has to be fully opaque whatever the encoding did to the
        // colour.
        EXPECT_EQ(picture[0] >> 24, 0xFFu);
    }
}

TEST(MovieFile, PicturesAreScaledIntoTheTargetTheRightWayRound) {
    TempDir dir;
    const std::string path = dir.PathOf("q.avi");
    constexpr uint32_t quadrant[4] = {0xFFE02020, 0xFF20E020, 0xFF2020E0, 0xFFF0F0F0};
    ASSERT_TRUE(os::WriteMovie(path, 32, 16, 10, 2,
                               [&](int, std::span<uint32_t> argb) {
                                   // The lower half adds 2 to the index and the right half 1, so
                                   // (20, 10) takes quadrant[3].
                                   for (int y = 0; y < 16; ++y)
                                       for (int x = 0; x < 32; ++x)
                                           argb[y * 32 + x] = quadrant[(y >= 8) * 2 + (x >= 16)];
                               },
                               {}));
    auto video = OpenSilent(path);
    ASSERT_TRUE(video);
    // The target is 138 - 10 = 128 wide and 84 - 20 = 64 high, four times the movie each way. No
    // display is given, so the scaled picture is read from the video itself.
    video->SetOutput(nullptr, os::Rect{10, 20, 138, 84});
    // Polling is enough to bring up the first picture; the movie has not been played.
    video->Poll();
    ASSERT_EQ(video->PictureWidth(), 128);
    ASSERT_EQ(video->PictureHeight(), 64);
    const auto picture = video->Picture();
    ASSERT_EQ(picture.size(), 128u * 64u);
    struct Case {
        int x, y;
        uint32_t want;
    };
    // After scaling, the seams lie at x = 64 and y = 32. These points are well away from them, so
    // no blending with a neighbour is expected, while a flipped or mirrored picture would show
    // another quadrant's colour.
    for (auto [x, y, want] : std::to_array<Case>(
             {{20, 10, quadrant[0]}, {108, 10, quadrant[1]}, {20, 54, quadrant[2]}, {108, 54, quadrant[3]}}))
        EXPECT_TRUE(NearColour(picture[y * 128 + x], want, 24))
            << x << "," << y << " " << std::hex << picture[y * 128 + x];
}

TEST(MovieClock, ShowsTheFrameDueAndEndsOnTime) {
    TempDir dir;
    ASSERT_TRUE(WriteTestMovie(dir.PathOf("m.avi")));
    os::FakeClock clock(5000);  // the clock does not start at zero
    auto video = OpenSilent(dir.PathOf("m.avi"));
    ASSERT_TRUE(video);
    video->Play();
    struct Case {
        uint32_t ms;
        int64_t shown, position;
        bool done;
    };
    // Position is the elapsed time / 100, rounded down and stopped at 10. That is one past the
    // last frame and is what makes the movie done, while the shown frame stays at 9 so that the
    // last picture remains up.
    for (auto [ms, shown, position, done] : std::to_array<Case>({
             {0, 0, 0, false},
             {99, 0, 0, false},
             {100, 1, 1, false},
             {450, 4, 4, false},  // a late poll skips pictures
             {999, 9, 9, false},
             {1000, 9, 10, true},
             {9000, 9, 10, true},
         })) {
        // Movie time counts from Play, which was called at 5000, so each row is offset by that.
        clock.Set(5000 + ms);
        video->Poll();
        EXPECT_EQ(video->ShownFrame(), shown) << ms;
        EXPECT_EQ(video->Position(), position) << ms;
        EXPECT_EQ(video->Done(), done) << ms;
    }
    EXPECT_FALSE(video->Running());
}

TEST(MovieClock, PauseFreezesThePictureAndPlayGoesOnFromThere) {
    TempDir dir;
    ASSERT_TRUE(WriteTestMovie(dir.PathOf("m.avi")));
    os::FakeClock clock;
    auto video = OpenSilent(dir.PathOf("m.avi"));
    ASSERT_TRUE(video);
    video->Play();
    // Pausing here is 50 ms into frame 3, and those 50 ms have to survive the pause.
    clock.Set(350);
    video->Poll();
    video->Pause();
    clock.Set(5000);
    video->Poll();
    EXPECT_EQ(video->Position(), 3);
    EXPECT_EQ(video->ShownFrame(), 3);
    video->Play();
    // 350 ms before the pause and 349 after it make 699, still frame 6. At 5650 the sum is exactly
    // 1000, the end; a resume from the start of frame 3 would have got to 950 and not be done.
    clock.Set(5349);
    video->Poll();
    EXPECT_EQ(video->ShownFrame(), 6);
    EXPECT_FALSE(video->Done());
    clock.Set(5650);
    video->Poll();
    EXPECT_TRUE(video->Done());
}

TEST(MovieClock, RewindGoesBackToTheStartStoppedAndPlaysAgain) {
    TempDir dir;
    ASSERT_TRUE(WriteTestMovie(dir.PathOf("m.avi")));
    os::FakeClock clock;
    auto video = OpenSilent(dir.PathOf("m.avi"));
    ASSERT_TRUE(video);
    video->Play();
    clock.Set(2000);
    video->Poll();
    ASSERT_TRUE(video->Done());
    video->Play();  // at the end Play alone changes nothing
    clock.Set(2500);
    video->Poll();
    EXPECT_TRUE(video->Done());

    video->Rewind();
    // Time that passes while stopped does not count. The next Play is at 4000, so 4720 is 720 ms
    // in, which is frame 7, and 5000 is the end.
    clock.Set(4000);
    video->Poll();
    EXPECT_EQ(video->Position(), 0);
    EXPECT_EQ(video->ShownFrame(), 0);
    // The frame number could be reset without decoding anything, so the colour shows that the
    // picture really went back.
    EXPECT_TRUE(NearColour(video->Picture()[0], FrameColour(0)));
    video->Play();
    clock.Set(4720);
    video->Poll();
    EXPECT_EQ(video->ShownFrame(), 7);
    EXPECT_TRUE(NearColour(video->Picture()[0], FrameColour(7)));
    clock.Set(5000);
    video->Poll();
    EXPECT_TRUE(video->Done());
}

TEST(MovieClock, SeekingShowsTheFrameAskedForWithinTheMovie) {
    TempDir dir;
    ASSERT_TRUE(WriteTestMovie(dir.PathOf("m.avi")));
    os::FakeClock clock;
    auto video = OpenSilent(dir.PathOf("m.avi"));
    ASSERT_TRUE(video);
    struct Case {
        int64_t to, position, shown;
    };
    // Targets are held within 0 and 10, where 10 is the end: 99 gives position 10 with frame 9
    // still shown. The rows share one video and each starts where the last one left it, so 2 after
    // 7 and 3 after the end both go backwards.
    for (auto [to, position, shown] : std::to_array<Case>({{7, 7, 7},
                                                           {2, 2, 2},  // backwards reads from the start again
                                                           {-4, 0, 0},
                                                           {99, 10, 9},
                                                           {3, 3, 3}})) {
        video->SeekFrame(to);
        video->Poll();
        EXPECT_EQ(video->Position(), position) << to;
        EXPECT_EQ(video->ShownFrame(), shown) << to;
        EXPECT_TRUE(NearColour(video->Picture()[0], FrameColour(static_cast<int>(shown)))) << to;
        // Seeking moves a stopped movie without starting it.
        EXPECT_FALSE(video->Running());
    }
    // The movie counts as done at once, before any Poll.
    video->SeekEnd();
    EXPECT_TRUE(video->Done());
}

// Builds a well-formed sound file that has no pictures: 44 bytes of header, then 2205 silent
// 16-bit mono samples, which are 100 ms at 22050 Hz.
std::vector<uint8_t> WaveFile() {
    std::vector<uint8_t> bytes;
    auto put = [&](std::string_view s) { bytes.insert(bytes.end(), s.begin(), s.end()); };
    auto word = [&](uint32_t v, int size) {
        // RIFF numbers are stored low byte first, whatever the machine's own order.
        for (int i = 0; i < size; ++i) bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    const uint32_t dataBytes = 4410;
    // The RIFF size leaves out its own tag and size field, 8 bytes, so it is 44 - 8 = 36 plus the
    // data. After the format chunk's size of 16 come format 1, plain PCM, and one channel.
    put("RIFF"), word(36 + dataBytes, 4), put("WAVEfmt "), word(16, 4), word(1, 2), word(1, 2);
    // 44100 is the bytes a second, 22050 * 2; then come 2 bytes a frame and 16 bits a sample.
    word(22050, 4), word(44100, 4), word(2, 2), word(16, 2), put("data"), word(dataBytes, 4);
    bytes.resize(bytes.size() + dataBytes, 0);
    return bytes;
}

TEST(MovieFile, FilesThatCannotBePlayedAreRefusedWithTheReason) {
    TempDir dir;
    ASSERT_TRUE(WriteTestMovie(dir.PathOf("good.avi")));
    const auto good = ReadAll(dir.PathOf("good.avi"));
    ASSERT_GT(good.size(), 6000u);
    std::vector<uint8_t> noise(3000);
    // A fixed formula rather than random numbers, so a failure can be repeated with the same
    // bytes.
    for (size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<uint8_t>(i * 7919 % 251);

    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        os::VideoError want;
    };
    // The reasons mark how far opening got: CannotOpen when no usable container is found, NoVideo
    // when it holds no picture stream, and BadFormat when the picture stream names a codec that
    // cannot be decoded.
    std::vector<Case> cases = {
        {"empty.avi", {}, os::VideoError::CannotOpen},
        {"noise.avi", noise, os::VideoError::CannotOpen},
        {"header.avi", std::vector<uint8_t>(good.begin(), good.begin() + 200), os::VideoError::CannotOpen},
        {"sound.wav", WaveFile(), os::VideoError::NoVideo},
        {"codec.avi", testing_support::Replaced(good, "FMP4", "ZZZZ"), os::VideoError::BadFormat},
    };
    for (const Case& c : cases) {
        const std::string path = dir.Write(c.name, c.bytes);
        // Starts as None, so the reason compared below must have been set by the failed open.
        os::VideoError error = os::VideoError::None;
        EXPECT_FALSE(os::Video::Open(path, &error)) << c.name;
        EXPECT_EQ(error, c.want) << c.name;
    }
    os::VideoError error = os::VideoError::None;
    EXPECT_FALSE(os::Video::Open(dir.PathOf("missing.avi"), &error));
    EXPECT_EQ(error, os::VideoError::CannotOpen);
    EXPECT_FALSE(os::Video::Open(dir.Prefix(), &error));  // a folder
    EXPECT_EQ(error, os::VideoError::CannotOpen);
}

TEST(MovieFile, AMovieCutShortEndsWhereItsPicturesDo) {
    TempDir dir;
    ASSERT_TRUE(WriteTestMovie(dir.PathOf("good.avi")));
    const auto good = ReadAll(dir.PathOf("good.avi"));
    // 60% keeps the header and some of the pictures. Multiplying before dividing loses less than
    // one byte to rounding.
    const auto cut = good.begin() + static_cast<ptrdiff_t>(good.size() * 6 / 10);
    const std::string path = dir.Write("cut.avi", std::vector<uint8_t>(good.begin(), cut));
    os::FakeClock clock;
    auto video = OpenSilent(path);
    ASSERT_TRUE(video);
    EXPECT_EQ(video->Length(), 10);  // what the header claims
    video->Play();
    // 2000 ms is past even the 1000 ms that the header claims, so this one Poll has to run into
    // the cut. The length is then lowered to the pictures found, and Info has to report the same
    // number.
    clock.Set(2000);
    video->Poll();
    EXPECT_TRUE(video->Done());
    EXPECT_GT(video->Length(), 0);
    EXPECT_LT(video->Length(), 10);
    EXPECT_EQ(video->ShownFrame(), video->Length() - 1);
    EXPECT_EQ(video->Info().frameCount, video->Length());
}

// Overwrites four bytes in place, low byte first as AVI stores them. It does not check the range,
// so the caller has to know that at + 4 is within the vector.
void PutWord(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
    for (size_t i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

// Where the header of the movie's first stream of `type` ("vids", "auds")
// starts (at its "strh"), or npos.
size_t StreamHeader(const std::vector<uint8_t>& bytes, std::string_view type) {
    const std::string_view tag = "strh";
    // A match counts when 64 bytes remain from it, 8 of tag and size and 56 of header, so the
    // fields patched later are in range. The stream type comes straight after tag and size, at +
    // 8. After a match of the wrong type the search goes on one byte further.
    for (auto at = bytes.begin(); (at = std::search(at, bytes.end(), tag.begin(), tag.end())) != bytes.end(); ++at)
        if (bytes.end() - at >= 64 && std::equal(type.begin(), type.end(), at + 8))
            return static_cast<size_t>(at - bytes.begin());
    return std::string::npos;
}

// The movie with the rate (`rate` / `scale` pictures a second) and length
// its picture stream's header claims replaced.
std::vector<uint8_t> WithStreamClaims(std::vector<uint8_t> bytes, uint32_t scale, uint32_t rate, uint32_t length) {
    // The movie is taken by value, so the caller can patch the same original again for its next
    // case. An empty result means that no picture stream was found, and callers assert against it.
    const size_t at = StreamHeader(bytes, "vids");
    if (at == std::string::npos) return {};
    // The offsets count from the tag, 8 bytes before the header's own fields. The field at + 36,
    // between rate and length, is left as it was.
    PutWord(bytes, at + 28, scale), PutWord(bytes, at + 32, rate), PutWord(bytes, at + 40, length);
    return bytes;
}

// The movie with the samples a second its sound's format claims replaced.
std::vector<uint8_t> WithSoundRate(std::vector<uint8_t> bytes, uint32_t rate) {
    const size_t at = StreamHeader(bytes, "auds");
    if (at == std::string::npos) return {};
    // The format chunk follows the header: "strf", its size, then the format
    // tag, the channels and the rate.
    const size_t format = at + 8 + (bytes[at + 4] | bytes[at + 5] << 8);
    // The rate fills bytes 12 to 15 of the chunk, so 16 have to remain. With a 56-byte stream
    // header the format chunk starts 64 bytes after that header's tag.
    if (format + 16 > bytes.size() || !std::equal(bytes.begin() + static_cast<ptrdiff_t>(format),
                                                  bytes.begin() + static_cast<ptrdiff_t>(format) + 4, "strf"))
        return {};
    PutWord(bytes, format + 12, rate);
    return bytes;
}

TEST(MovieFile, AbsurdRatesAndLengthsStillEndWhereThePicturesDo) {
    TempDir dir;
    ASSERT_TRUE(WriteTestMovie(dir.PathOf("good.avi"), {.sound = false}));
    const auto good = ReadAll(dir.PathOf("good.avi"));
    struct Case {
        const char* name;
        uint32_t scale, rate, length;
    };
    // Pictures a second are rate / scale: about 1 in the first two rows, one in 2147483647 seconds
    // in the third and about 42.7 in the last. Terms this large overflow 32 bits as soon as they
    // are multiplied by 1000 for milliseconds, and two of the lengths lie far beyond the ten
    // pictures in the file.
    for (const Case& c : std::to_array<Case>({
             {"one a second in large terms", 0x7FFFFFFE, 0x7FFFFFFF, 10},
             {"a length past any movie", 0x7FFFFFFE, 0x7FFFFFFF, 0xFFFFFFF0},
             {"one a lifetime", 0x7FFFFFFF, 1, 0xFFFFFFFF},
             {"a fast rate in large terms", 50331393, 0x7FFFFFFF, 10},
         })) {
        const auto bytes = WithStreamClaims(good, c.scale, c.rate, c.length);
        ASSERT_FALSE(bytes.empty());
        os::FakeClock clock;
        auto video = OpenSilent(dir.Write("claims.avi", bytes));
        ASSERT_TRUE(video) << c.name;
        const os::VideoInfo info = video->Info();
        // Whatever the header says, both terms have to be positive, so either can be a divisor,
        // and the rate at most 1000 pictures a second.
        EXPECT_TRUE(info.rateNum > 0 && info.rateDen > 0 && info.rateNum <= 1000 * info.rateDen) << c.name;
        // Going to the end has to find the ten real pictures, whatever length was claimed.
        video->SeekEnd();
        video->Poll();
        EXPECT_EQ(video->Length(), 10) << c.name;
        EXPECT_TRUE(video->Done()) << c.name;
        EXPECT_EQ(video->ShownFrame(), 9) << c.name;
        video->Rewind();
        video->Poll();
        EXPECT_EQ(video->Position(), 0) << c.name;
        EXPECT_EQ(video->ShownFrame(), 0) << c.name;
        video->Play();
        // How far 100 ms reaches depends on the rate: still frame 0 at one a second, frame 4 at
        // 42.7. So the checks are for bounds and not for an exact frame.
        clock.Advance(100);
        video->Poll();
        EXPECT_LE(video->Position(), video->Length()) << c.name;
        EXPECT_GE(video->ShownFrame(), 0) << c.name;
    }
}

// What the decoder hands on, collected.
struct CollectedSound {
    std::vector<int16_t> samples;
    // Stays -1 when no sound arrives, which keeps that apart from sound that starts at 0.
    int64_t firstMs = -1;
};

CollectedSound DecodeAllSound(const std::string& path, int rate, int channels) {
    // Declared before the decoder because the sound callback refers to it, so it outlives the
    // decoder. If the movie does not open, it is returned empty.
    CollectedSound out;
    os::VideoError error;
    auto decoder = os::VideoDecoder::Open(path, error);
    if (!decoder) return out;
    decoder->SetSoundOutput(rate, channels, [&](std::span<const int16_t> samples, int64_t startMs) {
        if (out.firstMs < 0) out.firstMs = startMs;
        out.samples.insert(out.samples.end(), samples.begin(), samples.end());
    });
    // The largest time there is asks both calls to go on to the end of the file, so that no sound
    // is left unread.
    decoder->AdvanceTo(std::numeric_limits<int64_t>::max());
    decoder->ReadSoundAhead(std::numeric_limits<int64_t>::max());
    return out;
}

TEST(MovieSound, ComesBackAsItWasWritten) {
    TempDir dir;
    const TestMovie movie;
    ASSERT_TRUE(WriteTestMovie(dir.PathOf("m.avi"), movie));
    const auto written = testing_support::TestSound(movie);

    // The rate and channel count are those of the file, so nothing is resampled and the samples
    // have to match exactly.
    const CollectedSound same = DecodeAllSound(dir.PathOf("m.avi"), 22050, 1);
    EXPECT_EQ(same.firstMs, 0);
    EXPECT_EQ(same.samples, written);

    // Resampled for a stereo device at twice the rate: both sides alike,
    // twice as many samples a side, give or take the filter's edge.
    const CollectedSound stereo = DecodeAllSound(dir.PathOf("m.avi"), 44100, 2);
    ASSERT_EQ(stereo.samples.size() % 2, 0u);
    // Twice the rate and twice the channels make four values for each one written. The 64 allowed
    // either way are 32 stereo frames.
    EXPECT_NEAR(static_cast<double>(stereo.samples.size()), 4.0 * static_cast<double>(written.size()), 64.0);
    for (size_t i = 0; i < stereo.samples.size(); i += 2) ASSERT_EQ(stereo.samples[i], stereo.samples[i + 1]) << i;
}

TEST(MovieSound, TheDeviceOpensAtTheFirstPlayAndOnlyWhenWanted) {
    // SDL's dummy driver plays into nothing at the pace of a real device.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    TempDir dir;
    ASSERT_TRUE(WriteTestMovie(dir.PathOf("loud.avi")));
    ASSERT_TRUE(WriteTestMovie(dir.PathOf("quiet.avi"), {.sound = false}));
    os::FakeClock clock;

    auto loud = os::Video::Open(dir.PathOf("loud.avi"));
    ASSERT_TRUE(loud);
    EXPECT_FALSE(loud->SoundOpen());
    loud->Play();
    EXPECT_TRUE(loud->SoundOpen());
    // The fake clock jumps a whole second while the dummy device plays in real time, so the sound
    // has hardly begun when the movie has to be done.
    clock.Set(1000);
    loud->Poll();
    EXPECT_TRUE(loud->Done());  // the sound does not hold the movie up

    auto muted = os::Video::Open(dir.PathOf("loud.avi"));
    // Has to come before Play, which would otherwise open the device.
    muted->EnableSound(false);
    muted->Play();
    EXPECT_FALSE(muted->SoundOpen());

    // Sound is left on here, but without a sound track there is nothing to open a device for.
    auto quiet = os::Video::Open(dir.PathOf("quiet.avi"));
    quiet->Play();
    EXPECT_FALSE(quiet->SoundOpen());
}

TEST(MovieSound, ARateNoDeviceCouldTakeLeavesTheMovieSilent) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    TempDir dir;
    ASSERT_TRUE(WriteTestMovie(dir.PathOf("good.avi")));
    const auto good = ReadAll(dir.PathOf("good.avi"));
    // Resampled to a device, one would swell each packet a thousandfold,
    // the other would cost seconds and gigabytes of filter.
    for (uint32_t rate : {1u, 1445068801u}) {
        const auto bytes = WithSoundRate(good, rate);
        ASSERT_FALSE(bytes.empty());
        os::FakeClock clock;
        auto video = os::Video::Open(dir.Write("rate.avi", bytes));
        ASSERT_TRUE(video) << rate;
        // The movie opens all the same and reports no sound, and Play then opens no device. The
        // pictures keep their timing, as the checks at 1000 ms show.
        EXPECT_FALSE(video->Info().hasSound) << rate;
        video->Play();
        EXPECT_FALSE(video->SoundOpen()) << rate;
        clock.Set(1000);
        video->Poll();
        EXPECT_TRUE(video->Done()) << rate;
        EXPECT_EQ(video->ShownFrame(), 9) << rate;
    }
}

TEST(MovieOutput, FramesGoOverTheDisplayUntilTheMovieCloses) {
    TempDir dir;
    ASSERT_TRUE(WriteTestMovie(dir.PathOf("m.avi")));
    auto display = os::Display::Create(nullptr);
    ASSERT_TRUE(display->SetDisplayMode(640, 480, 8));
    auto primary = display->CreatePrimarySurface();
    os::FakeClock clock;
    auto video = OpenSilent(dir.PathOf("m.avi"));
    ASSERT_TRUE(video);
    const os::Rect target{120, 90, 520, 390};
    video->SetOutput(display.get(), target);
    // Counted after the set-up, so the differences below come from the movie's own polls.
    const uint32_t presents = display->PresentCount();
    video->Play();
    video->Poll();
    const os::RgbFrame* shown = os::ShownRgbFrame(*display);
    ASSERT_TRUE(shown);
    EXPECT_EQ(display->PresentCount(), presents + 1);
    // The frame has the target's size, 520 - 120 by 390 - 90, and not the movie's 64 by 48.
    EXPECT_EQ(shown->width, 400);
    EXPECT_EQ(shown->height, 300);
    EXPECT_EQ(shown->target.left, 120);
    EXPECT_EQ(shown->target.bottom, 390);
    // Row 200, column 200; rows are 400 pixels long.
    EXPECT_TRUE(NearColour(shown->argb[200 * 400 + 200], FrameColour(0)));

    // Polling again within the same frame presents nothing new.
    clock.Set(50);
    video->Poll();
    EXPECT_EQ(display->PresentCount(), presents + 1);
    clock.Set(100);
    video->Poll();
    EXPECT_EQ(display->PresentCount(), presents + 2);
    // Looked up afresh, since the poll has presented another frame since the first lookup.
    EXPECT_TRUE(NearColour(os::ShownRgbFrame(*display)->argb[0], FrameColour(1)));

    // The display outlives the video here, so closing has to take the frame off it; otherwise the
    // last picture would stay up.
    video.reset();
    EXPECT_FALSE(os::ShownRgbFrame(*display));
}

TEST(RgbFrame, BelongsToItsDisplayAndRefusesPicturesShortOfTheirSize) {
    auto one = os::Display::Create(nullptr);
    auto other = os::Display::Create(nullptr);
    // Twelve pixels, exactly enough for 4 by 3.
    const std::vector<uint32_t> picture(4 * 3, 0xFF102030);
    struct Case {
        int width, height;
        os::Rect target;
        bool shown;
    };
    for (auto [width, height, target, shown] : std::to_array<Case>({
             {4, 3, {0, 0, 8, 6}, true},
             {5, 3, {0, 0, 8, 6}, false},  // 15 pixels asked of 12
             {4, 3, {8, 0, 8, 6}, false},  // no width
             {0, 3, {0, 0, 8, 6}, false},
         })) {
        // Without this the first row's frame would still be up, and the refusals after it would
        // look like successes.
        os::ClearRgbFrame(one.get());
        os::PresentRgbFrame(*one, picture, width, height, target);
        EXPECT_EQ(os::ShownRgbFrame(*one) != nullptr, shown) << width << " " << target.left;
    }
    os::PresentRgbFrame(*one, picture, 4, 3, {0, 0, 8, 6});
    EXPECT_FALSE(os::ShownRgbFrame(*other));
    os::ClearRgbFrame(other.get());  // not the one showing it
    EXPECT_TRUE(os::ShownRgbFrame(*one));
    os::ClearRgbFrame(one.get());
    EXPECT_FALSE(os::ShownRgbFrame(*one));
}

}  // namespace
