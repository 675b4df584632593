// The demo pictures' drawing library: directions and hashes, shapes covering pixel centres, effects, a 3 x 5 font.
#include "tools/mkdata/canvas.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "os/gdi_text.h"

namespace tools {
namespace {

// 256 x sin(k x 11.25 degrees).
constexpr std::array<int, 32> Sin32{0,    50,   98,   142,  181,  213,  237,  251,  256,  251,  237,
                                    213,  181,  142,  98,   50,   0,    -50,  -98,  -142, -181, -213,
                                    -237, -251, -256, -251, -237, -213, -181, -142, -98,  -50};

// Integer square root: no floating point anywhere in the pictures.
int64_t ISqrt(int64_t n) {
    // Covers zero as well, which would otherwise end up as a divisor below.
    if (n <= 0) return 0;
    int64_t x = n, y = (x + 1) / 2;
    // Newton's method from above: the guess falls until it stops shrinking, and the last one is
    // the root rounded down. For 10 the guesses are 10, 5 and 3, and 3 is returned.
    while (y < x) {
        x = y;
        y = (x + n / x) / 2;
    }
    return x;
}

// Rounds down for negative a too, where plain division rounds towards zero: -1 over 256 gives -1,
// not 0. Without this, shapes left of or above the canvas would be pulled into its first column or
// row. b must be positive.
int FloorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// 3 x 5 glyphs, one row a byte, bit 2 the left column.
struct Glyph {
    char c;
    std::array<uint8_t, 5> rows;
};
constexpr std::array<Glyph, 44> Font{{
    {'0', {7, 5, 5, 5, 7}}, {'1', {2, 6, 2, 2, 7}}, {'2', {7, 1, 7, 4, 7}}, {'3', {7, 1, 3, 1, 7}},
    {'4', {5, 5, 7, 1, 1}}, {'5', {7, 4, 7, 1, 7}}, {'6', {7, 4, 7, 5, 7}}, {'7', {7, 1, 2, 2, 2}},
    {'8', {7, 5, 7, 5, 7}}, {'9', {7, 5, 7, 1, 7}}, {'A', {2, 5, 7, 5, 5}}, {'B', {6, 5, 6, 5, 6}},
    {'C', {3, 4, 4, 4, 3}}, {'D', {6, 5, 5, 5, 6}}, {'E', {7, 4, 6, 4, 7}}, {'F', {7, 4, 6, 4, 4}},
    {'G', {3, 4, 5, 5, 3}}, {'H', {5, 5, 7, 5, 5}}, {'I', {7, 2, 2, 2, 7}}, {'J', {1, 1, 1, 5, 2}},
    {'K', {5, 5, 6, 5, 5}}, {'L', {4, 4, 4, 4, 7}}, {'M', {5, 7, 7, 5, 5}}, {'N', {6, 5, 5, 5, 5}},
    {'O', {2, 5, 5, 5, 2}}, {'P', {6, 5, 6, 4, 4}}, {'Q', {2, 5, 5, 6, 3}}, {'R', {6, 5, 6, 5, 5}},
    {'S', {3, 4, 2, 1, 6}}, {'T', {7, 2, 2, 2, 2}}, {'U', {5, 5, 5, 5, 7}}, {'V', {5, 5, 5, 5, 2}},
    {'W', {5, 5, 7, 7, 5}}, {'X', {5, 5, 2, 5, 5}}, {'Y', {5, 5, 2, 2, 2}}, {'Z', {7, 1, 2, 4, 7}},
    {'-', {0, 0, 7, 0, 0}}, {'+', {0, 2, 7, 2, 0}}, {'.', {0, 0, 0, 0, 2}}, {':', {0, 2, 0, 2, 0}},
    {'/', {1, 1, 2, 4, 4}}, {'!', {2, 2, 2, 0, 2}}, {'?', {6, 1, 2, 0, 2}}, {'%', {5, 1, 2, 4, 5}},
}};

// Small letters use the capitals' glyphs. A character without a glyph, the space among them, gives
// null, which Text turns into a gap.
const Glyph* FindGlyph(char c) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    for (const Glyph& g : Font)
        if (g.c == c) return &g;
    return nullptr;
}

}  // namespace

