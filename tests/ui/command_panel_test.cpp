/*
 * Drives the in-game command panel from selection to queued order on a small world built by the
 * fixture. In the grid tests a selection is made first, UpdateCommandPanel then fills the grid
 * from it, and passes of GameMouse press, release, hover over or pin the buttons. Results are read
 * back from three places: the command queue, fields of World, and single pixels of an off-screen
 * canvas. Pinned buttons carry their own building, so their tests can fill the pin arrays directly
 * and need no selection.
 */
#include "ui/command_panel.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/colour_tables.h"
#include "platform/text_table.h"
#include "tests/ui/ui_fixture.h"
#include "ui/game_mouse.h"
#include "ui/selection.h"
#include "world/objects/order_codes.h"

namespace {

using testing_support::Canvas;
using testing_support::MakeSolidSpriteSet;
using testing_support::Sentinel;
using ui_testing::UiFixture;

constexpr std::array<int32_t, 8> NoKeys{};

class Panel : public UiFixture {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        // Icons: frame f of the fire set is all colour f - 100.
        MakeSolidSpriteSet(SPR_FIRE, 32, 32, 183, 240, -100);
    }
    void TearDown() override {
        // The sprite sets and the text table are globals that outlive a test, so they are emptied
        // here before the next one starts.
        for (int set : {SPR_FIRE, SPR_PORTRAIT, SPR_MOUSE}) SpriteSets[set] = SpriteSet{};
        TextTable.fill(0);
        UiFixture::TearDown();
    }
    // The grid as UpdateCommandPanel left it.
    static std::vector<int> Grid() {
        // The count is clamped so that a wrong one shows up as a failed comparison: a negative
        // count reads as an empty grid, one above 10 as ten entries.
        return {World.PanelButtons, World.PanelButtons + std::clamp(World.panelButtonCount, 0, 10)};
    }
    static std::vector<int> GridFor(std::vector<int> ids) {
        SelectOnly(ids);
        UpdateCommandPanel();
        return Grid();
    }
    // One pass of the mouse at a point with the buttons as given.
    static void Mouse(int x, int y, int left, int right) {
        // The globals are left as GameMouse leaves them, so a test can check afterwards whether
        // EventRight was used up. A full click takes two calls, one with the button at 1 and one
        // at 0, because buttons act on the release.
        EventMouseX = x;
        EventMouseY = y;
        EventLeft = left;
        EventRight = right;
        GameMouse(NoKeys);
    }
    // Pins stand 45 pixels apart, and the added 10 puts the pointer well inside one, clear of its
    // edge.
    static int PinX(int i) { return PinnedBarX + 45 * i + 10; }
    static int PinY() { return PinnedBarY + 10; }
};

TEST_F(Panel, ASelectedOwnObjectShowsPortraitGaugeAndButtonsInTheirPlaces) {
    Canvas canvas(640, 480);
    SetScreenLayout(1);
    MakeSolidSpriteSet(SPR_PORTRAIT, 64, 48, 3, 3, 177);  // portrait 3 is the player colour 180
    const int id = Unit(5, 5, 1);
    _Char& unit = *CharEntry(id);
    unit.portrait = 3;
    unit.hp = 80;
    GiveButtons(id, {2, 3, 7, 12});
    SelectOnly({id});
    UpdateCommandPanel();

    EXPECT_EQ(canvas.At(18 + 10, 200 + 10), 180);  // through player 1's colours
    EXPECT_EQ(canvas.At(40, 255), 1);              // the hit-point gauge's outline, 100 / 10 + 2 long
    EXPECT_EQ(canvas.At(52, 265), 1);
    EXPECT_EQ(canvas.At(41 + 8, 260), 136);  // filled to 41 + 80 / 10
    // One pixel beyond the filled part fixes the length of the bar: 80 / 10 = 8, so x 49 is filled
    // and x 50 still holds the background.
    EXPECT_EQ(canvas.At(41 + 9, 260), Sentinel);
    // Buttons 2, 3, 7 and 12 show icons 184, 185, 186 and 189 in the grid.
    struct Place {
        int x, y, colour;
    };
    // Places are 43 pixels apart across and 41 down, three to a row, so the fourth button starts
    // the second row. The colour is the icon's frame less 100: button 12 with icon 189 gives 89.
    for (auto [x, y, colour] : std::to_array<Place>({{18, 300, 84}, {61, 300, 85}, {104, 300, 86}, {18, 341, 89}}))
        EXPECT_EQ(canvas.At(x + 10, y + 10), colour) << x << "," << y;
    // The icon is 32 wide, so from x 18 it ends at 49; x 51 is already in the shadow, whose colour
    // 0 differs from the untouched Sentinel.
    EXPECT_EQ(canvas.At(18 + 33, 300 + 10), 0) << "the shadow";
    // The fifth place, for which there is no button, must not be painted.
    EXPECT_EQ(canvas.At(61 + 10, 341 + 10), Sentinel);
}

