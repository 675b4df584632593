/*
 * Tests the screenshot path from run coding up to a finished PCX file. The lower tests give
 * EncodePcxRow and EncodePcx small pictures and compare bytes. The ScreenshotTest fixture then
 * builds an 8-bit primary surface and a palette, lets SaveScreenshot write into a temporary
 * working directory, and decodes the file with ReadPcxPixels to compare it with the screen. File
 * names come from Platform.screenshotCounter, which is global and is reset around each fixture
 * test so that the first file is 00000.pcx.
 */
#include "platform/screenshot.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "os/message_box.h"
#include "platform/platform_state.h"
#include "tests/support/fixtures.h"
#include "tests/support/temp_files.h"

using testing_support::ReadAll;
using testing_support::ResetDisplayGlobals;
using testing_support::ScriptedSurface;
using testing_support::TempDir;

namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> Row(std::span<const uint8_t> row) {
    std::vector<uint8_t> out;
    EncodePcxRow(row, out);
    return out;
}

std::vector<uint8_t> Repeat(int n, uint8_t v) { return std::vector<uint8_t>(static_cast<size_t>(n), v); }

TEST(PcxRuns, RowsAreCodedInRunsOfAtMost63) {
    std::vector<uint8_t> tenRunsAndTen;
    // A count byte is 192 plus the run length: 640 = 10 * 63 + 10 gives ten pairs of 255 and one
    // of 202.
    for (int i = 0; i < 10; ++i) tenRunsAndTen.insert(tenRunsAndTen.end(), {255, 7});
    tenRunsAndTen.insert(tenRunsAndTen.end(), {202, 7});
    struct Case {
        const char* name;
        std::vector<uint8_t> row, want;
    };
    // A single value below 192 is stored as it is. From 192 up it would read as a count, so it
    // gets a run of one: 200 becomes 193, 200. That is also why the 64th high byte costs two bytes
    // and the 64th low byte one.
    for (const Case& c : std::vector<Case>{
             {"640 equal bytes", Repeat(640, 7), tenRunsAndTen},
             {"a single 200", {200}, {193, 200}},
             {"a single 192", {192}, {193, 192}},
             {"a single 5", {5}, {5}},
             {"a single 191", {191}, {191}},
             {"a change ends a run", {5, 5, 200, 3, 3, 3}, {194, 5, 193, 200, 195, 3}},
             {"64 high bytes", Repeat(64, 230), {255, 230, 193, 230}},
             {"64 low bytes", Repeat(64, 4), {255, 4, 4}},
             {"empty row", {}, {}},
         })
        EXPECT_EQ(Row(c.row), c.want) << c.name;
}

TEST(PcxRuns, ARunNeverCrossesARowEnd) {
    const std::vector<uint8_t> pixels(6, 9);  // 3 x 2, all the same
    std::array<os::PaletteEntry, 256> palette{};
    const std::vector<uint8_t> file = EncodePcx(ScreenshotHeader(3, 2), pixels, palette);
    // 128 bytes of header, two bytes for each of two rows, then the marker and 256 * 3 palette
    // bytes. One run across both rows would be 198, 9 and make the file two bytes shorter.
    ASSERT_EQ(file.size(), 128u + 4u + 769u);
    EXPECT_EQ(std::vector<uint8_t>(file.begin() + 128, file.begin() + 132), (std::vector<uint8_t>{195, 9, 195, 9}));
    // Five pixels cannot fill 3 x 2, and a picture without width has no rows; both give an empty
    // result and not a partial file.
    EXPECT_TRUE(EncodePcx(ScreenshotHeader(3, 2), std::span(pixels).first(5), palette).empty());
    EXPECT_TRUE(EncodePcx(ScreenshotHeader(0, 2), pixels, palette).empty());
}

TEST(PcxFile, HeaderAt640x480AndThePaletteAfterTheMarker) {
    // The 16-bit fields are stored low byte first: 0x7F, 0x02 is 639 and 0xDF, 0x01 is 479, the
    // last column and row, while 0x80, 0x02 is 640 and 0xE0, 0x01 is 480.
    std::array<uint8_t, 128> want{10, 5, 1, 8, 0, 0, 0, 0, 0x7F, 0x02, 0xDF, 0x01, 0x80, 0x02, 0xE0, 0x01};
    want[65] = 1;
    want[66] = 0x80, want[67] = 0x02;
    want[70] = 0x80, want[71] = 0x02;
    want[72] = 0xE0, want[73] = 0x01;

    PcxHeader dirty = ScreenshotHeader(640, 480);
    // The writer sets the fields that never change, whatever it is given.
    std::fill(std::begin(dirty.colourMap), std::end(dirty.colourMap), uint8_t{0x33});
    // This and the colour map are expected as zeros in the file.
    dirty.paletteInfo = 2;
    std::array<os::PaletteEntry, 256> palette{};
    // Red rises while green falls, so swapped components would show; the fourth byte, 0xFF, must
    // not reach the file.
    for (int i = 0; i < 256; ++i) palette[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), 4, 0xFF};
    const std::vector<uint8_t> file = EncodePcx(dirty, std::vector<uint8_t>(640 * 480, 1), palette);
    ASSERT_GT(file.size(), 128u + 769u);
    EXPECT_EQ(std::vector<uint8_t>(file.begin(), file.begin() + 128), std::vector<uint8_t>(want.begin(), want.end()));
    const size_t marker = file.size() - 769;
    EXPECT_EQ(marker, 128u + 480u * 22u);  // every row: ten runs of 63 and one of 10
    EXPECT_EQ(file[marker], 12);
    for (int i = 0; i < 256; ++i) {
        EXPECT_EQ(file[marker + 1 + 3 * i], i);
        EXPECT_EQ(file[marker + 2 + 3 * i], 255 - i);
        EXPECT_EQ(file[marker + 3 + 3 * i], 4);
    }
}

