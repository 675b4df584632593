// A computer's shipyard on the shore orders the ships of its nation as its
// draw names them, never more than its quotas, and they put to sea.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

#include "kinds/ships/ships.h"
#include "tests/kinds/ships/ships_fixture.h"
#include "world/objects/char_table.h"
#include "world/record/random.h"
#include "world/record/stage.h"
#include "world/record/world.h"

namespace {

constexpr std::array<int, 6> ShipKinds{KIND_HEAVYWARSHIP, KIND_LIGHTWARSHIP, KIND_TRANSPORTSHIP,
                                       KIND_ROCKETSHIP,   KIND_TORPEDOSHIP,  KIND_TORPEDO};

class ComShipyard : public ships::ShipFixture {
  protected:
    static int32_t Made(int owner, int kind) {
        int32_t n = 0;
        for (int id = 1; id < CharCapacity; ++id)
            if (const _Char* o = CharInUse(id); o != nullptr && o->owner == owner && o->kind == kind) ++n;
        return n;
    }
};

TEST_F(ComShipyard, AComputersShipyardOrdersTheShipsOfItsNationWithinItsQuotas) {
    struct Case {
        int nation;
        std::array<int32_t, 6> quota;     // in the order of ShipKinds
        std::array<int32_t, 6> expected;  // made in the end
    };
    for (const Case& c : {
             // The rocket ship is the second nation's, the torpedo ship the
             // first's; the draw never names the torpedo.
             Case{0, {2, 1, 1, 3, 1, 2}, {2, 1, 1, 0, 1, 0}},
             Case{1, {1, 2, 1, 1, 3, 2}, {1, 2, 1, 1, 0, 0}},
             Case{0, {0, 0, 0, 0, 2, 0}, {0, 0, 0, 0, 2, 0}},
         }) {
        Fresh();
        TwoShores();
        RandomSeed = 7;
        Stage.players[2].controller = PT_COM;
        Stage.players[2].nation = c.nation;
        Money(2) = 1000000;
        const int yard = Make(KIND_SHIPYARD, c.nation, 3, 7, 2);
        ASSERT_NE(yard, 0);
        for (size_t k = 0; k < ShipKinds.size(); ++k) Stage.players[2].quota[ShipKinds[k]] = c.quota[k];
        std::string over;
        for (int f = 0; f < 40000 && over.empty(); ++f) {
            Frame();
            for (size_t k = 0; k < ShipKinds.size(); ++k)
                if (Made(2, ShipKinds[k]) > c.quota[k])
                    over = "kind " + std::to_string(ShipKinds[k]) + " after frame " + std::to_string(f);
            bool done = true;
            for (size_t k = 0; k < ShipKinds.size(); ++k) done = done && Made(2, ShipKinds[k]) == c.expected[k];
            if (done && At(yard).order == 0 && At(yard).action == ACTION_IDLE) break;
        }
        SCOPED_TRACE(testing::Message() << "nation " << c.nation);
        EXPECT_EQ(over, "");
        for (size_t k = 0; k < ShipKinds.size(); ++k) {
            EXPECT_EQ(Made(2, ShipKinds[k]), c.expected[k]) << "kind " << ShipKinds[k];
            EXPECT_EQ(Stage.players[2].count[ShipKinds[k]], c.expected[k]) << "kind " << ShipKinds[k];
        }
        // Every one of them afloat on a footprint of water.
        for (int id = 1; id < CharCapacity; ++id)
            if (const _Char* o = CharInUse(id); o != nullptr && o->HasFlag(CF_SHIP)) {
                EXPECT_GE(o->x, 5) << id;
                EXPECT_LE(o->x, 14) << id;
            }
        EXPECT_TRUE(boxes.Boxes().empty());
    }
}

}  // namespace