TEST_F(Panel, AnEnemyShowsItsPanelButNoButtonsAndClicksThereIssueNothing) {
    Canvas canvas(640, 480);
    SetScreenLayout(1);
    const int enemy = Unit(5, 5, 2);
    GiveButtons(enemy, {2, 3, 7});
    SelectOnly({enemy});
    UpdateCommandPanel();
    EXPECT_TRUE(Grid().empty());
    EXPECT_EQ(canvas.At(18 + 10, 300 + 10), Sentinel);
    EXPECT_EQ(canvas.At(40, 255), 1) << "its gauge shows";

    // The point lies where the first button would be. The whole click must do nothing there, and
    // it must not pass through to the map and change the selection either.
    Mouse(30, 310, 1, 0);
    Mouse(30, 310, 0, 0);
    EXPECT_TRUE(Queued().empty());
    EXPECT_EQ(World.TargetingMode, 0);
    EXPECT_EQ(Selected(), (std::vector<int>{enemy}));
}

TEST_F(Panel, AReleaseOverAButtonIssuesItAndAReleaseElsewhereDoesNot) {
    const int id = Unit(5, 5, 1);
    GiveButtons(id, {2, 3, 7});
    SelectOnly({id});
    UpdateCommandPanel();
    Mouse(30, 310, 1, 0);  // stop, pressed
    EXPECT_EQ(World.gridPressArmed, 1);
    EXPECT_TRUE(Queued().empty()) << "nothing on the press";
    Mouse(30, 310, 0, 0);
    ASSERT_EQ(Queued().size(), 1u);
    EXPECT_EQ(Queued()[0].code, ORDER_STOP);

    // x 115 falls in the third place, which starts at 104 and holds button 7.
    Mouse(115, 310, 1, 0);  // attack, pressed, then let go over the map
    Mouse(300, 200, 0, 0);
    EXPECT_EQ(World.TargetingMode, 0);
    Mouse(115, 310, 1, 0);
    Mouse(115, 310, 0, 0);
    EXPECT_EQ((std::array{World.TargetingMode, World.CursorMode}), (std::array{1, TargetCursor}));
    // The armed button is kept by its id, 7, and not by its index in the grid, which is 2.
    EXPECT_EQ(World.armedCommandButton, 7);
}

TEST_F(Panel, TheEdgeOfAButtonIsOutsideIt) {
    const int id = Unit(5, 5, 1);
    GiveButtons(id, {2});
    SelectOnly({id});
    UpdateCommandPanel();
    // The result is the index in the grid, 0, and not the button's id, 2. For the place at (18,
    // 300), x 19 and y 301 are inside, while x 18, x 58 and y 338 are outside.
    EXPECT_EQ(HitCommandButton(19, 301), 0);
    EXPECT_EQ(HitCommandButton(18, 310), -1);
    EXPECT_EQ(HitCommandButton(58, 310), -1);
    EXPECT_EQ(HitCommandButton(30, 338), -1);
    DeselectAll();
    // Deselecting must take effect at once, without another UpdateCommandPanel in between.
    EXPECT_EQ(HitCommandButton(30, 310), -1) << "nothing selected, no grid";
}

TEST_F(Panel, BusyObjectsOfferCancelOnlyToTheirOwnerAndNothingWhileSold) {
    const int own = Building(4, 4, 1), enemy = Building(10, 4, 2), sold = Building(16, 4, 1);
    const int scripted = Building(4, 10, 1);
    for (int id : {own, enemy, sold, scripted}) {
        // ProgressButtonCount in place of a real count marks the object as busy. The first entry
        // of buttons then holds progress rather than a button id.
        CharEntry(id)->buttonCount = ProgressButtonCount;
        CharEntry(id)->buttons[0] = 40;
    }
    CharEntry(sold)->action = ORDER_SELL;
    CharEntry(scripted)->scripted = 1;
    // Button 0 is the cancel button, so a list holding just 0 differs from an empty grid.
    EXPECT_EQ(GridFor({own}), (std::vector<int>{0}));
    EXPECT_EQ(GridFor({enemy}), (std::vector<int>{}));
    EXPECT_EQ(GridFor({sold}), (std::vector<int>{}));
    EXPECT_EQ(GridFor({scripted}), (std::vector<int>{}));
}

