#pragma once
// True-colour pictures shown over the primary without its palette: movies
// play in a rectangle of the screen whatever the display's depth.
#include <cstdint>
#include <span>
#include <vector>

#include "os/display.h"

namespace os {

struct RgbFrame {
    std::vector<uint32_t> argb;  // 0xAARRGGBB, rows packed
    int width = 0;
    int height = 0;
    Rect target;  // in the mode's pixels; the picture is scaled to fill it
};

// Shows `argb` (width x height) scaled into `target` and keeps it on top of
// every later present of the display until it is cleared, so a present of the
// primary never draws over a playing movie. A picture smaller than its size
// says, or an empty target, is ignored.
void PresentRgbFrame(Display& display, std::span<const uint32_t> argb, int width, int height, Rect target);

// Takes the picture off `display`; the next present shows the primary alone.
// Only compares the pointer, so a display already gone is fine.
void ClearRgbFrame(const Display* display);

// What is shown over `display`, or null.
const RgbFrame* ShownRgbFrame(const Display& display);

}  // namespace os
