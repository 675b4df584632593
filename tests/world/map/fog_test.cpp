#include "world/map/fog.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "tests/world/map/terrain_fixtures.h"
#include "world/map/minimap.h"
#include "world/record/alliance.h"

namespace {

class FogOfWar : public testing_support::TerrainFixture {
  protected:
    // Player 1 (local) and 2 human friends of each other, 3 a computer
    // friend of both, 4 human and alone; 5 x 5 map, minimap scale 30.
    void SetUp() override {
        TerrainFixture::SetUp();
        auto& players = Stage.players;
        for (int p = 1; p <= 4; ++p) players[p].controller = PT_HUMAN;
        players[3].controller = PT_COM;
        players[1].allyMask = 2 | 4 | 8;
        players[2].allyMask = 2 | 4 | 8;
        players[3].allyMask = 2 | 4 | 8;
        players[4].allyMask = 16;
        SetMap(5, 5);
        ASSERT_EQ(InitMiniMap(), 1);
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 5; ++x) PaintMiniMapTerrain(x, y, 9);
    }
    static int ViewPixel(int x, int y) { return World.MiniMapView[y * 30 * World.miniMapWidth + x * 30]; }
};

}  // namespace

TEST(Alliance, PlayerZeroIsEverybodysFriendAndMasksAreReadOneWay) {
    World.Reset();
    Stage = _Stage{};
    Stage.players[2].allyMask = 4 | 8;  // 2 counts 3 as a friend; 3 does not count 2
    Stage.players[3].allyMask = 8;
    struct Case {
        int a, b, want;
    };
    for (auto [a, b, want] : std::to_array<Case>({
             {3, 2, 1},  // 2's mask holds 3's bit
             {2, 3, 0},
             {2, 2, 1},
             {5, 5, 0},  // a mask without its own bit
             {0, 5, 1},
             {5, 0, 1},
             {-1, 2, 0},
             {2, 8, 0},
             {0, 8, 0},
             {1000, 0, 0},
         }))
        EXPECT_EQ(IsAllied(a, b), want) << a << " " << b;
}

TEST_F(FogOfWar, RevealExploresForHumanFriendsOnly) {
    EXPECT_EQ(RevealCell(2, 2, 1), 1);
    EXPECT_EQ(World.FogMap[1][CellIndex(2, 2)], 255);  // every neighbour still unexplored
    EXPECT_EQ(World.FogMap[2][CellIndex(2, 2)], 0);
    EXPECT_EQ(World.FogMap[3][CellIndex(2, 2)], -1);  // a computer player
    EXPECT_EQ(World.FogMap[4][CellIndex(2, 2)], -1);  // not a friend
    EXPECT_EQ(World.FogMap[0][CellIndex(2, 2)], -1);  // player 0's layer is never written
    EXPECT_EQ(ViewPixel(2, 2), 9);
    EXPECT_EQ(ViewPixel(2, 3), 0);

    EXPECT_EQ(RevealCell(-1, 2, 1), 0);
    EXPECT_EQ(RevealCell(2, 5, 1), 0);
}

TEST_F(FogOfWar, RevealKeepsTheLocalEdgeBitsOfBothSides) {
    RevealCell(2, 2, 1);
    RevealCell(3, 2, 1);
    EXPECT_EQ(World.FogMap[1][CellIndex(2, 2)], 255 - FOG_EAST);
    EXPECT_EQ(World.FogMap[1][CellIndex(3, 2)], 255 - FOG_WEST);
    RevealCell(3, 3, 2);  // a friend's sight counts too
    EXPECT_EQ(World.FogMap[1][CellIndex(2, 2)], 255 - FOG_EAST - FOG_SOUTH_EAST);
    EXPECT_EQ(World.FogMap[1][CellIndex(3, 2)], 255 - FOG_WEST - FOG_SOUTH);
    EXPECT_EQ(World.FogMap[1][CellIndex(3, 3)], 255 - FOG_NORTH - FOG_NORTH_WEST);

    // Neighbours off the map name nothing.
    RevealCell(0, 0, 1);
    EXPECT_EQ(World.FogMap[1][CellIndex(0, 0)], FOG_SOUTH | FOG_EAST | FOG_SOUTH_EAST);
    RevealCell(4, 0, 1);
    EXPECT_EQ(World.FogMap[1][CellIndex(4, 0)], FOG_SOUTH | FOG_WEST | FOG_SOUTH_WEST);
}

TEST_F(FogOfWar, ARevealTheLocalPlayerDoesNotShareLeavesItsFogAndMinimap) {
    RevealCell(2, 2, 4);
    EXPECT_EQ(World.FogMap[4][CellIndex(2, 2)], 0);
    for (int y = 1; y <= 3; ++y)
        for (int x = 1; x <= 3; ++x) EXPECT_EQ(World.FogMap[1][CellIndex(x, y)], -1) << x << "," << y;
    EXPECT_EQ(ViewPixel(2, 2), 0);

    // Without a local player only the friends' layers change.
    for (int local : {-1, 8}) {
        World.localPlayer = local;
        EXPECT_EQ(RevealCell(1, 1, 1), 1);
        EXPECT_EQ(World.FogMap[2][CellIndex(1, 1)], 0);
        EXPECT_EQ(ViewPixel(1, 1), 0);
    }
}

TEST_F(FogOfWar, ACellTurnedUnexploredMarksItsExploredNeighbours) {
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) Fog(1, x, y) = 0;
    Fog(1, 0, 0) = FogUnexplored;
    Fog(1, 2, 2) = FOG_SOUTH;
    Fog(1, 1, 1) = FogUnexplored;
    MarkFogEdges(1, 1);
    const std::vector<std::vector<int>> want = {
        {-1, FOG_SOUTH, FOG_SOUTH_WEST},
        {FOG_EAST, -1, FOG_WEST},
        {FOG_NORTH_EAST, FOG_NORTH, FOG_SOUTH | FOG_NORTH_WEST},
    };
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) EXPECT_EQ(Fog(1, x, y), want[y][x]) << x << "," << y;
    // Other players' layers are not the drawing's.
    EXPECT_EQ(World.FogMap[2][CellIndex(1, 0)], -1);

    // A corner cell has only three neighbours on the map.
    Fog(1, 4, 4) = FogUnexplored;
    Fog(1, 3, 3) = 0;
    MarkFogEdges(4, 4);
    EXPECT_EQ(Fog(1, 3, 3), FOG_SOUTH_EAST);

    // Off the map, or with no local player, nothing is marked.
    Fog(1, 0, 1) = 0;
    MarkFogEdges(-1, 1);
    EXPECT_EQ(Fog(1, 0, 1), 0);
    World.localPlayer = 9;
    MarkFogEdges(1, 1);
    EXPECT_EQ(Fog(1, 0, 1), 0);
}

TEST(FogEdgeBits, NameTheEightNeighboursAndNothingElse) {
    struct Case {
        int dx, dy, bit;
    };
    for (auto [dx, dy, bit] : std::to_array<Case>({
             {0, 1, 1},
             {0, -1, 2},
             {1, 0, 4},
             {-1, 0, 8},
             {1, -1, 16},
             {-1, -1, 32},
             {1, 1, 64},
             {-1, 1, 128},
             {0, 0, 0},
             {2, 0, 0},
             {-1, 2, 0},
             {0, -3, 0},
         }))
        EXPECT_EQ(FogEdgeBit(dx, dy), bit) << dx << "," << dy;
}
