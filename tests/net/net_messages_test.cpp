// The handlers of the lobby and of a running game, on this machine's
// globals, with peers over the fake session sending what they like.
#include "net/net_messages.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "net/command_queue.h"
#include "net/map_reveal.h"
#include "net/multi_session.h"
#include "net/net_state.h"
#include "os/clock.h"
#include "os/message_box.h"
#include "tests/support/fake_session.h"
#include "world/map/map_layers.h"
#include "world/objects/order_codes.h"
#include "world/record/map_size.h"
#include "world/record/net_game.h"
#include "world/record/record_state.h"
#include "world/record/stage.h"
#include "world/record/status_line.h"
#include "world/record/world.h"

namespace {

using testing_support::FakeHub;

template <typename M>
std::vector<uint8_t> Bytes(const M& m) {
    const auto b = NetBytes(m);
    return {b.begin(), b.end()};
}

std::vector<uint8_t> Chat(std::string_view text) {
    std::vector<uint8_t> m(NetChatHead + text.size() + 1, 0);
    const int32_t type = NET_CHAT, n = static_cast<int32_t>(text.size() + 1);
    std::memcpy(m.data(), &type, 4);
    std::memcpy(m.data() + 4, &n, 4);
    std::memcpy(m.data() + NetChatHead, text.data(), text.size());
    return m;
}

class NetHandlers : public ::testing::Test {
  protected:
    void SetUp() override {
        savedMap_ = MapHeader;
        MapHeader = {};
        MapHeader.width = 40;
        MapHeader.height = 30;
        World.Reset();
        GameSetup = {};
        StatusLine = {};
    }
    void TearDown() override {
        CloseMulti();
        ResetNetState();
        NetGame = 0;
        GameSetup = {};
        World.Reset();
        MapHeader = savedMap_;
    }

    // This machine joins first (the host) and two peers after it; or, as
    // a guest, after the host and before one more.
    void Open(bool guest) {
        if (guest) peers_.push_back(hub_.Join("host"));
        BeginMulti(hub_.Join("me"));
        for (int i = 0; i < (guest ? 1 : 2); ++i) peers_.push_back(hub_.Join("peer" + std::to_string(i)));
    }

    // The lobby takes everything waiting.
    std::vector<std::string> DrainLobby() {
        std::vector<std::string> lines;
        for (int i = 0; i < 50; ++i)
            if (auto line = ReceiveLobbyMessage()) lines.push_back(*line);
        return lines;
    }

    // A running game of players 1..3 in slots 0..2, this machine slot 0.
    void StartGame() {
        Open(false);
        for (int s = 0; s < SetupSlotCount; ++s) GameSetup.seats[s] = {0, static_cast<int16_t>(s + 1)};
        GameSetup.dpid[1] = peers_[0]->OwnId();
        GameSetup.dpid[2] = peers_[1]->OwnId();
        WorldRecord.ownSlot = 0;
        World.localPlayer = 1;
        NetGame = 1;
        StartNetQueues();
        DrainGame();
    }
    void DrainGame() {
        ReceiveNetMessages();
        for (int i = 0; i < 400; ++i) ProcessNetMessages();
    }

    static std::vector<uint8_t> Beat(uint32_t frame, int type = NET_FRAME) {
        return Bytes(NetFrameMessage{type, frame, 0});
    }
    static std::vector<uint8_t> Command(uint32_t frame, int16_t x) {
        NetCommandMessage m{NET_COMMAND, frame, NetCommandPayload, {}};
        m.record = CommandRecord{frame + 13, ORDER_MOVE, x, 3, 1, {20}};
        return Bytes(m);
    }
    static int Scheduled(int slot) {
        int n = 0;
        for (const CommandRecord& r : World.CommandSchedule[slot])
            if (r.frame != 0) ++n;
        return n;
    }

