// The session dialog's list of sessions found, clicked as a player would:
// every session can be reached through the list's scroll bar and picked.
#include "ui/session_dialog.h"

#include <gtest/gtest.h>

#include <string>

#include "os/message_box.h"
#include "platform/mouse_queue.h"

namespace {

class SessionList : public ::testing::Test {
  protected:
    void SetUp() override {
        OpenSessionDialog();
        SessionDialog.searched = true;
    }
    void TearDown() override {
        MouseDown = 0;
        SessionDialog = SessionDialogState{};
    }

    static void Found(int count) {
        SessionDialog.sessions.clear();
        for (int i = 0; i < count; ++i)
            SessionDialog.sessions.push_back({"table" + std::to_string(i), "10.0.0." + std::to_string(i), 28614, 1});
        SessionDialog.selected = 0;
    }
    // A press and a release at one point, a pass each.
    static void ClickAt(int x, int y) {
        MouseX = x;
        MouseY = y;
        MouseDown = 1;
        SessionDialogPass();
        MouseDown = 0;
        SessionDialogPass();
    }
    // The list's rows are 18 pixels from 4 below its top at y 115.
    static void ClickRow(int row) { ClickAt(200, 115 + 4 + 18 * row + 9); }

    os::MessageRecorder boxes_;  // no screen: the palette has none to show
};

TEST_F(SessionList, AFewSessionsNeedNoScrollBar) {
    Found(SessionListRows());
    EXPECT_FALSE(SessionListScrollBar().shown);
    ClickRow(SessionListRows() - 1);
    EXPECT_EQ(SessionDialog.selected, SessionListRows() - 1);
    ClickRow(SessionListRows());  // below the last row: still inside the box only by its border
    EXPECT_EQ(SessionDialog.selected, SessionListRows() - 1);
}

TEST_F(SessionList, EverySessionIsReachedByTheArrowsTheTrackAndTheBox) {
    const int rows = SessionListRows();
    Found(rows + 9);
    const SessionScrollBar bar = SessionListScrollBar();
    ASSERT_TRUE(bar.shown);
    const int x = (bar.left + bar.right) / 2;
    struct Case {
        const char* press;
        int y;
        int want;  // the first row shown after it
    };
    for (const auto& [press, y, want] : std::to_array<Case>({
             {"down arrow", bar.downTop + 2, 1},
             {"down arrow", bar.downTop + 2, 2},
             {"up arrow", bar.upBottom - 2, 1},
             {"up arrow", bar.upBottom - 2, 0},
             {"up arrow at the top", bar.upBottom - 2, 0},
             {"track below the box", bar.downTop - 1, rows},
             {"track below the box", bar.downTop - 1, 9},  // no further than the last page
             {"track above the box", bar.upBottom, 9 - rows},
         })) {
        ClickAt(x, y);
        EXPECT_EQ(SessionDialog.firstRow, want) << press;
    }
    // A row clicked picks the session shown there.
    ClickAt(x, bar.downTop - 1);
    ClickRow(rows - 1);
    EXPECT_EQ(SessionDialog.selected, rows + 8);

    // The box dragged to the bottom shows the last page, and back to the top the first.
    for (const int end : {bar.downTop + 20, bar.upBottom - 20}) {
        const SessionScrollBar now = SessionListScrollBar();
        MouseX = x;
        MouseY = (now.thumbTop + now.thumbBottom) / 2;
        MouseDown = 1;
        SessionDialogPass();
        MouseY = end;
        SessionDialogPass();
        MouseDown = 0;
        SessionDialogPass();
        EXPECT_EQ(SessionDialog.firstRow, end > bar.downTop ? 9 : 0);
    }
}

TEST_F(SessionList, ANewSearchShowsItsFirstSessionsFirst) {
    Found(SessionListRows() + 3);
    const SessionScrollBar bar = SessionListScrollBar();
    ClickAt(bar.left + 2, bar.downTop - 1);
    ASSERT_EQ(SessionDialog.firstRow, 3);
    // The provider list chosen again forgets what was found.
    SessionDialog.provider = 1;
    ClickAt(200, 300);
    EXPECT_EQ(SessionDialog.firstRow, 0);
    EXPECT_TRUE(SessionDialog.sessions.empty());
    EXPECT_FALSE(SessionListScrollBar().shown);
}

}  // namespace
