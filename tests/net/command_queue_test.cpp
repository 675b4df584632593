/*
 * Checks the path a player's command takes until it becomes a pending order on the objects it
 * lists. Commands wait in a queue that gives up one on each of the player's beats, while records
 * meant for a later frame wait in a schedule and move to a stack when due. The tests share the
 * World globals with the code they call, so they set the frame, the current record and the
 * executing flag by hand first. Results are read back from World, from the objects' order fields,
 * or from the sound and message box records.
 */
#include "net/command_queue.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "os/message_box.h"
#include "platform/sound.h"
#include "tests/support/test_kinds.h"
#include "world/map/map_layers.h"
#include "world/objects/char_table.h"
#include "world/objects/order_codes.h"
#include "world/record/status_line.h"

namespace {

using testing_support::MakeTestChar;
using testing_support::TestCharAt;

// Builds a record with every other field zero, its frame included, so tests of the schedule set
// the frame themselves. The count starts at zero and doubles as the write index, so the list must
// fit the record's id array.
CommandRecord Command(int code, int x, int y, std::initializer_list<int> ids) {
    CommandRecord r{};
    r.code = static_cast<int16_t>(code);
    r.x = static_cast<int16_t>(x);
    r.y = static_cast<int16_t>(y);
    for (int id : ids) r.ids[r.count++] = static_cast<int16_t>(id);
    return r;
}

// Two farmers and a headquarters belong to player 1, who is the local player; the enemy farmer
// belongs to player 2, so that a test can tell ownership from mere existence.
class CommandRoad : public testing_support::CharFixture {
  protected:
    void SetUp() override {
        CharFixture::SetUp();
        World.localPlayer = 1;
        farmer = MakeTestChar(KIND_FARMER, 3, 3, 1, CF_UNIT);
        other = MakeTestChar(KIND_FARMER, 4, 3, 1, CF_UNIT);
        enemy = MakeTestChar(KIND_FARMER, 9, 9, 2, CF_UNIT);
        hq = MakeTestChar(KIND_HQ, 12, 5, 1, CF_BUILDING | CF_PRODUCER);
        // The rally test aims at this same cell to name the building itself as the target.
        SetGroundChar(hq, 12, 5);
    }
    int farmer = 0, other = 0, enemy = 0, hq = 0;
};

TEST_F(CommandRoad, ThePlayersBeatTakesOneCommandEverySevenFramesAndRunsItThen) {
    World.frame = 1;
    // The return value is the new queue length: x of 5, 6 and 7 gives 1, 2 and 3.
    for (int x : {5, 6, 7}) EXPECT_EQ(QueueCommand(Command(ORDER_MOVE, x, 2, {farmer})), x - 4);
    std::vector<int32_t> voices;
    std::vector<uint32_t> taken;
    // The loop runs frames 2 to 25, long enough for beats on 6, 13 and 20 but short of the next
    // one on 27.
    while (World.frame < 25) {
        ++World.frame;
        SoundRequests = {};
        // With the order cleared before the tick, a nonzero order afterwards proves that a command
        // ran on this very frame.
        TestCharAt(farmer).order = 0;
        CommandTick();
        if (TestCharAt(farmer).order == 0) continue;
        taken.push_back(World.frame);
        EXPECT_EQ(World.SentCommand.frame, World.frame + CommandDelay);
        voices.push_back(SoundRequests.count ? SoundRequests.items[0].event : 0);
        // The queue is first in, first out: taken already counts this frame, so the first beat
        // must show x 5 and the third x 7.
        EXPECT_EQ(TestCharAt(farmer).orderX, 5 + static_cast<int>(taken.size()) - 1);
        EXPECT_EQ(TestCharAt(farmer).orderSource, SRC_COMMAND);
    }
    EXPECT_EQ(taken, (std::vector<uint32_t>{6, 13, 20}));
    EXPECT_EQ(voices, (std::vector<int32_t>{EF_VOICE_MOVE, EF_VOICE_MOVE, EF_VOICE_MOVE}));
    EXPECT_EQ(World.commandQueueCount, 0);
}

TEST_F(CommandRoad, AnEleventhCommandIsDropped) {
    for (int i = 0; i < 10; ++i) ASSERT_EQ(QueueCommand(Command(ORDER_MOVE, i, 0, {farmer})), i + 1);
    // A full queue answers with its unchanged length of 10, and its last entry keeps x 9 instead
    // of the stop command's 0.
    EXPECT_EQ(QueueCommand(Command(ORDER_STOP, 0, 0, {farmer})), 10);
    EXPECT_EQ(World.CommandQueue[9].x, 9);
}

TEST_F(CommandRoad, ARecordMovesOnlyThePlayersOwnLivingObjects) {
    World.frame = 6;
    // The refused ids stand before and between the farmers, so a loop that stopped at the first
    // bad id, instead of skipping it, would leave a farmer without its order.
    World.currentCommand = Command(ORDER_MOVE, 8, 8, {enemy, farmer, 0, 600, -4, other});
    World.executing = 1;
    ExecuteCommand(1);
    EXPECT_EQ(TestCharAt(enemy).order, 0);
    EXPECT_EQ(TestCharAt(farmer).order, ORDER_MOVE);
    EXPECT_EQ(TestCharAt(other).order, ORDER_MOVE);
    EXPECT_EQ(World.executing, 0);
    // Not while the flag is clear, and a count beyond the record is held to it.
    TestCharAt(farmer).order = 0;
    World.currentCommand.count = 30000;
    ExecuteCommand(1);
    EXPECT_EQ(TestCharAt(farmer).order, 0);
    // The same oversized count now runs, which shows that the call above did nothing because of
    // the flag and not because of the count.
    World.executing = 1;
    ExecuteCommand(1);
    EXPECT_EQ(TestCharAt(farmer).order, ORDER_MOVE);
}

TEST_F(CommandRoad, EachCodeReachesItsSetterForAllOrTheFirstListedObject) {
    struct Case {
        int code;
        bool all;        // every listed object, else only the first
        int32_t orderX;  // what the pending order holds, -1: not looked at
    };
    for (const Case& c : {
             Case{ORDER_STOP, true, -1},
             Case{ORDER_ATTACK, true, 7},
             Case{ORDER_ATTACK_OBJECT, true, 7},
             Case{ORDER_SELL, false, -1},
             Case{ORDER_THUNDER, false, 7},
             Case{ORDER_TRAIN_FARMER, false, -1},
             Case{ORDER_BUILD_BARRACK, false, 7},
             Case{ORDER_HARVEST, true, 7},
         }) {
        // Both orders are cleared for each case, or one left by the case before could pass for a
        // new one.
        for (int id : {farmer, other}) TestCharAt(id).order = 0;
        World.currentCommand = Command(c.code, 7, 2, {farmer, other});
        // A run clears this flag, as the ownership test checks, so it has to be raised again
        // before each call.
        World.executing = 1;
        ExecuteCommand(1);
        EXPECT_EQ(TestCharAt(farmer).order, c.code) << c.code;
        EXPECT_EQ(TestCharAt(other).order, c.all ? c.code : 0) << c.code;
        if (c.orderX >= 0) {
            EXPECT_EQ(TestCharAt(farmer).orderX, c.orderX) << c.code;
        }
    }
    // Panel codes that are no order do nothing.
    for (int code : {int{ORDER_MENU_MAIN}, int{ORDER_DIE}, int{ORDER_HARVEST2}, int{ORDER_GOTO}, 51}) {
        TestCharAt(farmer).order = 0;
        World.currentCommand = Command(code, 7, 2, {farmer});
        World.executing = 1;
        ExecuteCommand(1);
        EXPECT_EQ(TestCharAt(farmer).order, 0) << code;
    }
}

TEST_F(CommandRoad, ARallyPointOnTheBuildingItselfIsCleared) {
    World.currentCommand = Command(ORDER_RALLY, 12, 5, {hq});
    World.executing = 1;
    ExecuteCommand(1);
    EXPECT_EQ(TestCharAt(hq).orderX, -1);
    EXPECT_EQ(TestCharAt(hq).orderY, -1);
    // A cell away from the building is kept as given, so -1 stands for no rally point and not for
    // a failed command.
    World.currentCommand = Command(ORDER_RALLY, 14, 6, {hq});
    World.executing = 1;
    ExecuteCommand(1);
    EXPECT_EQ(TestCharAt(hq).orderX, 14);
}

TEST_F(CommandRoad, TheStackRunsLastInFirstOutAndHoldsFifty) {
    for (int i = 0; i < CommandStackCapacity; ++i) ASSERT_EQ(PushCommand(Command(ORDER_MOVE, i, 0, {})), 1);
    // A push onto the full stack returns 0 and stores nothing, so the first pop below yields the
    // last accepted x and not 99.
    EXPECT_EQ(PushCommand(Command(ORDER_MOVE, 99, 0, {})), 0);
    CommandRecord out{};
    for (int i = CommandStackCapacity - 1; i >= 0; --i) {
        ASSERT_EQ(PopCommand(out), 1);
        EXPECT_EQ(out.x, i);
    }
    EXPECT_EQ(PopCommand(out), 0);
}

TEST_F(CommandRoad, ScheduledRecordsRunOnTheirFrameAndLateOnesAreDropped) {
    World.frame = 30;
    CommandRecord due = Command(ORDER_MOVE, 1, 1, {farmer});
    due.frame = 30;
    CommandRecord late = due;
    late.frame = 28;
    CommandRecord later = due;
    later.frame = 40;
    // The three records fill slots 0 to 2 of row 2 in this order, which the index checks below
    // rely on.
    for (const CommandRecord& r : {due, late, later}) ASSERT_EQ(ScheduleCommand(2, r), 1);
    TakeDueCommands(2);
    EXPECT_EQ(World.commandStackCount, 1);
    // A frame of 0 marks a free slot. The due record was moved to the stack and the late one
    // discarded, and both slots are free again; the record for frame 40 stays.
    EXPECT_EQ(World.CommandSchedule[2][0].frame, 0u);
    EXPECT_EQ(World.CommandSchedule[2][1].frame, 0u);
    EXPECT_EQ(World.CommandSchedule[2][2].frame, 40u);
    EXPECT_GT(StatusLine.framesLeft, 0);  // the late one is reported

    os::MessageRecorder boxes;
    // Row 3 is still empty, so it takes exactly CommandScheduleSlots records. The one after that
    // returns 0 and raises a single message box with the row number as its caption.
    for (int i = 0; i < CommandScheduleSlots - 1; ++i) ASSERT_EQ(ScheduleCommand(3, later), 1);
    ASSERT_EQ(ScheduleCommand(3, later), 1);
    EXPECT_EQ(ScheduleCommand(3, later), 0);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].caption, "3");
}

