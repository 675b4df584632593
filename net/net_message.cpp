// The wire sizes of the peers' messages, and the checks a received one passes before any of its fields is used.
#include "net/net_message.h"

#include <algorithm>
#include <array>

#include "world/objects/order_codes.h"
#include "world/record/char_id.h"
#include "world/record/map_size.h"

namespace {

constexpr int LastOrderCode = 76;

// The search stops at the field's size, so a field without a zero is not read past its end.
bool Terminated(const char* field, size_t size) { return std::memchr(field, 0, size) != nullptr; }

// Codes 6 and 7 carry the target object's id where the others carry a column.
bool NamesTargetObject(int code) { return code == ORDER_ATTACK_OBJECT || code == ORDER_HEAL; }

bool IsObjectId(int id) { return id >= 1 && id < CharCapacity; }

}  // namespace

// A resend has the size of the message it repeats, which lets QueuePlayerMessage turn one into the
// other by rewriting the type word alone.
size_t NetMessageSize(int32_t type) {
    switch (type) {
        case NET_FRAME:
        case NET_FRAME_AGAIN: return sizeof(NetFrameMessage);
        case NET_START:
        case NET_GAME_RUNNING: return 4;
        case NET_SETUP: return sizeof(GameSetupRecord);
        case NET_COMMAND:
        case NET_COMMAND_AGAIN: return sizeof(NetCommandMessage);
        case NET_REQUEST: return sizeof(NetRequestMessage);
        default: return 0;
    }
}

std::string_view NetDropText(NetDrop drop) {
    switch (drop) {
        case NetDrop::None: return "none";
        case NetDrop::TooShort: return "message too short";
        case NetDrop::TooLong: return "message too long";
        case NetDrop::UnknownType: return "unknown message type";
        case NetDrop::WrongSize: return "wrong size for its type";
        case NetDrop::NotFromHost: return "host message from a guest";
        case NetDrop::NotSlotHolder: return "message from a player without that slot";
        case NetDrop::BadSetup: return "set-up refused";
        case NetDrop::BadCommand: return "command refused";
        case NetDrop::BadRequest: return "request refused";
        case NetDrop::BadChat: return "chat refused";
        case NetDrop::BadSystem: return "bad session message";
        case NetDrop::QueueFull: return "queue full";
        case NetDrop::Flood: return "more sent than the game takes: let go";
        case NetDrop::Count: break;
    }
    return "?";
}

// The size limits come first: with at least 4 bytes there, the type word can be read.
NetFraming CheckNetFraming(std::span<const uint8_t> bytes) {
    if (bytes.size() < NetMessageMin) return {0, NetDrop::TooShort};
    if (bytes.size() > NetMessageMax) return {0, NetDrop::TooLong};
    int32_t type = 0;
    std::memcpy(&type, bytes.data(), sizeof type);
    // Past this line the type is 1 to 9, and chat leaves in its own branch, so the 0 of
    // NetMessageSize is not met below.
    if (type < NET_FRAME || type > NET_COMMAND_AGAIN) return {type, NetDrop::UnknownType};
    if (type == NET_CHAT) {
        // The length word counts the text and its zero, which must end it.
        if (bytes.size() < NetChatHead + 1) return {type, NetDrop::WrongSize};
        int32_t n = 0;
        std::memcpy(&n, bytes.data() + 4, sizeof n);
        // The text "hi" makes 11 bytes, 8 of head, 2 of text and the zero, so n must be 3. n < 1
        // is tested before the cast, which would turn a negative length into a huge one.
        if (n < 1 || static_cast<size_t>(n) != bytes.size() - NetChatHead || bytes.back() != 0)
            return {type, NetDrop::WrongSize};
        return {type, NetDrop::None};
    }
    if (bytes.size() != NetMessageSize(type)) return {type, NetDrop::WrongSize};
    return {type, NetDrop::None};
}

// Separators, colons and a leading dot are refused because MapAvailable appends the name to the
// cusmap folder's path. ".stg" alone fails too, as something must stand before the suffix.
bool IsPlainMapName(std::string_view name) {
    constexpr std::string_view Suffix = ".stg";
    if (name.size() <= Suffix.size() || name.front() == '.') return false;
    for (const char c : name) {
        // Where char is signed, bytes from 0x80 up are negative and would fail the
        // control-character test; the cast lets Korean names through.
        const auto byte = static_cast<uint8_t>(c);
        if (byte < 0x20 || c == '/' || c == '\\' || c == ':') return false;
    }
    // Setting bit 0x20 lowers a letter: 'S' 0x53 becomes 's' 0x73, so ".STG" matches as well.
    return std::equal(Suffix.begin(), Suffix.end(), name.end() - Suffix.size(),
                      [](char suffix, char c) { return (c | 0x20) == suffix; });
}

