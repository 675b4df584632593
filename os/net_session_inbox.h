#pragma once
// What a session received and the game has not taken yet: a queue per
// sender, taken in turn, so that one sender's backlog never stands before
// another's message, and each sender's data held to a share of its own. The
// session's reports about a player travel in that player's queue, after all
// it sent. Plain C++, no transport.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <vector>

#include "os/net_session.h"

namespace os {

class SessionInbox {
  public:
    // `share`: messages of data one sender may have waiting. `delayLimitMs`:
    // each message is held a random time up to it before it may be taken,
    // never passing one of its sender received before it (for tests).
    SessionInbox(size_t share, uint32_t delayLimitMs);

    // False, keeping nothing, when the sender's share is full.
    bool PutData(int32_t sender, std::vector<uint8_t> bytes, uint64_t nowMs);
    // A report about `player`, in its queue; it takes no share.
    void PutReport(int32_t player, SessionMessage report, uint64_t nowMs);
    // A report given out only when every queue is empty: the session's end.
    void PutLast(SessionMessage report);

    // The next message due, from the queue after the one taken last.
    std::optional<SessionMessage> Take(uint64_t nowMs);
    // Messages of data waiting from the sender.
    size_t Waiting(int32_t sender) const;

  private:
    struct Entry {
        SessionMessage message;
        uint64_t due = 0;
        bool data = false;
    };
    struct Queue {
        std::deque<Entry> entries;
        size_t data = 0;
        uint64_t lastDue = 0;
    };
    void Put(int32_t key, Entry entry, uint64_t nowMs);

    size_t share_;
    uint32_t delayLimitMs_;
    std::map<int32_t, Queue> queues_;
    std::deque<SessionMessage> last_;
    std::optional<int32_t> lastTaken_;
};

}  // namespace os