TEST_F(Panel, AGroupOffersStopMoveAndWhatWorksForAllWithOneHarvestButton) {
    const int a = Unit(2, 2, 1), b = Unit(3, 2, 1), c = Unit(4, 2, 1);
    GiveButtons(a, {2, 3, 8, 7});           // the second harvest button
    GiveButtons(b, {2, 3, 9, 11});          // the first one, and repair
    GiveButtons(c, {2, 3, 7, 16, 99, 47});  // unknown and empty buttons are skipped
    // Selected last to first, the objects lie in the slots as a, b, c.
    EXPECT_EQ(GridFor({c, b, a}), (std::vector<int>{2, 3, 8, 7, 11, 16}));
    Stage.players[1].nation = 1;
    // With nation 1 the shared buttons come out as 4, 5 and 10, although the units still list 2, 3
    // and 9. The rest follow in the order they are first met: 11 from b, then 7 and 16 from c.
    EXPECT_EQ(GridFor({c, b}), (std::vector<int>{4, 5, 10, 11, 7, 16}));
}

TEST_F(Panel, ATooltipNamesTheButtonAndItsPrice) {
    const std::string farmer = "Farmer";
    // The text is copied without a terminator and relies on the zeros of the table to end it.
    std::memcpy(TextTable.data() + 30016, farmer.data(), farmer.size());
    std::memcpy(TextTable.data() + 29280, "Stop", 4);
    const int hq = Building(8, 8, 1);
    GiveButtons(hq, {26, 2});
    SelectOnly({hq});
    UpdateCommandPanel();
    Mouse(30, 310, 0, 0);
    UpdateCommandPanel();  // the next frame's panel shows the hovered button's text
    EXPECT_EQ(Ui.tooltipShown, 1);
    EXPECT_EQ(ShownTooltip(), "Farmer 700");
    Mouse(70, 310, 0, 0);
    UpdateCommandPanel();
    // Button 2 has no price, so its name stands alone, without a trailing number.
    EXPECT_EQ(ShownTooltip(), "Stop");
}

TEST_F(Panel, ARightClickPinsAGridButtonAndAnotherUnpinsIt) {
    const int barrack = Building(8, 8, 1);
    GiveButtons(barrack, {28});
    SelectOnly({barrack});
    UpdateCommandPanel();
    Mouse(30, 310, 0, 1);
    // The pin records the building with the button, so that it can be used later whatever is
    // selected then.
    EXPECT_EQ((std::array{World.pinnedUsed[0], World.pinnedButton[0], World.pinnedBuilding[0]}),
              (std::array{1, 28, barrack}));
    EXPECT_EQ(EventRight, 0) << "the right button was used";
    EXPECT_EQ(Selected(), (std::vector<int>{barrack})) << "and did not deselect";

    Mouse(PinX(0), PinY(), 0, 1);
    EXPECT_EQ(World.pinnedUsed[0], 0);
    EXPECT_EQ(Selected(), (std::vector<int>{barrack}));

    World.TargetingMode = 1;
    Mouse(300, 200, 0, 1);  // anywhere else a right click deselects and disarms
    EXPECT_TRUE(Selected().empty());
    EXPECT_EQ(World.TargetingMode, 0);
}

TEST_F(Panel, PinsAreKeptOnceEachAndAtMostEight) {
    std::vector<int> buildings;
    // With i below 9, i / 9 is 0, so the buildings stand in one row at x 2, 4 and so on up to 18.
    for (int i = 0; i < 9; ++i) buildings.push_back(Building(2 + 2 * (i % 9), 3 + 4 * (i / 9), 1, 1, 1));
    SelectOnly({buildings[0]});
    EXPECT_EQ(PinCommandButton(28), 1);
    EXPECT_EQ(PinCommandButton(28), 0) << "the same button of the same building";
    for (int i = 1; i < 8; ++i) {
        SelectOnly({buildings[i]});
        // A pin is a duplicate only if button and building both match, so button 28 is accepted
        // again for each new building.
        EXPECT_EQ(PinCommandButton(28), 1) << i;
    }
    SelectOnly({buildings[8]});
    EXPECT_EQ(PinCommandButton(28), 0) << "a ninth";
    DeselectAll();
    EXPECT_EQ(PinCommandButton(28), 0) << "nothing selected";
}

