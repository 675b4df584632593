/*
 * Tests the CD track behind PlayGameMusic and the WAV music of the menus. On the CD side, notices
 * travel through the os message queue: a test takes them out with TakeNotices and hands them to
 * CdNotifyMessage, which starts track 3 again or leaves things alone. The menu tests install a
 * recording sound device and compare its log of plays and live sounds, so they need no audio
 * hardware. Both fixtures work on globals such as CdPath, SkipCdNotify, MusicWave and
 * MusicPlaying, which they set before a test and put back after it.
 */
#include "platform/music.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <array>
#include <chrono>
#include <thread>
#include <vector>

#include "os/message_box.h"
#include "platform/paths.h"
#include "platform/sound.h"
#include "tests/support/sound_fixtures.h"

using os::CdNotice;
using testing_support::RecordingSoundDevice;
using testing_support::ScratchFolder;
using testing_support::SoundLog;
using testing_support::WaveBytes;
using Box = os::MessageRecorder::Box;

namespace {

uint32_t Code(CdNotice n) { return static_cast<uint32_t>(n); }

// The CD notices waiting in the queue, taken from it.
std::vector<os::WindowMessage> TakeNotices() {
    std::vector<os::WindowMessage> out;
    os::WindowMessage m;
    // This empties the whole queue: messages of other kinds are removed too, and lost.
    while (os::PeekMessage(m, true))
        if (m.message == os::Msg::MciNotify) out.push_back(m);
    return out;
}

// What the window procedure does with them.
void DeliverNotices() {
    // The notices are all collected before the first is delivered, so one that CdNotifyMessage
    // causes stays queued for the next TakeNotices.
    for (const os::WindowMessage& m : TakeNotices()) CdNotifyMessage(m.wParam, m.lParam);
}

// Opens a disc whose only track is a silent-running scratch file, track03.wav, so track 3 can play
// and a request for track 4 fails. The disc is open and nothing is playing when a test body
// starts.
class CdMusic : public ::testing::Test {
  protected:
    void SetUp() override {
        ::setenv("SDL_AUDIODRIVER", "dummy", 0);  // headless unless told otherwise
        os::ClearMessageQueue();
        CdMusicOn = 1;
        SkipCdNotify = 0;
        CdPath = folder.Prefix();
        // TrackFrames is virtual and SetUp runs on the finished object, so a derived fixture's
        // length is used here. The file has to exist before OpenCdAudio is called.
        folder.Write("cdaudio\\track03.wav", WaveBytes(1, 22050, 16, TrackFrames()));
        if (!OpenCdAudio(nullptr)) {
            // Tells two failures apart: a machine where no sound device opens skips the test,
            // while a working device with an unopened disc is a real failure.
            if (!os::OpenMixerSoundDevice()) GTEST_SKIP() << "no audio device, not even SDL's dummy one";
            FAIL() << "the disc did not open";
        }
    }
    void TearDown() override {
        // The disc is closed before the queue is cleared, so a notice caused by closing cannot
        // reach the next test.
        CloseCdAudio();
        CdPath.clear();
        CdMusicOn = 1;
        SkipCdNotify = 0;
        os::ClearMessageQueue();
    }
    // Long enough not to end during a test, unless a test says otherwise.
    virtual int32_t TrackFrames() const { return 22050 * 5; }

