/*
 * Checks how a run-coded sprite frame is turned into a table of pixel stretches, and that drawing
 * from the table gives the same picture as reading the codes byte by byte. The first tests walk
 * small hand-made frames; the next parse a built file into the SPR_TREE set and look at the
 * stretches GetFrame hands out. The drawing tests then paint random frames over a patterned
 * canvas, once with the code under test and once with a plain reference loop, and compare the
 * rows. The sprite set, the clip and the colour tables are globals, so the fixtures reset the set
 * and restore the tables, and the clip is set before drawing starts.
 */
#include "platform/sprite_stretches.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/colour_tables.h"
#include "platform/palette.h"
#include "platform/sprite_blit.h"
#include "platform/sprite_decode.h"
#include "platform/sprite_set.h"
#include "platform/sprite_wide.h"
#include "platform/sprite_window.h"
#include "tests/support/fixtures.h"
#include "tests/support/temp_files.h"

using testing_support::Canvas;
using Bytes = std::vector<uint8_t>;

namespace {

// ---- Finding the stretches.

struct Found {
    std::vector<SpriteStretch> stretches;
    std::vector<uint32_t> rows;
    // What FindStretches returned: the bytes it walked, or -1 when the budget ran out.
    int64_t used = 0;
};

// The default budget is about a million, far above what these small frames need, so it plays no
// part in the results.
Found Find(const Bytes& frame, int w, int h, int64_t budget = 1 << 20) {
    Found f;
    f.used = FindStretches(frame, w, h, budget, f.stretches, f.rows);
    return f;
}

// "row:column+length@offset" for each stretch.
std::string Describe(const Found& f) {
    std::string s;
    for (const SpriteStretch& t : f.stretches)
        s += std::to_string(t.row) + ":" + std::to_string(t.column) + "+" + std::to_string(t.length) + "@" +
             std::to_string(t.offset) + " ";
    return s;
}

TEST(SpriteStretches, AreWhereTheRunCodesPutThePixels) {
    struct Case {
        const char* name;
        int w, h;
        Bytes frame;
        std::string want;
        // Row r owns the stretches from rows[r] up to rows[r + 1], so there are h + 1 entries and
        // an empty row repeats a number. {0, 0, 1} means that row 0 has none and row 1 has stretch
        // 0.
        std::vector<uint32_t> rows;
        // Bytes that were read as whole codes or pixels. In {3, 1} the lone run code is not
        // counted, which leaves 1.
        int64_t used;
    };
    // Seventy equal pixels in one row, which must split into 64 and 6, the second piece starting
    // at column 64 and offset 64.
    Bytes long70(70, 9);
    for (const Case& c : std::to_array<Case>({
             {"a run past w ends the row; the next byte starts the next",
              4,
              2,
              {1, 40, 5, 6, 1, 2},
              "1:0+2@2 ",
              {0, 0, 1},
              6},
             {"zero-length runs advance nothing", 4, 1, {1, 0, 3, 1, 0, 4, 5, 6}, "0:0+1@2 0:1+3@5 ", {0, 2}, 8},
             {"byte 2 is a pixel like any other", 3, 1, {2, 1, 1, 2}, "0:0+1@0 0:2+1@3 ", {0, 2}, 4},
             {"a stretch stops at the row's end", 2, 2, {3, 4, 5, 6}, "0:0+2@0 1:0+2@2 ", {0, 1, 2}, 4},
             {"the frame ends where its bytes do", 4, 3, {3, 4, 5, 6, 7}, "0:0+4@0 1:0+1@4 ", {0, 1, 2, 2}, 5},
             {"a run code without its length ends it too", 4, 2, {3, 1}, "0:0+1@0 ", {0, 1, 1}, 1},
             {"long stretches come in pieces of at most 64", 70, 1, long70, "0:0+64@0 0:64+6@64 ", {0, 2}, 70},
         })) {
        const Found f = Find(c.frame, c.w, c.h);
        EXPECT_EQ(Describe(f), c.want) << c.name;
        EXPECT_EQ(f.rows, c.rows) << c.name;
        EXPECT_EQ(f.used, c.used) << c.name;
    }
}

// The frame takes 8 bytes to walk, so a budget of 5 fails part way, after the first row's stretch
// has been seen. The vectors must come back at their old sizes, or a failed frame would leave
// entries behind in a table shared with others.
TEST(SpriteStretches, AWalkThatRunsOutOfBudgetKeepsNothing) {
    const Bytes frame = {3, 4, 1, 2, 5, 6, 7, 8};
    // The vectors start with entries in them, so that dropping the failed walk's additions can be
    // told from clearing everything.
    std::vector<SpriteStretch> stretches(1);
    std::vector<uint32_t> rows(2);
    EXPECT_EQ(FindStretches(frame, 4, 2, 5, stretches, rows), -1);
    EXPECT_EQ(stretches.size(), 1u);
    EXPECT_EQ(rows.size(), 2u);
    EXPECT_EQ(FindStretches(frame, 4, 2, 8, stretches, rows), 8);
    // The one old entry plus two new ones, {3, 4} in row 0 and {5, 6, 7, 8} in row 1: stretches
    // are appended and do not replace what was there.
    EXPECT_EQ(stretches.size(), 3u);
}

// A .spr file of w x h frames one after another.
Bytes SpriteFile(int32_t w, int32_t h, const std::vector<Bytes>& frames) {
    // Zeroed first, so offsets beyond the given frames stay 0 and point at the first frame's
    // bytes.
    SpriteHeader header{};
    header.version = SpriteVersion;
    header.width = w;
    header.height = h;
    Bytes block;
    for (size_t f = 0; f < frames.size(); ++f) {
        // Offsets count from the start of the pixel block, not of the file. Frames of 6 and 5
        // bytes get offsets 0 and 6, with a dataSize of 11.
        header.offsets[f] = static_cast<int32_t>(block.size());
        block.insert(block.end(), frames[f].begin(), frames[f].end());
    }
    header.dataSize = static_cast<int32_t>(block.size());
    Bytes file;
    testing_support::AppendBytes(file, header);
    testing_support::AppendBytes(file, block);
    return file;
}

// Borrows one slot of the global sprite sets. The slot is emptied after a test so that the next
// one does not meet its header, data or stretches.
class SpriteStretchSet : public ::testing::Test {
  protected:
    void TearDown() override { SpriteSets[SPR_TREE] = SpriteSet{}; }
    static SpriteSet& Set() { return SpriteSets[SPR_TREE]; }
};

// Stretches belong to the offsets, size and block they were found for. The test changes one of
// these at a time, and puts the offset and width back before the next change, so that each check
// has a single cause.
TEST_F(SpriteStretchSet, AParsedSetGivesItsFramesStretchesAndAChangedOneDoesNot) {
    ASSERT_EQ(ParseSprite(SpriteFile(3, 2, {{3, 4, 5, 1, 2, 6}, {1, 9, 7, 7, 7}}), Set()), 1);
    // The first frame is 6 bytes long, so 6 is where the second begins. The bytes are good and the
    // frame can be fetched, but no stretches were found under this index for that offset.
    Set().header.offsets[2] = 6;  // the second frame again, by hand
    const auto f0 = GetFrame(SPR_TREE, 0), f1 = GetFrame(SPR_TREE, 1), f2 = GetFrame(SPR_TREE, 2);
    ASSERT_TRUE(f0 && f1 && f2);
    EXPECT_TRUE(f0->stretches.Fit(3, 2, f0->bytes.size()));
    // Row 0 is 3, 4, 5 and row 1 is a run of 2 and then 6, which makes one stretch in each row.
    EXPECT_EQ(f0->stretches.stretches.size(), 2u);
    // Three entries for two rows, although the first row is only a run and has no stretch.
    EXPECT_EQ(f1->stretches.rows.size(), 3u);
    EXPECT_TRUE(f2->stretches.Empty()) << "an offset set after parsing has none";
    Set().header.offsets[0] = 1;
    EXPECT_TRUE(GetFrame(SPR_TREE, 0)->stretches.Empty());
    Set().header.offsets[0] = 0;
    Set().header.width = 4;
    EXPECT_TRUE(GetFrame(SPR_TREE, 0)->stretches.Empty()) << "nor a frame of another size";
    Set().header.width = 3;
    Set().data.push_back(0);
    EXPECT_TRUE(GetFrame(SPR_TREE, 0)->stretches.Empty()) << "nor one of another block";

    // Only the header and the bytes are carried over, so this set's own stretch table stays as
    // default construction leaves it.
    SpriteSet byHand;
    byHand.header = Set().header;
    byHand.data = Set().data;
    SpriteSets[SPR_TREE] = byHand;
    EXPECT_TRUE(GetFrame(SPR_TREE, 1)->stretches.Empty()) << "nor a set made by hand";
}

TEST_F(SpriteStretchSet, FramesThatShareBytesShareStretchesAndTheTableKeepsToTheBlock) {
    Bytes file = SpriteFile(2, 2, {{3, 4, 5, 6}});
    SpriteHeader header;
    std::memcpy(&header, file.data(), sizeof header);
    header.offsets[1] = 0;
    header.offsets[2] = 2;   // a frame that runs off the block's end
    header.offsets[3] = 4;   // past the block
    header.offsets[4] = -1;  // no frame
    std::memcpy(file.data(), &header, sizeof header);
    ASSERT_EQ(ParseSprite(file, Set()), 1);
    // Frame 2 starts at the 5 and has bytes for one row only, which adds a single stretch to the
    // two that frames 0 and 1 use.
    EXPECT_EQ(Set().stretches.stretches.size(), 2u + 1u);  // frames 0 and 1 share theirs
    // Comparing addresses shows that the two frames use the same entries, not equal copies.
    EXPECT_EQ(GetFrame(SPR_TREE, 1)->stretches.stretches.data(), GetFrame(SPR_TREE, 0)->stretches.stretches.data());
    const auto f2 = GetFrame(SPR_TREE, 2);
    ASSERT_TRUE(f2);
    // The set's table holds three stretches, yet this frame's last row entry is 1: row entries
    // count from the frame's own first stretch.
    EXPECT_EQ(f2->stretches.rows.back(), 1u);
    // Offset 4 equals the size of the block, so not one byte is left for the frame and GetFrame
    // returns nothing.
    EXPECT_FALSE(GetFrame(SPR_TREE, 3));
    EXPECT_FALSE(GetFrame(SPR_TREE, 4));
}

// ---- Drawing from them: every pixel as the run codes read one at a time.

enum class Family { Plain, Remap, Blend, BlendLevel };

// One blitter behind a common call, with the facts ReferenceDraw needs to paint the same picture.
// The family and the two flags must agree with what `draw` does, since the reference knows nothing
// else about the blitter.
struct Blitter {
    const char* name;
    Family family;
    bool clip;
    bool mirror;
    std::function<void(int x, int y, const SpriteFrame& f)> draw;
};

std::vector<Blitter> FrameBlitters(ColourMap remap, int level) {
    using F = Family;
    return {
        {"DrawSprite", F::Plain, false, false, [](int x, int y, auto& f) { DrawSprite(x, y, f); }},
        {"DrawSpriteClip", F::Plain, true, false, [](int x, int y, auto& f) { DrawSpriteClip(x, y, f); }},
        {"DrawSpriteRemap", F::Remap, false, false, [=](int x, int y, auto& f) { DrawSpriteRemap(x, y, f, remap); }},
        {"DrawSpriteRemapClip", F::Remap, true, false,
         [=](int x, int y, auto& f) { DrawSpriteRemapClip(x, y, f, remap); }},
        {"DrawSpriteMirrorRemap", F::Remap, false, true,
         [=](int x, int y, auto& f) { DrawSpriteMirrorRemap(x, y, f, remap); }},
        {"DrawSpriteMirrorRemapClip", F::Remap, true, true,
         [=](int x, int y, auto& f) { DrawSpriteMirrorRemapClip(x, y, f, remap); }},
        {"DrawSpriteBlendClip", F::Blend, true, false, [](int x, int y, auto& f) { DrawSpriteBlendClip(x, y, f); }},
        {"DrawSpriteBlendLevel", F::BlendLevel, false, false,
         [=](int x, int y, auto& f) { DrawSpriteBlendLevel(x, y, f, remap, level); }},
        {"DrawSpriteBlendLevelClip", F::BlendLevel, true, false,
         [=](int x, int y, auto& f) { DrawSpriteBlendLevelClip(x, y, f, remap, level); }},
        {"DrawSpriteBlendLevelMirror", F::BlendLevel, false, true,
         [=](int x, int y, auto& f) { DrawSpriteBlendLevelMirror(x, y, f, remap, level); }},
        {"DrawSpriteBlendLevelMirrorClip", F::BlendLevel, true, true,
         [=](int x, int y, auto& f) { DrawSpriteBlendLevelMirrorClip(x, y, f, remap, level); }},
    };
}

// The plain reference: the frame read a byte at a time from its first row,
// every pixel tested against the surface and, when clipped, the clip.
void ReferenceDraw(std::vector<uint8_t>& pixels, int width, int height, Family family, bool clip, bool mirror,
                   ColourMap remap, int level, ClipRectangle rect, int x, int y, int w, int h,
                   std::span<const uint8_t> frame) {
    // Edges are inclusive. A blitter without clipping is held to the surface alone, even though
    // DrawOn sets ClipRect for it too, so one that wrongly obeyed the clip would show up.
    int left = 0, top = 0, right = width - 1, bottom = height - 1;
    if (clip) {
        // Narrowing the surface's bounds, not replacing them, keeps the reference inside `pixels`
        // when the clip reaches beyond the surface. If the two do not meet, left exceeds right or
        // top exceeds bottom and nothing is painted.
        left = std::max(left, rect.left), top = std::max(top, rect.top);
        right = std::min(right, rect.right), bottom = std::min(bottom, rect.bottom);
    }
    // Runs on through all rows: the frame is one stream, and a row starts at whichever byte the
    // row before it stopped.
    size_t i = 0;
    for (int row = 0; row < h; ++row)
        for (int p = 0; p < w;) {
            // The end of the bytes ends the whole drawing, and the rows still to come keep their
            // background.
            if (i >= frame.size()) return;
            const uint8_t v = frame[i];
            if (v == 1) {
                if (i + 1 >= frame.size()) return;
                // A run may carry p past w, which ends the row. The excess is dropped: with w = 4,
                // a run of 40 leaves the next row starting at column 0, not 36.
                p += frame[i + 1];
                i += 2;
                continue;
            }
            // Mirroring turns the columns round within the frame's own width. With x = 10 and w =
            // 5, p = 0 lands on 14 and p = 4 on 10.
            const int sx = mirror ? x + w - 1 - p : x + p, sy = y + row;
            // A pixel outside the bounds is not painted but its byte is still consumed below,
            // otherwise the rest of the frame would shift.
            if (sx >= left && sx <= right && sy >= top && sy <= bottom) {
                uint8_t& d = pixels[static_cast<size_t>(sy) * width + sx];
                switch (family) {
                    case Family::Plain: d = v; break;
                    case Family::Remap: d = remap[v]; break;
                    case Family::Blend: d = BlendPixel(d, v, -1); break;
                    // The byte goes through the map before it is blended, and levels outside 0 to
                    // 9 count as the nearest end. Family::Blend above uses neither the map nor the
                    // level.
                    case Family::BlendLevel: d = BlendPixel(d, remap[v], std::clamp(level, 0, 9)); break;
                }
            }
            ++p;
            ++i;
        }
}

// A frame with figure-like rows: runs of any length (0 and past the row's
// end now and then), stretches of 1 to past 64 pixels, every byte value but
// the run code.
Bytes RandomFrame(std::mt19937& rng, int w, int h) {
    Bytes f;
    std::uniform_int_distribution<int> pick(0, 99);
    for (int row = 0; row < h; ++row)
        for (int p = 0; p < w;) {
            // Of a hundred values, 0 to 2 give an empty run, 3 to 5 a run of up to 255, 6 to 34 a
            // run of up to 12, 35 to 39 a stretch of up to 90 pixels, and the rest a stretch of up
            // to 14.
            const int k = pick(rng);
            if (k < 35) {
                const int length = k < 3 ? 0 : std::uniform_int_distribution<int>(1, k < 6 ? 255 : 12)(rng);
                f.insert(f.end(), {1, static_cast<uint8_t>(length)});
                p += length;
            } else {
                const int stretch = std::uniform_int_distribution<int>(1, k < 40 ? 90 : 14)(rng);
                // Pixels stop at the row's end, while the run above may pass it. Both leave p at w
                // or more, so the next row starts with a fresh code or pixel.
                for (int i = 0; i < stretch && p < w; ++i, ++p) {
                    const uint8_t v = static_cast<uint8_t>(rng());
                    // A 1 written as a pixel would be read back as a run code and take the next
                    // byte as its length.
                    f.push_back(v == 1 ? 0 : v);
                }
            }
        }
    return f;
}

// A background that differs between neighbouring pixels, so one that is missed, shifted or blended
// with the wrong neighbour is likely to show. Under(3, 2) is 21 + 26 + 1 = 48.
uint8_t Under(int x, int y) { return static_cast<uint8_t>((x * 7 + y * 13 + ((x * y) >> 2)) & 0xFF); }

// A width x height canvas under a pattern, drawn on; its rows back.
std::vector<uint8_t> DrawOn(int width, int height, ClipRectangle clip, const std::function<void()>& draw) {
    Canvas canvas(width, height);
    EXPECT_TRUE(canvas.Locked());
    std::span<uint8_t> pixels = canvas.Surface().Pixels();
    const int pitch = canvas.Surface().Pitch();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) pixels[static_cast<size_t>(y) * pitch + x] = Under(x, y);
    // Set for clipped and unclipped blitters alike, and before `draw`, because the blitters take
    // no clip argument of their own.
    ClipRect = clip;
    draw();
    // The bytes between the width and the pitch are not part of the picture returned below, so a
    // write there has to be caught here.
    EXPECT_TRUE(canvas.PitchGapUntouched());
    // Packed without the pitch gap, which is why ReferenceDraw can step from row to row by the
    // width alone.
    std::vector<uint8_t> rows;
    for (int y = 0; y < height; ++y)
        rows.insert(rows.end(), pixels.begin() + static_cast<ptrdiff_t>(y) * pitch,
                    pixels.begin() + static_cast<ptrdiff_t>(y) * pitch + width);
    return rows;
}

