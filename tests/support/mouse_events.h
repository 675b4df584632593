#pragma once
// Reading the mouse queue back in tests.
#include <vector>

#include "platform/mouse_queue.h"

namespace testing_support {

struct Event {
    int left, right, x, y;
    bool operator==(const Event&) const = default;
};

// Pops every queued event, oldest first.
inline std::vector<Event> DrainMouseQueue() {
    std::vector<Event> out;
    Event e;
    while (PopMouseEvent(e.left, e.right, e.x, e.y)) out.push_back(e);
    return out;
}

}  // namespace testing_support
