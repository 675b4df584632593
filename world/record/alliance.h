#pragma once
// Alliances between players, read from the stage's player records.

// 1 when player a or player b is 0 (player 0 is everybody's friend) or b's
// alliance mask holds a's own bit; 0 when either is not a player 0-7.
int IsAllied(int a, int b);
