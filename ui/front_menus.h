#pragma once
// The two menus between the title and a game: the campaign's nation, and
// a skirmish against the computer or a network game.
#include <cstdint>

// The campaign being played, 1 for the first nation's and 2 for the
// second's: the world record's field, which the briefing and the ending
// read. A stage start sets it again from CurStage after the reset.
extern int32_t& CampaignNation;

// One pass of the campaign menu: 13 when a nation was chosen (CurStage and
// CampaignNation are set), 40 back, 255 nothing.
int CampaignMenu();
int CampaignMenuChoice(int clicked);

// One pass of the game-type menu: 0 skirmish, 1 network game, 2 back, 255
// nothing.
int GameTypeMenu();
int GameTypeMenuChoice(int clicked);