// The colour tables made from a random palette for the translucent blitters,
// and put back afterwards.
class SpriteStretchDraw : public SpriteStretchSet {
  protected:
    void SetUp() override {
        // Everything must be saved before the palette is changed and the builders below overwrite
        // the tables.
        saved_ = {GamePalette, HalfPalette, RgbToIndex};
        std::memcpy(b32_.data(), Blend32, sizeof Blend32);
        std::memcpy(b64_.data(), Blend64, sizeof Blend64);
        // Ten levels of 32 x 32 entries taken as one flat run of 10240, and in the same way 40960
        // for the 64 x 64 table.
        l32_.assign(&BlendLevel32[0][0][0], &BlendLevel32[0][0][0] + 10 * 32 * 32);
        l64_.assign(&BlendLevel64[0][0][0], &BlendLevel64[0][0][0] + 10 * 64 * 64);
        // Palette components stay within 0 to 63.
        for (uint8_t& c : GamePalette) c = static_cast<uint8_t>(rng() % 64);
        BuildColorTables();
        BuildBlendTables();
        BuildBlendLevelTables();
        for (uint8_t& m : remap) m = static_cast<uint8_t>(rng());
    }
    void TearDown() override {
        GamePalette = saved_.palette;
        HalfPalette = saved_.half;
        RgbToIndex = saved_.rgb;
        std::memcpy(Blend32, b32_.data(), sizeof Blend32);
        std::memcpy(Blend64, b64_.data(), sizeof Blend64);
        std::copy(l32_.begin(), l32_.end(), &BlendLevel32[0][0][0]);
        std::copy(l64_.begin(), l64_.end(), &BlendLevel64[0][0][0]);
        // Overriding hides the base's TearDown, so it has to be called by name or the sprite set
        // would outlive the test.
        SpriteStretchSet::TearDown();
    }

