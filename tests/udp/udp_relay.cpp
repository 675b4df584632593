// tovan_udp_relay: a slow, lossy network between processes on the loopback
// address, for the process tests, with no privileges. Every runner talks
// through it: each machine is reached at a socket of the relay that stands
// for it, and each datagram goes on after a delay, or is lost.
//
//   tovan_udp_relay mesh --port P --host-port Q [--delay MS] [--jitter MS]
//                   [--loss PERCENT] [--seed N]
//     Guests search and join at P (the host itself listens at Q). A datagram
//     from a machine A to the socket standing for B goes on to B from the
//     socket standing for A (made when A is first heard), so the addresses
//     the host hands its guests are the relay's too, and every link of the
//     mesh passes through it. The host's answer to a search names port P in
//     place of Q.
//   tovan_udp_relay search --port P --hosts Q1,Q2,...
//     A search asked at P is asked of the hosts at Q1, Q2, ... in that
//     order, and their answers go back in that order: one address finds all
//     their sessions.
//
// Prints "relay ready" when it listens, and on SIGTERM what it forwarded
// and lost.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <queue>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

volatile std::sig_atomic_t stopping = 0;
void Stop(int) { stopping = 1; }

using Clock = std::chrono::steady_clock;

// The search answer: tag 'A', the 16-byte application id, the token, then
// the session's port.
constexpr size_t AnswerPortAt = 1 + 16 + 4;

sockaddr_in Loopback(uint16_t port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return a;
}

uint64_t Key(const sockaddr_in& a) { return (uint64_t{a.sin_addr.s_addr} << 16) | a.sin_port; }

