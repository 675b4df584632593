/*
 * Builds picture files in memory, a header followed by run-length coded pixels, and checks
 * decoding, loading and freeing. A byte below 192 is one pixel; from 192 up it is a run of (byte -
 * 192) pixels whose value is the next byte. DecodeFst fills a buffer of given size, ParseFst works
 * on a whole file in memory, and LoadFst and LoadFstInto read from disk. LoadFst takes its size
 * from the file, while LoadFstInto keeps the caller's buffer.
 */
#include "platform/fst_image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "tests/support/temp_files.h"

using testing_support::AppendBytes;
using testing_support::TempDir;

namespace {

std::vector<uint8_t> FstFile(int32_t width, int32_t height, const std::vector<uint8_t>& coded) {
    FstHeader h{};
    std::fill(std::begin(h.unused0), std::end(h.unused0), uint8_t{0x77});  // never read
    h.width = width;
    h.height = height;
    std::vector<uint8_t> file;
    AppendBytes(file, h);
    AppendBytes(file, coded);
    return file;
}

std::vector<uint8_t> Decoded(const std::vector<uint8_t>& coded, size_t pixels) {
    // The filler shows whether every pixel gets written: zero padding has to come from DecodeFst
    // itself.
    std::vector<uint8_t> out(pixels, 0xEE);
    DecodeFst(coded, out);
    return out;
}

TEST(FstDecode, RunsLiteralsAndTheirLimits) {
    struct Case {
        const char* name;
        std::vector<uint8_t> coded;
        size_t pixels;
        std::vector<uint8_t> want;
    };
    // For example, {199, 8, 5} codes a run of 7 but has room for 3, so the 5 is not reached. In
    // {192, 9, 4} the empty run still consumes the 9, so the 4 comes first and a zero pads the
    // end.
    for (const Case& c : std::vector<Case>{
             {"literals", {3, 191, 0}, 3, {3, 191, 0}},
             {"a run of one carries a high value", {193, 250, 4}, 2, {250, 4}},
             {"a run crosses what would be a row end", {196, 8}, 4, {8, 8, 8, 8}},
             {"a run is cut at the last pixel", {199, 8, 5}, 3, {8, 8, 8}},
             {"192 is an empty run of two bytes", {192, 9, 4}, 2, {4, 0}},
             {"a run code without its value", {2, 197}, 3, {2, 0, 0}},
             {"a truncated image is padded with zeros", {6, 194, 3}, 5, {6, 3, 3, 0, 0}},
             {"no data at all", {}, 2, {0, 0}},
         })
        EXPECT_EQ(Decoded(c.coded, c.pixels), c.want) << c.name;
}

TEST(FstDecode, PairsOf255And7FillAFullScreenPictureIn63PixelRuns) {
    std::vector<uint8_t> coded;
    // 307,200 pixels = 4,876 runs of 63 and one of 12; the last pair is cut.
    for (int i = 0; i < 4877; ++i) coded.insert(coded.end(), {255, 7});
    coded.insert(coded.end(), {255, 9});  // past the end: never used
    FstImage image;
    ASSERT_EQ(ParseFst(FstFile(640, 480, coded), image), 1);
    ASSERT_EQ(image.pixels.size(), 640u * 480u);
    EXPECT_TRUE(std::all_of(image.pixels.begin(), image.pixels.end(), [](uint8_t p) { return p == 7; }));

    // Without the pair that held the last 12 pixels those are zeros.
    coded.resize(2 * 4876);
    ASSERT_EQ(ParseFst(FstFile(640, 480, coded), image), 1);
    EXPECT_EQ(std::count(image.pixels.begin(), image.pixels.end(), 0), 12);
    // The complete runs cover 4876 * 63 = 307,188 pixels, so index 307,187 is the last 7 before
    // the zeros.
    EXPECT_EQ(image.pixels[640 * 480 - 13], 7);
}

TEST(FstLoad, ReadsValidFilesAndRefusesBadSizesLeavingTheOldImage) {
    TempDir dir;
    ASSERT_TRUE(dir.Ok());
    // The coded run of three 4s starts in the last column of row 0 and goes on into row 1, as runs
    // pay no heed to rows.
    const std::vector<uint8_t> valid = FstFile(3, 2, {1, 2, 195, 4, 5});
    std::vector<uint8_t> shortHeader(valid.begin(), valid.begin() + 51);
    std::vector<uint8_t> garbage(200);
    // The cast wraps at 256, which gives the same bytes on each run, so a failure can be repeated.
    for (size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<uint8_t>(0x81 + i * 13);

    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        int want;
        std::vector<uint8_t> wantPixels;
    };
    for (const Case& c : std::vector<Case>{
             {"valid", valid, 1, {1, 2, 4, 4, 4, 5}},
             {"truncated is zero-filled", FstFile(3, 2, {1, 2, 194}), 1, {1, 2, 0, 0, 0, 0}},
             {"width 0", FstFile(0, 2, {}), 0, {}},
             {"negative height", FstFile(3, -1, {}), 0, {}},
             {"wider than 1024", FstFile(1025, 1, {}), 0, {}},
             {"taller than 768", FstFile(1, 769, {}), 0, {}},
             {"header of 51 bytes", shortHeader, 0, {}},
             {"garbage", garbage, 0, {}},
             {"largest picture", FstFile(1024, 768, {}), 1, std::vector<uint8_t>(1024 * 768, 0)},
         }) {
        const std::string path = dir.Write("fst\\case.fst", c.bytes);
        FstImage image;
        // A small image is already in place so that a refused file can be seen to change neither
        // header nor pixels.
        image.header.width = 1;
        image.header.height = 1;
        image.pixels = {0x42};
        EXPECT_EQ(LoadFst(&image, path.c_str()), c.want) << c.name;
        if (c.want == 0) {
            EXPECT_EQ(image.header.width, 1) << c.name;
            EXPECT_EQ(image.pixels, std::vector<uint8_t>{0x42}) << c.name;
            continue;
        }
        FstHeader want;
        // The header is copied out of the byte vector instead of being read through a cast
        // pointer, which avoids alignment and aliasing trouble.
        std::memcpy(&want, c.bytes.data(), sizeof want);
        EXPECT_EQ(image.header.width, want.width) << c.name;
        EXPECT_EQ(image.header.height, want.height) << c.name;
        EXPECT_EQ(image.pixels, c.wantPixels) << c.name;
    }

    FstImage image;
    EXPECT_EQ(LoadFst(&image, dir.PathOf("fst\\missing.fst").c_str()), 0);
    EXPECT_EQ(LoadFstInto(&image, dir.PathOf("fst\\missing.fst").c_str()), 0);
    EXPECT_EQ(LoadFst(nullptr, "x"), 0);
}

TEST(FstLoad, IntoAnExistingBufferNeverPassesItAndKeepsTheFilesHeight) {
    TempDir dir;
    ASSERT_TRUE(dir.Ok());
    struct Case {
        const char* name;
        int32_t height;  // of a 2-wide file of twelve 8s; the buffer holds 2 x 3
        std::vector<uint8_t> want;
    };
    // The buffer holds 6 pixels. A height of 5 asks for 10, so four are dropped; a height of 2
    // gives 4, and the last two become 0.
    for (const Case& c : std::vector<Case>{
             {"taller picture is cut at the buffer", 5, {8, 8, 8, 8, 8, 8}},
             {"shorter picture zeroes the rest", 2, {8, 8, 8, 8, 0, 0}},
         }) {
        const std::string path = dir.Write("fst\\pannel11.fst", FstFile(2, c.height, {204, 8}));
        FstImage panel;
        panel.pixels.assign(6, 0x42);
        // Comparing this address after loading proves that the pixels were written in place and
        // not into a new allocation.
        const uint8_t* buffer = panel.pixels.data();
        EXPECT_EQ(LoadFstInto(&panel, path.c_str()), 1) << c.name;
        // The header takes the file's height even when the buffer holds fewer rows, so code
        // walking the pixels must go by the buffer's size.
        EXPECT_EQ(panel.header.height, c.height) << c.name;
        EXPECT_EQ(panel.pixels.data(), buffer) << c.name;  // the same buffer
        EXPECT_EQ(panel.pixels, c.want) << c.name;
    }

    FstImage panel;
    panel.header.height = 3;
    panel.pixels.assign(6, 0x42);
    // A height of 0 is refused before the header or the buffer is touched.
    EXPECT_EQ(LoadFstInto(&panel, dir.Write("fst\\bad.fst", FstFile(2, 0, {})).c_str()), 0);
    EXPECT_EQ(panel.header.height, 3);
    EXPECT_EQ(panel.pixels, std::vector<uint8_t>(6, 0x42));
}

TEST(FstLoad, FreeReleasesThePixels) {
    FstImage image;
    ASSERT_EQ(ParseFst(FstFile(2, 2, {}), image), 1);
    FreeFst(&image);
    EXPECT_TRUE(image.pixels.empty());
    // Freeing an already empty image, or null, has no effect.
    FreeFst(&image);
    FreeFst(nullptr);
    EXPECT_TRUE(image.pixels.empty());
}

}  // namespace
