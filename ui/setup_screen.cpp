// The set-up screen: each player's nation, colour and alliance, money, the map list, the computer count, the seats.
#include "ui/setup_screen.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <random>

#include "net/net_message.h"
#include "os/clock.h"
#include "os/message_box.h"
#include "os/messages.h"
#include "os/window.h"
#include "platform/cursor.h"
#include "platform/device_context.h"
#include "platform/display.h"
#include "platform/draw.h"
#include "platform/fst_image.h"
#include "platform/mouse_queue.h"
#include "platform/palette.h"
#include "platform/paths.h"
#include "platform/screenshot.h"
#include "platform/sound.h"
#include "platform/sprite_blit.h"
#include "platform/sprite_set.h"
#include "platform/text_table.h"
#include "platform/title_anim.h"
#include "ui/chat_line.h"
#include "ui/custom_maps.h"
#include "ui/lobby.h"
#include "ui/menu.h"
#include "ui/player_names.h"
#include "ui/ui_state.h"
#include "world/record/chat_record.h"
#include "world/record/game_setup.h"
#include "world/record/net_game.h"
#include "world/record/record_state.h"
#include "world/record/stage.h"
#include "world/record/world.h"

// Runs the set-up screen before a game. InitSetGame prepares it once with the picture, the map
// list and the default choices, then SetGameMenu is called pass after pass: it reads the mouse,
// changes the choices, draws them off screen and copies the result to the primary surface. The
// choices live in GameSetup, the state of the list in Ui and CustomMaps. A player who may edit
// changes GameSetup directly, while a guest sends lobby requests instead. Starting the game ends
// with DecideSeats, which hands out start points and the computers' nations.
int SkirmishGame = 0;
// At 1 this player owns the set-up and edits it in place; at any other value clicks on nation,
// colour and alliance turn into requests to the host.
int SetupEditor = 0;

