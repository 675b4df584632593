/*
 * Checks the run-coded sprite blitters and unpackers against independent predictions. A plain
 * decoder turns a frame into cells, a rule per blitter says what a cell does to the pixel beneath
 * it, and the canvas after the real call must equal the picture so computed. Hand-written pictures
 * pin the coding itself, so a mistake shared by decoder and blitter would still show. Random
 * frames then compare clipped blitters with their unclipped twins, and the last test unpacks into
 * plain buffers. The draw target and ClipRect are shared state, not arguments, so they have to be
 * set before the draw that depends on them.
 */
#include "movie/player_sprites.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "movie/player_blocks.h"
#include "movie/player_display.h"
#include "movie/player_rectangles.h"
#include "movie/player_unpack.h"
#include "tests/movie/player/player_canvas.h"

namespace {

using player_testing::Canvas;
using player_testing::Expected;
using player_testing::PixelBox;
using player_testing::PlayerTest;
using Bytes = std::vector<uint8_t>;
using Picture = std::vector<std::string>;

// A frame decoded the plain way, one cell a pixel.
struct Cell {
    // Unreached and Clear must stay apart: an unpacker writes the key for a Clear cell but leaves
    // an Unreached one alone, and an outline lands on a Clear cell but not on an Unreached one
    // unless the inner colour follows it.
    enum Kind { Unreached, Clear, Ink } kind = Unreached;
    uint8_t v = 0;
    // Counts run codes and lengths as well as pixels, since the pattern rule picks its pattern
    // byte by this place. Meaningful for Ink cells only.
    size_t at = 0;  // the byte's place in the frame
};
// Row-major, w cells to a row, so a frame's row r starts at cell r * w whatever number of bytes
// its coding took.
struct Cells {
    int w = 0;
    int h = 0;
    std::vector<Cell> cells;
    // No range check: callers keep p in 0..w-1 and row in 0..h-1.
    const Cell& At(int p, int row) const { return cells[static_cast<size_t>(row * w + p)]; }
    // Column p of this row is an opaque pixel whose colour is (or is not) c.
    bool Ink(int p, int row, bool ofColour, uint8_t c) const {
        // A column off either side counts as no ink, so the outline rule may ask for p - 1 and p +
        // 1 at the row's ends without reading a neighbouring row.
        return p >= 0 && p < w && At(p, row).kind == Cell::Ink && (At(p, row).v == c) == ofColour;
    }
};

// 254 and a length is a run of transparent pixels, any other byte a pixel;
// a row ends at w pixels, and the frame where its bytes do.
Cells Decoded(const Bytes& frame, int w, int h) {
    // All cells start Unreached, which is what lets the early returns below leave the rest of a
    // short frame as it is.
    Cells c{w, h, std::vector<Cell>(static_cast<size_t>(w * h))};
    size_t i = 0;
    for (int row = 0; row < h; ++row)
        for (int p = 0; p < w;) {
            // Running out of bytes is a normal end, not an error: the cells decoded so far stand.
            if (i >= frame.size()) return c;
            if (frame[i] == 254) {
                // A run code that is the last byte has no length, so it covers nothing.
                if (i + 1 >= frame.size()) return c;
                // The run is cut at the row's end. With w = 5 and a length of 9 from column 0,
                // five cells become Clear and the other four are dropped, not carried into the
                // next row.
                for (int q = p; q < p + frame[i + 1] && q < w; ++q)
                    c.cells[static_cast<size_t>(row * w + q)].kind = Cell::Clear;
                // The full length is added, not the cut one; p at or past w ends the row either
                // way. A length of 0 leaves p in place but still uses up its two bytes, so the
                // loop moves on.
                p += frame[i + 1];
                i += 2;
            } else {
                // The place is recorded before i advances, so it is that of this very byte.
                c.cells[static_cast<size_t>(row * w + p)] = {Cell::Ink, frame[i], i};
                ++p;
                ++i;
            }
        }
    return c;
}

// What the pixel at frame column p of `row` becomes over d; nothing when it
// stays.
using Rule = std::function<std::optional<uint8_t>(const Cells&, int p, int row, uint8_t d)>;

// Builds a rule for blitters that touch opaque pixels only: Clear and Unreached cells both give
// nothing, and f sees the pixel's colour, the destination's and the byte's place.
Rule InkRule(std::function<uint8_t(uint8_t v, uint8_t d, size_t at)> f) {
    return [f](const Cells& c, int p, int row, uint8_t d) -> std::optional<uint8_t> {
        const Cell& cell = c.At(p, row);
        if (cell.kind != Cell::Ink) return std::nullopt;
        return f(cell.v, d, cell.at);
    };
}

// Only the first rows of a partial blitter.
Rule FirstRows(int h, int percent, Rule rule) {
    // The captures are copies, so the returned rule outlives this call.
    return [=](const Cells& c, int p, int row, uint8_t d) -> std::optional<uint8_t> {
        // Integer division rounds the row count down: 60 per cent of 4 rows is 240 / 100 = 2, and
        // of 2 rows 120 / 100 = 1. The clamp makes 150 per cent draw all rows and -5 none.
        if (row >= h * std::clamp(percent, 0, 100) / 100) return std::nullopt;
        return rule(c, p, row, d);
    };
}

// The canvas after the frame is drawn at (x, y) by a blitter with `rule`,
// writing only inside `bounds`.
std::vector<uint16_t> Drawn(const Canvas& canvas, const Bytes& frame, int x, int y, int w, int h, bool mirror,
                            PixelBox bounds, const Rule& rule) {
    // Decoded once for the whole picture; the rule needs all the cells, as the outline looks at
    // neighbours too.
    const Cells cells = Decoded(frame, w, h);
    return Expected(canvas, [&](int px, int py, uint16_t d) -> uint16_t {
        // Maps a canvas pixel back to a frame column. Mirrored, column 0 is the rightmost pixel:
        // with x = 1 and w = 10, px = 10 gives p = 0 and px = 1 gives p = 9.
        const int row = py - y, p = mirror ? x + w - 1 - px : px - x;
        // Testing row and p before the rule runs keeps its cell lookups in range. Such pixels keep
        // their full 16-bit value.
        if (!bounds.Holds(px, py) || row < 0 || row >= h || p < 0 || p >= w) return d;
        // The rule works on the low byte, the palette index; where it returns nothing that same
        // index stays.
        return rule(cells, p, row, static_cast<uint8_t>(d)).value_or(static_cast<uint8_t>(d));
    });
}

// Each result is taken modulo 256. An odd multiplier makes the map a permutation, so no two
// indexes share an output and a lookup with the wrong index shows.
std::array<uint8_t, 256> Map(unsigned a, unsigned b) {
    std::array<uint8_t, 256> m{};
    for (unsigned i = 0; i < 256; ++i) m[i] = static_cast<uint8_t>(i * a + b);
    return m;
}
// The four maps differ in both factor and offset, so a blitter that swaps two of them, or skips
// one, gives other colours. Remap[2], for instance, is 2 * 37 + 11 = 85.
const std::array<uint8_t, 256> Remap = Map(37, 11);
const std::array<uint8_t, 256> Shade = Map(5, 3);
const std::array<uint8_t, 256> Map1 = Map(73, 5);
const std::array<uint8_t, 256> Map2 = Map(151, 200);
std::array<uint8_t, 256> Identity() { return Map(1, 0); }
// Filled by scrambling the index: the product wraps in 32 bits and bits 13 to 20 are kept.
// Neighbouring rows and columns then have unrelated values, which exposes a swapped row and
// column.
const std::vector<uint8_t> Table = [] {
    std::vector<uint8_t> t(65536);
    for (uint32_t i = 0; i < t.size(); ++i) t[i] = static_cast<uint8_t>((i * 2654435761u) >> 13);
    return t;
}();
// Handed out over Table's own storage, so Table has to stay alive and unchanged. An entry is found
// at high * 256 + low, hence 65536 of them.
ColourTable Tab() { return ColourTable(Table.data(), 65536); }
// At least every third byte is 254, the pattern's see-through value, so both branches of the
// pattern rule are met even in a short frame. Byte 3 is 254 and byte 4 is 52.
const std::array<uint8_t, 1024> PatternBytes = [] {
    std::array<uint8_t, 1024> p{};
    for (size_t i = 0; i < p.size(); ++i) p[i] = static_cast<uint8_t>(i % 3 == 0 ? 254 : i * 13);
    return p;
}();
// Inner has to be a colour that occurs in Frames, where the last frame is built around it. The
// value of Outline is in none of those frames, so it can't pass for a frame pixel drawn without
// the remap.
constexpr uint8_t Inner = 6, Outline = 250;
// Chosen against the heights in Frames, it cuts each one short: 4 rows become 2, while 3 and 2
// rows become 1.
constexpr int Percent = 60;

using Draw = std::function<void(int x, int y, int w, int h, std::span<const uint8_t> frame)>;
// One blitter and what is expected of it. `clip` decides whether ClipRect or the whole target
// bounds the writes, and `mirror` which way frame columns run.
struct Member {
    const char* name;
    bool clip;
    bool mirror;
    Draw draw;
    std::function<Rule(int h)> rule;  // a frame's height decides a partial blitter's rows
};

// Gives a rule that doesn't depend on the frame's height the signature Member::rule asks for.
std::function<Rule(int)> Always(Rule r) {
    return [r](int) { return r; };
}

// Pairs each blitter with the rule that predicts it. A new blitter gets covered by adding a row
// here; the test below takes it through all frames and places.
std::vector<Member> Members() {
    const Rule plain = InkRule([](uint8_t v, uint8_t, size_t) { return v; });
    const Rule remap = InkRule([](uint8_t v, uint8_t, size_t) { return Remap[v]; });
    // The frame's colour is ignored: an opaque pixel only marks where the destination is shaded.
    const Rule shadow = InkRule([](uint8_t, uint8_t d, size_t) { return Shade[d]; });
    // 253 shades the destination, and the other colours go through the remap. In the remaining
    // rules 253 is an ordinary colour.
    const Rule shadowCode = InkRule([](uint8_t v, uint8_t d, size_t) { return v == 253 ? Shade[d] : Remap[v]; });
    const Rule pattern = InkRule([](uint8_t v, uint8_t, size_t at) {
        // The pattern is indexed by the byte's place in the frame, not by the pixel's column, so a
        // run moves it on by two bytes however many pixels it covers.
        const uint8_t p = PatternBytes[at % 1024];
        return p == 254 ? Remap[v] : p;
    });
    // The source picks the table's row and the destination its column; in tableDest below the
    // roles are the other way round, and there it is the destination that is remapped.
    const Rule table = InkRule([](uint8_t v, uint8_t d, size_t) { return Table[Remap[v] * 256 + d]; });
    const Rule tableDest = InkRule([](uint8_t v, uint8_t d, size_t) { return Table[Remap[d] * 256 + v]; });
    const Rule table2 = InkRule([](uint8_t v, uint8_t d, size_t) { return Table[Map2[d] * 256 + Map1[v]]; });
    // Differs from table2 only in the destination, which passes through Map1 and then Map2. The
    // table gives this rule to DrawSpriteTable2 alone; the mirrored and clipped forms use table2.
    const Rule table2Twice = InkRule([](uint8_t v, uint8_t d, size_t) { return Table[Map2[Map1[d]] * 256 + Map1[v]]; });
    // Ink shows only where the canvas already holds 102, the colour passed to DrawSpriteOnColour.
    // The test's background runs through 100 to 104, so some pixels match and others don't.
    const Rule onColour = InkRule([](uint8_t v, uint8_t d, size_t) { return d == 102 ? v : d; });
    // The outline lands on a transparent pixel beside an opaque one not of
    // the inner colour, and over the pixel before one of the inner colour.
    const Rule outline = [](const Cells& c, int p, int row, uint8_t) -> std::optional<uint8_t> {
        // The order of the tests matters: the pixel before an inner one becomes outline even when
        // it is ink itself, so that test must come before the remap.
        const Cell& cell = c.At(p, row);
        // Holds whatever the cell's own kind is. In a row 3 6 6 with inner colour 6, the 3 and the
        // first 6 are both overwritten, and the last 6 is drawn if no 6 follows.
        if (c.Ink(p + 1, row, true, Inner)) return Outline;
        // A transparent pixel after an inner one is not outlined on that account; only a neighbour
        // of another colour brings the outline here.
        if (cell.kind == Cell::Clear && (c.Ink(p - 1, row, false, Inner) || c.Ink(p + 1, row, false, Inner)))
            return Outline;
        if (cell.kind == Cell::Ink) return Remap[cell.v];
        return std::nullopt;
    };
    // Fixes the percentage now and takes the height later, when the test knows which frame it
    // draws.
    const auto part = [remap](int percent) { return [remap, percent](int h) { return FirstRows(h, percent, remap); }; };
    // Captured by copy in the pattern lambdas, since they run after this function has returned.
    const auto pat = SpritePattern(PatternBytes);
    return {
        {"DrawSprite", false, false, [](int x, int y, int w, int h, auto f) { DrawSprite(x, y, w, h, f); },
         Always(plain)},
        {"DrawSpriteClip", true, false, [](int x, int y, int w, int h, auto f) { DrawSpriteClip(x, y, w, h, f); },
         Always(plain)},
        {"DrawSpriteMirror", false, true, [](int x, int y, int w, int h, auto f) { DrawSpriteMirror(x, y, w, h, f); },
         Always(plain)},
        {"DrawSpriteMirrorClip", true, true,
         [](int x, int y, int w, int h, auto f) { DrawSpriteMirrorClip(x, y, w, h, f); }, Always(plain)},
        {"DrawSpriteRemap", false, false,
         [](int x, int y, int w, int h, auto f) { DrawSpriteRemap(x, y, w, h, f, Remap); }, Always(remap)},
        {"DrawSpriteRemapClip", true, false,
         [](int x, int y, int w, int h, auto f) { DrawSpriteRemapClip(x, y, w, h, f, Remap); }, Always(remap)},
        {"DrawSpriteMirrorRemap", false, true,
         [](int x, int y, int w, int h, auto f) { DrawSpriteMirrorRemap(x, y, w, h, f, Remap); }, Always(remap)},
        {"DrawSpriteMirrorRemapClip", true, true,
         [](int x, int y, int w, int h, auto f) { DrawSpriteMirrorRemapClip(x, y, w, h, f, Remap); }, Always(remap)},
        {"DrawSpriteRemapPart", false, false,
         [](int x, int y, int w, int h, auto f) { DrawSpriteRemapPart(x, y, w, h, Percent, f, Remap); }, part(Percent)},
        {"DrawSpriteRemapPart over 100 per cent: every row", false, false,
         [](int x, int y, int w, int h, auto f) { DrawSpriteRemapPart(x, y, w, h, 150, f, Remap); }, part(150)},
        {"DrawSpriteRemapPart below 0 per cent: no row", false, false,
         [](int x, int y, int w, int h, auto f) { DrawSpriteRemapPart(x, y, w, h, -5, f, Remap); }, part(-5)},
        {"DrawSpriteRemapPartClip", true, false,
         [](int x, int y, int w, int h, auto f) { DrawSpriteRemapPartClip(x, y, w, h, Percent, f, Remap); },
         part(Percent)},
        {"DrawSpriteMirrorRemapPart", false, true,
         [](int x, int y, int w, int h, auto f) { DrawSpriteMirrorRemapPart(x, y, w, h, Percent, f, Remap); },
         part(Percent)},
        {"DrawSpriteMirrorRemapPartClip", true, true,
         [](int x, int y, int w, int h, auto f) { DrawSpriteMirrorRemapPartClip(x, y, w, h, Percent, f, Remap); },
         part(Percent)},
        {"DrawSpriteRemapOutline", false, false,
         [](int x, int y, int w, int h, auto f) { DrawSpriteRemapOutline(x, y, w, h, f, Remap, Inner, Outline); },
         Always(outline)},
        {"DrawSpriteMirrorRemapOutline", false, true,
         [](int x, int y, int w, int h, auto f) { DrawSpriteMirrorRemapOutline(x, y, w, h, f, Remap, Inner, Outline); },
         Always(outline)},
        {"DrawSpriteOnColour", false, false,
         [](int x, int y, int w, int h, auto f) { DrawSpriteOnColour(x, y, w, h, 102, f); }, Always(onColour)},
        {"DrawSpritePattern", false, false,
         [pat](int x, int y, int w, int h, auto f) { DrawSpritePattern(x, y, w, h, f, Remap, pat); }, Always(pattern)},
        {"DrawSpritePatternMirror", false, true,
         [pat](int x, int y, int w, int h, auto f) { DrawSpritePatternMirror(x, y, w, h, f, Remap, pat); },
         Always(pattern)},
        {"DrawSpritePatternClip", true, false,
         [pat](int x, int y, int w, int h, auto f) { DrawSpritePatternClip(x, y, w, h, f, Remap, pat); },
         Always(pattern)},
        {"DrawSpritePatternMirrorClip", true, true,
         [pat](int x, int y, int w, int h, auto f) { DrawSpritePatternMirrorClip(x, y, w, h, f, Remap, pat); },
         Always(pattern)},
        {"DrawSpriteTable", false, false,
         [](int x, int y, int w, int h, auto f) { DrawSpriteTable(x, y, w, h, f, Remap, Tab()); }, Always(table)},
        {"DrawSpriteTableClip", true, false,
         [](int x, int y, int w, int h, auto f) { DrawSpriteTableClip(x, y, w, h, f, Remap, Tab()); }, Always(table)},
        {"DrawSpriteTableDest", false, false,
         [](int x, int y, int w, int h, auto f) { DrawSpriteTableDest(x, y, w, h, f, Remap, Tab()); },
         Always(tableDest)},
        {"DrawSpriteTableDestClip", true, false,
         [](int x, int y, int w, int h, auto f) { DrawSpriteTableDestClip(x, y, w, h, f, Remap, Tab()); },
         Always(tableDest)},
        {"DrawSpriteTable2 takes the destination through both maps", false, false,
         [](int x, int y, int w, int h, auto f) { DrawSpriteTable2(x, y, w, h, f, Map1, Map2, Tab()); },
         Always(table2Twice)},
        {"DrawSpriteTable2Mirror", false, true,
         [](int x, int y, int w, int h, auto f) { DrawSpriteTable2Mirror(x, y, w, h, f, Map1, Map2, Tab()); },
         Always(table2)},
        {"DrawSpriteTable2Clip", true, false,
         [](int x, int y, int w, int h, auto f) { DrawSpriteTable2Clip(x, y, w, h, f, Map1, Map2, Tab()); },
         Always(table2)},
        {"DrawSpriteTable2MirrorClip", true, true,
         [](int x, int y, int w, int h, auto f) { DrawSpriteTable2MirrorClip(x, y, w, h, f, Map1, Map2, Tab()); },
         Always(table2)},
        {"DrawShadow", false, false, [](int x, int y, int w, int h, auto f) { DrawShadow(x, y, w, h, f, Shade); },
         Always(shadow)},
        {"DrawShadowMirror", false, true,
         [](int x, int y, int w, int h, auto f) { DrawShadowMirror(x, y, w, h, f, Shade); }, Always(shadow)},
        {"DrawShadowClip", true, false,
         [](int x, int y, int w, int h, auto f) { DrawShadowClip(x, y, w, h, f, Shade); }, Always(shadow)},
        {"DrawShadowMirrorClip", true, true,
         [](int x, int y, int w, int h, auto f) { DrawShadowMirrorClip(x, y, w, h, f, Shade); }, Always(shadow)},
        {"DrawSpriteShadow", false, false,
         [](int x, int y, int w, int h, auto f) { DrawSpriteShadow(x, y, w, h, f, Remap, Shade); }, Always(shadowCode)},
        {"DrawSpriteShadowMirror", false, true,
         [](int x, int y, int w, int h, auto f) { DrawSpriteShadowMirror(x, y, w, h, f, Remap, Shade); },
         Always(shadowCode)},
        {"DrawSpriteShadowClip", true, false,
         [](int x, int y, int w, int h, auto f) { DrawSpriteShadowClip(x, y, w, h, f, Remap, Shade); },
         Always(shadowCode)},
        {"DrawSpriteShadowMirrorClip", true, true,
         [](int x, int y, int w, int h, auto f) { DrawSpriteShadowMirrorClip(x, y, w, h, f, Remap, Shade); },
         Always(shadowCode)},
        // Unpacked, every pixel of the frame's box is written: the transparent
        // ones as the key.
        {"UnpackSprite", false, false, [](int x, int y, int w, int h, auto f) { UnpackSprite(x, y, w, h, f); },
         Always([plain](const Cells& c, int p, int row, uint8_t d) -> std::optional<uint8_t> {
             // Only cells a run covered become 254. Cells past the end of a truncated frame are
             // Unreached, fall through to the plain rule and stay as they were.
             return c.At(p, row).kind == Cell::Clear ? 254 : plain(c, p, row, d);
         })},
        {"UnpackSprite2", false, false, [](int x, int y, int w, int h, auto f) { UnpackSprite2(x, y, w, h, 7, f); },
         Always([plain](const Cells& c, int p, int row, uint8_t d) -> std::optional<uint8_t> {
             // The expected picture is the same as for UnpackSprite: the extra argument 7 has no
             // part in it.
             return c.At(p, row).kind == Cell::Clear ? 254 : plain(c, p, row, d);
         })},
        {"UnpackSpriteRemap", false, false,
         [](int x, int y, int w, int h, auto f) { UnpackSpriteRemap(x, y, w, h, f, Remap); },
         Always([remap](const Cells& c, int p, int row, uint8_t d) -> std::optional<uint8_t> {
             // The key is written as 254 itself and not as Remap[254]; only opaque pixels are
             // remapped.
             return c.At(p, row).kind == Cell::Clear ? 254 : remap(c, p, row, d);
         })},
    };
}

// w and h are passed to the blitter beside the bytes, because the coding carries no size and a
// run's cut depends on w.
struct Frame {
    const char* name;
    int w, h;
    Bytes bytes;
};

// Each frame aims at one edge of the coding. In the last, row 0 ends in a 9 and row 1 begins with
// the inner 6, so an outline that looked across the row boundary would wrongly overwrite that 9.
// In the first, the closing run of 9 overshoots a width of 5.
const std::vector<Frame> Frames = {
    {"runs, 253, and 1 and 2 as colours", 5, 4, {3, 4, 5, 6, 7, 254, 2, 8, 9, 253, 1, 2, 254, 1, 200, 201, 254, 9}},
    {"254, 40 with width 32 is one transparent run", 32, 2, {254, 40, 3, 3, 254, 30}},
    {"runs of 0 cover nothing", 4, 2, {254, 0, 3, 254, 0, 4, 5, 6, 7, 254, 0, 8, 254, 2}},
    {"truncated after a run code", 6, 3, {3, 4, 254, 2, 5, 6, 7, 254}},
    {"truncated mid-row", 6, 2, {3, 4, 5}},
    {"the inner colour beside runs", 8, 2, {254, 2, 9, 6, 6, 254, 1, 9, 9, 6, 9, 254, 2, 6, 254, 3}},
};

// Inside, past each edge of the clip and of the target, and wholly off it.
const std::vector<std::array<int, 2>> Places = {{3, 2}, {-2, -1}, {9, 6}, {1, 0}, {8, -2}, {-3, 7}, {20, 3}, {-40, 0}};

// The boxes have inclusive edges, hence W - 1 and H - 1. Clip lies strictly inside Target on all
// four sides, so a blitter that uses the wrong one of the two is caught at any edge.
constexpr int W = 12, H = 9;
constexpr PixelBox Target{0, 0, W - 1, H - 1};
constexpr PixelBox Clip{2, 1, 9, 6};

using PlayerSprites = PlayerTest;

// Runs each member with each frame at each place. ASSERT stops at the first mismatch, and its
// message names the blitter, the frame and the position.
TEST_F(PlayerSprites, EveryBlitterAndUnpackerMatchesThePlainDecoding) {
    for (const Member& m : Members())
        for (const Frame& f : Frames)
            for (auto [x, y] : Places) {
                // Player state and canvas are set up anew for each draw, so one combination can't
                // influence the next.
                player_testing::ResetPlayer();
                Canvas canvas(W, H);
                ASSERT_TRUE(canvas.Locked());
                // Gives 100 to 104. Sideways neighbours differ, as 7 mod 5 is 2, and so do
                // vertical ones, so a rule that reads the destination one pixel off gives another
                // result.
                canvas.Fill([](int px, int py) { return static_cast<uint16_t>(100 + (px * 7 + py * 3) % 5); });
                // Set for the unclipped blitters as well: they are expected to fill up to Target,
                // which shows that they pay no heed to the clip.
                ClipRect = {Clip.left, Clip.top, Clip.right, Clip.bottom};
                const PixelBox bounds = m.clip ? Clip : Target;
                // Has to come before the draw, because the prediction starts from the canvas as it
                // is now.
                const std::vector<uint16_t> want =
                    Drawn(canvas, f.bytes, x, y, f.w, f.h, m.mirror, bounds, m.rule(f.h));
                m.draw(x, y, f.w, f.h, f.bytes);
                ASSERT_EQ(canvas.Pixels(), want) << m.name << ", " << f.name << ", at " << x << "," << y << ": "
                                                 << player_testing::FirstDifference(canvas.Pixels(), want, W);
                ASSERT_TRUE(canvas.GapUntouched()) << m.name << ", " << f.name << ", at " << x << "," << y;
            }
}

// Golden remap and shade: 2..7 swap ends, every other index stays; the shade
// of a digit is the digit below.
std::array<uint8_t, 256> GoldenRemap() {
    // 9 - i turns 2 into 7, 3 into 6 and 4 into 5, and back. 253 and 254 map to themselves.
    std::array<uint8_t, 256> m{};
    for (int i = 0; i < 256; ++i) m[i] = static_cast<uint8_t>(i >= 2 && i <= 7 ? 9 - i : i);
    return m;
}
std::array<uint8_t, 256> GoldenShade() {
    std::array<uint8_t, 256> m{};
    // 9 becomes 8 and 1 becomes 0, while 0 stays, having no digit below.
    for (int i = 0; i < 256; ++i) m[i] = static_cast<uint8_t>(i >= 1 && i <= 9 ? i - 1 : i);
    return m;
}

TEST_F(PlayerSprites, GoldenFramesOfThePlayersCoding) {
    // The plain decoding above, pinned by hand where it matters most.
    static const auto remap = GoldenRemap();
    // Both maps are static so that the captureless lambdas below can name them.
    static const auto shade = GoldenShade();
    // `want` has one string per canvas row and one character per pixel: a digit is that colour, k
    // the key 254, ? the colour 253 and a dot an untouched pixel.
    struct Case {
        const char* name;
        int width, height;
        std::function<void()> draw;
        Picture want;
    };
    for (const Case& c : std::vector<Case>{
             {"254, 40 with width 32 is one transparent run; the next byte starts the next row",
              34,
              3,
              [] {
                  DrawSprite(1, 0, 32, 2, Bytes{254, 40, 3, 3, 254, 30});
              },
              {std::string(34, '.'), ".33" + std::string(31, '.'), std::string(34, '.')}},
             {"1 and 2 are colours like any other",
              8,
              1,
              [] {
                  // The fourth byte is the run's length and the fifth a colour, though both are 1:
                  // the row reads 1, 2, one gap, 1.
                  DrawSprite(0, 0, 4, 1, Bytes{1, 2, 254, 1, 1});
              },
              {"12.1...."}},
             {"DrawSpriteShadowClip darkens for 253 and draws colour 2 through the remap",
              8,
              1,
              [] {
                  // A background of 9 makes the shading visible: under 253 it turns to 8, while 2
                  // and 3 are drawn as 7 and 6 by the remap.
                  FillRectangle(0, 0, 7, 0, 9);
                  ClipRect = {0, 0, 7, 0};
                  DrawSpriteShadowClip(0, 0, 4, 1, Bytes{253, 2, 3, 253}, remap, shade);
              },
              {"87689999"}},
             {"253 is a colour to the blitters without a shadow code",
              8,
              1,
              [] {
                  FillRectangle(0, 0, 7, 0, 9);
                  DrawSpriteRemap(0, 0, 2, 1, Bytes{2, 253}, remap);
              },
              {"7?999999"}},
             {"mirrored with w = 10, frame column 0 lands at x + 9",
              12,
              1,
              [] {
                  // The bytes come out reversed: the leading 9 lands at x = 10 and the final 3 at
                  // x = 1.
                  DrawSpriteMirror(1, 0, 10, 1, Bytes{9, 8, 7, 6, 5, 4, 3, 2, 0, 3});
              },
              {".3023456789."}},
             {"a frame truncated mid-run draws what came before",
              8,
              2,
              [] {
                  // The last 254 has no length after it, so row 1 holds just the 6.
                  DrawSprite(0, 0, 4, 2, Bytes{3, 4, 254, 1, 5, 6, 254});
              },
              {"34.5....", "6......."}},
             {"unpacked, the runs become the key and an overshoot is no pixel",
              8,
              2,
              [] {
                  // The run of 9 begins at column 1 of 3, so two keys are written and the other
                  // seven are dropped; the next run opens row 1.
                  UnpackSprite(1, 0, 3, 2, Bytes{3, 254, 9, 254, 1, 4, 5});
              },
              {".3kk....", ".k45...."}},
             {"outlined: beside runs, and before the inner colour",
              10,
              1,
              [] {
                  // With an identity remap the surviving 6 and 4 show as themselves, and 0 marks
                  // the outline. Column 5 is outlined because of the 4 after it, not the 6 before
                  // it.
                  DrawSpriteRemapOutline(0, 0, 10, 1, Bytes{254, 2, 3, 6, 6, 254, 1, 4, 254, 2}, Map(1, 0), 6, 0);
              },
              {".0006040.."}},
         }) {
        player_testing::ResetPlayer();
        Canvas canvas(c.width, c.height);
        ASSERT_TRUE(canvas.Locked());
        c.draw();
        EXPECT_EQ(canvas.Picture(), c.want) << c.name;
    }
}

// A frame that keeps to the coding: rows of runs (a few carrying past the
// row's end) and pixels, 253 among them.
Bytes RandomFrame(std::mt19937& rng, int w, int h) {
    // The generator is drawn from in a fixed order, one roll and then a length or a colour, so an
    // added or moved draw changes all frames that follow.
    Bytes frame;
    std::uniform_int_distribution<int> percent(0, 99), colour(0, 255);
    for (int row = 0; row < h; ++row)
        for (int p = 0; p < w;) {
            const int roll = percent(rng);
            if (roll < 25) {
                // From 0 up to two past what is left of the row. With w at most 12 the longest is
                // 14, which fits the length byte.
                const int length = std::uniform_int_distribution<int>(0, w - p + 2)(rng);
                frame.push_back(254);
                frame.push_back(static_cast<uint8_t>(length));
                p += length;
            } else {
                // One roll in ten forces 253, which an even choice of colour would bring up too
                // seldom to exercise the shadow code.
                const int v = roll < 35 ? 253 : colour(rng);
                // A chance 254 would be read as a run code and shift the rest of the frame, so it
                // is replaced by 0.
                frame.push_back(static_cast<uint8_t>(v == 254 ? 0 : v));
                ++p;
            }
        }
    return frame;
}

// Needs no model of the colours: the clipped blitter must match its twin inside the clip and leave
// the target alone outside it.
TEST_F(PlayerSprites, EveryClippedBlitterIsItsTwinMaskedToTheClip) {
    // Static for the same reason as the golden maps: the table2 lambdas use it without a capture.
    static const auto identity = Identity();
    const auto pat = SpritePattern(PatternBytes);
    // Both members take the same arguments; the test itself shifts the twin's position into the
    // larger target.
    struct Pair {
        const char* name;
        Draw clipped, twin;
    };
    // Only blitters that come in both forms can stand here, so the outline, on-colour and
    // unpacking calls are left to the tests above.
    const std::vector<Pair> pairs = {
        {"plain", [](int x, int y, int w, int h, auto f) { DrawSpriteClip(x, y, w, h, f); },
         [](int x, int y, int w, int h, auto f) { DrawSprite(x, y, w, h, f); }},
        {"mirror", [](int x, int y, int w, int h, auto f) { DrawSpriteMirrorClip(x, y, w, h, f); },
         [](int x, int y, int w, int h, auto f) { DrawSpriteMirror(x, y, w, h, f); }},
        {"remap", [](int x, int y, int w, int h, auto f) { DrawSpriteRemapClip(x, y, w, h, f, Remap); },
         [](int x, int y, int w, int h, auto f) { DrawSpriteRemap(x, y, w, h, f, Remap); }},
        {"mirror remap", [](int x, int y, int w, int h, auto f) { DrawSpriteMirrorRemapClip(x, y, w, h, f, Remap); },
         [](int x, int y, int w, int h, auto f) { DrawSpriteMirrorRemap(x, y, w, h, f, Remap); }},
        {"part", [](int x, int y, int w, int h, auto f) { DrawSpriteRemapPartClip(x, y, w, h, 70, f, Remap); },
         [](int x, int y, int w, int h, auto f) { DrawSpriteRemapPart(x, y, w, h, 70, f, Remap); }},
        {"mirror part",
         [](int x, int y, int w, int h, auto f) { DrawSpriteMirrorRemapPartClip(x, y, w, h, 70, f, Remap); },
         [](int x, int y, int w, int h, auto f) { DrawSpriteMirrorRemapPart(x, y, w, h, 70, f, Remap); }},
        {"pattern", [pat](int x, int y, int w, int h, auto f) { DrawSpritePatternClip(x, y, w, h, f, Remap, pat); },
         [pat](int x, int y, int w, int h, auto f) { DrawSpritePattern(x, y, w, h, f, Remap, pat); }},
        {"mirror pattern",
         [pat](int x, int y, int w, int h, auto f) { DrawSpritePatternMirrorClip(x, y, w, h, f, Remap, pat); },
         [pat](int x, int y, int w, int h, auto f) { DrawSpritePatternMirror(x, y, w, h, f, Remap, pat); }},
        {"table", [](int x, int y, int w, int h, auto f) { DrawSpriteTableClip(x, y, w, h, f, Remap, Tab()); },
         [](int x, int y, int w, int h, auto f) { DrawSpriteTable(x, y, w, h, f, Remap, Tab()); }},
        {"table dest", [](int x, int y, int w, int h, auto f) { DrawSpriteTableDestClip(x, y, w, h, f, Remap, Tab()); },
         [](int x, int y, int w, int h, auto f) { DrawSpriteTableDest(x, y, w, h, f, Remap, Tab()); }},
        // The unclipped DrawSpriteTable2 alone maps the destination twice:
        // with an identity first map the two agree.
        {"table2",
         [](int x, int y, int w, int h, auto f) { DrawSpriteTable2Clip(x, y, w, h, f, identity, Map2, Tab()); },
         [](int x, int y, int w, int h, auto f) { DrawSpriteTable2(x, y, w, h, f, identity, Map2, Tab()); }},
        {"mirror table2",
         [](int x, int y, int w, int h, auto f) { DrawSpriteTable2MirrorClip(x, y, w, h, f, Map1, Map2, Tab()); },
         [](int x, int y, int w, int h, auto f) { DrawSpriteTable2Mirror(x, y, w, h, f, Map1, Map2, Tab()); }},
        {"shadow", [](int x, int y, int w, int h, auto f) { DrawShadowClip(x, y, w, h, f, Shade); },
         [](int x, int y, int w, int h, auto f) { DrawShadow(x, y, w, h, f, Shade); }},
        {"mirror shadow", [](int x, int y, int w, int h, auto f) { DrawShadowMirrorClip(x, y, w, h, f, Shade); },
         [](int x, int y, int w, int h, auto f) { DrawShadowMirror(x, y, w, h, f, Shade); }},
        {"shadow code", [](int x, int y, int w, int h, auto f) { DrawSpriteShadowClip(x, y, w, h, f, Remap, Shade); },
         [](int x, int y, int w, int h, auto f) { DrawSpriteShadow(x, y, w, h, f, Remap, Shade); }},
        {"mirror shadow code",
         [](int x, int y, int w, int h, auto f) { DrawSpriteShadowMirrorClip(x, y, w, h, f, Remap, Shade); },
         [](int x, int y, int w, int h, auto f) { DrawSpriteShadowMirror(x, y, w, h, f, Remap, Shade); }},
        // A raw block is a frame without run codes.
        {"raw block", [](int x, int y, int w, int h, auto f) { PutImageClip(x, y, w, h, f); },
         [](int x, int y, int w, int h, auto f) { PutImage(x, y, w, h, f); }},
    };

    // A small memory target, and a large one with the small one's pixels at
    // (M, M) and room for any frame drawn around it.
    constexpr int M = 20, BigW = W + 2 * M, BigH = H + 2 * M;
    // A fixed seed repeats the same trials on each run. The distributions may map the generator's
    // output differently in another standard library, so a trial number is only comparable within
    // one.
    std::mt19937 rng(2024);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int trial = 0; trial < 300; ++trial) {
        const int w = std::uniform_int_distribution<int>(1, 12)(rng), h = std::uniform_int_distribution<int>(1, 8)(rng);
        Bytes frame = RandomFrame(rng, w, h);
        // The cut may fall between a run code and its length, or in the middle of a row.
        if (trial % 10 == 0) frame.resize(frame.size() / 2);  // truncated anywhere
        // With M = 20 the twin's columns span 6 to 47 of 52 and its rows 10 to 39 of 49, so it
        // never meets an edge of the large target. Widening these ranges or the frame sizes calls
        // for a larger M.
        const int x = std::uniform_int_distribution<int>(-14, 16)(rng),
                  y = std::uniform_int_distribution<int>(-10, 12)(rng);
        std::uniform_int_distribution<int> cx(-3, 14), cy(-3, 11);
        // Braces evaluate left to right, so the edges are drawn as left, top, right, bottom. They
        // may lie outside the 12 x 9 target, and a left greater than right, or top greater than
        // bottom, gives an empty clip that must let nothing through.
        const ClipRectangle clip{cx(rng), cy(rng), cx(rng), cy(rng)};  // sometimes empty
        Bytes big(static_cast<size_t>(BigW * BigH));
        for (uint8_t& b : big) b = static_cast<uint8_t>(byte(rng));
        // Cut out of the large target, so blitters that read the destination find the same colours
        // under the sprite in both.
        Bytes small(static_cast<size_t>(W * H));
        for (int py = 0; py < H; ++py)
            for (int px = 0; px < W; ++px) small[py * W + px] = big[(py + M) * BigW + px + M];
        const Bytes before = small;

        for (const Pair& pair : pairs) {
            // Fresh copies for each pair, so that no blitter draws over another's result.
            Bytes clipped = before, masked = big;
            SetDrawTarget(clipped, W, H);
            ClipRect = clip;
            pair.clipped(x, y, w, h, frame);
            SetDrawTarget(masked, BigW, BigH);
            pair.twin(x + M, y + M, w, h, frame);
            for (int py = 0; py < H; ++py)
                for (int px = 0; px < W; ++px) {
                    // All four edges belong to the clip, and an empty clip holds no pixel.
                    const bool inside = px >= clip.left && px <= clip.right && py >= clip.top && py <= clip.bottom;
                    // Outside the clip the comparison is with the pixels before the draw, so a
                    // stray write fails even if its colour is what the twin drew there.
                    const uint8_t want = inside ? masked[(py + M) * BigW + px + M] : before[py * W + px];
                    ASSERT_EQ(clipped[py * W + px], want)
                        << pair.name << ", trial " << trial << ", at " << px << "," << py;
                }
        }
    }
}

