#pragma once
// The session's own packets on the wire, below the game's messages: the tag
// byte each starts with, and little-endian fields read with bounds, so that
// a short or overlong field fails the read.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace os::wire {

// All copies of the game find and greet each other by this id.
constexpr std::array<uint8_t, 16> ApplicationId = {0x5d, 0x1e, 0x8a, 0x23, 0xc4, 0x47, 0x4b, 0x0f,
                                                   0x9e, 0x31, 0x76, 0xd2, 0x08, 0xa9, 0x5c, 0xe4};
constexpr size_t NameLimit = 31;

enum Tag : uint8_t {
    TagData = 'D',     // a game message
    TagHello = 'H',    // the first packet on every link
    TagWelcome = 'W',  // the host's answer to a joiner: its id and the other players
    TagMesh = 'M',     // a guest tells the host which players it is linked with
    TagQuery = 'Q',    // a search
    TagAnswer = 'A',   // a host's answer to a search
};
enum HelloKind : uint8_t { HelloJoin = 1, HelloMesh = 2 };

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

}  // namespace os::wire
