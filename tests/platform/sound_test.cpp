/*
 * Checks wave slots, effect files and queued sound events against a device that records what it is
 * told instead of playing it. The fixture installs an opener for that device, makes the device
 * through InitDirectSound, and the tests then read the shared log. The code under test keeps its
 * state in globals such as SoundVolume, EffectWaves, SoundRequests and DataPath, so they are reset
 * around each fixture test. For events the path runs from PlayEffect, which queues a request,
 * through PlaySoundEvents, which takes one request per pass, to an entry in the log's list of
 * plays.
 */
#include "platform/sound.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <string>
#include <vector>

#include "os/message_box.h"
#include "platform/paths.h"
#include "platform/platform_state.h"
#include "tests/support/sound_fixtures.h"

using testing_support::RecordingSoundDevice;
using testing_support::ScratchFolder;
using testing_support::SoundLog;
using testing_support::WaveBytes;
using Box = os::MessageRecorder::Box;

namespace {

// Puts the globals that the sound code reads back to a known start: full volume, no effect loaded,
// no request waiting. ResetPlatformState also clears the last-played frames, without which a
// limited sound could be refused because of an earlier test.
void ResetSoundState() {
    SoundVolume = 100;
    EffectWaves.fill(0);
    SoundRequests = {};
    ResetPlatformState();
}

class SoundSlots : public ::testing::Test {
  protected:
    // The opener has to be in place before InitDirectSound, which uses it to make the device. The
    // lambda holds its own shared pointer to the log, so the device and the test write to and read
    // from the same object.
    void SetUp() override {
        ResetSoundState();
        SetSoundDeviceOpener([l = log] { return std::make_unique<RecordingSoundDevice>(l); });
        DataPath = folder.Prefix();
        wav = folder.Write("effect\\plain.wav", WaveBytes(1, 22050, 16, 100));
        ASSERT_EQ(InitDirectSound(nullptr), 1);
    }
    // Releases the device first, while the log and the folder still exist, and then removes the
    // opener so that a later test does not get a recording device. DataPath is cleared because the
    // scratch folder it names belongs to this test.
    void TearDown() override {
        ReleaseDirectSound();
        SetSoundDeviceOpener({});
        DataPath.clear();
        ResetSoundState();
    }

    // The key is the recorder's buffer id. The tests that call this load into a fresh device,
    // where slot n and buffer n are the same number. An id that is not live makes at() throw, so a
    // missing buffer fails the test instead of being created.
    SoundLog::Buffer& BufferOf(int id) { return *log->live.at(id); }
    // Lets every buffer come to its end, as time would.
    void EndAllPlays() {
        for (auto& [id, buffer] : log->live) buffer->playing = false;
    }

