/*
 * Checks the writer of sprite frames and sets from both sides: the exact bytes it produces, and
 * what the reading code makes of them. Small pictures are coded and compared with expected bytes,
 * hashed ones are coded and decoded again, and complete sets go through the game's own parser. The
 * last test takes a built set through the global table, a locked surface and the game's shadow
 * blitter, and looks at the pixels that result.
 */
#include "tools/mkdata/sprite_writer.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "os/display.h"
#include "platform/display.h"
#include "platform/sprite_blit.h"
#include "platform/sprite_set.h"
#include "tests/tools/mkdata/frame_reading.h"

namespace {

using Bytes = std::vector<uint8_t>;
using tools::Canvas;
using tools::EncodeFrame;
using tools::SpriteSetBuilder;
namespace colour = tools::colour;

// A canvas from rows of characters: '.' clear, 's' shadow, digits and
// letters their own codes ('a' is 10).
Canvas FromRows(const std::vector<std::string>& rows) {
    // The first row sets the width, so all rows must be at least that long.
    Canvas c(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
    for (int y = 0; y < c.Height(); ++y)
        for (int x = 0; x < c.Width(); ++x) {
            // The test for 's' must come before the one for letters, or it would be read as colour
            // 28. Colour 28 therefore cannot be written in these rows.
            const char ch = rows[y][x];
            c.Set(x, y,
                  static_cast<uint8_t>(ch == '.'   ? colour::Clear
                                       : ch == 's' ? colour::Shade
                                       : ch >= 'a' ? ch - 'a' + 10
                                                   : ch - '0'));
        }
    return c;
}

TEST(SpriteWriter, CodesRowsOnTheirOwnAndSplitsLongRuns) {
    struct Case {
        const char* name;
        Canvas picture;
        bool shadowCodes;
        Bytes want;
    };
    Canvas wide(300, 1);
    // Leaves 299 clear pixels before the colour, which need two runs since a length is a single
    // byte: 255 + 44.
    wide.Set(299, 0, 9);
    // In the expected bytes, 1 starts a clear run and the next byte is its length, 2 is a shadow
    // pixel, and other values are colours. "3.." gives 3, 1, 2: colour 3, then a clear run of two.
    const std::vector<Case> cases = {
        {"an empty row is one run, even at the end of the frame", FromRows({"....", "...."}), false, {1, 4, 1, 4}},
        {"a run stops at the row end and the next row starts afresh",
         FromRows({"3..", "..4"}),
         false,
         {3, 1, 2, 1, 2, 4}},
        {"runs longer than 255 are split", wide, false, {1, 255, 1, 44, 9}},
        {"colours pass through, shadow pixels become code 2", FromRows({"as5"}), true, {10, 2, 5}},
    };
    for (const Case& c : cases) EXPECT_EQ(EncodeFrame(c.picture, c.shadowCodes), c.want) << c.name;
}

TEST(SpriteWriter, RefusesShadowPixelsWhereTheBlittersWouldDrawColourTwo) {
    EXPECT_THROW(EncodeFrame(FromRows({"3s"}), false), std::invalid_argument);
}

TEST(SpriteWriter, EveryCodedFrameReadsBackExactlyAndNeverHoldsALiteralCode) {
    // Hashed pictures of every mix of clear, shadow and colour pixels.
    for (int seed = 0; seed < 40; ++seed) {
        // Widths go up to 90 and heights up to 12, so the frames vary in shape and include narrow
        // ones.
        const int w = 1 + tools::Hash(seed, 1) % 90, h = 1 + tools::Hash(seed, 2) % 12;
        Canvas c(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // Of the ten values, four are clear, one is shadow and five are colours. The
                // colours start at 3, which keeps them away from the codes 1 and 2.
                const int r = tools::Hash(x, y, seed) % 10;
                c.Set(x, y,
                      r < 4   ? colour::Clear
                      : r < 5 ? colour::Shade
                              : static_cast<uint8_t>(3 + tools::Hash(y, x, seed) % 253));
            }
        const Bytes coded = EncodeFrame(c, true);
        const auto decoded = frame_reading::DecodeFrame(coded, w, h);
        ASSERT_TRUE(decoded) << seed;
        EXPECT_EQ(decoded->bytesUsed, coded.size()) << seed;
        EXPECT_FALSE(decoded->runCrossedRowEnd) << seed;
        // The canvas marks clear and shadow pixels with the same values as the decoder, so the two
        // can be compared directly without translation.
        const std::vector<uint8_t> want(c.Pixels().begin(), c.Pixels().end());
        EXPECT_EQ(decoded->pixels, want) << seed;
    }
}

// A set written by the builder, read back by the game's own parser.
SpriteSet Parsed(const SpriteSetBuilder& builder) {
    // Parses the finished bytes, so every check on the result covers the builder and the game's
    // parser together.
    SpriteSet set;
    EXPECT_EQ(ParseSprite(builder.Bytes(), set), 1);
    return set;
}

TEST(SpriteWriter, TheHeaderIsTheOneTheGameReads) {
    // One run-coded frame, one raw frame and many left empty, so the header has to describe all
    // three kinds.
    SpriteSetBuilder b(4, 2);
    b.Put(3, FromRows({"5..6", "...."}));
    b.PutRaw(7, FromRows({"9999", "8888"}));
    b.SetAttribute(7, 512);
    const Bytes file = b.Bytes();
    const SpriteSet set = Parsed(b);
    const SpriteHeader& h = set.header;
    EXPECT_EQ(h.version, 9);
    EXPECT_EQ(h.width, 4);
    EXPECT_EQ(h.height, 2);
    EXPECT_EQ(h.unused, 0);
    EXPECT_EQ(h.attributes[7], 512);
    EXPECT_EQ(h.attributes[3], 0);
    EXPECT_EQ(h.dataSize, static_cast<int32_t>(file.size() - sizeof(SpriteHeader)));
    EXPECT_EQ(h.sizes[3], 6);  // 5, 1 2, 6, then 1 4
    EXPECT_EQ(h.sizes[7], 8);  // raw: width x height
    EXPECT_EQ(h.sizes[0], 0);  // never filled
    const std::array<uint8_t, 40> zeros{};
    EXPECT_EQ(std::memcmp(h.reserved, zeros.data(), zeros.size()), 0);
    // Offsets count from the start of the data after the header, not from the start of the file.
    const std::vector<uint8_t> raw(set.data.begin() + h.offsets[7], set.data.begin() + h.offsets[7] + 8);
    EXPECT_EQ(raw, (std::vector<uint8_t>{9, 9, 9, 9, 8, 8, 8, 8}));
    // A frame never filled draws nothing rather than another frame.
    const auto empty = frame_reading::DecodeFrame(std::span(set.data).subspan(h.offsets[0]), 4, 2);
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->pixels, std::vector<uint8_t>(8, frame_reading::Transparent));
}

TEST(SpriteWriter, BlockPicturesLandTwentyFramesToARow) {
    SpriteSetBuilder b(32, 32);
    Canvas block(64, 64);
    // Fills the four cells with 10, 11, 12 and 13 in reading order, so each colour tells which
    // cell a frame was cut from.
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c) block.FillRect(32 * c, 32 * r, 32, 32, static_cast<uint8_t>(10 + 2 * r + c));
    // The second row of cells goes 20 frames further on, so the block fills 45 and 46, then 65 and
    // 66.
    b.PutBlock(45, block);
    const SpriteSet set = Parsed(b);
    for (auto [frame, colour] : std::to_array<std::pair<int, uint8_t>>({{45, 10}, {46, 11}, {65, 12}, {66, 13}})) {
        // The span runs from the frame's offset to the end of the data; the decoder stops by
        // itself after 32 x 32 pixels.
        const auto d = frame_reading::DecodeFrame(std::span(set.data).subspan(set.header.offsets[frame]), 32, 32);
        ASSERT_TRUE(d) << frame;
        EXPECT_EQ(d->pixels, std::vector<uint8_t>(32 * 32, colour)) << frame;
    }
}

