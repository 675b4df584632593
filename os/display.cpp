// The display, its surfaces and palette over memory buffers: lock, blit, flip, and showing through the colour table.
#include "os/display.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "os/presenter.h"
#include "os/window.h"

namespace os {
namespace {

// Keeps pictures in plain byte buffers and hands the primary surface to a presenter when it may
// have changed. Unlock, BltFast, Flip, SetPalette and new palette entries all end in
// Surface::Changed, which reaches Display::Present only from a primary surface still tied to its
// display. A palette holds its colours as given, as packed ARGB and, on request, as the pair table
// that ConvertIndexedRows reads. Display, primary surface and palette point at one another without
// owning, so each destructor clears the pointers held to it.
uint32_t Argb(const PaletteEntry& e) {
    return 0xFF000000u | (uint32_t{e.red} << 16) | (uint32_t{e.green} << 8) | e.blue;
}

}  // namespace

// ---- Palette ----

Palette::Palette(std::span<const PaletteEntry, 256> entries) { SetEntries(0, entries); }

Palette::~Palette() {
    if (attachedTo_) attachedTo_->palette_ = nullptr;
}

void Palette::SetEntries(int first, std::span<const PaletteEntry> entries) {
    if (first < 0 || first >= 256) return;
    // Entries past the table's end are dropped: 10 entries from first = 250 give a count of 6.
    size_t count = std::min(entries.size(), static_cast<size_t>(256 - first));
    for (size_t i = 0; i < count; ++i) {
        entries_[first + i] = entries[i];
        table_[first + i] = Argb(entries[i]);
    }
    pairsStale_ = true;
    // There is no hardware palette: the picture changes only when shown again.
    if (attachedTo_) attachedTo_->Changed();
}

const std::vector<uint64_t>& Palette::ColourPairs() const {
    // A rebuild writes 65536 entries, so it waits until the pairs are asked for; changes made
    // between two requests cost one rebuild.
    if (pairsStale_) BuildColourPairs(table_, pairs_);
    pairsStale_ = false;
    return pairs_;
}

void Palette::GetEntries(int first, std::span<PaletteEntry> out) const {
    if (first < 0 || first >= 256) return;
    size_t count = std::min(out.size(), static_cast<size_t>(256 - first));
    std::copy_n(entries_.begin() + first, count, out.begin());
}

// ---- Surface ----

Surface::Surface(Display* display, int width, int height, int bitsPerPixel, bool primary, int pitch)
    : display_(display),
      width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      bitsPerPixel_(bitsPerPixel),
      pitch_(pitch > 0 ? pitch : width_ * (bitsPerPixel / 8)),
      primary_(primary),
      pixels_(static_cast<size_t>(pitch_) * height_) {}

Surface::~Surface() {
    // Without this, the palette's next SetEntries would call Changed on a destroyed surface.
    if (palette_) palette_->attachedTo_ = nullptr;
    if (display_) display_->Detach(this);
}

ColourMasks Surface::Masks() const {
    if (bitsPerPixel_ != 16) return {};
    return {0xF800, 0x07E0, 0x001F};
}

SurfaceStatus Surface::Lock(SurfaceView& out) {
    SurfaceStatus status = LockStatus();
    if (status != SurfaceStatus::Ok) return status;
    locked_ = true;
    // The view points into the surface's own buffer, which Flip exchanges; a view taken before a
    // flip addresses the back buffer after it.
    out = {pixels_.data(), pitch_, width_, height_};
    return SurfaceStatus::Ok;
}

void Surface::Unlock() {
    locked_ = false;
    Changed();
}

SurfaceStatus Surface::Restore() { return SurfaceStatus::Ok; }

SurfaceStatus Surface::BltFast(int x, int y, Surface& source, const Rect* sourceRect) {
    if (source.bitsPerPixel_ != bitsPerPixel_) return SurfaceStatus::Failed;
    Rect from = sourceRect ? *sourceRect : Rect{0, 0, source.width_, source.height_};
    from.left = std::max(from.left, 0);
    from.top = std::max(from.top, 0);
    from.right = std::min(from.right, source.width_);
    from.bottom = std::min(from.bottom, source.height_);
    // Cut the parts that would land off this surface.
    if (x < 0) from.left -= x, x = 0;
    if (y < 0) from.top -= y, y = 0;
    // With width_ 640, x = 600 and a source span of 0 to 100, right becomes 40. An x beyond the
    // width puts right below left, and the test that follows then copies nothing.
    from.right = std::min(from.right, from.left + (width_ - x));
    from.bottom = std::min(from.bottom, from.top + (height_ - y));
    if (from.right > from.left && from.bottom > from.top) {
        int bytes = bitsPerPixel_ / 8;
        size_t rowBytes = static_cast<size_t>(from.right - from.left) * bytes;
        if (&source != this && rowBytes == static_cast<size_t>(pitch_) &&
            rowBytes == static_cast<size_t>(source.pitch_)) {
            // Whole rows both sides with nothing between them: one copy.
            std::memmove(pixels_.data() + static_cast<size_t>(y) * pitch_,
                         source.pixels_.data() + static_cast<size_t>(from.top) * source.pitch_,
                         static_cast<size_t>(from.bottom - from.top) * rowBytes);
        } else {
            for (int row = from.top; row < from.bottom; ++row) {
                const uint8_t* src =
                    source.pixels_.data() + static_cast<size_t>(row) * source.pitch_ + from.left * bytes;
                uint8_t* dst = pixels_.data() + static_cast<size_t>(y + row - from.top) * pitch_ + x * bytes;
                std::memmove(dst, src, rowBytes);
            }
        }
    }
    // Reached even when clipping left nothing to copy, so a primary surface is presented again
    // then too.
    Changed();
    return SurfaceStatus::Ok;
}

SurfaceStatus Surface::Flip() {
    if (!primary_ || !backBuffer_) return SurfaceStatus::Failed;
    // The buffers change places without a copy, which relies on both having the same size and
    // depth. The back buffer then holds the picture shown before, not a copy of the new one.
    std::swap(pixels_, backBuffer_->pixels_);
    Changed();
    return SurfaceStatus::Ok;
}

void Surface::SetColorKey(uint8_t low, uint8_t high) {
    hasColorKey_ = true;
    colorKeyLow_ = low;
    colorKeyHigh_ = high;
}

SurfaceStatus Surface::SetPalette(Palette* palette) {
    if (palette_) palette_->attachedTo_ = nullptr;
    // A palette belongs to one surface at a time: giving A's palette to B leaves A with none. Null
    // just detaches.
    if (palette && palette->attachedTo_) palette->attachedTo_->palette_ = nullptr;
    palette_ = palette;
    if (palette_) palette_->attachedTo_ = this;
    Changed();
    return SurfaceStatus::Ok;
}

void Surface::Changed() {
    if (primary_ && display_) display_->Present();
}

// ---- Display ----

std::unique_ptr<Display> Display::Create(Window* window) {
    std::unique_ptr<Presenter> presenter;
    if (window && !window->Headless()) presenter = CreateSdlPresenter(*window);
    if (!presenter) presenter = CreateNullPresenter();
    return std::unique_ptr<Display>(new Display(std::move(presenter)));
}

Display::Display(std::unique_ptr<Presenter> presenter) : presenter_(std::move(presenter)) {}

Display::~Display() {
    if (primary_) primary_->display_ = nullptr;
}

bool Display::SetDisplayMode(int width, int height, int bitsPerPixel) {
    if (bitsPerPixel != 8 && bitsPerPixel != 16) return false;
    DisplayMode mode{width, height, bitsPerPixel};
    auto modes = EnumDisplayModes();
    if (std::find(modes.begin(), modes.end(), mode) == modes.end()) return false;
    if (!presenter_->SetMode(mode)) return false;
    // Stored only once the presenter has accepted it, so a refusal keeps the old mode. Surfaces
    // take their size or depth from it when created; existing ones do not change.
    mode_ = mode;
    return true;
}

void Display::RestoreDisplayMode() { presenter_->Restore(); }

DisplayMode Display::DesktopMode() const { return presenter_->Desktop(); }

std::vector<DisplayMode> Display::EnumDisplayModes() const {
    std::vector<DisplayMode> modes;
    for (int bits : {8, 16})
        for (auto [w, h] : {std::pair{640, 480}, {800, 600}, {1024, 768}}) modes.push_back({w, h, bits});
    return modes;
}

std::unique_ptr<Surface> Display::CreatePrimarySurface(int backBuffers) {
    auto primary = std::make_unique<Surface>(this, mode_.width, mode_.height, mode_.bitsPerPixel, true);
    if (backBuffers > 0)
        primary->backBuffer_ = std::make_unique<Surface>(nullptr, mode_.width, mode_.height, mode_.bitsPerPixel, false);
    // An earlier primary that is still alive loses its display, so drawing on it no longer
    // presents anything.
    if (primary_) primary_->display_ = nullptr;
    primary_ = primary.get();
    return primary;
}

std::unique_ptr<Surface> Display::CreateSurface(int width, int height) {
    if (width <= 0 || height <= 0 || width > 8192 || height > 8192) return nullptr;
    return std::make_unique<Surface>(nullptr, width, height, mode_.bitsPerPixel, false);
}

std::unique_ptr<Palette> Display::CreatePalette(std::span<const PaletteEntry, 256> entries) {
    return std::make_unique<Palette>(entries);
}

void Display::Present() {
    if (!primary_) return;
    ++presentCount_;
    // The palette can be null for an 8-bit surface too, while none is attached.
    presenter_->Present(*primary_, primary_->bitsPerPixel_ == 8 ? primary_->palette_ : nullptr);
}

void Display::Detach(Surface* surface) {
    if (primary_ == surface) primary_ = nullptr;
}

void BuildColourPairs(const std::array<uint32_t, 256>& table, std::vector<uint64_t>& pairs) {
    pairs.resize(65536);
    for (int second = 0; second < 256; ++second) {
        uint64_t high = uint64_t{table[second]} << 32;
        // The index is two neighbouring pixels read as one little-endian number: bytes 5 then 7
        // give 0x0705, whose entry has table[5] in the low half and table[7] in the high half.
        for (int first = 0; first < 256; ++first) pairs[(second << 8) | first] = high | table[first];
    }
}

void ConvertIndexedRows(const uint8_t* src, int srcPitch, int width, int height, const std::vector<uint64_t>& pairs,
                        uint32_t* dst, int dstPitch) {
    static_assert(std::endian::native == std::endian::little, "pairs are stored low pixel first");
    if (pairs.size() != 65536) return;
    const uint64_t* p = pairs.data();
    for (int y = 0; y < height; ++y) {
        const uint8_t* s = src + static_cast<ptrdiff_t>(y) * srcPitch;
        // dstPitch counts 32-bit pixels, whereas srcPitch counts bytes.
        uint32_t* d = dst + static_cast<ptrdiff_t>(y) * dstPitch;
        int x = 0;
        // Eight pixels take four lookups. A width of 13 makes one such pass and leaves five pixels
        // to the loop below, so nothing is read past the row's width.
        for (; x + 8 <= width; x += 8) {
            uint64_t eight;
            std::memcpy(&eight, s + x, 8);
            uint64_t two[4] = {p[eight & 0xFFFF], p[(eight >> 16) & 0xFFFF], p[(eight >> 32) & 0xFFFF], p[eight >> 48]};
            std::memcpy(d + x, two, sizeof two);
        }
        // A lone index below 256 is a pair whose second pixel is 0; the cast keeps the low half,
        // the colour of s[x].
        for (; x < width; ++x) d[x] = static_cast<uint32_t>(p[s[x]]);
    }
}

}  // namespace os
