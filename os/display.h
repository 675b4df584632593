#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "os/surface_view.h"

namespace os {

class Window;
class Display;
class Surface;
class Presenter;

struct DisplayMode {
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;
    bool operator==(const DisplayMode&) const = default;
};

// What a surface operation answers. The values are the codes shown to the
// player in failure boxes.
enum class SurfaceStatus : uint32_t {
    Ok = 0,
    Lost = 0x887601C2,
    Busy = 0x887601AE,
    StillDrawing = 0x8876021C,
    Failed = 0x80004005,
};

// Where red, green and blue lie in a pixel; all zero for palette indexes.
struct ColourMasks {
    uint32_t red = 0;
    uint32_t green = 0;
    uint32_t blue = 0;
};

// Left and top inclusive, right and bottom exclusive.
struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// 256 entries; a change shows at once on the primary it is attached to.
class Palette {
  public:
    explicit Palette(std::span<const PaletteEntry, 256> entries);
    ~Palette();
    Palette(const Palette&) = delete;
    Palette& operator=(const Palette&) = delete;

    void SetEntries(int first, std::span<const PaletteEntry> entries);
    void GetEntries(int first, std::span<PaletteEntry> out) const;
    std::span<const PaletteEntry, 256> Entries() const { return entries_; }
    // Each entry as 0xAARRGGBB, opaque: what the presenter writes per pixel.
    const std::array<uint32_t, 256>& ColourTable() const { return table_; }
    // The same for two pixels at once, built when first asked for after a change.
    const std::vector<uint64_t>& ColourPairs() const;

  private:
    friend class Surface;
    Surface* attachedTo_ = nullptr;
    std::array<PaletteEntry, 256> entries_{};
    std::array<uint32_t, 256> table_{};
    mutable std::vector<uint64_t> pairs_;
    mutable bool pairsStale_ = true;
};

// A surface is a memory buffer that keeps its pixels for as long as it lives.
// Unlocking the primary, copying onto it and flipping it show it at once.
class Surface {
  public:
    // pitch 0 means width x bytes per pixel.
    Surface(Display* display, int width, int height, int bitsPerPixel, bool primary, int pitch = 0);
    virtual ~Surface();
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    int Width() const { return width_; }
    int Height() const { return height_; }
    int BitsPerPixel() const { return bitsPerPixel_; }
    int Pitch() const { return pitch_; }
    bool IsPrimary() const { return primary_; }
    // 5:6:5 at 16 bits, as the display shows them.
    ColourMasks Masks() const;

    SurfaceStatus Lock(SurfaceView& out);
    void Unlock();
    bool IsLocked() const { return locked_; }
    virtual SurfaceStatus Restore();

    // Copies `source` (the whole of it, or `sourceRect`) with its top-left
    // corner at (x, y), clipped to both surfaces. Same depth only.
    SurfaceStatus BltFast(int x, int y, Surface& source, const Rect* sourceRect = nullptr);

    // A primary made with a back buffer shows the back buffer's pixels.
    Surface* BackBuffer() { return backBuffer_.get(); }
    SurfaceStatus Flip();

    void SetColorKey(uint8_t low, uint8_t high);
    bool HasColorKey() const { return hasColorKey_; }
    uint8_t ColorKeyLow() const { return colorKeyLow_; }
    uint8_t ColorKeyHigh() const { return colorKeyHigh_; }

    SurfaceStatus SetPalette(Palette* palette);
    Palette* GetPalette() const { return palette_; }

    std::span<const uint8_t> Pixels() const { return pixels_; }
    std::span<uint8_t> Pixels() { return pixels_; }

  protected:
    // What the next lock attempt answers; tests make surfaces that are lost,
    // busy or broken.
    virtual SurfaceStatus LockStatus() { return SurfaceStatus::Ok; }

  private:
    friend class Display;
    friend class Palette;
    void Changed();

    Display* display_;
    int width_;
    int height_;
    int bitsPerPixel_;
    int pitch_;
    bool primary_;
    bool locked_ = false;
    bool hasColorKey_ = false;
    uint8_t colorKeyLow_ = 0;
    uint8_t colorKeyHigh_ = 0;
    Palette* palette_ = nullptr;
    std::vector<uint8_t> pixels_;
    std::unique_ptr<Surface> backBuffer_;
};

// The display: the mode, the surfaces and the palette of one window. Without a
// real window everything works in memory and nothing is shown.
class Display {
  public:
    static std::unique_ptr<Display> Create(Window* window);
    virtual ~Display();
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    virtual bool SetDisplayMode(int width, int height, int bitsPerPixel);
    // Back to the desktop: full screen is left.
    virtual void RestoreDisplayMode();
    DisplayMode CurrentMode() const { return mode_; }
    DisplayMode DesktopMode() const;

    // 640x480, 800x600 and 1024x768, each at 8 and 16 bits: scaling makes
    // every one of them possible on any screen.
    virtual std::vector<DisplayMode> EnumDisplayModes() const;

    // The primary has the size and depth of the current mode.
    virtual std::unique_ptr<Surface> CreatePrimarySurface(int backBuffers = 0);
    virtual std::unique_ptr<Surface> CreateSurface(int width, int height);
    virtual std::unique_ptr<Palette> CreatePalette(std::span<const PaletteEntry, 256> entries);

    // Shows the primary now: through its palette at 8 bits, as 5:6:5 at 16.
    void Present();
    uint32_t PresentCount() const { return presentCount_; }

  protected:
    explicit Display(std::unique_ptr<Presenter> presenter);

  private:
    friend class Surface;
    friend class Palette;
    void Detach(Surface* surface);

    std::unique_ptr<Presenter> presenter_;
    DisplayMode mode_{640, 480, 8};
    Surface* primary_ = nullptr;
    uint32_t presentCount_ = 0;
};

// Entry (second << 8) | first holds the 32-bit pixels of two neighbouring
// palette indexes, first in the low half: one read converts two pixels.
void BuildColourPairs(const std::array<uint32_t, 256>& table, std::vector<uint64_t>& pairs);

// Converts rows of palette indexes into 32-bit pixels through a pair table.
// dstPitch is in pixels.
void ConvertIndexedRows(const uint8_t* src, int srcPitch, int width, int height, const std::vector<uint64_t>& pairs,
                        uint32_t* dst, int dstPitch);

}  // namespace os
