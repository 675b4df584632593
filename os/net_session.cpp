// Sessions over ENet: every machine has one ENet host and one link to each
// other player, on one reliable sequenced channel. A guest asks the host
// for an id and the list of players, then links itself to each of them,
// and tells the host which links are up. Every link starts with a hello
// that carries the game's application id and the session's token; a link
// without a good hello carries nothing, and what is sent meanwhile waits
// for it. One I/O thread services the host, so links stay alive while the
// game waits.
#include "os/net_session.h"

#include <enet/enet.h>
#include <enet/time.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <thread>

#include "os/net_enet.h"
#include "os/net_session_inbox.h"
#include "os/net_session_wire.h"

namespace os {

SessionMessage MakeSessionEvent(SessionEvent event, int32_t player) {
    SessionMessage m;
    m.bytes.assign(12, 0);
    const auto type = static_cast<int32_t>(event);
    std::memcpy(m.bytes.data(), &type, 4);
    std::memcpy(m.bytes.data() + 8, &player, 4);
    return m;
}

namespace {

using namespace wire;

constexpr size_t MaxPlayers = 7;
constexpr size_t MaxLinks = MaxPlayers + 1;
// Room besides the players' links for strangers that only begin to connect.
constexpr size_t EnetPeerSlots = 2 * MaxLinks;
constexpr uint32_t ConnectWaitMs = 3000;
constexpr uint32_t CloseFlushMs = 200;
// What may wait for the game, each sender's share of it.
constexpr size_t InboxShare = 8192 / MaxLinks;
// A peer that answers nothing for this long has gone; a machine that stood
// still this long has been given up by every peer.
constexpr uint32_t PeerTimeoutMs = 5000;
// A link that says no good hello within this is let go.
constexpr uint32_t GreetWithinMs = 10000;
// Sent to a link before its hello: kept for it, up to this many.
constexpr size_t HeldLimit = 256;
// One turn of the I/O thread handles at most this many events, so that a
// flood never keeps the game from the session's lock.
constexpr int EventsPerTurn = 256;
// Datagrams the transport refuses (one too large for it, say), passed over
// in one turn.
constexpr int RefusalsPerTurn = 64;
constexpr int MeshConnectTries = 5;
// A packet unanswered goes again after half a round trip, but never sooner.
constexpr uint32_t ResendAtLeastMs = 20;

struct HostDeleter {
    void operator()(ENetHost* h) const { enet_host_destroy(h); }
};
using HostHandle = std::unique_ptr<ENetHost, HostDeleter>;

// The share of received datagrams a test throws away, ENet then sending
// them again: TOVAN_NET_LOSS, in percent.
int LossPercent() {
    const char* loss = std::getenv("TOVAN_NET_LOSS");
    return loss ? std::clamp(std::atoi(loss), 0, 90) : 0;
}

// How long a test holds each received message at most before the game may
// see it, in milliseconds: TOVAN_NET_DELAY. Each is held a random share of
// it, never passing one received before it.
uint32_t DelayLimitMs() {
    const char* delay = std::getenv("TOVAN_NET_DELAY");
    return delay ? static_cast<uint32_t>(std::clamp(std::atoi(delay), 0, 1000)) : 0;
}

uint64_t SteadyMs() {
    return static_cast<uint64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count());
}

int ENET_CALLBACK DropSome(ENetHost*, ENetEvent*) { return std::rand() % 100 < LossPercent() ? 1 : 0; }

bool SendPacket(ENetPeer* peer, const std::vector<uint8_t>& bytes) {
    ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE);
    if (packet == nullptr) return false;
    if (enet_peer_send(peer, 0, packet) != 0) {
        enet_packet_destroy(packet);
        return false;
    }
    return true;
}

std::vector<uint8_t> Hello(HelloKind kind, uint32_t token, int32_t id, std::string_view name) {
    Writer w;
    w.U8(TagHello);
    w.Raw(ApplicationId.data(), ApplicationId.size());
    w.U32(token);
    w.U8(kind);
    w.U32(static_cast<uint32_t>(id));
    w.Name(name);
    return w.bytes;
}

