// Sessions over ENet: every machine has one ENet host and one link to each
// other player, on one reliable sequenced channel. A guest asks the host
// for an id and the list of players, then links itself to each of them.
// Every link starts with a hello that carries the game's application id and
// the session's token; a link without a good hello carries nothing. One
// I/O thread services the host, so links stay alive while the game waits.
#include "os/net_session.h"

#include <enet/enet.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <random>
#include <thread>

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

// All copies of the game find and greet each other by this id.
constexpr std::array<uint8_t, 16> ApplicationId = {0x5d, 0x1e, 0x8a, 0x23, 0xc4, 0x47, 0x4b, 0x0f,
                                                   0x9e, 0x31, 0x76, 0xd2, 0x08, 0xa9, 0x5c, 0xe4};
constexpr size_t MaxPeers = 8;
constexpr size_t MaxPlayers = 7;
constexpr size_t NameLimit = 31;
constexpr uint32_t ConnectWaitMs = 3000;
constexpr uint32_t CloseFlushMs = 200;
constexpr size_t InboxLimit = 8192;
// A peer that answers nothing for this long has gone.
constexpr uint32_t PeerTimeoutMs = 5000;

enum Tag : uint8_t { TagData = 'D', TagHello = 'H', TagWelcome = 'W', TagQuery = 'Q', TagAnswer = 'A' };
enum HelloKind : uint8_t { HelloJoin = 1, HelloMesh = 2 };

bool InitEnet() {
    static const bool ready = [] {
        if (enet_initialize() != 0) return false;
        std::atexit(enet_deinitialize);
        return true;
    }();
    return ready;
}

struct HostDeleter {
    void operator()(ENetHost* h) const { enet_host_destroy(h); }
};
using HostHandle = std::unique_ptr<ENetHost, HostDeleter>;

class SocketHandle {
  public:
    SocketHandle() = default;
    explicit SocketHandle(ENetSocket s) : s_(s) {}
    ~SocketHandle() { Reset(); }
    SocketHandle(const SocketHandle&) = delete;
    SocketHandle& operator=(const SocketHandle&) = delete;
    SocketHandle& operator=(SocketHandle&& other) noexcept {
        Reset();
        s_ = other.s_;
        other.s_ = ENET_SOCKET_NULL;
        return *this;
    }
    bool Valid() const { return s_ != ENET_SOCKET_NULL; }
    ENetSocket Get() const { return s_; }
    void Reset() {
        if (Valid()) enet_socket_destroy(s_);
        s_ = ENET_SOCKET_NULL;
    }

  private:
    ENetSocket s_ = ENET_SOCKET_NULL;
};

// Little-endian fields with bounds: a short or overlong field fails the read.
class Writer {
  public:
    void U8(uint8_t v) { bytes.push_back(v); }
    void U16(uint16_t v) { Raw(&v, 2); }
    void U32(uint32_t v) { Raw(&v, 4); }
    void Raw(const void* p, size_t n) {
        const auto* b = static_cast<const uint8_t*>(p);
        bytes.insert(bytes.end(), b, b + n);
    }
    void Name(std::string_view name) {
        name = name.substr(0, NameLimit);
        U8(static_cast<uint8_t>(name.size()));
        Raw(name.data(), name.size());
    }
    std::vector<uint8_t> bytes;
};

class Reader {
  public:
    explicit Reader(std::span<const uint8_t> b) : b_(b) {}
    bool U8(uint8_t& v) { return Raw(&v, 1); }
    bool U16(uint16_t& v) { return Raw(&v, 2); }
    bool U32(uint32_t& v) { return Raw(&v, 4); }
    bool Raw(void* p, size_t n) {
        if (b_.size() - at_ < n) return false;
        std::memcpy(p, b_.data() + at_, n);
        at_ += n;
        return true;
    }
    bool Name(std::string& name) {
        uint8_t n = 0;
        if (!U8(n) || n > NameLimit || b_.size() - at_ < n) return false;
        name.assign(reinterpret_cast<const char*>(b_.data() + at_), n);
        at_ += n;
        return true;
    }
    bool AtEnd() const { return at_ == b_.size(); }

  private:
    std::span<const uint8_t> b_;
    size_t at_ = 0;
};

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
};

