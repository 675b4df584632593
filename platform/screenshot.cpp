// Screenshots: the primary encoded as an 8-bit run-length PCX with its palette, under the next number of the run.
#include "platform/screenshot.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/display.h"
#include "platform/palette.h"
#include "platform/platform_state.h"

namespace {

// SaveScreenshot copies the locked primary into a buffer without row padding and passes it to
// SavePcx with a header from ScreenshotHeader. SavePcx fetches the palette, lets EncodePcx build
// the whole file in memory and only then touches the disk. The picture size travels in hDpi and
// vDpi, so these must agree with the pixel buffer.
constexpr int MaxRun = 63;
constexpr uint8_t RunCode = 192;
constexpr uint8_t PaletteMarker = 12;

// Copies the value's bytes as they lie in memory, so T must have no padding or pointers, and its
// fields go out in the machine's byte order.
template <class T>
void Append(std::vector<uint8_t>& out, const T& value) {
    const auto* p = reinterpret_cast<const uint8_t*>(&value);
    out.insert(out.end(), p, p + sizeof value);
}

}  // namespace

void ReadScreenPalette(std::span<os::PaletteEntry, 256> out) {
    // Before the screen palette exists the game's copy of it is all there is.
    if (lpDDPal)
        lpDDPal->GetEntries(0, out);
    else
        std::copy(PalEntries.begin(), PalEntries.end(), out.begin());
}

void WritePcxRun(int count, uint8_t value, std::vector<uint8_t>& out) {
    // A byte of 192 or more reads as a count, so even a single such pixel needs one: 200 once
    // becomes 193, 200, and 5 three times becomes 195, 5. `count` must stay within 1 to 63, since
    // 192 + 64 no longer fits a byte.
    if (count > 1 || value >= RunCode) out.push_back(static_cast<uint8_t>(RunCode + count));
    out.push_back(value);
}

void EncodePcxRow(std::span<const uint8_t> row, std::vector<uint8_t>& out) {
    size_t i = 0;
    while (i < row.size()) {
        const uint8_t value = row[i];
        // Longer runs are split: 100 equal pixels become runs of 63 and 37. The size test stands
        // before the read of row[i + count], which would otherwise pass the row's end.
        int count = 1;
        while (i + static_cast<size_t>(count) < row.size() && count < MaxRun && row[i + count] == value) ++count;
        WritePcxRun(count, value, out);
        i += static_cast<size_t>(count);
    }
}

PcxHeader ScreenshotHeader(int width, int height) {
    PcxHeader h{};
    // Sizes above 32767 do not fit: 40000 becomes -25536, which EncodePcx refuses.
    const auto w = static_cast<int16_t>(width);
    const auto ht = static_cast<int16_t>(height);
    h.xMax = static_cast<int16_t>(width - 1);
    h.yMax = static_cast<int16_t>(height - 1);
    h.hDpi = w;
    h.vDpi = ht;
    h.bytesPerLine = w;
    h.hScreenSize = w;
    h.vScreenSize = ht;
    return h;
}

std::vector<uint8_t> EncodePcx(const PcxHeader& header, std::span<const uint8_t> pixels,
                               std::span<const os::PaletteEntry, 256> palette) {
    const int width = header.hDpi;
    const int height = header.vDpi;
    if (width <= 0 || height <= 0) return {};
    const size_t rowBytes = static_cast<size_t>(width);
    // Only whole rows count: 1000 bytes at width 640 make one row. Dividing also avoids a product
    // that could overflow.
    if (pixels.size() / rowBytes < static_cast<size_t>(height)) return {};

    PcxHeader h = header;
    h.manufacturer = 10;
    h.version = 5;
    h.encoding = 1;
    h.bitsPerPixel = 8;
    h.xMin = 0;
    h.yMin = 0;
    std::fill(std::begin(h.colourMap), std::end(h.colourMap), uint8_t{0});
    h.reserved = 0;
    h.planes = 1;
    h.paletteInfo = 0;
    std::fill(std::begin(h.filler), std::end(h.filler), uint8_t{0});

    std::vector<uint8_t> out;
    // The 769 is the marker and 256 * 3 palette bytes. This is no upper limit, since unlike
    // neighbours of 192 or more take two bytes each.
    out.reserve(sizeof h + pixels.size() + 769);
    Append(out, h);
    for (int y = 0; y < height; ++y) EncodePcxRow(pixels.subspan(static_cast<size_t>(y) * rowBytes, rowBytes), out);
    out.push_back(PaletteMarker);
    for (const os::PaletteEntry& e : palette) {
        out.push_back(e.red);
        out.push_back(e.green);
        out.push_back(e.blue);
    }
    return out;
}

int SavePcx(const PcxHeader& header, std::span<const uint8_t> pixels, const char* path) {
    if (!path || !*path) return 0;
    std::array<os::PaletteEntry, 256> palette{};
    ReadScreenPalette(palette);
    const std::vector<uint8_t> bytes = EncodePcx(header, pixels, palette);
    // A refused picture ends here, before any file is created.
    if (bytes.empty()) return 0;

    const std::string temporary = std::string(path) + ".tmp";
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file) return 0;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // `ok` stands last so that the flush, and the close after it, run even when the write came up
    // short.
    ok = std::fflush(file) == 0 && ok;
    ok = std::fclose(file) == 0 && ok;
    if (ok && std::rename(temporary.c_str(), path) == 0) return 1;
    std::remove(temporary.c_str());
    return 0;
}

std::string NextScreenshotName() {
    char name[32];
    std::snprintf(name, sizeof name, "%05d.pcx", Platform.screenshotCounter);
    ++Platform.screenshotCounter;
    return name;
}

void SaveScreenshot() {
    if (!lpDDSPrimary || ScreenWidth <= 0 || ScreenHeight <= 0) return;
    // Zeroed, so any part the surface does not cover is index 0.
    std::vector<uint8_t> pixels(static_cast<size_t>(ScreenWidth) * static_cast<size_t>(ScreenHeight), 0);
    // A failed lock returns before NextScreenshotName, so it uses up no number; a failed save
    // does.
    if (!LockSurface(lpDDSPrimary.get())) return;
    // A mode change can leave the size globals ahead of the surface: copy no
    // more than the surface has.
    const int rows = std::min(ScreenHeight, ScreenLockHeight);
    const int columns = std::min(ScreenWidth, LockedSurfaceWidth());
    // Source rows lie ScreenPitch bytes apart and target rows ScreenWidth, hence a copy for each
    // row. The `columns` test keeps a negative count from becoming a huge size_t.
    for (int y = 0; y < rows && columns > 0; ++y)
        std::memcpy(pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(ScreenWidth),
                    ScreenBits + static_cast<ptrdiff_t>(y) * ScreenPitch, static_cast<size_t>(columns));
    // Unlocked before encoding and writing, so the surface is not held during the file work.
    UnlockSurface(lpDDSPrimary.get());
    SavePcx(ScreenshotHeader(ScreenWidth, ScreenHeight), pixels, NextScreenshotName().c_str());
}