// Directions go clockwise from south in steps of 11.25 degrees: 0 is down, 8 left, 16 up, 24
// right, each 256 long. Negative k wraps round, so -1 is 31.
Point Heading32(int k) {
    k = ((k % 32) + 32) % 32;
    return {-Sin32[k], Sin32[(k + 8) % 32]};
}

// Works in unsigned numbers, where overflow wraps by definition, and keeps 16 bits, so the result
// is 0 to 65535 and callers can use % on it directly. Changing a constant changes the grain of all
// the pictures.
int Hash(int a, int b, int c) {
    uint32_t h = static_cast<uint32_t>(a) * 0x9E3779B1u;
    h ^= static_cast<uint32_t>(b) * 0x85EBCA77u + (h << 6) + (h >> 2);
    h ^= static_cast<uint32_t>(c) * 0xC2B2AE3Du + (h << 6) + (h >> 2);
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    return static_cast<int>(h & 0xFFFF);
}

Canvas::Canvas(int width, int height, uint8_t fill)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * static_cast<size_t>(height), fill) {}

// Outside the canvas reads as Clear, so Outline, Emboss and Crop can look past the edge without
// tests of their own.
uint8_t Canvas::At(int x, int y) const {
    return Inside(x, y) ? pixels_[static_cast<size_t>(y) * width_ + x] : colour::Clear;
}

// Pixels outside are dropped, and the shapes lean on this to be cut off at the edge.
void Canvas::Set(int x, int y, uint8_t c) {
    if (Inside(x, y)) pixels_[static_cast<size_t>(y) * width_ + x] = c;
}

void Canvas::SetUnder(int x, int y, uint8_t c) {
    if (At(x, y) == colour::Clear) Set(x, y, c);
}

void Canvas::Fill(uint8_t c) { std::fill(pixels_.begin(), pixels_.end(), c); }

// The loop bounds are clipped once, so the pixels can be written without a test. A zero or
// negative size draws nothing.
void Canvas::FillRect(int x, int y, int w, int h, uint8_t c) {
    for (int j = std::max(0, y); j < std::min(height_, y + h); ++j)
        for (int i = std::max(0, x); i < std::min(width_, x + w); ++i) pixels_[static_cast<size_t>(j) * width_ + i] = c;
}

void Canvas::FrameRect(int x, int y, int w, int h, uint8_t c) {
    FillRect(x, y, w, 1, c);
    FillRect(x, y + h - 1, w, 1, c);
    FillRect(x, y, 1, h, c);
    FillRect(x + w - 1, y, 1, h, c);
}

// The dark sides are drawn after the light ones and so own the top right and bottom left corners,
// where the two meet.
void Canvas::Bevel(int x, int y, int w, int h, uint8_t light, uint8_t dark, int thickness) {
    for (int t = 0; t < thickness; ++t) {
        FillRect(x + t, y + t, w - 2 * t, 1, light);
        FillRect(x + t, y + t, 1, h - 2 * t, light);
        FillRect(x + t, y + h - 1 - t, w - 2 * t, 1, dark);
        FillRect(x + w - 1 - t, y + t, 1, h - 2 * t, dark);
    }
}

// Bresenham's line: err tracks how far the pixels have strayed from the true line and decides
// whether to step in x, in y or in both. Both ends are drawn, and equal ends give one pixel.
void Canvas::Line(int x0, int y0, int x1, int y1, uint8_t c) {
    const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
    const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        Set(x0, y0, c);
        if (x0 == x1 && y0 == y1) break;
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
}

