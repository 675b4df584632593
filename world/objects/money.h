#pragma once
// A player's money (Stage.players[player].money).

// Takes the amount and gives 1 when the player has at least that much;
// else 0 and nothing changes. 0 for anything but a player 0-7.
int SpendMoney(int player, int amount);

// Adds the amount and gives 1; 0 and nothing changes for anything but a
// player 0-7. The sum stops at the ends of the 32-bit range.
int AddMoney(int player, int amount);

// The local player's money at the top of the screen, into the locked surface.
void DrawMoney();