namespace {

// These three are palette indices, for drawing on a locked surface. The two text colours after
// them are RGB values, because text goes through a device context.
constexpr int OutlineColour = 48;
constexpr int HighlightColour = 50;
constexpr int ComputerColour = 136;
constexpr os::ColorRef Yellow = os::Rgb(255, 255, 0);
constexpr os::ColorRef Cyan = os::Rgb(0, 255, 255);

// The map list: five rows of 20 pixels, 25 apart, with the arrows and the
// scroll track at its right.
constexpr int MapListX = 387;
constexpr int MapListY = 165;
constexpr int MapListRows = 5;
constexpr int MapRowHeight = 20;
constexpr int MapRowPitch = 25;
constexpr int MapListRight = MapListX + 208;
constexpr int MapListBottom = MapListY + 129;
constexpr int ArrowHeight = 16;
constexpr int ScrollX = MapListRight + 9 + 1;
constexpr int TrackTop = MapListY + ArrowHeight;
// What is left between the two arrows: 294 - (2 * 16 + 165) = 97 pixels, from 181 down to 278,
// where the down arrow begins.
constexpr int TrackLength = MapListBottom - (2 * ArrowHeight + MapListY);

// How long a held button waits before it acts again. Both waits are measured from the same
// Ui.lastClickTime, so a click on one such control also holds back the others.
constexpr uint32_t BoxRepeatMs = 200;
constexpr uint32_t ArrowRepeatMs = 100;
constexpr int MaxSeats = SetupSlotCount;

// Inside the box with its edges left out, as every control is tested.
bool Inside(int x1, int y1, int x2, int y2) { return x1 < MouseX && MouseX < x2 && y1 < MouseY && MouseY < y2; }

// More than `ms` since the last click of a held control.
bool RepeatDue(uint32_t now, uint32_t ms) {
    // The unsigned subtraction stays right when the millisecond clock wraps: from 0xFFFFFFF0 to
    // 0x00000100 is 272 ms, which is past a wait of 200.
    return static_cast<uint32_t>(std::abs(static_cast<int32_t>(now - Ui.lastClickTime))) > ms;
}

// The clamp keeps every use of the own seat inside the seats array, whatever ownSlot holds.
int OwnSlot() { return std::clamp(WorldRecord.ownSlot, 0, SetupSlotCount - 1); }
SetupSeat& OwnSeat() { return GameSetup.seats[OwnSlot()]; }

struct Box {
    int x1, y1, x2, y2;
};
constexpr std::array<Box, 2> NationBoxes{{{481, 15, 549, 36}, {556, 15, 624, 36}}};
// Colours count from 1, so colour 3 lies at y 159 + 19 * 2 = 197. The money, alliance and map row
// boxes below count from 0.
constexpr Box ColourBox(int colour) { return {328, 159 + 19 * (colour - 1), 358, 159 + 19 * (colour - 1) + 16}; }
constexpr Box MoneyBox(int level) { return {492 + 44 * level, 50, 492 + 44 * level + 43, 70}; }
constexpr Box AlliedBox(int allied) { return {511 + 59 * allied, 87, 511 + 59 * allied + 35, 118}; }
constexpr Box MapRowBox(int row) {
    return {MapListX, MapListY + MapRowPitch * row, MapListRight, MapListY + MapRowPitch * row + MapRowHeight};
}
constexpr Box UpArrow{604, 162, 620, 178};
constexpr Box DownArrow{604, 278, 620, 294};
constexpr Box MinusButton{498, 126, 512, 146};
constexpr Box PlusButton{603, 126, 618, 146};

bool Inside(const Box& b) { return Inside(b.x1, b.y1, b.x2, b.y2); }

void Click() { PlayEffect(EF_TITLEBUTTON, SoundVolume, 0, 0); }

// The palette index a player colour shows as; colours come from a peer.
int SwatchColour(int colour) { return DefaultPlayerColour[std::clamp(colour, 0, PlayerCount - 1)]; }

// The index must be that of a listed map; it is not checked here, so callers test it against
// CustomMaps.count first.
void TakeMap(int index) {
    const auto i = static_cast<size_t>(index);
    std::copy(CustomMaps.names[i].begin(), CustomMaps.names[i].end(), GameSetup.mapFile);
    // Clears the rest of the longer field, so nothing of an earlier value stays behind the new
    // name.
    std::fill(std::begin(GameSetup.mapFile) + CustomMapNameSize, std::end(GameSetup.mapFile), '\0');
    std::copy(CustomMaps.texts[i].begin(), CustomMaps.texts[i].end(), GameSetup.mapText);
}

void EditNation() {
    for (int nation = 0; nation < 2; ++nation) {
        // This runs on every pass while the button is down. Skipping the nation already held keeps
        // the click sound and the change to one per choice.
        if (!Inside(NationBoxes[static_cast<size_t>(nation)]) || OwnSeat().nation == nation) continue;
        Click();
        // A guest asks the host, whose next set-up shows the change.
        if (SetupEditor != 1) {
            LobbyRequest(REQ_NATION, nation);
            continue;
        }
        OwnSeat().nation = static_cast<int16_t>(nation);
    }
}

// The slot that had the colour takes ours: the colours stay one each.
void EditColour() {
    for (int colour = 1; colour <= MaxSeats; ++colour) {
        if (!Inside(ColourBox(colour)) || OwnSeat().colour == colour) continue;
        Click();
        if (SetupEditor != 1) {
            LobbyRequest(REQ_COLOR, colour);
            continue;
        }
        // The holder has to be found before our own seat changes, or the search would find us. If
        // we have 2 and take 5, the slot that had 5 gets 2; a colour nobody has is simply taken.
        int holder = -1;
        for (int s = 0; s < SetupSlotCount; ++s)
            if (GameSetup.seats[s].colour == colour) holder = s;
        if (holder >= 0) GameSetup.seats[holder].colour = OwnSeat().colour;
        OwnSeat().colour = static_cast<int16_t>(colour);
    }
}

// Alliances are between people only: the box of every other slot a player holds.
void EditAlliance(uint32_t now) {
    for (int i = 0; i < SetupSlotCount; ++i) {
        // A dpid of 0 marks a slot without a person, either empty or left to a computer.
        if (i == OwnSlot() || GameSetup.dpid[i] == 0) continue;
        // An alliance click toggles, so without the wait a held button would flip it on every
        // pass. The boxes are 36 pixels apart: slot 3 is tested at y 150 to 170.
        if (!Inside(272, 42 + 36 * i, 292, 62 + 36 * i) || !RepeatDue(now, BoxRepeatMs)) continue;
        Ui.lastClickTime = now;
        Click();
        if (SetupEditor != 1) {
            LobbyRequest(REQ_ALLY, i);
        } else if (GetAllyBit(OwnSlot(), i)) {
            ClearAllyBit(OwnSlot(), i);
        } else {
            SetAllyBit(OwnSlot(), i);
        }
    }
}

// Serves the choices that only the editor makes, so it writes the field directly and has no
// request branch. The box function turns a choice into its rectangle, and the choices run from 0
// to choices - 1.
void EditChoice(int16_t& field, int choices, Box (*box)(int)) {
    for (int n = 0; n < choices; ++n) {
        if (!Inside(box(n)) || field == n) continue;
        Click();
        field = static_cast<int16_t>(n);
    }
}

void DoubleOutline(const Box& b) {
    DrawRectangle(b.x1, b.y1, b.x2, b.y2, OutlineColour);
    DrawRectangle(b.x1 - 1, b.y1 - 1, b.x2 + 1, b.y2 + 1, OutlineColour);
}

// Draws straight into the surface, so the caller must hold the lock, as SetGameMenu does.
void DrawBoxes() {
    DrawScreenImage();
    // Any nation other than 1 is shown as 0, and the values below are held in range too, so an odd
    // value in the set-up cannot index or draw outside the boxes.
    DoubleOutline(NationBoxes[OwnSeat().nation == 1 ? 1 : 0]);
    const int colour = std::clamp<int>(OwnSeat().colour, 1, MaxSeats);
    // The outline starts one pixel outside ColourBox on each side: 158 to 176 around 159 to 175
    // for colour 1.
    const int y = 158 + 19 * (colour - 1);
    DoubleOutline({327, y, 359, y + 18});
    DoubleOutline(MoneyBox(std::clamp<int>(GameSetup.moneyLevel, 0, 2)));
    DoubleOutline(AlliedBox(GameSetup.comAllied == 1 ? 1 : 0));
    const std::optional<SpriteFrame> tick = GetFrame(SPR_MOUSE, 162);
    for (int i = 0; i < SetupSlotCount; ++i) {
        if (GameSetup.dpid[i] == 0) continue;
        FillRectangle(227, 44 + 34 * i, 257, 61 + 34 * i, SwatchColour(GameSetup.seats[i].colour));
        if (tick && GetAllyBit(OwnSlot(), i)) DrawSprite(272, 32 + 36 * i, tick->width, tick->height, tick->bytes);
    }
}

std::string_view NationName(int nation) { return LabelText(nation == 1 ? 1527 : 1526); }

// Needs the surface unlocked, since it takes a device context, and the names read beforehand,
// which is why SetGameMenu calls ReadPlayerNames just before it.
void DrawTexts() {
    SurfaceDC dc(lpDDSOff2.get());
    if (!dc.Valid()) return;
    dc.SelectFont(GameFont::Bold15);
    dc.SetTextColor(Yellow);
    for (int i = 0; i < SetupSlotCount; ++i) {
        if (GameSetup.dpid[i] == 0) continue;
        dc.TextOut(30, 44 + 34 * i, NetworkName(i));
        dc.TextOut(130, 44 + 34 * i, NationName(GameSetup.seats[i].nation));
    }
    dc.TextOut(320, 20, NetworkName(OwnSlot()));
    dc.TextOut(487, 18, NationName(0));
    dc.TextOut(562, 18, NationName(1));
    dc.TextOut(20, 393, ChatShownText());
    for (int k = 0; k < ChatHistoryLines; ++k) dc.TextOut(20, 307 + 25 * k, ChatHistoryLine(k));
}

// A missing surface or a failed lock is passed over, so InitSetGame need not check either.
void ClearWhole(os::Surface* surface) {
    if (!surface || !LockSurface(surface)) return;
    FillScreen(0);
    UnlockSurface(surface);
}

// Undoes the chat switches set at the end of InitSetGame. Every way out of SetGameMenu that ends
// the screen has to call it.
void ChatOff() {
    ChatActive = 0;
    SetImeNative(0);
}

// The thumb in the track: its length shows how much of the list is in view,
// its place the first row shown; never outside the track.
void DrawScrollThumb() {
    int top = TrackTop;
    int length = TrackLength;
    if (CustomMaps.count > 0) {
        // With 10 maps the thumb is 5 * 97 / 10 = 48 pixels long. At first row 5 its top is 181 +
        // 94 * 5 / 10 - 3 = 225, within the limits of 181 and 230. Five maps or fewer fill the
        // whole track, and so does an empty list, which skips the division.
        length = std::min(MapListRows * TrackLength / CustomMaps.count, TrackLength);
        top = TrackTop + (TrackLength - 3) * Ui.mapFirstRow / CustomMaps.count - 3;
        top = std::clamp(top, TrackTop, TrackTop + TrackLength - length);
    }
    const std::optional<SpriteFrame> cap = GetFrame(SPR_MOUSE, 25);
    const std::optional<SpriteFrame> piece = GetFrame(SPR_MOUSE, 26);
    const std::optional<SpriteFrame> end = GetFrame(SPR_MOUSE, 27);
    if (!cap || !piece || !end) return;
    const int bottom = top + length - end->height;
    // The middle is laid in steps of 3 pixels and the two ends are drawn after it, so the lower
    // end covers pieces that run into its place.
    for (int y = top + cap->height; y < bottom; y += 3)
        DrawSprite(ScrollX, y, piece->width, piece->height, piece->bytes);
    DrawSprite(ScrollX, top, cap->width, cap->height, cap->bytes);
    DrawSprite(ScrollX, bottom, end->width, end->height, end->bytes);
}

// The arrows step the selection one map, and the rows shown follow it.
void StepSelection(int step) {
    // The caller has made sure that the step stays inside the list.
    Ui.mapSelection += step;
    if (Ui.mapSelection < Ui.mapFirstRow) Ui.mapFirstRow = Ui.mapSelection;
    // Moves the view just far enough to make the selection its last row: selection 5 with first
    // row 0 gives first row 1.
    if (Ui.mapSelection >= Ui.mapFirstRow + MapListRows) Ui.mapFirstRow = Ui.mapSelection - MapListRows + 1;
    TakeMap(Ui.mapSelection);
}

}  // namespace

