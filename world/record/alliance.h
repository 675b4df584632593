#pragma once
// Alliances between players, read from the stage's player records.
#include "world/record/stage.h"

// 1 when player a or player b is 0 (player 0 is everybody's friend) or b's
// alliance mask holds a's own bit; 0 when either is not a player 0-7.
// Players come from object owners and saved records: a number outside the
// table is nobody's ally. Inline: objects ask every tick.
inline int IsAllied(int a, int b) {
    if (a < 0 || a > 7 || b < 0 || b > 7) return 0;
    if (a == 0 || b == 0) return 1;
    return (Stage.players[b].allyMask & Stage.players[a].ownBit) != 0;
}
