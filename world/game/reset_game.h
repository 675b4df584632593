#pragma once
// The reset of the whole game state before every new game and every load
// from the title; gives 1.
int ResetGame();
