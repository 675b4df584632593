/*
 * Tests the menu opened during a game. NetGame and CurStage decide its kind, and the kind decides
 * the items, their position and the result of each click. A pass returns -1 until a click gives a
 * result, while the menu closes itself by clearing the caller's open flag. The objectives item is
 * the special case: it puts text on the status line and closes the menu, but still returns -1.
 */
#include "ui/in_game_menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "os/message_box.h"
#include "platform/mouse_queue.h"
#include "platform/sound.h"
#include "tests/support/fixtures.h"
#include "tests/ui/screen_fixtures.h"
#include "ui/menu.h"
#include "world/record/net_game.h"
#include "world/record/stage.h"
#include "world/record/status_line.h"

namespace {

using testing_support::ClickOn;
using testing_support::PointAt;

class InGameMenuTest : public ::testing::Test {
  protected:
    void SetUp() override {
        testing_support::OpenMemoryScreen();
        testing_support::NameLabelCells();
        ResetMenuPress();
        ResetStatusLine();
        SoundRequests = {};
        NetGame = 0;
        CurStage = 0;
        // The pointer starts away from all items with the button up, so the first pass cannot see
        // a press.
        PointAt(5, 5, false);
    }
    void TearDown() override {
        testing_support::ResetDisplayGlobals();
        TextTable.fill('\0');
        ResetStatusLine();
        ClearMouseQueue();
        NetGame = 0;
        CurStage = 0;
    }
    // InGameMenu can change open, which is how a test sees that the menu has closed.
    int Pass() { return InGameMenu(open); }
    int open = 1;
    os::MessageRecorder boxes;
};

struct Row {
    std::string label;
    int result;
};

TEST_F(InGameMenuTest, EachKindOfGameHasItsItemsInAColumnInTheMiddle) {
    struct Case {
        const char* game;
        int netGame, stage;
        InGameMenuKind kind;
        int firstY;
        std::vector<Row> rows;
    };
    // Objectives (1522) gives -1: it is handled in the menu.
    for (const Case& c : std::vector<Case>{
             {"network", 1, 0, InGameMenuKind::Network, 180, {{"L1523", 170}, {"L1525", 10}, {"L1521", 25}}},
             {"network campaign stage",
              1,
              4,
              InGameMenuKind::Network,
              180,
              {{"L1523", 170}, {"L1525", 10}, {"L1521", 25}}},
             {"skirmish",
              0,
              0,
              InGameMenuKind::Skirmish,
              140,
              {{"L1517", 55}, {"L1516", 60}, {"L1523", 170}, {"L1525", 10}, {"L1521", 25}}},
             {"campaign",
              0,
              15,
              InGameMenuKind::Campaign,
              100,
              {{"L1517", 55},
               {"L1516", 60},
               {"L1522", -1},
               {"L1523", 170},
               {"L1524", 140},
               {"L1525", 10},
               {"L1521", 25}}},
         }) {
        // NetGame outranks CurStage: a network game at stage 4 still gets the network menu.
        NetGame = c.netGame;
        CurStage = c.stage;
        EXPECT_EQ(CurrentInGameMenuKind(), c.kind) << c.game;
        EXPECT_EQ(Pass(), -1) << c.game;
        ASSERT_EQ(MenuItems.count, static_cast<int>(c.rows.size())) << c.game;
        for (int i = 0; i < MenuItems.count; ++i) {
            const MenuItem& item = MenuItems.items[i];
            EXPECT_EQ(item.x, 256) << c.game << " " << i;
            // The first row moves up as the list grows, so that the middle item stays at y 220:
            // 180 + 40 for three items, 140 + 80 for five, 100 + 120 for seven.
            EXPECT_EQ(item.y, c.firstY + 40 * i) << c.game << " " << i;
            EXPECT_EQ(item.enabled, 1) << c.game << " " << i;
            EXPECT_EQ(item.label, c.rows[i].label) << c.game << " " << i;
            // An earlier click may have closed the menu, so it is opened again before each one.
            open = 1;
            EXPECT_EQ(ClickOn(300, item.y + 16, [&] { return Pass(); }), c.rows[i].result) << c.game << " " << i;
        }
    }
}

TEST_F(InGameMenuTest, ObjectivesShowOnTheMessageLineAndCloseTheMenu) {
    CurStage = 3;
    // The objective cells are indexed by stage number, so stage 3 reads the cell three widths past
    // the offset.
    std::snprintf(TextTable.data() + StageObjectiveCells.offset + 3 * StageObjectiveCells.width, 32, "hold the ford");
    // An event is left waiting so that the last check can show that closing the menu empties the
    // queue.
    PushMouseEvent(true, 1, 0, 5, 5);
    // Objectives is the third campaign item, at y 100 + 2 * 40, and 16 more is half the height of
    // a button.
    EXPECT_EQ(ClickOn(300, 100 + 2 * 40 + 16, [&] { return Pass(); }), -1);
    EXPECT_EQ(open, 0);
    EXPECT_EQ(std::string(StatusLine.text.data()), "hold the ford");
    EXPECT_EQ(StatusLine.framesLeft, 100);
    EXPECT_EQ(MouseQueue.count, 0);
}

TEST_F(InGameMenuTest, TheMenuIsDrawnOverTheSavedGamePictureAndShown) {
    const size_t pitch = static_cast<size_t>(lpDDSPrimary->Pitch());
    // 640 is not a multiple of 251, so neighbouring rows differ and a copy shifted by a row would
    // show.
    for (size_t i = 0; i < 640 * 480; ++i) ScreenSave[i] = static_cast<uint8_t>(i % 251);
    // NetGame and CurStage are 0, so this is the skirmish menu with its first button at y 140.
    // Being 32 high, the button ends at 171, and 140 + 33 falls in its shadow.
    Pass();
    const size_t away = 20 * 640 + 30;  // clear of the buttons and the cursor
    EXPECT_EQ(lpDDSPrimary->Pixels()[20 * pitch + 30], ScreenSave[away]);
    EXPECT_EQ(lpDDSOff2->Pixels()[away], ScreenSave[away]);
    // The button column's shadow is over it.
    EXPECT_EQ(lpDDSPrimary->Pixels()[(140 + 33) * pitch + 300], 0);
    EXPECT_EQ(open, 1);
}

}  // namespace
