#pragma once
// The messages peers of a network game send one another, their exact wire
// sizes, and the checks every received message passes before any of its
// fields is used. Sizes and layouts are a wire format: little-endian words,
// records in their own layouts.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string_view>

#include "world/record/game_setup.h"
#include "world/record/world.h"

enum NetMessageType : int32_t {
    NET_FRAME = 1,
    NET_START = 2,
    NET_SETUP = 3,
    NET_COMMAND = 4,
    NET_REQUEST = 5,
    NET_CHAT = 6,
    NET_GAME_RUNNING = 7,
    NET_FRAME_AGAIN = 8,
    NET_COMMAND_AGAIN = 9,
};
constexpr int NetMessageTypes = 9;

enum NetRequestKind : int32_t { REQ_NATION = 1, REQ_COLOR = 2, REQ_ALLY = 3 };

// What the session itself reports, from sender 0: the affected player's id
// in the word at +8.
enum NetSystemType : int32_t {
    DPSYS_CREATEPLAYERORGROUP = 3,
    DPSYS_DESTROYPLAYERORGROUP = 5,
    DPSYS_SESSIONLOST = 0x31,
    DPSYS_HOST = 0x101,
};
constexpr size_t NetSystemMessageSize = 12;

// Nothing shorter is a message; nothing longer is one of ours.
constexpr size_t NetMessageMin = 4;
constexpr size_t NetMessageMax = 336;
constexpr size_t NetChatHead = 8;
constexpr int32_t NetCommandPayload = 52;

struct NetFrameMessage {
    int32_t type;
    uint32_t frame;  // the sender's frame when it sent
    int32_t zero;
};
static_assert(sizeof(NetFrameMessage) == 12);

struct NetCommandMessage {
    int32_t type;
    uint32_t frame;
    int32_t payloadSize;  // 52
    CommandRecord record;
};
static_assert(sizeof(NetCommandMessage) == 64);
static_assert(offsetof(NetCommandMessage, record) == 12);

struct NetRequestMessage {
    int32_t type;
    int32_t request;  // NetRequestKind
    int32_t slot;
    int32_t value;
};
static_assert(sizeof(NetRequestMessage) == 16);

// The exact size of a message of the type; 0 for chat (8 + its text) and
// for a type that is not ours.
size_t NetMessageSize(int32_t type);

// Why a received message is dropped. Each kind is logged once a session.
enum class NetDrop : uint8_t {
    None,
    TooShort,
    TooLong,
    UnknownType,
    WrongSize,
    NotFromHost,
    NotSlotHolder,
    BadSetup,
    BadCommand,
    BadRequest,
    BadChat,
    BadSystem,
    QueueFull,
    Flood,
    Count,
};
std::string_view NetDropText(NetDrop drop);

// The message's type when its bytes have a size its type allows, else why
// not. Only the framing is checked here; fields are checked by the
// functions below.
struct NetFraming {
    int32_t type = 0;
    NetDrop drop = NetDrop::None;
};
NetFraming CheckNetFraming(std::span<const uint8_t> bytes);

// The fields of a set-up record from the host; nullptr when all hold, else
// the first that does not.
const char* CheckGameSetup(const GameSetupRecord& setup);
// A map name the custom map folder may be asked for: a plain "*.stg" name.
bool IsPlainMapName(std::string_view name);

// A command's fields: record size 52, count 0..20, code 1..76, execution
// frame 13 after the stamp, ids 1..599, cells on the map (codes 6 and 7 name
// a target object in x instead).
const char* CheckNetCommand(const NetCommandMessage& message);

// A guest's request about its own slot; the value fits the request.
const char* CheckNetRequest(const NetRequestMessage& message, int senderSlot, const GameSetupRecord& setup);

// The text a chat message carries (framing already checked), without its zero.
std::string_view NetChatText(std::span<const uint8_t> bytes);

// A system message from the session.
struct NetSystemMessage {
    int32_t type = 0;
    int32_t player = 0;
};
std::optional<NetSystemMessage> ParseSystemMessage(std::span<const uint8_t> bytes);

// Reads a fixed-size message whose framing was checked.
template <typename Message>
Message ReadNetMessage(std::span<const uint8_t> bytes) {
    Message m{};
    if (bytes.size() >= sizeof m) std::memcpy(&m, bytes.data(), sizeof m);
    return m;
}
template <typename Message>
std::span<const uint8_t> NetBytes(const Message& m) {
    return {reinterpret_cast<const uint8_t*>(&m), sizeof m};
}
