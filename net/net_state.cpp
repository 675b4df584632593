// The network state outside the world record with its reset, and the drops and boxes logged once a session.
#include "net/net_state.h"

#include <string>

#include "os/message_box.h"

// Defines the one Net object that the functions here work on; the reset also empties both log-once
// records, so a kind of drop or a text already logged can be logged again afterwards.
NetState Net;

void ResetNetState() {
    Net.PeerFrame.fill(0);
    Net.ResendWindow.clear();
    Net.PlayerMsgQueue.clear();
    Net.SystemMsgQueue.clear();
    for (auto& history : Net.FrameHistory) history.clear();
    Net.lobbyHeld.clear();
    Net.sessionLost = 0;
    Net.lobbyWait = 0;
    Net.lobbyBack = 0;
    Net.setupHeld = 0;
    Net.setupRefused = 0;
    Net.lastSetupSent = 0;
    Net.lastSetup = GameSetupRecord{};
    Net.lastBeatSent = 0;
    Net.revealFrames.clear();
    Net.longestWaitMs = 0;
    Net.beatsResent = 0;
    Net.commandStackPlayer.fill(0);
    Net.dropLogged.reset();
    Net.noticesLogged.clear();
}

void LogNetDrop(NetDrop drop, int32_t sender) {
    const auto kind = static_cast<size_t>(drop);
    // The range test comes first because test() throws on a position past the bitset's end.
    if (kind >= Net.dropLogged.size() || Net.dropLogged.test(kind)) return;
    Net.dropLogged.set(kind);
    os::LogMessage(std::string(NetDropText(drop)) + " (player " + std::to_string(sender) + ")", "network");
}

void NetNotice(std::string_view text, std::string_view caption) {
    // Only the text is the key, so the same text under another caption stays unlogged.
    if (!Net.noticesLogged.insert(std::string(text)).second) return;
    os::LogMessage(text, caption);
}
