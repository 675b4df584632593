#pragma once
// The screen states of the main loop.
#include <array>
#include <cstdint>

#include "ui/in_game_menu.h"     // ScreenSave
#include "world/record/stage.h"  // CurStage

namespace os {
class Surface;
}

enum MainState : int {
    ST_STAGE_START = 1,
    ST_GAME_LOGIC = 2,
    ST_GAME_DRAW = 3,
    ST_GAME_PRESENT = 4,
    ST_TITLE = 10,
    ST_TITLE_MENU = 11,
    ST_LOAD_MENU = 12,
    ST_SESSION_DIALOG = 20,
    ST_NETWORK = 21,
    ST_QUIT = 25,
    ST_OPENING_MOVIE = 30,
    ST_CAMPAIGN_MENU = 35,
    ST_BRIEFING = 45,
    ST_BRIEFING_WAIT = 50,
    ST_GAME_LOAD = 65,
    ST_GAME_SAVE = 70,
    ST_SETGAME_INIT = 95,
    ST_SETGAME = 100,
    ST_LOSE = 110,
    ST_WIN = 120,
    ST_LOGO_MOVIE = 130,
    ST_ENDING_PREP = 150,
    ST_ENDING_MOVIE = 160,
    ST_GAME_TYPE_MENU = 180,
    ST_SKIRMISH = 190,
    ST_FADE = 200,
    ST_STAFF_ROLL = 210,
    ST_RESULT_INIT = 220,
    ST_RESULT = 230,
};

extern int CurState;
extern int FadeNextState;
extern int TitleLoaded;
// The last stage of a campaign was won.
extern int CampaignFinished;
// ST_WIN or ST_LOSE: how the game that just ended went.
extern int LastResult;
// The sound slot of the briefing's spoken part, 0 when none.
extern int VoiceWave;

// Fade to `state`: the fade runs on the next pass.
void FadeTo(int state);
// One step of CurState.
void RunState();
// Lock, fill with colour 0, unlock; nothing when the lock fails.
void ClearSurface(os::Surface* surface);
// The in-game states: the window procedure queues mouse events only in these.
bool InGameState(int state);
