#pragma once
// A skirmish for tests and benchmarks: a demo map started the way the game
// starts one, this machine's seat and up to six computers, each with its
// headquarters and farmers, and logic frames run on a fake clock with no
// display (the headless runner's game, with this machine's seat a person's).
#include <algorithm>
#include <string>

#include "tools/runner/game_runner.h"
#include "world/objects/char_table.h"

namespace sim {

class Skirmish {
  public:
    // `computers` (0-6) seats besides this machine's, on the start points
    // after the first; money level 0.
    Skirmish(const std::string& dataDir, const std::string& mapFile, int computers)
        : runner_(RunnerSetup{dataDir, 0, mapFile, computers + 1, 0, false}) {}

    bool Started() const { return runner_.Started(); }
    const os::MessageRecorder& Boxes() const { return runner_.Boxes(); }
    void RunFrame() { runner_.RunFrame(); }
    GameRunner& Runner() { return runner_; }

    // Objects in use, dying ones included: what acted this frame.
    static int ObjectCount() {
        return static_cast<int>(
            std::count_if(CharAlive.begin() + 1, CharAlive.end(), [](int32_t a) { return a != 0; }));
    }

  private:
    GameRunner runner_;
};

}  // namespace sim
