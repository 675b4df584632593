#pragma once
// What stands on the map at a game's first frame, made after the stage, the
// players and the map are loaded: the decorations, and either the stage's
// placed objects (a campaign) or, on a custom map, each seat's money,
// alliances, unit limit and a headquarters with three farmers.

// The stage start's object step (Game::SetChar); 1.
int GameSetChar();

// The world's part of a stage start, for the game and everything that starts
// a stage without it (tests, benchmarks, the map view): the reset, the stage
// of CurStage (or the set-up game's map), the players, the terrain, its
// sheets and ground kinds, the minimap, the sprite sets, the objects, and the
// view on the local player's start point. The campaign nation follows
// CurStage. 0 when the stage or the map could not be read (its box has been
// shown); the game must not start then.
int StartStage();

// The campaign nation of a stage: 1 for stages 1-13, 2 for 14-20, else 0.
int CampaignNationOf(int stage);