    // Shared, because the opener set in SetUp keeps a reference too and hands it to the device it
    // makes.
    std::shared_ptr<SoundLog> log = std::make_shared<SoundLog>();
    ScratchFolder folder;
    std::string wav;
};

TEST_F(SoundSlots, InitDirectSoundSetsUpTheListener) { EXPECT_FLOAT_EQ(log->rolloff, 0.25f); }

// Valid slots are 1 to 99, and 0 means that no slot was free. Releasing slot 2 while 1 and 3 are
// taken makes the next load return 2, not 4. The loop then fills 4 to 99, so the load after it
// finds nothing free.
TEST_F(SoundSlots, SlotsAreHandedOutLowestFreeFirstUpTo99) {
    EXPECT_EQ(LoadWave(wav), 1);
    EXPECT_EQ(LoadWave(wav), 2);
    EXPECT_EQ(LoadWave(wav), 3);
    ReleaseWave(2);
    EXPECT_EQ(log->live.size(), 2u);
    EXPECT_EQ(LoadWave(wav), 2);
    for (int want = 4; want <= 99; ++want) ASSERT_EQ(LoadWave(wav), want);
    EXPECT_EQ(LoadWave(wav), 0);
    // Numbers that are no slot release nothing.
    ReleaseWave(0);
    ReleaseWave(100);
    ReleaseWave(-1);
    EXPECT_EQ(log->live.size(), 99u);
}

// Each refusal must return 0 and leave no buffer on the device. The load at the end must get slot
// 1, which shows that none of the refused loads kept a slot.
TEST_F(SoundSlots, AWaveThatCannotPlayIsRefusedAndItsSlotStaysFree) {
    std::vector<uint8_t> badRate = WaveBytes(1, 22050, 16, 10);
    // Bytes 24 to 27 of a plain WAV header hold the sample rate.
    badRate[24] = badRate[25] = badRate[26] = badRate[27] = 0;
    std::vector<uint8_t> cut = WaveBytes(1, 22050, 16, 10);
    // Drops one 16-bit mono sample, so the header promises more data than the file holds.
    cut.resize(cut.size() - 2);
    struct Case {
        const char* what;
        std::string path;
        bool deviceRefuses;
    };
    for (const auto& c : std::to_array<Case>({
             {"missing file", folder.Prefix() + "effect\\none.wav", false},
             {"rate 0", folder.Write("effect\\rate.wav", badRate), false},
             {"samples cut off", folder.Write("effect\\cut.wav", cut), false},
             {"too short for a header", folder.Write("effect\\short.wav", {1, 2, 3}), false},
             {"the device will not take it", wav, true},
         })) {
        log->refuseBuffers = c.deviceRefuses;
        EXPECT_EQ(LoadWave(c.path), 0) << c.what;
        EXPECT_TRUE(log->live.empty()) << c.what;
    }
    // The same file that was refused a moment ago loads once the device accepts buffers again, so
    // the refusal left nothing behind.
    log->refuseBuffers = false;
    EXPECT_EQ(LoadWave(wav), 1);
}

TEST_F(SoundSlots, TheDeviceGetsTheFormatAsPlayed) {
    const int slot = LoadWave(folder.Write("effect\\three.wav", [] {
        std::vector<uint8_t> b = WaveBytes(2, 11025, 8, 30);
        // Byte 22 is the low byte of the channel count in the header.
        b[22] = 3;  // three channels said, two-channel frames written
        return b;
    }()));
    ASSERT_EQ(slot, 1);
    const SoundLog::Buffer& b = BufferOf(1);
    EXPECT_EQ(b.format.channels, 2);
    EXPECT_EQ(b.format.rate, 11025);
    EXPECT_EQ(b.format.bitsPerSample, 8);
    // 30 frames of two channels at one byte each make 60 bytes.
    EXPECT_EQ(b.bytes, 60u);
}

// The file is written with capitals and asked for in lower case, which matters on a file system
// that tells the two apart.
TEST_F(SoundSlots, FileNamesAreFoundWhateverTheirCase) {
    folder.Write("Music\\Loud.WAV", WaveBytes(1, 22050, 16, 10));
    EXPECT_EQ(LoadWave(DataFile("music\\loud.wav")), 1);
}

// The scale goes in bands of ten, and the table tests both ends of them: 90 to 99 give -200, 80 to
// 89 give -400, and so on down to 0 to 9, which give -10000. Only 100 gives 0. A percentage
// outside 0 to 100 has no value at all, which the setters turn into a refusal.
TEST(SoundVolumeSteps, PercentBecomesHundredthsOfADecibel) {
    struct Case {
        int volume;
        std::optional<int32_t> want;
    };
    for (auto [volume, want] : std::to_array<Case>({
             {100, 0},    {99, -200},  {90, -200},  {89, -400},          {80, -400},         {79, -600},
             {70, -600},  {69, -800},  {60, -800},  {59, -1000},         {50, -1000},        {49, -1200},
             {40, -1200}, {39, -1600}, {30, -1600}, {29, -2000},         {20, -2000},        {19, -3000},
             {10, -3000}, {9, -10000}, {0, -10000}, {101, std::nullopt}, {-1, std::nullopt},
         }))
        EXPECT_EQ(WaveVolumeCentibels(volume), want) << volume;
}

TEST_F(SoundSlots, VolumesReachTheSlotsAndBadOnesChangeNothing) {
    // 55 lies in the band from 50 to 59, hence the -1000 expected of the first slot. The volume is
    // taken up at load time, without a call to a setter.
    SoundVolume = 55;
    ASSERT_EQ(LoadWave(wav), 1);
    EXPECT_EQ(BufferOf(1).volume, -1000) << "a new slot plays at the current volume";
    ASSERT_EQ(LoadWave(wav), 2);

    EXPECT_EQ(SetAllWaveVolume(95), 1);
    EXPECT_EQ(BufferOf(1).volume, -200);
    EXPECT_EQ(BufferOf(2).volume, -200);
    // A refused volume must leave the slots as they were, so the earlier -200 is checked again
    // after the three bad calls.
    EXPECT_EQ(SetAllWaveVolume(101), 0);
    EXPECT_EQ(SetAllWaveVolume(-1), 0);
    EXPECT_EQ(SetWaveVolume(1, 200), 0);
    EXPECT_EQ(BufferOf(1).volume, -200);
    EXPECT_EQ(BufferOf(2).volume, -200);

    EXPECT_EQ(SetWaveVolume(2, 0), 1);
    EXPECT_EQ(BufferOf(2).volume, -10000);
    EXPECT_EQ(BufferOf(1).volume, -200);
    EXPECT_EQ(SetWaveVolume(0, 50), 0);
    EXPECT_EQ(SetWaveVolume(7, 50), 1) << "an empty slot takes a volume and keeps nothing";
}

// Both calls end in the same kind of log entry: buffer, x, y, z and loop flag. The z passed to
// PlayWave3D is 0 and the device gets 1. PlayWave takes no place and lands at 0, 0, 1.
TEST_F(SoundSlots, AWavePlaysAtItsPlaceOneUnitInFrontOfTheListener) {
    ASSERT_EQ(LoadWave(wav), 1);
    ASSERT_EQ(LoadWave(wav), 2);
    EXPECT_EQ(PlayWave3D(1, 2, -3, 0, 0), 1);
    EXPECT_EQ(PlayWave(2, 1), 1);
    EXPECT_EQ(log->plays, (std::vector<SoundLog::Play>{{1, 2, -3, 1, false}, {2, 0, 0, 1, true}}));
}

// Playing a busy slot still returns 1, but it neither restarts nor moves the sound, so x stays 5
// and the log keeps one play. Only after EndAllPlays does the slot accept a new play.
TEST_F(SoundSlots, APlayingSlotIsLeftAlone) {
    ASSERT_EQ(LoadWave(wav), 1);
    EXPECT_EQ(PlayWave3D(1, 5, 0, 0, 0), 1);
    EXPECT_EQ(PlayWave3D(1, -5, 0, 0, 1), 1);
    ASSERT_EQ(log->plays.size(), 1u);
    EXPECT_EQ(BufferOf(1).x, 5) << "not even moved";
    EndAllPlays();
    EXPECT_EQ(PlayWave(1, 2), 1);
    ASSERT_EQ(log->plays.size(), 2u);
    EXPECT_FALSE(log->plays.back().loop) << "only 1 asks for a loop";
}

// A number outside 1 to 99 returns 0, while a valid slot with nothing in it returns 1 and plays
// nothing. Callers therefore can't read 1 as proof that something was heard.
TEST_F(SoundSlots, PlayingOutsideTheSlotsIsRefusedAndAnEmptySlotIsSilent) {
    EXPECT_EQ(PlayWave3D(0, 0, 0, 0, 0), 0);
    EXPECT_EQ(PlayWave3D(100, 0, 0, 0, 0), 0);
    EXPECT_EQ(PlayWave(-1, 0), 0);
    EXPECT_EQ(PlayWave(5, 0), 1);
    EXPECT_TRUE(log->plays.empty());
}

TEST_F(SoundSlots, StoppingStopsOnlyWhatPlays) {
    for (int i = 0; i < 3; ++i) ASSERT_EQ(LoadWave(wav), i + 1);
    PlayWave(1, 1);
    PlayWave(3, 0);
    StopWave(1);
    EXPECT_FALSE(BufferOf(1).playing);
    EXPECT_TRUE(BufferOf(3).playing);
    StopAllWaves();
    EXPECT_FALSE(BufferOf(3).playing);
    // Two stops in all: one for slot 1 from StopWave and one for slot 3 from StopAllWaves. Slot 2
    // never played, and slot 1 had already stopped, so neither gets a further call.
    EXPECT_EQ(BufferOf(1).stops + BufferOf(2).stops + BufferOf(3).stops, 2);
    StopWave(0);
    StopWave(100);
}

// Without a device a load returns 1 but makes no buffer, so the return value alone does not show
// that a wave was loaded. Making the device again starts from empty slots, and the next load gets
// a real buffer in slot 1.
TEST_F(SoundSlots, ReleasingTheDeviceFreesEverySlotAndCanBeRepeated) {
    ASSERT_EQ(LoadWave(wav), 1);
    ASSERT_EQ(LoadWave(wav), 2);
    ReleaseDirectSound();
    EXPECT_TRUE(log->live.empty());
    ReleaseDirectSound();
    // Until the device is made again every load is the silent slot 1.
    EXPECT_EQ(LoadWave(wav), 1);
    EXPECT_TRUE(log->live.empty());
    ASSERT_EQ(InitDirectSound(nullptr), 1);
    EXPECT_EQ(LoadWave(wav), 1);
    EXPECT_EQ(log->live.size(), 1u);
}

// A second InitDirectSound without a release in between drops the old buffers and empties the
// slots, so slot numbers held from before are no longer valid.
TEST_F(SoundSlots, MakingTheDeviceAgainReleasesTheFirst) {
    ASSERT_EQ(LoadWave(wav), 1);
    ASSERT_EQ(InitDirectSound(nullptr), 1);
    EXPECT_TRUE(log->live.empty());
    EXPECT_EQ(LoadWave(wav), 1);
}

// Here the opener yields no device. Loads then report slot 1 even for a path that does not exist,
// so LoadEffects sees no failure and shows no message box. Slot numbers are not checked in this
// state, as PlayWave3D on slot 0 returns 1, but the volume range still is. Requests are taken from
// the queue as usual.
TEST(NoSoundDevice, EverythingIsSilentAndNothingIsShown) {
    ResetSoundState();
    SetSoundDeviceOpener([] { return std::unique_ptr<os::SoundDevice>(); });
    os::MessageRecorder boxes;
    EXPECT_EQ(InitDirectSound(nullptr), 0);
    EXPECT_EQ(LoadWave("/nonexistent/effect/gun1.wav"), 1);
    EXPECT_EQ(PlayWave3D(1, 1, 2, 0, 1), 1);
    EXPECT_EQ(PlayWave3D(0, 0, 0, 0, 0), 1);
    EXPECT_EQ(SetWaveVolume(1, 50), 1);
    EXPECT_EQ(SetWaveVolume(1, 101), 0);
    DataPath = "/nonexistent/";
    LoadEffects();
    EXPECT_TRUE(boxes.Boxes().empty());
    for (int e = 1; e <= EffectCount; ++e) EXPECT_EQ(EffectWaves[static_cast<size_t>(e)], 1) << e;
    PlayEffect(EF_GUN, 100, 3, 4);
    PlaySoundEvents({100, 0, 0, 0});
    EXPECT_EQ(SoundRequests.count, 0);
    FreeEffects();
    EXPECT_EQ(std::count(EffectWaves.begin(), EffectWaves.end(), 0), 100);
    // This test does not use the fixture, so it undoes its own changes to the opener and DataPath.
    ReleaseDirectSound();
    ReleaseDirectSound();
    SetSoundDeviceOpener({});
    DataPath.clear();
}

// --- the effect files -----------------------------------------------------------

class EffectFilesTest : public SoundSlots {
  protected:
    // Every effect file but the ones named, each a little different in length.
    void WriteEffectsBut(std::set<int> missing) {
        // Entry e gets e frames of 16-bit mono, which is 2 * e bytes of samples. The size of a
        // buffer therefore tells which file it came from.
        for (int e = 1; e <= EffectCount; ++e)
            if (!missing.contains(e))
                folder.Write("effect\\" + std::string(EffectFiles[static_cast<size_t>(e)].file),
                             WaveBytes(1, 22050, 16, e));
    }
};

TEST_F(EffectFilesTest, EachMissingFileIsNamedOnceInLoadOrder) {
    WriteEffectsBut({11, 12, 43, 49});
    os::MessageRecorder boxes;
    LoadEffects();
    // Entry 12 loads before 11, and 49 to 53 before 43.
    EXPECT_EQ(boxes.Boxes(), (std::vector<Box>{{"effect load error:COLLAPSE1", "Error"},
                                               {"effect load error:BUDA1", "Error"},
                                               {"effect load error:EF_VOICE_BETRAY", "Error"},
                                               {"effect load error:EF_VOICE_YES1", "Error"}}));
    // Collects the slots of the entries that loaded. With 78 entries and 4 files missing, a set of
    // 74 shows that no two entries share a slot.
    std::set<int32_t> slots;
    for (int e = 1; e <= EffectCount; ++e) {
        const int32_t slot = EffectWaves[static_cast<size_t>(e)];
        if (e == 11 || e == 12 || e == 43 || e == 49) {
            EXPECT_EQ(slot, 0) << e;
            continue;
        }
        EXPECT_GT(slot, 0) << e;
        slots.insert(slot);
        // The slot holds that entry's file.
        EXPECT_EQ(BufferOf(slot).bytes, static_cast<size_t>(2 * e)) << e;
    }
    EXPECT_EQ(slots.size(), 74u);
    EXPECT_EQ(EffectWaves[0], 0);
    EXPECT_EQ(EffectWaves[79], 0);
}

// Freeing must also set the table back to 0, since a stale number could later name a slot that
// holds another wave.
TEST_F(EffectFilesTest, FreeingTheEffectsReleasesTheirSlots) {
    WriteEffectsBut({});
    LoadEffects();
    ASSERT_EQ(log->live.size(), 78u);
    FreeEffects();
    EXPECT_TRUE(log->live.empty());
    EXPECT_EQ(std::count(EffectWaves.begin(), EffectWaves.end(), 0), 100);
}

// 78 distinct numbers with 1 as the smallest and 78 as the largest can only be 1 to 78, so no
// entry is left out.
TEST(EffectTable, LoadOrderTakesEveryEntryOnce) {
    std::set<int> seen(EffectLoadOrder.begin(), EffectLoadOrder.end());
    EXPECT_EQ(seen.size(), 78u);
    EXPECT_EQ(*seen.begin(), 1);
    EXPECT_EQ(*seen.rbegin(), 78);
}

// --- sound events ---------------------------------------------------------------

// Slot n holds effect entry n, so a play names its effect.
class SoundEvents : public SoundSlots {
  protected:
    void SetUp() override {
        SoundSlots::SetUp();
        // The same wave goes into all the slots, since the event tests look at which slot plays
        // and not at its content. The check on entry 78 confirms that the numbering held to the
        // end.
        for (int e = 1; e <= EffectCount; ++e) EffectWaves[static_cast<size_t>(e)] = LoadWave(wav);
        ASSERT_EQ(EffectWaves[78], 78);
    }
    // Requests the event and plays it in a pass at `frame`; the effect heard,
    // 0 for none.
    int PlayAt(int32_t event, int32_t frame, int32_t frameRandom = 0) {
        // Earlier plays are ended first, because a slot that is still playing would swallow the
        // new play and look like a refusal. The request and the view centre are both at 0, 0, so
        // the sound is centred.
        EndAllPlays();
        const size_t before = log->plays.size();
        PlayEffect(event, 100, 0, 0);
        PlaySoundEvents({frame, frameRandom, 0, 0});
        return log->plays.size() > before ? log->plays.back().buffer : 0;
    }
};

// A second request for a waiting event is dropped and the first one's place is kept. A third
// distinct event finds no room and is lost, so two plays come out of four requests. The third pass
// finds the queue empty and does nothing.
TEST_F(SoundEvents, AtMostTwoDistinctRequestsWait) {
    PlayEffect(EF_HEN, 100, 1, 2);
    PlayEffect(EF_HEN, 100, 3, 4);  // already waiting
    PlayEffect(EF_OWL, 0, 5, 6);
    PlayEffect(EF_MENUSELECT, 100, 7, 8);  // no room
    ASSERT_EQ(SoundRequests.count, 2);
    EXPECT_EQ(SoundRequests.items[0].event, EF_HEN);
    EXPECT_EQ(SoundRequests.items[0].x, 1);
    EXPECT_EQ(SoundRequests.items[0].y, 2);
    EXPECT_EQ(SoundRequests.items[1].event, EF_OWL);

    // One per pass, oldest first; the one left moves up.
    PlaySoundEvents({});
    EXPECT_EQ(SoundRequests.count, 1);
    EXPECT_EQ(SoundRequests.items[0].event, EF_OWL);
    PlaySoundEvents({});
    PlaySoundEvents({});
    EXPECT_EQ(SoundRequests.count, 0);
    ASSERT_EQ(log->plays.size(), 2u);
    EXPECT_EQ(log->plays[0].buffer, 23);
    EXPECT_EQ(log->plays[1].buffer, 24);
    // The owl was requested at volume 0, which would be -10000 on the device. It stays at 0, the
    // value for the full SoundVolume.
    EXPECT_EQ(BufferOf(24).volume, 0) << "the request's volume is not used";
}

// The distance between the two frames must be greater than the limit, in either direction: 15 for
// the gun, 30 for the explosion and the scream. From 100 to 115 is refused, from 100 to 116 plays,
// and so does 116 back to 100.
TEST_F(SoundEvents, LoudBattleSoundsNeedMoreThanTheirLimitBetweenPlays) {
    struct Case {
        const char* what;
        int32_t event, first, second;
        bool secondPlays;
    };
    for (const auto& c : std::to_array<Case>({
             {"gun 10 frames on", EF_GUN, 100, 110, false},
             {"gun 15 frames on", EF_GUN, 100, 115, false},
             {"gun 16 frames on", EF_GUN, 100, 116, true},
             {"an earlier frame counts the same", EF_GUN, 116, 100, true},
             {"an earlier frame within the limit", EF_GUN, 110, 100, false},
             {"explosion 30 frames on", EF_EXPLODE, 100, 130, false},
             {"explosion 31 frames on", EF_EXPLODE, 100, 131, true},
             {"scream 30 frames on", EF_SCREAM, 200, 230, false},
             {"thunder has no limit", EF_THUNDER, 100, 101, true},
             {"voices have none", EF_VOICE_MOVE, 100, 100, true},
         })) {
        // Forgets the last-played frames of the case before. Otherwise a gun played at 116 would
        // silence the next case, which starts at 116.
        ResetPlatformState();
        EXPECT_NE(PlayAt(c.event, c.first), 0) << c.what;
        EXPECT_EQ(PlayAt(c.event, c.second) != 0, c.secondPlays) << c.what;
    }
}

// With the last frame at 0, a gun at 15 is refused and one at 16 plays. At frame 5 the distance
// back to 16 is 11, so it is refused again. At 32 the distance is 16 and it plays.
TEST_F(SoundEvents, LastPlayedFramesStartAtZeroAndOutliveAGame) {
    EXPECT_EQ(PlayAt(EF_GUN, 15), 0) << "silent at the start of the first game";
    EXPECT_EQ(PlayAt(EF_GUN, 16), 5);
    // A later game counts frames from 0 again.
    EXPECT_EQ(PlayAt(EF_GUN, 5), 0);
    EXPECT_EQ(Platform.soundEventLastFrame[EF_GUN], 16) << "a refused request does not move the last frame";
    EXPECT_EQ(PlayAt(EF_GUN, 32), 5);
    EXPECT_EQ(Platform.soundEventLastFrame[EF_GUN], 32);
}

// The remainder of the random number divided by 3 is added to the event's first effect. For the
// gun, whose first effect is 5, 65530 leaves 1 and gives 6.
TEST_F(SoundEvents, VariantsFollowTheFrameRandomNumber) {
    struct Case {
        int32_t event, frameRandom, effect;
    };
    int32_t frame = 1000;
    for (auto [event, random, effect] : std::to_array<Case>({
             {EF_GUN, 0, 5},
             {EF_GUN, 1, 6},
             {EF_GUN, 2, 7},
             {EF_GUN, 65530, 6},
             {EF_CANNONFIRE, 3, 14},
             {EF_CANNONFIRE, 4, 15},
             {EF_CANNONFIRE, 5, 16},
             {EF_SWORD, 0, 1},
             {EF_SWORD, 1, 2},
             {EF_SWORD, 2, 3},
             {EF_SCREAM, 0, 19},
             {EF_SCREAM, 1, 20},
             {EF_SCREAM, 2, 21},
         })) {
        // A step of 100 is well beyond the longest limit tested here, so no variant is lost to it.
        frame += 100;
        EXPECT_EQ(PlayAt(event, frame, random), effect) << event << " " << random;
    }
}

// Three successive random numbers bring out all variants of an event, so the set holds one effect
// or three. The multiset keeps repeats across events, which is how an effect claimed by two of
// them would show.
TEST_F(SoundEvents, EveryEffectBelongsToExactlyOneEvent) {
    std::multiset<int> heard;
    int32_t frame = 0;
    for (int32_t event = 1; event <= SoundEventCount; ++event) {
        std::set<int> variants;
        for (int32_t r = 0; r < 3; ++r) variants.insert(PlayAt(event, frame += 100, r));
        EXPECT_FALSE(variants.contains(0)) << event;
        EXPECT_TRUE(variants.size() == 1 || variants.size() == 3) << event;
        heard.insert(variants.begin(), variants.end());
    }
    for (int e = 1; e <= EffectCount; ++e) EXPECT_EQ(heard.count(e), 1u) << "effect " << e;
    EXPECT_EQ(heard.size(), 78u);
}

// Each event keeps its own last-played frame, so all of them can be asked for at frame 500 without
// silencing one another.
TEST_F(SoundEvents, VoicesThatAreNotInTableOrderFindTheirFiles) {
    struct Case {
        int32_t event, effect;
    };
    for (auto [event, effect] : std::to_array<Case>({
             {EF_BUDA, 11},
             {EF_COLLAPSE, 12},
             {EF_VOICE_REPAIR, 38},
             {EF_VOICE_STOP, 36},
             {EF_VOICE_BETRAY, 49},
             {EF_VOICE_MASSHEAL, 52},
             {EF_VOICE_YES1, 43},
             {EF_VOICE_WYES1, 46},
             {EF_VOICE_CONQUER, 48},
             {EF_VOICE_GROUP0, 54},
             {EF_VOICE_GROUP9, 63},
             {EF_VOICE_SAVEDONE, 64},
             {EF_VOICE_OURBETRAY, 72},
             {EF_VOICE_TORPEDOATTACK, 73},
             {EF_VOICE_BUILD, 76},
             {EF_VOICE_MINEDETECT, 53},
             {EF_VOICE_TRAINSPOT, 78},
             {EF_VOICE_NUCLEAR, 77},
         }))
        EXPECT_EQ(PlayAt(event, 500), effect) << event;
}

// The offset from the view centre is divided by 10 and cut towards zero: 25 gives 2, -15 gives -1,
// and -9 gives 0. The y axis is turned round, so a sound 25 cells further down the map gets -2.
TEST_F(SoundEvents, SoundsArePlacedFromTheViewCentreInTenthsOfCells) {
    const SoundContext view{0, 0, 50, 40};
    struct Case {
        int32_t x, y;
        SoundPosition want;
    };
    for (auto [x, y, want] : std::to_array<Case>({
             {55, 40, {0, 0, 0}},   // 5 cells right: still the centre
             {75, 40, {2, 0, 0}},   // 25 cells right
             {35, 40, {-1, 0, 0}},  // 15 cells left
             {59, 40, {0, 0, 0}},
             {60, 40, {1, 0, 0}},
             {50, 65, {0, -2, 0}},  // below the centre is down
             {50, 15, {0, 2, 0}},
             {41, 31, {0, 0, 0}},
         }))
        EXPECT_EQ(SoundEventPosition(x, y, view), want) << x << "," << y;

    // Thunder is placed: 75 - 50 gives 2 and 15 - 40 gives -25, turned to 2. The hen at the same
    // spot is heard from the centre.
    PlayEffect(EF_THUNDER, 100, 75, 15);
    PlaySoundEvents(view);
    PlayEffect(EF_HEN, 100, 75, 15);  // plain: centred wherever it is asked for
    PlaySoundEvents(view);
    EXPECT_EQ(log->plays, (std::vector<SoundLog::Play>{{18, 2, 2, 1, false}, {23, 0, 0, 1, false}}));
}

// An event number outside the table is queued like any other and removed by the next pass. It must
// not stay, or it would hold one of the two places.
TEST_F(SoundEvents, UnknownEventsAreTakenWithoutASound) {
    for (int32_t event : {0, 71, -3, 1000}) {
        PlayEffect(event, 100, 1, 1);
        ASSERT_EQ(SoundRequests.count, 1) << event;
        PlaySoundEvents({500, 0, 0, 0});
        EXPECT_EQ(SoundRequests.count, 0) << event;
    }
    EXPECT_TRUE(log->plays.empty());
}

TEST_F(SoundEvents, AnEffectStillPlayingIsNotStartedAgain) {
    ASSERT_EQ(PlayAt(EF_HEN, 100), 23);
    // Calls PlayEffect directly, since PlayAt would end the first play. The request is used up
    // even though nothing starts, so the sound is not heard late.
    PlayEffect(EF_HEN, 100, 0, 0);
    PlaySoundEvents({101, 0, 0, 0});
    EXPECT_EQ(log->plays.size(), 1u);
    EXPECT_EQ(SoundRequests.count, 0);
}

// An entry of 0 plays nothing, and its request still leaves the queue, so the owl after it is
// heard at once.
TEST_F(SoundEvents, AMissingEffectStaysSilent) {
    ReleaseWave(EffectWaves[23]);  // the hen, as if its file had not loaded
    EffectWaves[23] = 0;
    EXPECT_EQ(PlayAt(EF_HEN, 100), 0);
    EXPECT_EQ(PlayAt(EF_OWL, 101), 24);
}

}  // namespace
