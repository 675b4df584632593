// A player's commands on their road: queued, taken on the player's beat with its voice, scheduled, stacked and run.
#include "net/command_queue.h"

#include <algorithm>
#include <cstdio>

#include "net/lockstep.h"
#include "net/map_reveal.h"
#include "net/net_state.h"
#include "os/message_box.h"
#include "platform/sound.h"
#include "world/map/map_layers.h"
#include "world/objects/char_table.h"
#include "world/objects/order_codes.h"
#include "world/objects/orders.h"
#include "world/record/game_setup.h"
#include "world/record/net_game.h"
#include "world/record/status_line.h"

namespace {

// The counts are words of the world record, which a saved game brings: they
// are held to the arrays before they are used.
int32_t& QueueCount() {
    // The clamped value is written back, so a bad count is repaired in the record itself, and the
    // returned reference lets callers change the stored count directly.
    World.commandQueueCount = std::clamp(World.commandQueueCount, 0, CommandQueueCapacity);
    return World.commandQueueCount;
}

// The ids a record lists that the player may command: in use, alive and its
// own. A record from a peer can name anything.
template <typename Visit>
void ForOwnObjects(const CommandRecord& record, int player, bool firstOnly, Visit visit) {
    // An id listed twice is visited twice, and an id that fails the owner test is skipped without
    // ending the walk.
    const int count = std::clamp<int>(record.count, 0, CommandRecordIds);
    for (int i = 0; i < count; ++i) {
        const int id = record.ids[i];
        const _Char* object = CharAt(id);
        if (object != nullptr && object->owner == player) visit(id);
        // The walk stops after ids[0] whether or not it passed the test above. When that first
        // object belongs to another player the command does nothing, even if a later id would
        // qualify.
        if (firstOnly) return;
    }
}

// Codes that name no cell and go to the first listed object alone. A code added here also needs
// its case in SetCodeOnly, which otherwise returns 0 without calling a setter. Train orders have
// the same reach but are recognised separately by IsTrainOrder.
bool IsOneObjectCode(int code) {
    switch (code) {
        case ORDER_MINEPATTERN1:
        case ORDER_MINEPATTERN2:
        case ORDER_MINEPATTERN3:
        case ORDER_SELL:
        case ORDER_CONCEAL:
        case ORDER_BUILD_MENU1:
        case ORDER_BUILD_MENU2:
        case ORDER_MASSHEAL:
        case ORDER_MINEDETECT: return true;
        default: return false;
    }
}

// The setter of a command that names only its objects.
int SetCodeOnly(int id, int code) {
    switch (code) {
        case ORDER_STOP: SetOrderStop(id, SRC_COMMAND); return 1;
        case ORDER_CANCEL: return SetOrderCancel(id, SRC_COMMAND);
        case ORDER_REPAIR: return SetOrderRepair(id, SRC_COMMAND);
        case ORDER_RIDEOUT: return SetOrderRideOut(id, SRC_COMMAND);
        case ORDER_MINEPATTERN1: return SetOrderMinePattern1(id, SRC_COMMAND);
        case ORDER_MINEPATTERN2: return SetOrderMinePattern2(id, SRC_COMMAND);
        case ORDER_MINEPATTERN3: return SetOrderMinePattern3(id, SRC_COMMAND);
        case ORDER_SELL: return SetOrderSell(id, SRC_COMMAND);
        case ORDER_CONCEAL: return SetOrderConceal(id, SRC_COMMAND);
        case ORDER_BUILD_MENU1: return SetOrderBuildMenu1(id, SRC_COMMAND);
        case ORDER_BUILD_MENU2: return SetOrderBuildMenu2(id, SRC_COMMAND);
        case ORDER_MASSHEAL: return SetOrderMassHeal(id, SRC_COMMAND);
        case ORDER_MINEDETECT: return SetOrderMineDetect(id, SRC_COMMAND);
        // Train codes share one setter, which is handed the code itself to tell them apart.
        default: return IsTrainOrder(code) ? SetOrderTrain(id, code, SRC_COMMAND) : 0;
    }
}

// The setter of a command that names a cell.
int SetAtCell(int id, int code, int x, int y) {
    switch (code) {
        case ORDER_MOVE: return SetOrderMove(id, x, y, SRC_COMMAND);
        case ORDER_ATTACK: return SetOrderAttack(id, x, y, SRC_COMMAND);
        case ORDER_HARVEST: return SetOrderHarvest(id, x, y, SRC_COMMAND);
        case ORDER_CONQUER: return SetOrderConquer(id, x, y, SRC_COMMAND);
        case ORDER_HEAL_AT: return SetOrderHealAt(id, x, y, SRC_COMMAND);
        case ORDER_NUCLEAR: return SetOrderNuclear(id, x, y, SRC_COMMAND);
        case ORDER_THUNDER: return SetOrderThunder(id, x, y, SRC_COMMAND);
        case ORDER_EARTH: return SetOrderEarth(id, x, y, SRC_COMMAND);
        case ORDER_TRANSFORM: return SetOrderTransform(id, x, y, SRC_COMMAND);
        case ORDER_BETRAY: return SetOrderBetray(id, x, y, SRC_COMMAND);
        default: return IsBuildOrder(code) ? SetOrderBuild(id, code, x, y, SRC_COMMAND) : 0;
    }
}

}  // namespace