    // A random frame of a random size, parsed as a set's only frame, cut
    // short now and then.
    SpriteFrame RandomSetFrame(int most) {
        const int w = std::uniform_int_distribution<int>(1, most)(rng);
        const int h = std::uniform_int_distribution<int>(1, 40)(rng);
        Bytes frame = RandomFrame(rng, w, h);
        // At least one byte is kept, since a frame with no bytes left would not be handed out by
        // GetFrame.
        if (rng() % 6 == 0) frame.resize(std::uniform_int_distribution<size_t>(1, frame.size())(rng));
        if (rng() % 8 == 0) frame.push_back(1);  // a run code without its length
        EXPECT_EQ(ParseSprite(SpriteFile(w, h, {frame}), Set()), 1);
        const std::optional<SpriteFrame> f = GetFrame(SPR_TREE, 0);
        // Stretches of a cut frame must still fit the full width and height: the missing rows are
        // there, only empty.
        EXPECT_TRUE(f && f->stretches.Fit(w, h, f->bytes.size()));
        return f.value_or(SpriteFrame{});
    }

    // The identity but for sixteen random entries from `first` on, as an
    // owner's colours are.
    std::array<uint8_t, 256> WindowedMap(int first) {
        std::array<uint8_t, 256> map;
        for (int i = 0; i < 256; ++i) map[static_cast<size_t>(i)] = static_cast<uint8_t>(i);
        for (int i = first; i < first + 16; ++i) map[static_cast<size_t>(i)] = static_cast<uint8_t>(rng());
        return map;
    }

