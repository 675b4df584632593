#pragma once
// The screen states of saved games: the title's load screen, and the slot
// screens opened from the in-game menu to save or load.

// From the title menu's load item: the slot screen over a black picture.
void EnterLoadMenu();
// ST_LOAD_MENU, ST_GAME_LOAD and ST_GAME_SAVE, one pass each.
void RunLoadMenu();
void RunGameLoad();
void RunGameSave();
// The in-game menu's save (ST_GAME_SAVE) or load (ST_GAME_LOAD) item: the
// slot screen with the headers read from the files.
void OpenSaveSlots(int state);
