// tovan_hostile_peer: a guest of a network game that plays its seat as the
// headless runner's guest does, honest beats and all, and besides says what
// a hostile slot holder could: host messages from the lobby on, bad framing,
// beats out of order, spoilt commands as its own beats and a command for
// other players' objects. The process test runs it between honest runners
// and checks that they play as if it had sent only beats.
//   tovan_hostile_peer --data DIR --port P [--frames N] [--address A]
//                      [--flood FRAME | --lobby-flood | --vanish]
// Instead of all that, with --flood it plays honestly and from FRAME on
// sends without pause until every peer has let it go; with --lobby-flood it
// sends without pause in the set-up screen until the host lets it go, and
// ends; with --vanish it stands still for 6 s as its game starts, its links
// kept alive, and then dies without a word.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

#include "net/command_queue.h"
#include "net/headless_session.h"
#include "net/multi_session.h"
#include "net/net_message.h"
#include "net/net_state.h"
#include "os/clock.h"
#include "platform/paths.h"
#include "tests/peers/hostile_packets.h"
#include "tools/runner/game_runner.h"
#include "tools/runner/runner_arguments.h"
#include "world/record/game_setup.h"
#include "world/record/net_game.h"
#include "world/record/record_state.h"
#include "world/record/world.h"

namespace {

// When the game says what: few enough that no burst fills the honest
// machines' queues, which take one message a poll.
constexpr uint32_t BurstFrames[] = {150, 600, 1100, 1600, 2100, 2600};
constexpr uint32_t BadRecordFrames[] = {200, 1800};
constexpr uint32_t ForgedBeatFrom[ForgedBeatKinds] = {500, 900, 1300};
// Late, so that the digests before it show that nothing else changed the game.
constexpr uint32_t ForeignMoveFrame = 2750;
constexpr uint32_t LobbyBurstMs = 25;

struct Sent {
    int packets = 0;
    std::set<size_t> refusedSizes;  // what the session would not carry
};

void SendAll(const std::vector<Packet>& packets, Sent& sent) {
    for (const Packet& p : packets) {
        if (!SessionOpen()) return;
        ++sent.packets;
        // Straight through the session: nothing stamps or keeps these.
        if (!Net.MultiSession.session->Send(p)) sent.refusedSizes.insert(p.size());
    }
}

bool Contains(const uint32_t* first, const uint32_t* last, uint32_t frame) {
    for (; first != last; ++first)
        if (*first == frame) return true;
    return false;
}

}  // namespace

namespace {

enum class Mode { Hostile, Flood, LobbyFlood, Vanish };

// Packets sent at once in one step of a flood.
constexpr int FloodBurst = 2000;
// Longer than the peers' session would wait for a dead link.
constexpr uint32_t VanishAfterMs = 6000;

bool AnyPeerLeft() {
    for (int s = 0; s < SetupSlotCount; ++s)
        if (s != WorldRecord.ownSlot && GameSetup.dpid[s] != 0) return true;
    return false;
}

void Flood(uint32_t& n, uint32_t lastBeat, Sent& sent) {
    std::vector<Packet> burst;
    for (int i = 0; i < FloodBurst; ++i) burst.push_back(FloodPacket(n++, lastBeat));
    SendAll(burst, sent);
}

}  // namespace

