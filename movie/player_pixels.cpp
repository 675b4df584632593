// The player's pixels and lines.
#include "movie/player_pixels.h"

#include <cstdlib>

#include "movie/player_target.h"

using namespace player_target;

namespace {

void Pixel(const Box& box, int64_t x, int64_t y, int bytes, uint16_t colour) {
    if (box.Holds(x, y)) Put(x, y, bytes, colour);
}

// The pixels of the line from (x1, y1) to (x2, y2) that lie in `box`. Step i
// of n along the longer axis moves the other coordinate by the nearest whole
// part of i x its distance / n, halves away from the start. Only the steps
// whose longer-axis coordinate is in the box are walked, so a line of any
// length costs no more than the box is wide.
void Line(const Box& box, int64_t x1, int64_t y1, int64_t x2, int64_t y2, int bytes, uint16_t colour) {
    if (box.Empty()) return;
    const int64_t dx = x2 - x1, dy = y2 - y1;
    const bool alongX = std::llabs(dx) >= std::llabs(dy);
    const int64_t n = alongX ? std::llabs(dx) : std::llabs(dy);
    if (n == 0) return Pixel(box, x1, y1, bytes, colour);
    const int64_t major1 = alongX ? x1 : y1, minor1 = alongX ? y1 : x1;
    const int64_t majorStep = (alongX ? dx : dy) < 0 ? -1 : 1;
    const int64_t minorDistance = alongX ? dy : dx;
    const int64_t minorStep = minorDistance < 0 ? -1 : 1, rise = 2 * std::llabs(minorDistance);
    const int64_t low = alongX ? box.left : box.top, high = alongX ? box.right : box.bottom;
    const int64_t first = std::max<int64_t>(0, majorStep > 0 ? low - major1 : major1 - high);
    const int64_t last = std::min<int64_t>(n, majorStep > 0 ? high - major1 : major1 - low);
    if (first > last) return;
    // The minor coordinate and what is left over at the first step walked.
    const Wide at = static_cast<Wide>(n) + static_cast<Wide>(first) * rise;
    int64_t minor = minor1 + minorStep * static_cast<int64_t>(at / (2 * n));
    int64_t acc = static_cast<int64_t>(at % (2 * n));
    for (int64_t i = first; i <= last; ++i) {
        const int64_t major = major1 + majorStep * i;
        Pixel(box, alongX ? major : minor, alongX ? minor : major, bytes, colour);
        acc += rise;
        if (acc >= 2 * n) {
            minor += minorStep;
            acc -= 2 * n;
        }
    }
}

}  // namespace

void PutPixel(int x, int y, int index) { Pixel(TargetBox(1), x, y, 1, static_cast<uint16_t>(index)); }

void PutPixelRgb(int x, int y, int red, int green, int blue) {
    // Each component goes through its own scale even in an 8-bit mode, whose
    // scales read a byte as 3:3:2: the cube is then indexed with the small
    // 3:3:2 parts, as this member always has done.
    const PixelFormatRecord& f = PixelFormat;
    const uint16_t colour =
        CubeColour(red / std::max(1, f.redScale), green / std::max(1, f.greenScale), blue / std::max(1, f.blueScale));
    Pixel(TargetBox(ModeBytes()), x, y, ModeBytes(), colour);
}

void PutPixel565(int x, int y, int red, int green, int blue) {
    Pixel(TargetBox(ModeBytes()), x, y, ModeBytes(), CubeColour(red, green, blue));
}

void PutPixel565Clip(int x, int y, int red, int green, int blue) {
    Pixel(ClipBox(ModeBytes()), x, y, ModeBytes(), CubeColour(red, green, blue));
}

void FillScreen(int colour) { Fill(ScreenBox(1), 1, static_cast<uint16_t>(colour)); }

void FillScreen565(int red, int green, int blue) { Fill(ScreenBox(2), 2, CubeColour(red, green, blue)); }

void DrawLine(int x1, int y1, int x2, int y2, int index) {
    Line(TargetBox(1), x1, y1, x2, y2, 1, static_cast<uint16_t>(index));
}

void DrawLine565(int x1, int y1, int x2, int y2, int red, int green, int blue) {
    Line(TargetBox(ModeBytes()), x1, y1, x2, y2, ModeBytes(), CubeColour(red, green, blue));
}

void DrawLine565Clip(int x1, int y1, int x2, int y2, int red, int green, int blue) {
    Line(ClipBox(ModeBytes()), x1, y1, x2, y2, ModeBytes(), CubeColour(red, green, blue));
}

void DrawHLineClip(int x1, int y, int x2, int index) {
    Fill(Intersect(Ordered(x1, y, x2, y), ClipBox(1)), 1, static_cast<uint16_t>(index));
}

void DrawHLine565Clip(int x1, int y, int x2, int red, int green, int blue) {
    Fill(Intersect(Ordered(x1, y, x2, y), ClipBox(2)), 2, CubeColour(red, green, blue));
}

void DrawVLineClip(int x, int y1, int y2, int index) {
    Fill(Intersect(Ordered(x, y1, x, y2), ClipBox(1)), 1, static_cast<uint16_t>(index));
}

void DrawVLine565Clip(int x, int y1, int y2, int red, int green, int blue) {
    Fill(Intersect(Ordered(x, y1, x, y2), ClipBox(2)), 2, CubeColour(red, green, blue));
}
