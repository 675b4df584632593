// A game played headless: the seats set up as the game starts them, frames on a fake clock, each player's result.
#include "tools/runner/game_runner.h"

#include <algorithm>
#include <cstdio>

#include "app/game_frame.h"
#include "platform/paths.h"
#include "platform/sprite_set.h"
#include "platform/text_table.h"
#include "world/ai/com_player.h"
#include "world/game/stage_start.h"
#include "world/game/world_frame.h"
#include "world/map/deco.h"
#include "world/map/stage_load.h"
#include "world/objects/char_table.h"
#include "world/objects/kind_table.h"
#include "world/record/game_setup.h"
#include "world/record/random.h"
#include "world/record/record_state.h"
#include "world/record/stage.h"
#include "world/record/world.h"
#include "world/script/frame_events.h"

namespace {

constexpr uint32_t FramePeriod = 35;

void UseCustomMap(const RunnerSetup& setup) {
    CurStage = 0;
    GameSetup = {};
    GameSetup.messageType = 3;
    const int seats = std::clamp(setup.seats, 1, SetupSlotCount);
    for (int s = 0; s < seats; ++s) {
        GameSetup.seats[s] = {static_cast<int16_t>(s % 2), static_cast<int16_t>(s + 1)};
        GameSetup.startPoint[s] = static_cast<uint8_t>(s + 1);
    }
    // No seat has a person: the stage start gives every seat a computer's base.
    GameSetup.comCount = static_cast<int16_t>(seats);
    GameSetup.moneyLevel = static_cast<int16_t>(setup.moneyLevel);
    std::snprintf(GameSetup.mapFile, sizeof GameSetup.mapFile, "%s", setup.mapFile.c_str());
    WorldRecord.ownSlot = 0;
}

}  // namespace

GameRunner::GameRunner(const RunnerSetup& setup) {
    if (!setup.network) clock_.emplace(1'000'000);
    DataPath = setup.dataDir + "/";
    if (setup.network)
        CurStage = 0;
    else if (setup.stage == 0)
        UseCustomMap(setup);
    else
        CurStage = setup.stage;
    LoadLanguage();
    InitKindTable();
    started_ = StartStage() == 1;
    if (!started_) return;
    RandomSeed = setup.seed;
    if (setup.playerBuilds && CurStage != 0) SetCustomMapQuota(Stage.players[World.localPlayer]);
    // A custom map plays its seats; a stage, every player it has.
    const int last = setup.network      ? GameSetup.humanCount
                     : setup.stage == 0 ? std::clamp(setup.seats, 1, SetupSlotCount)
                                        : PlayerCount - 1;
    for (int p = 1; p <= last; ++p) {
        _Player& player = Stage.players[p];
        if (player.controller != PT_HUMAN && player.controller != PT_COM) continue;
        if (setup.network) {
            // The seats stay the people's, whose fog is each machine's own;
            // every machine thinks for every seat alike.
            if (setup.allComputers) ComPlayers[p].Init(1, p);
        } else if (setup.allComputers) {
            player.controller = PT_COM;
        }
        players_.push_back(p);
        results_.push_back({p});
    }
}

GameRunner::~GameRunner() {
    FreeAllChars();
    DeleteAllDecos();
    FreeFieldSprites();
}

void GameRunner::RunFrame() {
    RunLogic();
    FinishFrame();
}

void GameRunner::RunLogic() {
    // Due at once; a network game's period grows with its waits, so its
    // frames are due a second back.
    FrameMark = os::TimeGetTime() - (clock_ ? FramePeriod : 1000);
    GameLogic();
}

void GameRunner::FinishFrame() {
    // What the frame's last phase does that the game relies on: the
    // stage's events, the day clock, and the path searches' budget
    // starting again.
    RunFrameEvents();
    World.SetPathCount(0);
    if (clock_) clock_->Advance(FramePeriod);
    if (World.frame % ResultCheckFrames != 0) return;
    for (RunnerResult& r : results_)
        if (r.result == 0) {
            r.result = Stage.CheckResult(r.player);
            if (r.result != 0) r.frame = World.frame;
        }
}

bool GameRunner::Decided() const {
    return std::any_of(results_.begin(), results_.end(), [](const RunnerResult& r) { return r.result == 1; });
}

std::string RunnerReport(const GameRunner& runner) {
    std::string out;
    char line[256];
    for (const RunnerResult& r : runner.Results()) {
        const int p = r.player;
        const _Player& player = Stage.players[p];
        std::snprintf(line, sizeof line,
                      "player %d (%s, nation %d): money %d, objects %d, produced %d, lost %d, "
                      "kills %d, harvested %d, result %d",
                      p, player.controller == PT_COM ? "computer" : "person", player.nation, player.money,
                      World.population[p], World.gameStats.produced[p], World.gameStats.lost[p],
                      World.gameStats.kills[p], World.gameStats.harvested[p], r.result);
        out += line;
        if (r.result != 0) {
            std::snprintf(line, sizeof line, " at frame %u", r.frame);
            out += line;
        }
        out += "\n  census:";
        for (int kind = 1; kind < KindSlots; ++kind)
            if (player.count[kind] != 0) {
                std::snprintf(line, sizeof line, " %d:%d", kind, player.count[kind]);
                out += line;
            }
        out += "\n";
    }
    return out;
}
