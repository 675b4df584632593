// The save slots of a running game: a save that fails keeps the slot's old
// file and header, a load that is refused keeps the running game.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "os/save_file.h"
#include "platform/paths.h"
#include "tests/support/save_games.h"
#include "tests/support/temp_files.h"
#include "tools/runner/game_runner.h"
#include "world/game/logic_digest.h"
#include "world/game/save_game.h"
#include "world/record/net_game.h"

namespace {

std::vector<uint8_t> Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class SaveSlots : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.Ok());
        savedDataPath_ = DataPath;
        RunnerSetup setup;
        setup.dataDir = TOVAN_DATA_DIR;
        setup.mapFile = "duel2.stg";
        runner_ = std::make_unique<GameRunner>(setup);
        ASSERT_TRUE(runner_->Started());
        for (int f = 0; f < 300; ++f) runner_->RunFrame();
        NewBoxes();
        // The runner read its data from its own folder; saves go to ours.
        DataPath = dir_.Prefix();
        SaveHeaders.fill(SaveHeader{0, -1, "---------"});
    }
    void TearDown() override {
        DataPath = savedDataPath_;
        runner_.reset();
    }

    testing_support::TempDir dir_;
    std::string savedDataPath_;
    std::unique_ptr<GameRunner> runner_;

    // The boxes shown since the last call (the runner's recorder takes them).
    std::vector<os::MessageRecorder::Box> NewBoxes() {
        const auto& all = runner_->Boxes().Boxes();
        std::vector<os::MessageRecorder::Box> fresh(all.begin() + static_cast<std::ptrdiff_t>(seen_), all.end());
        seen_ = all.size();
        return fresh;
    }
    size_t seen_ = 0;
};

TEST_F(SaveSlots, ASaveLoadsBackIntoTheRunningGameAndUpdatesItsHeader) {
    ASSERT_EQ(SaveGame(2), 1);
    EXPECT_EQ(SaveHeaders[2].nation, World.campaignNation);
    EXPECT_EQ(std::string(SaveHeaders[2].text).size(), 19u);
    const uint64_t saved = ComputeLogicDigest();
    const testing_support::GeneratorState generator;
    for (int f = 0; f < 100; ++f) runner_->RunFrame();
    ASSERT_NE(ComputeLogicDigest(), saved);
    ASSERT_EQ(LoadGame(2, LoadFrom::Game), 1);
    generator.Restore();
    EXPECT_EQ(ComputeLogicDigest(), saved);
    EXPECT_TRUE(NewBoxes().empty());
    EXPECT_TRUE(std::filesystem::exists(dir_.PathOf("save0002.dat")));
}

TEST_F(SaveSlots, ASaveThatFailsKeepsTheOldFileAndHeaderAndSaysWhy) {
    ASSERT_EQ(SaveGame(4), 1);
    const std::string path = dir_.PathOf("save0004.dat");
    const std::vector<uint8_t> old = Contents(path);
    const SaveHeader header = SaveHeaders[4];
    for (int f = 0; f < 50; ++f) runner_->RunFrame();
    for (os::FileStep step : {os::FileStep::Write, os::FileStep::Sync, os::FileStep::Rename}) {
        os::FileFailure failure(step, ENOSPC);
        NewBoxes();
        EXPECT_EQ(SaveGame(4), 0);
        EXPECT_EQ(Contents(path), old);
        EXPECT_EQ(std::memcmp(&SaveHeaders[4], &header, sizeof header), 0) << "the header moved on";
        const auto boxes = NewBoxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_NE(boxes[0].text.find(path), std::string::npos) << boxes[0].text;
    }
}