    FakeHub hub_;
    std::vector<std::unique_ptr<os::NetSession>> peers_;
    os::MessageRecorder boxes_;
    os::FakeClock clock_{1000};
    TerrainHeader savedMap_{};
};

TEST_F(NetHandlers, TheHostSeatsAJoinerAndOnlyTheHostsSetupAndStartCount) {
    Open(true);  // this machine is a guest
    GameSetupRecord forged{};
    forged.messageType = NET_SETUP;
    forged.dpid[0] = 99;
    peers_[1]->Send(Bytes(forged));  // a guest's set-up
    peers_[1]->Send(std::vector<uint8_t>{NET_START, 0, 0, 0});
    DrainLobby();
    EXPECT_EQ(GameSetup.dpid[0], 0);
    EXPECT_EQ(Net.lobbyWait, 1);
    EXPECT_TRUE(Net.dropLogged.test(static_cast<size_t>(NetDrop::NotFromHost)));

    // The host's own set-up names this machine; a map it lacks is refused.
    GameSetupRecord setup{};
    setup.messageType = NET_SETUP;
    for (int s = 0; s < SetupSlotCount; ++s) setup.seats[s] = {0, static_cast<int16_t>(s + 1)};
    setup.dpid[0] = peers_[0]->OwnId();
    setup.dpid[1] = Net.MultiSession.ownId;
    setup.humanCount = 2;
    std::strcpy(setup.mapFile, "nowhere.stg");
    peers_[0]->Send(Bytes(setup));
    DrainLobby();
    EXPECT_EQ(Net.setupRefused, 1);
    EXPECT_EQ(Net.setupHeld, 0);
    EXPECT_EQ(GameSetup.dpid[1], 0);
    peers_[0]->Send(std::vector<uint8_t>{NET_START, 0, 0, 0});
    DrainLobby();
    EXPECT_EQ(Net.lobbyWait, 0);
}

TEST_F(NetHandlers, TheHostAppliesAGuestsRequestsAboutItsOwnSlotOnly) {
    Open(false);
    DrainLobby();  // two joins: both seated
    ASSERT_EQ(GameSetup.dpid[1], peers_[0]->OwnId());
    ASSERT_EQ(GameSetup.dpid[2], peers_[1]->OwnId());
    for (int s = 0; s < SetupSlotCount; ++s) GameSetup.seats[s] = {0, static_cast<int16_t>(s + 1)};
    peers_[0]->Send(Bytes(NetRequestMessage{NET_REQUEST, REQ_COLOR, 1, 5}));
    peers_[0]->Send(Bytes(NetRequestMessage{NET_REQUEST, REQ_NATION, 2, 1}));  // not its slot
    peers_[0]->Send(Bytes(NetRequestMessage{NET_REQUEST, REQ_ALLY, 1, 2}));
    DrainLobby();
    EXPECT_EQ(GameSetup.seats[1].colour, 5);
    EXPECT_EQ(GameSetup.seats[4].colour, 2);  // the colour's holder takes the old one
    EXPECT_EQ(GameSetup.seats[2].nation, 0);
    EXPECT_EQ(GetAllyBit(1, 2), 1);
    EXPECT_EQ(GetAllyBit(2, 1), 1);
    EXPECT_EQ(GameSetup.humanCount, 3);
    EXPECT_GE(hub_.SentOfType(Net.MultiSession.ownId, NET_SETUP), 3);
}

TEST_F(NetHandlers, ALobbyChatLineNamesItsSenderAndTheBeatsBeforeTheGameAreKept) {
    Open(false);
    DrainLobby();
    const std::string text = std::string(325, 'b') + "\xB0\xA1";  // the longest a message carries
    peers_[0]->Send(Chat(text));
    peers_[0]->Send(Beat(5));
    const std::vector<std::string> lines = DrainLobby();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "peer0> " + text);
    ASSERT_EQ(Net.lobbyHeld.size(), 1u);
    for (int s = 0; s < SetupSlotCount; ++s) GameSetup.seats[s] = {0, static_cast<int16_t>(s + 1)};
    NetGame = 1;
    StartNetQueues();
    EXPECT_TRUE(Net.lobbyHeld.empty());
    ASSERT_EQ(Net.PlayerMsgQueue.size(), 1u);
    ProcessNetMessages();
    EXPECT_EQ(Net.PeerFrame[1], 5u);  // player 2's first beat
}