TEST(ScreenshotNames, FiveDigitsAtLeastFromZero) {
    struct Case {
        int counter;
        const char* want;
    };
    for (auto [counter, want] : std::to_array<Case>({
             {0, "00000.pcx"},
             {1, "00001.pcx"},
             {99999, "99999.pcx"},
             {123456, "123456.pcx"},
         })) {
        Platform.screenshotCounter = counter;
        // The name uses the counter as it was, and the call then raises it by one. Five digits are
        // a minimum, so 123456 keeps all six.
        EXPECT_EQ(NextScreenshotName(), want);
        EXPECT_EQ(Platform.screenshotCounter, counter + 1);
    }
    ResetPlatformState();
}

// Decodes a file written by the screenshot back into pixels.
std::vector<uint8_t> ReadPcxPixels(const std::vector<uint8_t>& file, int width, int height) {
    std::vector<uint8_t> pixels;
    size_t at = 128;
    for (int y = 0; y < height; ++y) {
        size_t row = 0;
        // The check on the file size ends the loop when the data stops early, and the row check
        // below then reports it.
        while (row < static_cast<size_t>(width) && at < file.size()) {
            const uint8_t c = file[at++];
            const size_t n = c >= 192 ? c - 192u : 1u;
            const uint8_t v = c >= 192 ? file.at(at++) : c;
            pixels.insert(pixels.end(), n, v);
            row += n;
        }
        // A run that crossed the end of a row would make the sum larger than the width, so this
        // also checks the run rule.
        EXPECT_EQ(row, static_cast<size_t>(width)) << "row " << y;
    }
    return pixels;
}

// The primary as the game leaves it, with a pitch wider than its rows, and a
// palette set the way the game sets it: 6-bit components.
class ScreenshotTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.Ok());
        ResetDisplayGlobals();
        before = fs::current_path();
        // Screenshots are written under relative names, so the working directory decides where
        // they go.
        fs::current_path(dir.Prefix());
        ResetPlatformState();
        lpDDSPrimary = std::make_unique<os::Surface>(nullptr, 640, 480, 8, true, 672);
        // Each row has 672 - 640 = 32 bytes of padding filled with 0xEE. Code that copied rows
        // without regard to the pitch would bring padding into the picture and shift the rows
        // after it.
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 672; ++x)
                lpDDSPrimary->Pixels()[static_cast<size_t>(y) * 672 + x] =
                    static_cast<uint8_t>(x < 640 ? (x / 7 + 3 * y) % 256 : 0xEE);
        lpDDPal = std::make_unique<os::Palette>(std::array<os::PaletteEntry, 256>{});
        Palette6 six;
        for (int i = 0; i < 256; ++i) {
            six[3 * i] = static_cast<uint8_t>(i % 64);
            six[3 * i + 1] = static_cast<uint8_t>(i / 4);
            six[3 * i + 2] = static_cast<uint8_t>(63 - i % 64);
        }
        // Needs the palette object created above, whose entries it fills.
        Apply6BitPalette(six);
    }
    void TearDown() override {
        // The working directory is put back before the dir member is destroyed, as that happens
        // only after TearDown.
        fs::current_path(before);
        ResetDisplayGlobals();
        ResetPlatformState();
    }
    uint8_t ScreenAt(int x, int y) const { return lpDDSPrimary->Pixels()[static_cast<size_t>(y) * 672 + x]; }

    TempDir dir;
    fs::path before;
};