struct Link {
    int32_t id = 0;  // 0 until its hello was good
    std::string name;
    uint64_t since = 0;                      // when it connected
    std::vector<std::vector<uint8_t>> held;  // sent before its hello
};

struct MeshTarget {
    ENetAddress address{};
    int tries = 0;
};

class EnetSession final : public NetSession {
  public:
    EnetSession(HostHandle host, uint32_t token, std::string ownName)
        : host_(std::move(host)), token_(token), ownName_(std::move(ownName)) {
        host_->maximumPacketSize = SessionPacketLimit;
        if (LossPercent() > 0) host_->intercept = DropSome;
        ENetAddress bound{};
        if (enet_socket_get_address(host_->socket, &bound) == 0) port_ = bound.port;
    }
    ~EnetSession() override { Close(); }

    // The creator of a session: id 1, and it answers searches.
    void BecomeCreator(std::string_view sessionName, uint16_t queryPort) {
        ownId_ = 1;
        hostId_ = 1;
        nextId_ = 2;
        sessionName_ = std::string(sessionName.substr(0, NameLimit));
        OpenQuerySocket(queryPort);
    }

    // A guest's joining, before the thread runs: the host's welcome, then a
    // link to every other player. Links still coming up when this returns
    // come up on the thread.
    bool JoinVia(const SessionInfo& info) {
        ENetAddress address{};
        if (enet_address_set_host_ip(&address, info.address.c_str()) != 0) return false;
        address.port = info.port;
        ENetPeer* host = enet_host_connect(host_.get(), &address, 1, 0);
        if (host == nullptr) return false;
        if (!WaitFor([&] { return host->state == ENET_PEER_STATE_CONNECTED; })) return false;
        links_[host] = Link{0, {}, SteadyMs(), {}};
        SendPacket(host, Hello(HelloJoin, token_, 0, ownName_));
        // A refusal drops the link at once.
        WaitFor([&] { return ownId_ != 0 || !links_.count(host); });
        if (ownId_ == 0) return false;
        ReportMesh();
        for (const auto& [id, target] : meshTargets_) ConnectMesh(id);
        WaitFor([&] { return meshing_.empty(); });
        return true;
    }

    void StartThread() {
        thread_ = std::thread([this] { Run(); });
    }

    int32_t OwnId() const override { return ownId_; }
    bool IsHost() const override {
        std::lock_guard lock(mutex_);
        return hostId_ == ownId_;
    }
    int32_t HostId() const override {
        std::lock_guard lock(mutex_);
        return hostId_;
    }
    uint16_t Port() const override { return port_; }

    bool Send(std::span<const uint8_t> bytes) override {
        if (bytes.size() + 1 > SessionPacketLimit) return false;
        std::lock_guard lock(mutex_);
        if (closed_ || lost_) return false;
        std::vector<uint8_t> packet;
        packet.reserve(bytes.size() + 1);
        packet.push_back(TagData);
        packet.insert(packet.end(), bytes.begin(), bytes.end());
        bool ok = true;
        std::vector<ENetPeer*> silent;
        for (auto& [peer, link] : links_) {
            if (link.id != 0) {
                ok = SendPacket(peer, packet) && ok;
            } else if (link.held.size() < HeldLimit) {
                // A player may be linking in: it is sent this once it greets.
                link.held.push_back(packet);
            } else {
                silent.push_back(peer);
            }
        }
        for (ENetPeer* peer : silent) Refuse(peer);
        return ok;
    }

    std::optional<SessionMessage> Receive() override {
        std::lock_guard lock(mutex_);
        return inbox_.Take(SteadyMs());
    }

