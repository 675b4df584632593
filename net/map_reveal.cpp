// The map revealed on one agreed frame on every machine of a network game.
#include "net/map_reveal.h"

#include "net/command_queue.h"
#include "net/net_state.h"
#include "world/map/fog.h"
#include "world/record/net_game.h"
#include "world/record/world.h"

namespace {

void RevealOn(uint32_t beat) {
    if (beat == 0) return;
    const uint32_t frame = beat + CommandDelay;
    // Every machine takes the line before this frame; one taken later
    // still reveals, late.
    if (frame <= World.frame) return RevealMap();
    Net.revealFrames.insert(frame);
}

}  // namespace

void RequestMapReveal() {
    if (NetGame != 1) return RevealMap();
    RevealOn(Net.lastBeatSent);
}

void PeerMapReveal(uint32_t peerBeat) { RevealOn(peerBeat); }

void TakeDueReveal() {
    if (Net.revealFrames.empty() || *Net.revealFrames.begin() > World.frame) return;
    RevealMap();
    Net.revealFrames.erase(Net.revealFrames.begin(), Net.revealFrames.upper_bound(World.frame));
}