const char* CheckGameSetup(const GameSetupRecord& setup) {
    int humans = 0;
    for (int s = 0; s < SetupSlotCount; ++s) {
        if (setup.dpid[s] == 0) continue;
        ++humans;
        for (int t = s + 1; t < SetupSlotCount; ++t)
            if (setup.dpid[t] == setup.dpid[s]) return "dpid";
    }
    std::array<bool, SetupSlotCount + 1> colourSeen{};
    for (const SetupSeat& seat : setup.seats) {
        if (seat.nation != 0 && seat.nation != 1) return "nation";
        // The range is tested before the colour serves as an index. Seven seats with distinct
        // colours from 1 to 7 use each one once, the permutation TakeRequest keeps by swapping.
        if (seat.colour < 1 || seat.colour > SetupSlotCount || colourSeen[static_cast<size_t>(seat.colour)])
            return "colour";
        colourSeen[static_cast<size_t>(seat.colour)] = true;
    }
    for (const uint8_t point : setup.startPoint)
        if (point > 7) return "startPoint";
    // Both fields must hold a zero before IsPlainMapName is called, whose string_view is made by
    // running up to that zero.
    if (!Terminated(setup.mapFile, sizeof setup.mapFile)) return "mapFile";
    if (!Terminated(setup.mapText, sizeof setup.mapText)) return "mapText";
    if (!IsPlainMapName(setup.mapFile)) return "mapFile";
    if (setup.moneyLevel < 0 || setup.moneyLevel > 2) return "moneyLevel";
    if (setup.comAllied != 0 && setup.comAllied != 1) return "comAllied";
    // `humans` is counted from the ids, and the sender's own count must agree with it. With 3
    // humans comCount may be 0 to 4.
    if (setup.humanCount != humans || humans < 1) return "humanCount";
    if (setup.comCount < 0 || setup.comCount > SetupSlotCount - humans) return "comCount";
    return nullptr;
}

const char* CheckNetCommand(const NetCommandMessage& message) {
    const CommandRecord& r = message.record;
    if (message.payloadSize != NetCommandPayload) return "payloadSize";
    if (r.count < 0 || r.count > 20) return "count";
    if (r.code < 1 || r.code > LastOrderCode) return "code";
    // A command stamped 20 must run on frame 33. The lockstep lets a machine run at most 12 frames
    // past a peer's last beat, so it holds the command before that frame comes.
    if (r.frame != message.frame + 13) return "frame";
    for (int i = 0; i < r.count; ++i)
        if (!IsObjectId(r.ids[i])) return "ids";
    if (NamesTargetObject(r.code)) {
        if (!IsObjectId(r.x)) return "x";
    } else if (!IsOnMap(r.x, r.y)) {
        return "cell";
    }
    return nullptr;
}

const char* CheckNetRequest(const NetRequestMessage& message, int senderSlot, const GameSetupRecord& setup) {
    // TakeRequest passes -1 for a sender without a slot, which ends here; a request that passes
    // lets it index the seats by that slot.
    if (senderSlot < 0 || senderSlot >= SetupSlotCount || message.slot != senderSlot) return "slot";
    const int32_t v = message.value;
    switch (message.request) {
        case REQ_NATION: return v == 0 || v == 1 ? nullptr : "nation";
        case REQ_COLOR: return v >= 1 && v <= SetupSlotCount ? nullptr : "colour";
        case REQ_ALLY:
            // The range tests stand first because v indexes dpid. Slot 2 may not name itself, nor
            // a slot nobody holds.
            if (v < 0 || v >= SetupSlotCount || v == senderSlot || setup.dpid[v] == 0) return "ally";
            return nullptr;
        default: return "request";
    }
}

// The view points into `bytes` and lasts only as long as they do. The text ends at the first zero,
// even with more bytes behind it.
std::string_view NetChatText(std::span<const uint8_t> bytes) {
    if (bytes.size() <= NetChatHead) return {};
    const auto* text = reinterpret_cast<const char*>(bytes.data() + NetChatHead);
    const size_t room = bytes.size() - NetChatHead;
    const auto* end = static_cast<const char*>(std::memchr(text, 0, room));
    return {text, end ? static_cast<size_t>(end - text) : room};
}

std::optional<NetSystemMessage> ParseSystemMessage(std::span<const uint8_t> bytes) {
    if (bytes.size() != NetSystemMessageSize) return std::nullopt;
    NetSystemMessage m;
    std::memcpy(&m.type, bytes.data(), 4);
    std::memcpy(&m.player, bytes.data() + 8, 4);
    switch (m.type) {
        case DPSYS_CREATEPLAYERORGROUP:
        case DPSYS_DESTROYPLAYERORGROUP:
        // These events concern one player, so they need a positive id; the loss of the session
        // below names nobody and passes with whatever the word holds.
        case DPSYS_HOST: return m.player > 0 ? std::optional(m) : std::nullopt;
        case DPSYS_SESSIONLOST: return m;
        default: return std::nullopt;
    }
}
