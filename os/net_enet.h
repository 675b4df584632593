#pragma once
// What the session's parts share of ENet: its one start, and a socket of
// its own held for as long as the handle lives. Private to the os layer.
#include <enet/enet.h>

namespace os {

// ENet started once for the program; false when it cannot be.
bool InitEnet();

// A socket of its own, closed when the handle goes.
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

}  // namespace os
