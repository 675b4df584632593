#pragma once
// The fixture of the computer player's tests: a 40 x 30 map all open land
// in one zone, every player a computer that counts only itself as a friend,
// with money, the custom-map quotas and room for 600 objects, player 1 the
// local human, and every record thinking. Objects are the real kinds where
// they exist and test objects for the others.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "os/message_box.h"
#include "tests/support/test_kinds.h"
#include "world/ai/com_player.h"
#include "world/map/map_layers.h"
#include "world/map/stage_load.h"
#include "world/objects/char_factory.h"
#include "world/objects/char_table.h"
#include "world/objects/kind_table.h"
#include "world/record/random.h"
#include "world/record/stage.h"
#include "world/record/world.h"

namespace com_test {

constexpr int MapW = 40;
constexpr int MapH = 30;

class ComFixture : public testing_support::CharFixture {
  protected:
    void SetUp() override {
        CharFixture::SetUp();
        testing_support::UseBlankMap(MapW, MapH);
        InitKindTable();
        ResetRandom();
        FrameRandom = 0;
        ClearComPlayers();
        for (int y = 0; y < MapH; ++y)
            for (int x = 0; x < MapW; ++x) {
                SetCellLand(x, y);
                SetCellBlock(0, x, y);
            }
        Stage.moveBlockCount = 1;
        Stage.moveBlocks[0].SetBlockNumber(1);
        Stage.moveBlocks[0].AddSubBlock(0, 0, MapW - 1, MapH - 1);
        for (int p = 0; p < PlayerCount; ++p) {
            _Player& player = Stage.players[p];
            player.ownBit = 1 << p;
            player.allyMask = player.ownBit;
            player.controller = PT_COM;
            player.money = 50000;
            player.techCap = 8;
            SetCustomMapQuota(player);
            World.populationLimit[p] = 600;
            ComPlayers[p].Init(1, p);
        }
        Stage.players[1].controller = PT_HUMAN;
        ComPlayers[1].Init(0, 1);
        World.localPlayer = 1;
    }
    void TearDown() override {
        ClearComPlayers();
        ResetRandom();
        FrameRandom = 0;
        CharFixture::TearDown();
    }

    static _ComPlayer& Com(int player) { return ComPlayers[player]; }

    // A test object standing on its cell, as the real units mark theirs.
    // It carries no one unless a case opens it.
    static int Put(int32_t kind, int x, int y, int player, int32_t traits) {
        const int id = testing_support::MakeTestChar(kind, x, y, player, traits);
        if (id == 0) return 0;
        SetGroundChar(id, x, y);
        testing_support::TestCharAt(id).carrierOpen = 0;
        return id;
    }
    static testing_support::TestChar& At(int id) { return testing_support::TestCharAt(id); }
    // An armed unit of the player with power 10, idle on its cell.
    static int Soldier(int x, int y, int player) {
        const int id = Put(KIND_FOOTMAN, x, y, player, CF_UNIT | CF_CAN_ATTACK);
        At(id).power = 10;
        At(id).maxPower = 10;
        return id;
    }
    // Every cell blocked, then the rectangles opened as land.
    static void BlockAll() {
        for (int y = 0; y < MapH; ++y)
            for (int x = 0; x < MapW; ++x) SetCellAttr(x, y, ATTR_BLOCKED);
    }
    static void Fill(int x1, int y1, int x2, int y2, int32_t attr) {
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x) SetCellAttr(x, y, attr);
    }

    // The next n numbers Random will give, without taking them.
    static std::vector<int> Peek(int n) {
        const uint32_t seed = RandomSeed, count = RandomCount;
        std::vector<int> next;
        for (int i = 0; i < n; ++i) next.push_back(Random());
        RandomSeed = seed;
        RandomCount = count;
        return next;
    }
    // Draws until the next number passes the test, so a case can count on it.
    static void DrawUntil(const std::function<bool(int)>& next) {
        while (!next(Peek(1)[0])) Random();
    }
    // How many numbers the call drew.
    static uint32_t Draws(const std::function<void()>& call) {
        const uint32_t before = RandomCount;
        call();
        return RandomCount - before;
    }

    // One step of the task, as a turn would run it.
    static void Step(_ComPlayer& com, int32_t task, int32_t step) {
        com.task = task;
        com.step = step;
        com.Think();
    }

    os::MessageRecorder boxes;
};

}  // namespace com_test
