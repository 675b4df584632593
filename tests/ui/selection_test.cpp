/*
 * Drives the game mouse with made-up events and checks what becomes selected and which commands
 * are queued. GameMouse is called once per pass and reads the event position and button, so a
 * click takes two passes and a drag three. Clicks and boxes change the selection, or turn into
 * orders when units are already selected. IssueCommand either queues a record, changes the menu or
 * starts targeting, which IssueTargetCommand completes. The panel has to be updated after a
 * selection made directly, before a click can give an order.
 */
#include "ui/selection.h"

#include <gtest/gtest.h>

#include <vector>

#include "kinds/shots/effects.h"
#include "net/command_queue.h"
#include "tests/ui/ui_fixture.h"
#include "ui/command_panel.h"
#include "ui/game_mouse.h"
#include "world/objects/order_codes.h"

namespace {

using testing_support::MakeTestChar;
using testing_support::TestCharAt;
using ui_testing::UiFixture;

class Selecting : public UiFixture {
  protected:
    // A press and a release at a screen point, as two passes of the frame.
    void Click(int x, int y) {
        EventMouseX = x;
        EventMouseY = y;
        EventLeft = 1;
        GameMouse(NoKeys);
        EventLeft = 0;
        GameMouse(NoKeys);
    }
    // Aims at the middle of a 32-pixel cell. Map cells are used as screen cells, so the view has
    // to start at the map's corner.
    void ClickCell(int cx, int cy) { Click(cx * 32 + 16, cy * 32 + 16); }
    // A box dragged from one screen point to another.
    void Drag(int x1, int y1, int x2, int y2) {
        // The middle pass moves the pointer with the button still down, so the box has grown
        // before the release ends it.
        EventMouseX = x1;
        EventMouseY = y1;
        EventLeft = 1;
        GameMouse(NoKeys);
        EventMouseX = x2;
        EventMouseY = y2;
        GameMouse(NoKeys);
        EventLeft = 0;
        GameMouse(NoKeys);
    }
    static constexpr std::array<int32_t, 8> NoKeys{};
    // Takes its own copy to sort. Selected() is compared as ascending ids, whatever order the
    // units were made or met in.
    static std::vector<int> Sorted(std::vector<int> ids) {
        std::sort(ids.begin(), ids.end());
        return ids;
    }
};

TEST_F(Selecting, ABoxOverOwnUnitsAndAnEnemySelectsTheOwnOnes) {
    const int a = Unit(2, 2, 1), b = Unit(3, 2, 1), c = Unit(4, 3, 1);
    Unit(3, 3, 2);
    Drag(2 * 32 + 2, 2 * 32 + 2, 4 * 32 + 30, 3 * 32 + 30);
    EXPECT_EQ(Selected(), (Sorted({a, b, c})));
    EXPECT_EQ(DragActive, 0);
}

TEST_F(Selecting, ABoxOverEnemiesOnlySelectsTheLastOneMet) {
    Unit(10, 5, 2);
    const int later = Unit(12, 6, 2);  // a lower row: met after the other
    Unit(2, 12, 1);                    // outside the box
    // The box reaches from (308, 148) to (426, 234), over both enemies, and still only one is
    // selected.
    Drag(9 * 32 + 20, 4 * 32 + 20, 13 * 32 + 10, 7 * 32 + 10);
    EXPECT_EQ(Selected(), (std::vector<int>{later}));
}

// Twenty-five units stand in five rows of five, so the limit of twenty takes rows 2 to 5 and
// leaves out row 6.
TEST_F(Selecting, ABoxTakesTheFirstTwentyMetRowByRowAndNeverAProducer) {
    std::vector<int> rowOrder;
    for (int y = 2; y <= 6; ++y)
        for (int x = 2; x <= 6; ++x) rowOrder.push_back(Unit(x, y, 1));
    // It stands in row 3, well before the limit is reached, so its absence is not caused by the
    // limit.
    Building(10, 3, 1);  // a producer among own units is left out
    // A box selection also clears the number of the group selected before.
    World.selectedGroup = 4;
    Drag(2 * 32 + 2, 2 * 32 + 2, 11 * 32 + 30, 6 * 32 + 30);
    rowOrder.resize(20);
    std::sort(rowOrder.begin(), rowOrder.end());
    EXPECT_EQ(Selected(), rowOrder);
    EXPECT_EQ(World.selectedGroup, 0);
}

TEST_F(Selecting, AltLeavesOutFlyersAndShiftGroundObjects) {
    const int walker = Unit(4, 4, 1);
    const int flyer = MakeTestChar(KIND_ROCKETFLYER, 5, 4, 1, CF_UNIT | CF_FLYING);
    TestCharAt(flyer).spriteSet = SPR_FOOTMAN;
    TestCharAt(flyer).CalcScreenPos();
    // Enters the flyer in the map's air layer at its cell, apart from the ground unit beside it.
    SetAirChar(flyer, 5, 4);
    struct Case {
        uint32_t key;
        std::vector<int> want;
    };
    for (const auto& [key, want] : std::vector<Case>{{os::vk::Alt, {walker}}, {os::vk::Shift, {flyer}}}) {
        // Clears the result of the case before, so each key is judged by its own box.
        DeselectAll();
        os::HoldHeadlessKey(key, true);
        // The box from (124, 124) to (196, 164) covers both cells, so only the held key decides.
        // The key stays down for all three passes.
        Drag(4 * 32 - 4, 4 * 32 - 4, 5 * 32 + 36, 4 * 32 + 36);
        os::HoldHeadlessKey(key, false);
        EXPECT_EQ(Selected(), want) << key;
    }
}

TEST_F(Selecting, UnitsOnCellsNeverExploredAreNeitherHoveredNorSelected) {
    const int hidden = Unit(6, 6, 1);
    // The map is that of player 1, who owns the unit: -1 hides even an own unit, while 0 lets it
    // be picked.
    World.FogMap[1][CellIndex(6, 6)] = -1;
    ClickCell(6, 6);
    EXPECT_EQ(Ui.hoverChar, 0);
    EXPECT_TRUE(Selected().empty());
    World.FogMap[1][CellIndex(6, 6)] = 0;
    ClickCell(6, 6);
    EXPECT_EQ(Selected(), (std::vector<int>{hidden}));
}

TEST_F(Selecting, ASecondClickWithin300msPicksEveryOwnUnitOfThatKindInView) {
    std::vector<int> footmen;
    // Ten to a row from cell (1, 2), so number 5 stands at (6, 2), the cell clicked below. There
    // are 22, two more than a selection holds.
    for (int i = 0; i < 22; ++i) footmen.push_back(Unit(i % 10 + 1, i / 10 + 2, 1));
    const int archer = Unit(3, 8, 1, KIND_ARCHER);
    Unit(5, 8, 2);  // an enemy footman
    const int first = footmen[5];
    ClickCell(6, 2);
    ASSERT_EQ(Selected(), (std::vector<int>{first}));
    // One millisecond under the limit; the clicks further down show that exactly 300 is already
    // too late.
    clock.Advance(299);
    ClickCell(6, 2);
    const std::vector<int> picked = Selected();
    EXPECT_EQ(picked.size(), 20u);
    for (int id : picked) EXPECT_EQ(CharEntry(id)->kind, KIND_FOOTMAN) << id;
    EXPECT_EQ(std::count(picked.begin(), picked.end(), archer), 0);

    // Slower, the second click picks the one unit again.
    clock.Advance(300);
    // This click ends the selection of twenty, and the next, again 300 ms later, must not bring it
    // back.
    ClickCell(6, 2);
    clock.Advance(300);
    ClickCell(6, 2);
    EXPECT_EQ(Selected(), (std::vector<int>{first}));
}

TEST_F(Selecting, AClickOnEmptyGroundWithTwoSelectedSendsThemThereWithTheMoveMark) {
    const int a = Unit(2, 2, 1), b = Unit(3, 2, 1);
    SelectOnly({a, b});    // each takes the last free slot: b lies before a
    // The click takes its order from the buttons the panel offers, so the panel has to know the
    // new selection first.
    UpdateCommandPanel();  // stop and move for the two
    ClickCell(10, 9);
    const std::vector<CommandRecord> queued = Queued();
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_EQ(queued[0].code, ORDER_MOVE);
    EXPECT_EQ(queued[0].x, 10);
    EXPECT_EQ(queued[0].y, 9);
    EXPECT_EQ(Ids(queued[0]), (std::vector<int>{b, a})) << "in slot order";
    EXPECT_EQ(World.moveMarkActive, 1);
    EXPECT_EQ(Selected(), Sorted({a, b})) << "a command is no selection";
}

TEST_F(Selecting, AClickOnEmptyGroundWithNothingSelectedChangesNothing) {
    ClickCell(10, 9);
    EXPECT_TRUE(Queued().empty());
    EXPECT_TRUE(Selected().empty());
    EXPECT_EQ(World.moveMarkActive, 0);
}

TEST_F(Selecting, AClickOnAnEnemyWithAttackersSelectedAttacksIt) {
    const int a = Unit(2, 2, 1);
    GiveButtons(a, {2, 3, 7});
    const int enemy = Unit(8, 8, 2);
    SelectOnly({a});
    UpdateCommandPanel();
    ClickCell(8, 8);
    const std::vector<CommandRecord> queued = Queued();
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_EQ(queued[0].code, ORDER_ATTACK_OBJECT);
    // For this order x carries the id of the target, not a cell.
    EXPECT_EQ(queued[0].x, enemy);
    EXPECT_EQ(Ids(queued[0]), (std::vector<int>{a}));
}

// Both wounded units are organic with the same hp, so only the owner tells them apart. The passes
// have no button pressed: hovering alone sets the context, and each pass replaces the last value.
TEST_F(Selecting, TheCursorContextKeepsOneValueAndHealingIsAppliedLast) {
    const int healer = Unit(2, 2, 1);
    GiveButtons(healer, {3, 7, 19});
    const int hurt = Unit(6, 6, 1);
    CharEntry(hurt)->flags |= CF_ORGANIC;
    CharEntry(hurt)->hp = 40;
    const int enemy = Unit(8, 6, 2);
    CharEntry(enemy)->flags |= CF_ORGANIC;
    CharEntry(enemy)->hp = 40;
    SelectOnly({healer});
    UpdateCommandPanel();
    struct Case {
        int cellX, cellY, context;
    };
    for (auto [cx, cy, context] : std::to_array<Case>({
             {6, 6, CTX_HEAL},   // an own hurt organic unit
             {8, 6, CTX_ENEMY},  // hurt too, but an enemy
             {12, 6, CTX_GROUND},
         })) {
        EventMouseX = cx * 32 + 16;
        EventMouseY = cy * 32 + 16;
        GameMouse(NoKeys);
        EXPECT_EQ(Ui.cursorContext, context) << cx;
    }
}

// The first call only starts targeting and queues nothing; the record follows with the cell. An id
// of 0 means the selection, while a building's id sends the order to it alone, though two units
// are still selected.
TEST_F(Selecting, TargetedCommandsAreForTheSelectionOrForThePinnedBuilding) {
    const int a = Unit(2, 2, 1), b = Unit(3, 2, 1);
    const int barrack = Building(10, 10, 1);
    SelectOnly({a, b});
    IssueCommand(ORDER_ATTACK, 0);
    EXPECT_EQ((std::array{World.TargetingMode, World.CursorMode}), (std::array{1, TargetCursor}));
    IssueTargetCommand(ORDER_ATTACK, 7, 7);
    IssueCommand(ORDER_RALLY, barrack);  // from a pin
    IssueTargetCommand(ORDER_RALLY, 12, 13);
    const std::vector<CommandRecord> queued = Queued();
    ASSERT_EQ(queued.size(), 2u);
    EXPECT_EQ(Ids(queued[0]), (std::vector<int>{b, a}));
    EXPECT_EQ(queued[1].code, ORDER_RALLY);
    EXPECT_EQ(Ids(queued[1]), (std::vector<int>{barrack}));
    EXPECT_EQ(World.TargetingMode, 0);
    EXPECT_EQ(World.moveMarkActive, 1) << "a rally point shows where it is";
}

TEST_F(Selecting, TrainingIsForTheFirstLiveTargetAndMenusChangeWithoutARecord) {
    const int dead = Building(4, 4, 1);
    const int first = Building(8, 4, 1);
    const int second = Building(12, 4, 1);
    SelectOnly({second, first, dead});  // slots 19, 18 and 17: the dead one lowest
    // Done after the selection, so the dead building keeps its slot. Training passes over it to
    // the next slot and goes to one building only, while stop still counts all three.
    CharEntry(dead)->hp = 0;
    IssueCommand(ORDER_TRAIN_FARMER, 0);
    IssueCommand(ORDER_BUILD_MENU1, 0);
    IssueCommand(ORDER_STOP, 0);
    const std::vector<CommandRecord> queued = Queued();
    ASSERT_EQ(queued.size(), 2u);
    EXPECT_EQ(queued[0].code, ORDER_TRAIN_FARMER);
    EXPECT_EQ(Ids(queued[0]), (std::vector<int>{first}));
    EXPECT_EQ(queued[1].code, ORDER_STOP);
    EXPECT_EQ(queued[1].count, 3);  // the slots that are not empty, in order
}

// The queue holds ten records; the eleventh is lost without disturbing them, and the count stays
// at 10.
TEST_F(Selecting, AnEleventhCommandIsDropped) {
    const int a = Unit(2, 2, 1);
    SelectOnly({a});
    for (int i = 0; i < 11; ++i) IssueCommand(ORDER_STOP, 0);
    EXPECT_EQ(Queued().size(), 10u);
    EXPECT_EQ(World.commandQueueCount, 10);
}

}  // namespace
