#pragma once
// A small drawing library for the demo pictures: one byte of palette index a
// pixel, colour::Clear where nothing is drawn. Shapes are placed in 1/256
// pixel units (Fx) where they have to turn or scale smoothly, and a pixel is
// covered when its centre lies inside the shape.
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "tools/mkdata/art_palette.h"

namespace os {
class Font;
}

namespace tools {

// Fixed point: 256 to a pixel.
constexpr int Fx = 256;

struct Point {
    int x;
    int y;
};

// The unit vector of one of 32 directions, in Fx; direction k points along
// (-sin, cos) of k x 11.25 degrees on the screen: 0 south (down), 8 west,
// 16 north, 24 east, turning clockwise as seen.
Point Heading32(int k);
// The game's 16 directions (0 south, 4 west, 8 north, 12 east).
inline Point Heading16(int d) { return Heading32(2 * d); }

// A deterministic hash of up to three integers into 0..65535, for textures.
int Hash(int a, int b, int c = 0);

class Canvas {
  public:
    Canvas() = default;
    Canvas(int width, int height, uint8_t fill = colour::Clear);

    int Width() const { return width_; }
    int Height() const { return height_; }
    std::span<const uint8_t> Pixels() const { return pixels_; }
    uint8_t At(int x, int y) const;
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
    void Set(int x, int y, uint8_t c);
    // Sets the pixel only when it is still clear.
    void SetUnder(int x, int y, uint8_t c);

    void Fill(uint8_t c);
    void FillRect(int x, int y, int w, int h, uint8_t c);
    void FrameRect(int x, int y, int w, int h, uint8_t c);
    // Light top and left edges, dark bottom and right ones.
    void Bevel(int x, int y, int w, int h, uint8_t light, uint8_t dark, int thickness = 1);
    void Line(int x0, int y0, int x1, int y1, uint8_t c);
    // A line of the given width (in Fx, at least a pixel) between two points
    // in Fx; it never breaks up or vanishes, however thin or short.
    void Stroke(Point a, Point b, int widthFx, uint8_t c);
    void FillPolygon(std::span<const Point> fxPoints, uint8_t c);
    // An ellipse with its centre and radii in Fx, its first axis turned to
    // direction k of Heading32.
    void FillEllipse(Point centreFx, int rxFx, int ryFx, uint8_t c, int k = 0);
    void FillCircle(int cx, int cy, int r, uint8_t c);  // whole pixels, centre at the pixel's middle
    void RingCircle(int cx, int cy, int r, int thickness, uint8_t c);

    // Pixels of `src` that are not clear, placed with src (0, 0) at (x, y).
    void Paste(const Canvas& src, int x, int y);
    // Every clear pixel next to a drawn one (4 ways) becomes `c`; Shade
    // pixels do not count as drawn.
    void Outline(uint8_t c);
    // Clear pixels below and right of the drawing become Shade where the
    // drawing moved by (dx, dy) would cover them.
    void DropShadow(int dx, int dy);
    // Drawn pixels of colours inside `from` are moved `steps` along it.
    void ShiftRamp(colour::Ramp from, int steps);
    void Replace(uint8_t from, uint8_t to);
    // Light from the top left: drawn pixels with nothing drawn above or left
    // of them move `steps` lighter along their ramp, those with nothing
    // below or right of them `steps` darker.
    void Emboss(int steps);
    // Pixels of the rectangle take colours from `ramp` between `lo` and `hi`
    // by a hash of their position: a grain texture.
    void Speckle(int x, int y, int w, int h, colour::Ramp ramp, int lo, int hi, int seed);

    Canvas Crop(int x, int y, int w, int h) const;
    Canvas Mirrored() const;
    // Nearest-pixel resampling to w x h.
    Canvas Scaled(int w, int h) const;
    // The smallest rectangle holding every drawn pixel; w = 0 when none is.
    struct Box {
        int x, y, w, h;
    };
    Box Bounds() const;
    int DrawnCount() const;

    // Text in a 3 x 5 pixel font, each font pixel `scale` pixels square;
    // digits, capital letters and a few marks. Letters the font lacks are
    // left as gaps.
    void Text(std::string_view text, int x, int y, uint8_t c, int scale = 1);
    static int TextWidth(std::string_view text, int scale = 1);
    // A UTF-8 text, Hangul and all, in one of the faces the game writes its
    // own texts in, drawn as the game draws them: every glyph pixel `c`.
    void Write(std::u8string_view utf8, int x, int y, uint8_t c, const os::Font& font);
    static int WriteWidth(std::u8string_view utf8, const os::Font& font);

  private:
    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> pixels_;
};

// `picture` shrunk (or grown, by whole steps) to fit a w x h box, keeping its
// proportions, centred in a canvas of that size.
Canvas FitInto(const Canvas& picture, int w, int h);

}  // namespace tools