int Bound(uint16_t port) {
    const int fd = socket(AF_INET, SOCK_DGRAM, 0);
    if (fd < 0) return -1;
    const int big = 1 << 20;
    setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &big, sizeof big);
    setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &big, sizeof big);
    const sockaddr_in at = Loopback(port);
    if (bind(fd, reinterpret_cast<const sockaddr*>(&at), sizeof at) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

bool ReadPort(const std::string& text, uint16_t& out) {
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (end == text.c_str() || *end != '\0' || v <= 0 || v >= 65535) return false;
    out = static_cast<uint16_t>(v);
    return true;
}

struct Options {
    std::string mode;
    uint16_t port = 0, hostPort = 0;
    std::vector<uint16_t> hosts;
    int delayMs = 0, jitterMs = 0, lossPercent = 0;
    uint32_t seed = std::random_device{}();
};

bool ReadOptions(int argc, char** argv, Options& o) {
    if (argc < 2) return false;
    o.mode = argv[1];
    for (int i = 2; i + 1 < argc; i += 2) {
        const std::string arg = argv[i], value = argv[i + 1];
        bool ok = true;
        if (arg == "--port") {
            ok = ReadPort(value, o.port);
        } else if (arg == "--host-port") {
            ok = ReadPort(value, o.hostPort);
        } else if (arg == "--hosts") {
            std::stringstream list(value);
            for (std::string item; std::getline(list, item, ',');) {
                uint16_t p = 0;
                ok = ok && ReadPort(item, p);
                o.hosts.push_back(p);
            }
        } else if (arg == "--delay") {
            o.delayMs = std::atoi(value.c_str());
        } else if (arg == "--jitter") {
            o.jitterMs = std::atoi(value.c_str());
        } else if (arg == "--loss") {
            o.lossPercent = std::atoi(value.c_str());
        } else if (arg == "--seed") {
            o.seed = static_cast<uint32_t>(std::strtoul(value.c_str(), nullptr, 10));
        } else {
            ok = false;
        }
        if (!ok) return false;
    }
    if (argc % 2 != 0 || o.port == 0) return false;
    if (o.mode == "mesh") return o.hostPort != 0 && o.delayMs >= o.jitterMs && o.jitterMs >= 0;
    return o.mode == "search" && !o.hosts.empty();
}

class Mesh {
  public:
    explicit Mesh(const Options& o) : o_(o), random_(o.seed) {}

    bool Open() {
        // The host's game port and its search port, each at P and P + 1.
        return Face(Loopback(o_.hostPort), o_.port) >= 0 &&
               Face(Loopback(static_cast<uint16_t>(o_.hostPort + 1)), static_cast<uint16_t>(o_.port + 1)) >= 0;
    }

    void Run() {
        std::vector<uint8_t> buffer(65536);
        while (!stopping) {
            std::vector<pollfd> fds;
            for (const FaceSocket& f : faces_) fds.push_back({f.fd, POLLIN, 0});
            int waitMs = 50;
            if (!due_.empty())
                waitMs = static_cast<int>(std::clamp<int64_t>(
                    std::chrono::duration_cast<std::chrono::milliseconds>(due_.top().at - Clock::now()).count(), 0,
                    50));
            poll(fds.data(), fds.size(), waitMs);
            for (size_t i = 0; i < fds.size(); ++i) {
                if (!(fds[i].revents & POLLIN)) continue;
                // Up to a batch from each socket: none waits on another.
                for (int n = 0; n < 64; ++n) {
                    sockaddr_in from{};
                    socklen_t size = sizeof from;
                    const ssize_t got = recvfrom(faces_[i].fd, buffer.data(), buffer.size(), MSG_DONTWAIT,
                                                 reinterpret_cast<sockaddr*>(&from), &size);
                    if (got < 0) break;
                    Pass(i, from, std::vector<uint8_t>(buffer.begin(), buffer.begin() + got));
                }
            }
            SendDue();
        }
        std::printf("relay: %llu datagrams forwarded, %llu lost, %zu machines\n",
                    static_cast<unsigned long long>(forwarded_), static_cast<unsigned long long>(lost_),
                    faces_.size() - 2);
    }

  private:
    struct FaceSocket {
        int fd;
        sockaddr_in stands;  // the machine's real address
    };
    struct Datagram {
        Clock::time_point at;
        uint64_t order;
        size_t from;  // the face it leaves by
        sockaddr_in to;
        std::vector<uint8_t> bytes;
        bool operator>(const Datagram& o) const { return at != o.at ? at > o.at : order > o.order; }
    };

    int Face(const sockaddr_in& stands, uint16_t port) {
        const int fd = Bound(port);
        if (fd < 0) return -1;
        faces_.push_back({fd, stands});
        faceOf_[Key(stands)] = faces_.size() - 1;
        return static_cast<int>(faces_.size() - 1);
    }

    void Pass(size_t face, const sockaddr_in& from, std::vector<uint8_t> bytes) {
        auto it = faceOf_.find(Key(from));
        size_t by = 0;
        if (it != faceOf_.end()) {
            by = it->second;
        } else {
            const int made = Face(from, 0);
            if (made < 0) return;
            by = static_cast<size_t>(made);
        }
        if (by == 1 && bytes.size() >= AnswerPortAt + 2 && bytes[0] == 'A') {
            uint16_t port = 0;
            std::memcpy(&port, bytes.data() + AnswerPortAt, 2);
            if (port == o_.hostPort) std::memcpy(bytes.data() + AnswerPortAt, &o_.port, 2);
        }
        if (static_cast<int>(random_() % 100) < o_.lossPercent) {
            ++lost_;
            return;
        }
        const int spread = 2 * o_.jitterMs + 1;
        const int delay = o_.delayMs - o_.jitterMs + static_cast<int>(random_() % static_cast<uint32_t>(spread));
        due_.push(
            {Clock::now() + std::chrono::milliseconds(delay), order_++, by, faces_[face].stands, std::move(bytes)});
    }

    void SendDue() {
        const auto now = Clock::now();
        while (!due_.empty() && due_.top().at <= now) {
            const Datagram& d = due_.top();
            sendto(faces_[d.from].fd, d.bytes.data(), d.bytes.size(), 0, reinterpret_cast<const sockaddr*>(&d.to),
                   sizeof d.to);
            ++forwarded_;
            due_.pop();
        }
    }

    Options o_;
    std::mt19937 random_;
    std::vector<FaceSocket> faces_;
    std::map<uint64_t, size_t> faceOf_;
    std::priority_queue<Datagram, std::vector<Datagram>, std::greater<>> due_;
    uint64_t order_ = 0, forwarded_ = 0, lost_ = 0;
};

// One search answered by every host in turn.
int Search(const Options& o) {
    const int listen = Bound(static_cast<uint16_t>(o.port + 1));
    const int ask = Bound(0);
    if (listen < 0 || ask < 0) return std::fputs("tovan_udp_relay: cannot listen\n", stderr), 1;
    std::puts("relay ready");
    std::fflush(stdout);
    std::vector<uint8_t> buffer(65536);
    uint64_t answered = 0;
    while (!stopping) {
        pollfd p{listen, POLLIN, 0};
        if (poll(&p, 1, 50) <= 0) continue;
        sockaddr_in asker{};
        socklen_t size = sizeof asker;
        const ssize_t query =
            recvfrom(listen, buffer.data(), buffer.size(), MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&asker), &size);
        if (query <= 0) continue;
        const std::vector<uint8_t> question(buffer.begin(), buffer.begin() + query);
        for (const uint16_t host : o.hosts) {
            const sockaddr_in to = Loopback(static_cast<uint16_t>(host + 1));
            sendto(ask, question.data(), question.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
            pollfd a{ask, POLLIN, 0};
            if (poll(&a, 1, 200) <= 0) continue;
            const ssize_t got = recv(ask, buffer.data(), buffer.size(), MSG_DONTWAIT);
            if (got <= 0) continue;
            sendto(listen, buffer.data(), static_cast<size_t>(got), 0, reinterpret_cast<const sockaddr*>(&asker), size);
            ++answered;
        }
    }
    std::printf("relay: %llu answers passed on\n", static_cast<unsigned long long>(answered));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!ReadOptions(argc, argv, o)) {
        std::fputs(
            "usage: tovan_udp_relay mesh --port P --host-port Q [--delay MS] [--jitter MS] [--loss PERCENT] "
            "[--seed N]\n"
            "       tovan_udp_relay search --port P --hosts Q1,Q2,...\n",
            stderr);
        return 2;
    }
    std::signal(SIGTERM, Stop);
    std::signal(SIGINT, Stop);
    if (o.mode == "search") return Search(o);
    Mesh mesh(o);
    if (!mesh.Open()) return std::fputs("tovan_udp_relay: cannot listen\n", stderr), 1;
    std::puts("relay ready");
    std::fflush(stdout);
    mesh.Run();
    return 0;
}
