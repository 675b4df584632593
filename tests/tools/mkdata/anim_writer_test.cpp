/*
 * Checks the animation writer by a round trip: canvases become file bytes, the game's own loader
 * parses them, and each frame's runs are expanded again and compared with the canvas pixels.
 * Header, index and file size are checked along the way. A second test lists frame sets the writer
 * must reject by throwing.
 */
#include "tools/mkdata/anim_writer.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "platform/title_anim.h"

namespace {

using tools::AnimationFileBytes;
using tools::Canvas;

// Decodes frame i as the title screen does: runs of (byte - 192), 1 leaves
// the pixel alone (kept as 1 here).
std::vector<uint8_t> Frame(const TitleAnim& anim, int i) {
    const TitleAnimEntry& e = anim.index[i];
    std::vector<uint8_t> out;
    for (int32_t at = e.offset; at < e.offset + e.size;) {
        const uint8_t c = anim.data[at++];
        if (c < 192) {
            out.push_back(c);
        } else {
            // Bytes 194, 5 mean two pixels of 5. A pixel of 192 or more cannot stand alone, so 200
            // has to come as 193, 200.
            out.insert(out.end(), c - 192, anim.data[at++]);
        }
    }
    return out;
}

TEST(AnimWriter, FramesReadBackThroughTheGamesLoaderWithTransparencyKept) {
    std::vector<Canvas> frames;
    for (int k = 0; k < 3; ++k) {
        Canvas c(70, 9);  // all transparent to start with
        // Values from 190 to 249 cross the limit between plain bytes and runs, and k shifts the
        // pattern so the frames differ.
        for (int x = 0; x < 70; ++x) c.Set(x, (x + k) % 9, static_cast<uint8_t>(190 + x % 60));
        frames.push_back(c);
    }
    const std::vector<uint8_t> file = AnimationFileBytes(frames);
    TitleAnim anim;
    ASSERT_EQ(ParseAnimation(file, anim), 1);
    EXPECT_EQ(anim.header.frameCount, 3);
    EXPECT_EQ(anim.header.width, 70);
    EXPECT_EQ(anim.header.height, 9);
    int32_t sum = 0;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(anim.index[i].offset, sum) << "frames follow each other";
        sum += anim.index[i].size;
        EXPECT_EQ(Frame(anim, i), std::vector<uint8_t>(frames[i].Pixels().begin(), frames[i].Pixels().end())) << i;
    }
    EXPECT_EQ(anim.header.totalSize, sum);
    EXPECT_EQ(file.size(), 16 + 8 * 3 + static_cast<size_t>(sum));
}

TEST(AnimWriter, RefusesWhatTheTitleScreenCannotShow) {
    struct Case {
        const char* name;
        std::vector<Canvas> frames;
    };
    const std::vector<Case> cases = {
        {"no frames", {}},
        {"wider than the screen", {Canvas(641, 10)}},
        {"taller than 400 rows", {Canvas(10, 401)}},
        {"frames of two sizes", {Canvas(10, 10), Canvas(10, 11)}},
    };
    for (const Case& c : cases) EXPECT_THROW(AnimationFileBytes(c.frames), std::invalid_argument) << c.name;
}

}  // namespace