TEST_F(PlayerSprites, FramesUnpackIntoBuffersOfAnyPitch) {
    const Bytes frame = {3, 254, 2, 4, 254, 9, 5, 6, 254, 1, 7};  // 4 x 3: 3..4 / 5 6 . 7 after a row of one run
    // A pitch of 0 in this table selects the call without a pitch, where rows follow each other
    // directly; `size` is the buffer's length and also that of `want`.
    struct Case {
        const char* name;
        int w, h, pitch;
        size_t size;
        Bytes want;
    };
    // U occurs nowhere in the frame, so a byte still holding it was not written. In the second
    // case 16 bytes suffice for three rows 6 apart: 2 * 6 + 4, with no gap after the last. In the
    // fourth, 7 bytes hold one row of 4, and the 3 left over stay untouched.
    constexpr uint8_t K = 254, U = 0xAA;  // the key, and untouched
    for (const Case& c : std::vector<Case>{
             {"packed", 4, 3, 0, 12, {3, K, K, 4, K, K, K, K, 5, 6, K, 7}},
             {"rows 6 apart, the gaps untouched", 4, 3, 6, 16, {3, K, K, 4, U, U, K, K, K, K, U, U, 5, 6, K, 7}},
             {"a pitch narrower than the frame cuts its rows", 4, 3, 2, 6, {3, K, K, K, 5, 6}},
             {"a buffer shorter than the frame takes the whole rows it holds", 4, 3, 0, 7, {3, K, K, 4, U, U, U}},
         }) {
        Bytes buffer(c.size, U);
        if (c.pitch == 0)
            UnpackSpriteToBuffer(c.w, c.h, frame, buffer);
        else
            UnpackSpriteToBufferPitch(c.w, c.h, frame, buffer, c.pitch);
        EXPECT_EQ(buffer, c.want) << c.name;
    }
    // A pitch of 0, a negative width and an empty frame must each write nothing. The buffer has
    // room for the full 4 x 2 frame, so lack of space can't be what keeps it unchanged.
    Bytes buffer(8, U);
    UnpackSpriteToBufferPitch(4, 2, frame, buffer, 0);
    UnpackSpriteToBufferPitch(-4, 2, frame, buffer, 4);
    UnpackSpriteToBuffer(4, 2, Bytes{}, buffer);
    EXPECT_EQ(buffer, Bytes(8, U));
}

}  // namespace
