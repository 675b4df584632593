/*
 * Exercises choosing a building site with the mouse: arming a build button, marking the cells
 * under the pointer, drawing the ghost and clicking to send the order. A test shapes the land,
 * then Arm issues the button's command and moves the pointer, after which FindGhostSite reports
 * the site and DrawBuildingGhost paints it on a Canvas. The steps communicate through globals such
 * as World, Ui and the Event variables, so the command has to come before the pointer move, and
 * the pointer move before the site is read.
 */
#include "ui/building_ghost.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sound.h"
#include "platform/text_table.h"
#include "tests/ui/ui_fixture.h"
#include "ui/game_mouse.h"
#include "ui/selection.h"
#include "world/objects/order_codes.h"
#include "world/record/status_line.h"

namespace {

using testing_support::Canvas;
using testing_support::MakeSolidSpriteSet;
using testing_support::Sentinel;
using ui_testing::UiFixture;

constexpr std::array<int32_t, 8> NoKeys{};
constexpr int BarrackButton = 68;  // nation 0
constexpr int ShipyardButton = 76;
constexpr int Good = 60;  // the marks' colours
constexpr int Bad = 61;

class Ghost : public UiFixture {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        worker = Unit(5, 5, 1, KIND_FARMER);
        SelectOnly({worker});
        // Cleared after the worker is made and selected, so the first request a test finds is one
        // that the test itself caused.
        SoundRequests = {};
    }
    void TearDown() override {
        // Sprite sets are global and outlive a test. Emptying both here lets a later test count on
        // one being unloaded, as the owner's colours test does with the marks.
        for (int set : {SPR_MOUSE, SPR_BUILD2}) SpriteSets[set] = SpriteSet{};
        UiFixture::TearDown();
    }
    // The build button pressed and released, and the pointer over a cell.
    void Arm(int button, int cellX, int cellY) {
        World.armedCommandButton = button;
        IssueCommand(CommandButtons[button].code, 0);
        Point(cellX, cellY);
    }
    static void Point(int cellX, int cellY) {
        // Adding 16 puts the pointer in the middle of a 32-pixel cell: cell 8 gives pixel 272.
        EventMouseX = cellX * 32 + 16;
        EventMouseY = cellY * 32 + 16;
        EventLeft = 0;
        GameMouse(NoKeys);
    }
    // GameMouse reads the button state on each call, so a click takes two calls: one with the
    // button down and one with it up again. The pointer stays where Point left it.
    static void ClickHere() {
        EventLeft = 1;
        GameMouse(NoKeys);
        EventLeft = 0;
        GameMouse(NoKeys);
    }
    // The marks of the site, row by row: '#' acceptable, 'x' refused.
    static std::string Marks(const GhostSite& site) {
        std::string rows;
        for (int r = 0; r < site.height; ++r) {
            for (int c = 0; c < site.width; ++c) rows += site.marks[r * site.width + c] == 1 ? '#' : 'x';
            rows += '/';
        }
        return rows;
    }
    static void Water(int x, int y) { SetCellAttr(x, y, ATTR_WATER); }
    int worker = 0;
};

// The 3 x 3 site is centred on the pointer, so (8, 8) covers columns and rows 7 to 9. In
// "##x/x##/##x/" the top row's x is the unexplored (9, 7), the middle one the crop at (7, 8), and
// the bottom one the unit at (9, 9).
TEST_F(Ghost, TheSiteMarksEveryCellWhereTheBuildingCannotStand) {
    for (int y = 0; y < 15; ++y)
        for (int x = 0; x < 20; ++x) SetCellAttr(x, y, ATTR_LAND);
    Unit(9, 9, 2);                          // someone in the way
    SetCropCell(7, 8, 10);                  // a field
    World.FogMap[1][CellIndex(9, 7)] = -1;  // never explored
    Arm(BarrackButton, 8, 8);
    EXPECT_EQ((std::array{World.TargetingMode, World.CursorMode}), (std::array{1, SiteCursor}));
    EXPECT_EQ((std::array{World.PlacementFootprint[0], World.PlacementFootprint[1]}), (std::array{3, 3}));
    const GhostSite site = FindGhostSite();
    EXPECT_EQ(site.builder, worker);
    EXPECT_EQ((std::array{site.left, site.top}), (std::array{7, 7}));
    EXPECT_EQ(Marks(site), "##x/x##/##x/");
    EXPECT_FALSE(site.allowed);
    EXPECT_EQ((std::array{site.spriteSet, site.baseFrame}), (std::array<int, 2>{SPR_BUILD2, 83}));

    Canvas canvas(640, 480);
    SetScreenLayout(1);
    // With an offset of -160, frames 220 and 221 come out as colours 60 and 61, which are Good and
    // Bad.
    MakeSolidSpriteSet(SPR_MOUSE, 32, 32, 220, 221, -160);
    DrawBuildingGhost();
    EXPECT_EQ(canvas.At(7 * 32 + 16, 7 * 32 + 16), Good);
    EXPECT_EQ(canvas.At(9 * 32 + 16, 7 * 32 + 16), Bad);
    EXPECT_EQ(canvas.At(9 * 32 + 16, 9 * 32 + 16), Bad);
    // Column 6 lies just left of the site, so its pixel must still hold the canvas's initial
    // value.
    EXPECT_EQ(canvas.At(6 * 32 + 16, 7 * 32 + 16), Sentinel);
}

