/*
 * Takes the movie player from its command line to its release: the path is put together, one pass
 * of the loop is run, WinMain refuses what it cannot play, the display is set up and a movie is
 * opened. PlayerPass accepts a fake movie and a callable for the keys, so the loop is checked by
 * the order of its calls alone. The PlayerProgram tests instead work on shared globals such as
 * MainWnd, lpDD, Movie and Player, and compare the message boxes that were recorded. Each of them
 * starts with a temporary folder holding one silent movie.
 */
#include "movie/movie_player.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "os/video.h"
#include "tests/movie/player/player_fakes.h"
#include "tests/support/test_movies.h"

namespace {

using Box = os::MessageRecorder::Box;
using player_testing::PlayerTest;
using player_testing::TestDisplay;
using testing_support::TempDir;

// One blank goes between neighbours, and an empty argument still counts as a neighbour, so "a",
// "", "b" gives two blanks in a row. No arguments give an empty string.
TEST(PlayerCommandLine, ArgumentsAreJoinedByBlanks) {
    struct Case {
        std::vector<const char*> arguments;
        std::string want;
    };
    for (const auto& [arguments, want] : std::vector<Case>{
             {{}, ""},
             {{"/data/movies/"}, "/data/movies/"},
             {{"/data/my", "movies/"}, "/data/my movies/"},
             {{"a", "", "b"}, "a  b"},
         })
        EXPECT_EQ(CommandLine(arguments), want) << want;
}

TEST(PlayerCommandLine, TheMovieNameIsAppendedAsItIsAndMustFitThePathBuffer) {
    EXPECT_EQ(MoviePath("/data/movies/", "tovan2.avi"), "/data/movies/tovan2.avi");
    // Without its separator the name is glued to the last folder.
    EXPECT_EQ(MoviePath("/data/movies", "east.avi"), "/data/movieseast.avi");
    // 501 letters and the 10 of tovan2.avi make 511, and the closing zero makes 512. One more
    // separator would need 513, which is refused and not cut short.
    const std::string folder(501, 'd');
    EXPECT_EQ(MoviePath(folder, "tovan2.avi")->size(), 511u);  // with its zero, the whole buffer
    EXPECT_FALSE(MoviePath(folder + "/", "tovan2.avi"));
    EXPECT_FALSE(MoviePath(std::string(5000, 'd'), "east.avi"));
}

// Records what the loop asks of the movie, and when it looks at the keys.
struct FakeMovie {
    // IsPlaying reports this value even after Play, so false gives a movie that cannot be started.
    bool playing = true;
    std::string calls;
    int IsPlaying() {
        calls += "IsPlaying ";
        return playing ? 1 : 0;
    }
    uint32_t Pause() { return calls += "Pause ", 0; }
    int Rewind() { return calls += "Rewind ", 1; }
    int Play() { return calls += "Play ", 1; }
    uint32_t Close() { return calls += "Close ", 0; }
};

TEST(PlayerLoop, EndedMoviesStartAgainAndExitKeysAlwaysCount) {
    struct Case {
        bool playing, key;
        std::string calls;
        PassResult want;
    };
    for (const Case& c : std::vector<Case>{
             {true, false, "IsPlaying Keys ", PassResult::Playing},
             {false, false, "IsPlaying Pause Rewind Play Keys ", PassResult::Replayed},
             {true, true, "IsPlaying Keys Pause Close ", PassResult::Leave},
             // A movie that never plays cannot keep the keys from ending it.
             {false, true, "IsPlaying Pause Rewind Play Keys Pause Close ", PassResult::Leave},
         }) {
        FakeMovie movie;
        movie.playing = c.playing;
        // The key callable writes into the movie's own log, which puts both kinds of call in one
        // sequence. Two separate logs could not show that the keys are read after the replay.
        const PassResult result = PlayerPass(movie, [&] {
            movie.calls += "Keys ";
            return c.key;
        });
        EXPECT_EQ(result, c.want) << c.calls;
        EXPECT_EQ(movie.calls, c.calls);
    }
}

class PlayerProgram : public PlayerTest {
  protected:
    void SetUp() override {
        PlayerTest::SetUp();
        ASSERT_TRUE(dir.Ok());
        ASSERT_TRUE(testing_support::WriteTestMovie(dir.PathOf("tovan2.avi"), {.sound = false}));
    }
    TempDir dir;
};

TEST_F(PlayerProgram, WhatCannotBePlayedIsRefusedWithItsBox) {
    const auto good = testing_support::ReadAll(dir.PathOf("tovan2.avi"));
    // Four letters replace four, so the file keeps its length and layout and only the codec's name
    // is unknown.
    dir.Write("bad/tovan2.avi", testing_support::Replaced(good, "FMP4", "ZZZZ"));
    dir.Write("junk/tovan2.avi", std::vector<uint8_t>(3000, 0x41));
    // Each "./" lengthens the path without leaving the folder, so the movie is really there and
    // only the length can be the reason for the refusal.
    std::string tooLong = dir.Prefix();
    while (tooLong.size() < MoviePathSize) tooLong += "./";
    const Box noFile{"화일이 없읍니다.", "Error"};
    struct Case {
        std::string commandLine;
        Box want;
    };
    for (const auto& [commandLine, want] : std::vector<Case>{
             {"", noFile},                                               // told on the window
             {dir.Prefix() + "missing/", noFile},                        // the others before there is one
             {dir.Prefix().substr(0, dir.Prefix().size() - 1), noFile},  // no separator
             {tooLong, noFile},
             {dir.Prefix() + "junk/", noFile},
             {dir.Prefix() + "bad/", {"AVI화일이 아님.", "Error"}},
         }) {
        boxes.Clear();
        EXPECT_EQ(WinMain({"tovan2.avi", 110, "intro_movie"}, commandLine), 0) << commandLine;
        EXPECT_EQ(boxes.Boxes(), std::vector<Box>{want}) << commandLine;
        EXPECT_FALSE(MainWnd) << commandLine;
        EXPECT_FALSE(lpDD) << commandLine;
        EXPECT_FALSE(Player.aviStream) << commandLine;
        // Messages left by one refused run would otherwise be read by the next.
        os::ClearMessageQueue();
    }
    // The same folder is right for the other build only by its movie's name.
    boxes.Clear();
    EXPECT_EQ(WinMain({"east.avi", 111, "east_movie"}, dir.Prefix()), 0);
    EXPECT_EQ(boxes.Boxes(), std::vector<Box>{noFile});
}

// Boxes come innermost first: the step that fails tells its own, then its callers add theirs,
// which makes one for a null display, two for a refused mode and three for a missing back buffer.
TEST_F(PlayerProgram, TheDisplayIsTakenOrEachFailureIsToldInTurn) {
    EXPECT_EQ(InitDisplay(nullptr), 0);
    EXPECT_EQ(boxes.Boxes(), (std::vector<Box>{{"Display Error", "Error"}}));

    boxes.Clear();
    auto refusing = std::make_unique<TestDisplay>();
    refusing->refuseMode = true;
    EXPECT_EQ(InitDisplay(std::move(refusing)), 0);
    EXPECT_EQ(boxes.Boxes(), (std::vector<Box>{{"SetVideoMode()", "Error"}, {"Display Error", "Error"}}));
    EXPECT_FALSE(lpDD);

    boxes.Clear();
    auto noBack = std::make_unique<TestDisplay>();
    noBack->withoutBackBuffer = true;
    EXPECT_EQ(InitDisplay(std::move(noBack)), 0);
    EXPECT_EQ(
        boxes.Boxes(),
        (std::vector<Box>{{"GetAttachedSurface", "Error"}, {"SetVideoMode()", "Error"}, {"Display Error", "Error"}}));

    boxes.Clear();
    ASSERT_EQ(InitDisplay(os::Display::Create(nullptr)), 1);
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_EQ(VideoMode, 6);
    EXPECT_EQ(Platform.videoModeCount, 6);
    EXPECT_EQ(lpDD->CurrentMode(), (os::DisplayMode{640, 480, 16}));
    EXPECT_NE(lpDDSBack, nullptr);
    ReleasePlayer();
    EXPECT_FALSE(lpDD);
    EXPECT_FALSE(lpDDSPrimary);
    EXPECT_EQ(lpDDSBack, nullptr);
    ReleasePlayer();  // a second time lets go of nothing more
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(PlayerProgram, TheMovieOpensInItsBandAndReleasingClosesIt) {
    // What the window procedure and the display set-up leave, short of the loop.
    Player.moviePath = dir.PathOf("tovan2.avi");
    MainWnd = os::Window::Create({"", AviWndProc, true});
    ASSERT_TRUE(MainWnd);
    EXPECT_FALSE(MainWnd->Destroyed());
    // The band is set by the time Create returns. It covers rows 40 to 439, which leaves 40 rows
    // free above it and 40 below on a screen of 480.
    EXPECT_EQ(Player.movieX, 0);
    EXPECT_EQ(Player.movieY, 40);
    EXPECT_EQ(Player.movieWidth, 640);
    EXPECT_EQ(Player.movieHeight, 400);
    ASSERT_EQ(InitDisplay(os::Display::Create(MainWnd.get())), 1);
    Movie.Open(Player.movieX, Player.movieY, Player.movieWidth, Player.movieHeight, Player.moviePath.c_str(),
               lpDD.get());
    EXPECT_NE(Movie.DeviceId(), 0u);
    // Destroying the window is enough: the movie is closed and the display let go before Destroy
    // returns, with no call to ReleasePlayer here.
    MainWnd->Destroy();
    EXPECT_EQ(Movie.DeviceId(), 0u);
    EXPECT_FALSE(lpDD);
    bool quit = false;
    // Reads the queue to its end and remembers Quit wherever it stood, since other messages may
    // come before or after it.
    for (os::WindowMessage msg; os::PeekMessage(msg, true);) quit = quit || msg.message == os::Msg::Quit;
    EXPECT_TRUE(quit);
    EXPECT_TRUE(boxes.Boxes().empty());
}

}  // namespace