// A full queue drops the record and returns 10, the same value the tenth accepted record gives.
int QueueCommand(const CommandRecord& record) {
    int32_t& count = QueueCount();
    if (count >= CommandQueueCapacity) return count;
    World.CommandQueue[count] = record;
    // The frame stays 0 while the record waits, whatever the caller put there; CommandTakeBeat
    // stamps the real one on its copy.
    World.CommandQueue[count].frame = 0;
    return ++count;
}

void DequeueCommand() {
    int32_t& count = QueueCount();
    if (count == 0) return;
    // Moves the waiting records one place down, keeping their order. With 3 waiting, entries 1 and
    // 2 land on 0 and 1, then entry 2 is blanked and the count becomes 2. With 1 waiting the
    // copied range is empty.
    std::copy(World.CommandQueue + 1, World.CommandQueue + count, World.CommandQueue);
    World.CommandQueue[--count] = CommandRecord{};
}

int32_t CommandVoice(int code) {
    switch (code) {
        case ORDER_STOP: return EF_VOICE_STOP;
        case ORDER_CANCEL: return EF_VOICE_CANCEL;
        case ORDER_MOVE: return EF_VOICE_MOVE;
        case ORDER_ATTACK:
        case ORDER_ATTACK_OBJECT: return EF_VOICE_ATTACK;
        case ORDER_HEAL:
        case ORDER_HEAL_AT: return EF_VOICE_HEAL;
        case ORDER_HARVEST: return EF_VOICE_HARVEST;
        case ORDER_REPAIR: return EF_VOICE_REPAIR;
        case ORDER_SELL: return EF_VOICE_SELL;
        case ORDER_CONQUER: return EF_VOICE_CONQUER;
        case ORDER_RIDEOUT: return EF_VOICE_RIDEOUT;
        case ORDER_MASSHEAL: return EF_VOICE_MASSHEAL;
        case ORDER_THUNDER: return EF_VOICE_THUNDER;
        case ORDER_EARTH: return EF_VOICE_EARTH;
        case ORDER_BETRAY: return EF_VOICE_BETRAY;
        case ORDER_MINEDETECT: return EF_VOICE_MINEDETECT;
        case ORDER_NUCLEAR: return EF_VOICE_NUCLEAR;
        case ORDER_RALLY: return EF_VOICE_TRAINSPOT;
        default: break;
    }
    // Build and train codes are tested by predicate after the single codes. A code that matches
    // none of these has no voice and gives 0, which CommandTakeBeat takes as silence.
    if (IsBuildOrder(code)) return EF_VOICE_BUILD;
    if (!IsTrainOrder(code)) return 0;
    // People are trained; machines, ships and aircraft are made.
    switch (TrainOrderKind(code)) {
        case KIND_FARMER:
        case KIND_ARCHER:
        case KIND_GUNNER:
        case KIND_HORSEMAN:
        case KIND_WARBUDA:
        case KIND_BULLCART:
        case KIND_FOOTMAN:
        case KIND_CONQUEROR:
        case KIND_MINELAYER:
        case KIND_HEALBUDA: return EF_VOICE_TRAIN;
        case KIND_NUCLEARBOMBER: return 0;
        default: return EF_VOICE_MAKE;
    }
}

