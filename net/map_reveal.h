#pragma once
// "Ring no bells." in a network game: every machine reveals the map on one
// frame, 13 after the sayer's last beat before the line, as a command taken
// on that beat would run. A peer's line comes after that beat and before
// its next, so every machine holds it before the frame comes. A line said
// before the sayer's first beat reveals nothing anywhere: a peer still in
// the set-up screen would take it for talk.
#include <cstdint>

// The local player said it: at once without a network.
void RequestMapReveal();
// A peer said it; `peerBeat` is the last beat accepted from it.
void PeerMapReveal(uint32_t peerBeat);
// In the frame's command step: the map revealed when its frame has come.
void TakeDueReveal();
