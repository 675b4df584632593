// Replacing a file whole: every failure leaves the old file as it was, and a
// process killed at any point leaves the old file or the new one.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "os/save_file.h"
#include "tests/support/temp_files.h"

namespace {

using os::FileStep;

// The i * 31 part repeats every 256 bytes; i / 997 shifts it slowly, so byte 1024 is one more than
// byte 0. A block that is lost, doubled or out of place therefore shows in a comparison.
std::vector<uint8_t> Pattern(size_t size, uint8_t seed) {
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(seed + i * 31 + i / 997);
    return bytes;
}

// A file that cannot be opened reads as empty, so a missing file and an empty one look the same
// here.
std::vector<uint8_t> Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Starts every test from a finished save of 200,000 bytes, itself written by ReplaceFile. The
// tests of failure then compare the file with `old_`.
class ReplaceFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.Ok());
        path_ = dir_.PathOf("save0003.dat");
        old_ = Pattern(200'000, 1);
        ASSERT_EQ(os::ReplaceFile(path_, old_), std::nullopt);
    }
    void ExpectOldFileAlone() const {
        EXPECT_EQ(Contents(path_), old_);
        EXPECT_FALSE(std::filesystem::exists(os::TemporaryFileFor(path_))) << "the temporary file is left";
    }

    testing_support::TempDir dir_;
    std::string path_;
    std::vector<uint8_t> old_;
};

TEST_F(ReplaceFileTest, ReplacesTheWholeFileAndLeavesNothingElse) {
    // Shorter than the old file, so a tail of old bytes left behind would show.
    const std::vector<uint8_t> shorter = Pattern(1000, 9);
    ASSERT_EQ(os::ReplaceFile(path_, shorter), std::nullopt);
    EXPECT_EQ(Contents(path_), shorter);
    // Counting the folder's entries finds a leftover under any name, not just the expected
    // temporary one.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_.Prefix()), {}), 1);
}