TEST_F(NetHandlers, BeatsAreTakenInOrderFromTheFirstOnAndAResentOneOnlyOnce) {
    StartGame();  // peers are players 2 and 3: first beats 5 and 4
    struct Case {
        uint32_t frame;
        int type;
        uint32_t want;
    };
    for (auto [frame, type, want] : std::to_array<Case>({
             {12, NET_FRAME, 0},         // not the first beat: dropped
             {5, NET_FRAME, 5},          // the first
             {19, NET_FRAME, 5},         // out of order
             {12, NET_FRAME, 12},        // in order
             {5, NET_FRAME_AGAIN, 12},   // seen already
             {19, NET_FRAME_AGAIN, 19},  // a resend taken as the beat
         })) {
        peers_[0]->Send(Beat(frame, type));
        DrainGame();
        EXPECT_EQ(Net.PeerFrame[1], want) << frame << " " << type;
    }
}

TEST_F(NetHandlers, ABadCommandIsStillTheSendersBeatButRunsNothing) {
    StartGame();
    std::vector<uint8_t> bad = Command(4, 99);  // off the map
    peers_[1]->Send(bad);
    DrainGame();
    EXPECT_EQ(Net.PeerFrame[2], 4u);
    EXPECT_EQ(Scheduled(2), 0);
    peers_[1]->Send(Command(11, 7));
    DrainGame();
    EXPECT_EQ(Net.PeerFrame[2], 11u);
    ASSERT_EQ(Scheduled(2), 1);
    EXPECT_EQ(World.CommandSchedule[2][0].frame, 24u);
    EXPECT_EQ(World.CommandSchedule[2][0].x, 7);
}

TEST_F(NetHandlers, ALeaversQueuedBeatsAreTakenBeforeItsSlotIsFreed) {
    StartGame();
    peers_[0]->Send(Command(5, 1));
    peers_[0]->Send(Beat(12));
    peers_[0]->Close();
    DrainGame();
    EXPECT_EQ(Net.PeerFrame[1], 12u);
    EXPECT_EQ(Scheduled(1), 1);
    EXPECT_EQ(GameSetup.dpid[1], 0);
    EXPECT_NE(std::string_view(StatusLine.text.data()).find("peer0"), std::string_view::npos);
}

TEST_F(NetHandlers, AnAlliesOnlyLineReachesOnlyAllies) {
    StartGame();
    for (int p = 1; p <= 3; ++p) {
        Stage.players[p].ownBit = 1 << p;
        Stage.players[p].allyMask = Stage.players[p].ownBit;
    }
    Stage.players[3].allyMask |= 1 << 1;  // player 3 counts us as an ally
    peers_[0]->Send(Chat("/attack"));
    DrainGame();
    EXPECT_EQ(StatusLine.framesLeft, 0);
    peers_[1]->Send(Chat("/attack"));
    DrainGame();
    EXPECT_STREQ(StatusLine.text.data(), "peer1> /attack");
}

TEST_F(NetHandlers, ALostSessionEndsTheNetworkGameAndNothingMoreIsSent) {
    StartGame();
    const int32_t own = Net.MultiSession.ownId;
    QueueSystemMessage(os::MakeSessionEvent(os::SessionEvent::SessionLost, 0).bytes);
    ProcessNetMessages();
    EXPECT_EQ(NetGame, 0);
    EXPECT_FALSE(SessionOpen());
    for (int i = 0; i < 3; ++i) SendNetMessage(Beat(7));
    EXPECT_EQ(hub_.SentOfType(own, NET_FRAME), 0);
    ASSERT_EQ(boxes_.Boxes().size(), 1u);  // said once, in the log
    EXPECT_EQ(boxes_.Boxes()[0].text, "Session Lost");
}

