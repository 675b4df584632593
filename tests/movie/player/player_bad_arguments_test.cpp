/*
 * Calls the player's drawing, copying and unpacking functions with extreme and random numbers and
 * checks only that the bytes around their memory survive, not what they draw. Members wraps each
 * function in a lambda of one common shape, and Ints supplies the numbers. Every round sets up a
 * new target, buffer, clip and source, then runs the whole list over them. The functions share the
 * global draw target, screen size and clip, so these must be set before the first call of a round.
 */
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <functional>
#include <random>
#include <span>
#include <vector>

#include "movie/player_blocks.h"
#include "movie/player_display.h"
#include "movie/player_pixels.h"
#include "movie/player_rectangles.h"
#include "movie/player_sprites.h"
#include "movie/player_unpack.h"
#include "tests/movie/player/player_fakes.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Ints a careless or hostile caller may pass: the ends of the range, the
// edges of a 12 x 9 target, and anything.
class Ints {
  public:
    explicit Ints(uint32_t seed) : rng_(seed) {}
    int operator()() {
        // For the 12 x 9 target, 11 and 8 are the last column and row and 12 is the first column
        // past the edge. INT_MIN and INT_MAX overflow a sum such as x + width unless the callee
        // guards against it.
        static constexpr std::array<int, 14> edges = {INT_MIN, INT_MIN + 1, -1000000, -13, -1,  0,       1,
                                                      5,       8,           11,       12,  100, 1000000, INT_MAX};
        // Takes two numbers from the generator per call: the first sends about one call in four to
        // any 32-bit value, and the second is that value or picks an edge. Purely random ints
        // would hardly ever land on a 12 x 9 target, so the edges are what makes the functions
        // really draw.
        if (rng_() % 4 == 0) return static_cast<int>(rng_());
        return edges[rng_() % edges.size()];
    }
    // Unsigned, so that a remainder taken for a length or a choice cannot be negative.
    uint32_t Next() { return static_cast<uint32_t>(rng_()); }

  private:
    std::mt19937 rng_;
};

const std::array<uint8_t, 256> Map = [] {
    std::array<uint8_t, 256> m{};
    // 31 is odd, so the 256 results are all different and the map is a permutation: 8 gives 255,
    // and 9 gives 286, stored as 30.
    for (int i = 0; i < 256; ++i) m[i] = static_cast<uint8_t>(i * 31 + 7);
    return m;
}();
// Kept at namespace scope because the colour table is built from a pointer to these bytes and is
// copied into lambdas that outlive the call to Members.
const std::vector<uint8_t> Table(65536, 3);
const std::array<uint8_t, 1024> Pattern{};
// Three bytes for each of 256 colour indexes, so a source byte of any value has its entry.
const std::array<uint8_t, 768> Rgb{};

using Member = std::function<void(Ints&, std::span<const uint8_t> bytes, std::span<const uint16_t> pixels,
                                  std::span<uint8_t> buffer)>;

