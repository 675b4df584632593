#pragma once
// The set-up screen of a network game: the host edits the set-up and sends
// it to every guest whenever it changes (and once a second besides); a
// guest asks the host for changes of its own slot and starts when the host
// says so, holding a set-up that seats it.
#include <cstdint>

// One pass: 0 stay, 1 start the game (a guest), 2 back to the title.
int LobbyPass(uint32_t now);
// The host's OK: the final set-up, then the start.
void LobbyStart();
// The host's OK can start the game: every player seated is linked with
// every other (for a moment after a player joins, it is not yet).
bool LobbyCanStart();
// A guest's click on its nation or colour, sent to the host.
void LobbyRequest(int32_t request, int32_t value);
// A network game begins: the game's queues take what the lobby held, and
// message boxes no longer stop the game.
void BeginNetworkGame();