    struct {
        Palette6 palette;
        std::array<uint8_t, 768> half;
        std::array<uint8_t, 65536> rgb;
    } saved_;
    std::array<int32_t, 32 * 32> b32_;
    std::array<int32_t, 64 * 64> b64_;
    std::vector<int32_t> l32_, l64_;
    // A constant seed makes a failing round come back on the next run. Adding or removing a draw
    // from it changes all the rounds after it.
    std::mt19937 rng{20261224};
    std::array<uint8_t, 256> remap{};
};

// Edges fall up to four pixels outside the surface, so a clip may cover it all, cut through it or
// miss it entirely. The swaps keep left <= right and top <= bottom, and a clip one pixel wide is
// possible.
ClipRectangle RandomClip(std::mt19937& rng, int width, int height) {
    std::uniform_int_distribution<int> cx(-4, width + 3), cy(-4, height + 3);
    ClipRectangle clip{cx(rng), cy(rng), cx(rng), cy(rng)};
    if (clip.left > clip.right) std::swap(clip.left, clip.right);
    if (clip.top > clip.bottom) std::swap(clip.top, clip.bottom);
    return clip;
}

TEST_F(SpriteStretchDraw, EveryFrameBlitterDrawsWhatTheRunCodesReadOneAtATimeDraw) {
    constexpr int W = 160, H = 60;
    for (int round = 0; round < 300; ++round) {
        const SpriteFrame f = RandomSetFrame(120);
        // Goes two past either end of 0 to 9, so the clamping of levels is drawn as well.
        const int level = std::uniform_int_distribution<int>(-2, 11)(rng);
        // From wholly off the left edge to wholly off the right one. A frame 120 wide at x = -122
        // has its last column at -3.
        const int x = std::uniform_int_distribution<int>(-f.width - 2, W + 2)(rng);
        const int y = std::uniform_int_distribution<int>(-f.height - 2, H + 2)(rng);
        const ClipRectangle clip = RandomClip(rng, W, H);
        // Any map, and an owner's kind of map, which may be drawn another way.
        const std::array<uint8_t, 256> map = round % 2 == 0 ? remap : WindowedMap(static_cast<int>(rng() % 241));
        for (const Blitter& b : FrameBlitters(map, level)) {
            const std::vector<uint8_t> got = DrawOn(W, H, clip, [&] { b.draw(x, y, f); });
            // The same pattern with nothing drawn on it, which ReferenceDraw then paints. Blending
            // reads what lies underneath, so both pictures must start out equal.
            std::vector<uint8_t> want = DrawOn(W, H, clip, [] {});
            ReferenceDraw(want, W, H, b.family, b.clip, b.mirror, map, level, clip, x, y, f.width, f.height, f.bytes);
            ASSERT_EQ(got, want) << b.name << " round " << round << " at " << x << "," << y << " " << f.width << "x"
                                 << f.height << " clip " << clip.left << "," << clip.top << "," << clip.right << ","
                                 << clip.bottom;
        }
    }
}

