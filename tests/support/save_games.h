#pragma once
// Saved games in tests: the running game's bytes, loading bytes the way the
// title's load does, and the generator state a save leaves out (a loaded
// game draws on from wherever the generator stands), so a test can put it
// back and compare a loaded run with the run that was never saved.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "world/game/reset_game.h"
#include "world/game/save_image.h"
#include "world/objects/char_factory.h"
#include "world/record/random.h"
#include "world/record/record_io.h"
#include "world/record/record_state.h"

namespace testing_support {

inline SaveHeader TestSaveHeader() {
    SaveHeader header{};
    header.stage = CurStage;
    header.nation = World.campaignNation;
    std::snprintf(header.text, sizeof header.text, "01/02/03   04:05:06");
    return header;
}

struct GeneratorState {
    uint32_t seed = RandomSeed;
    uint32_t count = RandomCount;
    int32_t frame = FrameRandom;
    int32_t previous = WorldRecord.previousFrameRandom;

    void Restore() const {
        RandomSeed = seed;
        RandomCount = count;
        FrameRandom = frame;
        WorldRecord.previousFrameRandom = previous;
    }
};

// The bytes checked and, when good, loaded over a reset game: nothing, or
// why they were refused.
inline std::optional<std::string> LoadSaveBytes(std::span<const uint8_t> bytes) {
    auto game = std::make_unique<SavedGame>();
    if (auto why = ReadSaveImage(bytes, *game)) return why;
    ResetGame();
    if (ApplySavedGame(*game) != 1) return std::string("an object could not be made");
    return std::nullopt;
}

inline size_t ProjectilesInFlight() {
    WordCounter counter;
    VisitProjectiles(counter);
    return counter.count;
}

}  // namespace testing_support
