// The campaign's road through the screen states: the nation chosen, each
// stage's briefing with its picture, music and voice, the stage, the result,
// the next briefing, and after the last stage the ending movie and the staff
// roll, driven pass by pass with the games won (or lost) by force.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "app/game_frame.h"
#include "app/main.h"
#include "app/states.h"
#include "os/clock.h"
#include "os/message_box.h"
#include "os/window.h"
#include "platform/fst_image.h"
#include "platform/mouse_queue.h"
#include "platform/music.h"
#include "platform/palette.h"
#include "platform/paths.h"
#include "platform/sound.h"
#include "platform/title_anim.h"
#include "tests/support/fixtures.h"
#include "tests/support/sound_fixtures.h"
#include "tests/support/test_movies.h"
#include "tests/world/map/stage_fixtures.h"
#include "tests/world/map/terrain_fixtures.h"
#include "ui/front_menus.h"
#include "ui/ui_state.h"
#include "world/objects/char_table.h"
#include "world/record/stage.h"
#include "world/record/world.h"

using testing_support::RecordingSoundDevice;
using testing_support::SoundLog;
using testing_support::WaveBytes;
using Box = os::MessageRecorder::Box;

namespace {

// The byte 192 + n and a colour stand for n pixels, here 63. The division gives 307200 / 63 = 4876
// runs, 12 pixels short of the picture; the one added makes 4877 runs and 307251 pixels.
std::vector<uint8_t> PlainFst(uint8_t colour) {
    FstHeader header{};
    header.width = 640;
    header.height = 480;
    std::vector<uint8_t> bytes(sizeof header);
    std::memcpy(bytes.data(), &header, sizeof header);
    // Runs of 63 pixels of the colour, enough for the whole picture.
    for (int run = 0; run < 640 * 480 / 63 + 1; ++run) {
        bytes.push_back(192 + 63);
        bytes.push_back(colour);
    }
    return bytes;
}

// The campaign menu as if the player had clicked this item.
int nationItem = 0;
int ChooseNation() { return CampaignMenuChoice(nationItem); }

// Drives RunState with files from a temporary folder, a fake clock and a sound device that keeps a
// log. Sounds are told apart by byte size and pictures by their first pixel, so a new sound needs
// an unused length and a new picture an unused colour.
class CampaignRoad : public ::testing::Test {
  protected:
    void SetUp() override {
        testing_support::OpenMemoryScreen();
        lpDDPal = SetSurfacePalette(lpDD.get(), lpDDSPrimary.get(), CurPalette);
        ResetAppState();
        ResetUiState();
        App.campaignMenu = ChooseNation;
        DataPath = CdPath = dir.Prefix();
        for (int stage = 1; stage <= 20; ++stage)
            dir.Write("map\\stg" + std::to_string(stage) + ".stg",
                      testing_support::StageBytes(testing_support::MakeValidStage()));
        dir.Write("map\\t01.trn", testing_support::TerrainFile(40, 30, 0));
        for (auto [file, colour] : std::map<std::string, uint8_t>{{"brief1", 11}, {"brief2", 22}, {"staff", 33}}) {
            dir.Write("fst\\" + file + ".fst", PlainFst(colour));
            pictures[colour] = file;
        }
        Sound("effect\\briefmus.wav", "briefmus", 1000);
        Sound("cdeffect\\teamsong.wav", "teamsong", 1500);
        for (int stage = 1; stage <= 20; ++stage) {
            const std::string voice = BriefingVoiceFile(stage);
            // Nine characters are skipped and the next three are the name the tests expect, such
            // as k01. Lengths of 101 to 120 frames keep the voices apart from one another and from
            // the longer music files.
            Sound(voice, voice.substr(9, 3), 100 + stage);
        }
        // The two endings differ in length, which tells them apart.
        std::filesystem::create_directories(dir.PathOf("cdani"));
        ASSERT_TRUE(testing_support::WriteTestMovie(dir.PathOf("cdani\\kend.avi"), {64, 48, 10, 3, false}));
        ASSERT_TRUE(testing_support::WriteTestMovie(dir.PathOf("cdani\\jend.avi"), {64, 48, 10, 5, false}));
        dir.Write("cdaudio\\track03.wav", WaveBytes(1, 22050, 16, 22050 * 30));
        ASSERT_EQ(OpenCdAudio(nullptr), 1) << "the disc of the game music";
        // The opener goes in before InitDirectSound so that the device opened there is the
        // recording one. The lambda holds its own shared pointer, so the device writes to the log
        // the test reads.
        SetSoundDeviceOpener([log = log] { return std::make_unique<RecordingSoundDevice>(log); });
        InitDirectSound(nullptr);
    }
    void TearDown() override {
        // A test may end with a key still held, as the one about the title screens does with
        // Enter, and it would stay down for the next test.
        for (uint32_t key : {os::vk::Return, os::vk::Escape}) os::HoldHeadlessKey(key, false);
        CloseCdAudio();
        StopMusic();
        ReleaseDirectSound();
        SetSoundDeviceOpener({});
        App.movie.reset();
        FreeFst(&ScreenImage);
        FreeAnimation(&TitleAnimation);
        ClearCharTable();
        World.Reset();
        ResetAppState();
        ResetUiState();
        CurState = ST_LOGO_MOVIE;
        FadeNextState = ST_TITLE;
        TitleLoaded = CampaignFinished = LastResult = VoiceWave = 0;
        WinWave = LoseWave = 0;
        CurStage = 0;
        MouseDown = 0;
        DataPath.clear();
        CdPath.clear();
        testing_support::ResetDisplayGlobals();
    }
    void Sound(const std::string& file, const std::string& name, int32_t frames) {
        dir.Write(file, WaveBytes(1, 22050, 16, frames));
        // Mono at 16 bits takes two bytes a frame, so the 1000 frames of briefmus are filed under
        // 2000. Of two sounds with the same length the later name would replace the earlier.
        sounds[static_cast<size_t>(frames) * 2] = name;
    }
    // What was played since the last look, by file, as "name looped" or
    // "name once".
    std::string NewPlays() {
        std::string out;
        for (; playsSeen < log->plays.size(); ++playsSeen) {
            const SoundLog::Play& play = log->plays[playsSeen];
            const auto buffer = log->live.find(play.buffer);
            // A buffer released before this look has no size to go by and is named "?". A live one
            // of an unlisted size gets an empty name, since the map adds an entry for it.
            const std::string name = buffer == log->live.end() ? "?" : sounds[buffer->second->bytes];
            out += (out.empty() ? "" : ", ") + name + (play.loop ? " looped" : " once");
        }
        return out;
    }
    std::string Picture() const {
        if (ScreenImage.pixels.empty()) return "no picture";
        const auto found = pictures.find(ScreenImage.pixels[0]);
        return found == pictures.end() ? "another picture" : found->second;
    }