TEST_F(ScreenshotTest, CapturesThePrimaryIntoNumberedFilesWithThePaletteTimesFour) {
    SaveScreenshot();
    SaveScreenshot();
    ASSERT_TRUE(fs::exists("00000.pcx"));
    ASSERT_TRUE(fs::exists("00001.pcx"));
    // No temporary name may be left beside the finished file.
    EXPECT_FALSE(fs::exists("00000.pcx.tmp"));
    EXPECT_EQ(Platform.screenshotCounter, 2);
    // The capture has to release the surface again, both in the surface itself and in the global
    // flag.
    EXPECT_FALSE(lpDDSPrimary->IsLocked());
    EXPECT_EQ(SurfaceLocked, 0);

    const std::vector<uint8_t> file = ReadAll("00000.pcx");
    ASSERT_GT(file.size(), 128u + 769u);
    EXPECT_EQ(file[file.size() - 769], 12);
    // The palette is the last 768 bytes. For i = 200 the components are 200 % 64 = 8, 200 / 4 = 50
    // and 63 - 8 = 55, stored as 32, 200 and 220.
    for (int i : {0, 1, 63, 64, 200, 255}) {
        EXPECT_EQ(file[file.size() - 768 + 3 * i], 4 * (i % 64)) << i;
        EXPECT_EQ(file[file.size() - 767 + 3 * i], 4 * (i / 4)) << i;
        EXPECT_EQ(file[file.size() - 766 + 3 * i], 4 * (63 - i % 64)) << i;
    }
    const std::vector<uint8_t> pixels = ReadPcxPixels(file, 640, 480);
    ASSERT_EQ(pixels.size(), 640u * 480u);
    // Steps of 37 and 13 sample the picture; the ends of the first and last rows are checked
    // separately because the steps may miss them.
    for (int y = 0; y < 480; y += 37)
        for (int x = 0; x < 640; x += 13)
            ASSERT_EQ(pixels[static_cast<size_t>(y) * 640 + x], ScreenAt(x, y)) << x << "," << y;
    EXPECT_EQ(pixels[639], ScreenAt(639, 0));
    EXPECT_EQ(pixels[640 * 480 - 1], ScreenAt(639, 479));
}

TEST_F(ScreenshotTest, OverwritesAnExistingFileOfTheSameName) {
    {
        std::FILE* f = std::fopen("00000.pcx", "wb");
        ASSERT_NE(f, nullptr);
        std::fputs("old", f);
        std::fclose(f);
    }
    SaveScreenshot();
    // The first byte of a PCX file is 10, so the old text is gone.
    EXPECT_EQ(ReadAll("00000.pcx")[0], 10);
}

TEST_F(ScreenshotTest, NoFileWhenThePrimaryCannotBeLocked) {
    auto refusing = std::make_unique<ScriptedSurface>(nullptr, 640, 480, 8, true);
    // Every attempt to lock fails, so trying again cannot help.
    refusing->failForever = true;
    refusing->forever = os::SurfaceStatus::Failed;
    lpDDSPrimary = std::move(refusing);
    os::MessageRecorder boxes;  // the lock reports its own failure
    SaveScreenshot();
    EXPECT_TRUE(fs::is_empty(fs::current_path()));
    EXPECT_EQ(SurfaceLocked, 0);

    // The second case has no primary surface at all, which must also end without a file.
    lpDDSPrimary.reset();
    SaveScreenshot();
    EXPECT_TRUE(fs::is_empty(fs::current_path()));
}

TEST_F(ScreenshotTest, AFailedWriteLeavesNoFile) {
    const std::vector<uint8_t> pixels(4, 3);
    EXPECT_EQ(SavePcx(ScreenshotHeader(2, 2), pixels, "missing/dir/00000.pcx"), 0);
    // Three pixels are too few for 2 x 2, so the save is refused.
    EXPECT_EQ(SavePcx(ScreenshotHeader(2, 2), std::span(pixels).first(3), "short.pcx"), 0);
    // Checked before the save that works, so that even a leftover temporary file would be noticed.
    EXPECT_TRUE(fs::is_empty(fs::current_path()));
    EXPECT_EQ(SavePcx(ScreenshotHeader(2, 2), pixels, "ok.pcx"), 1);
    EXPECT_TRUE(fs::exists("ok.pcx"));
}

// Runs a shell command and returns all it prints, or an empty string if it cannot be started. The
// exit status is dropped, so callers add 2>&1 to have error text show up in the comparison.
std::string RunCommand(const std::string& command) {
    std::string out;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe) return out;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe.get())) out += buffer;
    return out;
}

TEST_F(ScreenshotTest, AnImageReaderSeesA640x480PalettedPicture) {
    if (std::system("command -v identify >/dev/null 2>&1") != 0) GTEST_SKIP() << "ImageMagick is not installed";
    SaveScreenshot();
    const std::string path = (fs::current_path() / "00000.pcx").string();
    EXPECT_EQ(RunCommand("identify -format '%w %h %z %[type]' '" + path + "' 2>&1"), "640 480 8 Palette");

    struct Case {
        int x, y;
    };
    for (auto [x, y] : std::to_array<Case>({{0, 0}, {100, 20}, {639, 479}})) {
        // For (100, 20) the pixel is 100 / 7 + 3 * 20 = 74, with 74 % 64 = 10 and 74 / 4 = 18, so
        // the colour should be srgb(40,72,212).
        const int i = ScreenAt(x, y);
        const std::string want = "srgb(" + std::to_string(4 * (i % 64)) + "," + std::to_string(4 * (i / 4)) + "," +
                                 std::to_string(4 * (63 - i % 64)) + ")";
        const std::string command = "convert '" + path + "' -format '%[pixel:p{" + std::to_string(x) + "," +
                                    std::to_string(y) + "}]' info: 2>&1";
        EXPECT_EQ(RunCommand(command), want) << x << "," << y;
    }
}

}  // namespace
