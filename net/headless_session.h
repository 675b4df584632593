#pragma once
// A network game set up with nobody at the screen, for the headless runner
// and the loopback tests: the host waits for its players and starts on a
// map with every player on a start point of its own; a guest joins over
// the loopback (or a given) address and waits for the host's start.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "world/record/world.h"

struct HeadlessSessionSetup {
    bool host = false;
    int players = 2;  // the host starts when this many are in
    uint16_t port = 0;
    std::string address = "127.0.0.1";  // where a guest searches
    std::string mapFile;                // the host's map, in cusmap
    std::string name;
    uint32_t timeoutMs = 30000;
    // Called on every turn of the wait for the players or the start, for a
    // test peer that has things to say in the lobby.
    std::function<void()> lobbyStep;
};

// 1 when the game can start: NetGame is 1, GameSetup holds the game and
// this machine's slot is known. 0 with the reason on stderr.
int OpenHeadlessSession(const HeadlessSessionSetup& setup);
// After the stage start: the game's queues begin and boxes only log.
void BeginHeadlessGame();
// The local player's own objects, the first 20 by id, are given a command.
void QueueOwnCommand(int code, int x, int y);
// The local player says a line to every peer, as the chat line sends it; the
// phrase that reveals the map does so as it does from the chat line.
void SayToPeers(std::string_view text);
// Still in a session with peers.
bool HeadlessSessionOpen();

// Told of each scheduled command as it runs: the slot it came from.
void ObserveCommandsRun(std::function<void(int slot, const CommandRecord& record)> observer);

// What the lockstep's waits came to so far.
struct HeadlessNetReport {
    uint32_t lastWaitMs = 0;  // of the frame last run
    uint32_t longestWaitMs = 0;
    uint32_t beatsResent = 0;
    uint32_t datagramsResent = 0;  // by the transport; 0 once the session is closed
};
HeadlessNetReport ReadHeadlessNetReport();