void CommandTakeBeat() {
    // Cleared on each call, so that a command taken on an earlier beat is not sent or run again by
    // the later steps of this frame.
    World.sentCommandFlag = 0;
    // Adding the player number spreads the players' beats over different frames: player 2 has its
    // beat on frames 5, 12 and 19, player 3 on 4, 11 and 18. The lockstep uses the same sum to
    // decide when to send a plain frame message, so the two must change together.
    const bool beat = (static_cast<uint32_t>(World.localPlayer) + World.frame) % CommandBeat == 0;
    if (!beat || QueueCount() == 0) return;
    World.sentCommandFlag = 1;
    World.SentCommand = World.CommandQueue[0];
    // Taken on frame 5, a command is stamped 18. The stamp matters to the schedule of a network
    // game; without a network CommandTick runs the record at once.
    World.SentCommand.frame = World.frame + CommandDelay;
    // The voice plays when the command is taken, so the player hears it without waiting for the
    // delay to pass.
    if (const int32_t voice = CommandVoice(World.SentCommand.code)) PlayEffect(voice, SoundVolume, 0, 0);
    DequeueCommand();
}

void TakeAllDueCommands() {
    // Slots are pushed in rising order and the stack gives back the newest record first, so within
    // a frame the commands of higher slots run before those of lower ones.
    for (int slot = 0; slot < SetupSlotCount; ++slot) TakeDueCommands(slot);
    TakeDueReveal();
}

void RunStackedCommands() {
    while (true) {
        // The entry PopCommand takes is the one below the next index.
        const int index = (std::clamp(World.commandStackNext, 0, CommandStackCapacity - 1) + CommandStackCapacity - 1) %
                          CommandStackCapacity;
        // Read before the pop, because PopCommand moves the next index and hands back the record
        // without its player. With next at 3 the index is 2, and with next at 0 it wraps to 49. On
        // an empty stack the value read is simply not used.
        const int player = Net.commandStackPlayer[static_cast<size_t>(index)];
        if (!PopCommand(World.currentCommand)) return;
        // ExecuteCommand clears this flag, so it has to be set again for each popped record.
        World.executing = 1;
        ExecuteCommand(player);
    }
}

void CommandTick() {
    // The beat comes first because SyncFrame looks at sentCommandFlag to schedule the command here
    // and send it to the peers. SyncFrame in turn comes before the due commands are taken, so that
    // messages received during its wait can still count for this frame.
    CommandTakeBeat();
    if (NetGame == 1) {
        SyncFrame();
        TakeAllDueCommands();
    } else if (World.sentCommandFlag == 1) {
        // A game without network runs the command in the frame it is taken.
        PushCommand(World.SentCommand);
    }
    RunStackedCommands();
}

int ScheduleCommand(int slot, const CommandRecord& record) {
    if (slot < 0 || slot >= SetupSlotCount) return 0;
    // Frame 0 marks a free entry, so a record must arrive already stamped or its place would still
    // look free. Gaps are reused, so the order in a row need not be the order of arrival.
    for (CommandRecord& entry : World.CommandSchedule[slot])
        if (entry.frame == 0) {
            entry = record;
            return 1;
        }
    char caption[16];
    std::snprintf(caption, sizeof caption, "%d", slot);
    os::MessageBox("저장할 공간이 없습니다.", caption);
    return 0;
}

void TakeDueCommands(int slot) {
    // On frame 0 nothing can be due, since that number stands for an empty entry.
    if (World.frame == 0 || slot < 0 || slot >= SetupSlotCount) return;
    for (CommandRecord& entry : World.CommandSchedule[slot]) {
        // Empty entries and those for later frames stay as they are.
        if (entry.frame == 0 || entry.frame > World.frame) continue;
        if (entry.frame == World.frame) {
            // A slot's commands move the objects of the player it seats.
            PushCommand(entry, NetGame == 1 ? GameSetup.seats[slot].colour : World.localPlayer);
            // The observer hears of the command as it goes onto the stack, before its orders are
            // given.
            if (Net.onCommandRun) Net.onCommandRun(slot, entry);
        } else {
            char text[128];
            // A command whose frame has passed is reported and dropped, because running it now
            // would put it on a different frame than on the other machines. On frame 120 a record
            // for 118 shows a difference of 2, followed by the frames noted for slots 0 and 1.
            std::snprintf(text, sizeof text, "내 프레임:%u 명령프레임:%u 차:%d 0:%u 1:%u", World.frame, entry.frame,
                          static_cast<int>(World.frame - entry.frame), Net.PeerFrame[0], Net.PeerFrame[1]);
            SetStatusLine(0, text);
        }
        // Blanking sets the frame to 0 and so frees the entry. It follows the push, which needs
        // the record's contents.
        entry = CommandRecord{};
    }
}

