// tovan_runner: plays a stage or a custom map with computer players on every
// seat and no display, and prints what became of each player.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "net/headless_session.h"
#include "platform/paths.h"
#include "tools/runner/game_runner.h"
#include "tools/runner/runner_arguments.h"
#include "world/game/logic_digest.h"
#include "world/record/game_setup.h"
#include "world/record/net_game.h"
#include "world/record/record_io.h"
#include "world/record/record_state.h"
#include "world/record/status_line.h"
#include "world/record/world.h"

namespace {

// Reads the command line, opens a network session if asked for, then steps a GameRunner frame by
// frame and prints what happened. Each turn of the loop queues the script's commands, runs one
// frame and logs what changed by reading the game's global state. The session has to be open
// before the runner is built, because a network runner takes GameSetup as it stands. The
// standings, speed and final digest are printed after the last frame.
constexpr const char* Usage =
    "usage: tovan_runner --data DIR (--map FILE.stg [--seats N] | --stage N) [options]\n"
    "Plays a custom map (computer players on seats 1..N, N 1-7, default 2) or a campaign stage 1-20\n"
    "(computer players on every seat the stage has) headless and as fast as it goes.\n"
    "  --frames N        logic frames to run (default 10000)\n"
    "  --money L         money level of a custom map: 0, 1 or 2 (default 0)\n"
    "  --until-decided   stop at the first 200th frame on which some player has won\n"
    "  --seed N          seed the game's random numbers with N, 1-65530, once the stage has started\n"
    "                    (default 1, the game's own): another seed plays another game\n"
    "  --player-builds   a campaign stage: the local seat builds by the custom maps' quotas, as a\n"
    "                    player would; the stage's rule, events and other players stay as they are\n"
    "  --digest-every N  print the logic digest every N frames\n"
    "  --net host|join   a network game over ENet: the host waits for --players N (2-7, default 2),\n"
    "                    each linked with every other, and plays --map; a guest joins the host at\n"
    "                    --address (default 127.0.0.1)\n"
    "  --port P          the host's port (default 28614)\n"
    "  --script FILE     lines \"FRAME CODE X Y\": on that frame the local player's objects get the command;\n"
    "                    in a network game \"FRAME say TEXT\" says TEXT to the peers as the chat line does\n"
    "Prints per player the census by kind, money, statistics and result, then the frames per second\n"
    "and the digest after the last frame. Exit code 0, or 1 when the game could not start.\n"
    "A network game also prints its set-up's digest and this machine's seat, each command as it is\n"
    "taken and as it runs, what the status line shows, each wait for peers of 500 ms or more, and at\n"
    "the end the longest wait; with --digest-every, also the digest of its objects alone.\n";

constexpr uint32_t LongWaitMs = 500;

struct Scripted {
    int code, x, y;
    std::string say;  // a line to say instead of a command
};

// Hashes GameSetup as raw memory, so every byte counts, the struct's layout included. Machines can
// compare the value only when their builds lay the struct out alike.
uint64_t SetupDigest() {
    LogicDigest digest;
    digest.AddBytes({reinterpret_cast<const uint8_t*>(&GameSetup), sizeof GameSetup});
    return digest.Value();
}

// What a network test compares between machines: the set-up every machine
// plays, and each command's frames.
void LogNetworkGame() {
    std::printf("setup %016llx seat %d\n", static_cast<unsigned long long>(SetupDigest()), WorldRecord.ownSlot);
    ObserveCommandsRun([](int slot, const CommandRecord& record) {
        std::printf("frame %u slot %d ran command %d\n", World.frame, slot, record.code);
    });
}

// Entries for the same frame keep their order in the file, since a multimap inserts equal keys
// after those already there. The first malformed line ends the reading with false and leaves the
// earlier entries in `out`, so the caller must not use them.
bool ReadScript(const std::string& path, std::multimap<uint32_t, Scripted>& out) {
    std::ifstream in(path);
    if (!in) return false;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        uint32_t frame = 0;
        Scripted c{};
        std::string word;
        if (!(fields >> frame >> word)) return false;
        if (word == "say") {
            // Dropping the blanks first makes "120 say" with nothing but spaces after it an error.
            // An empty `say` is how the main loop recognises a command, so a spoken line must not
            // be empty.
            fields >> std::ws;
            std::getline(fields, c.say);
            if (c.say.empty()) return false;
        } else {
            // The second word was read as text to test it for "say", so the command code is parsed
            // from it here.
            std::istringstream code(word);
            if (!(code >> c.code) || !(fields >> c.x >> c.y)) return false;
        }
        out.insert({frame, c});
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    RunnerSetup setup;
    int frames = 10000, digestEvery = 0;
    bool untilDecided = false;
    std::string net, script;
    HeadlessSessionSetup session;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An option that lacks its value matches none of the branches that need one and falls
        // through to the last, which refuses it.
        const bool hasValue = i + 1 < argc;
        bool ok = true;
        if (arg == "--help" || arg == "-h") {
            std::fputs(Usage, stdout);
            return 0;
        } else if (arg == "--data" && hasValue) {
            setup.dataDir = argv[++i];
        } else if (arg == "--map" && hasValue) {
            setup.mapFile = argv[++i];
        } else if (arg == "--stage" && hasValue) {
            // 0 is refused because it means a custom map in RunnerSetup and "no stage given" in
            // the check after the loop.
            ok = ReadCount(argv[++i], setup.stage) && setup.stage >= 1 && setup.stage <= 20;
        } else if (arg == "--seats" && hasValue) {
            ok = ReadCount(argv[++i], setup.seats) && setup.seats >= 1 && setup.seats <= 7;
        } else if (arg == "--frames" && hasValue) {
            ok = ReadCount(argv[++i], frames);
        } else if (arg == "--money" && hasValue) {
            ok = ReadCount(argv[++i], setup.moneyLevel) && setup.moneyLevel <= 2;
        } else if (arg == "--digest-every" && hasValue) {
            ok = ReadCount(argv[++i], digestEvery);
        } else if (arg == "--net" && hasValue) {
            net = argv[++i];
            ok = net == "host" || net == "join";
        } else if (arg == "--players" && hasValue) {
            ok = ReadCount(argv[++i], session.players) && session.players >= 2 && session.players <= 7;
        } else if (arg == "--port" && hasValue) {
            int port = 0;
            ok = ReadCount(argv[++i], port) && port > 0 && port < 65535;
            session.port = static_cast<uint16_t>(port);
        } else if (arg == "--address" && hasValue) {
            session.address = argv[++i];
        } else if (arg == "--script" && hasValue) {
            script = argv[++i];
        } else if (arg == "--until-decided") {
            untilDecided = true;
        } else if (arg == "--seed" && hasValue) {
            int seed = 0;
            ok = ReadCount(argv[++i], seed) && seed >= 1 && seed <= RandomSeedLimit;
            setup.seed = static_cast<uint32_t>(seed);
        } else if (arg == "--player-builds") {
            setup.playerBuilds = true;
        } else {
            ok = false;
        }
        // `arg` is a copy taken before `i` moved on, so the message names the option even when its
        // value was at fault.
        if (!ok) {
            std::fprintf(stderr, "tovan_runner: bad argument %s\n%s", arg.c_str(), Usage);
            return 2;
        }
    }
    const bool guest = net == "join";
    // Exactly one of --stage and --map must be given: with neither both sides are true, with both
    // they are false, and either way they are equal. A guest may leave the map out, and no network
    // game takes a stage.
    if (setup.dataDir.empty() || (!guest && (setup.stage == 0) == setup.mapFile.empty()) ||
        (!net.empty() && setup.stage != 0)) {
        std::fputs(Usage, stderr);
        return 2;
    }
    std::multimap<uint32_t, Scripted> commands;
    // The script is read before the session opens, so a bad one ends the program before any peer
    // is involved.
    if (!script.empty() && !ReadScript(script, commands)) {
        std::fprintf(stderr, "tovan_runner: cannot read the script %s\n", script.c_str());
        return 2;
    }
    if (!net.empty()) {
        session.host = !guest;
        session.mapFile = setup.mapFile;
        session.name = guest ? "guest" : "host";
        // --port accepts 1 to 65534, so 0 here means the option was not given.
        if (session.port == 0) session.port = 28614;
        setup.network = true;
        // The lobby reads the map's presence from the data folder.
        DataPath = setup.dataDir + "/";
        if (!OpenHeadlessSession(session)) {
            std::fprintf(stderr, "tovan_runner: no network game\n");
            return 1;
        }
    }

