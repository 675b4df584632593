// Several machines of one network game in one process, over the fake
// session: each machine keeps its own lockstep state (the world's command
// records, the set-up, the session's state), swapped in while it runs. The
// digest of a frame is what the frame runs: every record taken from the
// schedule, in stack order, with the player it commands.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <random>
#include <vector>

#include "net/command_queue.h"
#include "net/lockstep.h"
#include "net/multi_session.h"
#include "net/net_messages.h"
#include "net/net_state.h"
#include "os/clock.h"
#include "os/message_box.h"
#include "platform/text_table.h"
#include "tests/support/fake_session.h"
#include "world/objects/order_codes.h"
#include "world/record/game_setup.h"
#include "world/record/map_size.h"
#include "world/record/net_game.h"
#include "world/record/record_io.h"
#include "world/record/record_state.h"
#include "world/record/status_line.h"
#include "world/record/world.h"

namespace {

using testing_support::FakeHub;

// The words of the world record the lockstep reads and writes.
struct LockstepWords {
    uint32_t frame = 0;
    int32_t localPlayer = 0;
    CommandRecord queue[10]{};
    int32_t queueCount = 0;
    int32_t sentFlag = 0;
    CommandRecord sent{};
    CommandRecord schedule[8][50]{};
    CommandRecord stack[50]{};
    int32_t stackCount = 0;
    int32_t stackNext = 0;
    CommandRecord current{};
    int32_t executing = 0;

    void Exchange() {
        std::swap(frame, World.frame);
        std::swap(localPlayer, World.localPlayer);
        std::swap(queue, World.CommandQueue);
        std::swap(queueCount, World.commandQueueCount);
        std::swap(sentFlag, World.sentCommandFlag);
        std::swap(sent, World.SentCommand);
        std::swap(schedule, World.CommandSchedule);
        std::swap(stack, World.CommandStack);
        std::swap(stackCount, World.commandStackCount);
        std::swap(stackNext, World.commandStackNext);
        std::swap(current, World.currentCommand);
        std::swap(executing, World.executing);
    }
};

class Machine {
  public:
    Machine(std::unique_ptr<os::NetSession> session, const GameSetupRecord& setup, int slot) {
        In();
        BeginMulti(std::move(session));
        GameSetup = setup;
        WorldRecord.ownSlot = slot;
        World.localPlayer = setup.seats[slot].colour;
        NetGame = 1;
        StartNetQueues();
        Out();
    }
    ~Machine() {
        In();
        CloseMulti();
        ResetNetState();
        Out();
    }

    // One step: a new frame starts, or the frame waiting for peers polls
    // once, or it ends.
    void Step(bool giveCommand) {
        In();
        if (!waiting_) {
            ++World.frame;
            if (giveCommand) QueueCommand(Move());
            CommandTakeBeat();
            network_ = NetGame == 1;
            if (network_) SyncFrameStart();
            waiting_ = true;
        }
        if (!(network_ && SyncFrameWaitStep())) {
            waiting_ = false;
            if (network_) {
                SyncFrameFinish();
                TakeAllDueCommands();
            } else if (World.sentCommandFlag == 1) {
                PushCommand(World.SentCommand);
            }
            RecordFrame();
            RunStackedCommands();
        }
        Out();
    }

    uint32_t Frame() const { return words_.frame; }
    bool Waiting() const { return waiting_; }
    bool Networked() const { return netGame_ == 1; }
    const std::vector<uint64_t>& Digests() const { return digests_; }
    int Executed() const { return executed_; }
    const StatusLineState& Status() const { return status_; }

  private:
    CommandRecord Move() {
        CommandRecord r{};
        r.code = ORDER_MOVE;
        r.x = static_cast<int16_t>(World.frame % 40);
        r.y = static_cast<int16_t>(World.localPlayer);
        r.count = 1;
        r.ids[0] = static_cast<int16_t>(World.localPlayer * 10);
        return r;
    }