// The portable code and, where the processor has them, the wide one and the
// window's, each on its own: whichever the blitters pick, all are held to
// the same pictures, for any map and for maps that change one window.
TEST_F(SpriteStretchDraw, ThePortableTheWideAndTheWindowRemapDrawTheSamePixels) {
    constexpr int W = 160, H = 60;
    const bool wide = sprite_wide::Available(), window = sprite_window::Available();
    if (!wide) std::printf("this processor has no wide stretch drawing; it is not checked\n");
    if (!window) std::printf("this processor has no window stretch drawing; it is not checked\n");
    enum class Path { Portable, Wide, Window };
    for (int round = 0; round < 400; ++round) {
        // Takes turns between both ends of the map, 176 and a random place, so windows at the
        // limits are sure to be met.
        const int windowFirst = std::array{0, 176, 240, static_cast<int>(rng() % 241)}[round % 4];
        const std::array<uint8_t, 256> map = round % 5 == 0 ? remap : WindowedMap(windowFirst);
        const std::optional<int> first = sprite_window::WindowOf(map.data());
        // Only the presence of a window is checked, not its place: if the entry at windowFirst
        // happens to map to itself, the window found may begin later.
        if (round % 5 != 0) {
            ASSERT_TRUE(first.has_value()) << "round " << round;
        }
        const SpriteFrame f = RandomSetFrame(120);
        const int x = std::uniform_int_distribution<int>(-f.width - 2, W + 2)(rng);
        const int y = std::uniform_int_distribution<int>(-f.height - 2, H + 2)(rng);
        const ClipRectangle clip = RandomClip(rng, W, H);
        // These functions get a box already cut to the surface, where the public blitters work
        // from ClipRect. A clip that misses the surface gives an empty box: edges -4 and -2 become
        // left 0 and right -2.
        const sprite_decode::Box box{std::max(0, clip.left), std::max(0, clip.top), std::min(W - 1, clip.right),
                                     std::min(H - 1, clip.bottom)};
        for (bool mirror : {false, true}) {
            auto draw = [&](Path path) {
                // Read inside the lambda because DrawOn makes a new canvas for each call; values
                // taken earlier would belong to another surface.
                const sprite_decode::Target target{ScreenBits, ScreenPitch};
                if (path == Path::Wide)
                    sprite_wide::DrawRemapStretches(mirror, target, box, x, y, f.width, f.height, f.bytes.data(),
                                                    f.stretches, map.data());
                else if (path == Path::Window)
                    sprite_window::DrawWindowStretches(mirror, target, box, x, y, f.width, f.height, f.bytes.data(),
                                                       f.stretches, map.data(), *first);
                else
                    sprite_decode::DrawRemapStretches(mirror, target, box, x, y, f.width, f.height, f.bytes.data(),
                                                      f.stretches, map.data());
            };
            std::vector<uint8_t> want = DrawOn(W, H, clip, [] {});
            ReferenceDraw(want, W, H, Family::Remap, true, mirror, map, 0, clip, x, y, f.width, f.height, f.bytes);
            ASSERT_EQ(DrawOn(W, H, clip, [&] { draw(Path::Portable); }), want) << "portable, round " << round;
            if (wide) {
                ASSERT_EQ(DrawOn(W, H, clip, [&] { draw(Path::Wide); }), want) << "wide, round " << round;
            }
            // The window path dereferences `first`, so it can run only for a map that has one.
            // Most rounds with a fully random map skip it.
            if (window && first) {
                ASSERT_EQ(DrawOn(W, H, clip, [&] { draw(Path::Window); }), want)
                    << "window at " << *first << ", round " << round << (mirror ? " mirrored" : "");
            }
        }
    }
}

