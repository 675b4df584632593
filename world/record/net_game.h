#pragma once
// Whether this game is played over the network, and the lockstep's last wait.
#include <cstdint>

extern int NetGame;          // 1 while a network game runs or is being set up
extern int32_t NetWaitTime;  // the last lockstep wait, in units of 5 ms
