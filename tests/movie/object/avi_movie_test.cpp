/*
 * Plays short generated movies through AviMovie on a headless display and checks position, picture
 * and return values. Time comes from a fake clock that moves only when a test advances it, so
 * positions are exact: at 10 frames a second, 100 ms is one frame. IsPlaying does more than
 * answer, as it brings the movie up to the clock, and the tests call it before they look at the
 * picture on the screen. The rest covers closing, reopening, stepping and files that cannot be
 * played.
 */
#include "movie/avi_movie.h"

#include <gtest/gtest.h>

#include "os/clock.h"
#include "os/display.h"
#include "os/display_rgb.h"
#include "os/message_box.h"
#include "os/video.h"
#include "tests/support/test_movies.h"

namespace {

using testing_support::FrameColour;
using testing_support::NearColour;
using testing_support::ReadAll;
using testing_support::TempDir;
using testing_support::WriteTestMovie;

// A headless display in the game's mode, with the primary the movie shows over.
struct Screen {
    // The display is declared before the surface made from it, so the surface is destroyed first.
    std::unique_ptr<os::Display> display = os::Display::Create(nullptr);
    std::unique_ptr<os::Surface> primary;
    Screen() {
        display->SetDisplayMode(640, 480, 8);
        primary = display->CreatePrimarySurface();
    }
};

class AviMovieTest : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.Ok());
        path = dir.PathOf("movie.avi");
        // 10 frames at 10 a second; silent, as an audio device takes a while
        // to close.
        ASSERT_TRUE(WriteTestMovie(path, {.sound = false}));
    }

    TempDir dir;
    std::string path;
    // The movie is never handed this clock; creating it is enough. Starting at 1000 and not at 0
    // shows that a position counts from Play and not from the clock's own zero.
    os::FakeClock clock{1000};
    // Movies get a bare pointer to this display. They are locals of the tests, so they are gone
    // before the fixture destroys it.
    Screen screen;
    os::MessageRecorder boxes;
};

TEST_F(AviMovieTest, PlaysToItsEndByTheClockAndStaysEnded) {
    ASSERT_TRUE(WriteTestMovie(path));  // with its sound, which keeps to the same clock
    AviMovie movie;
    movie.Open(120, 90, 400, 300, path.c_str(), screen.display.get());
    EXPECT_NE(movie.DeviceId(), 0u);
    EXPECT_EQ(movie.Length(), 10);
    EXPECT_EQ(movie.IsPlaying(), 1);  // stopped at the start still counts
    EXPECT_EQ(movie.Play(), 1);
    // 999 ms is 9.99 frames, which rounds down to frame 9. One millisecond more gives 10, equal to
    // the length and one past the last frame, and that is what ends the movie.
    clock.Advance(999);
    EXPECT_EQ(movie.IsPlaying(), 1);
    EXPECT_EQ(movie.Position(), 9);
    clock.Advance(1);
    EXPECT_EQ(movie.IsPlaying(), 0);
    EXPECT_EQ(movie.Position(), 10);
    clock.Advance(5000);
    EXPECT_EQ(movie.IsPlaying(), 0);
    EXPECT_EQ(movie.Play(), 1);  // nothing more until a rewind
    clock.Advance(500);
    EXPECT_EQ(movie.IsPlaying(), 0);
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(AviMovieTest, ShowsItsFramesScaledIntoItsRectangle) {
    AviMovie movie;
    movie.Open(0, 50, 640, 380, path.c_str(), screen.display.get());
    movie.Play();
    // 420 ms is 4.2 frames, so frame 4 is on the screen.
    clock.Advance(420);
    ASSERT_EQ(movie.IsPlaying(), 1);
    const os::RgbFrame* shown = os::ShownRgbFrame(*screen.display);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->width, 640);
    EXPECT_EQ(shown->height, 380);
    EXPECT_EQ(shown->target.left, 0);
    // Open takes a corner and a size while the target is given by its edges, so the bottom is 50 +
    // 380 = 430.
    EXPECT_EQ(shown->target.top, 50);
    EXPECT_EQ(shown->target.right, 640);
    EXPECT_EQ(shown->target.bottom, 430);
    // The pixel in the middle, row 190 and column 320. The colour is compared loosely, as scaling
    // and compression can shift it a little.
    EXPECT_TRUE(NearColour(shown->argb[190 * 640 + 320], FrameColour(4)));

    EXPECT_EQ(movie.Put(10, 20, 100, 60), MovieOk);
    // Moves on to 520 ms, so a new frame is due and IsPlaying draws it into the new rectangle. The
    // bottom edge becomes 20 + 60 = 80.
    clock.Advance(100);
    movie.IsPlaying();
    shown = os::ShownRgbFrame(*screen.display);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->width, 100);
    EXPECT_EQ(shown->target.bottom, 80);
}

