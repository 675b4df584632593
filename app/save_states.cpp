// The saved-game screen states: the title's load screen, the in-game save and load screens, what a load resets.
#include "app/save_states.h"

#include <optional>

#include "app/app_state.h"
#include "app/display_mode.h"
#include "app/states.h"
#include "os/message_box.h"
#include "os/messages.h"
#include "platform/display.h"
#include "platform/fst_image.h"
#include "platform/mouse_queue.h"
#include "platform/music.h"
#include "platform/palette.h"
#include "platform/paths.h"
#include "platform/sound.h"
#include "platform/sprite_set.h"
#include "platform/title_anim.h"
#include "ui/in_game_menu.h"
#include "ui/save_slot_menu.h"
#include "ui/setup_screen.h"
#include "ui/ui_state.h"
#include "world/game/save_game.h"
#include "world/map/terrain.h"
#include "world/map/weather.h"
#include "world/record/frame_input.h"
#include "world/record/screen_layout.h"

namespace {

// A slot the screen may act on: 0-6, and for a load one that holds a save.
bool UsableSlot(int slot, bool load) {
    if (slot < 0 || slot >= SaveSlotCount) return false;
    return !load || SaveHeaders[slot].nation != -1;
}

void LoadSaveImage() {
    if (!LoadFst(&SaveImage, DataFile("fst\\save.fst").c_str())) os::MessageBox("Main:0123", "Error");
}

// What a load does not bring back: the interface's pointer state, the
// panel of the loaded side, the kind of game, and the palette of the loaded
// hour.
void AfterLoad() {
    LoadPanel();
    Ui.hoverChar = 0;
    Ui.tooltipShown = 0;
    Ui.miniMapOrderPending = 0;
    Ui.dragAnchorX = Ui.dragAnchorY = 0;
    for (int& side : Ui.dragBox) side = 0;
    DragActive = 0;
    SkirmishGame = CurStage == 0 ? 1 : 0;
    AppliedDarkness = DarknessNotApplied;
    ClearMouseQueue();
}

// The slot chosen in the in-game load or save menu, or none when Esc or
// Cancel closed it and play goes on; the save menu's Cancel also drops the
// clicks queued while it was open.
std::optional<int> ChosenGameSlot(bool dropClicks) {
    if (os::GetAsyncKeyState(os::vk::Escape)) {
        FreeFst(&SaveImage);
        CurState = ST_GAME_LOGIC;
        return std::nullopt;
    }
    const int slot = App.saveSlotMenu();
    if (slot == -2) {
        CurState = ST_GAME_LOGIC;
        if (dropClicks) ClearMouseQueue();
        FreeFst(&SaveImage);
        return std::nullopt;
    }
    return slot;
}

}  // namespace

void EnterLoadMenu() {
    ClearSurface(lpDDSPrimary.get());
    ClearSurface(lpDDSOff2.get());
    ScreenSave.fill(0);
    SwitchToPalette(GamePalette);
    LoadSaveImage();
    ReadSaveHeaders();
    CurState = ST_LOAD_MENU;
}

void RunLoadMenu() {
    const int slot = App.saveSlotMenu();
    if (slot == -2) {
        ClearSurface(lpDDSPrimary.get());
        SwitchToPalette(TitlePalette);
        FreeFst(&SaveImage);
        CurState = ST_TITLE_MENU;
        return;
    }
    // A refused file has shown its box; the screen stays and nothing else
    // has changed.
    if (!UsableSlot(slot, true) || LoadGame(slot, LoadFrom::Title) == 0) return;
    FreeFst(&SaveImage);
    StopMusic();
    if (TitleLoaded) {
        FreeAnimation(&TitleAnimation);
        FreeFst(&ScreenImage);
        TitleLoaded = 0;
    }
    ClearSurface(lpDDSPrimary.get());
    ClearSurface(lpDDSOff2.get());
    FreeFieldSprites();
    LoadMapTile();
    LoadAllSprites();
    SetScreenLayout(ScreenLayout);
    if (CdMusicOn == 1) PlayGameMusic();
    AfterLoad();
    CurState = ST_GAME_LOGIC;
}

void RunGameLoad() {
    const std::optional<int> slot = ChosenGameSlot(false);
    if (!slot) return;
    // The running game goes only once the file was found sound.
    if (!UsableSlot(*slot, true) || LoadGame(*slot, LoadFrom::Game) == 0) return;
    FreeFst(&SaveImage);
    ClearSurface(lpDDSPrimary.get());
    FreeFieldSprites();
    LoadMapTile();
    AfterLoad();
    CurState = ST_GAME_LOGIC;
}

void RunGameSave() {
    const std::optional<int> slot = ChosenGameSlot(true);
    if (!slot || !UsableSlot(*slot, false)) return;
    FreeFst(&SaveImage);
    // A failed save has shown its box; only a save that is on the disk is
    // announced as done.
    if (SaveGame(*slot) == 1) PlayEffect(EF_VOICE_SAVEDONE, SoundVolume, 0, 0);
    ClearMouseQueue();
    CurState = ST_GAME_LOGIC;
}

void OpenSaveSlots(int state) {
    ClearMouseQueue();
    CurState = state;
    PlayEffect(state == ST_GAME_SAVE ? EF_VOICE_SAVE : EF_VOICE_LOAD, SoundVolume, 0, 0);
    ReadSaveHeaders();
    LoadSaveImage();
}
