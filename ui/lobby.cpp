// One pass of a network game's set-up screen: the host's set-up sent out, a guest's requests, and the start.
#include "ui/lobby.h"

#include <cstring>

#include "net/multi_session.h"
#include "net/net_messages.h"
#include "net/net_state.h"
#include "os/message_box.h"
#include "ui/chat_line.h"
#include "ui/setup_screen.h"
#include "world/record/game_setup.h"
#include "world/record/net_game.h"
#include "world/record/record_state.h"

namespace {

constexpr int MessagesPerPass = 8;
constexpr uint32_t SetupRepeatMs = 1000;

}  // namespace

int LobbyPass(uint32_t now) {
    if (NetGame != 1) return 0;
    for (int i = 0; i < MessagesPerPass && SessionOpen(); ++i)
        if (auto line = ReceiveLobbyMessage()) AddChatHistory(*line);
    if (!SessionOpen() || Net.sessionLost) return 2;
    SetupEditor = IsSessionHost() ? 1 : 0;
    if (SetupEditor == 1) {
        int slot = 0;
        if (FindOwnSlot(slot)) WorldRecord.ownSlot = slot;
        // Every change goes out at once.
        if (std::memcmp(&Net.lastSetup, &GameSetup, sizeof GameSetup) != 0 || now - Net.lastSetupSent > SetupRepeatMs)
            SendNetSetup();
        return 0;
    }
    // A guest follows the host: to the title when its set-up cannot be
    // played or its game already runs; into the game when it starts.
    if (Net.setupRefused || Net.lobbyBack) return 2;
    if (Net.lobbyWait == 0 && Net.setupHeld) return 1;
    return 0;
}

void LobbyStart() {
    SendNetSetup();
    SendNetMessage({NET_START, 0, 0, 0});
}

bool LobbyCanStart() { return NetGame != 1 || SessionMeshComplete(); }

void LobbyRequest(int32_t request, int32_t value) { SendNetRequest(request, value); }

void BeginNetworkGame() {
    StartNetQueues();
    os::SetMessageBoxesModal(false);
}
