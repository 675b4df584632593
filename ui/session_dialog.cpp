// The multiplayer dialog drawn by the game: its controls in dialog units, typing, search, create and join.
#include "ui/session_dialog.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string_view>
#include <tuple>
#include <utility>

#include "net/cp949_text.h"
#include "net/multi_session.h"
#include "os/gdi_text.h"
#include "os/message_box.h"
#include "os/user_name.h"
#include "os/window.h"
#include "platform/cursor.h"
#include "platform/device_context.h"
#include "platform/display.h"
#include "platform/draw.h"
#include "platform/mouse_queue.h"
#include "platform/palette.h"

// Runs the multiplayer dialog as a small state machine, one step per call of SessionDialogPass,
// with everything it remembers kept in SessionDialog. A pass opens the dialog if it is closed,
// compares the mouse button with the last pass to find a press, a drag or a release, redraws the
// whole dialog off screen and copies it to the primary surface. Typed bytes come in between passes
// through SessionDialogChar, which leaves its decision in the state for the next pass to pick up.
// A result of 0 or 1 closes the dialog, so the pass after that starts again from an empty state.
SessionDialogState SessionDialog;

namespace {

// Dialog units of the layout to screen pixels: two each way, the dialog
// centred on the 640 x 480 screen.
constexpr int OriginX = 60;
// Half of what the 370 pixels of height leave free: (480 - 2 * 185) / 2 = 55. The title bar is
// drawn above this origin, from unit -12, which is pixel 31.
constexpr int OriginY = 55;
constexpr int Width = 260;
constexpr int Height = 185;
constexpr uint32_t SearchMs = 1000;
// The most bytes a typed field holds, counted in bytes and not in characters.
constexpr size_t FieldBytes = 63;
// Session rows: their height, and the room above the first.
constexpr int RowHeight = 18;
constexpr int RowTop = 4;
constexpr int ScrollBarWidth = 16;
constexpr int MinThumb = 8;

struct Control {
    int id;
    int x, y, w, h;
    std::string_view caption;
};
// The order matters: SessionList() takes entry 5 and Draw takes entry 7 as the provider list, so a
// control added before them moves both indices. The ids matter too, since Draw takes an id from
// 1014 up as a plain label unless it is one of the four fields.
constexpr std::array<Control, 12> Controls{{
    {1014, 15, 5, 60, 10, "Name :"},
    {IDC_NAME_EDIT, 80, 5, 54, 14, ""},
    {1101, 140, 5, 40, 10, "Address :"},
    {IDC_ADDRESS_EDIT, 182, 5, 66, 14, ""},
    {1015, 13, 20, 43, 8, "Session List"},
    {IDC_SESSION_LIST, 5, 30, 242, 58, ""},
    {1016, 13, 100, 33, 8, "Protocol"},
    {IDC_PROVIDER_LIST, 5, 111, 243, 41, ""},
    {IDC_CREATE_BUTTON, 8, 158, 50, 14, "Create"},
    {IDC_SEARCH_BUTTON, 68, 158, 50, 14, "Search"},
    {IDC_JOIN_BUTTON, 128, 158, 50, 14, "Join"},
    {IDC_CANCEL_BUTTON, 188, 158, 50, 14, "Cancel"},
}};
constexpr std::string_view Provider = "ENet UDP";

int Px(int x) { return OriginX + 2 * x; }
int Py(int y) { return OriginY + 2 * y; }

// The entry of the palette on show nearest an 8-bit colour, as text picks it.
int Nearest(int r, int g, int b) {
    return os::NearestPaletteIndex(PalEntries,
                                   os::Rgb(static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b)));
}

// Both Draw, which greys the caption, and PressSessionControl, which refuses the press, ask here,
// so a button that looks disabled also does nothing.
bool Enabled(int id) {
    if (id == IDC_JOIN_BUTTON) return SessionDialog.searched && !SessionDialog.sessions.empty();
    return true;
}

// The right and bottom edges do not belong to a control. Create, at units 8 to 58, takes the
// pixels 76 to 175. The result is null between controls and points into the constant table
// otherwise, so it stays valid.
const Control* ControlAt(int x, int y) {
    for (const Control& c : Controls)
        if (x >= Px(c.x) && x < Px(c.x + c.w) && y >= Py(c.y) && y < Py(c.y + c.h)) return &c;
    return nullptr;
}

