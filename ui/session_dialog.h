#pragma once
// The multiplayer dialog before a network game, drawn by the game itself:
// the player's name, the sessions found (every one, in a list that
// scrolls), the one protocol, an address to search besides the local
// network, and Create, Search, Join and Cancel.
#include <cstdint>
#include <string>
#include <vector>

#include "os/net_session.h"

enum SessionControl : int {
    IDC_SESSION_LIST = 1001,
    IDC_JOIN_BUTTON = 1008,
    IDC_SEARCH_BUTTON = 1006,
    IDC_CREATE_BUTTON = 1007,
    IDC_PROVIDER_LIST = 1012,
    IDC_NAME_EDIT = 1013,
    IDC_ADDRESS_EDIT = 1100,
    IDC_CANCEL_BUTTON = 2,
};

struct SessionDialogState {
    bool open = false;
    std::string name;     // CP949, as typed
    std::string address;  // typed, searched besides the local network
    int focus = IDC_NAME_EDIT;
    int provider = 0;  // the one provider, selected
    std::vector<os::SessionInfo> sessions;
    int selected = -1;
    int firstRow = 0;       // the session shown first in the list
    bool dragging = false;  // the list's scroll box is held
    int dragY = 0;          // where it was taken, and the first row then
    int dragFirstRow = 0;
    bool searched = false;  // a search came first: Join may act
    int pressed = 0;        // the control the mouse went down on
    bool wasDown = false;
    int typed = -1;  // what a typed Enter or Esc decided, for the next pass
};
extern SessionDialogState SessionDialog;

// The dialog opens with the user's name; the screen's palette is the
// system's while it shows.
void OpenSessionDialog();
// One pass: -1 open, 1 a session was created or joined (and taken over for
// the set-up screen), 0 cancelled.
int SessionDialogPass();
// A typed byte for the field with the focus: backspace takes back a whole
// character, Enter creates, Esc cancels.
void SessionDialogChar(uint32_t c);
// What a button does, also without a mouse: the pass result as above.
int PressSessionControl(int control);
// StartMulti as the state machine calls it: one pass of the dialog.
int StartMulti();

// The session list shows this many rows; more sessions scroll, with a
// scroll bar at its right edge as a list box has.
int SessionListRows();
// Its scroll bar, in screen pixels: the arrows at the ends and the box
// between them that shows which rows are in view.
struct SessionScrollBar {
    bool shown = false;
    int left = 0, right = 0;
    int upBottom = 0, downTop = 0;  // the arrows end and begin here
    int thumbTop = 0, thumbBottom = 0;
};
SessionScrollBar SessionListScrollBar();
