#pragma once
// What a network session keeps outside the world record: the session, every
// peer's last accepted frame, the messages kept for resending, the queues of
// received messages and the lobby's flags. One struct, reset when a session
// opens.
#include <array>
#include <bitset>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "net/net_message.h"
#include "os/net_session.h"
#include "world/record/game_setup.h"

constexpr int PlayerMsgCapacity = 212;
constexpr int SystemMsgCapacity = 151;
constexpr int FrameHistoryLength = 10;
// Four beats cover a peer that waits at frame 13 while a sender of a late
// phase has already sent its fourth.
constexpr int ResendWindowCapacity = 4;
// Game messages a guest receives before its game starts.
constexpr int LobbyHeldCapacity = 64;
// What one peer may have waiting in a queue: a peer that sends more than its
// share is let go, as a lost one, and the others' messages always find room.
constexpr int PlayerMsgShare = PlayerMsgCapacity / SetupSlotCount;
constexpr int LobbyHeldShare = LobbyHeldCapacity / SetupSlotCount;

struct QueuedMessage {
    std::vector<uint8_t> bytes;
    int32_t sender = 0;
};

struct MultiSessionState {
    std::unique_ptr<os::NetSession> session;  // none while no session
    int32_t ownId = 0;
    int32_t isHost = 0;
};

struct NetState {
    MultiSessionState MultiSession;
    std::array<uint32_t, SetupSlotCount> PeerFrame{};
    std::deque<std::vector<uint8_t>> ResendWindow;  // oldest first, exactly as sent
    std::deque<QueuedMessage> PlayerMsgQueue;
    std::deque<QueuedMessage> SystemMsgQueue;
    std::array<std::deque<uint32_t>, SetupSlotCount> FrameHistory;
    std::deque<QueuedMessage> lobbyHeld;  // game messages received in the lobby
    int32_t sessionLost = 0;
    int32_t lobbyWait = 0;     // a guest waits for the host's start
    int32_t lobbyBack = 0;     // the host answered that its game already runs
    int32_t setupHeld = 0;     // a guest holds a set-up with its own id
    int32_t setupRefused = 0;  // a guest refused the host's set-up: back to the title
    uint32_t lastSetupSent = 0;
    GameSetupRecord lastSetup{};  // as the host last sent it
    // The lockstep wait of the current frame.
    uint32_t waitStart = 0;
    uint32_t lastResend = 0;
    uint32_t frameTime = 0;
    uint32_t lastBeatSent = 0;        // the frame of this machine's last beat; 0 before its first
    std::set<uint32_t> revealFrames;  // the frames on which the map is to be revealed
    // What the waits came to, for the headless runner's report.
    uint32_t lastWaitMs = 0;
    uint32_t longestWaitMs = 0;
    uint32_t beatsResent = 0;
    // Told of each scheduled command as it runs, for a tool that logs a
    // game; the game itself sets none.
    std::function<void(int slot, const CommandRecord& record)> onCommandRun;
    // The player whose objects each entry of the world's command stack commands.
    std::array<int32_t, 50> commandStackPlayer{};
    std::bitset<static_cast<size_t>(NetDrop::Count)> dropLogged;
    std::set<std::string> noticesLogged;
};
extern NetState Net;

// Forgets the session's state; the session itself must be closed first.
void ResetNetState();

// A dropped message, logged once a session for each kind of drop.
void LogNetDrop(NetDrop drop, int32_t sender);
// A message box of a network game: logged once for each text, never modal,
// because a modal box would stall every peer.
void NetNotice(std::string_view text, std::string_view caption);