    ScratchFolder folder;
};

TEST(CdMusicWithoutADisc, EveryCallDoesNothingAndNothingIsShown) {
    ScratchFolder empty;
    CdPath = empty.Prefix();
    os::ClearMessageQueue();
    os::MessageRecorder boxes;
    EXPECT_EQ(OpenCdAudio(nullptr), 0);
    EXPECT_EQ(CdDeviceId(), 0u);
    EXPECT_EQ(PlayGameMusic(), 0);
    EXPECT_EQ(StopCdAudio(), 0);
    // Without a disc CdDeviceId() is 0, so this successful notice carries a matching id and still
    // must not start a track.
    CdNotifyMessage(Code(CdNotice::Successful), 0);
    PollCdAudio();
    EXPECT_EQ(CdAudioTrack(), 0);
    EXPECT_EQ(CloseCdAudio(), 0);
    EXPECT_TRUE(TakeNotices().empty());
    EXPECT_TRUE(boxes.Boxes().empty());
    CdPath.clear();
}

TEST_F(CdMusic, NoticesFollowTheRules) {
    struct Case {
        const char* what;
        int musicOn, skip;
        CdNotice notice;
        bool ours;
        int wantTrack, wantSkip;
    };
    for (const auto& c : std::to_array<Case>({
             {"the end of the disc starts track 3 again", 1, 0, CdNotice::Successful, true, 3, 0},
             {"after a stop the next notice is swallowed", 1, 1, CdNotice::Successful, true, 0, 0},
             {"the stop's own notice clears the flag", 1, 1, CdNotice::Aborted, true, 0, 0},
             {"so does a superseded one", 1, 1, CdNotice::Superseded, true, 0, 0},
             {"an aborted play starts nothing", 1, 0, CdNotice::Aborted, true, 0, 0},
             {"a superseded play starts nothing", 1, 0, CdNotice::Superseded, true, 0, 0},
             {"a failed play starts nothing", 1, 0, CdNotice::Failure, true, 0, 0},
             {"another device's end starts nothing", 1, 0, CdNotice::Successful, false, 0, 0},
             {"music off: ignored", 0, 0, CdNotice::Successful, true, 0, 0},
             {"music off: the flag is kept", 0, 1, CdNotice::Successful, true, 0, 1},
         })) {
        // Cases share one open disc. Stopping resets the track the previous case may have started,
        // and clearing the queue drops the notice of that stop; the flag is set only afterwards.
        StopCdAudio();
        os::ClearMessageQueue();
        CdMusicOn = c.musicOn;
        SkipCdNotify = c.skip;
        // The id plus one is a device other than the open disc.
        const uint32_t device = c.ours ? CdDeviceId() : CdDeviceId() + 1;
        CdNotifyMessage(Code(c.notice), static_cast<int32_t>(device));
        EXPECT_EQ(CdAudioTrack(), c.wantTrack) << c.what;
        EXPECT_EQ(SkipCdNotify, c.wantSkip) << c.what;
    }
}

TEST_F(CdMusic, AStopFromTheGameSwallowsOnlyItsOwnNotice) {
    ASSERT_EQ(PlayGameMusic(), 1);
    EXPECT_EQ(CdAudioTrack(), 3);
    EXPECT_EQ(StopCdAudio(), 1);
    // The stop's notice is already queued at this point. Delivering it uses up the flag, so a
    // later end of the track is not swallowed.
    SkipCdNotify = 1;
    DeliverNotices();
    EXPECT_EQ(SkipCdNotify, 0);
    EXPECT_EQ(CdAudioTrack(), 0);
    // So the next game's music loops from its first end on.
    ASSERT_EQ(PlayGameMusic(), 1);
    // The track is still playing when this made-up end arrives, so the restart cuts it off and
    // queues a notice of its own.
    CdNotifyMessage(Code(CdNotice::Successful), static_cast<int32_t>(CdDeviceId()));
    EXPECT_EQ(CdAudioTrack(), 3);
    EXPECT_EQ(TakeNotices().size(), 1u) << "the restart replaced the play under way";
}

// The second start queues one Superseded notice for the first play. Delivering it must not start
// the track again: that start would supersede the running play, queue another notice, and so go on
// without end.
TEST_F(CdMusic, StartingTheMusicAgainSupersedesItOnce) {
    ASSERT_EQ(PlayGameMusic(), 1);
    ASSERT_EQ(PlayGameMusic(), 1);
    const auto notices = TakeNotices();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].wParam, Code(CdNotice::Superseded));
    EXPECT_EQ(notices[0].lParam, static_cast<int32_t>(CdDeviceId()));
    CdNotifyMessage(notices[0].wParam, notices[0].lParam);
    EXPECT_EQ(CdAudioTrack(), 3);
    EXPECT_TRUE(TakeNotices().empty()) << "the notice started nothing new";
}

TEST_F(CdMusic, OnlyTheLowByteNamesTheTrack) {
    // 0x0103 & 0xFF is 3, so the upper byte has no effect.
    EXPECT_EQ(PlayCdTrack(0x0103), 1);
    EXPECT_EQ(CdAudioTrack(), 3);
    EXPECT_EQ(PlayCdTrack(4), 0) << "not on the disc";
    // The refused request leaves the track that was playing alone.
    EXPECT_EQ(CdAudioTrack(), 3);
}

TEST_F(CdMusic, ClosingTheDiscEndsIt) {
    ASSERT_EQ(PlayGameMusic(), 1);
    EXPECT_EQ(CloseCdAudio(), 1);
    EXPECT_EQ(CdDeviceId(), 0u);
    EXPECT_EQ(CdAudioTrack(), 0);
    // Closing again answers 0, as there is no longer a disc to close.
    EXPECT_EQ(CloseCdAudio(), 0);
    EXPECT_EQ(PlayGameMusic(), 0);
}

class ShortCdTrack : public CdMusic {
    int32_t TrackFrames() const override { return 22050 / 5; }  // 200 ms
};