const Control& SessionList() { return Controls[5]; }

int SessionCount() { return static_cast<int>(SessionDialog.sessions.size()); }

// The highest row the list may start at: with 6 rows in view, 10 sessions give 4, and 6 or fewer
// give 0.
int LastFirstRow() { return std::max(0, SessionCount() - SessionListRows()); }

// Every scroll goes through this clamp, so callers may ask for rows before the first or past the
// last.
void ScrollTo(int firstRow) { SessionDialog.firstRow = std::clamp(firstRow, 0, LastFirstRow()); }

// A press on the scroll bar: an arrow steps a row, the track on either side
// of the box a page, and the box itself is taken to drag.
void PressScrollBar(const SessionScrollBar& bar, int y) {
    // The tests run from top to bottom, so each branch may rely on y being below the parts already
    // ruled out.
    const int rows = SessionListRows();
    if (y < bar.upBottom) {
        ScrollTo(SessionDialog.firstRow - 1);
    } else if (y >= bar.downTop) {
        ScrollTo(SessionDialog.firstRow + 1);
    } else if (y < bar.thumbTop) {
        ScrollTo(SessionDialog.firstRow - rows);
    } else if (y >= bar.thumbBottom) {
        ScrollTo(SessionDialog.firstRow + rows);
    } else {
        // The mouse position and first row of the press are kept, and DragScrollBox measures from
        // them rather than from the last pass, so rounding does not add up during a long drag.
        SessionDialog.dragging = true;
        SessionDialog.dragY = y;
        SessionDialog.dragFirstRow = SessionDialog.firstRow;
    }
}

// The box follows the mouse; the rows follow the box.
void DragScrollBox(int y) {
    const SessionScrollBar bar = SessionListScrollBar();
    // The pixels the box can move. With 12 sessions the track is 82 and the box 41, which leaves
    // 41 for the 6 scroll steps, so a drag of 20 pixels gives 20 * 6 / 41 = 2 rows.
    const int travel = (bar.downTop - bar.upBottom) - (bar.thumbBottom - bar.thumbTop);
    // A hidden bar has all its positions at zero, so this also keeps the division below from
    // dividing by zero.
    if (travel <= 0) return;
    ScrollTo(SessionDialog.dragFirstRow + (y - SessionDialog.dragY) * LastFirstRow() / travel);
}

// The reference points into SessionDialog, so edits through it change the dialog at once. Any
// focus other than the address means the name.
std::string& FocusedField() {
    return SessionDialog.focus == IDC_ADDRESS_EDIT ? SessionDialog.address : SessionDialog.name;
}

// The four fields belong together: a selection or first row left over from an old list could point
// past the end of the next one.
void ForgetSessions() {
    SessionDialog.sessions.clear();
    SessionDialog.selected = -1;
    SessionDialog.searched = false;
    SessionDialog.firstRow = 0;
}

void Search() {
    ForgetSessions();
    SessionDialog.sessions = os::SearchSessions(SessionDialog.address, SearchMs, os::SessionOptionsFromEnvironment());
    SessionDialog.searched = true;
    // The first session found is selected at once, so Join can follow a search without a click in
    // the list.
    SessionDialog.selected = SessionDialog.sessions.empty() ? -1 : 0;
}

std::string PlayerName() { return SessionName(SessionDialog.name, SessionNameBytes); }

// The player's name also names the session. A failure returns -1, which keeps the dialog open for
// another try.
int Create() {
    const std::string name = PlayerName();
    std::unique_ptr<os::NetSession> session = os::CreateSession(name, name, os::SessionOptionsFromEnvironment());
    if (!session) {
        os::LogMessage("the session could not be created", "Multi Setting");
        return -1;
    }
    // Ownership of the session passes to BeginMulti, and only its success ends the dialog.
    return BeginMulti(std::move(session)) ? 1 : -1;
}

int Join() {
    // Nothing to join before a search found something.
    if (!SessionDialog.searched || SessionDialog.selected < 0 ||
        SessionDialog.selected >= static_cast<int>(SessionDialog.sessions.size()))
        return -1;
    // The selection was checked against the list above, so the cast and the index are within range
    // here.
    std::unique_ptr<os::NetSession> session =
        os::JoinSession(SessionDialog.sessions[static_cast<size_t>(SessionDialog.selected)], PlayerName());
    if (!session) {
        os::LogMessage("the session could not be joined", "Multi Setting");
        return -1;
    }
    return BeginMulti(std::move(session)) ? 1 : -1;
}

