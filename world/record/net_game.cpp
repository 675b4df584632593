// Whether a network game runs or is being set up, and the lockstep's last wait.
#include "world/record/net_game.h"

int NetGame = 0;
int32_t NetWaitTime = 0;