TEST_F(ReplaceFileTest, EveryFailingStepLeavesTheOldFileByteForByte) {
    struct Case {
        FileStep step;
        int error;
        int nth;
        const char* words;
    };
    for (const Case& c :
         {Case{FileStep::Open, EACCES, 1, "cannot create"}, Case{FileStep::Write, ENOSPC, 1, "cannot write"},
          Case{FileStep::Write, EIO, 1, "cannot write"}, Case{FileStep::Sync, EIO, 1, "cannot flush"},
          Case{FileStep::Close, EDQUOT, 1, "cannot close"}, Case{FileStep::Rename, EXDEV, 1, "cannot replace"}}) {
        SCOPED_TRACE(c.words);
        // The failure is not handed to ReplaceFile: constructing it arms it, so it has to stand
        // before the call. It goes at the end of the round, and the next one starts with its own.
        os::FileFailure failure(c.step, c.error, c.nth);
        const auto why = os::ReplaceFile(path_, Pattern(300'000, 7));
        ASSERT_TRUE(why.has_value());
        // The words tell which step gave up, so an error from the wrong step fails the case too.
        EXPECT_NE(why->find(c.words), std::string::npos) << *why;
        ExpectOldFileAlone();
    }
}

// A write may take fewer bytes than it was given without any error. The writer has to go on from
// where it stopped, or the file would end before its 300,000 bytes.
TEST_F(ReplaceFileTest, ShortWritesGoOnUntilEveryByteIsOut) {
    const std::vector<uint8_t> next = Pattern(300'000, 7);
    os::FileFailure halves(FileStep::ShortWrite, 0, 1, true);
    ASSERT_EQ(os::ReplaceFile(path_, next), std::nullopt);
    EXPECT_EQ(Contents(path_), next);
}

// A disk that fills up half-way: the write stops after a part went out.
TEST_F(ReplaceFileTest, AWriteThatFailsAfterAShortWriteLeavesTheOldFile) {
    // Two failures are armed together: one cuts a write short, the other gives ENOSPC on the
    // second write. Part of the new save is then already in the temporary file, which must be
    // removed.
    os::FileFailure half(FileStep::ShortWrite, 0);
    os::FileFailure full(FileStep::Write, ENOSPC, 2);
    const auto why = os::ReplaceFile(path_, Pattern(300'000, 7));
    EXPECT_TRUE(why.has_value());
    ExpectOldFileAlone();
}

TEST_F(ReplaceFileTest, AStaleTemporaryFileFromACrashIsNoObstacle) {
    std::ofstream(os::TemporaryFileFor(path_)) << "half a save";
    const std::vector<uint8_t> next = Pattern(5000, 3);
    ASSERT_EQ(os::ReplaceFile(path_, next), std::nullopt);
    EXPECT_EQ(Contents(path_), next);
}

// What a crash leaves is removed before the write; a folder in its place
// is not ours, and the reason names it.
TEST_F(ReplaceFileTest, AFolderWhereTheTemporaryFileGoesIsNamedAndLeftAlone) {
    const std::string temporary = os::TemporaryFileFor(path_);
    ASSERT_TRUE(std::filesystem::create_directory(temporary));
    const auto why = os::ReplaceFile(path_, Pattern(5000, 3));
    ASSERT_TRUE(why.has_value());
    EXPECT_NE(why->find(temporary), std::string::npos) << *why;
    EXPECT_NE(why->find("folder"), std::string::npos) << *why;
    EXPECT_EQ(Contents(path_), old_);
    EXPECT_TRUE(std::filesystem::is_directory(temporary));
}

// Having nothing to remove counts as success, so a caller may call this without looking first. A
// folder gives a reason and stays.
TEST_F(ReplaceFileTest, AStaleTemporaryFileIsRemovedAndAFolderIsNot) {
    const std::string temporary = os::TemporaryFileFor(path_);
    std::ofstream(temporary, std::ios::binary) << std::string(1 << 20, 'x');
    EXPECT_EQ(os::RemoveStaleTemporary(path_), std::nullopt);
    EXPECT_FALSE(std::filesystem::exists(temporary));
    EXPECT_EQ(os::RemoveStaleTemporary(path_), std::nullopt) << "nothing to remove";
    ASSERT_TRUE(std::filesystem::create_directory(temporary));
    EXPECT_TRUE(os::RemoveStaleTemporary(path_).has_value());
    EXPECT_TRUE(std::filesystem::is_directory(temporary));
    EXPECT_EQ(Contents(path_), old_);
}

TEST_F(ReplaceFileTest, AFolderThatCannotBeWrittenIsAFailureNotACrash) {
    // A missing parent folder comes back as a reason in the return value, like the other failures.
    EXPECT_TRUE(os::ReplaceFile(dir_.PathOf("missing/save0000.dat"), old_).has_value());
}

// The file size limit of the process stops the write with EFBIG (the signal
// it would raise is ignored, as the game would see a full disk).
TEST_F(ReplaceFileTest, AFileSizeLimitInAChildLeavesTheOldFile) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        signal(SIGXFSZ, SIG_IGN);
        // The limit of 100,000 bytes is below the 300,000 to be written, so the save cannot
        // finish. It is set in a child because a lowered hard limit could not be raised again in
        // an ordinary process.
        rlimit limit{100'000, 100'000};
        setrlimit(RLIMIT_FSIZE, &limit);
        const auto why = os::ReplaceFile(path_, Pattern(300'000, 5));
        // _exit ends the child here. Leaving the test body normally would run the remaining tests
        // twice and destroy the child's copy of the fixture, whose folder the parent still uses.
        // Status 0 means that the failure was reported.
        _exit(why.has_value() ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the limited write was reported as done";
    ExpectOldFileAlone();
}

// A child saves over and over, alternating two contents, and is killed at a
// random moment: whatever it was doing, the file is one of the two whole.
TEST_F(ReplaceFileTest, AProcessKilledAtAnyPointLeavesTheOldOrTheNewFile) {
    // The two saves differ in length and in seed, so a mix of them or a cut-off one equals
    // neither.
    const std::vector<uint8_t> a = Pattern(700'000, 11);
    const std::vector<uint8_t> b = Pattern(650'000, 12);
    std::mt19937 random(20261224);
    for (int round = 0; round < 12; ++round) {
        // Puts `a` back before each round. It must also succeed over whatever temporary file the
        // killed child of the round before has left.
        ASSERT_EQ(os::ReplaceFile(path_, a), std::nullopt);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Round 0 of the loop writes `b`, so the first save already changes the file. The loop
            // has no end; the parent's signal stops it.
            for (int i = 0;; ++i) os::ReplaceFile(path_, i % 2 ? a : b);
        }
        // Waits between 500 and 20,499 microseconds. The seed is fixed, so the waits repeat from
        // run to run, but where in a save the signal lands still depends on scheduling.
        std::this_thread::sleep_for(std::chrono::microseconds(500 + random() % 20'000));
        kill(child, SIGKILL);
        int status = 0;
        // The child must be gone before the file is read, or it could still replace it during the
        // comparison.
        ASSERT_EQ(waitpid(child, &status, 0), child);
        const std::vector<uint8_t> left = Contents(path_);
        EXPECT_TRUE(left == a || left == b) << "round " << round << ": " << left.size() << " bytes";
    }
}

TEST(ReadWholeFile, RefusesWhatIsMissingOrTooLargeAndReadsTheRest) {
    testing_support::TempDir dir;
    const std::string path = dir.Write("a.dat", Pattern(1000, 2));
    // The limit is inclusive: 1000 bytes pass with a limit of 1000 and are refused with 999, not
    // cut short. ReadFileStart is the one that cuts, and it gives a smaller file whole.
    EXPECT_EQ(os::ReadWholeFile(path, 1000).bytes, Pattern(1000, 2));
    EXPECT_TRUE(os::ReadWholeFile(path, 999).error.has_value());
    EXPECT_TRUE(os::ReadWholeFile(dir.PathOf("none.dat"), 1000).error.has_value());
    EXPECT_TRUE(os::ReadWholeFile(dir.Prefix(), 1000).error.has_value()) << "a folder";
    EXPECT_EQ(os::ReadFileStart(path, 136).size(), 136u);
    EXPECT_EQ(os::ReadFileStart(path, 5000).size(), 1000u);
    EXPECT_TRUE(os::ReadFileStart(dir.PathOf("none.dat"), 136).empty());
}

// A FIFO would block an open for reading until some writer came: whatever
// is not a regular file is refused at once. The reads run in a child that an
// alarm ends, so a reader that waits fails instead of hanging the suite.
TEST(ReadWholeFile, WhatIsNotARegularFileIsRefusedWithoutWaiting) {
    testing_support::TempDir dir;
    const std::string fifo = dir.PathOf("fifo.dat");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string socketPath = dir.PathOf("socket.dat");
    const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", socketPath.c_str());
    // Binding is what creates the socket's file in the folder.
    ASSERT_EQ(bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    for (const std::string& path : {fifo, socketPath, std::string("/dev/zero"), dir.Prefix()}) {
        SCOPED_TRACE(path);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // If a read blocks, SIGALRM kills the child after five seconds. It has then not exited
            // by itself, so WIFEXITED is false and tells a wait from a read that was merely not
            // refused.
            alarm(5);
            const bool refused =
                os::ReadWholeFile(path, 1000).error.has_value() && os::ReadFileStart(path, 136).empty();
            _exit(refused ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status)) << "the read waited";
        EXPECT_EQ(WEXITSTATUS(status), 0) << "the read was not refused";
    }
    close(listener);
}

// The layout adds up to 8 + 3 + 8 = 19 characters: the date in 0 to 7, blanks in 8 to 10, the time
// from 11. The digits change with the clock, so just the fixed places are checked.
TEST(SaveDateText, IsTheDateThreeSpacesAndTheTime) {
    const std::string text = os::SaveDateText();
    ASSERT_EQ(text.size(), 19u) << text;
    EXPECT_EQ(text[2], '/');
    EXPECT_EQ(text[5], '/');
    EXPECT_EQ(text.substr(8, 3), "   ");
    EXPECT_EQ(text[13], ':');
}

}  // namespace
