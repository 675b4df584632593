// The screen-sized buffers and the nation's panel picture, and changing the display mode while a game runs.
#include "app/display_mode.h"

#include <array>
#include <new>
#include <string>

#include "app/states.h"
#include "os/clock.h"
#include "os/message_box.h"
#include "platform/display.h"
#include "platform/fst_image.h"
#include "platform/palette.h"
#include "platform/paths.h"
#include "world/record/screen_layout.h"
#include "world/record/stage.h"
#include "world/record/world.h"

namespace {

// A changed mode takes the monitor a moment; drawing at once would be lost.
constexpr uint32_t ModeSettleMs = 1000;

struct PanelMode {
    int height;
    const char* wrongHeight;
};
constexpr std::array<PanelMode, 3> PanelModes{{
    {480, "1423533112"},
    {600, "1533432"},
    {768, "1535223133112"},
}};

bool ByKey(ModeChangeBy by) {
    return by == ModeChangeBy::KeyF9 || by == ModeChangeBy::KeyF10 || by == ModeChangeBy::KeyF11;
}

const char* NoPanelText(ModeChangeBy by) {
    switch (by) {
        case ModeChangeBy::StageStart: return "45332";
        case ModeChangeBy::KeyF9: return "4532";
        case ModeChangeBy::KeyF10: return "156532";
        case ModeChangeBy::KeyF11: return "1534232";
        case ModeChangeBy::Reset: break;
    }
    return "1532";
}

// 1 for the first nation's panels, 2 for the second's. A player number that
// is not in the table has no nation; the first nation's panel stands in.
int PanelNation() {
    const int32_t player = World.localPlayer;
    if (player < 0 || player >= PlayerCount) return 1;
    return Stage.players[player].nation == 0 ? 1 : 2;
}

}  // namespace

int CreateBackBuffer() {
    if (!CreateOffScreen(lpDDSOff2, ScreenWidth, ScreenHeight, 0)) os::MessageBox("904567", "3268");
    if (PanelImage.pixels.empty()) {
        try {
            PanelImage.pixels.assign(static_cast<size_t>(PanelWidth) * static_cast<size_t>(ScreenHeight), 0);
        } catch (const std::bad_alloc&) {
            os::MessageBox("1531232", "Error");
            return 0;
        }
        PanelImage.header.height = ScreenHeight;
    }
    return 1;
}

int LoadPanel() {
    if (VideoMode < 1 || VideoMode > static_cast<int>(PanelModes.size())) return 0;
    const PanelMode& mode = PanelModes[static_cast<size_t>(VideoMode - 1)];
    const std::string name = "fst\\pannel" + std::to_string(PanelNation()) + std::to_string(VideoMode) + ".fst";
    const int loaded = LoadFstInto(&PanelImage, DataFile(name).c_str());
    if (PanelImage.header.height != mode.height) os::MessageBox(mode.wrongHeight, "Error");
    return loaded;
}

int RebuildDisplay() {
    lpDDPal = SetSurfacePalette(lpDD.get(), lpDDSPrimary.get(), GamePalette);
    Apply6BitPalette(CurPalette);
    if (CreateBackBuffer()) {
        LoadPanel();
    } else {
        os::MessageBox("6578 error", "error");
    }
    return 1;
}

int ChangeVideoMode(int mode, ModeChangeBy by) {
    const bool byKey = ByKey(by);
    if (byKey) {
        ClearSurface(lpDDSPrimary.get());
        GameVideoMode = mode;
    }
    const int previous = VideoMode;
    lpDDPal.reset();
    lpDDSPrimary.reset();
    if (PanelImage.pixels.empty()) os::MessageBox(NoPanelText(by), "Error");
    FreeFst(&PanelImage);
    // Without a primary surface nothing could be shown again, so a refused
    // mode falls back to the one that worked a moment ago.
    if (!SetVideoMode(mode) && mode != previous && SetVideoMode(previous) && byKey) GameVideoMode = previous;
    SetScreenLayout(ScreenLayout);
    if (byKey) os::SleepMs(ModeSettleMs);
    RebuildDisplay();
    return VideoMode == mode && lpDDSPrimary ? 1 : 0;
}

void DisplayModeKeys(bool f9, bool f10, bool f11) {
    if (f9 && VideoMode != 1) ChangeVideoMode(1, ModeChangeBy::KeyF9);
    if (f10 && VideoMode != 2 && HasVideoMode(800, 600, 8)) ChangeVideoMode(2, ModeChangeBy::KeyF10);
    if (f11 && VideoMode != 3 && HasVideoMode(1024, 768, 8)) ChangeVideoMode(3, ModeChangeBy::KeyF11);
}

void ResetVideoMode() {
    if (VideoMode != 1) ChangeVideoMode(1, ModeChangeBy::Reset);
}
