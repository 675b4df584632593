// The in-game menu: the items of a network game, a skirmish and a campaign, drawn over the darkened picture.
#include "ui/in_game_menu.h"

#include <span>

#include "os/messages.h"
#include "os/window.h"
#include "platform/cursor.h"
#include "platform/display.h"
#include "platform/draw.h"
#include "platform/mouse_queue.h"
#include "platform/screenshot.h"
#include "platform/text_table.h"
#include "ui/menu.h"
#include "world/record/net_game.h"
#include "world/record/stage.h"
#include "world/record/status_line.h"

// Turns a click in the in-game menu into a result code for the caller, after drawing the buttons
// over the darkened picture held in this array. Each pass refills the shared MenuItems list from
// the table for the current kind of game, lays the picture down, has ShowMenu draw and hit-test
// the buttons, then adds the cursor and copies the frame to the primary surface. ShowMenu answers
// with an index into that same table, which gives the result.
std::array<uint8_t, ScreenSaveBytes> ScreenSave{};

namespace {

// Handled here, never given back.
constexpr int ShowObjectives = -3;

struct InGameItem {
    int label;
    int result;
};

constexpr std::array<InGameItem, 3> NetworkItems{{{1523, 170}, {1525, 10}, {1521, 25}}};
constexpr std::array<InGameItem, 5> SkirmishItems{{{1517, 55}, {1516, 60}, {1523, 170}, {1525, 10}, {1521, 25}}};
constexpr std::array<InGameItem, 7> CampaignItems{
    {{1517, 55}, {1516, 60}, {1522, ShowObjectives}, {1523, 170}, {1524, 140}, {1525, 10}, {1521, 25}}};

std::span<const InGameItem> ItemsOf(InGameMenuKind kind) {
    switch (kind) {
        case InGameMenuKind::Network: return NetworkItems;
        case InGameMenuKind::Skirmish: return SkirmishItems;
        case InGameMenuKind::Campaign: break;
    }
    return CampaignItems;
}

constexpr int ItemSpacing = 40;

}  // namespace

InGameMenuKind CurrentInGameMenuKind() {
    if (NetGame == 1) return InGameMenuKind::Network;
    return CurStage == 0 ? InGameMenuKind::Skirmish : InGameMenuKind::Campaign;
}

int InGameMenu(int& menuOpen) {
    SetCursorShape(0);
    const std::span<const InGameItem> items = ItemsOf(CurrentInGameMenuKind());
    const int count = static_cast<int>(items.size());
    // One column in the middle of the screen, 40 pixels a row.
    const int x = ScreenWidth / 2 - MenuButtonWidth / 2;
    // Seven rows on a 768-line screen take 280 pixels, so the first starts at (768 - 280) / 2 =
    // 244.
    const int top = (ScreenHeight - ItemSpacing * count) / 2;
    // AddMenuItem can only raise the count, so a longer menu shown before would leave its last
    // buttons here without this reset.
    MenuItems.count = 0;
    for (int i = 0; i < count; ++i) AddMenuItem(i, x, top + ItemSpacing * i, i, LabelText(items[i].label), 1);

    if (LockSurface(lpDDSOff2.get())) {
        PutImageFast(0, 0, ScreenWidth, ScreenHeight, ScreenSave);
        UnlockSurface(lpDDSOff2.get());
    }
    const int clicked = ShowMenu(2);
    if (os::GetAsyncKeyState(os::vk::PrintScreen)) SaveScreenshot();
    if (LockSurface(lpDDSOff2.get())) {
        DrawCursor(0);
        UnlockSurface(lpDDSOff2.get());
    }
    if (lpDDSPrimary && lpDDSOff2) lpDDSPrimary->BltFast(0, 0, *lpDDSOff2);

    if (clicked < 0 || clicked >= count) return -1;
    const int result = items[static_cast<size_t>(clicked)].result;
    if (result != ShowObjectives) return result;
    SetStatusLine(0, StageObjectiveText(CurStage));
    // The -1 below tells the caller nothing, so the closing goes through this reference.
    menuOpen = 0;
    ClearMouseQueue();
    return -1;
}
