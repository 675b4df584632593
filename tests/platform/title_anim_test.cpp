/*
 * Builds small .anm files in memory and checks how the title animation code loads, refuses, frees
 * and draws them. AnimFile turns an AnimFixture into bytes, which go straight to ParseAnimation or
 * through a file on disk to LoadAnimation, and the two must agree. The load cases start from the
 * result of Previous(), so that a refused file can be seen to leave its target alone. The drawing
 * tests parse a fixture, draw one frame on a small Canvas and compare the picture row by row.
 */
#include "platform/title_anim.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/fixtures.h"
#include "tests/support/temp_files.h"

using testing_support::AppendBytes;
using testing_support::Canvas;
using testing_support::TempDir;

namespace {

// The frames hold coded bytes, not pixels, and need not add up to width x height: the drawing
// tests pass too many or too few on purpose.
struct AnimFixture {
    int32_t width = 3;
    int32_t height = 2;
    std::vector<std::vector<uint8_t>> frames;
};

// An .anm file whose frames lie one after another in index order.
std::vector<uint8_t> AnimFile(const AnimFixture& fixture) {
    std::vector<uint8_t> file;
    int32_t total = 0;
    for (const auto& f : fixture.frames) total += static_cast<int32_t>(f.size());
    AppendBytes(file,
                TitleAnimHeader{static_cast<int32_t>(fixture.frames.size()), fixture.width, fixture.height, total});
    // Offsets count from the start of the frame data, not of the file, so the first is 0 and the
    // second equals the size of the first frame.
    int32_t offset = 0;
    for (const auto& f : fixture.frames) {
        AppendBytes(file, TitleAnimEntry{offset, static_cast<int32_t>(f.size())});
        offset += static_cast<int32_t>(f.size());
    }
    for (const auto& f : fixture.frames) AppendBytes(file, f);
    return file;
}

// Overwrites four bytes in place, so at + 4 must lie within the file.
void PutInt(std::vector<uint8_t>& file, size_t at, int32_t value) { std::memcpy(file.data() + at, &value, 4); }

// An animation that must survive every refused load untouched.
TitleAnim Previous() {
    TitleAnim a;
    // EXPECT and not ASSERT, because ASSERT returns without a value and so does not compile in a
    // function that returns an animation.
    EXPECT_EQ(ParseAnimation(AnimFile({1, 1, {{42}}}), a), 1);
    return a;
}

// The index sizes are compared before std::equal, which walks b.index for as many entries as
// a.index has and would run past its end if b were shorter.
bool Same(const TitleAnim& a, const TitleAnim& b) {
    return std::memcmp(&a.header, &b.header, sizeof a.header) == 0 && a.data == b.data &&
           a.index.size() == b.index.size() &&
           std::equal(a.index.begin(), a.index.end(), b.index.begin(),
                      [](auto& x, auto& y) { return x.offset == y.offset && x.size == y.size; });
}

TEST(TitleAnimLoad, ReadsValidFilesAndRefusesBadOnesLeavingTheOldAnimation) {
    TempDir dir;
    ASSERT_TRUE(dir.Ok());
    // 40 bytes: a header of 16, two entries of 8 and 8 bytes of data. The entries are offset 0,
    // size 6 and offset 6, size 2.
    const std::vector<uint8_t> valid = AnimFile({3, 2, {{5, 6, 7, 8, 9, 10}, {198, 4}}});
    // Header words at 0, 4, 8, 12; entries from 16.
    auto with = [&](size_t at, int32_t value) {
        std::vector<uint8_t> f = valid;
        PutInt(f, at, value);
        return f;
    };
    std::vector<uint8_t> shortData(valid.begin(), valid.end() - 1);
    // 20 bytes end after the first entry's offset, before its size.
    std::vector<uint8_t> shortIndex(valid.begin(), valid.begin() + 20);
    std::vector<uint8_t> shortHeader(valid.begin(), valid.begin() + 12);
    std::vector<uint8_t> garbage(300);
    // The first four bytes come out as 7, 98, 189 and 24, which read as a frame count of over 400
    // million.
    for (size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<uint8_t>(i * 91 + 7);

    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        int want;
    };
    // With the first size set to 7, both entries fit the 8 data bytes when taken alone (0 + 7 and
    // 6 + 2), but their sizes add up to 9.
    for (const Case& c : std::vector<Case>{
             {"valid", valid, 1},
             {"no frames", with(0, 0), 0},
             {"negative frame count", with(0, -1), 0},
             {"4,097 frames", with(0, TitleAnimMaxFrames + 1), 0},
             {"width 0", with(4, 0), 0},
             {"wider than the widest screen", with(4, 1025), 0},
             {"taller than the tallest screen", with(8, 769), 0},
             {"negative data size", with(12, -1), 0},
             {"data size above the cap", with(12, TitleAnimMaxData + 1), 0},
             {"entry with a negative offset", with(16, -1), 0},
             {"entry with a negative size", with(20, -2), 0},
             {"entry past the data", with(24, 7), 0},  // offset 7 + size 2 > 8
             {"sizes adding up past the data", with(20, 7), 0},
             {"header cut short", shortHeader, 0},
             {"index cut short", shortIndex, 0},
             {"garbage", garbage, 0},
             {"frame data cut short is zero-filled", shortData, 1},
         }) {
        const std::string path = dir.Write("ani\\ani.anm", c.bytes);
        TitleAnim loaded = Previous();
        TitleAnim parsed = Previous();
        EXPECT_EQ(LoadAnimation(path.c_str(), &loaded), c.want) << c.name;
        EXPECT_EQ(ParseAnimation(c.bytes, parsed), c.want) << c.name;
        if (c.want == 0) {
            EXPECT_TRUE(Same(loaded, Previous())) << c.name;
            EXPECT_TRUE(Same(parsed, Previous())) << c.name;
            continue;
        }
        EXPECT_TRUE(Same(loaded, parsed)) << c.name;
        EXPECT_EQ(loaded.header.frameCount, 2) << c.name;
        ASSERT_EQ(loaded.index.size(), 2u) << c.name;
        EXPECT_EQ(loaded.index[1].offset, 6) << c.name;
        std::vector<uint8_t> want{5, 6, 7, 8, 9, 10, 198, 4};
        // The cut file lacks its last byte, the 4, and the loader must still give 8 bytes with a 0
        // in that place.
        if (c.bytes.size() < valid.size()) want.back() = 0;
        EXPECT_EQ(loaded.data, want) << c.name;
    }

    TitleAnim kept = Previous();
    EXPECT_EQ(LoadAnimation(dir.PathOf("ani\\missing.anm").c_str(), &kept), 0);
    EXPECT_TRUE(Same(kept, Previous()));
}

TEST(TitleAnimLoad, FreeingTwiceIsHarmless) {
    TitleAnim a = Previous();
    FreeAnimation(&a);
    EXPECT_TRUE(a.index.empty());
    EXPECT_TRUE(a.data.empty());
    FreeAnimation(&a);
    FreeAnimation(nullptr);
    EXPECT_TRUE(a.index.empty());
}

TEST(TitleAnimDraw, DecodesRunsAcrossRowsWithIndexOneTransparent) {
    struct Case {
        const char* name;
        int32_t width, height;
        std::vector<uint8_t> frame;
        int x, y;
        std::vector<std::string> want;  // a 5x3 canvas
    };
    // A byte of 192 or more is a run code: its length is the byte less 192, and the next byte is
    // the colour. So 196, 9 is four pixels of 9, which fill a row of three and one pixel of the
    // next.
    for (const Case& c : std::vector<Case>{
             {"a run of three 1s leaves three pixels", 4, 1, {195, 1, 7}, 0, 0, {"...7.", ".....", "....."}},
             {"single pixels cross the row end", 2, 2, {3, 4, 5, 6}, 1, 1, {".....", ".34..", ".56.."}},
             {"a run crosses the row end", 3, 2, {196, 9}, 0, 0, {"999..", "9....", "....."}},
             {"a run is cut at width x height", 2, 1, {199, 9, 5}, 0, 0, {"99...", ".....", "....."}},
             {"decoding stops at the frame's bytes", 3, 1, {4}, 0, 0, {"4....", ".....", "....."}},
             {"a run code without its value ends it", 3, 1, {4, 195}, 0, 0, {"4....", ".....", "....."}},
             {"a run of 0 draws nothing", 2, 1, {192, 8, 3}, 0, 0, {"3....", ".....", "....."}},
             {"cut at the left and top", 3, 2, {3, 4, 5, 6, 7, 8}, -1, -1, {"78...", ".....", "....."}},
             {"cut at the right and bottom", 3, 2, {3, 4, 5, 6, 7, 8}, 3, 2, {".....", ".....", "...34"}},
             {"wholly off the surface", 3, 2, {3, 4, 5, 6, 7, 8}, 9, 0, {".....", ".....", "....."}},
         }) {
        TitleAnim a;
        ASSERT_EQ(ParseAnimation(AnimFile({c.width, c.height, {c.frame}}), a), 1) << c.name;
        Canvas canvas(5, 3);
        ASSERT_TRUE(canvas.Locked());
        DrawTitleAnimFrame(a, 0, c.x, c.y);
        EXPECT_EQ(canvas.Picture(0xFF), c.want) << c.name;
        // The bytes between a row's last pixel and the next row must stay as they were, even when
        // a frame is cut at the right.
        EXPECT_TRUE(canvas.PitchGapUntouched()) << c.name;
    }
}

TEST(TitleAnimDraw, FrameNumbersWrapToTheFrameCount) {
    TitleAnim a;
    ASSERT_EQ(ParseAnimation(AnimFile({1, 1, {{3}, {4}, {5}}}), a), 1);
    // Of three frames, 8 gives 8 % 3 = 2, the last. -1 must give the last as well, which % alone
    // does not do, since -1 % 3 is -1 in C++.
    for (auto [frame, want] : std::to_array<std::pair<int, char>>({{0, '3'}, {4, '4'}, {8, '5'}, {-1, '5'}})) {
        Canvas canvas(1, 1);
        DrawTitleAnimFrame(a, frame, 0, 0);
        EXPECT_EQ(canvas.Picture(0xFF)[0][0], want) << frame;
    }
}

TEST(TitleAnimDraw, NothingWithoutFramesOrALockedSurface) {
    TitleAnim empty;
    Canvas canvas(2, 2);
    // With no frames there is no count to wrap 7 by, so the call has to return before it divides.
    DrawTitleAnimFrame(empty, 7, 0, 0);
    EXPECT_EQ(canvas.Picture(0xFF), (std::vector<std::string>{"..", ".."}));

    TitleAnim a;
    ASSERT_EQ(ParseAnimation(AnimFile({1, 1, {{3}}}), a), 1);
    UnlockSurface(&canvas.Surface());
    DrawTitleAnimFrame(a, 0, 0, 0);
    EXPECT_EQ(canvas.Picture(0xFF), (std::vector<std::string>{"..", ".."}));
    // Locks the surface again, the state the Canvas was in before this test unlocked it.
    LockSurface(&canvas.Surface());
}

}  // namespace