    GameRunner runner(setup);
    if (!runner.Started()) {
        std::fprintf(stderr, "tovan_runner: the game did not start\n");
        return 1;
    }
    if (!net.empty()) {
        // The observer is set before the first frame, so that commands run from the start are
        // logged.
        BeginHeadlessGame();
        LogNetworkGame();
    }
    // Timing starts after loading, so the rate covers the frame loop alone, including its waits
    // and printing.
    const auto start = std::chrono::steady_clock::now();
    int ran = 0;
    // Turns false once the game leaves the network, while `net` keeps what the command line asked
    // for. Checks on `net` therefore go on afterwards, such as the status line and the closing
    // report.
    bool networked = !net.empty();
    std::string lastStatus;
    while (ran < frames) {
        // Commands are queued before their frame runs: a line for frame 10 is picked up while
        // World.frame still reads 9.
        for (auto [at, end] = commands.equal_range(World.frame + 1); at != end; ++at) {
            if (at->second.say.empty())
                QueueOwnCommand(at->second.code, at->second.x, at->second.y);
            else if (HeadlessSessionOpen())
                SayToPeers(at->second.say);
        }
        runner.RunFrame();
        // Long waits for peers, with the frame they held up.
        if (networked && ReadHeadlessNetReport().lastWaitMs >= LongWaitMs)
            std::printf("frame %u waited %u ms\n", World.frame, ReadHeadlessNetReport().lastWaitMs);
        // This logs the taking of a command together with the frame it is meant for; the observer
        // logs the moment it runs.
        if (networked && World.sentCommandFlag == 1)
            std::printf("frame %u took command %d for frame %u\n", World.frame, World.SentCommand.code,
                        World.SentCommand.frame);
        // The text is compared with a copy of the last one printed, so a message that stays up for
        // many frames is logged once, and its clearing is logged as an empty line.
        if (!net.empty() && std::string_view(StatusLine.text.data()) != lastStatus) {
            // What the players would read, with the wall clock, for tests
            // that time when a peer's leaving was noticed.
            lastStatus = StatusLine.text.data();
            const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                std::chrono::system_clock::now().time_since_epoch());
            std::printf("frame %u at %lld: %s\n", World.frame, static_cast<long long>(ms.count()), lastStatus.c_str());
        }
        // Tested after the logging above, so the frame on which the game leaves still reports its
        // wait and command.
        if (networked && NetGame == 0) {
            networked = false;
            std::printf("frame %u left the network game\n", World.frame);
        }
        ++ran;
        // The test for more than 0 keeps the default, no digests, from dividing by zero.
        if (digestEvery > 0 && World.frame % static_cast<uint32_t>(digestEvery) == 0) {
            std::printf("frame %u digest %016llx\n", World.frame,
                        static_cast<unsigned long long>(ComputeLogicDigest()));
            // A command that ran changes the digest by its record alone; what
            // it did shows here.
            if (!net.empty())
                std::printf("frame %u objects %016llx\n", World.frame,
                            static_cast<unsigned long long>(ComputeObjectsDigest()));
        }
        // Comes after the digest, so the deciding frame's digest is still printed. Results change
        // only on frames where the runner asks the result rule, so the loop can stop only there.
        if (untilDecided && runner.Decided()) break;
    }
    // Taken before the report is printed, so that its output does not count.
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::fputs(RunnerReport(runner).c_str(), stdout);
    if (!net.empty()) {
        const HeadlessNetReport report = ReadHeadlessNetReport();
        std::printf("longest wait %u ms, beats resent %u, datagrams resent %u\n", report.longestWaitMs,
                    report.beatsResent, report.datagramsResent);
    }
    // `ran` counts this loop's frames, fewer than --frames after an early stop: 10000 frames in 4
    // seconds print as 2500 frames/s. With no measurable time the rate prints as 0.
    std::printf("frames %d, %.0f frames/s, digest %016llx\n", ran, seconds > 0 ? ran / seconds : 0.0,
                static_cast<unsigned long long>(ComputeLogicDigest()));
    // Message boxes the runner recorded go to stderr, which keeps them out of the report on
    // stdout.
    for (const auto& box : runner.Boxes().Boxes())
        std::fprintf(stderr, "box: %s / %s\n", box.caption.c_str(), box.text.c_str());
    return 0;
}
