#pragma once
// A game played without a display or a person: a campaign stage or a custom
// map started the way the game starts one, computer players on the chosen
// seats, logic frames run on a fake clock as fast as they go, and the result
// rule asked for every seated player. The headless runner and the tests and
// benchmarks that play whole games use it.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "os/clock.h"
#include "os/message_box.h"

// Random's seeds run from 1 to this; 0 would stay 0.
constexpr int RandomSeedLimit = 65530;

struct RunnerSetup {
    std::string dataDir;
    int stage = 0;        // 1-20 a campaign stage; 0 a custom map
    std::string mapFile;  // in the data folder's cusmap
    int seats = 2;        // custom maps: players 1..seats, on start points 1..seats
    int moneyLevel = 0;
    // The local seat plays too: none of the seated players is a person.
    bool allComputers = true;
    // A network game: GameSetup comes from the session as it stands, and
    // frames run on the real clock, which the lockstep waits by.
    bool network = false;
    // A campaign stage: the local seat builds by the custom maps' quotas,
    // as a player who puts up a base would; the stage's rule, its events
    // and its other players are left as they are.
    bool playerBuilds = false;
    // The seed of Random once the stage has started, 1 to 65530; 1 is the
    // game's own, so another seed plays another game the same way on
    // every machine.
    uint32_t seed = 1;
};

// Each seated player's first win or loss.
struct RunnerResult {
    int player;
    int result = 0;  // 1 won, -1 lost, 0 still playing
    uint32_t frame = 0;
};

class GameRunner {
  public:
    explicit GameRunner(const RunnerSetup& setup);
    ~GameRunner();
    GameRunner(const GameRunner&) = delete;
    GameRunner& operator=(const GameRunner&) = delete;

    bool Started() const { return started_; }
    // The players the result rule is asked for.
    const std::vector<int>& Players() const { return players_; }

    // One frame as the game runs it without drawing (the logic, the
    // stage's events, the day clock), and on every 200th frame the
    // result rule for each player that has not won or lost yet.
    void RunFrame();
    // Its two halves, for tests that look in between: the logic phase,
    // then the rest.
    void RunLogic();
    void FinishFrame();
    const std::vector<RunnerResult>& Results() const { return results_; }
    // 1 when some player has won (then every other has lost or is allied).
    bool Decided() const;

    const os::MessageRecorder& Boxes() const { return boxes_; }

  private:
    std::optional<os::FakeClock> clock_;
    os::MessageRecorder boxes_;
    std::vector<int> players_;
    std::vector<RunnerResult> results_;
    bool started_ = false;
};

// The report the runner prints: per player the census by kind, money,
// statistics and result.
std::string RunnerReport(const GameRunner& runner);
