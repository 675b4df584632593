// A network game set up with nobody at the screen: the host's and the guests' lobbies, and the hooks the tests use.
#include "net/headless_session.h"

#include <cstdio>
#include <cstring>

#include "net/command_queue.h"
#include "net/map_reveal.h"
#include "net/multi_session.h"
#include "net/net_messages.h"
#include "net/net_state.h"
#include "os/clock.h"
#include "os/message_box.h"
#include "world/objects/char_table.h"
#include "world/record/game_setup.h"
#include "world/record/net_game.h"
#include "world/record/record_state.h"
#include "world/record/world.h"

namespace {

// Long enough for an answer over a slow link.
constexpr uint32_t SearchMs = 1000;

int SeatedCount() {
    int n = 0;
    for (const int32_t id : GameSetup.dpid)
        if (id != 0) ++n;
    return n;
}

bool TimedOut(uint32_t start, uint32_t limit) { return os::TimeGetTime() - start > limit; }

void SeatPlayers(const HeadlessSessionSetup& setup) {
    for (int s = 0; s < SetupSlotCount; ++s) {
        GameSetup.seats[s] = {static_cast<int16_t>(s % 2), static_cast<int16_t>(s + 1)};
        GameSetup.startPoint[s] = static_cast<uint8_t>(GameSetup.dpid[s] != 0 ? s + 1 : 0);
        SetAllyBit(s, s);
    }
    std::snprintf(GameSetup.mapFile, sizeof GameSetup.mapFile, "%s", setup.mapFile.c_str());
    GameSetup.comCount = 0;
}

int HostLobby(const HeadlessSessionSetup& setup, uint32_t start) {
    // What every joiner is sent is a set-up it can take.
    SeatPlayers(setup);
    // The game starts once every player is in and linked with every other.
    while (SeatedCount() < setup.players || !SessionMeshComplete()) {
        ReceiveLobbyMessage();
        if (setup.lobbyStep) setup.lobbyStep();
        if (!SessionOpen() || Net.sessionLost) return std::fprintf(stderr, "the session was lost\n"), 0;
        if (TimedOut(start, setup.timeoutMs)) return std::fprintf(stderr, "not all players came\n"), 0;
        os::SleepMs(1);
    }
    SeatPlayers(setup);
    SendNetSetup();
    SendNetMessage({NET_START, 0, 0, 0});
    return FindOwnSlot(WorldRecord.ownSlot);
}

int GuestLobby(const HeadlessSessionSetup& setup, uint32_t start) {
    while (Net.lobbyWait != 0 || Net.setupHeld == 0) {
        ReceiveLobbyMessage();
        if (setup.lobbyStep) setup.lobbyStep();
        if (Net.setupRefused) return std::fprintf(stderr, "the host's set-up was refused\n"), 0;
        if (!SessionOpen() || TimedOut(start, setup.timeoutMs)) return std::fprintf(stderr, "no start\n"), 0;
        os::SleepMs(1);
    }
    return 1;
}

}  // namespace

int OpenHeadlessSession(const HeadlessSessionSetup& setup) {
    const os::SessionOptions options{.port = setup.port, .broadcast = false};
    const uint32_t start = os::TimeGetTime();
    std::unique_ptr<os::NetSession> session;
    if (setup.host) {
        session = os::CreateSession(setup.name, setup.name, options);
    } else {
        // The host may not be up yet.
        while (!session && !TimedOut(start, setup.timeoutMs)) {
            const std::vector<os::SessionInfo> found = os::SearchSessions(setup.address, SearchMs, options);
            if (!found.empty()) session = os::JoinSession(found.front(), setup.name);
        }
    }
    if (!session) return std::fprintf(stderr, "no session\n"), 0;
    // Tests that need a join order wait for this line; tests that send at
    // a machine's port read it from the next.
    if (!setup.host) std::fprintf(stderr, "joined the session as player %d\n", session->OwnId());
    std::fprintf(stderr, "session port %u\n", static_cast<unsigned>(session->Port()));
    BeginMulti(std::move(session));
    NetGame = 1;
    return setup.host ? HostLobby(setup, start) : GuestLobby(setup, start);
}

void BeginHeadlessGame() {
    ReadSessionNames();
    StartNetQueues();
    os::SetMessageBoxesModal(false);
}

void QueueOwnCommand(int code, int x, int y) {
    CommandRecord r{};
    r.code = static_cast<int16_t>(code);
    r.x = static_cast<int16_t>(x);
    r.y = static_cast<int16_t>(y);
    for (int id = 1; id < CharCapacity && r.count < CommandRecordIds; ++id)
        if (const _Char* c = CharAt(id); c != nullptr && c->owner == World.localPlayer)
            r.ids[r.count++] = static_cast<int16_t>(id);
    QueueCommand(r);
}

void SayToPeers(std::string_view text) {
    SendNetChat(text);
    if (text == "Ring no bells.") RequestMapReveal();
}

bool HeadlessSessionOpen() { return SessionOpen() && NetGame == 1; }

void ObserveCommandsRun(std::function<void(int slot, const CommandRecord& record)> observer) {
    Net.onCommandRun = std::move(observer);
}

HeadlessNetReport ReadHeadlessNetReport() {
    return {Net.lastWaitMs, Net.longestWaitMs, Net.beatsResent,
            Net.MultiSession.session ? Net.MultiSession.session->DatagramsResent() : 0};
}