void Canvas::Stroke(Point a, Point b, int widthFx, uint8_t c) {
    // A band narrower than a pixel, or one that falls between pixel centres,
    // can miss every centre and vanish: every stroke is at least a pixel wide
    // and always covers the pixels along its middle.
    widthFx = std::max(widthFx, Fx);
    Line(FloorDiv(a.x, Fx), FloorDiv(a.y, Fx), FloorDiv(b.x, Fx), FloorDiv(b.y, Fx), c);
    const int dx = b.x - a.x, dy = b.y - a.y;
    const int64_t len = ISqrt(static_cast<int64_t>(dx) * dx + static_cast<int64_t>(dy) * dy);
    // A stroke without length has no direction to widen across, and len would be a zero divisor,
    // so it becomes a round dot.
    if (len == 0) {
        FillEllipse(a, widthFx / 2, widthFx / 2, c);
        return;
    }
    // The direction turned by a right angle and cut to half the width. For a level stroke 512 wide
    // this is (0, 256), so the band reaches 256 to either side.
    const int nx = static_cast<int>(-dy * (widthFx / 2) / len), ny = static_cast<int>(dx * (widthFx / 2) / len);
    const std::array<Point, 4> quad{
        {{a.x + nx, a.y + ny}, {b.x + nx, b.y + ny}, {b.x - nx, b.y - ny}, {a.x - nx, a.y - ny}}};
    FillPolygon(quad, c);
}

// Scans row by row: find where the edges cross the row's middle, sort the crossings and fill
// between pairs of them. Where a shape overlaps itself, the doubly covered part stays empty.
void Canvas::FillPolygon(std::span<const Point> p, uint8_t c) {
    if (p.size() < 3) return;
    int top = p[0].y, bottom = p[0].y;
    for (const Point& q : p) {
        top = std::min(top, q.y);
        bottom = std::max(bottom, q.y);
    }
    const int firstRow = std::max(0, FloorDiv(top, Fx) - 1), lastRow = std::min(height_ - 1, FloorDiv(bottom, Fx) + 1);
    std::vector<int> xs;
    for (int row = firstRow; row <= lastRow; ++row) {
        const int yc = row * Fx + Fx / 2;
        xs.clear();
        for (size_t i = 0; i < p.size(); ++i) {
            const Point& a = p[i];
            const Point& b = p[(i + 1) % p.size()];
            // An end exactly on the scan line counts as above it, so a corner shared by two edges
            // isn't counted twice. Level edges are skipped here too, which keeps the divisor below
            // from being zero.
            if ((a.y <= yc) == (b.y <= yc)) continue;
            xs.push_back(a.x + static_cast<int>(static_cast<int64_t>(b.x - a.x) * (yc - a.y) / (b.y - a.y)));
        }
        std::sort(xs.begin(), xs.end());
        // The left bound rounds up and the right one down. With 256 units to a pixel, crossings at
        // 100 and 700 fill columns 0 to 2, whose centres are 128, 384 and 640.
        for (size_t i = 0; i + 1 < xs.size(); i += 2) {
            // Pixels whose centre lies between the two crossings.
            const int from = FloorDiv(xs[i] - Fx / 2 + Fx - 1, Fx), to = FloorDiv(xs[i + 1] - Fx / 2, Fx);
            for (int col = from; col <= to; ++col) Set(col, row, c);
        }
    }
}

// A polygon of 32 points, turned by k steps of 11.25 degrees. Centre and radii are in the fine
// units of Point, unlike FillCircle, which takes whole pixels.
void Canvas::FillEllipse(Point centre, int rx, int ry, uint8_t c, int k) {
    const Point u = Heading32(k + 24);  // the first axis; k = 0 lies along x
    const Point v{-u.y, u.x};
    std::array<Point, 32> ring;
    for (int i = 0; i < 32; ++i) {
        const int cs = Sin32[(i + 8) % 32], sn = Sin32[i];
        const int a = rx * cs / Fx, b = ry * sn / Fx;
        ring[i] = {centre.x + (a * u.x + b * v.x) / Fx, centre.y + (a * u.y + b * v.y) / Fx};
    }
    FillPolygon(ring, c);
}

// The extra r / 2 rounds off the shape: at radius 2 the limit is 5 instead of 4, which lets in (2,
// 1) and avoids single pixels sticking out at the four tips.
void Canvas::FillCircle(int cx, int cy, int r, uint8_t c) {
    for (int y = -r; y <= r; ++y)
        for (int x = -r; x <= r; ++x)
            if (x * x + y * y <= r * r + r / 2) Set(cx + x, cy + y, c);
}