TEST_F(NetHandlers, APeerSendingPastItsShareIsLetGoAndTheOthersBeatsStillCome) {
    StartGame();  // peers are players 2 and 3: first beats 5 and 4
    for (int i = 0; i < 3 * PlayerMsgShare; ++i) peers_[0]->Send(Chat("wave"));
    peers_[1]->Send(Beat(4));
    ReceiveNetMessages();
    EXPECT_TRUE(Net.dropLogged.test(static_cast<size_t>(NetDrop::Flood)));
    EXPECT_FALSE(Net.dropLogged.test(static_cast<size_t>(NetDrop::QueueFull)));
    DrainGame();
    EXPECT_EQ(Net.PeerFrame[2], 4u);
    // Let go as a lost one: its slot freed, its leaving shown, nothing more
    // taken from it.
    EXPECT_EQ(GameSetup.dpid[1], 0);
    EXPECT_NE(std::string_view(StatusLine.text.data()).find("peer0"), std::string_view::npos);
    peers_[0]->Send(Beat(5));
    DrainGame();
    EXPECT_EQ(Net.PeerFrame[1], 0u);
}

TEST_F(NetHandlers, ResendsOfABeatStillWaitingAreThatBeatOnce) {
    StartGame();
    peers_[0]->Send(Beat(5));
    for (int i = 0; i < 3 * PlayerMsgShare; ++i) peers_[0]->Send(Beat(5, NET_FRAME_AGAIN));
    ReceiveNetMessages();
    EXPECT_EQ(Net.PlayerMsgQueue.size(), 1u);
    EXPECT_FALSE(Net.dropLogged.test(static_cast<size_t>(NetDrop::Flood)));
    EXPECT_NE(GameSetup.dpid[1], 0);
}

// A line comes after the sayer's last beat and before its next, which every
// machine needs before it runs the 13th frame after that beat.
TEST_F(NetHandlers, EveryMachineRevealsTheMapOnThe13thFrameAfterTheSayersLastBeat) {
    StartGame();  // this machine is player 1 (beats 6, 13, ...), peer0 player 2 (5, 12, ...)
    const int corner = CellIndex(0, 0);
    ASSERT_NE(World.FogMap[1][corner], 0);
    // Said before the sayer's first beat, by a peer or by this machine: a
    // peer still on the set-up screen would take it for talk, so nobody
    // reveals.
    peers_[0]->Send(Chat("Ring no bells."));
    DrainGame();
    RequestMapReveal();
    EXPECT_TRUE(Net.revealFrames.empty());
    peers_[0]->Send(Beat(5));
    peers_[0]->Send(Chat("Ring no bells."));
    DrainGame();
    World.frame = 6;
    SendNetMessage(Beat(0));  // this machine's first beat
    RequestMapReveal();
    EXPECT_EQ(Net.revealFrames, (std::set<uint32_t>{18, 19}));
    World.frame = 17;
    TakeDueReveal();
    EXPECT_NE(World.FogMap[1][corner], 0);
    World.frame = 18;
    TakeDueReveal();
    EXPECT_EQ(World.FogMap[1][corner], 0);
    EXPECT_EQ(Net.revealFrames, std::set<uint32_t>{19});
}

TEST_F(NetHandlers, ALineFromAPeerWhoseGameRunsIsKeptForTheGameAfterItsBeats) {
    Open(false);
    DrainLobby();
    peers_[0]->Send(Chat("hello"));  // talk on the set-up screen
    peers_[0]->Send(Beat(5));        // its game has started
    peers_[0]->Send(Chat("Ring no bells."));
    const std::vector<std::string> lines = DrainLobby();
    EXPECT_EQ(lines, std::vector<std::string>{"peer0> hello"});
    ASSERT_EQ(Net.lobbyHeld.size(), 2u);
    for (int s = 0; s < SetupSlotCount; ++s) GameSetup.seats[s] = {0, static_cast<int16_t>(s + 1)};
    NetGame = 1;
    StartNetQueues();
    DrainGame();
    EXPECT_EQ(Net.PeerFrame[1], 5u);
    EXPECT_EQ(Net.revealFrames, std::set<uint32_t>{18});
}

}  // namespace
