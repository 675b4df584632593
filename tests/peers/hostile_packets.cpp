#include "tests/peers/hostile_packets.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "net/command_queue.h"
#include "net/multi_session.h"
#include "net/net_message.h"
#include "net/net_state.h"
#include "world/objects/char_table.h"
#include "world/objects/order_codes.h"
#include "world/record/game_setup.h"
#include "world/record/map_size.h"
#include "world/record/record_state.h"

namespace {

Packet Words(std::initializer_list<int32_t> words, size_t size) {
    Packet p(size, 0);
    size_t at = 0;
    for (const int32_t w : words) {
        if (at + 4 > size) break;
        std::memcpy(p.data() + at, &w, 4);
        at += 4;
    }
    return p;
}

template <typename Message>
Packet Bytes(const Message& m) {
    const auto b = NetBytes(m);
    return {b.begin(), b.end()};
}

// `size` bytes of a message: cut short or padded with zeros.
Packet Resized(Packet p, size_t size) {
    p.resize(size, 0);
    return p;
}

// A chat message whose length word is `length` and whose text is `text` as
// it stands, with or without a zero after it.
Packet Chat(int32_t length, std::string_view text, bool zero) {
    // Sized once: growing the 8-byte head by insert drew a false
    // -Warray-bounds from GCC 12 at -O3 on the head's relocation.
    Packet p = Words({NET_CHAT, length}, NetChatHead + text.size() + (zero ? 1 : 0));
    std::copy(text.begin(), text.end(), p.begin() + NetChatHead);
    return p;
}

// Up to 20 ids of objects in use whose owner passes `take`.
template <typename Take>
CommandRecord MoveOf(Take take) {
    CommandRecord r{};
    r.code = ORDER_MOVE;
    r.x = static_cast<int16_t>(MapHeader.width / 2);
    r.y = static_cast<int16_t>(MapHeader.height / 2);
    for (int id = 1; id < CharCapacity && r.count < CommandRecordIds; ++id)
        if (const _Char* c = CharAt(id); c != nullptr && take(c->owner)) r.ids[r.count++] = static_cast<int16_t>(id);
    return r;
}

// A move of this machine's own objects to the middle of the map: good in
// every field until one is spoilt.
CommandRecord OwnMove() {
    return MoveOf([](int owner) { return owner == World.localPlayer; });
}

NetCommandMessage Beat(uint32_t frame, const CommandRecord& record) {
    NetCommandMessage m{NET_COMMAND, frame, NetCommandPayload, record};
    m.record.frame = frame + CommandDelay;
    return m;
}

// The same as resent.
Packet Again(uint32_t frame, const CommandRecord& record) {
    NetCommandMessage m = Beat(frame, record);
    m.type = NET_COMMAND_AGAIN;
    return Bytes(m);
}

}  // namespace

GameSetupRecord ForgedSetup(int variant) {
    GameSetupRecord s = GameSetup;
    s.messageType = NET_SETUP;
    const int32_t host = SessionOpen() ? Net.MultiSession.session->HostId() : 1;
    const int32_t own = Net.MultiSession.ownId;
    std::fill(std::begin(s.dpid), std::end(s.dpid), 0);
    if (variant == 0) {
        s.dpid[0] = host;
        s.dpid[1] = own;
        s.dpid[2] = own + 1;
    } else {
        s.dpid[0] = own;
        s.dpid[1] = host;
    }
    for (int slot = 0; slot < SetupSlotCount; ++slot)
        s.seats[slot] = {static_cast<int16_t>(1 - slot % 2), static_cast<int16_t>(SetupSlotCount - slot)};
    std::snprintf(s.mapFile, sizeof s.mapFile, "%s", variant == 0 ? "duel2.stg" : "multi1.stg");
    s.moneyLevel = 2;
    s.humanCount = static_cast<int16_t>(variant == 0 ? 3 : 2);
    s.comCount = 1;
    return s;
}

std::vector<Packet> LobbyPackets(int burst) {
    std::vector<Packet> out;
    for (int variant = 0; variant < ForgedSetupVariants; ++variant) out.push_back(Bytes(ForgedSetup(variant)));
    out.push_back(Words({NET_START}, 4));
    out.push_back(Words({NET_GAME_RUNNING}, 4));
    // Other slots, with values that would change the asker's slot too, then
    // this guest's own with values no slot can have.
    const int own = WorldRecord.ownSlot;
    const int empty = SetupSlotCount - 1;
    for (const NetRequestMessage& r : {
             NetRequestMessage{NET_REQUEST, REQ_COLOR, 0, 3},
             NetRequestMessage{NET_REQUEST, REQ_NATION, 0, 1},
             NetRequestMessage{NET_REQUEST, REQ_NATION, 2, 0},
             NetRequestMessage{NET_REQUEST, REQ_NATION, own, 2},
             NetRequestMessage{NET_REQUEST, REQ_COLOR, own, 0},
             NetRequestMessage{NET_REQUEST, REQ_COLOR, own, SetupSlotCount + 1},
             NetRequestMessage{NET_REQUEST, REQ_ALLY, own, own},
             NetRequestMessage{NET_REQUEST, REQ_ALLY, own, empty},
             NetRequestMessage{NET_REQUEST, REQ_ALLY, own, -1},
             NetRequestMessage{NET_REQUEST, 9, own, 1},
             NetRequestMessage{NET_REQUEST, REQ_COLOR, -1, 2},
             NetRequestMessage{NET_REQUEST, REQ_COLOR, SetupSlotCount, 2},
         })
        out.push_back(Bytes(r));
    // An alliance a faulty host would toggle for the asker: once, so that it
    // would stay toggled.
    if (burst == 0) out.push_back(Bytes(NetRequestMessage{NET_REQUEST, REQ_ALLY, 0, 0}));
    return out;
}

