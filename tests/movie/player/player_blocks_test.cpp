/*
 * Compares the block copies with a slow model that decides every pixel on its own. Copied builds
 * that model for drawing onto the target: SourceIndex finds the source pixel, the bounds and a
 * filter may reject it, and a function may change it. DrawCases then runs each drawing on a fresh
 * canvas and compares all pixels. Reading from the target and copying between memory images are
 * checked on plain byte buffers, filled beforehand so that untouched bytes can be told from copied
 * ones.
 */
#include "movie/player_blocks.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tests/movie/player/player_canvas.h"

namespace {

using player_testing::Canvas;
using player_testing::Expected;
using player_testing::FillCube;
using player_testing::PixelBox;
using player_testing::PlayerTest;
using Bytes = std::vector<uint8_t>;
using Pixels16 = std::vector<uint16_t>;

constexpr int W = 12, H = 9;
constexpr PixelBox Target{0, 0, W - 1, H - 1};
// Edges are inclusive, so this is 8 x 6 pixels. It lies inside the target on all four sides, so a
// function that clips to the wrong one of the two gives a different picture.
constexpr PixelBox Clip{2, 1, 9, 6};

// Where pixel (x, y) of a width x height block at (bx, by), rows `stride`
// apart, lies in a source of `size` pixels, if it is in the block and the
// source has it.
std::optional<size_t> SourceIndex(int x, int y, int bx, int by, int width, int height, int stride, size_t size) {
    // Tested before the subtraction below, which is then never negative when cast to size_t. For a
    // 5 x 3 block at (-2, -1), target pixel (0, 0) is column 2 of row 1 and gives 1 * 5 + 2 = 7.
    if (x < bx || x >= bx + width || y < by || y >= by + height) return std::nullopt;
    const auto at = static_cast<size_t>((y - by) * stride + (x - bx));
    // A source may end in the middle of the block: with 7 pixels and rows of 5, the second row has
    // only its first two.
    if (at >= size) return std::nullopt;
    return at;
}

// 1, 2, 3, ... skipping 254 unless asked for.
Bytes Counting(size_t n, uint8_t first = 1) {
    Bytes b;
    // The remainder by 250 keeps each value between 0 and 249, so the key 254 cannot turn up.
    // Counting from 1, the 250th value is 0.
    for (size_t i = 0; i < n; ++i) b.push_back(static_cast<uint8_t>((first + i) % 250));
    return b;
}

std::array<uint8_t, 256> Remap() {
    std::array<uint8_t, 256> m{};
    // No index maps to itself, so a pixel that skipped the table is always noticed.
    for (int i = 0; i < 256; ++i) m[i] = static_cast<uint8_t>(255 - i);
    return m;
}

using Case = player_testing::DrawCase;
void DrawCases(const std::vector<Case>& cases) { player_testing::DrawCases(cases, W, H, Clip); }

// A copy of block (bx, by, width x height, rows `stride` apart) from
// `source`, kept to `bounds`, each pixel through `f`; `only` picks pixels by
// their place in the block.
template <class Source>
std::function<uint16_t(int, int, uint16_t)> Copied(
    const Source& source, int bx, int by, int width, int height, int stride, PixelBox bounds,
    std::function<std::optional<uint16_t>(uint16_t v)> f = [](uint16_t v) { return v; },
    std::function<bool(int, int)> only = [](int, int) { return true; }) {
    // Captures by value because the function is called after the arguments are gone: some cases
    // pass a temporary vector as the source.
    return [=](int x, int y, uint16_t d) -> uint16_t {
        const auto at = SourceIndex(x, y, bx, by, width, height, stride, source.size());
        if (!at || !bounds.Holds(x, y) || !only(x - bx, y - by)) return d;
        // An empty result from f means the pixel is see-through and keeps what was there before,
        // which is how the key is modelled.
        return f(source[*at]).value_or(d);
    };
}

using PlayerBlocks = PlayerTest;

TEST_F(PlayerBlocks, BlocksAreCopiedOntoTheTargetAndNoFurther) {
    const Bytes block = Counting(15);  // 5 x 3
    // All values are above 255, so a copy that moves only the low byte shows.
    const Pixels16 wide = {1000, 1001, 1002, 1003, 1004, 1005, 1006, 1007, 1008, 1009, 1010, 1011, 1012, 1013, 1014};
    const Bytes key = {3, 254, 4, 1, 253, 254, 254, 5, 6, 2};  // 5 x 2
    std::array<uint8_t, 768> table{};
    for (size_t i = 0; i < table.size(); ++i) table[i] = static_cast<uint8_t>(i * 7);
    const auto remap = Remap();
    const auto cube = [&](uint16_t v) -> std::optional<uint16_t> {
        // Table bytes beyond 5:6:5 are kept inside the cube.
        const int r = std::min(31, int{table[3 * v]}), g = std::min(63, int{table[3 * v + 1]});
        // Index 1 reads table bytes 3, 4 and 5, which are 21, 28 and 35. The last is held to 31,
        // and the cube entry is 21 * 2048 + 28 * 32 + 31 = 43935. Without the limits a large
        // component would spill into its neighbour's bits.
        const int b = std::min(31, int{table[3 * v + 2]});
        return ColourCube[r * 2048 + g * 32 + b];
    };
    const auto keyed = [](uint16_t v) -> std::optional<uint16_t> {
        if (v == 254) return std::nullopt;
        return v;
    };
    // Column and row count from the block's own corner, not the target's. The block drawn at x =
    // -1 therefore shows its columns 2 and 4 at x = 1 and 3, while column 0 falls off the left.
    const auto even = [](int column, int row) { return column % 2 == 0 && row % 2 == 0; };
    DrawCases({
        {"off the top left", 1, [&] { PutImage(-2, -1, 5, 3, block); }, Copied(block, -2, -1, 5, 3, 5, Target)},
        {"off the bottom right, with a short source", 1,
         [&] { PutImage(9, 7, 5, 3, Bytes(block.begin(), block.begin() + 7)); },
         Copied(Bytes(block.begin(), block.begin() + 7), 9, 7, 5, 3, 5, Target)},
        {"16 bits", 2, [&] { PutImage16(10, -1, 5, 3, wide); }, Copied(wide, 10, -1, 5, 3, 5, Target)},
        {"16 bits on a one-byte target: nothing", 1, [&] { PutImage16(0, 0, 5, 3, wide); },
         [](int, int, uint16_t d) { return d; }},
        {"indexes through the table and the cube", 2, [&] { PutImagePal16(1, 2, 5, 3, block, table); },
         Copied(block, 1, 2, 5, 3, 5, Target, cube)},
        {"clipped, half above the clip: read from the block's first byte", 1, [&] { PutImageClip(1, 0, 5, 3, block); },
         Copied(block, 1, 0, 5, 3, 5, Clip)},
        {"clipped, 16 bits, past the clip's right and bottom", 2, [&] { PutImage16Clip(7, 5, 5, 3, wide); },
         Copied(wide, 7, 5, 5, 3, 5, Clip)},
        {"half: even columns of even rows", 1, [&] { PutImageHalf(-1, 1, 5, 3, block); },
         Copied(
             block, -1, 1, 5, 3, 5, Target, [](uint16_t v) { return v; }, even)},
        {"half, 16 bits", 2, [&] { PutImageHalf16(8, 6, 5, 3, wide); },
         Copied(
             wide, 8, 6, 5, 3, 5, Target, [](uint16_t v) { return v; }, even)},
        {"four bytes at a time: width 6 copies 4 columns from rows 4 bytes apart", 1,
         [&] { PutImageFast(2, 2, 6, 3, block); }, Copied(block, 2, 2, 4, 3, 4, Target)},
        {"two pixels at a time: width 5 copies 4 from rows 4 apart", 2, [&] { PutImageFast16(9, 2, 5, 3, wide); },
         Copied(wide, 9, 2, 4, 3, 4, Target)},
        {"through a remap table", 1, [&] { PutImageRemap(3, 6, 5, 3, block, remap); },
         Copied(block, 3, 6, 5, 3, 5, Target, [&](uint16_t v) -> std::optional<uint16_t> { return remap[v]; })},
        {"keyed on 254; 1, 2 and 253 are colours", 1, [&] { PutImageKey(8, 0, 5, 2, key); },
         Copied(key, 8, 0, 5, 2, 5, Target, keyed)},
        {"a keyed sub-block of a larger image", 1, [&] { PutImageKeyed(-1, 4, 5, 99, 1, 0, 3, 2, key); },
         Copied(Bytes(key.begin() + 1, key.end()), -1, 4, 3, 2, 5, Target, keyed)},
        {"a keyed sub-block outside its image, or at a negative place: nothing", 1,
         [&] {
             // Row 2 of an image with rows of 5 starts at byte 10, just past the ten bytes of the
             // key image.
             PutImageKeyed(0, 0, 5, 0, 0, 2, 3, 2, key);
             // Column -1 would start one byte before the image.
             PutImageKeyed(0, 0, 5, 0, -1, 0, 3, 2, key);
             // An image width of 0 leaves no column for the sub-block to lie in.
             PutImageKeyed(0, 0, 0, 0, 0, 0, 3, 2, key);
         },
         [](int, int, uint16_t d) { return d; }},
        {"no size, no pixels", 1,
         [&] {
             PutImage(0, 0, 0, 3, block);
             PutImage(0, 0, 3, -1, block);
             // Width 3 is less than one group of four bytes, so no column is copied at all.
             PutImageFast(0, 0, 3, 3, block);
         },
         [](int, int, uint16_t d) { return d; }},
    });
}

TEST_F(PlayerBlocks, ScreenBlocksAreReadIntoBuffers) {
    struct Read {
        const char* name;
        std::function<void(Bytes&)> read;
        int x, y, width, height, columns;  // columns read a row, and the buffer's row length
        PixelBox bounds;
    };
    Canvas canvas(W, H);
    ASSERT_TRUE(canvas.Locked());
    // The low four bits hold the column and the high four the row, so a wrong byte tells where it
    // came from. The largest value is 11 + 16 * 8 = 139, below the 0xAA that fills the buffers.
    canvas.Fill([](int x, int y) { return static_cast<uint16_t>(x + 16 * y); });
    for (const Read& r : std::vector<Read>{
             {"whole", [](Bytes& b) { GetImage(2, 3, 4, 2, b); }, 2, 3, 4, 2, 4, Target},
             {"off the target: the buffer keeps those bytes", [](Bytes& b) { GetImage(-3, 7, 5, 3, b); }, -3, 7, 5, 3,
              5, Target},
             {"off the 10 x 8 screen",
              [](Bytes& b) {
                  // The screen is made smaller than the 12 x 9 target to show which of the two
                  // limits the read: only columns 8 and 9 of rows 6 and 7 may arrive.
                  ScreenWidth = 10;
                  ScreenHeight = 8;
                  GetImageClip(8, 6, 5, 3, b);
              },
              8, 6, 5, 3, 5, PixelBox{0, 0, 9, 7}},
             {"four bytes at a time", [](Bytes& b) { GetImageFast(1, 1, 7, 2, b); }, 1, 1, 7, 2, 4, Target},
         }) {
        // Sized by the columns really read: the fast read of width 7 fills rows of 4, so its
        // buffer has 8 bytes.
        Bytes buffer(static_cast<size_t>(r.columns * r.height), 0xAA);
        r.read(buffer);
        // One of the readers shrinks the screen, and the next one must find it whole again.
        ScreenWidth = W;
        ScreenHeight = H;
        for (int row = 0; row < r.height; ++row)
            for (int column = 0; column < r.columns; ++column) {
                const int x = r.x + column, y = r.y + row;
                const uint8_t want = r.bounds.Holds(x, y) ? static_cast<uint8_t>(x + 16 * y) : 0xAA;
                EXPECT_EQ(buffer[static_cast<size_t>(row * r.columns + column)], want)
                    << r.name << " at " << column << "," << row;
            }
    }
    // A buffer too short takes what fits.
    Bytes shortBuffer(3, 0xAA);
    // The block asks for 16 bytes and the buffer has 3, which take the start of the top row.
    GetImage(0, 0, 4, 4, shortBuffer);
    EXPECT_EQ(shortBuffer, (Bytes{0, 1, 2}));
}

// A memory image `pitch` wide as rows of strings: '.' for 0, 'a'... for
// 1..26.
std::vector<std::string> Rows(const Bytes& image, int pitch) {
    std::vector<std::string> rows;
    for (size_t i = 0; i < image.size(); i += static_cast<size_t>(pitch)) {
        std::string row;
        // The second condition ends a last row that is shorter than the pitch: 12 bytes at pitch 5
        // print as rows of 5, 5 and 2.
        for (size_t j = i; j < i + static_cast<size_t>(pitch) && j < image.size(); ++j)
            row += image[j] == 0 ? '.' : static_cast<char>('a' + image[j] - 1);
        rows.push_back(row);
    }
    return rows;
}

TEST_F(PlayerBlocks, MemoryImagesCopyWithinTheirOwnBounds) {
    const Bytes block = Counting(6);  // 3 x 2: abc / def
    struct Copy {
        const char* name;
        std::function<void(Bytes&)> copy;
        size_t size;
        int pitch;
        std::vector<std::string> want;
    };
    const Bytes image = Counting(20);  // 5 x 4: abcde / fghij / klmno / pqrst
    // CopyRect takes two opposite corners of the source, both included and in either order, then
    // the destination's corner. 3, 2 and 1, 1 mean columns 1 to 3 of rows 1 and 2, which are ghi
    // and lmn. In the last case the whole image moves to (3, -2), so its rows 2 and 3 arrive at
    // the top, and only their first two columns fit.
    for (const Copy& c : std::vector<Copy>{
             {"a block into an image",
              [&](Bytes& b) { CopyToBuffer(block, 5, 1, 1, 3, 2, b); },
              20,
              5,
              {".....", ".abc.", ".def.", "....."}},
             {"cut at the image's right edge and bottom",
              [&](Bytes& b) { CopyToBuffer(block, 5, 3, 3, 3, 2, b); },
              20,
              5,
              {".....", ".....", ".....", "...ab"}},
             {"a negative place does not wrap into the row above",
              [&](Bytes& b) { CopyToBuffer(block, 5, -1, 0, 3, 2, b); },
              20,
              5,
              {"bc...", "ef...", ".....", "....."}},
             {"an image's short last row takes what it holds",
              [&](Bytes& b) { CopyToBuffer(block, 5, 0, 2, 3, 2, b); },
              12,
              5,
              {".....", ".....", "ab"}},
             {"a block out of an image",
              [&](Bytes& b) { CopyFromBuffer(image, 5, 2, 1, 3, 2, b); },
              6,
              3,
              {"hij", "mno"}},
             {"out of an image, off its edges: those bytes stay",
              [&](Bytes& b) { CopyFromBuffer(image, 5, 3, 3, 3, 2, b); },
              6,
              3,
              {"st.", "..."}},
             {"a rectangle between images of ScreenWidth rows",
              [&](Bytes& b) { CopyRect(image, b, 3, 2, 1, 1, 0, 2); },
              20,
              5,
              {".....", ".....", "ghi..", "lmn.."}},
             {"a rectangle that lands partly off its destination",
              [&](Bytes& b) { CopyRect(image, b, 0, 0, 4, 3, 3, -2); },
              20,
              5,
              {"...kl", "...pq", ".....", "....."}},
         }) {
        // CopyRect has no parameter for the row length and takes it from here; the other two
        // copies are told 5 directly.
        ScreenWidth = 5;
        // Zero prints as a dot and the sources count from 1, so a dot in the result is a byte that
        // was not written.
        Bytes buffer(c.size, 0);
        c.copy(buffer);
        EXPECT_EQ(Rows(buffer, c.pitch), c.want) << c.name;
    }
}

}  // namespace
