/*
 * Checks the sound layer's arithmetic first, then its two back-ends. The conversions are pure
 * functions and are compared with tables. The null device is timed with a fake clock, so its
 * playback is exact to the millisecond. The mixer runs through SDL in real time, so its tests
 * wait, and where levels matter they read peaks that a post-mix hook leaves in a shared atomic
 * pair. One table of formats is put to both back-ends, which have to take and refuse the same
 * ones.
 */
#include "os/sound.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

#include "os/clock.h"

namespace os {
namespace {

// The wanted values follow 128 * 10^(cb / 2000), rounded to nearest and held within 0 to 128: -200
// gives 128 * 0.794 = 101.7, so 102, and -2000 gives 12.8, so 13.
TEST(SoundConversion, CentibelsBecomeMixerAmplitude) {
    struct Case {
        int32_t centibels;
        int want;
    };
    for (auto [cb, want] : std::to_array<Case>({
             {0, 128},     // full
             {-200, 102},  // the options' first step down
             {-600, 64},   // -6 dB is half the amplitude
             {-1000, 40},
             {-2000, 13},
             {-3000, 4},
             {-10000, 0},  // silent
             {-25000, 0},  // quieter than silent is silent
             {500, 128},   // nothing is louder than full
         }))
        EXPECT_EQ(MixerVolumeFromCentibels(cb), want) << cb;
}

TEST(SoundConversion, LouderCentibelsNeverGiveLessVolume) {
    int previous = MixerVolumeFromCentibels(-10000);
    // Climbs from just above the silent end in tenths of a decibel and stops at the first drop.
    for (int32_t cb = -9990; cb <= 0; cb += 10) {
        const int v = MixerVolumeFromCentibels(cb);
        ASSERT_GE(v, previous) << cb;
        previous = v;
    }
}

// Angles run clockwise in degrees from straight ahead. Distance is 255 * (1 - r^-rolloff), where
// an r below one unit counts as one. For (2, 0, 1), atan2(2, 1) is 63 degrees and r is 2.236, so
// r^-0.25 is 0.818 and the distance 46. Height counts towards the depth: (3, -4, 1) gives atan2(3,
// sqrt(17)) = 36 degrees, not the 72 that x and z alone would give.
TEST(SoundConversion, ListenerRelativePositionBecomesAngleAndDistance) {
    struct Case {
        const char* where;
        float x, y, z, rolloff;
        MixerPosition want;
    };
    // The NaN row has to fall back to the centre before any conversion, since turning NaN into an
    // integer is undefined in C++.
    for (const auto& c : std::to_array<Case>({
             {"one unit ahead: centred, full", 0, 0, 1, 0.25f, {0, 0}},
             {"at the listener", 0, 0, 0, 0.25f, {0, 0}},
             {"right and ahead", 2, 0, 1, 0.25f, {63, 46}},
             {"left and ahead", -2, 0, 1, 0.25f, {297, 46}},
             {"hard right, within a unit", 1, 0, 0, 0.25f, {90, 0}},
             {"hard left, within a unit", -1, 0, 0, 0.25f, {270, 0}},
             {"behind", 0, 0, -3, 0.25f, {180, 61}},
             {"above: only farther", 0, 5, 1, 0.25f, {0, 85}},
             {"below and right", 3, -4, 1, 0.25f, {36, 85}},
             {"very far right", 1e9f, 0, 1, 0.25f, {90, 254}},
             {"no rolloff: distance is not heard", 100, 0, 1, 0.0f, {89, 0}},
             {"full rolloff fades faster", 100, 0, 1, 1.0f, {89, 252}},
             {"not a number: centred", NAN, 0, 1, 0.25f, {0, 0}},
         }))
        EXPECT_EQ(MixerPositionFromListener(c.x, c.y, c.z, c.rolloff), c.want)
            << c.where << ": got " << MixerPositionFromListener(c.x, c.y, c.z, c.rolloff).angle << "/"
            << MixerPositionFromListener(c.x, c.y, c.z, c.rolloff).distance;
}

// 16-bit mono samples of a square wave, the loudest shape for its amplitude.
std::vector<uint8_t> Square(size_t frames, int16_t amplitude) {
    std::vector<uint8_t> bytes(frames * 2);
    for (size_t i = 0; i < frames; ++i) {
        // The sign flips after 25 frames, so a cycle is 50 frames: 441 Hz at a rate of 22050.
        const int16_t v = (i / 25) % 2 ? amplitude : static_cast<int16_t>(-amplitude);
        std::memcpy(&bytes[2 * i], &v, 2);
    }
    return bytes;
}

using DeviceFactory = std::function<std::unique_ptr<SoundDevice>()>;

// What every back-end must refuse or take alike.
void ExpectFormatsJudgedAlike(SoundDevice& device) {
    // The cases take a prefix of these bytes, so none may ask for more than 400.
    const std::vector<uint8_t> bytes(400, 0x80);
    struct Case {
        const char* what;
        SoundFormat format;
        size_t bytes;
        bool takes;
    };
    // The braces hold channels, rate and bits. A frame is channels times bytes per sample, so
    // 16-bit stereo takes 4 bytes and refuses 3.
    for (const auto& c : std::to_array<Case>({
             {"16-bit mono", {1, 22050, 16}, 400, true},
             {"8-bit stereo at a low rate", {2, 8000, 8}, 400, true},
             {"one frame is enough", {2, 44100, 16}, 4, true},
             {"less than a frame", {2, 44100, 16}, 3, false},
             {"no samples", {1, 22050, 16}, 0, false},
             {"no channels", {0, 22050, 16}, 400, false},
             {"three channels", {3, 22050, 16}, 400, false},
             {"12-bit", {1, 22050, 12}, 400, false},
             {"rate 0", {1, 0, 16}, 400, false},
             {"a negative rate", {1, -22050, 16}, 400, false},
             {"an absurd rate", {1, 10'000'000, 16}, 400, false},
         }))
        EXPECT_EQ(device.CreateBuffer(c.format, std::span(bytes).first(c.bytes)) != nullptr, c.takes) << c.what;
}

TEST(NullSoundDevice, TakesTheFormatsAWavHolds) {
    auto device = CreateNullSoundDevice();
    ExpectFormatsJudgedAlike(*device);
}

TEST(NullSoundDevice, ABufferPlaysForItsLengthByTheClock) {
    FakeClock clock(1000);
    auto device = CreateNullSoundDevice();
    // 11025 frames at 22050 Hz: half a second.
    auto once = device->CreateBuffer({1, 22050, 16}, Square(11025, 1000));
    auto looped = device->CreateBuffer({1, 22050, 16}, Square(11025, 1000));
    ASSERT_TRUE(once && looped);
    EXPECT_FALSE(once->IsPlaying());
    ASSERT_TRUE(once->Play(false));
    ASSERT_TRUE(looped->Play(true));
    // The end is exclusive: the 500 ms sound still plays at 499 and has ended at 500 without a
    // Stop.
    clock.Advance(499);
    EXPECT_TRUE(once->IsPlaying());
    clock.Advance(1);
    EXPECT_FALSE(once->IsPlaying());
    clock.Advance(10'000);
    EXPECT_TRUE(looped->IsPlaying());
    looped->Stop();
    EXPECT_FALSE(looped->IsPlaying());
    // Playing again starts from the beginning.
    once->Play(false);
    // 300 ms lies inside a fresh play; had the first start time been kept, the sound would have
    // ended long ago.
    clock.Advance(300);
    EXPECT_TRUE(once->IsPlaying());
}

// The variable is cleared as soon as the device is open, so later tests in this process choose
// theirs without it.
TEST(SoundDeviceChoice, TheEnvironmentCanAskForTheNullDevice) {
    ::setenv("TOVAN_AUDIO", "null", 1);
    FakeClock clock;
    auto device = OpenSoundDevice();
    ::unsetenv("TOVAN_AUDIO");
    ASSERT_TRUE(device);
    // 100 bytes of 8-bit mono at 1000 Hz last 100 ms.
    auto buffer = device->CreateBuffer({1, 1000, 8}, std::vector<uint8_t>(100, 0x80));
    ASSERT_TRUE(buffer);
    buffer->Play(false);
    // Only the null device keeps time by the fake clock.
    clock.Advance(99);
    EXPECT_TRUE(buffer->IsPlaying());
    clock.Advance(1);
    EXPECT_FALSE(buffer->IsPlaying());
}

// --- the mixer, through SDL's dummy audio driver ------------------------------

// The loudest sample of each side of what the mixer sends to the device.
std::array<std::atomic<int>, 2> peaks;

// SDL calls this from its audio thread while the test sleeps, hence the atomics. It reads
// interleaved 16-bit stereo, 4 bytes a frame, and raises the stored peaks rather than replacing
// them, so one listening stretch can span several calls.
void SDLCALL MeasurePeaks(void*, Uint8* stream, int len) {
    const int frames = len / 4;
    int left = 0;
    int right = 0;
    for (int i = 0; i < frames; ++i) {
        int16_t l = 0;
        int16_t r = 0;
        std::memcpy(&l, stream + 4 * i, 2);
        std::memcpy(&r, stream + 4 * i + 2, 2);
        // Taken as int, so that -32768 becomes 32768, which 16 bits cannot hold.
        left = std::max(left, std::abs(int{l}));
        right = std::max(right, std::abs(int{r}));
    }
    peaks[0] = std::max(peaks[0].load(), left);
    peaks[1] = std::max(peaks[1].load(), right);
}

// Gives each test its own mixer device and skips the test when none opens, so test bodies use the
// device without checking it.
class MixerSound : public ::testing::Test {
  protected:
    void SetUp() override {
        ::setenv("SDL_AUDIODRIVER", "dummy", 0);  // headless unless told otherwise
        device = OpenMixerSoundDevice();
        if (!device) GTEST_SKIP() << "no audio device, not even SDL's dummy one";
    }
    // Unhooks the callback while the device still exists, as that goes later with the fixture.
    // GoogleTest calls this after failed and skipped tests too.
    void TearDown() override { Mix_SetPostMix(nullptr, nullptr); }

    // Peaks of a fresh stretch of output, once changes made before have
    // reached the device.
    std::pair<int, int> Listen() {
        // Sound mixed with the old settings drains during this first wait, before the peaks are
        // cleared. The second wait spans about 66 cycles of the 441 Hz square.
        SDL_Delay(80);
        peaks[0] = 0;
        peaks[1] = 0;
        SDL_Delay(150);
        return {peaks[0].load(), peaks[1].load()};
    }

    // Checks again after the last sleep, so a condition met during it still counts. The limit adds
    // up the sleeps asked for, not measured time.
    static bool WaitUntil(const std::function<bool()>& done, uint32_t ms) {
        for (uint32_t waited = 0; waited < ms; waited += 10) {
            if (done()) return true;
            SDL_Delay(10);
        }
        return done();
    }

    std::unique_ptr<SoundDevice> device;
};

TEST_F(MixerSound, TakesTheFormatsAWavHolds) { ExpectFormatsJudgedAlike(*device); }

TEST_F(MixerSound, AShortSoundEndsOnItsOwnAndALoopedOneDoesNot) {
    auto once = device->CreateBuffer({1, 22050, 16}, Square(1100, 1000));  // 50 ms
    // 220 bytes of 8-bit stereo are 110 frames, about 10 ms, so this wraps several times before
    // the other sound ends.
    auto looped = device->CreateBuffer({2, 11025, 8}, std::vector<uint8_t>(220, 0x90));
    ASSERT_TRUE(once && looped);
    ASSERT_TRUE(once->Play(false));
    ASSERT_TRUE(looped->Play(true));
    EXPECT_TRUE(once->IsPlaying());
    EXPECT_TRUE(WaitUntil([&] { return !once->IsPlaying(); }, 2000));
    EXPECT_TRUE(looped->IsPlaying());
    looped->Stop();
    EXPECT_FALSE(looped->IsPlaying());
}

TEST_F(MixerSound, ManyBuffersPlayAtOnceEachOnItsOwnChannel) {
    // More than the mixer starts with, so its channels have to grow.
    std::vector<std::unique_ptr<SoundBuffer>> buffers;
    // Looping keeps the earlier buffers sounding, so none frees its channel for a later one.
    for (int i = 0; i < 40; ++i) {
        buffers.push_back(device->CreateBuffer({1, 22050, 16}, Square(22050, 100)));
        ASSERT_TRUE(buffers.back()) << i;
        ASSERT_TRUE(buffers.back()->Play(true)) << i;
    }
    for (const auto& b : buffers) EXPECT_TRUE(b->IsPlaying());
    // A buffer let go gives its channel back stopped; the next one gets it
    // fresh and the others play on.
    buffers[3].reset();
    auto again = device->CreateBuffer({1, 22050, 16}, Square(22050, 100));
    ASSERT_TRUE(again);
    EXPECT_FALSE(again->IsPlaying());
    for (size_t i = 0; i < buffers.size(); ++i) {
        if (!buffers[i]) continue;
        EXPECT_TRUE(buffers[i]->IsPlaying()) << i;
    }
}

TEST_F(MixerSound, PositionAndVolumeReachTheOutput) {
    Mix_SetPostMix(MeasurePeaks, nullptr);
    device->SetRolloffFactor(0.25f);
    auto buffer = device->CreateBuffer({1, 22050, 16}, Square(22050, 12000));
    ASSERT_TRUE(buffer);
    ASSERT_TRUE(buffer->Play(true));
    // Resampling rings at the square's edges, so levels are measured against
    // the full one rather than the samples.
    const auto [fullLeft, fullRight] = Listen();
    // Later levels are divided by this one, so a silent output has to end the test here.
    ASSERT_GT(fullLeft, 10000);
    EXPECT_NEAR(fullLeft, fullRight, 100);
    const double full = fullLeft;
    struct Case {
        const char* what;
        float x, y, z;
        int32_t centibels;
        double left, right;  // fractions of full
    };
    // Each row sets both position and volume, so nothing carries over from the row before. The
    // mixer's whole steps fit the 0.03 allowed: -2000 is volume 13 of 128, or 0.102.
    for (const auto& c : std::to_array<Case>({
             {"hard right", 1, 0, 0, 0, 0.0, 1.0},
             {"hard left", -1, 0, 0, 0, 1.0, 0.0},
             {"far ahead: 100^-0.25 of full", 0, 0, 100, 0, 0.316, 0.316},
             {"ahead at -6 dB: half", 0, 0, 1, -600, 0.5, 0.5},
             {"ahead at -20 dB: a tenth", 0, 0, 1, -2000, 0.1, 0.1},
             {"silent", 0, 0, 1, -10000, 0.0, 0.0},
         })) {
        // Applied while playing.
        buffer->SetPosition(c.x, c.y, c.z);
        buffer->SetVolume(c.centibels);
        const auto [left, right] = Listen();
        EXPECT_NEAR(left / full, c.left, 0.03) << c.what;
        EXPECT_NEAR(right / full, c.right, 0.03) << c.what;
    }
}

TEST_F(MixerSound, APositionSetBeforePlayingHoldsForThePlay) {
    Mix_SetPostMix(MeasurePeaks, nullptr);
    auto buffer = device->CreateBuffer({1, 22050, 16}, Square(22050, 12000));
    ASSERT_TRUE(buffer);
    // At one unit away the rolloff has no effect, since 1 to any power is 1, so the factor need
    // not be set here.
    buffer->SetPosition(-1, 0, 0);
    ASSERT_TRUE(buffer->Play(true));
    auto [left, right] = Listen();
    EXPECT_GT(left, 10000);
    EXPECT_LT(right, left / 50);
    // A restart keeps it too, although the mixer drops a channel's effects
    // whenever it stops.
    ASSERT_TRUE(buffer->Play(true));
    std::tie(left, right) = Listen();
    EXPECT_GT(left, 10000);
    EXPECT_LT(right, left / 50);
}

}  // namespace
}  // namespace os