TEST_F(ShortCdTrack, TheGameMusicStartsAgainEachTimeItEnds) {
    ASSERT_EQ(PlayGameMusic(), 1);
    int ends = 0;
    // Two ends of a 200 ms track need roughly 0.4 s. The limit of 400 rounds of 10 ms leaves room
    // for a slow machine and keeps a failing test from hanging.
    for (int waited = 0; waited < 4000 && ends < 2; waited += 10) {
        PollCdAudio();
        for (const os::WindowMessage& m : TakeNotices()) {
            EXPECT_EQ(m.wParam, Code(CdNotice::Successful));
            EXPECT_EQ(m.lParam, static_cast<int32_t>(CdDeviceId()));
            // Only this delivery starts the track again, so the second end depends on the first
            // notice having been handled.
            CdNotifyMessage(m.wParam, m.lParam);
            EXPECT_EQ(CdAudioTrack(), 3);
            ++ends;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(ends, 2);
}

// --- the WAV music of the menus ---------------------------------------------------

class MenuMusic : public ::testing::Test {
  protected:
    void SetUp() override {
        // The opener is set before InitDirectSound so that the recording device is the one in use.
        // It captures a shared pointer to the log, not the fixture.
        SetSoundDeviceOpener([l = log] { return std::make_unique<RecordingSoundDevice>(l); });
        ASSERT_EQ(InitDirectSound(nullptr), 1);
        DataPath = folder.Prefix();
        CdPath = folder.Prefix();
        MusicWave = 0;
        MusicPlaying = 0;
    }
    void TearDown() override {
        ReleaseDirectSound();
        SetSoundDeviceOpener({});
        DataPath.clear();
        CdPath.clear();
        MusicWave = 0;
        MusicPlaying = 0;
    }
    void Write(const char* name) { folder.Write(name, WaveBytes(1, 22050, 16, 100)); }

    // Shared with the recording device, so the test can read it whatever the device's lifetime.
    std::shared_ptr<SoundLog> log = std::make_shared<SoundLog>();
    ScratchFolder folder;
    os::MessageRecorder boxes;
};

TEST_F(MenuMusic, LoopsUntilStoppedAndIsNotStartedTwice) {
    Write("effect\\menumus.wav");
    StartMenuMusic();
    EXPECT_EQ(MusicWave, 1);
    EXPECT_EQ(MusicPlaying, 1);
    StartMenuMusic();
    // The second start added neither a live sound nor a play. The last field of a play is true for
    // looping music and false for a voice that runs once.
    EXPECT_EQ(log->live.size(), 1u);
    EXPECT_EQ(log->plays, (std::vector<SoundLog::Play>{{1, 0, 0, 1, true}}));
    StopMusic();
    EXPECT_TRUE(log->live.empty());
    EXPECT_EQ(MusicWave, 0);
    EXPECT_EQ(MusicPlaying, 0);
    // Stopping with nothing playing is allowed and shows no box.
    StopMusic();
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(MenuMusic, AMissingFileShowsItsBoxOnceAndTheScreenStaysSilent) {
    StartMenuMusic();
    StartMenuMusic();
    EXPECT_EQ(boxes.Boxes(), (std::vector<Box>{{"menumus: 0954", "Error"}}));
    EXPECT_EQ(MusicWave, 0);
    // MusicPlaying is 1 although no wave was loaded, and the second start shows no second box.
    EXPECT_EQ(MusicPlaying, 1);
    EXPECT_TRUE(log->plays.empty());
}

TEST_F(MenuMusic, TheBriefingPlaysItsMusicAndThenTheStageVoice) {
    Write("effect\\briefmus.wav");
    Write("cdeffect\\k03.wav");
    int voice = 0;
    StartBriefingSound(3, voice);
    EXPECT_EQ(MusicWave, 1);
    EXPECT_EQ(voice, 2);
    EXPECT_EQ(MusicPlaying, 1);
    // The log keeps the order of the plays: the music is sound 1 and loops, the voice is sound 2
    // and does not.
    EXPECT_EQ(log->plays, (std::vector<SoundLog::Play>{{1, 0, 0, 1, true}, {2, 0, 0, 1, false}}));
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(MenuMusic, EachMissingBriefingFileHasItsOwnBox) {
    int voice = 0;
    StartBriefingSound(15, voice);
    EXPECT_EQ(boxes.Boxes(), (std::vector<Box>{{"2980053", "249841"}, {"5392085", "12490"}}));
    EXPECT_EQ(voice, 0);
    EXPECT_TRUE(log->plays.empty());
}

TEST_F(MenuMusic, TheStaffRollPlaysTheTeamSongFromTheCd) {
    Write("cdeffect\\teamsong.wav");
    StartStaffRollMusic();
    EXPECT_EQ(log->plays, (std::vector<SoundLog::Play>{{1, 0, 0, 1, true}}));
    StopMusic();
    // Two bytes are too few for a WAV header, so the file exists but cannot be loaded.
    folder.Write("cdeffect\\teamsong.wav", {1, 2});
    StartStaffRollMusic();
    EXPECT_EQ(MusicPlaying, 1);
    EXPECT_TRUE(boxes.Boxes().empty()) << "the staff roll has no box of its own";
}

TEST(BriefingVoices, EachStageHasItsFile) {
    struct Case {
        int stage;
        const char* want;
    };
    // Stages 1 to 13 use their own number with k, and stages 14 to 20 count from 1 again with j:
    // 20 - 13 = 7 gives j07. Stage 0 has a file in the effect folder, and numbers outside 0 to 20
    // give an empty name.
    for (auto [stage, want] : std::to_array<Case>({
             {1, "cdeffect\\k01.wav"},
             {13, "cdeffect\\k13.wav"},
             {14, "cdeffect\\j01.wav"},
             {20, "cdeffect\\j07.wav"},
             {0, "effect\\kbrief01.wav"},
             {21, ""},
             {-1, ""},
         }))
        EXPECT_EQ(BriefingVoiceFile(stage), want) << stage;
}

}  // namespace
