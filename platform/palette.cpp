// The palettes: .pal files read, the screen palette set at 6 or 8 bits, the switch to the dialog palette and back.
#include "platform/palette.h"

#include <algorithm>

#include "os/data_file.h"
#include "platform/display.h"
#include "platform/draw.h"

// Palettes are kept as 768 bytes of 6-bit components and widened to 8 bits on their way into
// PalEntries, the table the palette object is made and refreshed from. SetAllPalette fills the
// table and creates the object; later changes go through Apply6BitPalette and ApplyPalette, which
// rewrite the colours in place. SwitchToPalette also records its palette in CurPalette, while the
// dialog and game switches leave CurPalette as it was.
Palette6 GamePalette{};
Palette6 TitlePalette{};
Palette6 SysColorPalette{};
std::array<os::PaletteEntry, 256> PalEntries{};
std::unique_ptr<os::Palette> lpDDPal;
Palette6 CurPalette{};

namespace {

// This desktop keeps no static colours in the palette, so the dialog palette
// is the palette as given.
constexpr int SystemStaticColours = 0;

}  // namespace

void ReadPaletteBytes(std::span<const uint8_t> bytes, std::span<uint8_t, 768> buffer) {
    // Components index the blend tables: nothing above 6 bits may get in.
    std::fill(buffer.begin(), buffer.end(), uint8_t{0});
    // A short file fills only the front: 300 bytes set entries 0 to 99. Bytes past 768 are
    // ignored.
    size_t count = std::min(bytes.size(), buffer.size());
    for (size_t i = 0; i < count; ++i) buffer[i] = std::min<uint8_t>(bytes[i], 63);
}

int LoadPalette(const char* path, std::span<uint8_t, 768> buffer) {
    os::FileHandle file = os::OpenDataFile(path ? path : "", "rb");
    // Here `buffer` keeps what it held; once the file is open the result is 1, however few bytes
    // are read.
    if (!file) return 0;
    std::array<uint8_t, 768> bytes{};
    size_t got = std::fread(bytes.data(), 1, bytes.size(), file.get());
    ReadPaletteBytes(std::span(bytes).first(got), buffer);
    return 1;
}

Palette6 MergeStaticColours(std::span<const uint8_t, 768> palette, std::span<const os::PaletteEntry, 256> system,
                            int staticColours) {
    Palette6 merged;
    std::copy(palette.begin(), palette.end(), merged.begin());
    int n = std::clamp(staticColours, 0, 256);
    auto take = [&](int i) {
        // 255 >> 2 is 63, so any 8-bit component lands in the 6-bit range.
        merged[3 * i] = static_cast<uint8_t>(system[i].red >> 2);
        merged[3 * i + 1] = static_cast<uint8_t>(system[i].green >> 2);
        merged[3 * i + 2] = static_cast<uint8_t>(system[i].blue >> 2);
    };
    for (int i = 0; i < n / 2; ++i) take(i);
    for (int i = 256 - n; i < 256; ++i) take(i);
    return merged;
}

std::unique_ptr<os::Palette> SetAllPalette(os::Display* display, std::span<const uint8_t, 768> palette) {
    static constexpr std::array<os::PaletteEntry, 256> noSystemEntries{};
    // With a count of 0 no system entry is read, and SysColorPalette becomes a plain copy of
    // `palette`.
    SysColorPalette = MergeStaticColours(palette, noSystemEntries, SystemStaticColours);
    // 63 << 2 is 252, the brightest component this gives. The flags byte set here stays, because
    // ApplyPalette rewrites only the three colours.
    for (int i = 0; i < 256; ++i)
        PalEntries[i] = {static_cast<uint8_t>(palette[3 * i] << 2), static_cast<uint8_t>(palette[3 * i + 1] << 2),
                         static_cast<uint8_t>(palette[3 * i + 2] << 2), PC_NOCOLLAPSE};
    if (!display) return nullptr;
    return display->CreatePalette(PalEntries);
}

std::unique_ptr<os::Palette> SetSurfacePalette(os::Display* display, os::Surface* surface,
                                               std::span<const uint8_t, 768> palette) {
    std::unique_ptr<os::Palette> created = SetAllPalette(display, palette);
    if (!created) {
        ErrorBoxF("SetAllPalette()", "%s", "팔레트를 설정할 수 없습니다.");
        return nullptr;
    }
    // A failed attach is reported, but the palette is still returned; the caller owns it either
    // way.
    if (!surface || surface->SetPalette(created.get()) != os::SurfaceStatus::Ok)
        ErrorBoxF("SetPalette()", "%s", "SetPalette()가 제대로 작동하지 않습니다.");
    return created;
}

int ApplyPalette(std::span<const uint8_t, 768> rgb) {
    for (int i = 0; i < 256; ++i) {
        PalEntries[i].red = rgb[3 * i];
        PalEntries[i].green = rgb[3 * i + 1];
        PalEntries[i].blue = rgb[3 * i + 2];
    }
    // Without a palette object only the table changes, and the result is still 1.
    if (lpDDPal) lpDDPal->SetEntries(0, PalEntries);
    return 1;
}

int Apply6BitPalette(std::span<const uint8_t, 768> palette) {
    std::array<uint8_t, 768> rgb;
    // Components must not exceed 63: 64 * 4 is 256, which the cast turns into 0.
    for (size_t i = 0; i < rgb.size(); ++i) rgb[i] = static_cast<uint8_t>(palette[i] * 4);
    return ApplyPalette(rgb);
}

void SwitchToPalette(std::span<const uint8_t, 768> palette) {
    Apply6BitPalette(palette);
    std::copy(palette.begin(), palette.end(), CurPalette.begin());
}

int SetDialogPalette() {
    // Filling before the palette change keeps the old picture from showing in the dialog's
    // colours. If the lock fails, the palette is switched all the same.
    if (LockSurface(lpDDSPrimary.get())) {
        FillScreen(0);
        UnlockSurface(lpDDSPrimary.get());
    }
    return Apply6BitPalette(SysColorPalette);
}

int SetGamePalette() { return Apply6BitPalette(GamePalette); }
