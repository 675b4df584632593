/*
 * Tests the shared menu code: adding items, hit testing, and drawing. ShowMenu is called once per
 * frame with the pointer in globals, and it remembers between calls which item was pressed, so a
 * click only exists as a sequence of passes. That memory, the item list and the sound requests are
 * all global and are reset before each test.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "os/gdi_text.h"
#include "os/message_box.h"
#include "platform/mouse_queue.h"
#include "platform/sound.h"
#include "platform/sprite_set.h"
#include "tests/support/fixtures.h"
#include "ui/menu.h"

using testing_support::ResetDisplayGlobals;

namespace {

class Menu : public ::testing::Test {
  protected:
    void SetUp() override {
        testing_support::OpenMemoryScreen();
        SoundRequests = {};
        ResetMenuPress();
        MenuItems.count = 0;
        // Items A and B are enabled and C is not. The fourth argument is the value ShowMenu
        // returns for a click, here equal to the index.
        AddMenuItem(0, 10, 290, 0, "A", 1);
        AddMenuItem(1, 10, 326, 1, "B", 1);
        AddMenuItem(2, 10, 362, 2, "C", 0);
    }
    void TearDown() override { ResetDisplayGlobals(); }
    // One pass with the pointer at (x, y) and the button as given.
    int Pass(int x, int y, bool down) {
        // MouseDown is the state of the button and not an event; a press or release appears as a
        // change from one pass to the next.
        MouseX = x;
        MouseY = y;
        MouseDown = down;
        return ShowMenu(1);
    }
    os::MessageRecorder boxes;  // no font or frame is needed for the hit tests
};

TEST_F(Menu, AClickIsAPressAndAReleaseOnTheSameItem) {
    struct Step {
        int x, y;
        bool down;
        int want;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        int buttonSounds;
    };
    // Leaving the item while the button is held drops the press for good, so coming back before
    // the release does not revive it. The borders are outside: an item at (10, 290) takes (11,
    // 291) but neither x 10 nor y 322.
    for (const Case& c : std::vector<Case>{
             {"press and release on the second item", {{50, 340, true, -1}, {50, 340, false, 1}}, 1},
             {"press on one item, release on another", {{50, 300, true, -1}, {50, 340, false, -1}}, 0},
             {"press, off and back, release", {{50, 300, true, -1}, {300, 300, true, -1}, {50, 300, false, -1}}, 0},
             {"the left edge is not on the item", {{10, 300, true, -1}, {10, 300, false, -1}}, 0},
             {"the bottom edge is not on the item", {{50, 322, true, -1}, {50, 322, false, -1}}, 0},
             {"a disabled item cannot be clicked", {{50, 370, true, -1}, {50, 370, false, -1}}, 0},
             {"one pixel inside the corner is", {{11, 291, true, -1}, {11, 291, false, 0}}, 1},
         }) {
        // Clears any press left by the case before, which would otherwise count towards this one.
        ResetMenuPress();
        SoundRequests = {};
        for (size_t i = 0; i < c.steps.size(); ++i) {
            const Step& s = c.steps[i];
            EXPECT_EQ(Pass(s.x, s.y, s.down), s.want) << c.name << " step " << i;
        }
        EXPECT_EQ(SoundRequests.count, c.buttonSounds) << c.name;
        if (c.buttonSounds) {
            EXPECT_EQ(SoundRequests.items[0].event, EF_TITLEBUTTON) << c.name;
        }
        // After a click the menu has forgotten it.
        EXPECT_EQ(Pass(300, 300, false), -1) << c.name;
    }
}

TEST_F(Menu, LabelsAreCutWithoutSplittingACharacter) {
    // Ten two-byte characters are 20 bytes: only nine fit before the end.
    std::string hangul = os::Utf8ToCp949("가나다라마바사아자차");
    // The byte counts below hold only if each character really became two bytes.
    ASSERT_EQ(hangul.size(), 20u);
    AddMenuItem(3, 0, 0, 3, hangul, 1);
    // There is room for 19 bytes and the end. A tenth character would need bytes 19 and 20, so the
    // cut comes at 18 and one byte stays unused.
    EXPECT_EQ(std::string(MenuItems.items[3].label), hangul.substr(0, 18));
    AddMenuItem(4, 0, 0, 4, "abcdefghijklmnopqrstuvwxyz", 1);
    EXPECT_EQ(std::string(MenuItems.items[4].label), "abcdefghijklmnopqrs");
    EXPECT_EQ(MenuItems.count, 5);
    AddMenuItem(10, 0, 0, 0, "x", 1);  // past the list: ignored
    EXPECT_EQ(MenuItems.count, 5);
}

TEST_F(Menu, ButtonsAreDrawnPressedTwoPixelsOver) {
    // A button picture of four raw 32x32 blocks in SPR_DEFAULT1 frames 44-47.
    testing_support::MakeSolidSpriteSet(SPR_DEFAULT1, 32, 32, 44, 47, 0);
    MenuItems.count = 1;
    auto pixel = [](int x, int y) { return lpDDSOff2->Pixels()[static_cast<size_t>(y) * 640 + x]; };

    Pass(300, 300, false);
    EXPECT_EQ(pixel(10, 290), 44);
    // Four frames of 32 make the button 128 wide, so (10 + 127, 290 + 31) is its last pixel and
    // belongs to the fourth frame, 47.
    EXPECT_EQ(pixel(137, 321), 47);
    EXPECT_EQ(pixel(139, 300), 0);  // the shadow bar at the right

    // The 9 marks pixels that were not drawn, as it is neither a button frame nor the shadow's 0.
    std::fill(lpDDSOff2->Pixels().begin(), lpDDSOff2->Pixels().end(), uint8_t{9});
    Pass(50, 300, true);
    EXPECT_EQ(pixel(11, 291), 9);
    // The pressed button starts at (12, 292) instead of (10, 290), which leaves (11, 291)
    // untouched.
    EXPECT_EQ(pixel(12, 292), 44);
    SpriteSets[SPR_DEFAULT1] = SpriteSet{};
}

}  // namespace
