// The main window's procedure: activation, the game's keys and typed characters, and the mouse events it queues.
#include "app/app_state.h"
#include "app/main.h"
#include "app/states.h"
#include "platform/cursor.h"
#include "platform/device_context.h"
#include "platform/display.h"
#include "platform/draw.h"
#include "platform/mouse_queue.h"
#include "platform/music.h"
#include "platform/screenshot.h"
#include "platform/text_table.h"
#include "ui/chat_line.h"
#include "ui/session_dialog.h"
#include "world/map/map_layers.h"
#include "world/record/game_options.h"
#include "world/record/net_game.h"
#include "world/record/record_state.h"
#include "world/record/screen_layout.h"
#include "world/record/status_line.h"
#include "world/record/world.h"

// Turns window messages into changes of game state. MainWndProc hands activation, keys and
// characters to the handlers above it and queues mouse events itself, then passes the message on
// to the default procedure, except for SetCursor. Commands on fixed keys come through OnKeyDown,
// letters through OnChar. Two flags redirect input: ChatActive sends typed characters to the chat
// line, and InGameMenuOpen makes mouse events be pushed as not taken.
int ClockOn = 0;
int LayoutToggle = 0;
int InGameMenuOpen = 0;
int OptionsOpen = 0;

namespace {

bool TakingMouseEvents() { return InGameState(CurState) && !InGameMenuOpen; }

// F1 to F8 give 0 to 7, so F3 gives 2, and every other key gives -1. The lower bound is tested
// first because the unsigned subtraction would wrap for smaller codes.
int FunctionKeyIndex(uint32_t key) {
    return key >= os::vk::F1 && key < os::vk::F1 + 8 ? static_cast<int>(key - os::vk::F1) : -1;
}

// Message cells of the Insert key.
constexpr int MSG_OPTION_LOCKED = 34912;  // the option cannot change in a network game
constexpr int MSG_AUTO_ATTACK_ON = 34464;
constexpr int MSG_AUTO_ATTACK_OFF = 34528;
constexpr int PlayerListShowFrames = 100;

void ShowMessage(int offset) { SetStatusLine(0, MessageText(offset)); }

void ToggleAutoAttack() {
    if (NetGame == 1) {
        ShowMessage(MSG_OPTION_LOCKED);  // every machine must play with one setting
        return;
    }
    // The message is chosen after the switch, so it names the new setting.
    AutoAttackBuildings = AutoAttackBuildings ? 0 : 1;
    ShowMessage(AutoAttackBuildings ? MSG_AUTO_ATTACK_ON : MSG_AUTO_ATTACK_OFF);
}

// The menu is drawn over the game picture with every other pixel of every
// other row blacked out, kept in ScreenSave for as long as the menu shows.
void OpenInGameMenu() {
    // The flag is set before the surfaces are checked, so the menu opens even when no darkened
    // background can be made.
    InGameMenuOpen = 1;
    OptionsOpen = 0;
    if (!lpDDSPrimary || !lpDDSOff2) return;
    // The picture last shown is copied before it is darkened, and saved only after that, so
    // ScreenSave holds the darkened version. Both steps touch pixels and need the lock.
    lpDDSOff2->BltFast(0, 0, *lpDDSPrimary);
    EraseCursor();
    if (!LockSurface(lpDDSOff2.get())) return;
    DarkenSurface();
    GetImage(0, 0, ScreenWidth, ScreenHeight, ScreenSave);
    UnlockSurface(lpDDSOff2.get());
}

void ToggleInGameMenu() {
    if (!InGameMenuOpen) {
        OpenInGameMenu();
        return;
    }
    InGameMenuOpen = 0;
    OptionsOpen = 0;
    // Drops events queued while the menu was up, so that clicks meant for it do not reach the
    // game.
    ClearMouseQueue();
}

void OnKeyDown(uint32_t key) {
    const bool inGame = InGameState(CurState);
    if (key == os::vk::F12) SaveScreenshot();
    // A held state rather than an event: it stays 1 until OnKeyUp clears it, in or out of a game.
    if (int f = FunctionKeyIndex(key); f >= 0) App.functionKeys[f] = 1;
    // Space is also a character of the chat line, so it must not move the view while chat is
    // active.
    if (key == os::vk::Space && inGame && !ChatActive) CentreViewOn(World.alertCell[0], World.alertCell[1]);
    if (key == os::vk::Home && inGame) CentreViewOn(World.homeX, World.homeY);
    if (key == os::vk::Insert && inGame) ToggleAutoAttack();
    if (key == os::vk::Escape && inGame) ToggleInGameMenu();
}

void OnKeyUp(uint32_t key) {
    if (key == os::vk::Tab) LayoutToggle = 1;
    if (int f = FunctionKeyIndex(key); f >= 0) App.functionKeys[f] = 0;
}

bool IsLineEnd(uint32_t c) { return c == '\n' || c == '\r'; }

void OnChar(uint32_t c, int32_t lParam) {
    if (CurState == ST_SESSION_DIALOG) {
        // The low word of lParam is the repeat count. The dialog takes one character per call, so
        // a count of 3 makes three calls, while ChatInput below is given the count itself.
        for (int i = 0; i < os::LoWord(lParam); ++i) SessionDialogChar(c);
        return;
    }
    const bool inGame = InGameState(CurState);
    if (ChatActive) {
        ChatInput(c, os::LoWord(lParam), ChatLimit);
        if (inGame && IsLineEnd(c)) {
            // ChatInput has already received the line end when chat closes. The return below keeps
            // that same Enter from opening chat again and typed letters from acting as shortcuts.
            ChatActive = 0;
            SetImeNative(0);
        }
        return;
    }
    if (IsLineEnd(c) && inGame) {
        SetImeNative(1);
        ChatActive = 1;
        PlayerListOn = 0;
    }
    if (c == 'H' || c == 'h') TooltipOn = !TooltipOn;
    if (c == 'T' || c == 't') ClockOn = !ClockOn;
    if (c == 'M' || c == 'm') World.miniMapMode = World.miniMapMode ? 0 : 1;
    if ((c == 'P' || c == 'p') && NetGame == 1) {
        PlayerListOn = PlayerListOn ? 0 : 1;
        WorldRecord.playerListFrames = PlayerListOn ? PlayerListShowFrames : 0;
    }
}

}  // namespace

