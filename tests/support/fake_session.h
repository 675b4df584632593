#pragma once
// Sessions of several machines in one process: every message goes to all
// other members, can be lost or held back for a number of steps, and the
// hub reports joins, leaves and the new host as the real session does.
// Time is the hub's step count, moved on by the test.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "os/net_session.h"

namespace testing_support {

class FakeHub {
  public:
    struct Faults {
        int lossPercent = 0;    // of player messages
        int maxDelaySteps = 0;  // each message is held back 0..max steps
        int fromStep = 0;       // faults begin at this step
    };

    FakeHub() : random_(1) {}
    explicit FakeHub(Faults faults, uint32_t seed = 1) : faults_(faults), random_(seed) {}

    // A new member; the first is the host.
    std::unique_ptr<os::NetSession> Join(const std::string& name) {
        const int32_t id = nextId_++;
        if (hostId_ == 0) hostId_ = id;
        members_[id] = Member{name, true, false};
        for (auto& [other, member] : members_)
            if (other != id && member.open) Post(0, other, os::MakeSessionEvent(os::SessionEvent::PlayerJoined, id));
        return std::make_unique<Endpoint>(*this, id);
    }

    // The member stops sending and receiving without a word, as a machine
    // that hangs or loses its cable.
    void Silence(int32_t id) { members_[id].silent = true; }
    // The member leaves; the others hear of it after all it sent.
    void Leave(int32_t id) {
        auto it = members_.find(id);
        if (it == members_.end() || !it->second.open) return;
        it->second.open = false;
        for (auto& [other, member] : members_) {
            if (!member.open) continue;
            uint64_t last = step_;
            for (const Packet& p : inFlight_)
                if (p.from == id && p.to == other) last = std::max(last, p.due);
            inFlight_.push_back({0, other, last, os::MakeSessionEvent(os::SessionEvent::PlayerLeft, id).bytes});
        }
        if (id == hostId_) {
            hostId_ = 0;
            for (auto& [other, member] : members_)
                if (member.open) {
                    hostId_ = other;
                    break;
                }
            if (hostId_ != 0) Post(0, hostId_, os::MakeSessionEvent(os::SessionEvent::BecameHost, hostId_));
        }
    }

    // `by` lets `id` go: it hears of its leaving after what it was sent
    // already, and nothing more from it.
    void Cut(int32_t by, int32_t id) {
        if (!cut_.insert({by, id}).second) return;
        uint64_t last = step_;
        for (const Packet& p : inFlight_)
            if (p.from == id && p.to == by) last = std::max(last, p.due);
        inFlight_.push_back({0, by, last, os::MakeSessionEvent(os::SessionEvent::PlayerLeft, id).bytes});
    }

    void Step() { ++step_; }
    uint64_t Now() const { return step_; }
    // Player messages each member sent, by type word.
    int SentOfType(int32_t id, int32_t type) const {
        auto it = sentTypes_.find({id, type});
        return it == sentTypes_.end() ? 0 : it->second;
    }
    int32_t HostId() const { return hostId_; }

  private:
    struct Member {
        std::string name;
        bool open = true;
        bool silent = false;
    };
    struct Packet {
        int32_t from;
        int32_t to;
        uint64_t due;
        std::vector<uint8_t> bytes;
    };

    class Endpoint final : public os::NetSession {
      public:
        Endpoint(FakeHub& hub, int32_t id) : hub_(hub), id_(id) {}
        ~Endpoint() override { Close(); }
        int32_t OwnId() const override { return id_; }
        bool IsHost() const override { return hub_.hostId_ == id_; }
        int32_t HostId() const override { return hub_.hostId_; }
        bool Send(std::span<const uint8_t> bytes) override {
            if (closed_) return false;
            return hub_.Broadcast(id_, bytes);
        }
        std::optional<os::SessionMessage> Receive() override {
            if (closed_) return std::nullopt;
            return hub_.Take(id_);
        }
        std::string PlayerName(int32_t id) const override {
            auto it = hub_.members_.find(id);
            return it == hub_.members_.end() ? std::string() : it->second.name;
        }
        void Close() override {
            if (closed_) return;
            closed_ = true;
            hub_.Leave(id_);
        }
        void DropPlayer(int32_t id) override { hub_.Cut(id_, id); }

      private:
        FakeHub& hub_;
        int32_t id_;
        bool closed_ = false;
    };

    void Post(int32_t from, int32_t to, const os::SessionMessage& m) {
        inFlight_.push_back({from, to, step_, m.bytes});
    }

    bool Broadcast(int32_t from, std::span<const uint8_t> bytes) {
        const Member& sender = members_[from];
        if (!sender.open) return false;
        if (sender.silent) return true;
        if (bytes.size() >= 4) {
            int32_t type = 0;
            std::memcpy(&type, bytes.data(), 4);
            ++sentTypes_[{from, type}];
        }
        for (auto& [to, member] : members_) {
            if (to == from || !member.open || cut_.count({to, from})) continue;
            const bool faulty = step_ >= static_cast<uint64_t>(faults_.fromStep);
            if (faulty && faults_.lossPercent > 0 && static_cast<int>(random_() % 100) < faults_.lossPercent) continue;
            const uint64_t delay =
                faulty && faults_.maxDelaySteps > 0 ? random_() % static_cast<uint64_t>(faults_.maxDelaySteps + 1) : 0;
            inFlight_.push_back({from, to, step_ + delay, {bytes.begin(), bytes.end()}});
        }
        return true;
    }

    std::optional<os::SessionMessage> Take(int32_t to) {
        if (members_[to].silent) return std::nullopt;
        for (auto it = inFlight_.begin(); it != inFlight_.end(); ++it) {
            if (it->to != to || it->due > step_) continue;
            os::SessionMessage m{it->from, std::move(it->bytes)};
            inFlight_.erase(it);
            return m;
        }
        return std::nullopt;
    }

    Faults faults_;
    std::minstd_rand random_;
    std::map<int32_t, Member> members_;
    std::vector<Packet> inFlight_;
    std::map<std::pair<int32_t, int32_t>, int> sentTypes_;
    std::set<std::pair<int32_t, int32_t>> cut_;  // (who, whom it let go)
    int32_t nextId_ = 1;
    int32_t hostId_ = 0;
    uint64_t step_ = 0;
};

}  // namespace testing_support