int PushCommand(const CommandRecord& record, int player) {
    World.commandStackCount = std::clamp(World.commandStackCount, 0, CommandStackCapacity);
    World.commandStackNext = std::clamp(World.commandStackNext, 0, CommandStackCapacity - 1);
    // A full stack refuses the record, so the wrapping index cannot overwrite one that still
    // waits.
    if (World.commandStackCount >= CommandStackCapacity) return 0;
    World.CommandStack[World.commandStackNext] = record;
    // The player is kept beside the stack at the same index as the record. A negative player is
    // resolved to the local one now, at the push.
    Net.commandStackPlayer[static_cast<size_t>(World.commandStackNext)] = player < 0 ? World.localPlayer : player;
    ++World.commandStackCount;
    World.commandStackNext = (World.commandStackNext + 1) % CommandStackCapacity;
    return 1;
}

int PopCommand(CommandRecord& out) {
    World.commandStackCount = std::clamp(World.commandStackCount, 0, CommandStackCapacity);
    World.commandStackNext = std::clamp(World.commandStackNext, 0, CommandStackCapacity - 1);
    if (World.commandStackCount == 0) return 0;
    // The next index points at the place to be written, so the newest record lies one below it:
    // after pushes into 0 and 1, next is 2 and the pop returns entry 1. When the stack is empty
    // `out` keeps its old contents.
    World.commandStackNext = (World.commandStackNext + CommandStackCapacity - 1) % CommandStackCapacity;
    --World.commandStackCount;
    out = World.CommandStack[World.commandStackNext];
    return 1;
}

int ExecuteCommand(int player) {
    // One setting of the flag allows one run. The result is 1 whether or not anything ran, and the
    // setters' own results are not passed on.
    if (World.executing != 1) return 1;
    World.executing = 0;
    const CommandRecord& c = World.currentCommand;
    const int code = c.code;
    const int x = c.x, y = c.y;
    switch (code) {
        case ORDER_STOP:
        case ORDER_CANCEL:
        case ORDER_REPAIR:
        case ORDER_RIDEOUT: ForOwnObjects(c, player, false, [code](int id) { SetCodeOnly(id, code); }); break;
        case ORDER_MOVE:
        case ORDER_ATTACK:
        case ORDER_HARVEST:
        case ORDER_CONQUER:
        case ORDER_HEAL_AT:
        case ORDER_NUCLEAR: ForOwnObjects(c, player, false, [&](int id) { SetAtCell(id, code, x, y); }); break;
        case ORDER_ATTACK_OBJECT:
            // Here x carries the id of the target object, not a column, and y is not used;
            // ORDER_HEAL below reads x the same way.
            ForOwnObjects(c, player, false, [x](int id) { SetOrderAttackObject(id, x, SRC_COMMAND); });
            break;
        case ORDER_HEAL: ForOwnObjects(c, player, false, [x](int id) { SetOrderHeal(id, x, SRC_COMMAND); }); break;
        case ORDER_RALLY:
            // A rally point on the building itself clears it.
            ForOwnObjects(c, player, false, [x, y](int id) {
                // The cell is compared with each listed object in turn, so one record can clear
                // the rally point of the building standing there and set that of the others.
                if (GetGroundChar(x, y) == id && IsCharAlive(id))
                    SetOrderRallyReset(id, SRC_COMMAND);
                else
                    SetOrderRally(id, x, y, SRC_COMMAND);
            });
            break;
        case ORDER_THUNDER:
        case ORDER_EARTH:
        case ORDER_TRANSFORM:
        // These name a cell but go to the first listed object alone, unlike the cell orders above,
        // which reach the whole group.
        case ORDER_BETRAY: ForOwnObjects(c, player, true, [&](int id) { SetAtCell(id, code, x, y); }); break;
        default:
            // Both branches reach the first listed object alone: training needs no cell, while
            // building passes the site on. A code that fits neither is ignored.
            if (IsOneObjectCode(code) || IsTrainOrder(code))
                ForOwnObjects(c, player, true, [code](int id) { SetCodeOnly(id, code); });
            else if (IsBuildOrder(code))
                ForOwnObjects(c, player, true, [&](int id) { SetAtCell(id, code, x, y); });
            break;
    }
    return 1;
}
