#pragma once
// What a hostile slot holder says besides its honest beats: messages no
// honest peer sends, built from the game as this machine holds it. Every
// one of them must be dropped, or do nothing, on the honest machines; most
// carry a command or a set-up that would change the game if a check let it
// through.
#include <cstdint>
#include <vector>

#include "world/record/game_setup.h"
#include "world/record/world.h"

using Packet = std::vector<uint8_t>;

// A set-up as the host might send it, every field good, but from this guest,
// on another map with other colours: variant 0 seats the host, this machine
// and the next joiner, who could start on it; 1 puts this machine in the
// host's slot.
constexpr int ForgedSetupVariants = 2;
GameSetupRecord ForgedSetup(int variant);

// Lobby messages only the host may send, from this guest, and requests the
// host must refuse: for another player's slot and with values out of range.
// `burst` counts the calls.
std::vector<Packet> LobbyPackets(int burst);

// Mid-game: bad framing (too short, too long, unknown types, each fixed type
// a byte short and long, chat with a lying length or no zero), beats out of
// order (far-off, stale, resends of frames already seen, an execution frame
// that is not the beat's + 13) and set-up messages. `lastBeat` is this
// machine's last beat as sent; none of these can be taken in its place.
// `burst` counts the calls.
std::vector<Packet> GamePackets(uint32_t lastBeat, int burst);

// A NET_COMMAND for `nextBeat`, this machine's next beat, sent before it: the
// honest machines take it as that beat and must refuse its record. The kinds
// of fault: 0 the execution frame, 1 the record size, 2 a cell off the map.
constexpr int ForgedBeatKinds = 3;
Packet ForgedNextBeat(uint32_t nextBeat, int kind);

// Records for the game's own beats to send as this machine's commands, each
// wrong in one field: counts 21 and -1, codes 0, 77 and 999, ids 0, 600 and
// -5, cells off the map. They list this machine's own objects.
std::vector<CommandRecord> BadRecords();
// A good move whose ids are all other players' objects: it runs, and must
// move nothing.
CommandRecord ForeignMove();

// The `n`th message of a flood: good chat lines and beats far ahead, each of
// which a receiver queues before it can tell it does nothing.
Packet FloodPacket(uint32_t n, uint32_t lastBeat);