TEST(SpriteWindow, IsTheRunOfSixteenOutsideWhichTheMapChangesNothing) {
    struct Case {
        const char* name;
        std::vector<int> changed;
        std::optional<int> first;
    };
    // A window must cover all changed entries and end by index 255. So 255 alone gives 240, 7 and
    // 22 are exactly sixteen entries, and 0 and 16 are seventeen, one too many.
    for (const Case& c : std::to_array<Case>({
             {"the identity", {}, 0},
             {"an owner's colours", {176, 180, 191}, 176},
             {"one index", {100}, 100},
             {"the last index", {255}, 240},
             {"the first and the sixteenth", {0, 15}, 0},
             {"the first and the seventeenth", {0, 16}, std::nullopt},
             {"either end", {3, 250}, std::nullopt},
             {"across a word's edge", {7, 22}, 7},
         })) {
        std::array<uint8_t, 256> map;
        for (int i = 0; i < 256; ++i) map[static_cast<size_t>(i)] = static_cast<uint8_t>(i);
        // For index 255 the cast wraps to 0, which still differs from the identity.
        for (int i : c.changed) map[static_cast<size_t>(i)] = static_cast<uint8_t>(i + 1);
        EXPECT_EQ(sprite_window::WindowOf(map.data()), c.first) << c.name;
    }
}