    void RecordFrame() {
        LogicDigest d;
        d.Add(static_cast<int32_t>(World.frame));
        for (int i = 0; i < World.commandStackCount; ++i) {
            std::array<int32_t, 13> words{};
            std::memcpy(words.data(), &World.CommandStack[i], sizeof(CommandRecord));
            d.Add(words);
            d.Add(Net.commandStackPlayer[static_cast<size_t>(i)]);
            ++executed_;
        }
        digests_.push_back(d.Value());
    }

    void In() { Exchange(); }
    void Out() { Exchange(); }
    void Exchange() {
        words_.Exchange();
        std::swap(setup_, GameSetup);
        std::swap(record_, WorldRecord);
        std::swap(net_, Net);
        std::swap(netGame_, NetGame);
        std::swap(waitTime_, NetWaitTime);
        std::swap(status_, StatusLine);
    }

    LockstepWords words_;
    GameSetupRecord setup_{};
    WorldRecordState record_{};
    NetState net_;
    int netGame_ = 0;
    int32_t waitTime_ = 0;
    StatusLineState status_{};
    bool waiting_ = false;
    bool network_ = false;
    std::vector<uint64_t> digests_;
    int executed_ = 0;
};

class Lockstep : public ::testing::Test {
  protected:
    void SetUp() override {
        saved_ = MapHeader;
        MapHeader = {};
        MapHeader.width = 40;
        MapHeader.height = 30;
    }
    void TearDown() override {
        machines_.clear();
        hub_.reset();
        MapHeader = saved_;
    }

    FakeHub& MakeHub(FakeHub::Faults faults = {}) {
        machines_.clear();
        hub_.emplace(faults);
        return *hub_;
    }

    // Players 1..n in slots 0..n-1; the hub numbers them 1..n as well.
    void Seat(FakeHub& hub, int n) {
        std::vector<std::unique_ptr<os::NetSession>> sessions;
        GameSetupRecord setup{};
        setup.messageType = NET_SETUP;
        for (int s = 0; s < SetupSlotCount; ++s) setup.seats[s] = {0, static_cast<int16_t>(s + 1)};
        for (int i = 0; i < n; ++i) {
            sessions.push_back(hub.Join("p" + std::to_string(i + 1)));
            setup.dpid[i] = sessions.back()->OwnId();
        }
        setup.humanCount = static_cast<int16_t>(n);
        for (int i = 0; i < n; ++i) machines_.push_back(std::make_unique<Machine>(std::move(sessions[i]), setup, i));
    }

    // Steps every machine in turn until each has run `frames` frames; a
    // machine gives a command on a few frames of its own.
    void Run(FakeHub& hub, uint32_t frames, int rounds = 200000) {
        std::minstd_rand pick(7);
        for (int round = 0; round < rounds; ++round) {
            // A machine that is through keeps answering until all are.
            if (std::all_of(machines_.begin(), machines_.end(), [frames](auto& m) { return m->Frame() >= frames; }))
                return;
            for (auto& m : machines_) m->Step(!m->Waiting() && pick() % 5 == 0);
            hub.Step();
            clock_.Advance(5);
        }
    }

    void ExpectSameFrames(uint32_t frames) {
        for (auto& m : machines_) ASSERT_GE(m->Digests().size(), frames);
        for (uint32_t f = 0; f < frames; ++f)
            for (size_t i = 1; i < machines_.size(); ++i)
                ASSERT_EQ(machines_[i]->Digests()[f], machines_[0]->Digests()[f])
                    << "machine " << i << " frame " << f + 1;
    }

