#pragma once
// Text on a surface, as the game writes it: one of the three game fonts, a
// GDI colour shown as the nearest entry of the current palette, always on a
// transparent background. The texts are CP949 bytes.
#include <memory>
#include <string_view>

#include "os/display.h"
#include "os/gdi_text.h"

enum class GameFont {
    Normal13,  // tooltips, the debug overlay
    Bold14,    // version text, briefing, slot screen, staff roll, result screen, clock
    Bold15,    // button labels, in-game texts, set-up screen, map list, widgets
};

// Made when the window is created, kept for the run. False when no face
// covering Hangul is installed; texts then draw nothing.
bool CreateGameFonts();
void ReleaseGameFonts();

// A device context on a surface: the surface is locked for as long as it
// lives. Like the platform's, it cannot be had on a surface that is locked.
class SurfaceDC {
  public:
    explicit SurfaceDC(os::Surface* surface);
    ~SurfaceDC();
    SurfaceDC(const SurfaceDC&) = delete;
    SurfaceDC& operator=(const SurfaceDC&) = delete;

    bool Valid() const { return surface_ != nullptr; }
    void SelectFont(GameFont font) { font_ = font; }
    void SetTextColor(os::ColorRef colour) { colour_ = colour; }
    void TextOut(int x, int y, std::string_view cp949);
    os::TextSize TextExtent(std::string_view cp949) const;

  private:
    os::Surface* surface_ = nullptr;
    os::SurfaceView view_{};
    GameFont font_ = GameFont::Bold15;
    os::ColorRef colour_ = 0;
};
