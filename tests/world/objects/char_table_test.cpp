/*
 * Checks how object ids are handed out, aged and given back, and what the lookups answer for ids
 * with nothing usable behind them. AllocCharId picks a free id by its age, MakeTestChar builds an
 * object on it, and FreeChar destroys the object and takes its id out of the world's update order
 * and selection. The table, the ages and World are global state, so the expected ids, such as 599
 * first, hold only for a table that starts empty with equal ages.
 */
#include "world/objects/char_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "tests/support/test_kinds.h"

namespace {

using testing_support::CharFixture;
using testing_support::MakeTestChar;
using testing_support::TestChar;
using testing_support::TestCharAt;

using CharIds = CharFixture;

TEST_F(CharIds, AFreshTableGivesTheHighestIdsFirst) {
    EXPECT_EQ(MakeTestChar(KIND_ARCHER, 1, 1, 1), 599);
    EXPECT_EQ(MakeTestChar(KIND_ARCHER, 1, 1, 1), 598);
    EXPECT_EQ(MakeTestChar(KIND_ARCHER, 1, 1, 1), 597);
}

TEST_F(CharIds, AReleasedIdComesBackOnlyAfterEveryIdFreeLonger) {
    for (int i = 0; i < 3; ++i) MakeTestChar(KIND_ARCHER, 1, 1, 1);
    ASSERT_EQ(FreeChar(598), 1);
    // Ids 1 to 596 have aged for three calls and 598 starts again at 0. So 596 down to 1 come
    // first and 598 last, 597 in all, and the loop ends when MakeTestChar gives 0.
    std::vector<int> order;
    while (const int id = MakeTestChar(KIND_ARCHER, 1, 1, 1)) order.push_back(id);
    ASSERT_EQ(order.size(), 597u);
    for (size_t i = 0; i + 1 < order.size(); ++i) EXPECT_EQ(order[i], 596 - static_cast<int>(i)) << i;
    EXPECT_EQ(order.back(), 598);
}

TEST_F(CharIds, EveryCallAgesEveryFreeIdEvenWhenTheIdIsNotUsed) {
    EXPECT_EQ(AllocCharId(), 599);  // not used
    for (int id = 1; id < CharCapacity; ++id) ASSERT_EQ(CharFreeAge[id], 1) << id;
    const int used = MakeTestChar(KIND_ARCHER, 1, 1, 1);
    EXPECT_EQ(used, 599);
    EXPECT_EQ(CharFreeAge[599], 0);
    // 598 was free through both calls and has age 2, while 599 went back to 0 when an object was
    // built on it.
    EXPECT_EQ(CharFreeAge[598], 2);
    EXPECT_EQ(CharFreeAge[0], 0);  // id 0 is not an id
}

TEST_F(CharIds, TheOldestFreeIdWinsAndTiesGoToTheHighest) {
    struct Case {
        std::vector<std::pair<int, int32_t>> ages;
        int want;
    };
    for (const auto& [ages, want] : std::vector<Case>{
             {{{10, 5}}, 10},
             {{{10, 5}, {300, 5}}, 300},
             {{{10, 6}, {300, 5}}, 10},
             {{{0, 1000}}, 599},       // id 0 is never given
             {{{42, INT32_MAX}}, 42},  // an age from a file cannot overflow
         }) {
        // Zeroing the ages makes the ids a case does not name tie, so {10, 5} wins on age alone
        // and {0, 1000} falls through to the highest id.
        CharFreeAge.fill(0);
        for (auto [id, age] : ages) CharFreeAge[id] = age;
        EXPECT_EQ(AllocCharId(), want) << want;
    }
    EXPECT_EQ(CharFreeAge[42], INT32_MAX);
}

TEST_F(CharIds, AFullTableGivesZero) {
    for (int id = 1; id < CharCapacity; ++id) CharAlive[id] = 1;
    EXPECT_EQ(AllocCharId(), 0);
    // Slot 0 is made to look free and the oldest, and the answer is still 0, meaning no id.
    CharAlive[0] = 0;
    CharFreeAge[0] = 5;
    EXPECT_EQ(AllocCharId(), 0);
}

using CharAliveTest = CharFixture;

TEST_F(CharAliveTest, OnlyAPresentObjectWithHitPointsInAnIdInUseIsAlive) {
    const int alive = MakeTestChar(KIND_ARCHER, 1, 1, 1);
    const int dying = MakeTestChar(KIND_ARCHER, 2, 1, 1);
    TestCharAt(dying).hp = 0;
    const int released = MakeTestChar(KIND_ARCHER, 3, 1, 1);
    FreeChar(released);
    // Built after the release, yet on a different id, because the released one is back at age 0
    // and others are older. Otherwise the released row would test a living object.
    const int offMap = MakeTestChar(KIND_ARCHER, 4, 1, 1);
    TestCharAt(offMap).onMap = 0;
    const int empty = 17;
    CharAlive[empty] = 1;  // in use, nothing stored
    struct Case {
        int id;
        int alive;
        int onMap;
    };
    for (auto [id, wantAlive, wantOnMap] : std::to_array<Case>({
             {alive, 1, 1},
             {offMap, 1, 0},
             {dying, 0, 0},
             {released, 0, 0},
             {empty, 0, 0},
             {0, 0, 0},
             {-1, 0, 0},
             {CharCapacity, 0, 0},
             {100000, 0, 0},
         })) {
        EXPECT_EQ(IsCharAlive(id), wantAlive) << id;
        EXPECT_EQ(IsCharOnMap(id), wantOnMap) << id;
        EXPECT_EQ(CharAt(id) != nullptr, wantAlive == 1) << id;
    }
    // CharEntry gives the stored object whatever its hit points, where CharAt gives null for the
    // same dying id.
    EXPECT_EQ(CharEntry(dying), CharTable[dying].get());
    EXPECT_EQ(CharEntry(CharCapacity), nullptr);
}

using CharRelease = CharFixture;

TEST_F(CharRelease, FreeingDestroysAndKeepsTheOthersInOrder) {
    const int a = MakeTestChar(KIND_ARCHER, 1, 1, 1);
    const int b = MakeTestChar(KIND_ARCHER, 2, 1, 1);
    const int c = MakeTestChar(KIND_ARCHER, 3, 1, 1);
    ASSERT_EQ(TestChar::instances, 3);
    TestCharAt(b).Select(1, 0);
    TestCharAt(c).Select(1, 0);
    // Targeting is on with b and c selected, so freeing b must leave it on and freeing c, the last
    // one selected, ends it.
    World.TargetingMode = 1;

    EXPECT_EQ(FreeChar(b), 1);
    EXPECT_EQ(TestChar::instances, 2);
    EXPECT_EQ(CharTable[b], nullptr);
    EXPECT_EQ(CharAlive[b], 0);
    EXPECT_EQ(CharFreeAge[b], 0);
    // The update order closes up over b, from a, b, c to a, c, 0.
    EXPECT_EQ(World.updateOrder[0], a);
    EXPECT_EQ(World.updateOrder[1], c);
    EXPECT_EQ(World.updateOrder[2], 0);
    EXPECT_EQ(std::count(std::begin(World.Selection), std::end(World.Selection), b), 0);
    EXPECT_EQ(World.selectionCount, 1);
    EXPECT_EQ(World.TargetingMode, 1);

    FreeChar(c);
    EXPECT_EQ(World.selectionCount, 0);
    EXPECT_EQ(World.TargetingMode, 0);
}

// Other objects' references are kept as they are: the same on every machine.
TEST_F(CharRelease, IdsHeldElsewhereAreLeftAlone) {
    const int target = MakeTestChar(KIND_ARCHER, 1, 1, 2);
    const int hunter = MakeTestChar(KIND_ARCHER, 2, 1, 1);
    TestCharAt(hunter).targetId = target;
    FreeChar(target);
    EXPECT_EQ(TestCharAt(hunter).targetId, target);
    EXPECT_EQ(IsCharAlive(target), 0);
}

TEST_F(CharRelease, AnIdOutsideTheTableIsRefused) {
    const int a = MakeTestChar(KIND_ARCHER, 1, 1, 1);
    for (int id : {0, -1, CharCapacity}) EXPECT_EQ(FreeChar(id), 0) << id;
    EXPECT_EQ(World.updateOrder[0], a);
    EXPECT_EQ(IsCharAlive(a), 1);
}

TEST_F(CharRelease, FreeingAllEmptiesTheTableAndTheUpdateOrder) {
    for (int i = 0; i < 5; ++i) MakeTestChar(KIND_ARCHER, i, 1, 1);
    FreeAllChars();
    EXPECT_EQ(TestChar::instances, 0);
    EXPECT_EQ(std::count(CharAlive.begin(), CharAlive.end(), 0), CharCapacity);
    EXPECT_EQ(World.updateOrder[0], 0);
}

TEST_F(CharRelease, ClearingDestroysWhatIsLeftAndLeavesTheWorldAlone) {
    for (int i = 0; i < 4; ++i) MakeTestChar(KIND_ARCHER, i, 1, 1);
    // Five calls have aged the free ids by now, so the zero ages below come from the clearing.
    AllocCharId();
    ClearCharTable();
    EXPECT_EQ(TestChar::instances, 0);
    EXPECT_TRUE(std::all_of(CharTable.begin(), CharTable.end(), [](const auto& entry) { return entry == nullptr; }));
    EXPECT_EQ(std::count(CharAlive.begin(), CharAlive.end(), 0), CharCapacity);
    EXPECT_EQ(std::count(CharFreeAge.begin(), CharFreeAge.end(), 0), CharCapacity);
    EXPECT_EQ(World.updateOrder[0], 599);  // the world's reset clears it
}

}  // namespace
