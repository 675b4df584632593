#include "os/net_session.h"

#include <cstring>

namespace os {

SessionMessage MakeSessionEvent(SessionEvent event, int32_t player) {
    SessionMessage m;
    m.bytes.assign(12, 0);
    const auto type = static_cast<int32_t>(event);
    std::memcpy(m.bytes.data(), &type, 4);
    std::memcpy(m.bytes.data() + 8, &player, 4);
    return m;
}

}  // namespace os
