// The three game fonts, made for the run, and text drawn on a surface locked for as long as its context lives.
#include "platform/device_context.h"

#include <array>

#include "platform/palette.h"

namespace {

// Indexed by the GameFont value, so a new enumerator needs a larger array too. Entries are null
// before CreateGameFonts and after ReleaseGameFonts.
std::array<std::unique_ptr<os::Font>, 3> fonts;

const os::Font* FontOf(GameFont font) { return fonts[static_cast<size_t>(font)].get(); }

}  // namespace

bool CreateGameFonts() {
    fonts[static_cast<size_t>(GameFont::Normal13)] = os::Font::Create(13, false);
    fonts[static_cast<size_t>(GameFont::Bold14)] = os::Font::Create(14, true);
    fonts[static_cast<size_t>(GameFont::Bold15)] = os::Font::Create(15, true);
    // Checked only after all three were tried: one missing font gives false, but the others stay
    // usable.
    for (const auto& f : fonts)
        if (!f) return false;
    return true;
}

void ReleaseGameFonts() {
    for (auto& f : fonts) f.reset();
}

SurfaceDC::SurfaceDC(os::Surface* surface) {
    // On each refusal surface_ stays null, so the destructor does not undo a lock that belongs to
    // someone else.
    if (!surface || surface->IsLocked() || surface->BitsPerPixel() != 8) return;
    if (surface->Lock(view_) != os::SurfaceStatus::Ok) return;
    surface_ = surface;
}

SurfaceDC::~SurfaceDC() {
    if (surface_) surface_->Unlock();
}

void SurfaceDC::TextOut(int x, int y, std::string_view cp949) {
    const os::Font* font = FontOf(font_);
    if (!surface_ || !font) return;
    // The palette index is looked up on each call, so text follows the entries in force at that
    // moment.
    os::TextOut(view_, *font, x, y, cp949, os::NearestPaletteIndex(PalEntries, colour_));
}

os::TextSize SurfaceDC::TextExtent(std::string_view cp949) const {
    const os::Font* font = FontOf(font_);
    if (!font) return {};
    return os::GetTextExtent(*font, cp949);
}
