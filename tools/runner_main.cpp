// tovan_runner: plays a stage or a custom map with computer players on every
// seat and no display, and prints what became of each player.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tools/game_runner.h"
#include "world/game/logic_digest.h"
#include "world/record/world.h"

namespace {

// Turns the command line into a RunnerSetup, builds a GameRunner from it and steps the game one
// frame at a time until the frame limit or, on request, until it is decided. Options are checked
// as they are read, so a bad one ends the program before a game is built. The loop shares the
// global World with the runner: its frame counter times the digest lines. The report goes to
// stdout, the collected message boxes to stderr.
constexpr const char* Usage =
    "usage: tovan_runner --data DIR (--map FILE.stg [--seats N] | --stage N) [options]\n"
    "Plays a custom map (computer players on seats 1..N, N 1-7, default 2) or a campaign stage 1-20\n"
    "(computer players on every seat the stage has) headless and as fast as it goes.\n"
    "  --frames N        logic frames to run (default 10000)\n"
    "  --money L         money level of a custom map: 0, 1 or 2 (default 0)\n"
    "  --until-decided   stop at the first 200th frame on which some player has won\n"
    "  --digest-every N  print the logic digest every N frames\n"
    "Prints per player the census by kind, money, statistics and result, then the frames per second\n"
    "and the digest after the last frame. Exit code 0, or 1 when the game could not start.\n";

// Accepts a decimal from 0 to 100,000,000 that fills the whole text: "12x" fails because parsing
// stops at the x, and "" because nothing is parsed. The upper bound keeps the cast to int exact,
// and `out` is left alone on failure.
bool Number(const char* text, int& out) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || value < 0 || value > 100'000'000) return false;
    out = static_cast<int>(value);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    RunnerSetup setup;
    int frames = 10000, digestEvery = 0;
    bool untilDecided = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An option that needs a value but comes last matches none of the branches below and ends
        // up as a bad argument.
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
            ok = Number(argv[++i], setup.stage) && setup.stage >= 1 && setup.stage <= 20;
        } else if (arg == "--seats" && hasValue) {
            ok = Number(argv[++i], setup.seats) && setup.seats >= 1 && setup.seats <= 7;
        } else if (arg == "--frames" && hasValue) {
            ok = Number(argv[++i], frames);
        } else if (arg == "--money" && hasValue) {
            // Only the upper bound is tested, since Number already refuses negatives.
            ok = Number(argv[++i], setup.moneyLevel) && setup.moneyLevel <= 2;
        } else if (arg == "--digest-every" && hasValue) {
            ok = Number(argv[++i], digestEvery);
        } else if (arg == "--until-decided") {
            untilDecided = true;
        } else {
            ok = false;
        }
        if (!ok) {
            std::fprintf(stderr, "tovan_runner: bad argument %s\n%s", arg.c_str(), Usage);
            return 2;
        }
    }
    // Exactly one of stage and map must be given. With neither, both sides are true; with both,
    // both are false; either way they are equal and the usage is printed. This relies on stage
    // staying 0 until --stage sets it to 1 or more.
    if (setup.dataDir.empty() || (setup.stage == 0) == setup.mapFile.empty()) {
        std::fputs(Usage, stderr);
        return 2;
    }

    GameRunner runner(setup);
    if (!runner.Started()) {
        std::fprintf(stderr, "tovan_runner: the game did not start\n");
        return 1;
    }
    const auto start = std::chrono::steady_clock::now();
    int ran = 0;
    while (ran < frames) {
        runner.RunFrame();
        ++ran;
        // The test for a positive interval comes first, so the default 0 never reaches the modulo.
        if (digestEvery > 0 && World.frame % static_cast<uint32_t>(digestEvery) == 0)
            std::printf("frame %u digest %016llx\n", World.frame,
                        static_cast<unsigned long long>(ComputeLogicDigest()));
        // Tested after the frame is counted, so `ran` includes the deciding frame.
        if (untilDecided && runner.Decided()) break;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::fputs(RunnerReport(runner).c_str(), stdout);
    // The time covers the digest lines printed in the loop too. With no measurable time the rate
    // prints as 0 instead of dividing by zero.
    std::printf("frames %d, %.0f frames/s, digest %016llx\n", ran, seconds > 0 ? ran / seconds : 0.0,
                static_cast<unsigned long long>(ComputeLogicDigest()));
    for (const auto& box : runner.Boxes().Boxes())
        std::fprintf(stderr, "box: %s / %s\n", box.caption.c_str(), box.text.c_str());
    return 0;
}