void Canvas::RingCircle(int cx, int cy, int r, int thickness, uint8_t c) {
    // The hole uses the same rule as FillCircle, so a disc of radius inner fills it exactly. When
    // the thickness reaches r, inner is 0 and the centre pixel alone stays open.
    const int inner = std::max(0, r - thickness);
    for (int y = -r; y <= r; ++y)
        for (int x = -r; x <= r; ++x) {
            const int d = x * x + y * y;
            if (d <= r * r + r / 2 && d > inner * inner + inner / 2) Set(cx + x, cy + y, c);
        }
}

// Clear pixels of the source leave what lies beneath, while Shade pixels are copied like any
// colour.
void Canvas::Paste(const Canvas& src, int x, int y) {
    for (int j = 0; j < src.height_; ++j)
        for (int i = 0; i < src.width_; ++i) {
            const uint8_t v = src.pixels_[static_cast<size_t>(j) * src.width_ + i];
            if (v != colour::Clear) Set(x + i, y + j, v);
        }
}

void Canvas::Outline(uint8_t c) {
    // The tests read a copy, because an outline pixel just set would otherwise count as drawn and
    // the line would spread across the canvas.
    const Canvas before = *this;
    auto drawn = [&](int x, int y) {
        const uint8_t v = before.At(x, y);
        return v != colour::Clear && v != colour::Shade;
    };
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x)
            if (before.At(x, y) == colour::Clear &&
                (drawn(x - 1, y) || drawn(x + 1, y) || drawn(x, y - 1) || drawn(x, y + 1)))
                Set(x, y, c);
}

// Fills just the clear pixels, looking back by the offset for something drawn. Shade doesn't cast
// a shadow, so a second call with the same offset adds nothing.
void Canvas::DropShadow(int dx, int dy) {
    const Canvas before = *this;
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            const uint8_t v = before.At(x - dx, y - dy);
            if (before.At(x, y) == colour::Clear && v != colour::Clear && v != colour::Shade) Set(x, y, colour::Shade);
        }
}

// Pixels of other ramps stay as they are. Positive steps go darker, negative ones lighter.
void Canvas::ShiftRamp(colour::Ramp from, int steps) {
    for (uint8_t& v : pixels_)
        if (from.Holds(v)) v = from[v - from.first + steps];
}

void Canvas::Emboss(int steps) {
    const Canvas before = *this;
    auto empty = [&](int x, int y) {
        const uint8_t v = before.At(x, y);
        return v == colour::Clear || v == colour::Shade;
    };
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            const uint8_t v = before.At(x, y);
            const colour::Ramp* ramp = colour::RampOf(v);
            // A colour that belongs to no ramp has no lighter or darker neighbour, so it is left
            // alone.
            if (!ramp || empty(x, y)) continue;
            const int at = v - ramp->first;
            // Light comes from the upper left. This test is first, so a part one pixel wide turns
            // light and not dark. Beyond the canvas counts as empty, so shapes touching its edge
            // are shaded there too.
            if (empty(x - 1, y) || empty(x, y - 1))
                Set(x, y, (*ramp)[at - steps]);
            else if (empty(x + 1, y) || empty(x, y + 1))
                Set(x, y, (*ramp)[at + steps]);
        }
}

void Canvas::Replace(uint8_t from, uint8_t to) { std::replace(pixels_.begin(), pixels_.end(), from, to); }

// The hash uses canvas coordinates, not those of the rectangle, so two overlapping areas with the
// same seed and tones match. hi must not be below lo, or span may become zero.
void Canvas::Speckle(int x, int y, int w, int h, colour::Ramp ramp, int lo, int hi, int seed) {
    const int span = hi - lo + 1;
    for (int j = std::max(0, y); j < std::min(height_, y + h); ++j)
        for (int i = std::max(0, x); i < std::min(width_, x + w); ++i) Set(i, j, ramp[lo + Hash(i, j, seed) % span]);
}

// The area may reach past the picture, and those parts come out Clear.
Canvas Canvas::Crop(int x, int y, int w, int h) const {
    Canvas out(w, h);
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) out.Set(i, j, At(x + i, y + j));
    return out;
}

Canvas Canvas::Mirrored() const {
    Canvas out(width_, height_);
    for (int j = 0; j < height_; ++j)
        for (int i = 0; i < width_; ++i) out.Set(width_ - 1 - i, j, At(i, j));
    return out;
}

