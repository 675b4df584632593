// The network step of a frame: kept within 12 frames of the slowest peer, beats resent, and given up after 60 s.
#include "net/lockstep.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "net/command_queue.h"
#include "net/multi_session.h"
#include "net/net_messages.h"
#include "net/net_state.h"
#include "os/clock.h"
#include "platform/cursor.h"
#include "platform/display.h"
#include "platform/text_table.h"
#include "world/record/net_game.h"
#include "world/record/record_state.h"
#include "world/record/status_line.h"
#include "world/record/world.h"

namespace {

constexpr int GiveUpTextCell = 35040;
constexpr int MessageCellWidth = 64;

int OwnSlot() { return std::clamp(WorldRecord.ownSlot, 0, SetupSlotCount - 1); }

void PollPeers() {
    ReceiveNetMessages();
    ProcessNetMessages();
    // The cursor follows the mouse while the frame waits; without a screen
    // there is none to draw.
    if (lpDDSPrimary && lpDDSOff2) PollCursor();
}

void ResendBeats() {
    // Copies: sending may not change the window it walks.
    const std::vector<std::vector<uint8_t>> kept(Net.ResendWindow.begin(), Net.ResendWindow.end());
    for (std::vector<uint8_t> m : kept) {
        int32_t type = 0;
        std::memcpy(&type, m.data(), sizeof type);
        type = type == NET_FRAME ? NET_FRAME_AGAIN : NET_COMMAND_AGAIN;
        std::memcpy(m.data(), &type, sizeof type);
        SendNetMessage(std::move(m));
        ++Net.beatsResent;
    }
}

bool IsOwnBeat() { return (static_cast<uint32_t>(World.localPlayer) + World.frame) % CommandBeat == 0; }

}  // namespace

int IsPeerBehind() {
    if (NetGame == 0) return 0;
    bool any = false;
    uint32_t slowest = 0;
    for (int s = 0; s < SetupSlotCount; ++s) {
        if (s == OwnSlot() || GameSetup.dpid[s] == 0) continue;
        const uint32_t peer = Net.PeerFrame[static_cast<size_t>(s)];
        slowest = any ? std::min(slowest, peer) : peer;
        any = true;
    }
    if (!any) return 0;
    return World.frame > slowest + PeerLead ? 1 : 0;
}

void KeepForResend(std::span<const uint8_t> message) {
    if (static_cast<int>(Net.ResendWindow.size()) >= ResendWindowCapacity) Net.ResendWindow.pop_front();
    Net.ResendWindow.emplace_back(message.begin(), message.end());
}

void SyncFrameStart() {
    const uint32_t start = os::TimeGetTime();
    Net.waitStart = start;
    Net.lastResend = start;
    Net.frameTime = start;
    Net.PeerFrame[static_cast<size_t>(OwnSlot())] = World.frame;
    PollPeers();
}

bool SyncFrameWaitStep() {
    if (!IsPeerBehind()) return false;
    const uint32_t now = os::TimeGetTime();
    Net.frameTime = now;
    if (now - Net.waitStart > GiveUpMs && NetGame == 1) {
        // Nobody answered for a minute: this machine plays on alone.
        CloseMulti();
        NetGame = 0;
        SetStatusLine(0, TextCell(GiveUpTextCell, MessageCellWidth));
        return false;
    }
    // From the first beat on: a first beat lost holds everyone as much as
    // any later one.
    if (now - Net.lastResend > ResendIntervalMs) {
        Net.lastResend = now;
        ResendBeats();
    }
    PollPeers();
    // A short sleep keeps a core free; nothing is dispatched meanwhile.
    os::SleepMs(1);
    return true;
}

void SyncFrameFinish() {
    NetWaitTime = static_cast<int32_t>(std::abs(static_cast<int32_t>(Net.frameTime - Net.lastResend)) / 5);
    Net.lastWaitMs = Net.frameTime - Net.waitStart;
    Net.longestWaitMs = std::max(Net.longestWaitMs, Net.lastWaitMs);
    if (World.sentCommandFlag == 1) {
        ScheduleCommand(OwnSlot(), World.SentCommand);
        NetCommandMessage m{NET_COMMAND, 0, NetCommandPayload, World.SentCommand};
        const auto bytes = NetBytes(m);
        SendNetMessage(std::vector<uint8_t>(bytes.begin(), bytes.end()));
    } else if (IsOwnBeat()) {
        const NetFrameMessage m{NET_FRAME, 0, 0};
        const auto bytes = NetBytes(m);
        SendNetMessage(std::vector<uint8_t>(bytes.begin(), bytes.end()));
    }
}

int SyncFrame() {
    SyncFrameStart();
    while (SyncFrameWaitStep()) {
    }
    SyncFrameFinish();
    return 1;
}