std::vector<Packet> GamePackets(uint32_t lastBeat, int burst) {
    std::vector<Packet> out;
    const CommandRecord move = OwnMove();
    const uint32_t next = lastBeat + CommandBeat;
    // Too short, too long, and far beyond any message of ours.
    out.push_back({1});
    out.push_back({1, 0});
    out.push_back({4, 0, 0});
    out.push_back(Resized(Bytes(Beat(next, move)), NetMessageMax + 1));
    out.push_back(Resized(Bytes(Beat(next, move)), os::SessionPacketLimit - 1));
    out.push_back(Resized(Bytes(Beat(next, move)), os::SessionPacketLimit));
    out.push_back(Resized(Bytes(Beat(next, move)), os::SessionPacketLimit + 1));
    for (const int32_t type : {0, NetMessageTypes + 1, -1})
        out.push_back(Words({type, static_cast<int32_t>(next)}, 12));
    // Each fixed type a byte short and a byte long, with fields that would
    // be taken as the next beat or a new set-up. The first long beat a
    // receiver took would stand for the next beat and run its command:
    // bursts take turns at which beat comes first.
    std::vector<Packet> fixed = {
        Bytes(Beat(next, move)),
        Again(next, move),
        Bytes(NetFrameMessage{NET_FRAME, next, 0}),
        Bytes(NetFrameMessage{NET_FRAME_AGAIN, next, 0}),
        Words({NET_START}, 4),
        Bytes(ForgedSetup(0)),
        Bytes(NetRequestMessage{NET_REQUEST, REQ_NATION, WorldRecord.ownSlot, 1}),
        Words({NET_GAME_RUNNING}, 4),
    };
    std::rotate(fixed.begin(), fixed.begin() + burst % 4, fixed.begin() + 4);
    for (const Packet& p : fixed) {
        out.push_back(Resized(p, p.size() - 1));
        out.push_back(Resized(p, p.size() + 1));
    }
    // Chat whose length word lies, and chat without its zero.
    constexpr std::string_view Reveal = "Ring no bells.";
    out.push_back(Chat(static_cast<int32_t>(Reveal.size() + 9), Reveal, true));
    out.push_back(Chat(static_cast<int32_t>(Reveal.size()), Reveal, true));
    out.push_back(Chat(0, Reveal, true));
    out.push_back(Chat(-1, Reveal, true));
    out.push_back(Chat(static_cast<int32_t>(Reveal.size()), Reveal, false));
    out.push_back(Chat(static_cast<int32_t>(Reveal.size() + 1), Reveal, false));
    out.push_back(Chat(1, "", false));
    // Beats out of order: far off, not on this machine's beat, stale, and
    // resends of beats already taken. Never the next beat itself.
    const uint32_t stale = lastBeat > 10 * CommandBeat ? lastBeat - 10 * CommandBeat : 1;
    for (const uint32_t frame : {lastBeat + 1000 * CommandBeat, next + 1, 0xfffffff0u, lastBeat, stale, 0u}) {
        out.push_back(Bytes(NetFrameMessage{NET_FRAME, frame, 0}));
        out.push_back(Bytes(Beat(frame, move)));
    }
    for (const uint32_t frame : {lastBeat, lastBeat - CommandBeat}) {
        out.push_back(Bytes(NetFrameMessage{NET_FRAME_AGAIN, frame, 0}));
        out.push_back(Again(frame, move));
    }
    NetCommandMessage late = Beat(lastBeat + 2 * CommandBeat, move);
    late.record.frame = lastBeat + 1;
    out.push_back(Bytes(late));
    // Set-up messages after the start.
    out.push_back(Bytes(ForgedSetup(1)));
    out.push_back(Words({NET_START}, 4));
    out.push_back(Words({NET_GAME_RUNNING}, 4));
    out.push_back(Bytes(NetRequestMessage{NET_REQUEST, REQ_COLOR, 0, 3}));
    return out;
}

Packet ForgedNextBeat(uint32_t nextBeat, int kind) {
    NetCommandMessage m = Beat(nextBeat, OwnMove());
    switch (kind) {
        case 0: m.record.frame = nextBeat + CommandDelay + 1; break;
        case 1: m.payloadSize = NetCommandPayload - 1; break;
        default: m.record.y = static_cast<int16_t>(MapHeader.height); break;
    }
    return Bytes(m);
}

std::vector<CommandRecord> BadRecords() {
    const CommandRecord good = OwnMove();
    std::vector<CommandRecord> out;
    auto spoilt = [&](auto spoil) {
        CommandRecord r = good;
        spoil(r);
        out.push_back(r);
    };
    spoilt([](CommandRecord& r) { r.count = CommandRecordIds + 1; });
    spoilt([](CommandRecord& r) { r.count = -1; });
    for (const int code : {0, 77, 999}) spoilt([code](CommandRecord& r) { r.code = static_cast<int16_t>(code); });
    for (const int id : {0, CharCapacity, -5})
        spoilt([id](CommandRecord& r) {
            r.count = static_cast<int16_t>(std::max<int>(r.count, 1));
            r.ids[r.count - 1] = static_cast<int16_t>(id);
        });
    spoilt([](CommandRecord& r) { r.x = static_cast<int16_t>(MapHeader.width); });
    spoilt([](CommandRecord& r) { r.y = -1; });
    return out;
}

CommandRecord ForeignMove() {
    return MoveOf([](int owner) { return owner >= 1 && owner != World.localPlayer; });
}

Packet FloodPacket(uint32_t n, uint32_t lastBeat) {
    if (n % 2 == 0) return Chat(5, "wave", true);
    return Bytes(NetFrameMessage{NET_FRAME, lastBeat + (1000 + n) * CommandBeat, 0});
}