class EnetSession final : public NetSession {
  public:
    EnetSession(HostHandle host, uint32_t token, std::string ownName)
        : host_(std::move(host)), token_(token), ownName_(std::move(ownName)) {
        host_->maximumPacketSize = SessionPacketLimit;
        if (LossPercent() > 0) host_->intercept = DropSome;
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
    // link to every other player.
    bool JoinVia(const SessionInfo& info) {
        ENetAddress address{};
        if (enet_address_set_host_ip(&address, info.address.c_str()) != 0) return false;
        address.port = info.port;
        ENetPeer* host = enet_host_connect(host_.get(), &address, 1, 0);
        if (host == nullptr) return false;
        if (!WaitFor([&] { return host->state == ENET_PEER_STATE_CONNECTED; })) return false;
        links_[host] = Link{};
        SendPacket(host, Hello(HelloJoin, token_, 0, ownName_));
        // A refusal drops the link at once.
        WaitFor([&] { return ownId_ != 0 || !links_.count(host); });
        if (ownId_ == 0) return false;
        for (const auto& [id, peer] : pending_) {
            ENetAddress a{};
            a.host = peer.first;
            a.port = peer.second;
            if (ENetPeer* p = enet_host_connect(host_.get(), &a, 1, 0)) meshing_[p] = id;
        }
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

    bool Send(std::span<const uint8_t> bytes) override {
        if (bytes.size() + 1 > SessionPacketLimit) return false;
        std::lock_guard lock(mutex_);
        if (closed_) return false;
        std::vector<uint8_t> packet;
        packet.reserve(bytes.size() + 1);
        packet.push_back(TagData);
        packet.insert(packet.end(), bytes.begin(), bytes.end());
        bool ok = true;
        for (auto& [peer, link] : links_)
            if (link.id != 0) ok = SendPacket(peer, packet) && ok;
        return ok;
    }

    std::optional<SessionMessage> Receive() override {
        std::lock_guard lock(mutex_);
        if (inbox_.empty() || inbox_.front().due > SteadyMs()) return std::nullopt;
        SessionMessage m = std::move(inbox_.front().message);
        inbox_.pop_front();
        return m;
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
        while (!stop_) {
            {
                std::lock_guard lock(mutex_);
                Service(0);
                AnswerQueries();
                CountResends();
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    void Service(uint32_t waitMs) {
        ENetEvent event;
        int got = enet_host_service(host_.get(), &event, waitMs);
        while (got > 0) {
            Handle(event);
            got = enet_host_check_events(host_.get(), &event);
        }
        if (got < 0 && !lost_) {
            lost_ = true;
            Deliver(MakeSessionEvent(SessionEvent::SessionLost, 0));
        }
    }

    void Handle(const ENetEvent& event) {
        switch (event.type) {
            case ENET_EVENT_TYPE_CONNECT:
                enet_peer_timeout(event.peer, 0, PeerTimeoutMs / 2, PeerTimeoutMs);
                if (auto it = meshing_.find(event.peer); it != meshing_.end()) {
                    links_[event.peer] = Link{it->second, pendingNames_[it->second]};
                    names_[it->second] = pendingNames_[it->second];
                    SendPacket(event.peer, Hello(HelloMesh, token_, ownId_, ownName_));
                    meshing_.erase(it);
                } else if (!links_.count(event.peer)) {
                    links_[event.peer] = Link{};  // says nothing until its hello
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
                // The sender is the link's, never a word of the message; a
                // peer flooding a machine that does not read is cut short.
                if (link.id != 0 && inbox_.size() < InboxLimit) Deliver({link.id, {bytes.begin() + 1, bytes.end()}});
                break;
            case TagHello:
                if (link.id == 0) OnHello(peer, link, bytes.subspan(1));
                break;
            case TagWelcome:
                if (ownId_ == 0) OnWelcome(link, bytes.subspan(1));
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
            names_[link.id] = name;
            SendPacket(peer, Welcome(link.id));
            Deliver(MakeSessionEvent(SessionEvent::PlayerJoined, link.id));
        } else if (kind == HelloMesh && static_cast<int32_t>(id) > 0 && !HasPlayer(static_cast<int32_t>(id))) {
            link.id = static_cast<int32_t>(id);
            link.name = name;
            names_[link.id] = name;
            nextId_ = std::max(nextId_, link.id + 1);
            Deliver(MakeSessionEvent(SessionEvent::PlayerJoined, link.id));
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
        if (!r.U32(id) || !r.U32(host) || !r.Name(hostName) || !r.U32(next) || !r.U8(count) || count >= MaxPeers)
            return;
        std::map<int32_t, std::pair<uint32_t, uint16_t>> others;
        std::map<int32_t, std::string> names;
        for (int i = 0; i < count; ++i) {
            uint32_t otherId = 0, ip = 0;
            uint16_t port = 0;
            std::string name;
            if (!r.U32(otherId) || !r.U32(ip) || !r.U16(port) || !r.Name(name) || static_cast<int32_t>(otherId) <= 0)
                return;
            others[static_cast<int32_t>(otherId)] = {ip, port};
            names[static_cast<int32_t>(otherId)] = name;
        }
        if (!r.AtEnd() || static_cast<int32_t>(id) <= 0 || static_cast<int32_t>(host) <= 0) return;
        ownId_ = static_cast<int32_t>(id);
        hostId_ = static_cast<int32_t>(host);
        nextId_ = static_cast<int32_t>(next);
        link.id = hostId_;
        link.name = hostName;
        names_[hostId_] = hostName;
        pending_ = std::move(others);
        pendingNames_ = std::move(names);
    }

    void Refuse(ENetPeer* peer) {
        links_.erase(peer);
        enet_peer_disconnect_now(peer, 0);
    }

    void OnGone(ENetPeer* peer) {
        meshing_.erase(peer);
        auto it = links_.find(peer);
        if (it == links_.end()) return;
        const int32_t id = it->second.id;
        links_.erase(it);
        if (id == 0) return;
        // Whatever it sent is in the inbox already, before this.
        Deliver(MakeSessionEvent(SessionEvent::PlayerLeft, id));
        if (id != hostId_) return;
        int32_t lowest = ownId_;
        for (const auto& [p, link] : links_)
            if (link.id != 0) lowest = std::min(lowest, link.id);
        hostId_ = lowest;
        if (hostId_ == ownId_) Deliver(MakeSessionEvent(SessionEvent::BecameHost, ownId_));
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

    void Deliver(SessionMessage m) {
        uint64_t due = 0;
        if (delayLimitMs_ > 0) {
            due = std::max(lastDue_, SteadyMs() + static_cast<uint64_t>(std::rand()) % (delayLimitMs_ + 1));
            lastDue_ = due;
        }
        inbox_.push_back({std::move(m), due});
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
    SocketHandle query_;
    mutable std::mutex mutex_;
    std::map<ENetPeer*, Link> links_;
    std::map<ENetPeer*, int32_t> meshing_;  // links this guest opened, not yet up
    std::map<int32_t, std::pair<uint32_t, uint16_t>> pending_;
    std::map<int32_t, std::string> pendingNames_;
    struct Inbound {
        SessionMessage message;
        uint64_t due = 0;  // not seen before this steady-clock millisecond
    };
    std::deque<Inbound> inbox_;
    const uint32_t delayLimitMs_ = DelayLimitMs();
    std::map<ENetPeer*, uint32_t> lostSeen_;
    uint32_t resent_ = 0;
    uint64_t lastDue_ = 0;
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

SessionOptions SessionOptionsFromEnvironment() {
    SessionOptions options;
    if (const char* port = std::getenv("TOVAN_NET_PORT")) {
        const long value = std::strtol(port, nullptr, 10);
        if (value > 0 && value < 65535) options.port = static_cast<uint16_t>(value);
    }
    if (const char* broadcast = std::getenv("TOVAN_NET_BROADCAST"))
        options.broadcast = std::string_view(broadcast) != "0";
    return options;
}

std::vector<SessionInfo> SearchSessions(std::string_view typedAddress, uint32_t waitMs, const SessionOptions& options) {
    std::vector<SessionInfo> found;
    if (!InitEnet()) return found;
    SocketHandle s(enet_socket_create(ENET_SOCKET_TYPE_DATAGRAM));
    if (!s.Valid()) return found;
    enet_socket_set_option(s.Get(), ENET_SOCKOPT_NONBLOCK, 1);
    Writer query;
    query.U8(TagQuery);
    query.Raw(ApplicationId.data(), ApplicationId.size());
    auto ask = [&](ENetAddress to) {
        to.port = static_cast<uint16_t>(options.port + 1);
        ENetBuffer b{query.bytes.data(), query.bytes.size()};
        enet_socket_send(s.Get(), &to, &b, 1);
    };
    if (!typedAddress.empty()) {
        ENetAddress typed{};
        if (enet_address_set_host(&typed, std::string(typedAddress).c_str()) == 0) ask(typed);
    }
    if (options.broadcast) {
        enet_socket_set_option(s.Get(), ENET_SOCKOPT_BROADCAST, 1);
        ENetAddress all{};
        all.host = ENET_HOST_BROADCAST;
        ask(all);
    }
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    while (std::chrono::steady_clock::now() < until) {
        std::array<uint8_t, 128> in{};
        ENetBuffer b{in.data(), in.size()};
        ENetAddress from{};
        const int n = enet_socket_receive(s.Get(), &from, &b, 1);
        if (n <= 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            continue;
        }
        Reader r(std::span<const uint8_t>(in.data(), static_cast<size_t>(n)));
        uint8_t tag = 0;
        std::array<uint8_t, 16> app{};
        SessionInfo info;
        if (!r.U8(tag) || tag != TagAnswer || !r.Raw(app.data(), app.size()) || app != ApplicationId ||
            !r.U32(info.token) || !r.U16(info.port) || !r.Name(info.name) || !r.AtEnd())
            continue;
        std::array<char, 64> ip{};
        if (enet_address_get_host_ip(&from, ip.data(), ip.size()) != 0) continue;
        info.address = ip.data();
        const bool seen = std::any_of(found.begin(), found.end(), [&](const SessionInfo& f) {
            return f.address == info.address && f.port == info.port && f.token == info.token;
        });
        if (!seen) found.push_back(info);
    }
    return found;
}

std::unique_ptr<NetSession> CreateSession(std::string_view sessionName, std::string_view playerName,
                                          const SessionOptions& options) {
    if (!InitEnet()) return nullptr;
    ENetAddress address{};
    address.host = ENET_HOST_ANY;
    address.port = options.port;
    HostHandle host(enet_host_create(&address, MaxPeers, 1, 0, 0));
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
    HostHandle host(enet_host_create(&address, MaxPeers, 1, 0, 0));
    if (!host) return nullptr;
    auto session = std::make_unique<EnetSession>(std::move(host), info.token, std::string(playerName));
    if (!session->JoinVia(info)) return nullptr;
    session->StartThread();
    return session;
}

}  // namespace os
