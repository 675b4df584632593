#include "app/states.h"

#include "app/game_frame.h"
#include "app/game_movies.h"
#include "os/message_box.h"
#include "platform/display.h"
#include "platform/draw.h"
#include "platform/fst_image.h"
#include "platform/music.h"
#include "platform/palette.h"
#include "platform/paths.h"
#include "platform/sound.h"
#include "platform/title_anim.h"
#include "ui/menu.h"

int CurState = ST_LOGO_MOVIE;
int FadeNextState = ST_TITLE;
int TitleLoaded = 0;
int CampaignFinished = 0;
std::array<uint8_t, ScreenSaveBytes> ScreenSave{};

namespace {

void EnterTitle() {
    CurStage = 0;
    SwitchToPalette(TitlePalette);
    if (!TitleLoaded) {
        if (!LoadAnimation(DataFile("ani\\ani.anm").c_str(), &TitleAnimation)) os::MessageBox("main:0000", "Error");
        if (!LoadFst(&ScreenImage, DataFile("fst\\title.fst").c_str())) os::MessageBox("main:0001", "Error");
        TitleLoaded = 1;
    }
    StartMenuMusic();
    CurState = ST_TITLE_MENU;
}

void FreeTitle() {
    if (!TitleLoaded) return;
    FreeAnimation(&TitleAnimation);
    FreeFst(&ScreenImage);
    TitleLoaded = 0;
}

void RunTitleMenu() {
    switch (TitleMenu()) {
        case 25: FadeTo(ST_QUIT); break;
        case 30:
            StopMusic();
            FreeTitle();
            ClearSurface(lpDDSPrimary.get());
            ReleaseDirectSound();
            CurState = ST_OPENING_MOVIE;
            break;
        default: break;  // the load, campaign and multiplayer screens are not there yet: stay
    }
}

// After a movie, which needed the sound device to itself.
void RecreateSound() {
    FreeEffects();
    InitDirectSound(MainWnd.get());
    LoadEffects();
}

// 256 rounds in one pass: the components reach 0 after at most 63.
void Fade() {
    for (int round = 0; round < 256; ++round) {
        for (uint8_t& c : CurPalette)
            if (c) --c;
        Apply6BitPalette(CurPalette);
    }
    ClearSurface(lpDDSPrimary.get());
    ClearSurface(lpDDSOff2.get());
    CurState = FadeNextState;
}

}  // namespace

void FadeTo(int state) {
    CurState = ST_FADE;
    FadeNextState = state;
}

void ClearSurface(os::Surface* surface) {
    if (!surface || !LockSurface(surface)) return;
    FillScreen(0);
    UnlockSurface(surface);
}

bool InGameState(int state) { return state == ST_GAME_LOGIC || state == ST_GAME_DRAW || state == ST_GAME_PRESENT; }

void RunState() {
    switch (CurState) {
        case ST_LOGO_MOVIE:
            if (PlayLogoMovie()) {
                CurState = ST_TITLE;
                RecreateSound();
            }
            break;
        case ST_TITLE: EnterTitle(); break;
        case ST_TITLE_MENU: RunTitleMenu(); break;
        case ST_OPENING_MOVIE:
            if (PlayOpeningMovie()) {
                CurState = ST_TITLE;
                RecreateSound();
                ClearSurface(lpDDSPrimary.get());
            }
            break;
        case ST_GAME_LOGIC:
            GameFrame(0);
            if (CurState == ST_GAME_LOGIC) CurState = ST_GAME_DRAW;
            break;
        case ST_GAME_DRAW:
            GameFrame(1);
            if (CurState == ST_GAME_DRAW) CurState = ST_GAME_PRESENT;
            break;
        case ST_GAME_PRESENT:
            GameFrame(2);
            if (CurState == ST_GAME_PRESENT) CurState = ST_GAME_LOGIC;
            break;
        case ST_FADE: Fade(); break;
        case ST_QUIT:
            if (MainWnd && !MainWnd->Destroyed()) os::PostMessage(MainWnd.get(), os::Msg::Close);
            break;
        default: break;
    }
}