// Handles the moment the mouse goes down: focus, selection and scrolling. Buttons fall to the
// default, as they act on release in SessionDialogPass.
void Click(const Control& c, int x, int y) {
    switch (c.id) {
        case IDC_NAME_EDIT:
        case IDC_ADDRESS_EDIT: SessionDialog.focus = c.id; break;
        case IDC_SESSION_LIST: {
            // The bar lies inside the list's own rectangle, so it has to be tested first or a
            // press on it would select the row beside it.
            if (const SessionScrollBar bar = SessionListScrollBar(); bar.shown && x >= bar.left) {
                PressScrollBar(bar, y);
                break;
            }
            // A press in the 4 pixels above the first row gives a negative offset, which the
            // division would round to row 0, hence the check on offset below. At y = 160 the
            // offset is 160 - 115 - 4 = 41, which is row 2, and with firstRow 3 that is session 5.
            const int offset = y - Py(c.y) - RowTop;
            const int row = offset / RowHeight;
            const int session = SessionDialog.firstRow + row;
            if (offset >= 0 && row < SessionListRows() && session < SessionCount()) SessionDialog.selected = session;
            break;
        }
        case IDC_PROVIDER_LIST:
            // A new choice of provider forgets what the last one found.
            if (SessionDialog.provider != 0) ForgetSessions();
            SessionDialog.provider = 0;
            break;
        default: break;
    }
}

// The corners passed are the first and last pixels that ControlAt accepts, so the box drawn
// matches the area that reacts to the mouse.
void DrawBox(const Control& c, int fill, int edge) {
    FillRectangle(Px(c.x), Py(c.y), Px(c.x + c.w) - 1, Py(c.y + c.h) - 1, fill);
    DrawRectangle(Px(c.x), Py(c.y), Px(c.x + c.w) - 1, Py(c.y + c.h) - 1, edge);
}