TEST_F(Ghost, TheBuildersOwnCellCountsAndTheGhostIsInItsOwnersColours) {
    for (int y = 0; y < 15; ++y)
        for (int x = 0; x < 20; ++x) SetCellAttr(x, y, ATTR_LAND);
    // Centred on (5, 6), the site spans columns 4 to 6 and rows 5 to 7, which includes the
    // worker's own cell (5, 5). The builder must not block its own site.
    Arm(BarrackButton, 5, 6);  // the worker stands on the site's top row
    const GhostSite site = FindGhostSite();
    EXPECT_EQ(Marks(site), "###/###/###/");
    EXPECT_TRUE(site.allowed);

    Canvas canvas(640, 480);
    SetScreenLayout(1);
    MakeSolidSpriteSet(SPR_BUILD2, 32, 32, 0, 130, 100);  // frame f is colour f + 100
    World.localPlayer = 2;                                // the picture takes the local player's colours
    DrawBuildingGhost();
    // No mark frames are loaded here: the picture shows, frame 83 + column +
    // 20 x row.
    EXPECT_EQ(canvas.At(4 * 32 + 16, 5 * 32 + 16), 71);  // 183 in player 2's range
    // Bottom right cell: frame 83 + 2 + 20 x 2 = 125, loaded as colour 225, which the owner's
    // colours leave unchanged.
    EXPECT_EQ(canvas.At(6 * 32 + 16, 7 * 32 + 16), 225);
}

TEST_F(Ghost, AClickOnAGoodSiteSendsTheBuilderAndOnABadOneRefuses) {
    for (int y = 0; y < 15; ++y)
        for (int x = 0; x < 20; ++x) SetCellAttr(x, y, ATTR_LAND);
    // This unit stands on the centre cell of the first site, which makes that click a refused one.
    Unit(12, 12, 2);
    Arm(BarrackButton, 12, 12);
    ClickHere();
    EXPECT_TRUE(Queued().empty());
    EXPECT_EQ(World.TargetingMode, 1) << "still choosing";
    ASSERT_GE(SoundRequests.count, 1);
    EXPECT_EQ(SoundRequests.items[0].event, EF_VOICE_CANNOTMAKETHERE);
    EXPECT_EQ(StatusLine.framesLeft, 100);

    Point(8, 3);
    ClickHere();
    const std::vector<CommandRecord> queued = Queued();
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_EQ(queued[0].code, ORDER_BUILD_BARRACK);
    // The order carries the cell under the pointer, the centre of the site, and not its top left
    // corner (7, 2).
    EXPECT_EQ((std::array<int, 2>{queued[0].x, queued[0].y}), (std::array{8, 3}));
    EXPECT_EQ(Ids(queued[0]), (std::vector<int>{worker}));
    EXPECT_EQ(World.TargetingMode, 0);
}

TEST_F(Ghost, AShipyardNeedsBothShoreAndWater) {
    for (int y = 0; y < 15; ++y)
        for (int x = 0; x < 20; ++x) SetCellAttr(x, y, x >= 12 ? ATTR_WATER : ATTR_LAND);
    Arm(ShipyardButton, 12, 8);  // columns 11-13: land, water, water
    EXPECT_EQ(Ui.placementMode, 2);
    GhostSite site = FindGhostSite();
    EXPECT_EQ(Marks(site), "###/###/###/");
    EXPECT_TRUE(site.allowed);

    // Plain land, which suits a barrack, is refused here in all nine cells, because the site has
    // no water at all.
    Point(5, 10);  // all land: refused everywhere
    site = FindGhostSite();
    EXPECT_EQ(Marks(site), "xxx/xxx/xxx/");
    EXPECT_FALSE(site.allowed);

    // Cell (13, 8) is the right end of the site's middle row. This single blocked cell turns the
    // site accepted above into a refused one.
    SetCellAttr(13, 8, ATTR_BLOCKED);
    Point(12, 8);
    EXPECT_FALSE(FindGhostSite().allowed) << "a rock on the shore";
}

TEST_F(Ghost, SmallBuildingsTakeTheirOwnFootprint) {
    World.armedCommandButton = 72;  // guard tower
    IssueCommand(ORDER_BUILD_GUARDTOWER, 0);
    EXPECT_EQ((std::array{World.PlacementFootprint[0], World.PlacementFootprint[1]}), (std::array{2, 2}));
    EXPECT_EQ(Ui.placementMode, 1);
    // The armed button is not set again, so the change from 2 x 2 to 1 x 1 has to come from the
    // order code.
    IssueCommand(ORDER_BUILD_MINE, 0);
    EXPECT_EQ((std::array{World.PlacementFootprint[0], World.PlacementFootprint[1]}), (std::array{1, 1}));
}

}  // namespace
