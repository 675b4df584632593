// The session's inbox: a queue per sender, taken in turn.
#include "os/net_session_inbox.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace os {

// Put files every entry under a player's key, and Take walks the map in key order from just past
// the key last served, wrapping round at the end. A queue is erased as soon as it is emptied, so
// each one in the map has a front entry.
SessionInbox::SessionInbox(size_t share, uint32_t delayLimitMs) : share_(share), delayLimitMs_(delayLimitMs) {}

void SessionInbox::Put(int32_t key, Entry entry, uint64_t nowMs) {
    Queue& queue = queues_[key];
    if (delayLimitMs_ > 0) {
        // Never earlier than the entry before it: one due at 1040 lifts a following draw of 1015
        // to 1040.
        entry.due = std::max(queue.lastDue, nowMs + static_cast<uint64_t>(std::rand()) % (delayLimitMs_ + 1));
        queue.lastDue = entry.due;
    }
    if (entry.data) ++queue.data;
    queue.entries.push_back(std::move(entry));
}

bool SessionInbox::PutData(int32_t sender, std::vector<uint8_t> bytes, uint64_t nowMs) {
    // Waiting counts data only, so queued reports never use up the share.
    if (Waiting(sender) >= share_) return false;
    Put(sender, Entry{{sender, std::move(bytes)}, 0, true}, nowMs);
    return true;
}

void SessionInbox::PutReport(int32_t player, SessionMessage report, uint64_t nowMs) {
    Put(player, Entry{std::move(report), 0, false}, nowMs);
}

void SessionInbox::PutLast(SessionMessage report) { last_.push_back(std::move(report)); }

std::optional<SessionMessage> SessionInbox::Take(uint64_t nowMs) {
    if (queues_.empty()) {
        if (last_.empty()) return std::nullopt;
        SessionMessage m = std::move(last_.front());
        last_.pop_front();
        return m;
    }
    // In turn: the first queue after the one taken last, then from the start.
    auto start = lastTaken_ ? queues_.upper_bound(*lastTaken_) : queues_.begin();
    for (size_t tried = 0; tried < queues_.size(); ++tried, ++start) {
        if (start == queues_.end()) start = queues_.begin();
        Queue& queue = start->second;
        // A front not yet due holds back its whole queue, which keeps the sender's order.
        if (queue.entries.front().due > nowMs) continue;
        Entry entry = std::move(queue.entries.front());
        queue.entries.pop_front();
        if (entry.data) --queue.data;
        lastTaken_ = start->first;
        // Erasing ends both `queue` and `start`, so the count and key are settled first.
        if (queue.entries.empty()) queues_.erase(start);
        return std::move(entry.message);
    }
    return std::nullopt;
}

size_t SessionInbox::Waiting(int32_t sender) const {
    auto it = queues_.find(sender);
    return it == queues_.end() ? 0 : it->second.data;
}

}  // namespace os