void OnActivateApp(bool activated, const os::Window& window) {
    // An activation message alone is not enough: a minimised or background window still counts as
    // inactive and pauses.
    AppActive = activated && window.IsForeground() && !window.IsMinimised() ? 1 : 0;
    if (!AppActive) {
        PauseApp();
    } else if (AppPaused) {
        ResumeApp();
        RestoreSurfaces();
    }
}

intptr_t MainWndProc(os::Window& window, os::Msg message, uint32_t wParam, int32_t lParam) {
    using os::Msg;
    switch (message) {
        case Msg::Create: CreateGameFonts(); break;
        case Msg::Destroy:
            ShutdownApp();
            os::PostQuitMessage(0);
            break;
        case Msg::ActivateApp: OnActivateApp(wParam != 0, window); break;
        // Returning here skips the default procedure, which would set a cursor of its own.
        case Msg::SetCursor: return 1;
        case Msg::KeyDown: OnKeyDown(wParam); break;
        case Msg::KeyUp: OnKeyUp(wParam); break;
        case Msg::Char: OnChar(wParam, lParam); break;
        case Msg::MouseMove:
            MouseX = os::LoWord(lParam);
            MouseY = os::HiWord(lParam);
            // A move passes -1 for both buttons, which sets it apart from button messages with
            // their 0 or 1.
            PushMouseEvent(TakingMouseEvents(), -1, -1, MouseX, MouseY);
            break;
        // Button events carry the position of the last move, and report the
        // other button as released.
        case Msg::LButtonDown:
            PushMouseEvent(TakingMouseEvents(), 1, 0, MouseX, MouseY);
            LeftButtonPressed();
            break;
        case Msg::LButtonUp:
            PushMouseEvent(TakingMouseEvents(), 0, 0, MouseX, MouseY);
            LeftButtonReleased();
            break;
        case Msg::RButtonDown: PushMouseEvent(TakingMouseEvents(), 0, 1, MouseX, MouseY); break;
        case Msg::RButtonUp: PushMouseEvent(TakingMouseEvents(), 0, 0, MouseX, MouseY); break;
        case Msg::MciNotify: CdNotifyMessage(wParam, lParam); break;
        default: break;
    }
    return os::DefWindowProc(window, message, wParam, lParam);
}
