// The options dialog's settings that the running game reads: speed, scrolling, automatic attacks, tooltips.
#include "world/record/game_options.h"

int GameSpeed = 5;
int ScrollSpeed = 1;
int AutoAttackBuildings = 0;
int TooltipOn = 1;
