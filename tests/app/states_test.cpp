#include "app/states.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "app/game_frame.h"
#include "app/game_option_menu.h"
#include "app/main.h"
#include "os/clock.h"
#include "os/message_box.h"
#include "platform/fst_image.h"
#include "platform/mouse_queue.h"
#include "platform/music.h"
#include "platform/palette.h"
#include "platform/paths.h"
#include "platform/sound.h"
#include "platform/title_anim.h"
#include "tests/support/fixtures.h"
#include "tests/support/sound_fixtures.h"
#include "tests/support/temp_files.h"
#include "tests/support/test_movies.h"
#include "tests/ui/screen_fixtures.h"
#include "tests/world/map/stage_fixtures.h"
#include "tests/world/map/terrain_fixtures.h"
#include "ui/custom_maps.h"
#include "ui/menu.h"
#include "ui/options_dialog.h"
#include "ui/setup_screen.h"
#include "ui/ui_state.h"
#include "world/map/weather.h"
#include "world/objects/char_table.h"
#include "world/record/game_setup.h"
#include "world/record/net_game.h"
#include "world/record/record_state.h"
#include "world/record/screen_layout.h"
#include "world/record/world.h"

using testing_support::ResetDisplayGlobals;
using Box = os::MessageRecorder::Box;

namespace {

// Step puts this in FadeNextState before the pass. Finding it there afterwards proves that the
// pass set up no fade, which a value left by an earlier fade could not show.
constexpr int NotAState = -7;
// A state, and where a fade from it leads.
using Next = std::pair<int, int>;

// What the stand-in menus give, and the button as each pass saw it.
int menuResult = 255;
std::vector<int> buttonSeen;
int StandInMenu() {
    buttonSeen.push_back(MouseDown);
    return menuResult;
}

// Gives each test a memory screen with a palette, reset application state and a button that is up.
// The helpers write the files a state reads and run single passes.
class States : public ::testing::Test {
  protected:
    void SetUp() override {
        testing_support::OpenMemoryScreen();
        lpDDPal = SetSurfacePalette(lpDD.get(), lpDDSPrimary.get(), CurPalette);
        ResetAppState();
        ResetUiState();
        App.titleMenu = App.campaignMenu = App.gameTypeMenu = StandInMenu;
        menuResult = 255;
        buttonSeen.clear();
        // MouseDown is cleared after this call, so the button starts up whatever the call leaves
        // in it.
        MouseButtonSeen();
        MouseDown = 0;
    }
    void TearDown() override {
        // Held headless keys outlive a test that stops early on a failed assertion, and would end
        // the next test's movie or result screen at once.
        for (uint32_t key : {os::vk::Space, os::vk::Return, os::vk::Escape}) os::HoldHeadlessKey(key, false);
        App.movie.reset();
        ReleaseDirectSound();
        // An empty opener drops the lambda from RecordSound and with it that lambda's share of the
        // log.
        SetSoundDeviceOpener({});
        CurState = ST_LOGO_MOVIE;
        FadeNextState = ST_TITLE;
        CurPalette.fill(0);
        TitlePalette.fill(0);
        GamePalette.fill(0);
        ResetDisplayGlobals();
        // Close requests left unread in the queue would otherwise reach the next test that reads
        // messages.
        os::ClearMessageQueue();
        ResetAppState();
        FreeFst(&ScreenImage);
        FreeAnimation(&TitleAnimation);
        StopMusic();
        CloseCdAudio();
        CdPath.clear();
        CdMusicOn = 1;
        SkipCdNotify = 0;
        InGameMenuOpen = OptionsOpen = 0;
        TitleLoaded = 0;
        CampaignFinished = 0;
        LastResult = 0;
        CurStage = 0;
        NetGame = 0;
        SkirmishGame = 0;
        GameSetup = {};
        CustomMaps = CustomMapList{};
        DataPath.clear();
        MouseDown = 0;
        ClearCharTable();
        World.Reset();
    }
    // A state run once from `state`: where it went, and where a fade leads.
    Next Step(int state) {
        CurState = state;
        // Set just before the pass, so a goal found in the result was written by this pass alone.
        FadeNextState = NotAState;
        RunState();
        return {CurState, FadeNextState};
    }
    // A custom map in `dir` that starts: its stage names its terrain.
    void WriteMap(const std::string& name) {
        // The stage and its terrain are both needed: the stage names cusmap\t.trn, and that file
        // is written beside it. DataPath is set here too, so a test needs no further set-up to
        // find the map.
        _Stage stage = testing_support::MakeValidStage();
        testing_support::SetStageName(stage.terrainFile, "cusmap\\t.trn");
        dir.Write("cusmap\\" + name, testing_support::StageBytes(stage));
        dir.Write("cusmap\\t.trn", testing_support::TerrainFile(40, 30, 0));
        DataPath = dir.Prefix();
    }
    // Sound through a recording device, and the data and CD folders in `dir`.
    void RecordSound() {
        // The lambda holds its own copy of the shared pointer, so every device it opens reports
        // into the same log, including the one opened again after a movie.
        SetSoundDeviceOpener([log = log] { return std::make_unique<testing_support::RecordingSoundDevice>(log); });
        DataPath = CdPath = dir.Prefix();
    }
    // A short movie that stands still while the clock does.
    void WriteMovie(const std::string& name) {
        // The name can include a folder such as cdani, which has to exist before the movie file
        // can be created.
        std::filesystem::create_directories(std::filesystem::path(dir.PathOf(name)).parent_path());
        // A failed assertion here leaves only this helper; the calling test is marked as failed
        // but runs on.
        ASSERT_TRUE(testing_support::WriteTestMovie(dir.PathOf(name), {64, 48, 10, 10, false}));
    }
    // Sound buffers alive that hold a WAV of `frames` 16-bit mono frames.
    long Live(int32_t frames) const {
        // Buffers are told apart by size alone: 900 frames of 16 bits make 1800 bytes. Sounds in
        // one test therefore need different frame counts to be counted separately.
        return std::count_if(log->live.begin(), log->live.end(), [&](const auto& buffer) {
            return buffer.second->bytes == static_cast<size_t>(frames) * 2;
        });
    }
    os::MessageRecorder boxes;
    testing_support::TempDir dir;
    std::shared_ptr<testing_support::SoundLog> log = std::make_shared<testing_support::SoundLog>();
};

TEST_F(States, AFadeDarkensToBlackInOnePassThenEntersItsState) {
    // Values run from 0 to 63 and repeat, so the fade has to bring down components that start at
    // many different levels.
    for (size_t i = 0; i < CurPalette.size(); ++i) CurPalette[i] = static_cast<uint8_t>(i % 64);
    std::fill(lpDDSPrimary->Pixels().begin(), lpDDSPrimary->Pixels().end(), uint8_t{5});
    std::fill(lpDDSOff2->Pixels().begin(), lpDDSOff2->Pixels().end(), uint8_t{5});
    // The screen counts presents from its creation, so the test compares the difference across the
    // fade rather than the total.
    uint32_t presents = lpDD->PresentCount();
    // This call only sets the states. The darkening itself takes place inside the single RunState
    // below.
    FadeTo(ST_QUIT);
    EXPECT_EQ(CurState, ST_FADE);
    RunState();
    EXPECT_EQ(CurState, ST_QUIT);
    EXPECT_TRUE(std::all_of(CurPalette.begin(), CurPalette.end(), [](uint8_t c) { return c == 0; }));
    // Entry 21 takes its red from byte 21 * 3 = 63, which began at 63, the brightest value in the
    // pattern. Checking the device's palette shows that the dark colours arrived there and not
    // just in CurPalette.
    EXPECT_EQ(lpDDPal->Entries()[21].red, 0);
    // Every round was shown: the picture darkens visibly rather than jumping.
    EXPECT_GE(lpDD->PresentCount() - presents, 256u);
    // Both surfaces were filled with 5, so a zero here means the pictures were cleared as well as
    // the palette darkened.
    EXPECT_EQ(lpDDSPrimary->Pixels()[1000], 0);
    EXPECT_EQ(lpDDSOff2->Pixels()[1000], 0);
}

TEST_F(States, QuitAsksTheWindowToCloseOnEveryPassUntilItIsGone) {
    MainWnd = os::Window::Create({"QEL+", nullptr, true});
    CurState = ST_QUIT;
    // Both passes run before any message is handled, so two close requests wait in the queue when
    // the loop below starts.
    RunState();
    RunState();
    int closes = 0;
    os::WindowMessage m;
    // Passing true takes each message out of the queue, which lets the loop end.
    while (os::PeekMessage(m, true))
        if (m.message == os::Msg::Close) {
            ++closes;
            os::DispatchMessage(m);  // the default handling destroys the window
        }
    EXPECT_EQ(closes, 2);
    EXPECT_TRUE(MainWnd->Destroyed());
    // The window is destroyed but MainWnd still points to its object. A pass in this condition
    // must not post another request.
    RunState();
    EXPECT_FALSE(os::PeekMessage(m, false));
    MainWnd.reset();
}

TEST_F(States, EachMenuOfTheTitleLeadsWhereItsResultSays) {
    struct Case {
        const char* what;
        int state, result;
        Next next;
    };
    // A goal of NotAState means the menu switches directly. Quit, for example, gives 25 and goes
    // to ST_FADE with ST_QUIT behind it, while load gives 12 and is in ST_LOAD_MENU after the same
    // pass.
    for (const Case& c : std::vector<Case>{
             {"title: load", ST_TITLE_MENU, 12, {ST_LOAD_MENU, NotAState}},
             {"title: multiplayer", ST_TITLE_MENU, 20, {ST_GAME_TYPE_MENU, NotAState}},
             {"title: quit", ST_TITLE_MENU, 25, {ST_FADE, ST_QUIT}},
             {"title: campaign", ST_TITLE_MENU, 35, {ST_CAMPAIGN_MENU, NotAState}},
             {"title: opening movie", ST_TITLE_MENU, 30, {ST_OPENING_MOVIE, NotAState}},
             {"title: nothing", ST_TITLE_MENU, 255, {ST_TITLE_MENU, NotAState}},
             {"campaign: a nation", ST_CAMPAIGN_MENU, 13, {ST_FADE, ST_BRIEFING}},
             {"campaign: back", ST_CAMPAIGN_MENU, 40, {ST_TITLE, NotAState}},
             {"campaign: nothing", ST_CAMPAIGN_MENU, 255, {ST_CAMPAIGN_MENU, NotAState}},
             {"game type: skirmish", ST_GAME_TYPE_MENU, 0, {ST_FADE, ST_SKIRMISH}},
             {"game type: network", ST_GAME_TYPE_MENU, 1, {ST_FADE, ST_NETWORK}},
             {"game type: back", ST_GAME_TYPE_MENU, 2, {ST_TITLE, NotAState}},
             {"game type: nothing", ST_GAME_TYPE_MENU, 255, {ST_GAME_TYPE_MENU, NotAState}},
         }) {
        menuResult = c.result;
        EXPECT_EQ(Step(c.state), c.next) << c.what;
    }
}

// The opening movie from the title menu: the menu music and the title
// pictures go, the sound device is given up for the movie and comes back with
// its effects when a key ends it, and the title comes back with its music.
TEST_F(States, TheOpeningMovieLeavesTheTitleMenuAndEndsOnTheTitle) {
    // The clock never moves in this test, so the movie cannot reach its end by itself and only the
    // key can finish it.
    os::FakeClock clock{1'000'000};
    RecordSound();
    // Two different lengths, so that Live can tell the effect from the menu music.
    const int32_t effectFrames = 900, musicFrames = 700;
    // The name is taken from the load order and the effect table, so the file is one that
    // LoadEffects looks for.
    dir.Write("effect\\" + std::string(EffectFiles[static_cast<size_t>(EffectLoadOrder[0])].file),
              testing_support::WaveBytes(1, 22050, 16, effectFrames));
    dir.Write("effect\\menumus.wav", testing_support::WaveBytes(1, 22050, 16, musicFrames));
    WriteMovie("cdani\\open.avi");
    // The device must exist before the effects are loaded, and RecordSound must have run before
    // this so that the recording device is the one opened.
    InitDirectSound(nullptr);
    LoadEffects();
    EXPECT_EQ(Step(ST_TITLE).first, ST_TITLE_MENU);
    EXPECT_EQ((std::array{MusicPlaying, TitleLoaded}), (std::array{1, 1}));
    EXPECT_EQ((std::array{Live(effectFrames), Live(musicFrames)}), (std::array{1L, 1L}));
    // Filled by hand so that their release is visible later; empty containers would pass the
    // checks whether or not anything was freed.
    TitleAnimation.index.resize(2);
    ScreenImage.pixels.assign(10, 1);
    std::fill(lpDDSPrimary->Pixels().begin(), lpDDSPrimary->Pixels().end(), uint8_t{5});

    menuResult = 30;
    EXPECT_EQ(Step(ST_TITLE_MENU), (Next{ST_OPENING_MOVIE, NotAState}));
    EXPECT_EQ((std::array{MusicPlaying, TitleLoaded}), (std::array{0, 0}));
    EXPECT_TRUE(TitleAnimation.index.empty());
    EXPECT_TRUE(ScreenImage.pixels.empty());
    EXPECT_EQ(lpDDSPrimary->Pixels()[1000], 0);
    EXPECT_TRUE(log->live.empty()) << "the sound device is given up for the movie";

    // It plays while nothing is pressed, and the mouse button does not end it.
    for (int pass = 0; pass < 3; ++pass) {
        // The first two passes run with the button up and the third with it down.
        MouseDown = pass == 2 ? 1 : 0;
        EXPECT_EQ(Step(ST_OPENING_MOVIE).first, ST_OPENING_MOVIE) << pass;
    }
    MouseDown = 0;
    ASSERT_NE(App.movie, nullptr);
    // The movie was written with 10 frames, so this shows that the file was really opened and not
    // skipped.
    EXPECT_EQ(App.movie->Length(), 10);
    EXPECT_TRUE(log->live.empty());
    os::HoldHeadlessKey(os::vk::Escape, true);
    EXPECT_EQ(Step(ST_OPENING_MOVIE).first, ST_TITLE);
    os::HoldHeadlessKey(os::vk::Escape, false);
    EXPECT_EQ(App.movie, nullptr);
    // The effect has its buffer again but the menu music does not: the music waits for the title
    // state to start it.
    EXPECT_EQ((std::array{Live(effectFrames), Live(musicFrames)}), (std::array{1L, 0L})) << "the effects are back";

    EXPECT_EQ(Step(ST_TITLE).first, ST_TITLE_MENU);
    EXPECT_EQ((std::array{MusicPlaying, TitleLoaded}), (std::array{1, 1}));
    EXPECT_EQ(Live(musicFrames), 1);
    ASSERT_FALSE(log->plays.empty());
    EXPECT_TRUE(log->plays.back().loop) << "the menu music again";
}

// Every movie ends on Space, Enter or Esc; the left mouse button ends only
// the logo movie.
TEST_F(States, OnlyTheLogoMovieIsSkippedByTheMouseButton) {
    os::FakeClock clock{1'000'000};
    RecordSound();
    // All three files are written first, so a state that leaves early does so because of the input
    // and not because its movie is absent.
    for (const char* name : {"ani\\logo2.avi", "cdani\\open.avi", "cdani\\jend.avi"}) WriteMovie(name);
    struct Case {
        const char* what;
        int state;
        uint32_t key;  // 0: the mouse button
        int after;
    };
    for (const Case& c : {
             Case{"logo, the button", ST_LOGO_MOVIE, 0, ST_TITLE},
             Case{"logo, Space", ST_LOGO_MOVIE, os::vk::Space, ST_TITLE},
             Case{"opening, the button", ST_OPENING_MOVIE, 0, ST_OPENING_MOVIE},
             Case{"opening, Enter", ST_OPENING_MOVIE, os::vk::Return, ST_TITLE},
             Case{"ending, the button", ST_ENDING_MOVIE, 0, ST_ENDING_MOVIE},
             Case{"ending, Esc", ST_ENDING_MOVIE, os::vk::Escape, ST_STAFF_ROLL},
         }) {
        App.movie.reset();
        // Together with dropping the movie, this makes each row start its own. Without it, a row
        // would begin with what the row before had left behind.
        App.logoStarted = App.storyStarted = false;
        // The first pass has no input and only gets the movie playing. The input comes with the
        // second pass, so the row tests skipping and not starting.
        EXPECT_EQ(Step(c.state).first, c.state) << c.what << ": it plays";
        ASSERT_NE(App.movie, nullptr) << c.what;
        if (c.key == 0)
            MouseDown = 1;
        else
            os::HoldHeadlessKey(c.key, true);
        EXPECT_EQ(Step(c.state).first, c.after) << c.what;
        MouseDown = 0;
        if (c.key != 0) os::HoldHeadlessKey(c.key, false);
    }
}

TEST_F(States, TheTitleForgetsTheLastGame) {
    // The pattern differs from the palette in use, so the comparison below holds only if the title
    // really copied it across.
    for (size_t i = 0; i < TitlePalette.size(); ++i) TitlePalette[i] = static_cast<uint8_t>(i % 61);
    CurStage = 7;
    NetGame = 1;
    SkirmishGame = 1;
    GameSetup.comCount = 3;
    GameSetup.dpid[0] = 1;
    EXPECT_EQ(Step(ST_TITLE).first, ST_TITLE_MENU);
    EXPECT_EQ((std::array{CurStage, NetGame, SkirmishGame}), (std::array{0, 0, 0}));
    EXPECT_EQ(GameSetup.comCount, 0);
    EXPECT_EQ(GameSetup.dpid[0], 0);
    EXPECT_EQ(CurPalette, TitlePalette);
    EXPECT_EQ(TitleLoaded, 1);
    EXPECT_EQ(MusicPlaying, 1);
}

TEST_F(States, ASkirmishGoesThroughTheSetUpScreenToTheStageOrBackToTheTitle) {
    WriteMap("one.stg");
    // Pretends that the title pictures are loaded, so that the set-up screen can be seen to drop
    // them.
    TitleLoaded = 1;
    EXPECT_EQ(Step(ST_SKIRMISH).first, ST_SETGAME_INIT);
    EXPECT_EQ(SkirmishGame, 1);
    EXPECT_EQ(Step(ST_SETGAME_INIT).first, ST_SETGAME);
    EXPECT_EQ(TitleLoaded, 0);  // the set-up screen has the picture now
    EXPECT_EQ(CustomMaps.count, 1);

    // A click takes two passes, one with the button down and one with it up. Step resets
    // FadeNextState between them, so the fade it reports comes from the release. CurState must
    // already be ST_SETGAME when this is called, because the first pass does not set it.
    auto clickAt = [&](int x, int y) {
        MouseX = x;
        MouseY = y;
        MouseDown = 1;
        RunState();
        MouseDown = 0;
        return Step(ST_SETGAME);
    };
    ScreenImage.pixels.assign(10, 1);
    EXPECT_EQ(clickAt(434, 456), (Next{ST_FADE, ST_TITLE}));  // back
    EXPECT_EQ(SkirmishGame, 0);
    EXPECT_TRUE(ScreenImage.pixels.empty());

    // Going back cleared the skirmish flag and left the state in a fade, so both are put back
    // before OK is tried on the same screen.
    SkirmishGame = 1;
    CurState = ST_SETGAME;
    ScreenImage.pixels.assign(10, 1);
    EXPECT_EQ(clickAt(234, 456), (Next{ST_FADE, ST_STAGE_START}));  // OK
    EXPECT_EQ(SkirmishGame, 1);
    EXPECT_TRUE(ScreenImage.pixels.empty());
    // The folder holds just this one map, and OK takes it without a click in the list.
    EXPECT_EQ(std::string(GameSetup.mapFile), "one.stg");
}

TEST_F(States, AStageThatCannotBeReadLeadsBackToTheTitleNotIntoAGame) {
    DataPath = dir.Prefix();
    // No file of this name is written, so reading the stage fails before a game can begin.
    std::snprintf(GameSetup.mapFile, sizeof GameSetup.mapFile, "gone.stg");
    TitleLoaded = 1;
    // Stands for menu music that is still playing, so the failed start can be seen to stop it.
    MusicWave = 1;
    MusicPlaying = 1;
    EXPECT_EQ(Step(ST_STAGE_START), (Next{ST_FADE, ST_TITLE}));
    EXPECT_EQ(boxes.Boxes(), (std::vector<Box>{{"0001 LoadStage()", "4376"}}));
    EXPECT_EQ((std::array{TitleLoaded, MusicPlaying}), (std::array{0, 0}));
}

TEST_F(States, AStageStartsWithTheLayoutSetAndTheDawnBringsInTheGamePalette) {
    WriteMap("one.stg");
    // Values from 0 to 58 include some below the darkness of 6, which tests that darkening stops
    // at zero.
    for (size_t i = 0; i < GamePalette.size(); ++i) GamePalette[i] = static_cast<uint8_t>(i % 59);
    std::snprintf(GameSetup.mapFile, sizeof GameSetup.mapFile, "one.stg");
    GameSetup.dpid[0] = 1;
    // Each seat gets its own colour, starting from 1, so no two seats share one.
    for (int s = 0; s < SetupSlotCount; ++s) GameSetup.seats[s].colour = static_cast<int16_t>(s + 1);
    GameSetup.startPoint[0] = 2;
    GameSetup.startPoint[1] = 1;
    GameSetup.humanCount = 1;
    GameSetup.comCount = 1;
    SetScreenLayout(1);   // the map alone, as the Tab key can leave it
    CurPalette.fill(0);   // as the fade into the stage left it
    // This equals the darkness the dawn starts with. A stage start that kept the value would make
    // the first tick believe the palette was already shown, and the screen would stay black.
    AppliedDarkness = 6;  // the last game ended at night
    EXPECT_EQ(Step(ST_STAGE_START).first, ST_GAME_LOGIC);
    // The day clock's first tick shows the palette at the darkness of the
    // dawn, and its twelfth in full daylight.
    DayNightTick();
    // A component of 58 shows as 52, while one of 3 is held at 0 and does not go negative.
    for (size_t i = 0; i < GamePalette.size(); ++i) ASSERT_EQ(CurPalette[i], std::max(GamePalette[i] - 6, 0)) << i;
    // One tick has already run, so eleven more make the twelve that lead to daylight.
    for (int tick = 0; tick < 11; ++tick) DayNightTick();
    EXPECT_EQ(CurPalette, GamePalette);
    // Entry 5 takes its red from byte 5 * 3 = 15, whose value is 15, and the device gets it times
    // four, here 60.
    EXPECT_EQ(lpDDPal->Entries()[5].red, GamePalette[15] * 4);
    EXPECT_EQ(World.localPlayer, 1);
    EXPECT_EQ(ViewWidth, 20);
    EXPECT_EQ(ViewPixelX, 0);
    // The view round start point 2 (view cell 9, 8), inside the 40 x 30 map
    // from the first frame.
    EXPECT_EQ((std::array{World.viewX, World.viewY}), (std::array{0, 1}));
    // Leaves layout 2 in force for whatever test runs next in this process.
    SetScreenLayout(2);
}

// Music switched off in the options is not started again by the next stage.
TEST_F(States, CdMusicSwitchedOffInTheOptionsStaysOffAtTheNextStageStart) {
    os::FakeClock clock{10'000};
    dir.Write("cdaudio\\track03.wav", testing_support::WaveBytes(1, 22050, 16, 22050 * 5));
    CdPath = dir.Prefix();
    // The music here goes through a real audio device, which a build machine may not have. The
    // test is then skipped, not failed.
    if (!OpenCdAudio(nullptr)) GTEST_SKIP() << "no audio device";
    PlayGameMusic();
    ASSERT_EQ(CdAudioTrack(), GameMusicTrack);

    InGameMenuOpen = OptionsOpen = 1;
    // The dialog edits this copy of the settings, so it has to start from the current ones before
    // the music box is clicked.
    Ui.options = CurrentOptionValues();
    // On a 640 x 480 screen the dialog is centred: (640 - 400) / 2 = 120 and (480 - 280) / 2 =
    // 100. The click at (291, 294) therefore lands at (171, 194) inside it.
    Ui.optionImage.header.width = 400;  // the dialog from (120, 100)
    Ui.optionImage.header.height = 280;
    Ui.optionImage.pixels.assign(400 * 280, 7);
    for (auto [x, y] : std::to_array<std::array<int, 2>>({{291, 294}, {244, 346}})) {  // the music box, OK
        // The fake clock stands still by itself, so each press has to be given a later time than
        // the one before.
        clock.Advance(300);
        // The menu runs once with the button down and once with it up, because it needs to see
        // both halves of a click.
        testing_support::PointAt(x, y, true);
        GameOptionMenu();
        testing_support::PointAt(x, y, false);
        GameOptionMenu();
    }
    // Shows that the second click really hit OK. If it had missed, the checks on the music would
    // be testing a dialog that is still open.
    ASSERT_EQ(OptionsOpen, 0);
    EXPECT_EQ(CdAudioTrack(), 0);
    EXPECT_EQ(CdMusicOn, 0);

    WriteMap("one.stg");
    std::snprintf(GameSetup.mapFile, sizeof GameSetup.mapFile, "one.stg");
    GameSetup.dpid[0] = 1;
    for (int s = 0; s < SetupSlotCount; ++s) GameSetup.seats[s].colour = static_cast<int16_t>(s + 1);
    GameSetup.startPoint[0] = 2;
    GameSetup.startPoint[1] = 1;
    GameSetup.humanCount = 1;
    GameSetup.comCount = 1;
    EXPECT_EQ(Step(ST_STAGE_START).first, ST_GAME_LOGIC);
    EXPECT_EQ(CdAudioTrack(), 0);
    // The same stage started with the switch on proves that the silence above came from the option
    // and not from a start that cannot play music.
    CdMusicOn = 1;  // with the music on, a stage start plays it
    EXPECT_EQ(Step(ST_STAGE_START).first, ST_GAME_LOGIC);
    EXPECT_EQ(CdAudioTrack(), GameMusicTrack);
}

TEST_F(States, TheResultPicturesStayTwoSecondsAndThenUntilAKeyOrTheButton) {
    os::FakeClock clock{5000};
    struct Case {
        int state;
        uint32_t shownAt;
        uint32_t after;
        bool button;
        int next;
    };
    // The picture must have been up for at least 2000 ms, so 1999 with the button down still
    // stays. For the wrap, 0xFFFFFF00 + 2100 comes round to 1844, and only an unsigned difference
    // from the start time gives 2100 again.
    for (auto [state, shownAt, after, button, next] : std::to_array<Case>({
             {ST_WIN, 5000, 1999, true, ST_WIN},
             {ST_WIN, 5000, 2000, true, ST_FADE},
             {ST_LOSE, 5000, 2000, true, ST_FADE},
             {ST_LOSE, 5000, 60000, false, ST_LOSE},
             {ST_WIN, 0xFFFFFF00u, 1500, true, ST_WIN},  // across the clock's wrap
             {ST_WIN, 0xFFFFFF00u, 2100, true, ST_FADE},
         })) {
        // The clock and ResultTime get the same value, so the advance that follows is exactly the
        // time the picture has been up.
        clock.Set(shownAt);
        ResultTime = shownAt;
        clock.Advance(after);
        ScreenImage.pixels.assign(10, 1);
        // Both sounds are marked as loaded; the state that ends has to clear its own.
        WinWave = LoseWave = 1;
        LastResult = 0;
        MouseDown = button ? 1 : 0;
        EXPECT_EQ(Step(state).first, next) << state << " " << after;
        // A picture that stays has released nothing yet, so the checks below apply only to rows
        // that leave.
        if (next != ST_FADE) continue;
        EXPECT_EQ(FadeNextState, ST_RESULT_INIT);
        // The state that was left becomes the result, and the result screen later uses it to
        // choose where to go.
        EXPECT_EQ(LastResult, state);
        EXPECT_TRUE(ScreenImage.pixels.empty());
        EXPECT_EQ(state == ST_WIN ? WinWave : LoseWave, 0);
    }
}

TEST_F(States, TheResultScreenStaysUntilLeftAndThenLeadsOnByTheGame) {
    struct Case {
        int stage, last, finished;
        int next, finishedAfter;
    };
    // Stage 0 goes back to the title whether won or lost, and any other stage here goes on to a
    // briefing. A finished campaign comes before both and leads to the ending.
    for (auto [stage, last, finished, next, finishedAfter] : std::to_array<Case>({
             {0, ST_WIN, 0, ST_TITLE, 0},  // a set-up game
             {0, ST_LOSE, 0, ST_TITLE, 0},
             {6, ST_WIN, 0, ST_BRIEFING, 0},     // the next stage
             {5, ST_LOSE, 0, ST_BRIEFING, 0},    // the same stage again
             {1, ST_WIN, 1, ST_ENDING_PREP, 0},  // a campaign won
         })) {
        CurStage = stage;
        LastResult = last;
        CampaignFinished = finished;
        EXPECT_EQ(Step(ST_RESULT_INIT).first, ST_RESULT) << stage << " " << last;
        // A pass with no key held must not leave the screen, so the fade below can only come from
        // Esc.
        EXPECT_EQ(Step(ST_RESULT).first, ST_RESULT) << stage << " " << last;
        os::HoldHeadlessKey(os::vk::Escape, true);
        EXPECT_EQ(Step(ST_RESULT), (Next{ST_FADE, next})) << stage << " " << last;
        os::HoldHeadlessKey(os::vk::Escape, false);
        // In the last row the flag goes from 1 to 0, so the ending is not started again after a
        // later game.
        EXPECT_EQ(CampaignFinished, finishedAfter);
    }
}

TEST_F(States, AFastClickStillCountsAsAClick) {
    auto window = os::Window::Create({"QEL+", nullptr, true});
    // The messages go straight to the window procedure and not through the queue, so each batch is
    // fully handled before the pass that follows it.
    auto send = [&](os::Msg m) { MainWndProc(*window, m, 0, 0); };
    struct Case {
        const char* what;
        std::vector<std::vector<os::Msg>> batches;  // the messages before each pass
        std::vector<int> seen;
    };
    using os::Msg;
    // In the first row both messages arrive before any pass, yet the first pass must still see 1
    // and the second 0. In the fourth row the last message is a press, so the button is really
    // down and both passes see 1.
    for (const Case& c : std::vector<Case>{
             {"press and release between two passes", {{Msg::LButtonDown, Msg::LButtonUp}, {}}, {1, 0}},
             {"a slow click", {{Msg::LButtonDown}, {Msg::LButtonUp}, {}}, {1, 0, 0}},
             {"held", {{Msg::LButtonDown}, {}, {}}, {1, 1, 1}},
             {"pressed again before the pass", {{Msg::LButtonDown, Msg::LButtonUp, Msg::LButtonDown}, {}}, {1, 1}},
             {"two fast clicks",
              {{Msg::LButtonDown, Msg::LButtonUp}, {}, {Msg::LButtonDown, Msg::LButtonUp}, {}},
              {1, 0, 1, 0}},
         }) {
        buttonSeen.clear();
        // The row before may have ended with the button held. The release and the call after it
        // bring the button up, so this row's first entry depends on its own messages only.
        send(Msg::LButtonUp);
        MouseButtonSeen();
        for (const auto& batch : c.batches) {
            for (Msg m : batch) send(m);
            CurState = ST_TITLE_MENU;
            RunState();
        }
        EXPECT_EQ(buttonSeen, c.seen) << c.what;
    }

    // On a real screen the click is taken: the set-up screen's back button.
    WriteMap("one.stg");
    SkirmishGame = 1;
    // Step also leaves NotAState in FadeNextState, so the goal checked at the end must come from
    // the click.
    Step(ST_SETGAME_INIT);
    MainWndProc(*window, os::Msg::MouseMove, 0, os::MakeLParam(434, 456));
    send(Msg::LButtonDown);
    send(Msg::LButtonUp);
    // Press and release were both sent before this pass, but the screen sees the press now and the
    // release in the next pass, which is when the back button acts.
    RunState();
    EXPECT_EQ(CurState, ST_SETGAME);  // the press
    RunState();
    EXPECT_EQ((Next{CurState, FadeNextState}), (Next{ST_FADE, ST_TITLE}));
}

}  // namespace
