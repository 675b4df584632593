// ENet started once for the program.
#include "os/net_enet.h"

#include <cstdlib>

namespace os {

bool InitEnet() {
    static const bool ready = [] {
        if (enet_initialize() != 0) return false;
        std::atexit(enet_deinitialize);
        return true;
    }();
    return ready;
}

}  // namespace os
