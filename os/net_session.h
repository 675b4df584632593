#pragma once
// A session of the game's peers: every player reaches every other, messages
// keep their boundaries and their order per sender, a message goes to all
// others and never back to its sender, and the session itself reports who
// joins and leaves, that it was lost, and that this machine became host.
// Plain C++; the transport behind it is the os layer's.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace os {

// Nothing larger ever crosses a session.
constexpr size_t SessionPacketLimit = 64 * 1024;

// What the session reports, in the word at +0 of a 12-byte message from
// sender 0; the affected player's id is the word at +8.
enum class SessionEvent : int32_t {
    PlayerJoined = 3,
    PlayerLeft = 5,
    SessionLost = 0x31,
    BecameHost = 0x101,
};

struct SessionMessage {
    int32_t sender = 0;  // 0: the session itself
    std::vector<uint8_t> bytes;
};

// One 12-byte report of the session.
SessionMessage MakeSessionEvent(SessionEvent event, int32_t player);

class NetSession {
  public:
    virtual ~NetSession() = default;
    // This machine's player id: non-zero, never reused within the session.
    virtual int32_t OwnId() const = 0;
    virtual bool IsHost() const = 0;
    // The current host's id: the creator, then the lowest id left.
    virtual int32_t HostId() const = 0;
    // To every other player; false when it could not be sent.
    virtual bool Send(std::span<const uint8_t> bytes) = 0;
    // The next message received: each player's in the order it sent them,
    // the players in turn, so that one player's backlog never holds up
    // another's. A player's messages all come before the report of its
    // leaving. A player that sends more than the game takes is let go as a
    // lost one. A machine stopped for longer than its peers wait for it
    // finds them all gone when it runs again, and its session lost.
    virtual std::optional<SessionMessage> Receive() = 0;
    // A player's name as it joined; empty for one not in the session.
    virtual std::string PlayerName(int32_t id) const = 0;
    // Leaves the session; afterwards nothing is sent or received. Twice is
    // once.
    virtual void Close() = 0;
    // Datagrams the transport had to send again, unacknowledged, so far:
    // for reports on a link's quality.
    virtual uint32_t DatagramsResent() const { return 0; }
    // On the host: each of these players is in the session and has told it
    // that its links to all the others are up at both ends, so a game of
    // them may start. A guest cannot know, and says true.
    virtual bool MeshComplete(std::span<const int32_t> players) const {
        (void)players;
        return true;
    }
    // Lets the player go as a lost one: nothing more is taken from it, and
    // its leaving is reported after what it sent before.
    virtual void DropPlayer(int32_t id) { (void)id; }
    // The port this machine's session listens on; 0 when it has none.
    virtual uint16_t Port() const { return 0; }
};

// A session found by a search.
struct SessionInfo {
    std::string name;     // the host's session name
    std::string address;  // dotted IPv4
    uint16_t port = 0;
    uint32_t token = 0;  // shown on joining, so a stale entry cannot join another session
};

constexpr uint16_t DefaultSessionPort = 28614;

struct SessionOptions {
    uint16_t port = DefaultSessionPort;  // the host's port; the search asks port + 1
    bool broadcast = true;               // search the local network too, not only the typed address
};

// The port from TOVAN_NET_PORT, when set; TOVAN_NET_BROADCAST=0 keeps the
// search to the typed address, for tests that may reach nothing else.
SessionOptions SessionOptionsFromEnvironment();

// Sessions answering within `waitMs`: the typed address (may be empty) and,
// when asked, the local network's broadcast address.
std::vector<SessionInfo> SearchSessions(std::string_view typedAddress, uint32_t waitMs, const SessionOptions& options);
// A new session with this machine as its host; nullptr when the port cannot be had.
std::unique_ptr<NetSession> CreateSession(std::string_view sessionName, std::string_view playerName,
                                          const SessionOptions& options);
// Joins a session found by a search; nullptr when the host does not take us
// within a few seconds.
std::unique_ptr<NetSession> JoinSession(const SessionInfo& session, std::string_view playerName);

}  // namespace os
