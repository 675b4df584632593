/*
 * Checks the picture-file encoder from both ends: first the run encoding on short byte strings
 * with known results, then a whole picture written by the tool and parsed by the game's own
 * loader. A last case makes sure that a picture with an undrawn pixel is refused with an exception
 * instead of being written.
 */
#include "tools/mkdata/fst_writer.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "platform/fst_image.h"

namespace {

using Bytes = std::vector<uint8_t>;
using tools::Canvas;
using tools::EncodePcxRuns;

Bytes Repeat(Bytes part, int times) {
    Bytes out;
    for (int i = 0; i < times; ++i) out.insert(out.end(), part.begin(), part.end());
    return out;
}

TEST(FstWriter, RunsOfAtMostSixtyThreeAndLoneHighValuesAsRunsOfOne) {
    struct Case {
        const char* name;
        Bytes pixels;
        Bytes want;
    };
    // A run is a byte of 192 plus its length, then the value. 640 pixels are 10 x 63 + 10, so ten
    // pairs of 255, 7 (192 + 63) and a last pair of 202, 7 (192 + 10).
    Bytes row640(640, 7);
    Bytes want640 = Repeat({255, 7}, 10);
    want640.insert(want640.end(), {202, 7});
    const std::vector<Case> cases = {
        {"63 equal pixels are one full run", Bytes(63, 7), {255, 7}},
        {"640 equal pixels: ten runs of 63 and one of 10", row640, want640},
        {"a lone pixel of 200 needs the run byte", {200}, {193, 200}},
        {"a lone pixel of 5 is itself", {5}, {5}},
        {"a lone 192 is not taken for a run", {192, 3}, {193, 192, 3}},
        {"pairs become runs of two", {9, 9, 4}, {194, 9, 4}},
    };
    for (const Case& c : cases) EXPECT_EQ(EncodePcxRuns(c.pixels), c.want) << c.name;
}

TEST(FstWriter, APictureReadsBackPixelForPixelThroughTheGamesLoader) {
    // Rows that end in the middle of runs, and every value from 3 to 255.
    Canvas picture(37, 23);
    // The first 20 columns of a row share one value from 200 to 222 and make a run; the others
    // step by 7 modulo 253, plus 3, which stays within 3 to 255.
    for (int y = 0; y < 23; ++y)
        for (int x = 0; x < 37; ++x)
            picture.Set(x, y, static_cast<uint8_t>(x < 20 ? 200 + y : 3 + (x * 7 + y * 13) % 253));
    const Bytes file = tools::FstFileBytes(picture);
    FstImage image;
    ASSERT_EQ(ParseFst(file, image), 1);
    EXPECT_EQ(image.header.width, 37);
    EXPECT_EQ(image.header.height, 23);
    EXPECT_EQ(image.pixels, Bytes(picture.Pixels().begin(), picture.Pixels().end()));
    // The bytes the game skips are zero.
    EXPECT_EQ(Bytes(file.begin(), file.begin() + 4), Bytes(4, 0));
    // Bytes 4 to 11 are left out of both zero checks.
    EXPECT_EQ(Bytes(file.begin() + 12, file.begin() + 52), Bytes(40, 0));
}

TEST(FstWriter, RefusesAPictureWithHoles) {
    Canvas picture(4, 4, 9);
    picture.Set(2, 2, tools::colour::Clear);
    EXPECT_THROW(tools::FstFileBytes(picture), std::invalid_argument);
}

}  // namespace