// Each new pixel takes the old one under its centre, without mixing, as palette numbers can't be
// averaged. From 8 wide to 4 the columns read are 1, 3, 5 and 7.
Canvas Canvas::Scaled(int w, int h) const {
    Canvas out(w, h);
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) out.Set(i, j, At((2 * i + 1) * width_ / (2 * w), (2 * j + 1) * height_ / (2 * h)));
    return out;
}

Canvas::Box Canvas::Bounds() const {
    // Starts inside out, so the first drawn pixel sets all four. If x1 is still -1 afterwards
    // nothing was drawn, and the box is all zeros. Shade counts as drawn here.
    int x0 = width_, y0 = height_, x1 = -1, y1 = -1;
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x)
            if (At(x, y) != colour::Clear) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
    if (x1 < 0) return {0, 0, 0, 0};
    return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

int Canvas::DrawnCount() const {
    return static_cast<int>(
        std::count_if(pixels_.begin(), pixels_.end(), [](uint8_t v) { return v != colour::Clear; }));
}

void Canvas::Text(std::string_view text, int x, int y, uint8_t c, int scale) {
    for (char ch : text) {
        if (const Glyph* g = FindGlyph(ch))
            for (int row = 0; row < 5; ++row)
                for (int col = 0; col < 3; ++col)
                    if (g->rows[row] & (4 >> col)) FillRect(x + col * scale, y + row * scale, scale, scale, c);
        // A cell is three columns and a gap, and x moves on even for a character without a glyph.
        x += 4 * scale;
    }
}

// Takes off the gap after the last letter: two letters at scale 2 are 16 - 2 = 14 wide.
int Canvas::TextWidth(std::string_view text, int scale) {
    return text.empty() ? 0 : static_cast<int>(text.size()) * 4 * scale - scale;
}

namespace {

// A view of the same bytes under another type, with no copy, so it is good for as long as the text
// it came from.
std::string_view Bytes(std::u8string_view utf8) { return {reinterpret_cast<const char*>(utf8.data()), utf8.size()}; }

}  // namespace

// Draws straight into the pixels through the system text code, after turning UTF-8 into code page
// 949.
void Canvas::Write(std::u8string_view utf8, int x, int y, uint8_t c, const os::Font& font) {
    os::TextOut({pixels_.data(), width_, width_, height_}, font, x, y, os::Utf8ToCp949(Bytes(utf8)), c);
}

// Measures the same converted bytes that Write draws, so the width fits the text.
int Canvas::WriteWidth(std::u8string_view utf8, const os::Font& font) {
    return os::GetTextExtent(font, os::Utf8ToCp949(Bytes(utf8))).cx;
}

Canvas FitInto(const Canvas& picture, int w, int h) {
    const Canvas::Box b = picture.Bounds();
    Canvas out(w, h);
    // A blank picture has no size to scale by, and returning here avoids dividing by zero below.
    if (b.w == 0) return out;
    const Canvas part = picture.Crop(b.x, b.y, b.w, b.h);
    // Largest size that keeps the proportions and fits; whole-step growth
    // keeps small pictures crisp.
    int sw, sh;
    if (b.w <= w && b.h <= h) {
        // Growth is by whole factors: a 10 x 12 picture for 32 x 28 could triple in width but only
        // double in height, so it becomes 20 x 24.
        const int k = std::max(1, std::min(w / b.w, h / b.h));
        sw = b.w * k;
        sh = b.h * k;
    } else if (b.w * h >= b.h * w) {
        // Compares the proportions by cross-multiplying, which avoids fractions. For 64 x 32 into
        // 32 x 28, 1792 is at least 1024, so the width decides and the result is 32 x 16.
        sw = w;
        // Keeps a very flat picture from shrinking to no height at all.
        sh = std::max(1, b.h * w / b.w);
    } else {
        sh = h;
        sw = std::max(1, b.w * h / b.h);
    }
    // Centred, with an odd pixel left over going to the right or the bottom.
    out.Paste(part.Scaled(sw, sh), (w - sw) / 2, (h - sh) / 2);
    return out;
}

}  // namespace tools
