/*
 * Exercises the menus shown before a game. Each screen has two functions: a pass, which fills the
 * shared MenuItems, draws the picture with the buttons and returns 255 while nothing is chosen,
 * and a choice function, which turns a clicked index into a result code. Calling the choice
 * functions directly lets the results be checked without a mouse. Choosing a campaign also sets
 * the stage and nation globals, so these are reset around each test.
 */
#include "ui/front_menus.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "os/message_box.h"
#include "platform/fst_image.h"
#include "tests/support/fixtures.h"
#include "tests/ui/screen_fixtures.h"
#include "ui/menu.h"
#include "world/record/stage.h"
#include "world/record/world.h"

namespace {

using testing_support::NameLabelCells;

class FrontMenus : public ::testing::Test {
  protected:
    void SetUp() override {
        testing_support::OpenMemoryScreen();
        // Each text cell is given its own number as text, such as L1516, so an item's label shows
        // which cell it was read from.
        NameLabelCells();
        ResetMenuPress();
        CurStage = 0;
        World.campaignNation = 0;
    }
    void TearDown() override {
        testing_support::ResetDisplayGlobals();
        TextTable.fill('\0');
        CurStage = 0;
        World.campaignNation = 0;
    }
    os::MessageRecorder boxes;
};

struct Item {
    int x, y;
    std::string label;
    bool operator==(const Item&) const = default;
};

std::vector<Item> Items() {
    std::vector<Item> out;
    for (int i = 0; i < MenuItems.count; ++i)
        out.push_back({MenuItems.items[i].x, MenuItems.items[i].y, testing_support::LabelOf(MenuItems.items[i])});
    return out;
}

TEST_F(FrontMenus, EachScreenListsItsButtonsDownTheLeftOfTheTitlePicture) {
    struct Case {
        const char* screen;
        int (*pass)();
        std::vector<Item> items;
    };
    // The buttons stand 36 pixels apart from y 290 down, so the fifth one of the title screen is
    // at 290 + 4 * 36 = 434.
    for (const Case& c : std::vector<Case>{
             {"title",
              TitleMenu,
              {{10, 290, "L1516"}, {10, 326, "L1518"}, {10, 362, "L1519"}, {10, 398, "L1520"}, {10, 434, "L1521"}}},
             {"campaign", CampaignMenu, {{10, 290, "L1528"}, {10, 326, "L1529"}, {10, 362, "L1530"}}},
             {"game type", GameTypeMenu, {{10, 290, "L1538"}, {10, 326, "L1539"}, {10, 362, "L1530"}}},
         }) {
        EXPECT_EQ(c.pass(), 255) << c.screen;  // nothing clicked
        EXPECT_EQ(Items(), c.items) << c.screen;
        for (int i = 0; i < MenuItems.count; ++i) EXPECT_EQ(MenuItems.items[i].enabled, 1) << c.screen;
    }
}

TEST_F(FrontMenus, AClickedItemGivesItsResult) {
    struct Case {
        const char* screen;
        int (*choice)(int);
        std::vector<int> results;  // for items -1, 0, 1, ... and one past the last
    };
    for (const Case& c : std::vector<Case>{
             {"title", TitleMenuChoice, {255, 12, 35, 20, 30, 25, 255}},
             {"campaign", CampaignMenuChoice, {255, 13, 13, 40, 255}},
             {"game type", GameTypeMenuChoice, {255, 0, 1, 2, 255}},
         }) {
        // The results start at index -1, hence the shift by one: for the title screen, clicked 0
        // reads results[1], which is 12. The first and last entries are 255, since neither index
        // names an item.
        for (int clicked = -1; clicked + 1 < static_cast<int>(c.results.size()); ++clicked)
            EXPECT_EQ(c.choice(clicked), c.results[static_cast<size_t>(clicked + 1)]) << c.screen << " " << clicked;
    }
}

TEST_F(FrontMenus, ANationStartsItsCampaignAtItsFirstStage) {
    struct Case {
        int clicked;
        int stage, nation;
    };
    for (auto [clicked, stage, nation] : std::to_array<Case>({{0, 1, 1}, {1, 14, 2}, {2, 0, 0}, {-1, 0, 0}})) {
        // Both are cleared for every case, so that the choices which start no campaign can be seen
        // to leave them at 0.
        CurStage = 0;
        World.campaignNation = 0;
        CampaignMenuChoice(clicked);
        EXPECT_EQ(CurStage, stage) << clicked;
        EXPECT_EQ(CampaignNation, nation) << clicked;
        EXPECT_EQ(World.campaignNation, nation) << clicked;  // the one the ending and the saves read
    }
}

TEST_F(FrontMenus, AScreenDrawsTheTitlePictureAndShowsIt) {
    ScreenImage.header.width = 640;
    ScreenImage.header.height = 480;
    // The picture is supplied in memory, in one plain colour that is easy to find again on the
    // screen.
    ScreenImage.pixels.assign(640 * 480, 77);
    CampaignMenu();
    // Rows of the primary surface are Pitch() bytes apart, which need not equal the width of 640.
    EXPECT_EQ(lpDDSPrimary->Pixels()[400 * static_cast<size_t>(lpDDSPrimary->Pitch()) + 600],
              77);  // clear of the buttons and the animation
    EXPECT_TRUE(boxes.Boxes().empty());
    // The image is a global and would otherwise stay in place for later tests.
    FreeFst(&ScreenImage);
}

}  // namespace