TEST_F(SaveSlots, ARefusedLoadNamesTheFileAndLeavesTheGameAsItWas) {
    ASSERT_EQ(SaveGame(0), 1);
    const std::string path = dir_.PathOf("save0000.dat");
    std::vector<uint8_t> bytes = Contents(path);
    bytes.resize(bytes.size() - 1);
    dir_.Write("save0000.dat", bytes);
    // A FIFO would hold the open until a writer came; the alarm fails the
    // test rather than hang it.
    ASSERT_EQ(mkfifo(dir_.PathOf("save0002.dat").c_str(), 0600), 0);
    ASSERT_TRUE(std::filesystem::create_directory(dir_.PathOf("save0003.dat")));
    for (int f = 0; f < 20; ++f) runner_->RunFrame();
    const uint64_t running = ComputeLogicDigest();
    for (int slot : {0, 1, 2, 3}) {  // damaged, missing, a FIFO, a folder
        NewBoxes();
        alarm(10);
        EXPECT_EQ(LoadGame(slot, LoadFrom::Game), 0);
        alarm(0);
        EXPECT_EQ(ComputeLogicDigest(), running);
        const auto boxes = NewBoxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_NE(boxes[0].text.find(dir_.PathOf("save000" + std::to_string(slot) + ".dat")), std::string::npos)
            << boxes[0].text;
    }
}

// A process that saves over and over into three slots, the game going on
// between the saves, is killed at a random moment: every slot it had
// written holds a whole save, the one before or the one after.
TEST_F(SaveSlots, AGameKilledWhileSavingLeavesEverySlotLoadable) {
    std::mt19937 random(1224);
    for (int round = 0; round < 6; ++round) {
        for (int slot = 0; slot < 3; ++slot) ASSERT_EQ(SaveGame(slot), 1);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int i = 0;; ++i) {
                runner_->RunFrame();
                SaveGame(i % 3);
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(2000 + random() % 30'000));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        for (int slot = 0; slot < 3; ++slot) {
            auto game = std::make_unique<SavedGame>();
            EXPECT_EQ(ReadSavedGame(slot, *game), 1) << "round " << round << " slot " << slot;
        }
    }
    EXPECT_TRUE(NewBoxes().empty());
}

// A folder where the save is written first cannot be mended from inside
// the game: the box names it, and a stale file there is no obstacle.
TEST_F(SaveSlots, AFolderInTheTemporaryFilesPlaceIsNamedAndAStaleFileIsNot) {
    ASSERT_EQ(SaveGame(4), 1);
    const std::string path = dir_.PathOf("save0004.dat");
    const std::vector<uint8_t> old = Contents(path);
    const std::string temporary = os::TemporaryFileFor(path);
    ASSERT_TRUE(std::filesystem::create_directory(temporary));
    runner_->RunFrame();
    NewBoxes();
    EXPECT_EQ(SaveGame(4), 0);
    EXPECT_EQ(Contents(path), old);
    const auto boxes = NewBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].text.find(temporary + ": a folder"), std::string::npos) << boxes[0].text;
    std::filesystem::remove(temporary);
    dir_.Write("save0004.dat.tmp", std::vector<uint8_t>(1 << 20, 1));
    EXPECT_EQ(SaveGame(4), 1);
    EXPECT_NE(Contents(path), old);
    EXPECT_FALSE(std::filesystem::exists(temporary));
}

TEST_F(SaveSlots, AnUnwritableFolderIsAFailedSave) {
    DataPath = dir_.PathOf("no/such/folder/");
    EXPECT_EQ(SaveGame(1), 0);
    EXPECT_EQ(SaveHeaders[1].nation, -1);
    EXPECT_EQ(NewBoxes().size(), 1u);
}

TEST_F(SaveSlots, ANetworkGameIsNotSaved) {
    NetGame = 1;
    EXPECT_EQ(SaveGame(1), 0);
    NetGame = 0;
    EXPECT_FALSE(std::filesystem::exists(dir_.PathOf("save0001.dat")));
}

TEST_F(SaveSlots, AnExistingFileKeepsItsSpelling) {
    ASSERT_EQ(SaveGame(5), 1);
    std::filesystem::rename(dir_.PathOf("save0005.dat"), dir_.PathOf("SAVE0005.DAT"));
    ASSERT_EQ(SaveGame(5), 1);
    EXPECT_TRUE(std::filesystem::exists(dir_.PathOf("SAVE0005.DAT")));
    EXPECT_FALSE(std::filesystem::exists(dir_.PathOf("save0005.dat")));
}

}  // namespace
