#pragma once
// The colour remap tables objects are drawn through, one per player number:
// each maps every palette index to itself except the sixteen player-colour
// indexes 176-191, which take the player's own colours.
#include "platform/sprite_blit.h"

// The table of a player 0-7; any other number (a stale owner from a save)
// gets the unchanged table of players 0 and 1.
ColourMap PlayerColourMap(int player);