// Takes the clicks before it draws, so a new selection shows in the same pass. The surface must be
// unlocked on entry, because this locks it for the shapes and then takes a device context for the
// text.
void MapListBox() {
    const uint32_t now = os::TimeGetTime();
    if (MouseDown) {
        for (int row = 0; row < MapListRows; ++row) {
            const int index = Ui.mapFirstRow + row;
            // Rows past the end of a short list do not react, nor does the row already selected.
            if (!Inside(MapRowBox(row)) || index >= CustomMaps.count || index == Ui.mapSelection) continue;
            Ui.mapSelection = index;
            TakeMap(index);
        }
        // These bounds keep StepSelection inside the list. With no maps both are false, as the
        // selection is 0 and the last index -1.
        const bool up = Inside(UpArrow) && Ui.mapSelection > 0;
        const bool down = Inside(DownArrow) && Ui.mapSelection < CustomMaps.count - 1;
        if ((up || down) && RepeatDue(now, ArrowRepeatMs)) {
            Ui.lastClickTime = now;
            PlayEffect(EF_MENUSELECT, SoundVolume, 0, 0);
            StepSelection(up ? -1 : 1);
        }
    }
    if (LockSurface(lpDDSOff2.get())) {
        DrawScrollThumb();
        const int shown = Ui.mapSelection - Ui.mapFirstRow;
        // The selection may be outside the rows in view, and then no row is highlighted.
        if (CustomMaps.count > 0 && shown >= 0 && shown < MapListRows) {
            const Box row = MapRowBox(shown);
            FillRectangle(row.x1 - 3, row.y1, row.x2, row.y2, HighlightColour);
        }
        UnlockSurface(lpDDSOff2.get());
    }
    SurfaceDC dc(lpDDSOff2.get());
    if (!dc.Valid()) return;
    dc.SelectFont(GameFont::Bold15);
    dc.SetTextColor(Cyan);
    for (int row = 0; row < MapListRows && Ui.mapFirstRow + row < CustomMaps.count; ++row)
        dc.TextOut(MapListX, MapListY + MapRowPitch * row,
                   FieldText(CustomMaps.texts[static_cast<size_t>(Ui.mapFirstRow + row)]));
}