// When stretches are missing or do not match the frame, the blitter that takes a SpriteFrame must
// give the same picture as the overload that takes the size and the bytes and has no stretches to
// go by.
TEST_F(SpriteStretchDraw, AFrameWithoutStretchesIsDrawnFromItsBytes) {
    constexpr int W = 60, H = 40;
    for (int round = 0; round < 50; ++round) {
        SpriteFrame f = RandomSetFrame(50);
        SpriteFrame bare = f;
        bare.stretches = {};
        SpriteFrame shorter = f;  // stretches that reach past its bytes are not used
        // Rounded down, so a frame of one byte becomes an empty one and nothing may be drawn from
        // it.
        shorter.bytes = f.bytes.first(f.bytes.size() / 2);
        SpriteFrame resized = f;  // nor those found for another size
        // The same bytes read at a width 1 to 3 larger break into rows at other places, so the old
        // stretches would put pixels wrongly.
        resized.width += 1 + static_cast<int>(rng() % 3);
        const ClipRectangle clip = RandomClip(rng, W, H);
        const int x = std::uniform_int_distribution<int>(-10, W)(rng),
                  y = std::uniform_int_distribution<int>(-10, H)(rng);
        for (const SpriteFrame* frame : {&bare, &shorter, &resized}) {
            const std::vector<uint8_t> got =
                DrawOn(W, H, clip, [&] { DrawSpriteMirrorRemapClip(x, y, *frame, remap); });
            const std::vector<uint8_t> want = DrawOn(
                W, H, clip, [&] { DrawSpriteMirrorRemapClip(x, y, frame->width, frame->height, frame->bytes, remap); });
            ASSERT_EQ(got, want) << "round " << round;
        }
    }
}

}  // namespace