TEST(SpriteWriter, RefusesMistakesInsteadOfWritingABadSet) {
    struct Case {
        const char* name;
        std::function<void(SpriteSetBuilder&)> act;
    };
    // A new Canvas is clear throughout. That is why the raw case is refused, while the same
    // picture is accepted by the first Put in the case before it.
    const std::vector<Case> cases = {
        {"a frame filled twice",
         [](SpriteSetBuilder& b) {
             b.Put(1, Canvas(2, 2));
             b.Put(1, Canvas(2, 2));
         }},
        {"a frame past the table", [](SpriteSetBuilder& b) { b.Put(300, Canvas(2, 2)); }},
        {"a picture of another size", [](SpriteSetBuilder& b) { b.Put(1, Canvas(3, 2)); }},
        {"a raw frame holding the transparent code", [](SpriteSetBuilder& b) { b.PutRaw(1, Canvas(2, 2)); }},
        {"a block that is not whole cells", [](SpriteSetBuilder& b) { b.PutBlock(0, Canvas(3, 2)); }},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh 2 x 2 builder, so a frame filled in one case cannot cause the
        // refusal in another.
        SpriteSetBuilder b(2, 2);
        EXPECT_THROW(c.act(b), std::invalid_argument) << c.name;
    }
}

TEST(SpriteWriter, TheGamesShadowBlitterDarkensCodeTwoAndRecoloursTheRest) {
    // The third argument allows shadow codes; without it the 's' pixel would be refused.
    SpriteSetBuilder b(3, 1, true);
    b.Put(0, FromRows({"5s."}));
    SpriteSets[SPR_DEFAULT1] = Parsed(b);
    const auto frame = GetFrame(SPR_DEFAULT1, 0);
    ASSERT_TRUE(frame);

    os::Surface surface(nullptr, 3, 1, 8, false, 3);
    // The background of 40 shows through where the blitter leaves a pixel alone and is what a
    // shadow darkens.
    std::fill(surface.Pixels().begin(), surface.Pixels().end(), uint8_t{40});
    ScreenWidth = 3;
    ScreenHeight = 1;
    ASSERT_EQ(LockSurface(&surface), 1);
    // The corners are inclusive, so 0 to 2 covers the three columns and 0 to 0 the single row.
    SetClipRect(0, 0, 2, 0);
    std::array<uint8_t, 256> remap{}, shade{};
    // Each table changes one value only, 5 to 70 in `remap` and 40 to 41 in `shade`, so a result
    // shows which table was used on which pixel.
    for (int i = 0; i < 256; ++i) {
        remap[i] = static_cast<uint8_t>(i == 5 ? 70 : i);
        shade[i] = static_cast<uint8_t>(i == 40 ? 41 : i);
    }
    DrawSpriteShadowClip(0, 0, frame->width, frame->height, frame->bytes, remap, shade);
    UnlockSurface(&surface);
    SpriteSets[SPR_DEFAULT1] = SpriteSet{};
    // Colour 5 is remapped to 70, the shadow turns the background's 40 into 41, and the clear
    // pixel leaves 40 as it was.
    EXPECT_EQ(std::vector<uint8_t>(surface.Pixels().begin(), surface.Pixels().begin() + 3),
              (std::vector<uint8_t>{70, 41, 40}));
}

}  // namespace
