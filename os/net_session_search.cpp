// Finding sessions: a query naming the game, sent to the address typed
// and, when asked, to the local network; each host answers with its
// session's name, port and token.
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "os/net_enet.h"
#include "os/net_session.h"
#include "os/net_session_wire.h"

namespace os {

// A search sends its query once to each target from one non-blocking socket, then polls that
// socket until the wait is over and gathers the distinct answers. It holds the calling thread for
// the whole of `waitMs`, even when a host answers at once. The options fix the port asked and
// whether broadcast is used.
SessionOptions SessionOptionsFromEnvironment() {
    SessionOptions options;
    if (const char* port = std::getenv("TOVAN_NET_PORT")) {
        const long value = std::strtol(port, nullptr, 10);
        // Text without a leading number gives 0 and keeps the default. 65535 is refused because
        // the search adds one, which would wrap to port 0.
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
    wire::Writer query;
    query.U8(wire::TagQuery);
    query.Raw(wire::ApplicationId.data(), wire::ApplicationId.size());
    auto ask = [&](ENetAddress to) {
        to.port = static_cast<uint16_t>(options.port + 1);
        ENetBuffer b{query.bytes.data(), query.bytes.size()};
        enet_socket_send(s.Get(), &to, &b, 1);
    };
    if (!typedAddress.empty()) {
        ENetAddress typed{};
        // An address that cannot be resolved is skipped, and the broadcast below still goes out.
        if (enet_address_set_host(&typed, std::string(typedAddress).c_str()) == 0) ask(typed);
    }
    if (options.broadcast) {
        // The system refuses to send to a broadcast address until the socket has this option.
        enet_socket_set_option(s.Get(), ENET_SOCKOPT_BROADCAST, 1);
        ENetAddress all{};
        all.host = ENET_HOST_BROADCAST;
        ask(all);
    }
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    while (std::chrono::steady_clock::now() < until) {
        // Room to spare: the longest answer is 1 + 16 + 4 + 2 + 32 = 55 bytes.
        std::array<uint8_t, 128> in{};
        ENetBuffer b{in.data(), in.size()};
        ENetAddress from{};
        const int n = enet_socket_receive(s.Get(), &from, &b, 1);
        // Nothing waiting and a failed receive are treated alike: a short sleep keeps the loop
        // from spinning.
        if (n <= 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            continue;
        }
        wire::Reader r(std::span<const uint8_t>(in.data(), static_cast<size_t>(n)));
        uint8_t tag = 0;
        std::array<uint8_t, 16> app{};
        SessionInfo info;
        // The reads must follow the wire order; a short field or bytes left over discard the
        // datagram.
        if (!r.U8(tag) || tag != wire::TagAnswer || !r.Raw(app.data(), app.size()) || app != wire::ApplicationId ||
            !r.U32(info.token) || !r.U16(info.port) || !r.Name(info.name) || !r.AtEnd())
            continue;
        std::array<char, 64> ip{};
        if (enet_address_get_host_ip(&from, ip.data(), ip.size()) != 0) continue;
        // The address is taken from the datagram's source, while the port to join comes from the
        // answer.
        info.address = ip.data();
        // A host reached by both the typed address and the broadcast may answer twice.
        const bool seen = std::any_of(found.begin(), found.end(), [&](const SessionInfo& f) {
            return f.address == info.address && f.port == info.port && f.token == info.token;
        });
        if (!seen) found.push_back(info);
    }
    return found;
}

}  // namespace os
