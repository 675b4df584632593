#include "world/record/game_options.h"

int GameSpeed = 5;
int ScrollSpeed = 1;
int AutoAttackBuildings = 0;
int TooltipOn = 1;
