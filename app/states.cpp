// The main loop's screen state machine: each state's pass, from the logo movie to the staff roll, and the fade.
#include "app/states.h"

#include <cstdlib>

#include "app/app_state.h"
#include "app/display_mode.h"
#include "app/game_frame.h"
#include "app/game_movies.h"
#include "app/save_states.h"
#include "net/multi_session.h"
#include "os/clock.h"
#include "os/message_box.h"
#include "os/messages.h"
#include "os/window.h"
#include "platform/display.h"
#include "platform/draw.h"
#include "platform/fst_image.h"
#include "platform/mouse_queue.h"
#include "platform/music.h"
#include "platform/palette.h"
#include "platform/paths.h"
#include "platform/sound.h"
#include "platform/title_anim.h"
#include "ui/briefing.h"
#include "ui/lobby.h"
#include "ui/result_screen.h"
#include "ui/session_dialog.h"
#include "ui/setup_screen.h"
#include "ui/staff_roll.h"
#include "world/game/stage_start.h"
#include "world/map/weather.h"
#include "world/record/game_setup.h"
#include "world/record/net_game.h"
#include "world/record/screen_layout.h"

int CurState = ST_LOGO_MOVIE;
int FadeNextState = ST_TITLE;
int TitleLoaded = 0;
int CampaignFinished = 0;
int LastResult = 0;
int VoiceWave = 0;

