// Network messages: any bytes from any peer are either dropped or taken by
// the handlers with every field inside its bounds; nothing crashes and
// nothing outside the set-up, the schedule and the peers' frames changes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>

#include "net/net_message.h"
#include "net/net_messages.h"
#include "net/net_state.h"
#include "world/record/game_setup.h"
#include "world/record/map_size.h"
#include "world/record/world.h"

namespace {

// Runs once per process, so the map, the seats and the two player ids stay in place for each
// input. The ids 1 and 2 fill the first two dpid entries.
void SetUp() {
    World.Reset();
    MapHeader = {};
    MapHeader.width = 40;
    MapHeader.height = 30;
    RebuildMapRows();
    for (int s = 0; s < SetupSlotCount; ++s) GameSetup.seats[s] = {0, static_cast<int16_t>(s + 1)};
    GameSetup.dpid[0] = 1;
    GameSetup.dpid[1] = 2;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = (SetUp(), true);
    (void)ready;
    const std::span<const uint8_t> bytes(data, size);
    const NetFraming framing = CheckNetFraming(bytes);
    if (framing.drop == NetDrop::None) {
        // Accepted framing has to imply the size limits; both ends count as valid.
        if (size < NetMessageMin || size > NetMessageMax) std::abort();
        if (framing.type == NET_SETUP) {
            const auto setup = ReadNetMessage<GameSetupRecord>(bytes);
            if (CheckGameSetup(setup) == nullptr) {
                int colours = 0;
                // Colours 1 to 7 set bits 1 to 7, which is 0xFE; a missing colour or a colour 0
                // gives another value.
                for (const SetupSeat& seat : setup.seats) colours |= 1 << seat.colour;
                if (colours != 0xFE || setup.humanCount < 1 || setup.humanCount + setup.comCount > 7) std::abort();
                if (!std::memchr(setup.mapFile, 0, sizeof setup.mapFile)) std::abort();
            }
        } else if (framing.type == NET_COMMAND || framing.type == NET_COMMAND_AGAIN) {
            const auto m = ReadNetMessage<NetCommandMessage>(bytes);
            if (CheckNetCommand(m) == nullptr && (m.record.count < 0 || m.record.count > 20)) std::abort();
        } else if (framing.type == NET_CHAT) {
            // The comparison is strict: at least one byte of the message must remain after the
            // head and the text.
            if (NetChatText(bytes).size() + NetChatHead >= size) std::abort();
        }
    }
    // Through the game's queue and handlers, from the second player.
    World.frame = 50;
    // The bytes are queued even when the framing was refused above, so the queue and handlers must
    // cope with them themselves. Sender 2 matches dpid[1].
    QueuePlayerMessage(bytes, 2);
    ProcessNetMessages();
    if (Net.PlayerMsgQueue.size() > PlayerMsgCapacity) std::abort();
    // A record with frame 0 is skipped as an empty entry.
    for (const auto& row : World.CommandSchedule)
        for (const CommandRecord& r : row)
            if (r.frame != 0 && (r.count < 0 || r.count > 20 || r.code < 1 || r.code > 76)) std::abort();
    // SetUp doesn't run again, so commands and peer frames left here would leak into the next
    // input and make a failure depend on the inputs before it.
    for (auto& row : World.CommandSchedule)
        for (CommandRecord& r : row) r = CommandRecord{};
    Net.PeerFrame.fill(0);
    return 0;
}