void ComCountBox() {
    if (NetGame == 1) {
        // In a network game people come and go, so they are counted afresh from the slots on each
        // pass. A skirmish keeps the count set by InitSetGame.
        GameSetup.humanCount = 0;
        for (const int32_t dpid : GameSetup.dpid)
            if (dpid != 0) ++GameSetup.humanCount;
    }
    // People go before computers: when one more person joins a full table, the computer count
    // drops by one.
    if (GameSetup.humanCount + GameSetup.comCount > MaxSeats)
        GameSetup.comCount = static_cast<int16_t>(MaxSeats - GameSetup.humanCount);
    // A skirmish keeps one computer at least.
    const int fewest = NetGame == 1 ? 0 : 1;
    const uint32_t now = os::TimeGetTime();
    if (SetupEditor == 1 && MouseDown && RepeatDue(now, BoxRepeatMs)) {
        int step = 0;
        // The minus button stops at the fewest computers allowed, the plus button when people and
        // computers fill all seats.
        if (Inside(MinusButton) && GameSetup.comCount > fewest) step = -1;
        if (Inside(PlusButton) && GameSetup.humanCount + GameSetup.comCount < MaxSeats) step = 1;
        if (step != 0) {
            Ui.lastClickTime = now;
            PlayEffect(EF_MENUSELECT, SoundVolume, 0, 0);
            GameSetup.comCount = static_cast<int16_t>(GameSetup.comCount + step);
        }
    }
    if (!LockSurface(lpDDSOff2.get())) return;
    // One bar for each computer, 10 pixels wide and 15 apart: the third runs from 544 to 554.
    for (int k = 0; k < GameSetup.comCount; ++k) FillRectangle(514 + 15 * k, 127, 524 + 15 * k, 145, ComputerColour);
    UnlockSurface(lpDDSOff2.get());
}