// Works in two stages: boxes and bars are written while the surface is locked, then the text goes
// on top through a device context taken after the unlock.
void Draw() {
    os::Surface* surface = lpDDSOff2.get();
    if (!surface) return;
    // The colours are looked up on each pass, so they follow whichever palette is on show.
    const int face = Nearest(192, 192, 192), white = Nearest(255, 255, 255), black = Nearest(0, 0, 0);
    const int dark = Nearest(128, 128, 128), blue = Nearest(0, 0, 128);
    if (LockSurface(surface)) {
        FillScreen(black);
        FillRectangle(Px(0), Py(-12), Px(Width) - 1, Py(Height) - 1, face);
        FillRectangle(Px(0), Py(-12), Px(Width) - 1, Py(-2), blue);
        for (const Control& c : Controls) {
            if (c.id == IDC_NAME_EDIT || c.id == IDC_ADDRESS_EDIT || c.id == IDC_SESSION_LIST ||
                c.id == IDC_PROVIDER_LIST)
                DrawBox(c, white, c.id == SessionDialog.focus ? black : dark);
            else if (c.id < 1014 || c.id == IDC_CANCEL_BUTTON)
                DrawBox(c, SessionDialog.pressed == c.id ? dark : face, black);
        }
        const Control& list = SessionList();
        const SessionScrollBar bar = SessionListScrollBar();
        // The highlight ends just short of the scroll bar when there is one, and near the list's
        // edge when there is none.
        const int rowRight = bar.shown ? bar.left - 1 : Px(list.x + list.w) - 3;
        // Scrolling leaves the selection alone, so the selected session may lie above or below the
        // rows in view and then gets no highlight.
        const int shownRow = SessionDialog.selected - SessionDialog.firstRow;
        if (SessionDialog.selected >= 0 && shownRow >= 0 && shownRow < SessionListRows())
            FillRectangle(Px(list.x) + 2, Py(list.y) + RowTop + RowHeight * shownRow, rowRight,
                          Py(list.y) + RowTop + RowHeight * (shownRow + 1) - 1, blue);
        if (bar.shown) {
            // The track, the two arrow buttons with their arrows, the box.
            const int top = Py(list.y) + 1, bottom = Py(list.y + list.h) - 2;
            FillRectangle(bar.left, top, bar.right, bottom, Nearest(224, 224, 224));
            for (const auto& [from, to, up] :
                 {std::tuple{top, bar.upBottom - 1, true}, std::tuple{bar.downTop, bottom, false}}) {
                FillRectangle(bar.left, from, bar.right, to, face);
                DrawRectangle(bar.left, from, bar.right, to, dark);
                // Each arrow is four rows of 1, 3, 5 and 7 pixels, growing away from the tip:
                // downwards for the up arrow, upwards for the other.
                const int middle = (bar.left + bar.right) / 2, tip = up ? from + 5 : to - 5;
                for (int k = 0; k < 4; ++k)
                    FillRectangle(middle - k, tip + (up ? k : -k), middle + k, tip + (up ? k : -k), black);
            }
            // thumbBottom is the first pixel below the box, hence the 1 taken off.
            FillRectangle(bar.left, bar.thumbTop, bar.right, bar.thumbBottom - 1, face);
            DrawRectangle(bar.left, bar.thumbTop, bar.right, bar.thumbBottom - 1, dark);
        }
        const Control& providers = Controls[7];
        FillRectangle(Px(providers.x) + 2, Py(providers.y) + 4, Px(providers.x + providers.w) - 3, Py(providers.y) + 21,
                      blue);
        UnlockSurface(surface);
    }
    SurfaceDC dc(surface);
    if (!dc.Valid()) return;
    dc.SelectFont(GameFont::Bold14);
    dc.SetTextColor(os::Rgb(255, 255, 255));
    dc.TextOut(Px(4), Py(-11), "Multi Setting");
    for (const Control& c : Controls) {
        if (c.caption.empty()) continue;
        const bool button = c.id < 1014 || c.id == IDC_CANCEL_BUTTON;
        dc.SetTextColor(button && !Enabled(c.id) ? os::Rgb(128, 128, 128) : os::Rgb(0, 0, 0));
        // Button captions are centred, labels start at their left edge. A caption 40 pixels wide
        // on a button of 50 units starts (100 - 40) / 2 = 30 pixels in.
        const int x = button ? Px(c.x) + (2 * c.w - dc.TextExtent(c.caption).cx) / 2 : Px(c.x);
        dc.TextOut(x, Py(c.y) + 4, c.caption);
    }
    dc.SetTextColor(os::Rgb(0, 0, 0));
    const std::string cursor = "_";
    // The units 80, 182 and 5 repeat the places of the two edit fields in Controls, so a field
    // moved there has to be moved here as well.
    dc.TextOut(Px(80) + 3, Py(5) + 6, SessionDialog.name + (SessionDialog.focus == IDC_NAME_EDIT ? cursor : ""));
    dc.TextOut(Px(182) + 3, Py(5) + 6, SessionDialog.address + (SessionDialog.focus == IDC_ADDRESS_EDIT ? cursor : ""));
    const Control& list = SessionList();
    for (int row = 0; row < SessionListRows() && SessionDialog.firstRow + row < SessionCount(); ++row) {
        const int session = SessionDialog.firstRow + row;
        const os::SessionInfo& s = SessionDialog.sessions[static_cast<size_t>(session)];
        dc.SetTextColor(session == SessionDialog.selected ? os::Rgb(255, 255, 255) : os::Rgb(0, 0, 0));
        dc.TextOut(Px(list.x) + 6, Py(list.y) + RowTop + 1 + RowHeight * row, s.name + "  " + s.address);
    }
    const Control& providers = Controls[7];
    dc.SetTextColor(os::Rgb(255, 255, 255));
    dc.TextOut(Px(providers.x) + 6, Py(providers.y) + 5, Provider);
}

}  // namespace

// 2 * 58 - 2 * 4 = 108 pixels, which makes 6 rows of 18.
int SessionListRows() { return (2 * SessionList().h - 2 * RowTop) / RowHeight; }