    // From the campaign menu to the title, a pass at a time, playing as a
    // player would: through each briefing with Enter, each game won (but
    // the one to lose, once), each result picture and screen left, the
    // ending movie skipped and the staff roll ended. What each screen
    // showed and played, in order.
    std::vector<std::string> Play(int item, int stageToLose) {
        nationItem = item;
        CurState = ST_CAMPAIGN_MENU;
        std::vector<std::string> road;
        bool lost = false;
        // The cap ends a run in which some state never moves on; the road then lacks its title
        // entry and the comparison fails instead of the test hanging.
        for (int pass = 0; pass < 5000; ++pass) {
            const int state = CurState;
            if (state == ST_TITLE) {
                road.push_back("title");
                break;
            }
            switch (state) {
                case ST_BRIEFING_WAIT:
                    // NewPlays moves past what it reports, so this entry holds the sounds started
                    // since the previous look. Enter is held for this one pass, which is enough to
                    // leave the screen and keeps a briefing to one entry.
                    road.push_back("briefing " + std::to_string(CurStage) + ": " + Picture() + ", " + NewPlays());
                    os::HoldHeadlessKey(os::vk::Return, true);
                    break;
                case ST_GAME_PRESENT:
                    // With stageToLose 5 the first game of stage 5 gets -1 and sets lost, so its
                    // replay gets 1. A stageToLose of 0 matches no stage, and then every game is
                    // won.
                    World.result = CurStage == stageToLose && !lost ? -1 : 1;
                    lost = lost || World.result == -1;
                    break;
                case ST_WIN:
                case ST_LOSE:
                    clock.Advance(2000);
                    MouseDown = 1;
                    break;
                case ST_RESULT: os::HoldHeadlessKey(os::vk::Escape, true); break;
                case ST_ENDING_MOVIE:
                    // A pass with no movie open just runs on, since Length cannot be asked of a
                    // null pointer.
                    if (!App.movie) break;
                    road.push_back("ending: " + std::to_string(App.movie->Length()) + " frames, " +
                                   (log->live.empty() ? "no sound" : "sound still open"));
                    os::HoldHeadlessKey(os::vk::Escape, true);
                    break;
                case ST_STAFF_ROLL:
                    road.push_back("staff roll: " + Picture() + ", " + NewPlays());
                    os::HoldHeadlessKey(os::vk::Return, true);
                    break;
                default: break;
            }
            RunState();
            os::HoldHeadlessKey(os::vk::Return, false);
            os::HoldHeadlessKey(os::vk::Escape, false);
            MouseDown = 0;
            // The states before and after the pass are compared so that the entry is written at
            // the moment the game begins, with the nation and the track already set.
            if (state == ST_STAGE_START && CurState == ST_GAME_LOGIC) {
                road.push_back("stage " + std::to_string(CurStage) + ": nation " +
                               std::to_string(World.campaignNation) + ", track " + std::to_string(CdAudioTrack()));
                FrameMark = clock.Now() - 35;  // the first frame is due
            }
            if (state == ST_BRIEFING_WAIT) NewPlays();  // what the game played since
        }
        return road;
    }