// Gives the seated players the start points 1 to players, each once, turned by the time of the
// pass. With 3 players and a time of 1000 the shift is 1000 % 3 = 1, so they get 2, 3 and 1 in
// slot order. Slots nobody plays get 0.
void DecideSeats(uint32_t passTime) {
    const int players = GameSetup.humanCount + GameSetup.comCount;
    const int shift = players > 0 ? static_cast<int>(passTime % static_cast<uint32_t>(players)) : 0;
    int seated = 0;
    int computersLeft = GameSetup.comCount;
    for (int s = 0; s < SetupSlotCount; ++s) {
        bool plays = GameSetup.dpid[s] != 0;
        // Computers take the free slots from the lowest up, until comCount of them are placed.
        if (!plays && computersLeft > 0) {
            --computersLeft;
            plays = true;
        }
        // The test against players comes before the remainder, so a count of zero never divides,
        // and a slot beyond the count gets 0 instead of a start point used twice.
        GameSetup.startPoint[s] = static_cast<uint8_t>(plays && seated < players ? (shift + seated) % players + 1 : 0);
        if (plays) ++seated;
    }
    // Seeded with the same time, so the same passTime gives the same nations again. Every slot
    // without a person gets one, even if no computer sits there.
    std::minstd_rand pick(passTime);
    for (int s = 0; s < SetupSlotCount; ++s)
        if (GameSetup.dpid[s] == 0) GameSetup.seats[s].nation = pick() % 2 == 0 ? 1 : 0;
}

void InitSetGame() {
    // Both surfaces go to index 0 before the palette changes, so the old picture is not shown in
    // the new colours.
    ClearWhole(lpDDSPrimary.get());
    ClearWhole(lpDDSOff2.get());
    SwitchToPalette(GamePalette);
    FreeAnimation(&TitleAnimation);
    FreeFst(&ScreenImage);
    if (!LoadFst(&ScreenImage, DataFile("fst\\setgame.fst").c_str())) os::MessageBox("53478", "1856");
    // Every slot starts with a colour of its own, from 1 up. EditColour only swaps colours, so it
    // relies on this start to keep them distinct.
    for (int s = 0; s < SetupSlotCount; ++s) GameSetup.seats[s].colour = static_cast<int16_t>(s + 1);
    ListCustomMaps();
    ReadCustomMapTexts();
    // Puts the first map into GameSetup to match the selection of 0 set further down. Without maps
    // nothing is taken, and SetGameMenu keeps the start item disabled.
    if (CustomMaps.count > 0) TakeMap(0);
    // Each slot counts as allied with itself.
    for (int s = 0; s < SetupSlotCount; ++s) SetAllyBit(s, s);
    GameSetup.moneyLevel = 0;
    GameSetup.humanCount = NetGame == 1 ? 0 : 1;
    // A network game starts with no people counted, and ComCountBox fills that in and lowers the 7
    // where seats run short. A skirmish starts with its one player and 6 computers.
    GameSetup.comCount = NetGame == 1 ? 7 : 6;
    Ui.mapSelection = 0;
    Ui.mapFirstRow = 0;
    ClearChat();
    ClearChatHistory();
    SetImeNative(1);
    ChatActive = 1;
}