    std::string PlayerName(int32_t id) const override {
        std::lock_guard lock(mutex_);
        if (id == ownId_) return ownName_;
        // Also of a player gone, for the notice of its leaving.
        auto it = names_.find(id);
        return it == names_.end() ? std::string() : it->second;
    }

    uint32_t DatagramsResent() const override {
        std::lock_guard lock(mutex_);
        return resent_;
    }

    bool MeshComplete(std::span<const int32_t> players) const override {
        std::lock_guard lock(mutex_);
        if (ownId_ != hostId_) return true;
        for (const int32_t player : players) {
            if (player == ownId_) continue;
            auto it = meshOf_.find(player);
            if (!HasPlayer(player) || it == meshOf_.end()) return false;
            for (const int32_t other : players)
                if (other != player && !it->second.count(other)) return false;
        }
        return true;
    }

    void DropPlayer(int32_t id) override {
        std::lock_guard lock(mutex_);
        for (auto& [peer, link] : links_)
            if (link.id == id && id != 0) return Drop(peer);
    }

    void Close() override {
        {
            std::lock_guard lock(mutex_);
            if (closed_) return;
            closed_ = true;
        }
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        // Say goodbye, but wait for no one longer than a moment.
        for (auto& [peer, link] : links_) enet_peer_disconnect_later(peer, 0);
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(CloseFlushMs);
        ENetEvent event;
        while (!links_.empty() && std::chrono::steady_clock::now() < until) {
            if (enet_host_service(host_.get(), &event, 10) <= 0) continue;
            if (event.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(event.packet);
            if (event.type == ENET_EVENT_TYPE_DISCONNECT) links_.erase(event.peer);
        }
        for (auto& [peer, link] : links_) enet_peer_reset(peer);
        links_.clear();
        query_.Reset();
        host_.reset();
    }

  private:
    template <typename Done>
    bool WaitFor(Done done) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ConnectWaitMs);
        while (!done()) {
            if (std::chrono::steady_clock::now() >= until) return false;
            Service(10);
        }
        return true;
    }

    void Run() {
        uint64_t lastTurn = SteadyMs();
        while (!stop_) {
            bool busy = false;
            {
                std::lock_guard lock(mutex_);
                const uint64_t now = SteadyMs();
                // Stopped this long, this machine was given up by every
                // peer: it finds them gone at once.
                if (now - lastTurn > PeerTimeoutMs) CutOff();
                lastTurn = now;
                busy = Service(0);
                LetSilentLinksGo(now);
                AnswerQueries();
                CountResends();
            }
            if (!busy) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    // True when events were left for the next turn.
    bool Service(uint32_t waitMs) {
        if (lost_) return false;
        ENetEvent event;
        int got = enet_host_service(host_.get(), &event, waitMs);
        // A failed call is a datagram the transport would not take; the
        // socket still works. Only one that fails on and on is lost.
        for (int refused = 0; got < 0 && refused < RefusalsPerTurn; ++refused)
            got = enet_host_service(host_.get(), &event, 0);
        const uint64_t now = SteadyMs();
        if (got >= 0) {
            lastServed_ = now;
        } else if (now - lastServed_ > PeerTimeoutMs) {
            Lose();
            return false;
        }
        int handled = 0;
        while (got > 0) {
            Handle(event);
            if (++handled >= EventsPerTurn) break;
            got = enet_host_check_events(host_.get(), &event);
        }
        LimitResendTimeouts();
        return handled >= EventsPerTurn;
    }

    void Handle(const ENetEvent& event) {
        switch (event.type) {
            case ENET_EVENT_TYPE_CONNECT:
                enet_peer_timeout(event.peer, 0, PeerTimeoutMs / 2, PeerTimeoutMs);
                if (auto it = meshing_.find(event.peer); it != meshing_.end()) {
                    const int32_t id = it->second;
                    meshing_.erase(it);
                    links_[event.peer] = Link{id, pendingNames_[id], SteadyMs(), {}};
                    names_[id] = pendingNames_[id];
                    SendPacket(event.peer, Hello(HelloMesh, token_, ownId_, ownName_));
                    ReportMesh();
                } else if (!links_.count(event.peer)) {
                    links_[event.peer] = Link{0, {}, SteadyMs(), {}};  // says nothing until its hello
                }
                break;
            case ENET_EVENT_TYPE_RECEIVE:
                OnPacket(event.peer, std::span<const uint8_t>(event.packet->data, event.packet->dataLength));
                enet_packet_destroy(event.packet);
                break;
            case ENET_EVENT_TYPE_DISCONNECT: OnGone(event.peer); break;
            default: break;
        }
    }

    void OnPacket(ENetPeer* peer, std::span<const uint8_t> bytes) {
        auto it = links_.find(peer);
        if (it == links_.end() || bytes.empty() || bytes.size() > SessionPacketLimit) return;
        Link& link = it->second;
        switch (bytes[0]) {
            case TagData:
                // The sender is the link's, never a word of the message. A
                // player that sends more than the game takes is let go.
                if (link.id != 0 && !inbox_.PutData(link.id, {bytes.begin() + 1, bytes.end()}, SteadyMs())) Drop(peer);
                break;
            case TagHello:
                if (link.id == 0) OnHello(peer, link, bytes.subspan(1));
                break;
            case TagWelcome:
                if (ownId_ == 0) OnWelcome(link, bytes.subspan(1));
                break;
            case TagMesh:
                if (link.id != 0 && ownId_ == hostId_) OnMeshReport(link.id, bytes.subspan(1));
                break;
            default: break;
        }
    }

    void OnHello(ENetPeer* peer, Link& link, std::span<const uint8_t> body) {
        Reader r(body);
        std::array<uint8_t, 16> app{};
        uint32_t token = 0, id = 0;
        uint8_t kind = 0;
        std::string name;
        const bool good = r.Raw(app.data(), app.size()) && r.U32(token) && r.U8(kind) && r.U32(id) && r.Name(name) &&
                          r.AtEnd() && app == ApplicationId && token == token_;
        if (!good) return Refuse(peer);
        if (kind == HelloJoin && ownId_ == hostId_) {
            if (CountPlayers() + 1 >= MaxPlayers) return Refuse(peer);
            link.id = nextId_++;
            link.name = name;
            // A joiner is sent what the game says from now on, and hears
            // of the rest from the game itself.
            link.held.clear();
            names_[link.id] = name;
            SendPacket(peer, Welcome(link.id));
            Report(link.id, SessionEvent::PlayerJoined);
        } else if (kind == HelloMesh && static_cast<int32_t>(id) > 0 && !HasPlayer(static_cast<int32_t>(id))) {
            link.id = static_cast<int32_t>(id);
            link.name = name;
            names_[link.id] = name;
            nextId_ = std::max(nextId_, link.id + 1);
            Report(link.id, SessionEvent::PlayerJoined);
            for (const std::vector<uint8_t>& packet : link.held) SendPacket(peer, packet);
            link.held.clear();
            ReportMesh();
        } else {
            Refuse(peer);
        }
    }

    std::vector<uint8_t> Welcome(int32_t id) {
        Writer w;
        w.U8(TagWelcome);
        w.U32(static_cast<uint32_t>(id));
        w.U32(static_cast<uint32_t>(hostId_));
        w.Name(ownName_);
        w.U32(static_cast<uint32_t>(nextId_));
        std::vector<std::pair<ENetPeer*, const Link*>> others;
        for (const auto& [peer, link] : links_)
            if (link.id != 0 && link.id != id) others.push_back({peer, &link});
        w.U8(static_cast<uint8_t>(others.size()));
        for (const auto& [peer, link] : others) {
            w.U32(static_cast<uint32_t>(link->id));
            w.U32(peer->address.host);
            w.U16(peer->address.port);
            w.Name(link->name);
        }
        return w.bytes;
    }

    void OnWelcome(Link& link, std::span<const uint8_t> body) {
        Reader r(body);
        uint32_t id = 0, host = 0, next = 0;
        uint8_t count = 0;
        std::string hostName;
        if (!r.U32(id) || !r.U32(host) || !r.Name(hostName) || !r.U32(next) || !r.U8(count) || count >= MaxLinks)
            return;
        std::map<int32_t, MeshTarget> others;
        std::map<int32_t, std::string> names;
        for (int i = 0; i < count; ++i) {
            uint32_t otherId = 0, ip = 0;
            uint16_t port = 0;
            std::string name;
            if (!r.U32(otherId) || !r.U32(ip) || !r.U16(port) || !r.Name(name) || static_cast<int32_t>(otherId) <= 0)
                return;
            others[static_cast<int32_t>(otherId)].address = ENetAddress{ip, port};
            names[static_cast<int32_t>(otherId)] = name;
        }
        if (!r.AtEnd() || static_cast<int32_t>(id) <= 0 || static_cast<int32_t>(host) <= 0) return;
        ownId_ = static_cast<int32_t>(id);
        hostId_ = static_cast<int32_t>(host);
        nextId_ = static_cast<int32_t>(next);
        link.id = hostId_;
        link.name = hostName;
        names_[hostId_] = hostName;
        meshTargets_ = std::move(others);
        pendingNames_ = std::move(names);
    }

    void ConnectMesh(int32_t id) {
        auto it = meshTargets_.find(id);
        if (it == meshTargets_.end() || it->second.tries >= MeshConnectTries) return;
        ++it->second.tries;
        if (ENetPeer* p = enet_host_connect(host_.get(), &it->second.address, 1, 0)) meshing_[p] = id;
    }

    // The host hears from each guest which players it is linked with.
    void OnMeshReport(int32_t guest, std::span<const uint8_t> body) {
        Reader r(body);
        uint8_t count = 0;
        if (!r.U8(count) || count > MaxLinks) return;
        std::set<int32_t> linked;
        for (int i = 0; i < count; ++i) {
            uint32_t id = 0;
            if (!r.U32(id)) return;
            linked.insert(static_cast<int32_t>(id));
        }
        if (r.AtEnd()) meshOf_[guest] = std::move(linked);
    }

    // A guest tells the host, whenever it changes, which players it has a
    // greeted link with: a link counts once both its ends have an id.
    void ReportMesh() {
        if (ownId_ == 0 || ownId_ == hostId_) return;
        std::set<int32_t> linked;
        ENetPeer* host = nullptr;
        for (const auto& [peer, link] : links_) {
            if (link.id == 0) continue;
            linked.insert(link.id);
            if (link.id == hostId_) host = peer;
        }
        if (host == nullptr || (linked == reported_ && reportedTo_ == hostId_)) return;
        Writer w;
        w.U8(TagMesh);
        w.U8(static_cast<uint8_t>(linked.size()));
        for (const int32_t id : linked) w.U32(static_cast<uint32_t>(id));
        if (!SendPacket(host, w.bytes)) return;
        reported_ = std::move(linked);
        reportedTo_ = hostId_;
    }

    void Refuse(ENetPeer* peer) {
        links_.erase(peer);
        enet_peer_disconnect_now(peer, 0);
    }

    // A player let go by this machine, as if its link were lost.
    void Drop(ENetPeer* peer) {
        OnGone(peer);
        enet_peer_disconnect_now(peer, 0);
    }

    void LetSilentLinksGo(uint64_t now) {
        std::vector<ENetPeer*> silent;
        for (const auto& [peer, link] : links_)
            if (link.id == 0 && now - link.since > GreetWithinMs) silent.push_back(peer);
        for (ENetPeer* peer : silent) Refuse(peer);
    }

    void OnGone(ENetPeer* peer) {
        if (auto it = meshing_.find(peer); it != meshing_.end()) {
            // A link that could not be made is tried again.
            const int32_t id = it->second;
            meshing_.erase(it);
            ConnectMesh(id);
            return;
        }
        auto it = links_.find(peer);
        if (it == links_.end()) return;
        const int32_t id = it->second.id;
        links_.erase(it);
        if (id == 0) return;
        meshOf_.erase(id);
        // Whatever it sent waits in its queue already, before this.
        Report(id, SessionEvent::PlayerLeft);
        if (id == hostId_) {
            int32_t lowest = ownId_;
            for (const auto& [p, link] : links_)
                if (link.id != 0) lowest = std::min(lowest, link.id);
            hostId_ = lowest;
            // After the old host's leaving, in its queue.
            if (hostId_ == ownId_) inbox_.PutReport(id, MakeSessionEvent(SessionEvent::BecameHost, ownId_), SteadyMs());
        }
        ReportMesh();
    }

    // Every peer has let this machine go: each is reported gone, and then
    // the session lost.
    void CutOff() {
        for (auto& [peer, link] : links_) {
            if (link.id != 0) Report(link.id, SessionEvent::PlayerLeft);
            enet_peer_disconnect_now(peer, 0);
        }
        for (auto& [peer, id] : meshing_) enet_peer_reset(peer);
        links_.clear();
        meshing_.clear();
        Lose();
    }

    void Lose() {
        if (lost_) return;
        lost_ = true;
        inbox_.PutLast(MakeSessionEvent(SessionEvent::SessionLost, 0));
    }

    void Report(int32_t player, SessionEvent event) {
        inbox_.PutReport(player, MakeSessionEvent(event, player), SteadyMs());
    }

    // ENet sends a packet again a round trip after it went unanswered, and
    // doubles that time each time, so on a lossy link a beat lost twice
    // comes a second late and holds every peer up. The game sends little:
    // each packet goes again every half round trip until it is answered, so
    // that one lost costs half a round trip. Each packet's time is cut, and
    // the peer's next look at them with it.
    void LimitResendTimeouts() {
        for (size_t i = 0; i < host_->peerCount; ++i) {
            ENetPeer& peer = host_->peers[i];
            if (peer.state == ENET_PEER_STATE_DISCONNECTED || enet_list_empty(&peer.sentReliableCommands)) continue;
            const uint32_t limit = std::max(peer.roundTripTime / 2, ResendAtLeastMs);
            for (ENetListIterator at = enet_list_begin(&peer.sentReliableCommands);
                 at != enet_list_end(&peer.sentReliableCommands); at = enet_list_next(at)) {
                auto* command = reinterpret_cast<ENetOutgoingCommand*>(at);
                command->roundTripTimeout = std::min(command->roundTripTimeout, limit);
                const uint32_t due = command->sentTime + command->roundTripTimeout;
                if (ENET_TIME_LESS(due, peer.nextTimeout)) peer.nextTimeout = due;
            }
        }
    }

    // ENet counts each peer's resends and starts the count again every few
    // seconds; a smaller count than last seen is a new one.
    void CountResends() {
        for (const auto& [peer, link] : links_) {
            uint32_t& seen = lostSeen_[peer];
            resent_ += peer->packetsLost >= seen ? peer->packetsLost - seen : peer->packetsLost;
            seen = peer->packetsLost;
        }
        std::erase_if(lostSeen_, [this](const auto& entry) { return !links_.count(entry.first); });
    }

    size_t CountPlayers() const {
        return static_cast<size_t>(std::count_if(links_.begin(), links_.end(), [](auto& l) { return l.second.id; }));
    }
    bool HasPlayer(int32_t id) const {
        return id == ownId_ || std::any_of(links_.begin(), links_.end(), [id](auto& l) { return l.second.id == id; });
    }

    void OpenQuerySocket(uint16_t port) {
        SocketHandle s(enet_socket_create(ENET_SOCKET_TYPE_DATAGRAM));
        if (!s.Valid()) return;
        enet_socket_set_option(s.Get(), ENET_SOCKOPT_REUSEADDR, 1);
        enet_socket_set_option(s.Get(), ENET_SOCKOPT_NONBLOCK, 1);
        ENetAddress a{};
        a.host = ENET_HOST_ANY;
        a.port = port;
        if (enet_socket_bind(s.Get(), &a) != 0) return;
        query_ = std::move(s);
    }

    // A search names the game and gets the session's name, port and token.
    void AnswerQueries() {
        if (!query_.Valid() || ownId_ != hostId_) return;
        for (int i = 0; i < 8; ++i) {
            std::array<uint8_t, 64> in{};
            ENetBuffer buffer{in.data(), in.size()};
            ENetAddress from{};
            const int n = enet_socket_receive(query_.Get(), &from, &buffer, 1);
            if (n <= 0) return;
            if (n != 1 + 16 || in[0] != TagQuery || std::memcmp(in.data() + 1, ApplicationId.data(), 16) != 0) continue;
            Writer w;
            w.U8(TagAnswer);
            w.Raw(ApplicationId.data(), ApplicationId.size());
            w.U32(token_);
            w.U16(host_->address.port);
            w.Name(sessionName_);
            ENetBuffer out{w.bytes.data(), w.bytes.size()};
            enet_socket_send(query_.Get(), &from, &out, 1);
        }
    }

    HostHandle host_;
    uint32_t token_;
    std::string ownName_;
    std::string sessionName_;
    uint16_t port_ = 0;
    SocketHandle query_;
    mutable std::mutex mutex_;
    std::map<ENetPeer*, Link> links_;
    std::map<ENetPeer*, int32_t> meshing_;       // links this guest opened, not yet up
    std::map<int32_t, MeshTarget> meshTargets_;  // the players the welcome named
    std::map<int32_t, std::string> pendingNames_;
    std::map<int32_t, std::set<int32_t>> meshOf_;  // the host: each guest's greeted links
    std::set<int32_t> reported_;                   // a guest: what it told the host last
    int32_t reportedTo_ = 0;
    SessionInbox inbox_{InboxShare, DelayLimitMs()};
    std::map<ENetPeer*, uint32_t> lostSeen_;
    uint32_t resent_ = 0;
    uint64_t lastServed_ = SteadyMs();
    std::map<int32_t, std::string> names_;  // every player that was in
    int32_t ownId_ = 0;
    int32_t hostId_ = 0;
    int32_t nextId_ = 0;
    bool closed_ = false;
    bool lost_ = false;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

uint32_t NewToken() {
    std::random_device device;
    uint32_t token = 0;
    while (token == 0) token = device();
    return token;
}

}  // namespace

std::unique_ptr<NetSession> CreateSession(std::string_view sessionName, std::string_view playerName,
                                          const SessionOptions& options) {
    if (!InitEnet()) return nullptr;
    ENetAddress address{};
    address.host = ENET_HOST_ANY;
    address.port = options.port;
    HostHandle host(enet_host_create(&address, EnetPeerSlots, 1, 0, 0));
    if (!host) return nullptr;
    auto session = std::make_unique<EnetSession>(std::move(host), NewToken(), std::string(playerName));
    session->BecomeCreator(sessionName, static_cast<uint16_t>(options.port + 1));
    session->StartThread();
    return session;
}

std::unique_ptr<NetSession> JoinSession(const SessionInfo& info, std::string_view playerName) {
    if (!InitEnet()) return nullptr;
    ENetAddress address{};
    address.host = ENET_HOST_ANY;
    address.port = ENET_PORT_ANY;
    HostHandle host(enet_host_create(&address, EnetPeerSlots, 1, 0, 0));
    if (!host) return nullptr;
    auto session = std::make_unique<EnetSession>(std::move(host), info.token, std::string(playerName));
    if (!session->JoinVia(info)) return nullptr;
    session->StartThread();
    return session;
}

}  // namespace os
