#include "os/cd_audio.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "os/sound.h"
#include "tests/support/sound_fixtures.h"

namespace os {
namespace {

TEST(CdTrackFiles, NamesGiveTheirTrackNumber) {
    struct Case {
        const char* name;
        int want;
    };
    for (auto [name, want] : std::to_array<Case>({
             {"track03.wav", 3},
             {"Track12.OGG", 12},
             {"track99.flac", 99},
             {"track01.wav", 1},
             {"track3.wav", 0},   // two digits or nothing
             {"track03.mp3", 0},  // not a kind we play
             {"track03.wav.bak", 0},
             {"track0x.wav", 0},
             {"tracks03.wav", 0},
             {"03.wav", 0},
             {"", 0},
         }))
        EXPECT_EQ(TrackNumberFromFileName(name), want) << name;
}

// A folder of track files, each a WAV of silence of the length asked for.
class TrackFolder {
  public:
    std::string Path() const { return dir_.Prefix().substr(0, dir_.Prefix().size() - 1); }
    void Add(const std::string& name, int milliseconds) const {
        dir_.Write(name, testing_support::WaveBytes(1, 22050, 16, 22050 * milliseconds / 1000));
    }

  private:
    testing_support::TempDir dir_;
};

struct Notice {
    CdNotice notice;
    int32_t device;
    bool operator==(const Notice&) const = default;
};

class CdDisc : public ::testing::Test {
  protected:
    void SetUp() override {
        ClearMessageQueue();
        ::setenv("SDL_AUDIODRIVER", "dummy", 0);  // headless unless told otherwise
        // The mixer is the disc's output: without any audio device there is
        // nothing to test here.
        if (!OpenMixerSoundDevice()) GTEST_SKIP() << "no audio device, not even SDL's dummy one";
    }
    void TearDown() override { ClearMessageQueue(); }

    static std::vector<Notice> Notices() {
        std::vector<Notice> out;
        WindowMessage m;
        while (PeekMessage(m, true))
            if (m.message == Msg::MciNotify) out.push_back({static_cast<CdNotice>(m.wParam), m.lParam});
        return out;
    }
    // Polls as the main loop does until a notice comes.
    static std::vector<Notice> PollForNotices(CdAudio& disc, uint32_t ms) {
        for (uint32_t waited = 0; waited < ms; waited += 10) {
            disc.Poll();
            if (auto n = Notices(); !n.empty()) return n;
            SDL_Delay(10);
        }
        return {};
    }

    TrackFolder folder;
};

TEST_F(CdDisc, AFolderWithoutTracksIsNoDisc) {
    folder.Add("notes.wav", 10);
    EXPECT_EQ(CdAudio::Open(folder.Path(), nullptr), nullptr);
    EXPECT_EQ(CdAudio::Open(folder.Path() + "/missing", nullptr), nullptr);
}

TEST_F(CdDisc, OnlyOneDiscIsOpenAtATime) {
    folder.Add("track01.wav", 10);
    auto disc = CdAudio::Open(folder.Path(), nullptr);
    ASSERT_TRUE(disc);
    EXPECT_EQ(CdAudio::Open(folder.Path(), nullptr), nullptr);
    disc.reset();
    EXPECT_NE(CdAudio::Open(folder.Path(), nullptr), nullptr);
}

TEST_F(CdDisc, ListsItsTracksWhateverTheirKindOrCase) {
    folder.Add("track05.wav", 10);
    folder.Add("TRACK03.WAV", 10);
    folder.Add("track03.flac", 10);  // a second file for track 3 adds no track
    folder.Add("readme.txt", 10);
    auto disc = CdAudio::Open(folder.Path(), nullptr);
    ASSERT_TRUE(disc);
    EXPECT_EQ(disc->Tracks(), (std::vector<int>{3, 5}));
    EXPECT_NE(disc->DeviceId(), 0u);
}

TEST_F(CdDisc, PlaysOnToTheEndOfTheDiscAndThenSaysSo) {
    folder.Add("track02.wav", 100);
    folder.Add("track03.wav", 150);
    folder.Add("track04.wav", 150);
    auto disc = CdAudio::Open(folder.Path(), nullptr);
    ASSERT_TRUE(disc);
    ASSERT_TRUE(disc->Play(3));
    EXPECT_EQ(disc->CurrentTrack(), 3);
    bool heardFour = false;
    std::vector<Notice> notices;
    for (int waited = 0; waited < 3000 && notices.empty(); waited += 5) {
        disc->Poll();
        heardFour |= disc->CurrentTrack() == 4;
        notices = Notices();
        SDL_Delay(5);
    }
    EXPECT_TRUE(heardFour);
    const auto id = static_cast<int32_t>(disc->DeviceId());
    EXPECT_EQ(notices, (std::vector<Notice>{{CdNotice::Successful, id}}));
    EXPECT_EQ(disc->CurrentTrack(), 0);
    // One end, one notice.
    EXPECT_TRUE(PollForNotices(*disc, 200).empty());
}

TEST_F(CdDisc, StoppingOrReplacingAPlayTellsTheWindow) {
    folder.Add("track03.wav", 3000);
    auto disc = CdAudio::Open(folder.Path(), nullptr);
    ASSERT_TRUE(disc);
    const auto id = static_cast<int32_t>(disc->DeviceId());

    disc->Stop();  // nothing under way: nothing to say
    EXPECT_TRUE(Notices().empty());

    ASSERT_TRUE(disc->Play(3));
    ASSERT_TRUE(disc->Play(3));
    EXPECT_EQ(Notices(), (std::vector<Notice>{{CdNotice::Superseded, id}}));

    EXPECT_FALSE(disc->Play(7));  // not on the disc: the play goes on
    EXPECT_EQ(disc->CurrentTrack(), 3);
    EXPECT_TRUE(Notices().empty());

    disc->Stop();
    EXPECT_EQ(disc->CurrentTrack(), 0);
    EXPECT_EQ(Notices(), (std::vector<Notice>{{CdNotice::Aborted, id}}));
    // The stop's own end of the music is not taken for the end of the disc.
    EXPECT_TRUE(PollForNotices(*disc, 150).empty());
}

TEST_F(CdDisc, ATrackThatCannotBeDecodedEndsThePlayWithAFailure) {
    folder.Add("track03.wav", 100);
    std::ofstream(folder.Path() + "/track04.ogg") << "not a sound";
    auto disc = CdAudio::Open(folder.Path(), nullptr);
    ASSERT_TRUE(disc);
    ASSERT_TRUE(disc->Play(3));
    EXPECT_EQ(PollForNotices(*disc, 3000),
              (std::vector<Notice>{{CdNotice::Failure, static_cast<int32_t>(disc->DeviceId())}}));
    EXPECT_EQ(disc->CurrentTrack(), 0);
}

}  // namespace
}  // namespace os