TEST_F(CommandRoad, EveryCodeHasTheVoiceOfItsKindOfCommand) {
    struct Case {
        int code;
        int32_t voice;
    };
    // The training codes do not share one voice: some have the train voice, others the make voice,
    // and ORDER_TRAIN_NUCLEARBOMBER has none. A voice of 0 means that nothing is said.
    for (const Case& c : {Case{ORDER_STOP, EF_VOICE_STOP}, Case{ORDER_ATTACK_OBJECT, EF_VOICE_ATTACK},
                          Case{ORDER_HEAL_AT, EF_VOICE_HEAL}, Case{ORDER_RALLY, EF_VOICE_TRAINSPOT},
                          Case{ORDER_TRAIN_FARMER, EF_VOICE_TRAIN}, Case{ORDER_TRAIN_HEALBUDA, EF_VOICE_TRAIN},
                          Case{ORDER_TRAIN_TANK, EF_VOICE_MAKE}, Case{ORDER_TRAIN_TORPEDOSHIP, EF_VOICE_MAKE},
                          Case{ORDER_TRAIN_NUCLEARBOMBER, 0}, Case{ORDER_BUILD_MINE, EF_VOICE_BUILD},
                          Case{ORDER_TRANSFORM, 0}, Case{ORDER_MENU_MAIN, 0}})
        EXPECT_EQ(CommandVoice(c.code), c.voice) << c.code;
}

}  // namespace