int main(int argc, char** argv) {
    std::string data;
    int frames = 3000, port = 0, floodFrame = 0;
    Mode mode = Mode::Hostile;
    HeadlessSessionSetup session;
    bool ok = true;
    for (int i = 1; ok && i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--lobby-flood") {
            mode = Mode::LobbyFlood;
        } else if (arg == "--vanish") {
            mode = Mode::Vanish;
        } else if (!hasValue) {
            ok = false;
        } else if (arg == "--data") {
            data = argv[++i];
        } else if (arg == "--port") {
            ok = ReadCount(argv[++i], port) && port > 0 && port < 65535;
        } else if (arg == "--frames") {
            ok = ReadCount(argv[++i], frames);
        } else if (arg == "--address") {
            session.address = argv[++i];
        } else if (arg == "--flood") {
            mode = Mode::Flood;
            ok = ReadCount(argv[++i], floodFrame);
        } else {
            ok = false;
        }
        if (!ok) std::fprintf(stderr, "tovan_hostile_peer: bad argument %s\n", arg.c_str());
    }
    if (!ok || data.empty() || port == 0)
        return std::fputs(
                   "usage: tovan_hostile_peer --data DIR --port P [--frames N] [--address A]\n"
                   "                          [--flood FRAME | --lobby-flood | --vanish]\n",
                   stderr),
               2;

    Sent sent;
    bool forgedRefused = false;
    uint32_t lastLobbyBurst = 0, flooded = 0;
    int lobbyBursts = 0;
    session.port = static_cast<uint16_t>(port);
    session.name = "hostile";
    session.lobbyStep = [&] {
        if (!Net.setupHeld) return;
        if (mode == Mode::LobbyFlood) {
            // Let go once the host is gone from this machine's session.
            if (Net.MultiSession.session->IsHost()) {
                std::printf("hostile peer: let go in the set-up screen after %u packets\n", flooded);
                std::exit(0);
            }
            return Flood(flooded, 0, sent);
        }
        if (mode != Mode::Hostile) return;
        // Once the host's set-up names this guest, again and again until the
        // start: later joiners are sent it too.
        if (lobbyBursts > 0 && os::TimeGetTime() - lastLobbyBurst < LobbyBurstMs) return;
        for (int v = 0; v < ForgedSetupVariants; ++v)
            if (const char* field = CheckGameSetup(ForgedSetup(v))) {
                std::fprintf(stderr, "hostile peer: forged set-up %d fails on its own at %s\n", v, field);
                forgedRefused = true;
            }
        SendAll(LobbyPackets(lobbyBursts++), sent);
        lastLobbyBurst = os::TimeGetTime();
        if (lobbyBursts == 1) std::fprintf(stderr, "hostile peer: lobby burst sent\n");
    };
    DataPath = data + "/";
    if (!OpenHeadlessSession(session)) return std::fputs("tovan_hostile_peer: no network game\n", stderr), 1;
    if (mode == Mode::LobbyFlood) return std::fputs("tovan_hostile_peer: the game started, never let go\n", stderr), 1;
    if (mode == Mode::Vanish) {
        std::fputs("hostile peer: standing still\n", stderr);
        os::SleepMs(VanishAfterMs);
        std::raise(SIGKILL);
    }

    RunnerSetup setup;
    setup.dataDir = data;
    setup.network = true;
    GameRunner runner(setup);
    if (!runner.Started()) return std::fputs("tovan_hostile_peer: the game did not start\n", stderr), 1;
    BeginHeadlessGame();
    const int ownSlot = WorldRecord.ownSlot;
    std::printf("hostile peer: seat %d player %d\n", ownSlot, World.localPlayer);

    uint32_t lastBeat = 0, letGo = 0;
    int forged = 0, bursts = 0;
    bool left = false;
    for (int ran = 0; ran < frames; ++ran) {
        runner.RunFrame();
        const uint32_t f = World.frame;
        if (NetGame == 0 && !left) {
            left = true;
            std::printf("frame %u left the network game\n", f);
        }
        if ((static_cast<uint32_t>(World.localPlayer) + f) % CommandBeat == 0) lastBeat = f;
        if (mode == Mode::Flood) {
            if (f < static_cast<uint32_t>(floodFrame) || letGo != 0) continue;
            if (!AnyPeerLeft()) {
                letGo = f;
                continue;
            }
            Flood(flooded, lastBeat, sent);
            continue;
        }
        // What it sends as its own commands never runs here: the honest
        // machines refuse the spoilt records, and the game here stays theirs.
        for (CommandRecord& entry : World.CommandSchedule[ownSlot]) entry = CommandRecord{};
        if (Contains(std::begin(BurstFrames), std::end(BurstFrames), f)) SendAll(GamePackets(lastBeat, bursts++), sent);
        if (Contains(std::begin(BadRecordFrames), std::end(BadRecordFrames), f))
            for (const CommandRecord& r : BadRecords()) QueueCommand(r);
        if (forged < ForgedBeatKinds && lastBeat == f && f >= ForgedBeatFrom[forged]) {
            SendAll({ForgedNextBeat(f + CommandBeat, forged)}, sent);
            ++forged;
        }
        if (f == ForeignMoveFrame) QueueCommand(ForeignMove());
    }
    if (mode == Mode::Flood) {
        std::printf("hostile peer: %u frames, flooded %u packets from frame %d, let go by all by frame %u\n",
                    World.frame, flooded, floodFrame, letGo);
        return letGo != 0 ? 0 : 1;
    }
    std::string refused;
    for (const size_t size : sent.refusedSizes) refused += " " + std::to_string(size);
    std::printf("hostile peer: %u frames, %d packets sent, refused by the session:%s\n", World.frame, sent.packets,
                refused.empty() ? " none" : refused.c_str());
    return left || forgedRefused || forged < ForgedBeatKinds ? 1 : 0;
}
