#pragma once
// A plain building for tests before the real building kinds exist: a
// footprint of any size covering its cells on the ground layer, its picture
// a block of cell frames, and a tick that only readies it for the next
// frame's drawing.
#include <cstdint>
#include <memory>

#include "world/objects/build.h"
#include "world/objects/char_table.h"

namespace testing_support {

class TestBuilding final : public _Build {
  public:
    TestBuilding(int newId, int cellX, int cellY, int player, int width, int height, int32_t kindNumber)
        : _Build(newId, cellX, cellY, 100, player) {
        kind = kindNumber;
        maxHp = hp = 1000;
        footW = width;
        footH = height;
        usedX1 = usedY1 = 0;
        usedX2 = width - 1;
        usedY2 = height - 1;
        PlaceFootprint();
        CountIn();
    }
    int Act() override {
        drawn = 0;
        return 1;
    }
};

// Takes an id and makes the building centred on (x, y); the id, or 0 when
// the table is full.
inline int MakeTestBuilding(int x, int y, int player, int width, int height, int32_t kind = KIND_BARRACK) {
    const int id = AllocCharId();
    if (id == 0) return 0;
    CharTable[id] = std::make_unique<TestBuilding>(id, x, y, player, width, height, kind);
    return id;
}

}  // namespace testing_support
