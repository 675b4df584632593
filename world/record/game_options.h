#pragma once
// Settings of the options dialog that the running game reads; they last for
// the program run.

extern int GameSpeed;    // 0-10: the logic frame period
extern int ScrollSpeed;  // 1 or 2: cells the view moves per logic frame
// 1: the automatic attacks of human players' objects also turn on enemy
// buildings that cannot fight back. Off after the reset of a network game,
// so that every machine of it plays with the same setting.
extern int AutoAttackBuildings;
// 1: the command panel's tooltips show. Also toggled by a key.
extern int TooltipOn;