namespace {

// The victory and defeat pictures stay at least this long, so that a key
// still held from the game does not skip them.
constexpr int32_t ResultHoldMs = 2000;

void EnterTitle() {
    CurStage = 0;
    GameSetup = {};
    NetGame = 0;
    SkirmishGame = 0;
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
    switch (App.titleMenu()) {
        case 20: CurState = ST_GAME_TYPE_MENU; break;
        case 25: FadeTo(ST_QUIT); break;
        case 30:
            StopMusic();
            FreeTitle();
            ClearSurface(lpDDSPrimary.get());
            ReleaseDirectSound();
            CurState = ST_OPENING_MOVIE;
            break;
        case 35: CurState = ST_CAMPAIGN_MENU; break;
        case 12: EnterLoadMenu(); break;
        default: break;
    }
}

void RunCampaignMenu() {
    switch (App.campaignMenu()) {
        case 13: FadeTo(ST_BRIEFING); break;
        case 40: CurState = ST_TITLE; break;
        default: break;
    }
}

void RunGameTypeMenu() {
    switch (App.gameTypeMenu()) {
        case 0: FadeTo(ST_SKIRMISH); break;
        case 2: CurState = ST_TITLE; break;
        case 1: FadeTo(ST_NETWORK); break;
        default: break;
    }
}

void RunSessionDialog() {
    const int result = StartMulti();
    if (result < 0) return;
    NetGame = result == 1 ? 1 : 0;
    CurState = result == 1 ? ST_SETGAME_INIT : ST_TITLE;
}

void RunSetGame() {
    switch (SetGameMenu()) {
        case 1:
            if (NetGame == 1 && SetupEditor == 1) LobbyStart();
            FreeFst(&ScreenImage);
            FadeTo(ST_STAGE_START);
            break;
        case 2:
            if (NetGame == 1) CloseMulti();
            NetGame = 0;
            SkirmishGame = 0;
            FreeFst(&ScreenImage);
            FadeTo(ST_TITLE);
            break;
        default: break;
    }
}

void EnterBriefing() {
    ClearSurface(lpDDSPrimary.get());
    SwitchToPalette(TitlePalette);
    StopMusic();
    FreeTitle();
    FreeFst(&ScreenImage);
    if (CurStage <= 13) {
        if (!LoadFst(&ScreenImage, DataFile("fst\\brief1.fst").c_str())) os::MessageBox("43958985", "543252");
    } else if (!LoadFst(&ScreenImage, DataFile("fst\\brief2.fst").c_str())) {
        os::MessageBox("4324872", "59068");
    }
    SetBriefing();
    StartBriefingSound(CurStage, VoiceWave);
    CurState = ST_BRIEFING_WAIT;
}

void RunBriefing() {
    if (ShowBriefing() != 1) return;
    FreeBriefing();
    StopAllWaves();
    ReleaseWave(VoiceWave);
    VoiceWave = 0;
    if (MusicPlaying) {
        ReleaseWave(MusicWave);
        MusicWave = 0;
        MusicPlaying = 0;
    }
    FreeFst(&ScreenImage);
    FadeTo(ST_STAGE_START);
}

void RunStageStart() {
    // Every machine of a network game runs at 640 x 480 with the panel.
    if (NetGame == 1) {
        ScreenLayout = 2;
        GameVideoMode = 1;
    }
    if (GameVideoMode != 1) ChangeVideoMode(GameVideoMode, ModeChangeBy::StageStart);
    FreeFst(&ScreenImage);
    StopMusic();
    if (TitleLoaded) {
        FreeAnimation(&TitleAnimation);
        SwitchToPalette(GamePalette);
        TitleLoaded = 0;
    }
    if (!StartStage()) {
        // Its box has been shown; a game on what is left of the last map
        // must not start.
        ResetVideoMode();
        FadeTo(ST_TITLE);
        return;
    }
    if (NetGame == 1) BeginNetworkGame();
    LoadPanel();
    SetScreenLayout(ScreenLayout);
    if (CdMusicOn == 1) PlayGameMusic();
    // The fade left the screen black: the day clock brings the palette in on
    // the first frame, darkened to the hour.
    AppliedDarkness = DarknessNotApplied;
    CurState = ST_GAME_LOGIC;
}

// The left button counts whether the window saw it or the poll does.
bool LeaveResultKeyDown() {
    using os::GetAsyncKeyState;
    return GetAsyncKeyState(os::vk::Space) || GetAsyncKeyState(os::vk::Return) || GetAsyncKeyState(os::vk::Escape) ||
           GetAsyncKeyState(os::vk::LButton) || MouseDown;
}

void RunResultPicture(int& wave, int result) {
    const int32_t shown = static_cast<int32_t>(os::TimeGetTime() - ResultTime);
    if (std::abs(shown) < ResultHoldMs || !LeaveResultKeyDown()) return;
    if (wave != 0) {
        StopAllWaves();
        ReleaseWave(wave);
        wave = 0;
    }
    ResetVideoMode();
    FreeFst(&ScreenImage);
    LastResult = result;
    FadeTo(ST_RESULT_INIT);
}

// Where leaving the result screen leads.
void RouteResult() {
    if (CurStage == 0) {
        FadeTo(ST_TITLE);
    } else if (LastResult == ST_WIN && CampaignFinished == 1) {
        CampaignFinished = 0;
        FadeTo(ST_ENDING_PREP);
    } else {
        // The next stage after a victory (the game moved CurStage on), the
        // same one again after a defeat.
        FadeTo(ST_BRIEFING);
    }
}

// After a movie, which needed the sound device to itself.
void RecreateSound() {
    FreeEffects();
    InitDirectSound(MainWnd.get());
    LoadEffects();
}

// The campaign's ending movie, which needs the sound device to itself,
// then the staff roll with the team song.
void RunEndingMovie() {
    if (!PlayEndingMovie(World.campaignNation)) return;
    CurState = ST_STAFF_ROLL;
    RecreateSound();
    ClearSurface(lpDDSPrimary.get());
    InitStaffRoll();
    SwitchToPalette(GamePalette);
    if (!LoadFst(&ScreenImage, DataFile("fst\\staff.fst").c_str())) os::MessageBox("main:0051", "Error");
    StartStaffRollMusic();
}

void RunStaffRoll() {
    if (StaffRoll() != 1) return;
    StopMusic();
    FreeFst(&ScreenImage);
    FadeTo(ST_TITLE);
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

void RunGamePhase(int state, int phase, int next) {
    GameFrame(phase);
    // A frame that changed the state has the last word.
    if (CurState == state) CurState = next;
}

void Step() {
    switch (CurState) {
        case ST_LOGO_MOVIE:
            if (PlayLogoMovie()) {
                CurState = ST_TITLE;
                RecreateSound();
            }
            break;
        case ST_TITLE: EnterTitle(); break;
        case ST_TITLE_MENU: RunTitleMenu(); break;
        case ST_LOAD_MENU: RunLoadMenu(); break;
        case ST_GAME_LOAD: RunGameLoad(); break;
        case ST_GAME_SAVE: RunGameSave(); break;
        case ST_CAMPAIGN_MENU: RunCampaignMenu(); break;
        case ST_GAME_TYPE_MENU: RunGameTypeMenu(); break;
        case ST_SKIRMISH:
            SkirmishGame = 1;
            CurState = ST_SETGAME_INIT;
            break;
        case ST_SETGAME_INIT:
            InitSetGame();
            TitleLoaded = 0;  // the set-up screen freed the title picture for its own
            CurState = ST_SETGAME;
            break;
        case ST_NETWORK:
            ClearSurface(lpDDSPrimary.get());
            StopMusic();
            CurState = ST_SESSION_DIALOG;
            break;
        case ST_SESSION_DIALOG: RunSessionDialog(); break;
        case ST_SETGAME: RunSetGame(); break;
        case ST_BRIEFING: EnterBriefing(); break;
        case ST_BRIEFING_WAIT: RunBriefing(); break;
        case ST_STAGE_START: RunStageStart(); break;
        case ST_OPENING_MOVIE:
            if (PlayOpeningMovie()) {
                CurState = ST_TITLE;
                RecreateSound();
                ClearSurface(lpDDSPrimary.get());
            }
            break;
        case ST_GAME_LOGIC: RunGamePhase(ST_GAME_LOGIC, 0, ST_GAME_DRAW); break;
        case ST_GAME_DRAW: RunGamePhase(ST_GAME_DRAW, 1, ST_GAME_PRESENT); break;
        case ST_GAME_PRESENT: RunGamePhase(ST_GAME_PRESENT, 2, ST_GAME_LOGIC); break;
        case ST_WIN: RunResultPicture(WinWave, ST_WIN); break;
        case ST_LOSE: RunResultPicture(LoseWave, ST_LOSE); break;
        case ST_RESULT_INIT:
            InitResult();
            CurState = ST_RESULT;
            break;
        case ST_RESULT:
            if (ShowResult(World.gameStats) >= 0) RouteResult();
            break;
        case ST_ENDING_PREP:
            ReleaseDirectSound();
            CurState = ST_ENDING_MOVIE;
            break;
        case ST_ENDING_MOVIE: RunEndingMovie(); break;
        case ST_STAFF_ROLL: RunStaffRoll(); break;
        case ST_FADE: Fade(); break;
        case ST_QUIT:
            if (MainWnd && !MainWnd->Destroyed()) os::PostMessage(MainWnd.get(), os::Msg::Close);
            break;
        default: break;
    }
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
    Step();
    // A press and its release between two passes count once this step has
    // seen the press; so does a tap of a key the waits poll.
    MouseButtonSeen();
    os::KeyTapsSeen();
}
