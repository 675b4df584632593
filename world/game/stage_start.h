#pragma once
// What stands on the map at a game's first frame, made after the stage, the
// players and the map are loaded: the decorations, and either the stage's
// placed objects (a campaign) or, on a custom map, each seat's money,
// alliances, unit limit and a headquarters with three farmers.

// The stage start's object step (Game::SetChar); 1.
int GameSetChar();