TEST_F(AviMovieTest, PausedBeforeItsEndItStillCountsAsPlaying) {
    AviMovie movie;
    movie.Open(0, 0, 64, 48, path.c_str(), screen.display.get());
    movie.Play();
    clock.Advance(300);
    EXPECT_EQ(movie.Pause(), MovieOk);
    // Time spent paused is not counted. The movie stays at frame 3, and 700 ms after Play it has
    // run 300 + 700 = 1000 ms and ends.
    clock.Advance(10000);
    EXPECT_EQ(movie.IsPlaying(), 1);
    EXPECT_EQ(movie.Position(), 3);
    movie.Play();
    clock.Advance(700);
    EXPECT_EQ(movie.IsPlaying(), 0);
}

// What the player does after each message: replay at the end, leave on a key.
TEST_F(AviMovieTest, RewindAndPlayAtTheEndLoopsTheMovie) {
    AviMovie movie;
    movie.Open(0, 40, 640, 400, path.c_str(), screen.display.get());
    movie.Play();
    clock.Advance(1000);
    for (int loop = 0; loop < 3; ++loop) {
        ASSERT_EQ(movie.IsPlaying(), 0) << loop;
        movie.Pause();
        EXPECT_EQ(movie.Rewind(), 1);
        movie.Play();
        EXPECT_EQ(movie.IsPlaying(), 1) << loop;
        EXPECT_EQ(movie.Position(), 0) << loop;
        EXPECT_TRUE(NearColour(os::ShownRgbFrame(*screen.display)->argb[0], FrameColour(0))) << loop;
        // 250 ms shows frame 2, and the 750 ms at the foot of the loop complete the second, so the
        // next round finds the movie ended again.
        clock.Advance(250);
        EXPECT_EQ(movie.IsPlaying(), 1) << loop;
        EXPECT_TRUE(NearColour(os::ShownRgbFrame(*screen.display)->argb[0], FrameColour(2))) << loop;
        clock.Advance(750);
    }
}

TEST_F(AviMovieTest, SkippingClosesTheMovieAndTakesItOffTheScreen) {
    AviMovie movie;
    movie.Open(0, 0, 64, 48, path.c_str(), screen.display.get());
    movie.Play();
    clock.Advance(400);
    ASSERT_EQ(movie.IsPlaying(), 1);
    ASSERT_TRUE(os::ShownRgbFrame(*screen.display));
    EXPECT_EQ(movie.Pause(), MovieOk);
    EXPECT_EQ(movie.Close(), MovieOk);
    EXPECT_EQ(movie.DeviceId(), 0u);
    // A closed movie reports that it is not playing, so a loop that waits on IsPlaying also ends
    // after a skip.
    EXPECT_EQ(movie.IsPlaying(), 0);
    EXPECT_FALSE(os::ShownRgbFrame(*screen.display));
}

TEST_F(AviMovieTest, ASecondCloseIsHarmless) {
    // Held by pointer so that the destructor runs at a chosen point, after two closes, and not at
    // the end of the test.
    auto movie = std::make_unique<AviMovie>();
    movie->Open(0, 0, 64, 48, path.c_str(), screen.display.get());
    EXPECT_EQ(movie->Close(), MovieOk);
    EXPECT_EQ(movie->Close(), MovieNotOpen);
    EXPECT_EQ(movie->Pause(), MovieNotOpen);
    EXPECT_EQ(movie->IsPlaying(), 0);
    movie.reset();  // and the one the destructor makes
    // Opened again after a close, the same object plays a fresh movie.
    AviMovie again;
    again.Open(0, 0, 64, 48, path.c_str(), screen.display.get());
    again.Close();
    again.Open(0, 0, 64, 48, path.c_str(), screen.display.get());
    EXPECT_EQ(again.IsPlaying(), 1);
}

TEST_F(AviMovieTest, GameFileNamesAreFoundWhateverTheirCase) {
    dir.Write("CDANI/Open.AVI", ReadAll(path));
    AviMovie movie;
    // The name differs from the file in its case and also in its separator, a backslash where the
    // file was written with a slash.
    const std::string asTheGameWritesIt = dir.Prefix() + "cdani\\open.avi";
    movie.Open(0, 50, 640, 380, asTheGameWritesIt.c_str(), screen.display.get());
    EXPECT_NE(movie.DeviceId(), 0u);
    EXPECT_EQ(movie.IsPlaying(), 1);
}