// A lambda uses only those of the four parameters its function needs; the lookup tables have a
// fixed size, while numbers and source lengths vary. The place in this list, counted from 0, is
// the "member" number in a failure message, so inserting an entry shifts the later ones. C++
// leaves the order open in which several a() arguments of one call are evaluated, so one seed can
// hand them out differently under another compiler.
std::vector<Member> Members() {
    const ColourTable table(Table.data(), Table.size());
    return {
        [](Ints& a, auto, auto, auto) { PutPixel(a(), a(), a()); },
        [](Ints& a, auto, auto, auto) { PutPixelRgb(a(), a(), a(), a(), a()); },
        [](Ints& a, auto, auto, auto) { PutPixel565(a(), a(), a(), a(), a()); },
        [](Ints& a, auto, auto, auto) { PutPixel565Clip(a(), a(), a(), a(), a()); },
        [](Ints& a, auto, auto, auto) { FillScreen(a()); },
        [](Ints& a, auto, auto, auto) { FillScreen565(a(), a(), a()); },
        [](Ints& a, auto, auto, auto) { DrawLine(a(), a(), a(), a(), a()); },
        [](Ints& a, auto, auto, auto) { DrawLine565(a(), a(), a(), a(), a(), a(), a()); },
        [](Ints& a, auto, auto, auto) { DrawLine565Clip(a(), a(), a(), a(), a(), a(), a()); },
        [](Ints& a, auto, auto, auto) { DrawHLineClip(a(), a(), a(), a()); },
        [](Ints& a, auto, auto, auto) { DrawHLine565Clip(a(), a(), a(), a(), a(), a()); },
        [](Ints& a, auto, auto, auto) { DrawVLineClip(a(), a(), a(), a()); },
        [](Ints& a, auto, auto, auto) { DrawVLine565Clip(a(), a(), a(), a(), a(), a()); },
        [](Ints& a, auto, auto, auto) { DrawRectangle(a(), a(), a(), a(), a()); },
        [](Ints& a, auto, auto, auto) { DrawRectangle565(a(), a(), a(), a(), a(), a(), a()); },
        [](Ints& a, auto, auto, auto) { DrawRectangleClip(a(), a(), a(), a(), a()); },
        [](Ints& a, auto, auto, auto) { DrawRectangle565Clip(a(), a(), a(), a(), a(), a(), a()); },
        [](Ints& a, auto, auto, auto) { FillRectangle(a(), a(), a(), a(), a()); },
        [](Ints& a, auto, auto, auto) { FillRectangle565(a(), a(), a(), a(), a(), a(), a()); },
        [](Ints& a, auto, auto, auto) { FillRectangle565Fast(a(), a(), a(), a(), a(), a(), a()); },
        [](Ints& a, auto, auto, auto) { FillRectangleClip(a(), a(), a(), a(), a()); },
        [](Ints& a, auto, auto, auto) { FillRectangle565Clip(a(), a(), a(), a(), a(), a(), a()); },
        [](Ints& a, auto, auto, auto) { DrawCornerMarks(a(), a(), a(), a(), a()); },
        [](Ints& a, auto, auto, auto) { DrawGradientFrame(a(), a(), a(), a(), a(), a()); },
        [](Ints& a, auto b, auto, auto) { PutImage(a(), a(), a(), a(), b); },
        [](Ints& a, auto, auto w, auto) { PutImage16(a(), a(), a(), a(), w); },
        [](Ints& a, auto b, auto, auto) { PutImagePal16(a(), a(), a(), a(), b, Rgb); },
        [](Ints& a, auto b, auto, auto) { PutImageClip(a(), a(), a(), a(), b); },
        [](Ints& a, auto, auto w, auto) { PutImage16Clip(a(), a(), a(), a(), w); },
        [](Ints& a, auto b, auto, auto) { PutImageHalf(a(), a(), a(), a(), b); },
        [](Ints& a, auto, auto w, auto) { PutImageHalf16(a(), a(), a(), a(), w); },
        [](Ints& a, auto b, auto, auto) { PutImageFast(a(), a(), a(), a(), b); },
        [](Ints& a, auto, auto w, auto) { PutImageFast16(a(), a(), a(), a(), w); },
        [](Ints& a, auto b, auto, auto) { PutImageRemap(a(), a(), a(), a(), b, Map); },
        [](Ints& a, auto b, auto, auto) { PutImageKey(a(), a(), a(), a(), b); },
        [](Ints& a, auto b, auto, auto) { PutImageKeyed(a(), a(), a(), a(), a(), a(), a(), a(), b); },
        [](Ints& a, auto, auto, auto f) { GetImage(a(), a(), a(), a(), f); },
        [](Ints& a, auto, auto, auto f) { GetImageClip(a(), a(), a(), a(), f); },
        [](Ints& a, auto, auto, auto f) { GetImageFast(a(), a(), a(), a(), f); },
        [](Ints& a, auto b, auto, auto f) { CopyToBuffer(b, a(), a(), a(), a(), a(), f); },
        [](Ints& a, auto b, auto, auto f) { CopyFromBuffer(b, a(), a(), a(), a(), a(), f); },
        [](Ints& a, auto b, auto, auto f) { CopyRect(b, f, a(), a(), a(), a(), a(), a()); },
        [](Ints& a, auto b, auto, auto) { DrawSprite(a(), a(), a(), a(), b); },
        [](Ints& a, auto b, auto, auto) { DrawSpriteClip(a(), a(), a(), a(), b); },
        [](Ints& a, auto b, auto, auto) { DrawSpriteMirror(a(), a(), a(), a(), b); },
        [](Ints& a, auto b, auto, auto) { DrawSpriteMirrorClip(a(), a(), a(), a(), b); },
        [](Ints& a, auto b, auto, auto) { DrawSpriteMirrorRemapClip(a(), a(), a(), a(), b, Map); },
        [](Ints& a, auto b, auto, auto) { DrawSpriteRemapPart(a(), a(), a(), a(), a(), b, Map); },
        [](Ints& a, auto b, auto, auto) { DrawSpriteMirrorRemapPartClip(a(), a(), a(), a(), a(), b, Map); },
        [](Ints& a, auto b, auto, auto) { DrawSpriteRemapOutline(a(), a(), a(), a(), b, Map, a(), a()); },
        [](Ints& a, auto b, auto, auto) { DrawSpriteMirrorRemapOutline(a(), a(), a(), a(), b, Map, a(), a()); },
        [](Ints& a, auto b, auto, auto) { DrawSpriteOnColour(a(), a(), a(), a(), a(), b); },
        [](Ints& a, auto b, auto, auto) { DrawSpritePatternMirrorClip(a(), a(), a(), a(), b, Map, Pattern); },
        [table](Ints& a, auto b, auto, auto) { DrawSpriteTable(a(), a(), a(), a(), b, Map, table); },
        [table](Ints& a, auto b, auto, auto) { DrawSpriteTableDestClip(a(), a(), a(), a(), b, Map, table); },
        [table](Ints& a, auto b, auto, auto) { DrawSpriteTable2(a(), a(), a(), a(), b, Map, Map, table); },
        [table](Ints& a, auto b, auto, auto) { DrawSpriteTable2MirrorClip(a(), a(), a(), a(), b, Map, Map, table); },
        [](Ints& a, auto b, auto, auto) { DrawShadowMirror(a(), a(), a(), a(), b, Map); },
        [](Ints& a, auto b, auto, auto) { DrawSpriteShadowMirrorClip(a(), a(), a(), a(), b, Map, Map); },
        [](Ints& a, auto b, auto, auto) { UnpackSprite(a(), a(), a(), a(), b); },
        [](Ints& a, auto b, auto, auto) { UnpackSpriteRemap(a(), a(), a(), a(), b, Map); },
        [](Ints& a, auto b, auto, auto f) { UnpackSpriteToBuffer(a(), a(), b, f); },
        [](Ints& a, auto b, auto, auto f) { UnpackSpriteToBufferPitch(a(), a(), b, f, a()); },
    };
}

