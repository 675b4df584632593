#pragma once
// What the world's records keep beside them that no record holds. It lasts
// for the program run; ResetRecordState puts it back as it is at start-up.
#include <cstdint>

struct WorldRecordState {
    int ownSlot = 0;                  // this machine's slot of GameSetup: 0 in a skirmish
    int playerListFrames = 0;         // frames the player list stays up
    int32_t previousFrameRandom = 0;  // the frame random number of the frame before
};
extern WorldRecordState WorldRecord;

void ResetRecordState();
