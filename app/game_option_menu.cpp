// The in-game menu's choices carried out: back to the title, quit, replay from the briefing, options, save, load.
#include "app/game_option_menu.h"

#include "app/display_mode.h"
#include "app/main.h"
#include "app/save_states.h"
#include "app/states.h"
#include "kinds/shots/effects.h"
#include "net/multi_session.h"
#include "platform/display.h"
#include "platform/fst_image.h"
#include "platform/mouse_queue.h"
#include "platform/music.h"
#include "platform/sound.h"
#include "platform/sprite_set.h"
#include "ui/in_game_menu.h"
#include "ui/options_dialog.h"
#include "ui/setup_screen.h"
#include "ui/ui_state.h"
#include "world/map/deco.h"
#include "world/objects/char_table.h"
#include "world/record/net_game.h"
#include "world/record/stage.h"

namespace {

void StopGameMusic() {
    StopCdAudio();
    SkipCdNotify = 1;  // the notice of this stop must not start the track again
}

void FreeGameObjects() {
    FreeAllChars();
    DeleteAllDecos();
    DeleteAllEffects();
}

void CloseMenu() {
    InGameMenuOpen = 0;
    ClearMouseQueue();
}

int BackToTitle() {
    StopGameMusic();
    ClearSurface(lpDDSPrimary.get());
    ResetVideoMode();
    FreeGameObjects();
    FreeGameSprites();
    CloseMenu();
    CurState = ST_TITLE;
    CloseMulti();
    NetGame = 0;
    SkirmishGame = 0;
    return 1;
}

int QuitGame() {
    CloseMulti();
    NetGame = 0;
    StopGameMusic();
    FreeGameObjects();
    CloseMenu();
    FadeTo(ST_QUIT);
    return 1;
}

int ReplayFromBriefing() {
    StopGameMusic();
    FreeGameObjects();
    FreeGameSprites();
    ResetVideoMode();
    FreeFst(&ScreenImage);
    ClearSurface(lpDDSPrimary.get());
    ClearSurface(lpDDSOff2.get());
    CloseMenu();
    CurState = ST_BRIEFING;
    return 1;
}

void OpenOptions() {
    Ui.options = CurrentOptionValues();
    OptionsOpen = 1;
    LoadOptionImage();
}

// The dialog closed with OK or Cancel: back to the game with the volume of
// the settings, whatever the gauge last played at.
void CloseOptions() {
    InGameMenuOpen = 0;
    OptionsOpen = 0;
    ClearMouseQueue();
    SetAllWaveVolume(SoundVolume);
    FreeOptionImage();
}

}  // namespace

int GameOptionMenu() {
    if (InGameMenuOpen == 0) return 0;
    const bool network = NetGame == 1;
    const int stay = network ? 0 : 2;
    if (OptionsOpen == 1) {
        if (OptionDialog() == 0) CloseOptions();
        return stay;
    }
    const int clicked = InGameMenu(InGameMenuOpen);
    switch (clicked) {
        case 10: return BackToTitle();
        case 25: return QuitGame();
        case 140:
            // Every machine would have to go back with it; and a set-up
            // game (also one loaded from a save) has no briefing.
            if (network || SkirmishGame == 1 || CurStage == 0) return stay;
            return ReplayFromBriefing();
        case 170: OpenOptions(); return stay;
        case 55:
        case 60:
            // Every machine would have to save or load with it.
            if (network) return 0;
            InGameMenuOpen = 0;
            OpenSaveSlots(clicked == 55 ? ST_GAME_SAVE : ST_GAME_LOAD);
            return 1;
        default: return stay;  // nothing chosen yet
    }
}
