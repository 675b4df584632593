/*
 * Checks how control groups take over the selection, give it back, centre the view and answer held
 * digit keys. A test selects footmen of player 1, assigns them to a group, changes the world, and
 * then reads the result from the World record and SoundRequests. Both are shared globals, so a
 * test empties SoundRequests just before the call whose voice it counts.
 */
#include "world/game/control_groups.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "platform/sound.h"
#include "tests/support/test_kinds.h"
#include "world/objects/char_table.h"
#include "world/record/screen_layout.h"
#include "world/record/world.h"

namespace {

using testing_support::CharFixture;
using testing_support::MakeTestChar;

class ControlGroups : public CharFixture {
  protected:
    void SetUp() override {
        CharFixture::SetUp();  // a 20 x 15 map
        ViewWidth = 10;
        ViewHeight = 6;
        World.localPlayer = 1;
    }
    void TearDown() override {
        // The view size is global and would outlast the fixture.
        ViewWidth = ViewHeight = 0;
        CharFixture::TearDown();
    }
    // Marks the footman as on the map by hand, because SelectGroup drops members whose onMap is 0.
    int Own(int x, int y) {
        const int id = MakeTestChar(KIND_FOOTMAN, x, y, 1, CF_UNIT);
        CharEntry(id)->onMap = 1;
        return id;
    }
    void SelectOnly(std::vector<int> ids) {
        DeselectAll();
        for (int id : ids) CharEntry(id)->Select(1, 0);
    }
    std::vector<int32_t> Members(int n) const {
        std::vector<int32_t> ids;
        for (int32_t id : World.controlGroups[n - 1])
            if (id != 0) ids.push_back(id);
        return ids;
    }
    std::vector<int32_t> Selected() const {
        std::vector<int32_t> ids;
        for (int32_t id : World.Selection)
            if (id != 0) ids.push_back(id);
        // Sorted, so comparisons ignore the order of the selection slots; Members keeps the slot
        // order of the group.
        std::sort(ids.begin(), ids.end());
        return ids;
    }
    // Turns group numbers into held digits, group n at index n - 1, so group 10 sits at index 9.
    // The array is static and refilled on each call, so a returned reference shows only the latest
    // set.
    static bool (&Keys(std::initializer_list<int> groups))[10] {
        static bool held[10];
        std::fill(std::begin(held), std::end(held), false);
        for (int n : groups) held[n - 1] = true;
        return held;
    }
};

TEST_F(ControlGroups, AnObjectBelongsToOneGroupAtATime) {
    const int a = Own(1, 1), b = Own(2, 1);
    SelectOnly({a, b});
    AssignGroup(2);
    SelectOnly({b});
    AssignGroup(3);
    EXPECT_EQ(Members(2), (std::vector<int32_t>{a}));
    EXPECT_EQ(Members(3), (std::vector<int32_t>{b}));
}

TEST_F(ControlGroups, SelectingAGroupTakesItsCommandableMembersWithItsVoice) {
    const int a = Own(1, 1), b = Own(2, 1), dead = Own(3, 1), away = Own(4, 1);
    const int theirs = MakeTestChar(KIND_FOOTMAN, 5, 1, 2, CF_UNIT);
    CharEntry(theirs)->onMap = 1;
    // Writes the slots directly so that player 2's footman is in the selection along with the
    // local player's own.
    World.Selection[0] = a;
    World.Selection[1] = b;
    World.Selection[2] = dead;
    World.Selection[3] = away;
    World.Selection[4] = theirs;
    World.selectionCount = 5;
    AssignGroup(10);
    // Death and leaving the map come after the assignment, so it is SelectGroup that has to filter
    // these members out.
    CharEntry(dead)->hp = 0;
    CharEntry(away)->onMap = 0;
    std::fill(std::begin(World.Selection), std::end(World.Selection),
              0);  // nothing selected as the key is pressed
    World.selectionCount = 0;
    SoundRequests = {};
    SelectGroup(10);
    EXPECT_EQ(Selected(), (std::vector<int32_t>{std::min(a, b), std::max(a, b)}));
    EXPECT_EQ(Members(10), (std::vector<int32_t>{a, b}));  // the others left it
    EXPECT_EQ(World.selectedGroup, 10);
    ASSERT_EQ(SoundRequests.count, 1);
    EXPECT_EQ(SoundRequests.items[0].event, EF_VOICE_GROUP0);
}

TEST_F(ControlGroups, AGroupOfTheDeadSelectsNothingSilentlyAndEmpties) {
    const int a = Own(1, 1);
    SelectOnly({a});
    AssignGroup(4);
    CharEntry(a)->hp = 0;
    SoundRequests = {};
    // The dead footman is still in the selection here, so the empty result also shows that the old
    // selection was dropped.
    SelectGroup(4);
    EXPECT_TRUE(Selected().empty());
    EXPECT_TRUE(Members(4).empty());
    EXPECT_EQ(SoundRequests.count, 0);
}

TEST_F(ControlGroups, CentringUsesTheMeanCellAndStaysOnTheMap) {
    struct Case {
        std::array<int, 2> a, b;
        int viewX, viewY;
    };
    for (const auto& c : std::to_array<Case>({
             {{8, 6}, {12, 8}, 5, 4},      // mean (10, 7)
             {{0, 0}, {1, 1}, 0, 0},       // never past the top-left
             {{19, 14}, {18, 13}, 10, 9},  // nor past the far edges
         })) {
        ClearCharTable();
        const int a = Own(c.a[0], c.a[1]), b = Own(c.b[0], c.b[1]);
        SelectOnly({a, b});
        AssignGroup(1);
        // No case expects the view at (3, 3), so a call that moved nothing would fail them all.
        // With a 10 x 6 view, mean (10, 7) gives 10 - 5 = 5 and 7 - 3 = 4; the far limits are 20 -
        // 10 = 10 and 15 - 6 = 9.
        World.viewX = World.viewY = 3;
        CenterOnGroup(1);
        EXPECT_EQ((std::array{World.viewX, World.viewY}), (std::array{c.viewX, c.viewY})) << c.a[0] << "," << c.a[1];
    }
}

TEST_F(ControlGroups, CtrlAssignsAndSelectsAgainAltCentresPlainSelects) {
    const int a = Own(10, 7);
    SelectOnly({a});
    SoundRequests = {};
    GroupKeys(Keys({3}), true, false);
    EXPECT_EQ(Members(3), (std::vector<int32_t>{a}));
    EXPECT_EQ(World.selectedGroup, 3);  // selected again on the same pass, with its voice
    EXPECT_EQ(Selected(), (std::vector<int32_t>{a}));
    EXPECT_EQ(SoundRequests.count, 1);

    // Two digits: the second assignment takes the object out of the first.
    GroupKeys(Keys({1, 4}), true, false);
    EXPECT_TRUE(Members(1).empty());
    EXPECT_EQ(Members(4), (std::vector<int32_t>{a}));

    World.viewX = World.viewY = 0;
    GroupKeys(Keys({4}), false, true);  // Alt centres and selects nothing new
    EXPECT_EQ((std::array{World.viewX, World.viewY}), (std::array{5, 4}));
    // Still 1 from the Ctrl pass with digits 1 and 4: the lowest digit was selected even though
    // its group had just been emptied.
    EXPECT_EQ(World.selectedGroup, 1);

    // The lowest digit wins, not the first one listed. Group 2 has no members, yet it becomes the
    // selected group and the selection is cleared.
    GroupKeys(Keys({4, 2}), false, false);  // the first held digit
    EXPECT_EQ(World.selectedGroup, 2);
    EXPECT_TRUE(Selected().empty());
    GroupKeys(Keys({}), true, false);  // no digit: nothing
    EXPECT_EQ(World.selectedGroup, 2);
}

}  // namespace
