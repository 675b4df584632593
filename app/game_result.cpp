// The end of a won or lost game: the objects go, the result picture shows
// over the darkened last frame, and the campaign moves on.
#include <string>

#include "app/game_frame.h"
#include "app/states.h"
#include "kinds/shots/effects.h"
#include "net/multi_session.h"
#include "os/clock.h"
#include "os/message_box.h"
#include "platform/display.h"
#include "platform/draw.h"
#include "platform/fst_image.h"
#include "platform/music.h"
#include "platform/paths.h"
#include "platform/sound.h"
#include "platform/sprite_set.h"
#include "world/map/deco.h"
#include "world/objects/char_factory.h"
#include "world/objects/char_table.h"
#include "world/record/net_game.h"
#include "world/record/stage.h"
#include "world/record/world.h"

// ShowGameResult runs once a game is decided: it empties the world, composes the result picture in
// the off-screen surface, copies it to the primary, then sets CurState so that later passes run
// the result state. Failures along the way only raise message boxes, so the state change and the
// closing of the session happen regardless. The wave slots outlive the call because the sound is
// still playing when it returns.
int WinWave = 0;
int LoseWave = 0;

namespace {

struct ResultScreen {
    const char* picture;
    const char* sound;
    const char* soundError;
    const char* lockText;  // the boxes of a picture that cannot be drawn
    const char* lockCaption;
    const char* missingText;  // nullptr: a missing picture is not reported
    const char* missingCaption;
};

constexpr ResultScreen Victory[2] = {
    {"fst\\win1.fst", "effect\\win.wav", "effect load error:win", "523498", "9082316", "29457395", "412374"},
    {"fst\\win2.fst", "effect\\win.wav", "effect load error:win", "523498", "9082316", "29457395", "412374"},
};
constexpr ResultScreen Defeat{
    "fst\\lose.fst", "effect\\lose.wav", "effect load error:lose", "259804", "52304985", nullptr, nullptr};

// Indexes Victory, so it must stay 0 or 1; a player number outside the table gives 0.
int LocalNation() {
    const int local = World.localPlayer;
    return local >= 0 && local < PlayerCount && Stage.players[local].nation == 1 ? 1 : 0;
}

// Either early return leaves the off-screen surface undarkened, and the caller then shows the last
// frame as it was.
void ShowPicture(const ResultScreen& screen) {
    if (!LoadFst(&ScreenImage, DataFile(screen.picture).c_str())) {
        if (screen.missingText) os::MessageBox(screen.missingText, screen.missingCaption);
        return;
    }
    if (!LockSurface(lpDDSOff2.get())) {
        os::MessageBox(screen.lockText, screen.lockCaption);
        return;
    }
    DarkenSurface();
    // Centred: a 400 x 300 picture on a 640 x 480 screen starts at (120, 90).
    const int width = ScreenImage.header.width;
    const int height = ScreenImage.header.height;
    PutImageClip((ScreenWidth - width) / 2, (ScreenHeight - height) / 2, width, height, ScreenImage.pixels);
    UnlockSurface(lpDDSOff2.get());
}

// The last stage of each campaign leads back to its first.
void AdvanceCampaign() {
    // Stage 0 belongs to no campaign and stays 0. Otherwise 5 becomes 6, while 13 wraps to 1 and
    // 20 to 14.
    if (CurStage == 0) return;
    if (CurStage == 13) {
        CurStage = 1;
        CampaignFinished = 1;
    } else if (CurStage == 20) {
        CurStage = 14;
        CampaignFinished = 1;
    } else {
        ++CurStage;
    }
}

}  // namespace

void ShowGameResult(int result) {
    const bool won = result == 1;
    StopCdAudio();
    // Keeps the notice of this stop from starting the track again.
    SkipCdNotify = 1;
    FreeAllChars();
    DeleteAllDecos();
    DeleteAllProjectiles();
    DeleteAllEffects();
    FreeGameSprites();
    FreeFieldSprites();
    const ResultScreen& screen = won ? Victory[LocalNation()] : Defeat;
    ShowPicture(screen);
    if (lpDDSPrimary && lpDDSOff2) lpDDSPrimary->BltFast(0, 0, *lpDDSOff2);
    // A defeat leaves CurStage alone, so the same stage is still the current one.
    if (won) AdvanceCampaign();
    ResultTime = os::TimeGetTime();
    CurState = won ? ST_WIN : ST_LOSE;
    int& wave = won ? WinWave : LoseWave;
    wave = LoadWave(DataFile(screen.sound));
    // Slot 0 means the sound did not load; the result state is entered without it.
    if (wave == 0) {
        os::MessageBox(screen.soundError, "Error");
    } else {
        PlayWave(wave, 0);
    }
    // A network game's session closes with it.
    CloseMulti();
    NetGame = 0;
}
