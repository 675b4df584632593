// Start-up, the main loop and shut-down: all made ready once, then a screen-state pass whenever no message waits.
#include <algorithm>
#include <cstdio>

#include "app/app_state.h"
#include "app/display_mode.h"
#include "app/main.h"
#include "app/states.h"
#include "app/window_icon.h"
#include "net/multi_session.h"
#include "os/clock.h"
#include "os/message_box.h"
#include "os/window.h"
#include "platform/colour_tables.h"
#include "platform/cursor.h"
#include "platform/device_context.h"
#include "platform/display.h"
#include "platform/fst_image.h"
#include "platform/music.h"
#include "platform/palette.h"
#include "platform/paths.h"
#include "platform/platform_state.h"
#include "platform/sound.h"
#include "platform/sprite_set.h"
#include "platform/text_table.h"
#include "ui/chat_line.h"
#include "ui/command_buttons.h"
#include "ui/ui_state.h"
#include "world/objects/kind_table.h"
#include "world/record/random.h"
#include "world/record/record_state.h"
#include "world/record/screen_layout.h"
#include "world/record/world.h"

int AppActive = 0;
int AppPaused = 0;
std::array<uint8_t, 768> FlashPalette{};

namespace {

// The front-end screens draw one picture a pass; without a bound they would
// spin the processor and run the title animation at whatever speed it allows.
constexpr uint32_t FrontEndPassMs = 16;

void PaceFrontEnd() {
    if (InGameState(CurState) || CurState == ST_FADE) return;
    uint32_t elapsed = os::TimeGetTime() - App.lastFrontEndPass;
    if (elapsed < FrontEndPassMs) os::SleepMs(FrontEndPassMs - elapsed);
    App.lastFrontEndPass = os::TimeGetTime();
}

}  // namespace

void PauseApp() { AppPaused = 1; }
void ResumeApp() { AppPaused = 0; }

int RestoreSurfaces() {
    if (lpDDSPrimary) lpDDSPrimary->Restore();
    if (lpDDSOff2) lpDDSOff2->Restore();
    return 1;
}

// Every step acts only on what still exists, so a second run does nothing.
void ShutdownApp() {
    CloseMulti();
    ReleaseDirectDraw();
    ReleaseDirectSound();
    CloseCdAudio();
    FreeFst(&PanelImage);
    FreeAllSprites();
    FreeFst(&ScreenImage);
}

int InitApp() {
    // Every folder's own state as at start-up, also when the program runs
    // twice in one process (the tests).
    ResetPlatformState();
    ResetRecordState();
    ResetUiState();
    ResetAppState();
    MainWnd = os::Window::Create({"QEL+", MainWndProc});
    if (!MainWnd) return 0;
    const auto icon = WindowIcon();
    MainWnd->SetIcon(icon, WindowIconSize, WindowIconSize);
    MainWnd->Show();
    SetImeNative(0);  // keys type their letters until the chat line opens
    ReadDataPaths();
    lpDD = os::Display::Create(MainWnd.get());
    EnumVideoModes();
    if (!SetVideoMode(1)) {
        os::MessageBox("46840", "42356");
        ShutdownApp();
        MainWnd->Destroy();
        return 0;
    }
    return 1;
}

void RunPass() {
    PaceFrontEnd();
    // Rate limits count game frames and positions are taken from the view's
    // centre.
    PlaySoundEvents(SoundContext{static_cast<int32_t>(World.frame), FrameRandom, World.viewX + ViewWidth / 2,
                                 World.viewY + ViewHeight / 2});
    RunState();
}

int WinMain() {
    if (auto why = os::UnseenWindowReason()) {
        std::fprintf(stderr, "%s\n", why->c_str());
        return 1;
    }
    if (!InitApp()) return 0;
    RestoreSurfaces();
    ClearSurface(lpDDSPrimary.get());
    CreateBackBuffer();
    LoadPanel();
    SpriteLoaded.fill(0);
    OpenCdAudio(MainWnd.get());
    InitDirectSound(MainWnd.get());
    InitKindTable();
    InitCommandButtons();  // copies prices out of the kind table
    FlashPalette.fill(255);
    LoadLanguage();
    LoadInterfaceSprites();
    if (!LoadPalette(DataFile("fnt1\\knight.pal").c_str(), GamePalette))
        os::MessageBox("메인 팔레트 화일을 불러올 수 없습니다.", "ERROR");
    BuildColorTables();
    BuildBlendTables();
    BuildBlendLevelTables();
    BuildShadeTable();
    if (!LoadPalette(DataFile("fst\\title.pal").c_str(), TitlePalette))
        os::MessageBox("타이틀 팔레트 화일을 불러올 수 없습니다.", "ERROR");
    lpDDPal = SetSurfacePalette(lpDD.get(), lpDDSPrimary.get(), GamePalette);
    if (!lpDDPal) os::MessageBox("2483904", "4234");
    std::copy(GamePalette.begin(), GamePalette.end(), CurPalette.begin());
    ClearSurface(lpDDSOff2.get());
    ClearSurface(lpDDSPrimary.get());
    LoadEffects();
    os::ShowCursor(false);
    CurState = ST_LOGO_MOVIE;

    os::WindowMessage msg;
    for (;;) {
        PollCdAudio();
        if (os::PeekMessage(msg, false)) {
            if (!os::GetMessage(msg)) break;
            os::DispatchMessage(msg);
            continue;
        }
        if (AppActive && !AppPaused) {
            RunPass();
        } else {
            os::WaitMessage();
        }
    }
    ReleaseGameFonts();
    MainWnd.reset();
    return static_cast<int>(msg.wParam);
}
