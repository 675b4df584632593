/*
 * Checks how sight opens the fog. RevealArea uncovers an octagon of cells in the layers of the
 * players who share the sight, and updates edge bits and the minimap only when the local player
 * shares it too. The expected results are worked out separately: the shape from a formula, the
 * edge bits from a scan of the neighbours, and whole areas by calling RevealCell cell by cell.
 * Explored cells pile up in the global world record, so tests that loop over cases call SetUp
 * again for each one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "tests/support/test_kinds.h"
#include "world/map/map_layers.h"
#include "world/map/minimap.h"
#include "world/objects/rules.h"
#include "world/record/stage.h"
#include "world/record/world.h"

namespace {

// A 40 x 30 map, minimap scale 3, every cell's terrain colour its own;
// players 1 (local) and 2 human, 3 a computer player, 4 human. 1 and 2
// count each other as friends, 3 counts 1 and 2, 4 counts 1 but 1 does not
// count 4.
class Reveal : public ::testing::Test {
  protected:
    static constexpr int W = 40, H = 30;

    // The order matters: InitMiniMap needs the map size to find its scale, 150 / 40 = 3, and it
    // repaints the terrain picture, so the test's own colours must come after it.
    void SetUp() override {
        testing_support::UseBlankMap(W, H);
        ASSERT_EQ(InitMiniMap(), 1);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) PaintMiniMapTerrain(x, y, TerrainColour(x, y));
        auto& players = Stage.players;
        for (int p = 1; p <= 4; ++p) players[p].controller = PT_HUMAN;
        players[3].controller = PT_COM;
        // Bit p stands for player p, so 2 | 4 names players 1 and 2.
        players[1].allyMask = 2 | 4;
        players[2].allyMask = 2 | 4;
        players[3].allyMask = 2 | 4 | 8;
        players[4].allyMask = 2 | 16;
    }
    // Header and row table are global as well. The rows are rebuilt after the header is emptied,
    // or later tests would find offsets for a map 40 wide.
    void TearDown() override {
        World.Reset();
        MapHeader = TerrainHeader{};
        RebuildMapRows();
    }

    // Gives 1 to 250 and never 0, so a 0 in the view can only mean that nothing was shown there.
    static int TerrainColour(int x, int y) { return 1 + (x * 7 + y * 13) % 250; }
    static int16_t Fog(int player, int x, int y) { return World.FogMap[player][CellIndex(x, y)]; }
    // Reads the top-left pixel of the cell's block; the 3 is the scale that SetUp's map size leads
    // to.
    static int ViewColour(int x, int y) { return World.MiniMapView[y * 3 * World.miniMapWidth + x * 3]; }
    static int Explored(int player) {
        int n = 0;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) n += Fog(player, x, y) != FogUnexplored;
        return n;
    }
    // A square with its corners cut off. For reach 2 the rows hold 3, 5, 5, 5 and 3 cells, 21 in
    // all.
    static bool InOctagon(int dx, int dy, int reach) {
        return std::abs(dx) <= reach && std::abs(dy) <= reach && std::abs(dx) + std::abs(dy) <= reach + 1;
    }
};

TEST_F(Reveal, TheSightOctagonGrowsWithTheRadiusFromTwoToSeven) {
    struct Case {
        int radius, reach, cells;
    };
    // Radii 0 and 1 are raised to 2 and those above 7 are cut to 7. A negative radius counts as
    // the largest, not the smallest.
    for (auto [radius, reach, cells] : std::to_array<Case>({
             {0, 2, 21},
             {1, 2, 21},
             {2, 2, 21},
             {3, 3, 37},
             {4, 4, 57},
             {5, 5, 81},
             {6, 6, 109},
             {7, 7, 141},
             {9, 7, 141},
             {-1, 7, 141},
             {INT_MIN, 7, 141},
         })) {
        SetUp();
        EXPECT_EQ(RevealReach(radius), reach) << radius;
        RevealArea(20, 15, radius, 1);
        EXPECT_EQ(Explored(1), cells) << radius;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                const bool in = InOctagon(x - 20, y - 15, reach);
                ASSERT_EQ(Fog(1, x, y) != FogUnexplored, in) << radius << " at " << x << "," << y;
                // Player 2 is a friend of player 1, so its layer opens in the same shape.
                ASSERT_EQ(Fog(2, x, y) != FogUnexplored, in) << radius << " at " << x << "," << y;
                ASSERT_EQ(ViewColour(x, y), in ? TerrainColour(x, y) : 0) << radius << " at " << x << "," << y;
            }
    }
}

TEST_F(Reveal, AtTheMapEdgeOnlyTheCellsOnTheMapAreRevealed) {
    struct Case {
        int x, y, radius, cells;
    };
    // From (-2, 15) only dx = 2 reaches the map, and there the cut corners leave dy from -1 to 1,
    // three cells. A centre at INT_MAX or INT_MIN must give 0 and not wrap round onto the map.
    for (auto [cx, cy, radius, cells] : std::to_array<Case>({
             {0, 0, 2, 8},  // a quarter of the octagon with its two axes
             {W - 1, H - 1, 2, 8},
             {0, 15, 7, 8 + 2 * (8 + 7 + 6 + 5 + 4 + 3 + 2)},  // the eastern half and its axis
             {-3, 15, 2, 0},
             {-2, 15, 2, 3},     // the eastern point
             {20, H + 1, 2, 3},  // the northern point
             {INT_MAX, 5, 9, 0},
             {5, INT_MIN, 9, 0},
         })) {
        SetUp();
        RevealArea(cx, cy, radius, 1);
        EXPECT_EQ(Explored(1), cells) << cx << "," << cy << " r " << radius;
    }
}

// Every explored cell of the local layer names exactly its unexplored
// neighbours on the map; the other layers hold no edge bits.
TEST_F(Reveal, EdgeBitsNameTheUnexploredNeighboursAfterEachReveal) {
    auto expectEdges = [](const char* when) {
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                if (Fog(1, x, y) == FogUnexplored) continue;
                int want = 0;
                // Neighbours off the map add no bit, so the map's border is never drawn as a fog
                // edge. The cell itself is explored and adds none either.
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        if (IsOnMap(x + dx, y + dy) && Fog(1, x + dx, y + dy) == FogUnexplored)
                            want |= FogEdgeBit(dx, dy);
                ASSERT_EQ(Fog(1, x, y), want) << when << " at " << x << "," << y;
                ASSERT_EQ(Fog(2, x, y), 0) << when << " at " << x << "," << y;
            }
    };
    RevealArea(10, 10, 2, 1);
    EXPECT_EQ(Fog(1, 10, 8), FOG_NORTH | FOG_NORTH_EAST | FOG_NORTH_WEST);
    // (11, 8) ends the northern row: (12, 8) is 2 + 2 steps from the centre, over the limit of 3,
    // so east is hidden as well.
    EXPECT_EQ(Fog(1, 11, 8), FOG_NORTH | FOG_NORTH_EAST | FOG_NORTH_WEST | FOG_EAST);
    EXPECT_EQ(Fog(1, 10, 10), 0);
    expectEdges("one disc");
    RevealArea(13, 9, 3, 2);  // a friend's sight overlapping it
    // The second disc opens north, north-east and east. (10, 7) is 3 + 2 steps from (13, 9), over
    // its limit of 4, so only north-west remains.
    EXPECT_EQ(Fog(1, 11, 8), FOG_NORTH_WEST);
    expectEdges("two discs");
    RevealArea(1, 28, 7, 1);
    RevealArea(39, 0, 4, 1);
    expectEdges("at the edges");
}

TEST_F(Reveal, SightIsSharedWithHumanFriendsAndShownLocallyOnlyToFriends) {
    // Who receives the sight follows the revealing player's mask, with computer players skipped.
    // Whether it is shown follows the local player's mask, which is why 3 and 4 open layer 1
    // without edge bits or minimap. Player 0 reveals for layers 1 to 7 except the computer's, and
    // numbers outside the table reveal nothing.
    struct Case {
        int player;
        std::array<bool, 8> explored;  // layers 0-7
        bool local;                    // edge bits and minimap
    };
    // clang-format off
    for (const auto& [player, explored, local] : std::to_array<Case>({
             {1, {false, true, true, false, false, false, false, false}, true},
             {3, {false, true, true, false, false, false, false, false}, false},  // a computer's own layer stays
             {4, {false, true, false, false, true, false, false, false}, false},  // 4 counts 1, 1 does not count 4
             {0, {false, true, true, false, true, true, true, true}, true},       // players 5-7 are not computers
             {5, {false, false, false, false, false, false, false, false}, false},
             {-1, {false, false, false, false, false, false, false, false}, false},
             {8, {false, false, false, false, false, false, false, false}, false},
         })) {
        // clang-format on
        SetUp();
        RevealArea(20, 15, 3, player);
        for (int p = 0; p < 8; ++p)
            EXPECT_EQ(Fog(p, 20, 15) != FogUnexplored, explored[p]) << "player " << player << " layer " << p;
        EXPECT_EQ(ViewColour(20, 15), local ? TerrainColour(20, 15) : 0) << player;
        // (20, 12) is the middle of the northern row at reach 3. Its value is -1 if unexplored, 0
        // if explored but not shown, and the three northern bits if shown.
        const int tip = !local ? (explored[1] ? 0 : -1) : FOG_NORTH | FOG_NORTH_EAST | FOG_NORTH_WEST;
        EXPECT_EQ(Fog(1, 20, 12), tip) << player;
    }
}

// RevealArea must leave exactly what RevealCell leaves, cell by cell from the
// southern row to the northern and west to east, whatever the layers held.
TEST_F(Reveal, TheAreaIsTheCellRevealOverTheOctagonInOrder) {
    // A fixed seed gives the same fog and colours on every run, so a failing case can be repeated.
    // The unsigned product wraps without harm.
    uint32_t seed = 12345;
    auto next = [&seed](uint32_t n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % n;
    };
    struct Case {
        int x, y, radius, player, local;
        bool saved = false;  // a minimap geometry from a saved world, wider than the picture holds
    };
    // clang-format off
    for (auto [cx, cy, radius, player, local, saved] : std::to_array<Case>({
             {20, 15, 9, 1, 1}, {20, 15, 2, 4, 1}, {20, 15, 5, 3, 2}, {20, 15, 7, 0, 4},
             {1, 1, 7, 1, 1}, {38, 28, 6, 2, 1}, {0, 29, 3, 1, 3}, {8, 7, 7, 1, 1},
             {20, 15, 6, 1, 4}, {2, 3, 7, 1, 4},  // 4 sees what 1 reveals but does not share it
             {20, 15, 4, 1, -1}, {20, 15, 4, 1, 9},
             {18, 20, 7, 1, 1, true}, {18, 20, 7, 1, 4, true},
         })) {
        // clang-format on
        SetUp();
        World.localPlayer = local;
        if (saved) {
            // At scale 7 column 21 would take pixels 147 to 153, past a width of 150, so part of
            // the revealed disc has no place in the picture.
            World.miniMapScaleX = 7;
            World.miniMapWidth = 150;
        }
        for (auto& layer : World.FogMap)
            for (int16_t& cell : layer) {
                // About half the cells start unexplored, a quarter are explored without edges, and
                // a quarter hold arbitrary edge bits, including combinations that a normal reveal
                // would not leave.
                const uint32_t pick = next(4);
                cell = pick == 0 ? int16_t{0} : pick == 1 ? static_cast<int16_t>(next(256)) : int16_t{-1};
            }
        for (uint8_t& pixel : World.MiniMapTerrain) pixel = static_cast<uint8_t>(next(256));
        // The starting world is kept so that both methods run from identical contents; it is
        // copied back before RevealArea.
        auto before = std::make_unique<_World>(World);

        const int reach = RevealReach(radius);
        for (int dy = reach; dy >= -reach; --dy)
            for (int dx = -reach; dx <= reach; ++dx)
                if (InOctagon(dx, dy, reach)) RevealCell(cx + dx, cy + dy, player);
        auto want = std::make_unique<_World>(World);

        World = *before;
        RevealArea(cx, cy, radius, player);
        // Whole arrays are compared, so a change outside the octagon or in another player's layer
        // fails too.
        EXPECT_EQ(std::memcmp(World.FogMap, want->FogMap, sizeof World.FogMap), 0)
            << cx << "," << cy << " r " << radius << " player " << player << " local " << local;
        EXPECT_EQ(std::memcmp(World.MiniMapView, want->MiniMapView, sizeof World.MiniMapView), 0) << cx << "," << cy;
        EXPECT_EQ(std::memcmp(World.MiniMapChars, want->MiniMapChars, sizeof World.MiniMapChars), 0) << cx;
    }
}

TEST_F(Reveal, RevealingTheMapExploresEveryLayerWithoutEdges) {
    // Leaves edge bits in layer 1 first, so that RevealMap has to remove them and not merely fill
    // the unexplored cells.
    RevealArea(5, 5, 2, 1);
    RevealMap();
    for (int p = 0; p < 8; ++p)
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) ASSERT_EQ(Fog(p, x, y), 0) << p << " at " << x << "," << y;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) ASSERT_EQ(ViewColour(x, y), TerrainColour(x, y)) << x << "," << y;
}

}  // namespace