// Worked out anew from the session count and first row at each call. Drawing, pressing and
// dragging all use it, so they agree on where the box is.
SessionScrollBar SessionListScrollBar() {
    SessionScrollBar bar;
    const int count = SessionCount(), rows = SessionListRows();
    // A list that fits returns the default bar, not shown and all zero. Past this point count -
    // rows is at least 1, which the division for thumbTop needs.
    if (count <= rows) return bar;
    const Control& list = SessionList();
    bar.shown = true;
    bar.right = Px(list.x + list.w) - 2;
    bar.left = bar.right - ScrollBarWidth + 1;
    bar.upBottom = Py(list.y) + 1 + ScrollBarWidth;
    bar.downTop = Py(list.y + list.h) - 1 - ScrollBarWidth;
    const int track = bar.downTop - bar.upBottom;
    // The box takes the share of the track that is in view, but never less than 8 pixels: 12
    // sessions give 82 * 6 / 12 = 41, while 100 would give 4 and get 8.
    const int thumb = std::max(MinThumb, track * rows / count);
    bar.thumbTop =
        bar.upBottom + (track - thumb) * std::clamp(SessionDialog.firstRow, 0, count - rows) / (count - rows);
    bar.thumbBottom = bar.thumbTop + thumb;
    return bar;
}

void OpenSessionDialog() {
    // Nothing carries over from an earlier showing: address, sessions and any waiting typed result
    // are all reset.
    SessionDialog = SessionDialogState{};
    SessionDialog.open = true;
    std::string user = os::Utf8ToCp949(os::UserName());
    if (user.empty()) user = "unknown";
    // The limit is in bytes while a CP949 character may take two, so the length comes from
    // Cp949Cut and not straight from the limit.
    SessionDialog.name = user.substr(0, Cp949Cut(user, SessionPlayerNameBytes));
    SetDialogPalette();
    os::ShowCursor(true);
    // Names and addresses are typed as text, Korean included.
    os::SetTextInput(true);
}

// Search returns -1 like a refused press, because the dialog stays open to show what was found.
int PressSessionControl(int control) {
    if (!Enabled(control)) return -1;
    switch (control) {
        case IDC_CREATE_BUTTON: return Create();
        case IDC_SEARCH_BUTTON: Search(); return -1;
        case IDC_JOIN_BUTTON: return Join();
        case IDC_CANCEL_BUTTON: return 0;
        default: return -1;
    }
}

void SessionDialogChar(uint32_t c) {
    std::string& field = FocusedField();
    if (c == '\r' || c == '\n') {
        // Create runs right here, and only its result waits for the next pass. A failure leaves
        // -1, which the pass reads as nothing typed.
        SessionDialog.typed = PressSessionControl(IDC_CREATE_BUTTON);  // the default button
    } else if (c == 27) {
        SessionDialog.typed = 0;
    } else if (c == 8) {
        if (!field.empty()) field.resize(Cp949LastCharStart(field));
    } else if (c == '\t') {
        SessionDialog.focus = SessionDialog.focus == IDC_NAME_EDIT ? IDC_ADDRESS_EDIT : IDC_NAME_EDIT;
    } else if (c >= 0x20 && c <= 0xFF && c != 0x7F && field.size() < FieldBytes) {
        field.push_back(static_cast<char>(c));
    }
}

int SessionDialogPass() {
    if (!SessionDialog.open) OpenSessionDialog();
    int result = -1;
    const bool down = MouseDown != 0;
    const Control* at = ControlAt(MouseX, MouseY);
    if (down && !SessionDialog.wasDown) {
        // No control has the id 0, so a press on empty ground cannot match any button on release.
        SessionDialog.pressed = at ? at->id : 0;
        if (at) Click(*at, MouseX, MouseY);
    } else if (down && SessionDialog.dragging) {
        // Once the box is held the drag goes on even with the mouse outside the list, until the
        // button is let go.
        DragScrollBox(MouseY);
    } else if (!down && SessionDialog.wasDown) {
        SessionDialog.dragging = false;
        // A button acts when it is let go over itself.
        if (at && at->id == SessionDialog.pressed) result = PressSessionControl(at->id);
        SessionDialog.pressed = 0;
    }
    SessionDialog.wasDown = down;
    // A decision from the keyboard overrides what the mouse did in this pass, and taking it resets
    // typed so that it counts once.
    if (SessionDialog.typed >= 0) result = std::exchange(SessionDialog.typed, -1);
    Draw();
    if (lpDDSPrimary && lpDDSOff2) lpDDSPrimary->BltFast(0, 0, *lpDDSOff2);
    if (result >= 0) {
        // Undoes what OpenSessionDialog set up: cursor, text input and palette. Clearing open
        // makes the next pass start a new dialog.
        SessionDialog.open = false;
        os::ShowCursor(false);
        os::SetTextInput(false);
        SetGamePalette();
    }
    return result;
}

int StartMulti() { return SessionDialogPass(); }
