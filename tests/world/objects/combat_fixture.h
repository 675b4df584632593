#pragma once
// The fixture of the fighting tests: the 20 x 15 map all land, every player
// a human who counts only itself as a friend, and a frame loop that lets
// every object act in update order.
#include <gtest/gtest.h>

#include <cstdint>

#include "tests/support/test_fighter.h"
#include "tests/support/test_kinds.h"
#include "world/game/world_frame.h"
#include "world/map/map_layers.h"
#include "world/objects/char_table.h"
#include "world/record/game_options.h"
#include "world/record/stage.h"
#include "world/record/world.h"

namespace testing_support {

constexpr uint32_t ScanPeriod = 30;
constexpr uint32_t RetaliatePeriod = 38;

// An unarmed target that stays where it is and never reacts.
constexpr FighterStats Dummy{.hp = 25, .sight = 0, .traits = 0, .scanFlags = 1};

class CombatFixture : public CharFixture {
  protected:
    void SetUp() override {
        CharFixture::SetUp();
        for (int y = 0; y < MapHeight(); ++y)
            for (int x = 0; x < MapWidth(); ++x) SetCellLand(x, y);
        for (_Player& player : Stage.players) {
            player.allyMask = player.ownBit;
            player.controller = PT_HUMAN;
        }
        AutoAttackBuildings = 0;
    }
    void TearDown() override {
        AutoAttackBuildings = 0;
        CharFixture::TearDown();
    }

    static void Ally(int a, int b) {
        Stage.players[a].allyMask |= Stage.players[b].ownBit;
        Stage.players[b].allyMask |= Stage.players[a].ownBit;
    }

    // The next frame counter value at or after the current one on which an
    // object's periodic reaction runs.
    static void PhaseFor(int id, uint32_t period) {
        while ((World.frame + static_cast<uint32_t>(id)) % period != 0) ++World.frame;
    }

    // One game frame: every object acts as the frame walks them, then the
    // frame counter moves on and the search budget starts afresh.
    void RunFrame() {
        ActAllChars();
        ++World.frame;
        World.pathCount = 0;
    }
    // Frames until `done` holds, at most `limit`; the frames run.
    template <typename Done>
    int RunUntil(Done done, int limit) {
        int frames = 0;
        while (!done() && frames < limit) {
            RunFrame();
            ++frames;
        }
        return frames;
    }
};

// Chebyshev distance in cells: the range an attack measures.
inline int CellDistance(const _Char& a, const _Char& b) {
    const int dx = a.x > b.x ? a.x - b.x : b.x - a.x;
    const int dy = a.y > b.y ? a.y - b.y : b.y - a.y;
    return dx > dy ? dx : dy;
}

}  // namespace testing_support
