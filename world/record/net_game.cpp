#include "world/record/net_game.h"

int NetGame = 0;
int32_t NetWaitTime = 0;
