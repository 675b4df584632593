// A network session's life: begun on the dialog's session and closed again, the set-up slots by player id, the names.
#include "net/multi_session.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "net/cp949_text.h"
#include "net/net_state.h"
#include "os/message_box.h"
#include "world/record/game_setup.h"
#include "world/record/record_state.h"

// A null session is refused before anything is closed or cleared, so a session already open stays
// as it was.
int BeginMulti(std::unique_ptr<os::NetSession> session) {
    if (!session) return 0;
    CloseMulti();
    ResetNetState();
    GameSetup = GameSetupRecord{};
    GameSetup.messageType = NET_SETUP;
    for (auto& name : PlayerNames) name.fill('\0');
    Net.lobbyWait = 1;
    // The id and the host flag are read before the move below leaves `session` empty.
    Net.MultiSession.ownId = session->OwnId();
    Net.MultiSession.isHost = session->IsHost() ? 1 : 0;
    Net.MultiSession.session = std::move(session);
    // Only the host seats itself, in slot 0 of the set-up just cleared; a guest holds no slot
    // until the host's set-up arrives and TakeSetup finds its id there.
    if (Net.MultiSession.isHost == 1) {
        AddDpidSlot(Net.MultiSession.ownId);
        FindOwnSlot(WorldRecord.ownSlot);
    }
    return 1;
}

void CloseMulti() {
    // Alone again, a box stalls nobody else.
    if (Net.MultiSession.session) os::SetMessageBoxesModal(true);
    if (Net.MultiSession.session) Net.MultiSession.session->Close();
    Net.MultiSession.session.reset();
    // With the id back at 0 FindOwnSlot finds nothing, since 0 marks a free slot.
    Net.MultiSession.ownId = 0;
    Net.MultiSession.isHost = 0;
}

bool SessionOpen() { return Net.MultiSession.session != nullptr; }
bool IsSessionHost() { return SessionOpen() && Net.MultiSession.isHost == 1; }
bool SessionMeshComplete() {
    if (!SessionOpen()) return true;
    std::vector<int32_t> seated;
    for (const int32_t id : GameSetup.dpid)
        if (id != 0) seated.push_back(id);
    return Net.MultiSession.session->MeshComplete(seated);
}

// `slot` is written only on a match: TakeRequest starts it at -1 and counts on that staying for a
// sender without a slot. An id of 0 is turned away, as it would match the first free slot.
int FindDpidSlot(int32_t dpid, int& slot) {
    if (dpid == 0) return 0;
    for (int s = 0; s < SetupSlotCount; ++s)
        if (GameSetup.dpid[s] == dpid) {
            slot = s;
            return 1;
        }
    return 0;
}

int FindOwnSlot(int& slot) { return FindDpidSlot(Net.MultiSession.ownId, slot); }

int AddDpidSlot(int32_t dpid) {
    for (int32_t& id : GameSetup.dpid)
        if (id == 0) {
            id = dpid;
            return 1;
        }
    return 0;
}

int RemoveDpidSlot(int32_t dpid) {
    int slot = 0;
    if (!FindDpidSlot(dpid, slot)) return 0;
    // Only the id goes. The seat keeps its nation and colour, so the colours stay the permutation
    // CheckGameSetup asks for.
    GameSetup.dpid[slot] = 0;
    return 1;
}

std::string SessionName(std::string_view typed, size_t bytes) {
    if (typed.empty()) typed = "noname";
    return std::string(typed.substr(0, Cp949Cut(typed, bytes)));
}

std::string SessionPlayerName(int32_t id) {
    // A seated player whose name field is still empty falls through to the name the session knows.
    if (int slot = 0; FindDpidSlot(id, slot) && !NetworkName(slot).empty()) return std::string(NetworkName(slot));
    std::string name = SessionOpen() ? Net.MultiSession.session->PlayerName(id) : std::string();
    return name.empty() ? std::string("unknown") : name.substr(0, Cp949Cut(name, SessionPlayerNameBytes));
}

std::string OwnSessionPlayerName() { return SessionPlayerName(Net.MultiSession.ownId); }

void ReadSessionNames() {
    for (auto& name : PlayerNames) name.fill('\0');
    if (!SessionOpen()) return;
    for (int s = 0; s < SetupSlotCount; ++s) {
        if (GameSetup.dpid[s] == 0) continue;
        std::string name = Net.MultiSession.session->PlayerName(GameSetup.dpid[s]);
        if (name.empty()) name = "unknown";
        const size_t n = Cp949Cut(name, SessionPlayerNameBytes);
        // The fill at the top left zeros behind the copied bytes, so nothing of a longer earlier
        // name remains.
        std::memcpy(PlayerNames[static_cast<size_t>(s)].data(), name.data(), n);
    }
}
