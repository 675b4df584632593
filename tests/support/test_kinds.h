#pragma once
// A small concrete object for tests that need one before the real kinds
// exist, a stand-in factory that stores it in the table, and a fixture that
// starts every test from an empty table, world and stage on a 20 x 15 map.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "platform/sound.h"
#include "world/map/map_layers.h"
#include "world/objects/char.h"
#include "world/objects/char_table.h"
#include "world/record/stage.h"
#include "world/record/world.h"

namespace testing_support {

class TestChar final : public _Char {
  public:
    TestChar(int newId, int cellX, int cellY, int player, int32_t kindNumber, int32_t traits = 0)
        : _Char(newId, cellX, cellY, player) {
        kind = kindNumber;
        flags = traits;
        maxHp = 100;
        hp = 100;
        ++instances;
        CountIn();
    }
    ~TestChar() override { --instances; }

    // The shared tick with no kind actions of its own.
    int Act() override {
        BeginTick(0);
        return SharedAction();
    }
    int CanTakePassenger() override { return carrierOpen; }

    int carrierOpen = 1;
    // Objects of this class alive in memory.
    inline static int instances = 0;
};

// Takes an id, makes the object there and stores it; the id, or 0 when the
// table is full.
inline int MakeTestChar(int32_t kind, int x, int y, int player, int32_t traits = 0) {
    const int id = AllocCharId();
    if (id == 0) return 0;
    CharTable[id] = std::make_unique<TestChar>(id, x, y, player, kind, traits);
    return id;
}

inline TestChar& TestCharAt(int id) { return static_cast<TestChar&>(*CharEntry(id)); }

constexpr int TestMapWidth = 20;
constexpr int TestMapHeight = 15;

// A fresh world and stage on an empty map of w x h cells.
inline void UseBlankMap(int w, int h) {
    World.Reset();
    Stage = _Stage{};
    MapHeader = TerrainHeader{};
    MapHeader.width = w;
    MapHeader.height = h;
    RebuildMapRows();
}

class CharFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        ClearCharTable();
        UseBlankMap(TestMapWidth, TestMapHeight);
        SoundRequests = {};
    }
    void TearDown() override {
        ClearCharTable();
        SoundRequests = {};
    }
};

}  // namespace testing_support