TEST_F(Panel, APinTrainsAtItsIdleBuildingAndCancelsWhatItIsMaking) {
    const int barrack = Building(8, 8, 1);
    World.pinnedUsed[2] = 1;
    World.pinnedButton[2] = 28;  // archer
    World.pinnedBuilding[2] = barrack;
    Mouse(PinX(2), PinY(), 1, 0);
    Mouse(PinX(2), PinY(), 0, 0);
    _Char& building = *CharEntry(barrack);
    // Queued orders are not carried out in this test, so the building is made busy by hand. It is
    // making the pin's own product, which turns the next use of the pin into a cancel.
    building.action = ORDER_TRAIN_ARCHER;
    building.buttonCount = ProgressButtonCount;
    std::array<int32_t, 8> f3{};
    // Index 2 of the key array goes with pin 2. The key works like the mouse: holding it arms the
    // pin and letting go issues the order.
    f3[2] = 1;  // F3 held, then let go, with the pointer over the map
    Mouse(300, 200, 0, 0);
    GameMouse(f3);
    EXPECT_EQ(World.pinnedPressArmed, 1);
    GameMouse(NoKeys);
    const std::vector<CommandRecord> queued = Queued();
    ASSERT_EQ(queued.size(), 2u);
    EXPECT_EQ(queued[0].code, ORDER_TRAIN_ARCHER);
    EXPECT_EQ(Ids(queued[0]), (std::vector<int>{barrack}));
    EXPECT_EQ(queued[1].code, ORDER_CANCEL);
    EXPECT_EQ(Ids(queued[1]), (std::vector<int>{barrack}));
}

TEST_F(Panel, CancelIsHonouredOnlyForOwnObjectsNoScriptDrives) {
    const int own = Building(4, 4, 1), scripted = Building(10, 4, 1), enemy = Building(16, 4, 2);
    CharEntry(scripted)->scripted = 1;
    for (int id : {own, scripted, enemy}) {
        // No panel is involved here: the check is made as the command is issued, so three calls
        // leave one record.
        IssueCommand(ORDER_CANCEL, id);
    }
    const std::vector<CommandRecord> queued = Queued();
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_EQ(Ids(queued[0]), (std::vector<int>{own}));
}

TEST_F(Panel, PinsOfBuildingsLostOrNotCompleteAreDropped) {
    const int kept = Building(2, 2, 1), taken = Building(6, 2, 1), site = Building(10, 2, 1);
    const int gone = Building(14, 2, 1);
    // Each pin has a building of its own, and three of those break exactly one condition: owner,
    // completion or hit points.
    for (int i = 0; i < 4; ++i) {
        World.pinnedUsed[i] = 1;
        World.pinnedButton[i] = 28;
        World.pinnedBuilding[i] = std::array{kept, taken, site, gone}[i];
    }
    CharEntry(taken)->owner = 2;
    CharEntry(site)->buildPercent = 60;
    CharEntry(gone)->hp = 0;
    DropStalePins();
    EXPECT_EQ((std::array{World.pinnedUsed[0], World.pinnedUsed[1], World.pinnedUsed[2], World.pinnedUsed[3]}),
              (std::array{1, 0, 0, 0}));
}

TEST_F(Panel, ABusyPinShowsDarkWithTheProgressOfItsOwnProduct) {
    Canvas canvas(640, 480);
    SetScreenLayout(1);
    const std::array<uint8_t, 256> shades = ShadeTable;
    // With every entry at 7, whatever is drawn through the shade table comes out as 7, whichever
    // icon it was.
    ShadeTable.fill(7);
    const int barrack = Building(8, 8, 1);
    // Both pins share one building, so only the product being made can decide which of them gets
    // the bar.
    World.pinnedUsed[0] = World.pinnedUsed[1] = 1;
    World.pinnedButton[0] = 28;  // archer, icon 214
    World.pinnedButton[1] = 30;  // gunner
    World.pinnedBuilding[0] = World.pinnedBuilding[1] = barrack;
    _Char& building = *CharEntry(barrack);
    building.action = ORDER_TRAIN_ARCHER;
    building.buttonCount = ProgressButtonCount;
    building.buttons[0] = 50;
    DrawPinnedButtons();
    const int x0 = PinnedBarX, x1 = PinnedBarX + 45, y = PinnedBarY;
    EXPECT_EQ(canvas.At(x0 + 10, y + 10), 7) << "neutral while busy";
    EXPECT_EQ(canvas.At(x0, y + 33), 1) << "the progress outline";
    // Progress 50 fills 14 of the 28 pixels starting at x0 + 1, so x0 + 15 is filled and x0 + 16
    // is not.
    EXPECT_EQ(canvas.At(x0 + 1 + 14, y + 35), 136) << "half of 28";
    EXPECT_EQ(canvas.At(x0 + 16, y + 35), Sentinel);
    EXPECT_EQ(canvas.At(x1 + 10, y + 10), 7);
    EXPECT_EQ(canvas.At(x1, y + 33), Sentinel) << "the gunner's pin has no bar";
    // The table is global and must be put back. The checks above are EXPECTs, so this line is
    // reached even when one fails.
    ShadeTable = shades;
}

}  // namespace
