// The player's palette members: files, the screen palette and its entries.
#include "movie/player_palette.h"

#include <algorithm>
#include <cstdio>

#include "movie/player_colours.h"
#include "os/data_file.h"
#include "platform/display.h"

// SetAllPalette fills whole entries, flags included, while ApplyPalette changes only the colours.
// The flags stay zero until SetAllPalette has run, so it belongs first.
std::array<os::PaletteEntry, 256> PalEntries{};

int LoadPalette(const char* path, std::span<uint8_t, 768> buffer) {
    os::FileHandle file = os::OpenDataFile(path ? path : "", "rb");
    if (!file) return 0;
    // Cleared only once the file is open, so a failed open leaves the caller's buffer as it was.
    // The read's length is not checked: an empty file still answers 1.
    std::fill(buffer.begin(), buffer.end(), uint8_t{0});
    std::fread(buffer.data(), 1, buffer.size(), file.get());
    return 1;
}

std::unique_ptr<os::Palette> SetAllPalette(os::Display* display, std::span<const uint8_t, 768> palette) {
    for (int i = 0; i < 256; ++i)
        PalEntries[i] = {palette[3 * i], palette[3 * i + 1], palette[3 * i + 2], PC_NOCOLLAPSE};
    // The entries are already stored by now, even without a display to make a palette for.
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
    // A null surface counts as a failed attachment: it is reported, but the caller still receives
    // and owns the palette.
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
    // Without a screen palette only PalEntries changes, and the answer is still 1.
    if (lpDDPal) lpDDPal->SetEntries(0, PalEntries);
    return 1;
}
