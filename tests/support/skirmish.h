#pragma once
// A skirmish for tests and benchmarks: a demo map started the way the game
// starts one, this machine's seat and up to six computers, each with its
// headquarters and farmers, and logic frames run on a fake clock with no
// display.
#include <algorithm>
#include <cstdint>
#include <string>

#include "app/game_frame.h"
#include "os/clock.h"
#include "os/message_box.h"
#include "platform/sprite_set.h"
#include "tests/support/map_preview.h"
#include "world/game/stage_start.h"
#include "world/map/deco.h"
#include "world/objects/char_table.h"
#include "world/objects/kind_table.h"
#include "world/record/game_setup.h"

namespace sim {

class Skirmish {
  public:
    // `computers` (0-6) seats besides this machine's, on the start points
    // after the first; money level 0.
    Skirmish(const std::string& dataDir, const std::string& mapFile, int computers) {
        map_preview::UseCustomMap(dataDir, mapFile, true);
        GameSetup.comCount = static_cast<int16_t>(computers);
        for (int s = 1; s <= computers && s < SetupSlotCount; ++s) {
            GameSetup.seats[s] = {static_cast<int16_t>(s % 2), static_cast<int16_t>(s + 1)};
            GameSetup.startPoint[s] = static_cast<uint8_t>(s + 1);
        }
        LoadLanguage();
        InitKindTable();
        started_ = StartStage() == 1;
    }
    ~Skirmish() {
        FreeAllChars();
        DeleteAllDecos();
        FreeFieldSprites();
    }
    Skirmish(const Skirmish&) = delete;
    Skirmish& operator=(const Skirmish&) = delete;

    bool Started() const { return started_; }
    const os::MessageRecorder& Boxes() const { return boxes_; }

    // One logic frame, due at once, as the game runs it; the clock then
    // moves a period on.
    void RunFrame() {
        constexpr uint32_t Period = 35;
        FrameMark = clock_.Now() - Period;
        GameLogic();
        World.SetPathCount(0);
        clock_.Advance(Period);
    }

    // Objects in use, dying ones included: what acted this frame.
    static int ObjectCount() {
        return static_cast<int>(
            std::count_if(CharAlive.begin() + 1, CharAlive.end(), [](int32_t a) { return a != 0; }));
    }

  private:
    os::FakeClock clock_{1'000'000};
    os::MessageRecorder boxes_;
    bool started_ = false;
};

}  // namespace sim
