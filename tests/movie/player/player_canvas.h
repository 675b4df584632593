#pragma once
// A small locked drawing target for the player's drawing members: a surface
// whose rows are 4 pixels longer than it is wide, filled with a sentinel, and
// the plain per-pixel pictures the tests compare it with.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "movie/player_colours.h"
#include "os/display.h"
#include "platform/display.h"
#include "tests/movie/player/player_fakes.h"

namespace player_testing {

// 0xEE at one byte a pixel, 0xEEEE at two.
inline uint16_t SentinelOf(int bytesPerPixel) { return bytesPerPixel == 2 ? 0xEEEE : 0xEE; }

class Canvas {
  public:
    static constexpr int Gap = 4;

    // Also the screen, in the mode's depth.
    Canvas(int width, int height, int bytesPerPixel = 1)
        : bytes_(bytesPerPixel),
          surface_(nullptr, width, height, 8 * bytesPerPixel, false, (width + Gap) * bytesPerPixel) {
        ScreenWidth = width;
        ScreenHeight = height;
        ScreenBitsPerPixel = 8 * bytesPerPixel;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width + Gap; ++x) Set(x, y, SentinelOf(bytes_));
        locked_ = LockSurface(&surface_) == 1;
    }
    ~Canvas() {
        if (locked_) UnlockSurface(&surface_);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    bool Locked() const { return locked_; }
    int Width() const { return surface_.Width(); }
    int Height() const { return surface_.Height(); }

    // Any column up to the end of the row's pitch.
    uint16_t At(int x, int y) const {
        uint16_t v = 0;
        std::memcpy(&v, surface_.Pixels().data() + Offset(x, y), static_cast<size_t>(bytes_));
        return v;
    }
    void Set(int x, int y, uint16_t v) {
        std::memcpy(surface_.Pixels().data() + Offset(x, y), &v, static_cast<size_t>(bytes_));
    }

    // The width x height pixels, row after row.
    std::vector<uint16_t> Pixels() const {
        std::vector<uint16_t> out;
        for (int y = 0; y < Height(); ++y)
            for (int x = 0; x < Width(); ++x) out.push_back(At(x, y));
        return out;
    }
    void Fill(const std::function<uint16_t(int, int)>& value) {
        for (int y = 0; y < Height(); ++y)
            for (int x = 0; x < Width(); ++x) Set(x, y, value(x, y));
    }

    // The pixels between the end of each row and the next row's start still
    // hold the sentinel.
    bool GapUntouched() const {
        for (int y = 0; y < Height(); ++y)
            for (int x = Width(); x < Width() + Gap; ++x)
                if (At(x, y) != SentinelOf(bytes_)) return false;
        return true;
    }

    // Row strings: '.' sentinel, '0'-'9' those values, 'k' the key 254, '?'
    // any other.
    std::vector<std::string> Picture() const {
        std::vector<std::string> rows;
        for (int y = 0; y < Height(); ++y) {
            std::string row;
            for (int x = 0; x < Width(); ++x) {
                const uint16_t v = At(x, y);
                row += v == SentinelOf(bytes_) ? '.' : v < 10 ? static_cast<char>('0' + v) : v == 254 ? 'k' : '?';
            }
            rows.push_back(row);
        }
        return rows;
    }

  private:
    size_t Offset(int x, int y) const {
        return static_cast<size_t>(y) * static_cast<size_t>(surface_.Pitch()) + static_cast<size_t>(x * bytes_);
    }

    int bytes_;
    os::Surface surface_;
    bool locked_ = false;
};

// An inclusive box of pixels.
struct PixelBox {
    int left, top, right, bottom;
    bool Holds(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};

// The canvas `c` as the test expects it: each pixel is want(x, y, before),
// which gives `before` for a pixel that stays.
inline std::vector<uint16_t> Expected(const Canvas& c, const std::function<uint16_t(int, int, uint16_t)>& want) {
    std::vector<uint16_t> out;
    for (int y = 0; y < c.Height(); ++y)
        for (int x = 0; x < c.Width(); ++x) out.push_back(want(x, y, c.At(x, y)));
    return out;
}

// Where two pictures of a canvas `width` wide first differ, for messages.
inline std::string FirstDifference(const std::vector<uint16_t>& got, const std::vector<uint16_t>& want, int width) {
    for (size_t i = 0; i < got.size() && i < want.size(); ++i)
        if (got[i] != want[i])
            return "at " + std::to_string(i % width) + "," + std::to_string(i / width) + ": got " +
                   std::to_string(got[i]) + ", want " + std::to_string(want[i]);
    return got.size() == want.size() ? "none" : "sizes differ";
}

// Every cube entry different, and different in its low byte from its
// neighbours, so that a wrong component or a wrong depth shows.
inline void FillCube() {
    for (int i = 0; i < ColourCubeSize; ++i) ColourCube[i] = static_cast<uint16_t>(i * 40503u + 17u);
}

// One drawing on a canvas of `bytes` a pixel, and what it must leave there.
struct DrawCase {
    const char* name;
    int bytes;
    std::function<void()> draw;
    std::function<uint16_t(int x, int y, uint16_t before)> want;
};

// Each case drawn on a fresh width x height canvas holding a gradient, with
// `clip` as the clip: the canvas comes out as the case wants, its rows' gaps
// untouched.
inline void DrawCases(const std::vector<DrawCase>& cases, int width, int height, PixelBox clip) {
    for (const DrawCase& c : cases) {
        ResetPlayer();
        FillCube();
        Canvas canvas(width, height, c.bytes);
        ASSERT_TRUE(canvas.Locked());
        canvas.Fill([](int x, int y) { return static_cast<uint16_t>(x * 3 + y * 5 + 100); });
        ClipRect = {clip.left, clip.top, clip.right, clip.bottom};
        const std::vector<uint16_t> want = Expected(canvas, c.want);
        c.draw();
        EXPECT_EQ(canvas.Pixels(), want) << c.name << ": " << FirstDifference(canvas.Pixels(), want, width);
        EXPECT_TRUE(canvas.GapUntouched()) << c.name;
    }
}

}  // namespace player_testing
