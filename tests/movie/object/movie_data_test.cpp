/*
 * Writes the generated movie files into a temporary folder, then opens each one and compares its
 * size, rate, length and sound with its entry in the table. It also plays each to its middle on a
 * fake clock to see that the picture changes, and finally checks the full set of names.
 */
#include "tools/mkdata/movie_data.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "os/clock.h"
#include "os/video.h"
#include "tests/support/temp_files.h"

namespace {

TEST(MovieData, EveryMovieTheProgramsOpenIsWrittenAndPlays) {
    testing_support::TempDir dir;
    ASSERT_TRUE(tools::WriteMovieData(dir.Prefix()));
    std::vector<std::string> names;
    for (const tools::MovieFile& file : tools::MovieFiles()) {
        names.emplace_back(file.name);
        const std::string path = dir.PathOf(std::string(file.name));
        os::VideoError error = os::VideoError::None;
        auto video = os::Video::Open(path, &error);
        ASSERT_TRUE(video) << path << " " << static_cast<int>(error);
        const os::VideoInfo info = video->Info();
        EXPECT_EQ(info.width, file.width) << path;
        EXPECT_EQ(info.height, file.height) << path;
        EXPECT_EQ(info.rateNum, tools::MovieFps) << path;
        EXPECT_EQ(info.frameCount, file.frames) << path;
        EXPECT_GE(info.durationMs, 2000u) << path;
        EXPECT_LE(info.durationMs, 4000u) << path;
        EXPECT_TRUE(info.hasSound) << path;

        // Something moves: the first and the middle pictures differ.
        os::FakeClock clock;
        // Sound goes off before Play, so no audio device is involved and the fake clock sets the
        // pace.
        video->EnableSound(false);
        video->Poll();
        // Copied, because the picture is compared with a later one after the video has moved on.
        const std::vector<uint32_t> first(video->Picture().begin(), video->Picture().end());
        video->Play();
        clock.Set(info.durationMs / 2);
        video->Poll();
        EXPECT_NE(first, std::vector<uint32_t>(video->Picture().begin(), video->Picture().end())) << path;
    }
    // Sorted first, so the order of the table does not matter, while a missing, extra or repeated
    // name still fails.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"ani\\logo2.avi", "cdani\\jend.avi", "cdani\\kend.avi",
                                               "cdani\\open.avi", "east.avi", "tovan2.avi"}));
}

}  // namespace