// One pass of the screen. It returns 255 while the screen stays, 1 to start the game, 2 to leave,
// or whatever nonzero result the lobby gives.
int SetGameMenu() {
    SetCursorShape(0);
    const uint32_t now = os::TimeGetTime();
    if (SkirmishGame == 1) {
        // A skirmish has no lobby, so the one player is made editor and put into slot 0 here. The
        // dpid only has to be nonzero for the slot to count as held by a person.
        SetupEditor = 1;
        WorldRecord.ownSlot = 0;
        GameSetup.dpid[0] = 1;
    } else if (NetGame != 1) {
        os::MessageBox("69812", "79658");
    } else if (const int lobby = LobbyPass(now); lobby != 0) {
        // The lobby has ended the screen, so the pass stops before it edits or draws anything.
        ChatOff();
        return lobby;
    }
    const bool editor = SetupEditor == 1;
    // The menu is built anew on each pass, so the count has to go back to zero or the items would
    // pile up.
    MenuItems.count = 0;
    if (editor) {
        // Nothing to start without a map, nor before every player is linked.
        AddMenuItem(0, 170, 440, 0, LabelText(1531), CustomMaps.count > 0 && LobbyCanStart() ? 1 : 0);
        AddMenuItem(1, 370, 440, 1, LabelText(1530), 1);
    } else {
        // A guest's only item has the id 0, which for the editor means start. The check after
        // ShowMenu therefore has to look at the editor flag together with the id.
        AddMenuItem(0, 370, 440, 0, LabelText(1530), 1);
    }
    // Edits come before the drawing, so a change shows in the same pass. A guest's clicks reach
    // only nation, colour and alliance, the three that have a lobby request.
    if (MouseDown && editor) {
        EditNation();
        EditColour();
        EditChoice(GameSetup.moneyLevel, 3, MoneyBox);
        EditChoice(GameSetup.comAllied, 2, AlliedBox);
        if (NetGame == 1) EditAlliance(now);
    } else if (MouseDown && NetGame == 1) {
        EditNation();
        EditColour();
        EditAlliance(now);
    }
    if (LockSurface(lpDDSOff2.get())) {
        DrawBoxes();
        UnlockSurface(lpDDSOff2.get());
    } else {
        os::MessageBox("3234764", "Error");
    }
    if (editor) {
        // Called after the unlock above, since the list box takes the lock itself.
        MapListBox();
    } else if (SurfaceDC dc(lpDDSOff2.get()); dc.Valid()) {
        // A guest sees the host's map.
        dc.SelectFont(GameFont::Bold15);
        dc.SetTextColor(Cyan);
        dc.TextOut(MapListX, MapListY, FieldText(GameSetup.mapText));
    }
    // Runs for guests too, who see the computers but cannot change their number. It also settles
    // the counts that DecideSeats uses further down.
    ComCountBox();
    ReadPlayerNames();
    DrawTexts();

    int result = 255;
    const int clicked = ShowMenu(2);
    if (editor && clicked == 0) {
        ChatOff();
        // Seats are decided only now, when the choices are final.
        DecideSeats(now);
        result = 1;
    } else if ((editor && clicked == 1) || (!editor && clicked == 0)) {
        ChatOff();
        result = 2;
    }
    if (os::GetAsyncKeyState(os::vk::PrintScreen)) SaveScreenshot();
    // The cursor is drawn after the texts and the menu, so it lies on top of them, and before the
    // copy to the primary surface.
    if (LockSurface(lpDDSOff2.get())) {
        DrawCursor(0);
        UnlockSurface(lpDDSOff2.get());
    }
    if (lpDDSPrimary && lpDDSOff2) lpDDSPrimary->BltFast(0, 0, *lpDDSOff2);
    return result;
}
