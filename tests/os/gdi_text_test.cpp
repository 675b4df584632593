#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <vector>

#include "os/gdi_text.h"

namespace {

using namespace std::string_view_literals;

constexpr uint8_t kSentinel = 0xEE;
constexpr uint8_t kInk = 7;
const std::string_view kHangul = "\xC7\xD1\xB1\xDB"sv;  // "한글" in CP949

// An 8-bit surface filled with a value no drawing uses, so any stray write shows.
struct Canvas {
    int width, height;
    std::vector<uint8_t> pixels;
    Canvas(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * h, kSentinel) {}
    os::SurfaceView View() { return {pixels.data(), width, width, height}; }
    // A window onto part of the canvas: its pitch is the canvas width.
    os::SurfaceView View(int x, int y, int w, int h) { return {&At(x, y), width, w, h}; }
    uint8_t& At(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
};

std::unique_ptr<os::Font> GameFont(int pixelHeight, bool bold) {
    auto font = os::Font::Create(pixelHeight, bold);
    EXPECT_TRUE(font) << "no Hangul font for " << pixelHeight << " px; scripts/setup installs fonts-nanum";
    return font;
}

// ---- CP949 ----

TEST(GdiTextConversion, HangulAndAsciiRoundTrip) {
    struct Case {
        std::string_view utf8, cp949;
    };
    for (auto [utf8, cp949] : std::to_array<Case>({
             {"한글", kHangul},
             {"Tovan 1.0!", "Tovan 1.0!"},
             {"똠", "\x8C\x63"},  // outside KS X 1001, only in the extended set
             {"가 A €", "\xB0\xA1 A \xA2\xE6"},
             {"", ""},
         })) {
        EXPECT_EQ(os::Utf8ToCp949(utf8), cp949) << utf8;
        EXPECT_EQ(os::Cp949ToUtf8(cp949), utf8) << utf8;
    }
}

TEST(GdiTextConversion, BytesThatDoNotConvertAreDroppedAndTheRestKept) {
    struct Case {
        std::string_view cp949, utf8;
    };
    for (auto [cp949, utf8] : std::to_array<Case>({
             {"A\xFF-", "A-"},  // not a lead byte
             {"\xFF\xFF\xC7\xD1", "한"},
             {"A\xC7", "A"},  // a character cut off at the end
             {"\xC7\xD1\xC7", "한"},
             {kHangul.substr(0, 3), "한"},  // a view never reads beyond its length
             {kHangul.substr(0, 1), ""},
         }))
        EXPECT_EQ(os::Cp949ToUtf8(cp949), utf8) << testing::PrintToString(cp949);

    EXPECT_EQ(os::Utf8ToCp949("A\xE2-"), "A-");              // broken UTF-8
    EXPECT_EQ(os::Utf8ToCp949("A\xF0\x9F\x98\x80-"), "A-");  // an emoji CP949 has no code for
    EXPECT_EQ(os::Utf8ToCp949("\xED\x95"), "");              // '한' cut short
}

// ---- Drawing ----

TEST(GdiText, HangulDrawsOnlyTheInkColourInsideItsExtent) {
    auto font = GameFont(13, false);
    ASSERT_TRUE(font);
    for (std::string text : {std::string(kHangul), os::Utf8ToCp949("한글")}) {
        Canvas canvas(120, 40);
        os::TextOut(canvas.View(), *font, 10, 12, text, kInk);
        os::TextSize extent = os::GetTextExtent(*font, text);
        int ink = 0;
        for (int y = 0; y < canvas.height; ++y)
            for (int x = 0; x < canvas.width; ++x) {
                uint8_t p = canvas.At(x, y);
                if (p == kSentinel) continue;
                ASSERT_EQ(p, kInk) << x << "," << y;
                ASSERT_TRUE(x >= 10 && x < 10 + extent.cx && y >= 12 && y < 12 + extent.cy) << x << "," << y;
                ++ink;
            }
        // Many strokes, yet the background between them is left as it was.
        EXPECT_GT(ink, 20);
        EXPECT_LT(ink, extent.cx * extent.cy / 2);
    }
}

TEST(GdiText, DifferentSyllablesDrawDifferently) {
    // A face without Hangul would draw both as the same missing-glyph box.
    auto font = GameFont(13, false);
    ASSERT_TRUE(font);
    Canvas first(30, 20), second(30, 20);
    os::TextOut(first.View(), *font, 0, 0, kHangul.substr(0, 2), kInk);
    os::TextOut(second.View(), *font, 0, 0, kHangul.substr(2, 2), kInk);
    EXPECT_NE(first.pixels, second.pixels);
}

TEST(GdiText, ClippedDrawingMatchesTheUnclippedPictureInsideTheView) {
    auto font = GameFont(15, true);
    ASSERT_TRUE(font);
    constexpr int kTextX = 60, kTextY = 40;
    Canvas reference(200, 100);
    os::TextOut(reference.View(), *font, kTextX, kTextY, kHangul, kInk);
    os::TextSize extent = os::GetTextExtent(*font, kHangul);

    struct Case {
        const char* what;
        int x, y, w, h;  // the view, in canvas coordinates
    };
    for (auto [what, vx, vy, vw, vh] : std::to_array<Case>({
             {"left and top cut", kTextX + 5, kTextY + 4, 60, 40},
             {"right and bottom cut", 10, 10, kTextX - 10 + extent.cx / 2, kTextY - 10 + extent.cy / 2},
             {"inside a narrow strip", kTextX + 3, 0, 4, 100},
             {"view left of the text", 0, 0, kTextX, 100},
             {"view below the text", 0, kTextY + extent.cy, 200, 100 - kTextY - extent.cy},
         })) {
        Canvas canvas(200, 100);
        os::TextOut(canvas.View(vx, vy, vw, vh), *font, kTextX - vx, kTextY - vy, kHangul, kInk);
        for (int y = 0; y < canvas.height; ++y)
            for (int x = 0; x < canvas.width; ++x) {
                bool inside = x >= vx && x < vx + vw && y >= vy && y < vy + vh;
                ASSERT_EQ(canvas.At(x, y), inside ? reference.At(x, y) : kSentinel) << what << " at " << x << "," << y;
            }
    }
}

TEST(GdiText, NothingIsDrawnFarOffTheSurfaceOrWithoutPixelsOrText) {
    auto font = GameFont(13, false);
    ASSERT_TRUE(font);
    Canvas canvas(40, 20);
    for (auto [x, y] : std::to_array<std::pair<int, int>>(
             {{INT_MIN, 0}, {INT_MAX, 0}, {0, INT_MIN}, {0, INT_MAX}, {-500, 5}, {40, 0}, {0, 20}}))
        os::TextOut(canvas.View(), *font, x, y, kHangul, kInk);
    os::TextOut(canvas.View(), *font, 0, 0, "", kInk);
    os::TextOut(canvas.View(), *font, 0, 0, "\xFF\xFF", kInk);  // nothing left after conversion
    os::TextOut(canvas.View(0, 0, 0, 20), *font, 0, 0, kHangul, kInk);
    EXPECT_EQ(canvas.pixels, Canvas(40, 20).pixels);
    os::TextOut({nullptr, 40, 40, 20}, *font, 0, 0, kHangul, kInk);
}

// ---- Fonts and extents ----

TEST(GdiText, GameFontsFitTheirPixelHeight) {
    for (auto [height, bold] : std::to_array<std::pair<int, bool>>({{13, false}, {14, true}, {15, true}})) {
        auto font = GameFont(height, bold);
        ASSERT_TRUE(font);
        EXPECT_EQ(font->PixelHeight(), height);
        EXPECT_EQ(font->Bold(), bold);
        int cy = os::GetTextExtent(*font, kHangul).cy;
        EXPECT_LE(cy, height);
        EXPECT_GE(cy, height * 3 / 4) << "a much smaller font than asked for";
    }
    EXPECT_FALSE(os::Font::Create(0, false));
}

TEST(GdiText, ExtentsGrowWithTheTextAndBoldLargeIsAtLeastAsTall) {
    auto normal = GameFont(13, false);
    auto large = GameFont(15, true);
    ASSERT_TRUE(normal && large);
    os::TextSize empty = os::GetTextExtent(*normal, "");
    EXPECT_EQ(empty.cx, 0);
    int previous = 0;
    for (std::string_view text : {"\xB0\xA1"sv, "\xB0\xA1\xB0\xA1"sv, "\xB0\xA1\xB0\xA1 A"sv}) {
        os::TextSize size = os::GetTextExtent(*normal, text);
        EXPECT_GT(size.cx, previous) << size.cx;
        EXPECT_EQ(size.cy, empty.cy);
        previous = size.cx;
    }
    EXPECT_GE(os::GetTextExtent(*large, kHangul).cy, os::GetTextExtent(*normal, kHangul).cy);
    EXPECT_GT(os::GetTextExtent(*large, kHangul).cx, os::GetTextExtent(*normal, kHangul).cx);
}

// ---- Palette ----

TEST(GdiTextPalette, NearestEntryBySquaredDistanceLowestIndexOnATie) {
    std::array<os::PaletteEntry, 256> palette;
    palette.fill({255, 255, 255, 0});
    palette[3] = {10, 10, 10, 0};
    palette[4] = {12, 12, 12, 0};
    palette[5] = {200, 0, 0, 0};
    palette[9] = {0, 0, 200, 0};
    palette[12] = {200, 0, 0, 0};
    palette[20] = {100, 100, 100, 0};
    palette[30] = {120, 120, 120, 0};
    palette[40] = {50, 53, 53, 0};  // squared 18 from (50,50,50); Manhattan would prefer 41
    palette[41] = {55, 50, 50, 0};  // squared 25

    struct Case {
        os::ColorRef colour;
        int want;
    };
    for (auto [colour, want] : std::to_array<Case>({
             {os::Rgb(255, 0, 0), 5},       // duplicates: the first one
             {os::Rgb(0, 0, 255), 9},       // blue sits in the high byte
             {os::Rgb(11, 11, 11), 3},      // halfway between 3 and 4
             {os::Rgb(110, 110, 110), 20},  // halfway between 20 and 30
             {os::Rgb(50, 50, 50), 40},
             {os::Rgb(255, 255, 255), 0},
             {0xFF000000u | os::Rgb(12, 12, 12), 4},  // the top byte is not a colour
         }))
        EXPECT_EQ(os::NearestPaletteIndex(palette, colour), want) << std::hex << colour;
}

}  // namespace