TEST_F(AviMovieTest, AMovieThatCannotBePlayedEndsAtOnceWithoutAWord) {
    const auto good = ReadAll(path);
    // Four ways to fail: no file, 4000 bytes that are no movie, a movie cut off after 300 bytes,
    // and a whole one whose four-letter codec code is unknown.
    const std::vector<std::string> paths = {
        dir.PathOf("missing.avi"),
        dir.Write("garbage.avi", std::vector<uint8_t>(4000, 0x5A)),
        dir.Write("truncated.avi", std::vector<uint8_t>(good.begin(), good.begin() + 300)),
        dir.Write("codec.avi", testing_support::Replaced(good, "FMP4", "ZZZZ")),
    };
    for (const std::string& p : paths) {
        AviMovie movie;
        movie.Open(0, 0, 64, 48, p.c_str(), screen.display.get());
        EXPECT_EQ(movie.DeviceId(), 0u) << p;
        EXPECT_EQ(movie.IsPlaying(), 0) << p;
        // Play and Rewind answer 1 even with nothing open, so a caller cannot learn of the failure
        // from them. DeviceId and IsPlaying give it away, and so do Pause and Close with
        // MovieNotOpen.
        EXPECT_EQ(movie.Play(), 1) << p;
        EXPECT_EQ(movie.Rewind(), 1) << p;
        EXPECT_EQ(movie.Pause(), MovieNotOpen) << p;
        EXPECT_EQ(movie.IsPlaying(), 0) << p;
        EXPECT_EQ(movie.Close(), MovieNotOpen) << p;
        EXPECT_FALSE(os::ShownRgbFrame(*screen.display)) << p;
    }
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(AviMovieTest, ThePlayersStreamCheckNamesWhatIsWrong) {
    const auto good = ReadAll(path);
    const std::string garbage = dir.Write("garbage.avi", std::vector<uint8_t>(4000, 0x5A));
    struct Case {
        std::string path;
        AviStreamCheck want;
        std::string_view message;
    };
    // A file of garbage gets the same answer as a missing one. NotAvi is for a file that can be
    // read as a movie but names an unknown codec.
    for (const auto& [p, want, message] : std::vector<Case>{
             {path, AviStreamCheck::Ok, ""},
             {dir.PathOf("missing.avi"), AviStreamCheck::NoFile, "화일이 없읍니다."},
             {garbage, AviStreamCheck::NoFile, "화일이 없읍니다."},
             {dir.Write("codec.avi", testing_support::Replaced(good, "FMP4", "ZZZZ")), AviStreamCheck::NotAvi,
              "AVI화일이 아님."},
         }) {
        AviStreamCheck check = AviStreamCheck::Ok;
        auto stream = OpenAviStream(p, check);
        EXPECT_EQ(check, want) << p;
        EXPECT_EQ(stream != nullptr, want == AviStreamCheck::Ok) << p;
        EXPECT_EQ(AviStreamMessage(check), message) << p;
    }
}

TEST_F(AviMovieTest, StepsMoveByFramesAndStayInsideTheMovie) {
    AviMovie movie;
    movie.Open(0, 0, 64, 48, path.c_str(), screen.display.get());
    struct Case {
        char op;
        int frames;
        int64_t position;
    };
    // One movie goes through all the rows, so each position builds on the row before: 3, then 3 +
    // 4 = 7, then 7 - 2 = 5, and 5 - 9 stops at 0. Reordering the rows would change the expected
    // values.
    for (auto [op, frames, position] : std::to_array<Case>({
             {'s', 3, 3},
             {'s', 4, 7},
             {'b', 2, 5},
             {'b', 9, 0},
             {'b', 1, 0},
             {'e', 0, 10},
             {'s', 2, 10},  // no step past the end
             {'b', 4, 6},
             {'r', 0, 0},
         })) {
        const uint32_t result = op == 's'   ? movie.Step(frames)
                                : op == 'b' ? movie.StepBack(frames)
                                : op == 'e' ? movie.SeekEnd()
                                            : movie.SetRange(2, 8);
        // A step cut short at either end still reports MovieOk, so the position is the only sign
        // of it.
        EXPECT_EQ(result, MovieOk) << op << frames;
        movie.IsPlaying();
        EXPECT_EQ(movie.Position(), position) << op << frames;
    }
    clock.Advance(5000);  // steps leave the movie stopped
    EXPECT_EQ(movie.Position(), 0);
    AviMovie closed;
    EXPECT_EQ(closed.Step(1), MovieNotOpen);
    EXPECT_EQ(closed.SeekEnd(), MovieNotOpen);
    EXPECT_EQ(closed.Put(0, 0, 1, 1), MovieNotOpen);
}

}  // namespace