    os::FakeClock clock_{500000};
    os::MessageRecorder boxes_;
    std::optional<FakeHub> hub_;
    std::vector<std::unique_ptr<Machine>> machines_;
    TerrainHeader saved_{};
};

TEST_F(Lockstep, MachinesRunTheSameCommandsOnTheSameFrames) {
    for (int n : {2, 4, 7}) {
        FakeHub& hub = MakeHub();
        Seat(hub, n);
        Run(hub, 600);
        ExpectSameFrames(600);
        EXPECT_GT(machines_[0]->Executed(), 20 * n) << n;
        for (auto& m : machines_) EXPECT_TRUE(m->Networked());
    }
}

TEST_F(Lockstep, LostAndLateBeatsComeAgainFromTheResends) {
    FakeHub& hub = MakeHub({.lossPercent = 15, .maxDelaySteps = 4, .fromStep = 60});
    Seat(hub, 4);
    Run(hub, 800);
    ExpectSameFrames(800);
    for (auto& m : machines_) EXPECT_TRUE(m->Networked());
    int resent = 0;
    for (int32_t id = 1; id <= 4; ++id)
        resent += hub.SentOfType(id, NET_FRAME_AGAIN) + hub.SentOfType(id, NET_COMMAND_AGAIN);
    EXPECT_GT(resent, 0);
}

TEST_F(Lockstep, APeerThatLeavesStopsHoldingTheOthersBack) {
    FakeHub& hub = MakeHub();
    Seat(hub, 3);
    Run(hub, 100);
    hub.Leave(3);
    machines_.pop_back();
    Run(hub, 400);
    ExpectSameFrames(400);
    for (auto& m : machines_) EXPECT_TRUE(m->Networked());
}

// A peer that never sends holds this machine at frame 13; its first beats
// go out again every 600 ms like any others, and after a minute the machine
// leaves and plays on alone.
TEST_F(Lockstep, ASilentPeerFromTheStartIsSentTheFirstBeatsAgainAndGivenUpAfterAMinute) {
    FakeHub& hub = MakeHub();
    Seat(hub, 2);
    hub.Silence(2);
    Machine& m = *machines_[0];
    const uint32_t start = clock_.Now();
    while (!m.Waiting()) m.Step(false);
    EXPECT_EQ(m.Frame(), 13u);
    EXPECT_LT(clock_.Now() - start, 100u);  // twelve frames ran without a wait
    while (m.Waiting() && clock_.Now() - start < 70000) m.Step(false);
    EXPECT_FALSE(m.Networked());
    EXPECT_GT(clock_.Now() - start, GiveUpMs);
    EXPECT_LT(clock_.Now() - start, GiveUpMs + 100);
    // Player 1's one beat so far, of frame 6, a hundred times over.
    const int rounds = static_cast<int>(GiveUpMs / (ResendIntervalMs + 1));
    EXPECT_GE(hub.SentOfType(1, NET_FRAME_AGAIN), rounds - 1);
    EXPECT_LE(hub.SentOfType(1, NET_FRAME_AGAIN), rounds + 1);
    EXPECT_EQ(FieldText(m.Status().text), TextCell(35040, 64));
}

TEST_F(Lockstep, APeerThatFallsSilentLaterIsSentTheLastBeatsEvery600Ms) {
    FakeHub& hub = MakeHub();
    Seat(hub, 2);
    Run(hub, 60);
    hub.Silence(2);
    Machine& m = *machines_[0];
    const int before = hub.SentOfType(1, NET_FRAME_AGAIN) + hub.SentOfType(1, NET_COMMAND_AGAIN);
    const uint32_t start = clock_.Now();
    while (!m.Waiting()) m.Step(false);
    while (m.Waiting()) m.Step(false);
    EXPECT_FALSE(m.Networked());
    const int resent = hub.SentOfType(1, NET_FRAME_AGAIN) + hub.SentOfType(1, NET_COMMAND_AGAIN) - before;
    // About 100 rounds of resends of the whole window (four beats).
    const int rounds = static_cast<int>((clock_.Now() - start) / (ResendIntervalMs + 1));
    EXPECT_GE(resent, (rounds - 1) * ResendWindowCapacity);
    EXPECT_LE(resent, (rounds + 1) * ResendWindowCapacity);
}

}  // namespace
