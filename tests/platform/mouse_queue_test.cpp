/*
 * Pushes mouse events into the shared MouseQueue and checks what Drain and PopMouseEvent give
 * back; the first two tests clear the queue at the start, because events left by another test
 * would shift their results.
 */
#include <gtest/gtest.h>

#include <vector>

#include "tests/support/mouse_events.h"

#include "platform/mouse_queue.h"

namespace {

using testing_support::Event;

std::vector<Event> Drain() { return testing_support::DrainMouseQueue(); }

TEST(MouseQueueTest, MovesCollapseButPressesKeepTheirPlace) {
    ClearMouseQueue();
    PushMouseEvent(true, -1, -1, 1, 1);
    PushMouseEvent(true, -1, -1, 2, 2);
    PushMouseEvent(true, -1, -1, 3, 3);
    PushMouseEvent(true, 1, 0, 3, 3);
    PushMouseEvent(true, -1, -1, 4, 4);
    PushMouseEvent(true, -1, -1, 5, 5);
    PushMouseEvent(true, 0, 0, 5, 5);
    PushMouseEvent(true, 0, 1, 5, 5);
    // A move has -1, -1 as its first two values. (3, 3) replaces (1, 1) and (2, 2), but the press
    // after it stops (5, 5) from replacing it.
    EXPECT_EQ(Drain(), (std::vector<Event>{{-1, -1, 3, 3}, {1, 0, 3, 3}, {-1, -1, 5, 5}, {0, 0, 5, 5}, {0, 1, 5, 5}}));
    int l, r, x, y;
    EXPECT_EQ(PopMouseEvent(l, r, x, y), 0);
}

TEST(MouseQueueTest, DropsWhenFullOrNotTaking) {
    ClearMouseQueue();
    PushMouseEvent(false, 1, 0, 9, 9);
    EXPECT_EQ(MouseQueue.count, 0);
    // None of these is a move, so nothing collapses; i = 99 gives 99 % 2 = 1.
    for (int i = 0; i < 150; ++i) PushMouseEvent(true, i % 2, 0, i, i);
    EXPECT_EQ(MouseQueue.count, MouseQueueCapacity);
    auto events = Drain();
    ASSERT_EQ(events.size(), 100u);
    EXPECT_EQ(events.front(), (Event{0, 0, 0, 0}));
    EXPECT_EQ(events.back(), (Event{1, 0, 99, 99}));  // the 101st and later were dropped
}

TEST(MouseQueueTest, ClearEmptiesTheQueue) {
    PushMouseEvent(true, 1, 0, 1, 1);
    PushMouseEvent(true, 0, 0, 1, 1);
    ClearMouseQueue();
    EXPECT_TRUE(Drain().empty());
}

}  // namespace
