#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "os/surface_view.h"

namespace os {

// A GDI colour: 0x00BBGGRR.
using ColorRef = uint32_t;
constexpr ColorRef Rgb(uint8_t r, uint8_t g, uint8_t b) { return r | (g << 8) | (uint32_t{b} << 16); }

struct TextSize {
    int cx = 0;
    int cy = 0;
};

// A face that answers to "Arial" and covers Hangul, at a pixel height
// (13, 14 or 15 in the game), normal or bold, drawn without antialiasing so
// that every pixel stays one palette index.
class Font {
  public:
    // Nothing when no suitable face is installed or it cannot be opened.
    static std::unique_ptr<Font> Create(int pixelHeight, bool bold);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    int PixelHeight() const { return pixelHeight_; }
    bool Bold() const { return bold_; }

    struct Impl;

  private:
    Font(std::unique_ptr<Impl> impl, int pixelHeight, bool bold);
    std::unique_ptr<Impl> impl_;
    int pixelHeight_;
    bool bold_;
    friend TextSize GetTextExtent(const Font&, std::string_view);
    friend void TextOut(SurfaceView, const Font&, int, int, std::string_view, uint8_t);
};

// Game texts are CP949 bytes; these convert only for drawing and input.
// Bytes that do not convert are dropped.
std::string Cp949ToUtf8(std::string_view cp949);
std::string Utf8ToCp949(std::string_view utf8);

// The extent of a CP949 text in `font`, as GetTextExtentPoint answers it.
TextSize GetTextExtent(const Font& font, std::string_view cp949);

// Draws a CP949 text with its top-left corner at (x, y) on a transparent
// background: glyph pixels become `colour`, everything else is left alone.
// Clipped to the surface.
void TextOut(SurfaceView target, const Font& font, int x, int y, std::string_view cp949, uint8_t colour);

// The palette index that shows `colour` best: smallest squared distance, the
// lowest index on a tie.
uint8_t NearestPaletteIndex(std::span<const PaletteEntry, 256> palette, ColorRef colour);

}  // namespace os