TEST(PlayerBadArguments, NothingIsWrittenOffTheTargetOrTheBuffers) {
    player_testing::ResetPlayer();
    // A fixed seed makes a failing round come back on the next run of the same build.
    Ints ints(99);
    for (int round = 0; round < 400; ++round) {
        // A 12 x 9 target in memory and a 40-byte buffer, each between guards;
        // one or two bytes a pixel; any clip; source bytes of any length.
        const int bytes = round % 2 ? 2 : 1;
        ScreenBitsPerPixel = 8 * bytes;
        // The screen size is unrelated to the real target and may be zero or negative, so a
        // function that trusts it instead of the target's own bounds is caught by the guards.
        ScreenWidth = ints();
        ScreenHeight = ints();
        // The clip's edges may be in the wrong order or far outside the target.
        ClipRect = {ints(), ints(), ints(), ints()};
        // The target takes 16 + 108 + 16 = 140 bytes at one byte a pixel and 16 + 216 + 16 = 248
        // at two. The buffer takes 16 + 40 + 16 = 72. Only the middle part of each is handed out.
        Bytes target(static_cast<size_t>(32 + 12 * 9 * bytes), 0xEE), buffer(32 + 40, 0xEE);
        SetDrawTarget(std::span(target).subspan(16, target.size() - 32), 12 * bytes, 9);
        // From 0 to 299 bytes, so the source is at times empty and often shorter than the width
        // and height claim.
        Bytes source(ints.Next() % 300);
        // 254 is the key that keyed images skip. Left to chance it would come up once in 256
        // bytes; here it is at least one in four, which gives many short runs and gaps.
        for (uint8_t& b : source) b = static_cast<uint8_t>(ints.Next() % 4 == 0 ? 254 : ints.Next());
        const std::vector<uint16_t> pixels(ints.Next() % 150, 0x1234);
        const std::vector<Member> members = Members();
        // Target and buffer are not refilled between members, so later ones read what earlier ones
        // left. The guards are checked after every single call, so that the message names the
        // function that broke them, and the assertion stops the test there.
        for (size_t m = 0; m < members.size(); ++m) {
            members[m](ints, source, pixels, std::span(buffer).subspan(16, 40));
            // One index walks both guards at once, from the outer end inwards: 0 to 15 at the
            // front and the last 16 bytes at the back.
            for (size_t i = 0; i < 16; ++i) {
                ASSERT_EQ(target[i], 0xEE) << "member " << m << ", round " << round;
                ASSERT_EQ(target[target.size() - 1 - i], 0xEE) << "member " << m << ", round " << round;
                ASSERT_EQ(buffer[i], 0xEE) << "member " << m << ", round " << round;
                ASSERT_EQ(buffer[buffer.size() - 1 - i], 0xEE) << "member " << m << ", round " << round;
            }
        }
    }
}

}  // namespace
