#pragma once
// What the screen tests share: labels that name their own cells, and one
// pass of a screen with the pointer and the left button as given.
#include <cstdio>
#include <string>

#include "platform/mouse_queue.h"
#include "platform/text_table.h"
#include "ui/menu.h"

namespace testing_support {

// Every label cell 1516-1539 reads "L" and its number.
inline void NameLabelCells() {
    TextTable.fill('\0');
    for (int n = FirstLabel; n <= LastLabel; ++n)
        std::snprintf(TextTable.data() + n * LabelWidth, LabelWidth, "L%d", n);
}

inline std::string LabelOf(const MenuItem& item) { return item.label; }

// The pointer at (x, y), the button as given.
inline void PointAt(int x, int y, bool down) {
    MouseX = x;
    MouseY = y;
    MouseDown = down ? 1 : 0;
}

// A press and a release on (x, y), one pass each; the second pass's answer.
template <class Screen>
auto ClickOn(int x, int y, Screen screen) {
    PointAt(x, y, true);
    screen();
    PointAt(x, y, false);
    return screen();
}

}  // namespace testing_support
