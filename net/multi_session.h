#pragma once
// A network session's life: taken over once the session dialog created or
// joined one, left again by CloseMulti, and the seven set-up slots the
// session's players hold by their ids.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "os/net_session.h"

// Names are cut to these many bytes, at a character boundary: what the
// dialog sends, and what a name field holds.
constexpr size_t SessionNameBytes = 11;
constexpr size_t SessionPlayerNameBytes = 14;

// Starts the session's message state on an open session: the templates,
// the set-up, the names and the peers' frames cleared, the lobby waiting;
// the host takes the first slot. 1, or 0 without a session.
int BeginMulti(std::unique_ptr<os::NetSession> session);

// Leaves the session: a bounded flush, the transport's thread joined. Safe
// without a session and twice.
void CloseMulti();
bool SessionOpen();
bool IsSessionHost();
// A game of the players the set-up seats may start: all are in the session
// and linked with each other (the host knows; without a session, nothing
// waits).
bool SessionMeshComplete();

int FindDpidSlot(int32_t dpid, int& slot);
int FindOwnSlot(int& slot);
int AddDpidSlot(int32_t dpid);
int RemoveDpidSlot(int32_t dpid);

// The name a player is shown by: its slot's once the set-up seats it, else
// the one it joined by, cut to a name field; "unknown" without either.
std::string SessionPlayerName(int32_t id);
// This machine's, also before the host's set-up has seated it.
std::string OwnSessionPlayerName();

// The session's names into PlayerNames, "unknown" for a player without one.
void ReadSessionNames();
// The name as typed, "noname" when empty, cut to `bytes` at a boundary.
std::string SessionName(std::string_view typed, size_t bytes);