    testing_support::TempDir dir;
    std::shared_ptr<SoundLog> log = std::make_shared<SoundLog>();
    size_t playsSeen = 0;
    std::map<size_t, std::string> sounds;
    std::map<uint8_t, std::string> pictures;
    // Starting far above zero leaves room for the 35 that Play subtracts: 1000000 becomes 999965,
    // while an unsigned time of 0 would wrap.
    os::FakeClock clock{1'000'000};
    os::MessageRecorder boxes;
};

// The two entries Play writes for a stage played once: for stage 5 they are "briefing 5: brief1,
// briefmus looped, k05 once" and "stage 5: nation 1, track 3".
std::vector<std::string> Stage(int stage, const char* picture, const char* voice, int nation) {
    return {"briefing " + std::to_string(stage) + ": " + picture + ", briefmus looped, " + voice + " once",
            "stage " + std::to_string(stage) + ": nation " + std::to_string(nation) + ", track 3"};
}

// Thirteen stages and one replay make 14 rounds of two entries; with the ending, the staff roll
// and the title the road has 31. The lists are compared whole, so an extra screen fails just as a
// missing one does.
TEST_F(CampaignRoad, TheFirstNationGoesThroughThirteenBriefingsToItsEndingAndAgainAfterALoss) {
    std::vector<std::string> want;
    static constexpr const char* Voices[] = {"k01", "k02", "k03", "k04", "k05", "k06", "k07",
                                             "k08", "k09", "k10", "k11", "k12", "k13"};
    for (int stage = 1; stage <= 13; ++stage) {
        for (const std::string& line : Stage(stage, "brief1", Voices[stage - 1], 1)) want.push_back(line);
        // Lost once: the same briefing again, then won.
        if (stage == 5)
            for (const std::string& line : Stage(stage, "brief1", Voices[stage - 1], 1)) want.push_back(line);
    }
    // kend.avi was written with three frames and jend.avi with five, so the number shows which
    // ending ran. "No sound" means that the device has no live buffer left when the movie is open.
    want.push_back("ending: 3 frames, no sound");
    want.push_back("staff roll: staff, teamsong looped");
    want.push_back("title");
    EXPECT_EQ(Play(0, 5), want);
    EXPECT_EQ(CurStage, 1) << "the campaign starts over";
    EXPECT_EQ(CampaignFinished, 0);
    EXPECT_EQ(MusicPlaying, 0) << "the team song stopped";
    for (const auto& [id, buffer] : log->live) EXPECT_NE(sounds[buffer->bytes], "teamsong") << "released";
}

// Item 1 begins at stage 14, so a voice is found at stage - 14, and seven rounds of two entries
// plus three give 17.
TEST_F(CampaignRoad, TheSecondNationGoesThroughSevenBriefingsToItsOwnEnding) {
    std::vector<std::string> want;
    static constexpr const char* Voices[] = {"j01", "j02", "j03", "j04", "j05", "j06", "j07"};
    for (int stage = 14; stage <= 20; ++stage)
        for (const std::string& line : Stage(stage, "brief2", Voices[stage - 14], 2)) want.push_back(line);
    want.push_back("ending: 5 frames, no sound");
    want.push_back("staff roll: staff, teamsong looped");
    want.push_back("title");
    EXPECT_EQ(Play(1, 0), want);
    EXPECT_EQ(CurStage, 14);
}

TEST_F(CampaignRoad, TheBriefingTakesOverFromTheTitleScreens) {
    for (size_t i = 0; i < TitlePalette.size(); ++i) TitlePalette[i] = static_cast<uint8_t>(i % 61);
    TitleLoaded = 1;
    // Two blank entries pass for a loaded animation, and ten pixels of 1 for a title picture.
    // Picture knows no colour 1, so brief1 below proves that the image was replaced.
    TitleAnimation.index.resize(2);
    ScreenImage.pixels.assign(10, 1);
    Sound("effect\\menumus.wav", "menumus", 700);
    StartMenuMusic();
    // This look also moves past the menu music, so the later one lists just what the briefing
    // started.
    EXPECT_EQ(NewPlays(), "menumus looped");
    CurStage = 2;
    CurState = ST_BRIEFING;
    RunState();
    EXPECT_EQ(CurState, ST_BRIEFING_WAIT);
    EXPECT_EQ(CurPalette, TitlePalette);
    EXPECT_EQ(TitleLoaded, 0);
    EXPECT_TRUE(TitleAnimation.index.empty());
    EXPECT_EQ(Picture(), "brief1");
    EXPECT_EQ(NewPlays(), "briefmus looped, k02 once");
    for (const auto& [id, buffer] : log->live) EXPECT_NE(sounds[buffer->bytes], "menumus") << "released";
    EXPECT_FALSE(Ui.briefing.textImage.empty());
    EXPECT_TRUE(boxes.Boxes().empty());
    RunState();
    EXPECT_EQ(CurState, ST_BRIEFING_WAIT) << "until OK or Enter";

    os::HoldHeadlessKey(os::vk::Return, true);
    RunState();
    // Leaving goes through the fade, with the stage start waiting in FadeNextState. The int{}
    // conversions give both arrays the same element type, which the comparison needs.
    EXPECT_EQ((std::array{CurState, FadeNextState}), (std::array{int{ST_FADE}, int{ST_STAGE_START}}));
    EXPECT_EQ((std::array{VoiceWave, MusicWave, MusicPlaying}), (std::array{0, 0, 0}));
    EXPECT_TRUE(log->live.empty()) << "the music and the voice are released";
    EXPECT_TRUE(ScreenImage.pixels.empty());
    EXPECT_TRUE(Ui.briefing.textImage.empty());
}

TEST_F(CampaignRoad, AMissingFileShowsItsBoxAndTheRoadGoesOn) {
    testing_support::TempDir empty;
    DataPath = CdPath = empty.Prefix();
    struct Case {
        int stage;
        Box picture;
    };
    // Stage 13 belongs to the first nation and 16 to the second; the first box differs between
    // them and the other two do not. The boxes must come in this order.
    for (const auto& [stage, picture] :
         std::to_array<Case>({{13, {"43958985", "543252"}}, {16, {"4324872", "59068"}}})) {
        boxes.Clear();
        CurStage = stage;
        CurState = ST_BRIEFING;
        RunState();
        EXPECT_EQ(CurState, ST_BRIEFING_WAIT) << stage;
        EXPECT_EQ(boxes.Boxes(), (std::vector<Box>{picture, {"2980053", "249841"}, {"5392085", "12490"}})) << stage;
        os::HoldHeadlessKey(os::vk::Return, true);
        RunState();
        os::HoldHeadlessKey(os::vk::Return, false);
        EXPECT_EQ(CurState, ST_FADE) << stage;
        EXPECT_EQ(FadeNextState, ST_STAGE_START) << stage;
    }

    // Without the movie the ending is over at once; without the team song
    // the staff roll is silent and says nothing of it.
    boxes.Clear();
    CurState = ST_ENDING_PREP;
    RunState();
    RunState();
    EXPECT_EQ(CurState, ST_STAFF_ROLL);
    std::vector<Box> shown;
    // Boxes that begin with this text are dropped, so the test demands nothing of them, and
    // exactly one other box must remain.
    for (const Box& box : boxes.Boxes())
        if (!box.text.starts_with("effect load error")) shown.push_back(box);
    EXPECT_EQ(shown, (std::vector<Box>{{"main:0051", "Error"}}));
    // The flag is 1 with no team song to load, so it does not prove that anything is heard.
    EXPECT_EQ(MusicPlaying, 1);
}

}  // namespace
