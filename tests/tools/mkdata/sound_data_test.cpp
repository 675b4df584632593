/*
 * Checks that the generated sounds are distinct, audible, repeatable and accepted by the game's
 * own loaders. The whole set is written once into a temporary folder before the first test and
 * removed after the last, so the tests share `dir` and must not alter it. The final test also
 * works through global state, namely the data paths, the sound device opener and the loaded waves,
 * and sets the paths and the opener back when it is done.
 */
#include "tools/mkdata/sound_data.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "os/message_box.h"
#include "os/sound.h"
#include "platform/music.h"
#include "platform/paths.h"
#include "platform/sound.h"
#include "platform/wave.h"
#include "tests/support/temp_files.h"

namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every file below `dir`, by its name relative to it.
std::map<std::string, std::vector<uint8_t>> Files(const fs::path& dir) {
    std::map<std::string, std::vector<uint8_t>> out;
    for (const auto& entry : fs::recursive_directory_iterator(dir))
        if (entry.is_regular_file()) out[fs::relative(entry.path(), dir).string()] = ReadAll(entry.path());
    return out;
}

std::string OnDisk(std::string name) {
    for (char& c : name)
        if (c == '\\') c = '/';
    return name;
}

class SoundDataSet : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // mkdtemp writes the chosen name over the X's, so this must be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/tovan_sounds_XXXXXX";
        ASSERT_TRUE(mkdtemp(pattern));
        dir = pattern;
        ASSERT_TRUE(tools::WriteSoundData(dir));
    }
    static void TearDownTestSuite() {
        // With an error code, remove_all reports a problem there instead of throwing during the
        // teardown.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    static inline fs::path dir;
};

TEST_F(SoundDataSet, EveryFileIsAWaveTheSlotsCanPlay) {
    const auto files = Files(dir);
    EXPECT_EQ(files.size(), tools::SoundDataNames().size());
    std::set<std::string> effects;
    // Effects are numbered from 1, so the loop skips entry 0 and includes EffectCount.
    for (int e = 1; e <= EffectCount; ++e)
        effects.insert("effect\\" + std::string(EffectFiles[static_cast<size_t>(e)].file));
    for (const std::string& name : tools::SoundDataNames()) {
        ASSERT_TRUE(files.contains(OnDisk(name))) << name;
        const std::vector<uint8_t>& bytes = files.at(OnDisk(name));
        Wave wave;
        ASSERT_TRUE(ReadWave(bytes, wave)) << name;
        // Header and samples must make up the whole file, with nothing left over after the
        // samples.
        EXPECT_EQ(wave.samples.size() + sizeof(WaveHeader), bytes.size()) << name;
        // Two bytes to a sample on one channel: 44100 bytes at a rate of 22050 last one second.
        const double seconds = static_cast<double>(wave.samples.size()) / (2.0 * wave.sampleRate);
        if (effects.contains(name))
            EXPECT_LT(seconds, 1.0) << name << " is an effect";
        else
            EXPECT_GT(seconds, 0.9) << name;
        int peak = 0;
        // Joins two bytes, low one first, into a signed 16-bit sample: 0x10 and 0x27 give 10000,
        // which is just too quiet to pass.
        for (size_t i = 0; i + 1 < wave.samples.size(); i += 2)
            peak = std::max(peak, std::abs(static_cast<int16_t>(wave.samples[i] | wave.samples[i + 1] << 8)));
        EXPECT_GT(peak, 10000) << name << " is heard";
    }
}

TEST_F(SoundDataSet, NoTwoFilesSoundTheSame) {
    std::set<std::vector<uint8_t>, testing_support::BytesLess> distinct;
    // insert reports false when the same bytes are already in the set, so the second of two equal
    // files is named.
    for (const auto& [name, bytes] : Files(dir)) EXPECT_TRUE(distinct.insert(bytes).second) << name;
}

TEST_F(SoundDataSet, IsWrittenTheSameEveryTime) {
    char pattern[] = "/tmp/tovan_sounds_XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    const fs::path again = pattern;
    ASSERT_TRUE(tools::WriteSoundData(again));
    const auto first = Files(dir);
    const auto second = Files(again);
    fs::remove_all(again);
    EXPECT_TRUE(first == second);
}

// The game's own loaders find and take every file.
TEST_F(SoundDataSet, TheGameLoadsEverySoundWithoutABox) {
    DataPath = dir.string() + "/";
    CdPath = DataPath;
    // The null device lets the game's loading code run on a machine without sound hardware.
    SetSoundDeviceOpener(os::CreateNullSoundDevice);
    ASSERT_EQ(InitDirectSound(nullptr), 1);
    os::MessageRecorder boxes;

    LoadEffects();
    // A set merges equal slots, so 78 members prove that every effect got a slot of its own. Slot
    // 0 means a load failed.
    std::set<int32_t> slots(EffectWaves.begin() + 1, EffectWaves.begin() + 1 + EffectCount);
    EXPECT_EQ(slots.size(), 78u);
    EXPECT_FALSE(slots.contains(0));
    FreeEffects();

    StartMenuMusic();
    EXPECT_NE(MusicWave, 0);
    StopMusic();
    for (int stage = 1; stage <= LastCampaignStage; ++stage) {
        int voice = 0;
        StartBriefingSound(stage, voice);
        EXPECT_NE(voice, 0) << stage;
        ReleaseWave(voice);
        StopMusic();
    }
    StartStaffRollMusic();
    EXPECT_NE(MusicWave, 0);
    StopMusic();
    for (std::string_view name : {WinSoundFile, LoseSoundFile, ResultMusicFile, ResultLoopFile, ResultEndFile}) {
        const int slot = LoadWave(DataFile(name));
        EXPECT_NE(slot, 0) << name;
        ReleaseWave(slot);
    }
    EXPECT_TRUE(boxes.Boxes().empty()) << boxes.Boxes().front().text;

    ::setenv("SDL_AUDIODRIVER", "dummy", 0);  // headless unless told otherwise
    // Opening may fail on a machine without audio, but only if the mixer device cannot be opened
    // either.
    if (OpenCdAudio(nullptr)) {
        EXPECT_EQ(PlayGameMusic(), 1);
        CloseCdAudio();
    } else {
        EXPECT_FALSE(os::OpenMixerSoundDevice()) << "the disc should open where the mixer does";
    }

    ReleaseDirectSound();
    SetSoundDeviceOpener({});
    DataPath.clear();
    CdPath.clear();
}

}  // namespace
