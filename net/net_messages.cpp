// Sending to every peer, the two receive queues, and the handlers of the set-up screen and of a running game.
#include "net/net_messages.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "net/command_queue.h"
#include "net/cp949_text.h"
#include "net/lockstep.h"
#include "net/map_reveal.h"
#include "net/multi_session.h"
#include "net/net_state.h"
#include "os/clock.h"
#include "os/data_file.h"
#include "platform/paths.h"
#include "platform/text_table.h"
#include "world/record/alliance.h"
#include "world/record/game_setup.h"
#include "world/record/net_game.h"
#include "world/record/record_state.h"
#include "world/record/status_line.h"
#include "world/record/world.h"

namespace {

constexpr int LeftTextCell = 34976;
constexpr int MessageCellWidth = 64;
constexpr size_t ChatShownBytes = 511;
// Taken from the session in one poll at most: the rest waits for the next,
// so that a peer sending without pause cannot keep the game in here.
constexpr int ReceivedPerPoll = 2 * (PlayerMsgCapacity + SystemMsgCapacity);

int32_t ReadWord(std::span<const uint8_t> bytes, size_t at) {
    int32_t word = 0;
    if (at + 4 <= bytes.size()) std::memcpy(&word, bytes.data() + at, 4);
    return word;
}

void WriteWord(std::vector<uint8_t>& bytes, size_t at, int32_t word) {
    if (at + 4 <= bytes.size()) std::memcpy(bytes.data() + at, &word, 4);
}

int32_t HostId() { return SessionOpen() ? Net.MultiSession.session->HostId() : 0; }

// The player a slot plays: its colour.
int SlotPlayer(int slot) { return GameSetup.seats[slot].colour; }

// A peer's first beat: the first frame whose sum with its player number is a
// multiple of the beat.
uint32_t FirstBeat(int player) { return CommandBeat - static_cast<uint32_t>(player) % CommandBeat; }

std::string ChatLineOf(int32_t sender, std::string_view text) {
    std::string line = SessionPlayerName(sender) + "> " + std::string(text);
    line.resize(Cp949Cut(line, ChatShownBytes));
    return line;
}

void HandleBeat(std::span<const uint8_t> bytes, int type, int slot, int32_t sender) {
    const auto frame = static_cast<uint32_t>(ReadWord(bytes, 4));
    const uint32_t peer = Net.PeerFrame[static_cast<size_t>(slot)];
    // In order only: the slot's first beat, then every seventh frame. A beat
    // out of order comes again from the sender's resends.
    const bool inOrder = peer == 0 ? frame == FirstBeat(SlotPlayer(slot)) : frame == peer + CommandBeat;
    if (!inOrder) return;
    Net.PeerFrame[static_cast<size_t>(slot)] = frame;
    AddFrameHistory(slot, frame);
    if (type != NET_COMMAND) return;
    const auto message = ReadNetMessage<NetCommandMessage>(bytes);
    // A bad record still was the peer's beat; only its command is dropped,
    // the same way on every machine.
    if (CheckNetCommand(message) != nullptr) return LogNetDrop(NetDrop::BadCommand, sender);
    ScheduleCommand(slot, message.record);
    if (message.record.frame < World.frame) {
        char text[64];
        std::snprintf(text, sizeof text, "내프레임:%u 받은프레임%u", World.frame, message.record.frame);
        SetStatusLine(0, text);
    }
}

void HandleGameChat(std::span<const uint8_t> bytes, int slot, int32_t sender) {
    const std::string_view text = NetChatText(bytes);
    // A line for allies only reaches them.
    if (!text.empty() && text.front() == '/' && !IsAllied(SlotPlayer(WorldRecord.ownSlot), SlotPlayer(slot))) return;
    if (text == "Ring no bells.") PeerMapReveal(Net.PeerFrame[static_cast<size_t>(slot)]);
    SetStatusLine(0, ChatLineOf(sender, text));
}

void HandlePlayerMessage(const QueuedMessage& m) {
    int slot = 0;
    if (!FindDpidSlot(m.sender, slot)) return LogNetDrop(NetDrop::NotSlotHolder, m.sender);
    const int32_t type = ReadWord(m.bytes, 0);
    if (type == NET_FRAME || type == NET_COMMAND) return HandleBeat(m.bytes, type, slot, m.sender);
    if (type == NET_CHAT) return HandleGameChat(m.bytes, slot, m.sender);
}

// A leaver's messages are all handled before its slot is freed, so every
// machine takes the same last beats from it.
void HandleLeave(int32_t player) {
    for (auto it = Net.PlayerMsgQueue.begin(); it != Net.PlayerMsgQueue.end();) {
        if (it->sender != player) {
            ++it;
            continue;
        }
        const QueuedMessage m = std::move(*it);
        it = Net.PlayerMsgQueue.erase(it);
        HandlePlayerMessage(m);
    }
    if (int slot = 0; !FindDpidSlot(player, slot)) return;
    SetStatusLine(0, SessionPlayerName(player) + " " + std::string(TextCell(LeftTextCell, MessageCellWidth)));
    RemoveDpidSlot(player);
}

void ProcessSystemMessage() {
    if (Net.SystemMsgQueue.empty()) return;
    const QueuedMessage m = std::move(Net.SystemMsgQueue.front());
    Net.SystemMsgQueue.pop_front();
    const std::optional<NetSystemMessage> event = ParseSystemMessage(m.bytes);
    if (!event) return;
    switch (event->type) {
        case DPSYS_CREATEPLAYERORGROUP:
            // Somebody joins a game already running.
            if (IsSessionHost()) SendNetMessage({NET_GAME_RUNNING, 0, 0, 0});
            break;
        case DPSYS_DESTROYPLAYERORGROUP: HandleLeave(event->player); break;
        case DPSYS_SESSIONLOST:
            // Nothing more reaches anybody: the game goes on without a
            // network, as after the wait's give-up.
            Net.sessionLost = 1;
            NetNotice("Session Lost", "Send");
            CloseMulti();
            NetGame = 0;
            break;
        case DPSYS_HOST: Net.MultiSession.isHost = 1; break;
        default: break;
    }
}

bool MapAvailable(const char* mapFile) {
    return os::OpenDataFile(DataFile(std::string("cusmap\\") + mapFile), "rb") != nullptr;
}

void TakeSetup(std::span<const uint8_t> bytes, int32_t sender) {
    if (IsSessionHost()) return;  // the host's own set-up is the one
    const auto setup = ReadNetMessage<GameSetupRecord>(bytes);
    if (CheckGameSetup(setup) != nullptr) return LogNetDrop(NetDrop::BadSetup, sender);
    // A guest cannot play a map it does not have; it leaves for the title.
    if (!MapAvailable(setup.mapFile)) {
        NetNotice(std::string("map not found: ") + setup.mapFile, "network");
        Net.setupRefused = 1;
        return;
    }
    GameSetup = setup;
    int slot = 0;
    Net.setupHeld = FindOwnSlot(slot);
    if (Net.setupHeld) WorldRecord.ownSlot = slot;
}

void TakeRequest(std::span<const uint8_t> bytes, int32_t sender) {
    if (!IsSessionHost()) return;
    const auto request = ReadNetMessage<NetRequestMessage>(bytes);
    int slot = -1;
    FindDpidSlot(sender, slot);
    if (CheckNetRequest(request, slot, GameSetup) != nullptr) return LogNetDrop(NetDrop::BadRequest, sender);
    SetupSeat& seat = GameSetup.seats[slot];
    switch (request.request) {
        case REQ_NATION: seat.nation = static_cast<int16_t>(request.value); break;
        case REQ_COLOR: {
            // The slot that had the colour takes the old one: colours stay a permutation.
            int holder = -1;
            for (int s = 0; s < SetupSlotCount; ++s)
                if (GameSetup.seats[s].colour == request.value) holder = s;
            if (holder >= 0) GameSetup.seats[holder].colour = seat.colour;
            seat.colour = static_cast<int16_t>(request.value);
            break;
        }
        case REQ_ALLY:
            if (GetAllyBit(slot, request.value))
                ClearAllyBit(slot, request.value);
            else
                SetAllyBit(slot, request.value);
            break;
        default: return;
    }
    SendNetSetup();
}

bool IsBeatType(int32_t type) {
    return type == NET_FRAME || type == NET_COMMAND || type == NET_FRAME_AGAIN || type == NET_COMMAND_AGAIN;
}

// A beat and its resends are one beat.
int32_t BeatKind(int32_t type) {
    return type == NET_FRAME_AGAIN ? NET_FRAME : type == NET_COMMAND_AGAIN ? NET_COMMAND : type;
}

// The same beat from the sender waits in the queue already.
bool BeatWaiting(const std::deque<QueuedMessage>& queue, std::span<const uint8_t> bytes, int32_t sender) {
    const int32_t kind = BeatKind(ReadWord(bytes, 0));
    if (!IsBeatType(kind)) return false;
    const int32_t frame = ReadWord(bytes, 4);
    return std::any_of(queue.begin(), queue.end(), [&](const QueuedMessage& m) {
        return m.sender == sender && BeatKind(ReadWord(m.bytes, 0)) == kind && ReadWord(m.bytes, 4) == frame;
    });
}

int WaitingFrom(const std::deque<QueuedMessage>& queue, int32_t sender) {
    return static_cast<int>(
        std::count_if(queue.begin(), queue.end(), [sender](const QueuedMessage& m) { return m.sender == sender; }));
}

// A peer that sends more than its share of a queue is let go, as a lost one:
// the others are told of its leaving after what it sent before.
void LetGo(int32_t sender) {
    LogNetDrop(NetDrop::Flood, sender);
    if (SessionOpen()) Net.MultiSession.session->DropPlayer(sender);
}

// A game message that came in the set-up screen, kept for the game.
void HoldForGame(std::span<const uint8_t> bytes, int32_t sender) {
    if (BeatWaiting(Net.lobbyHeld, bytes, sender)) return;
    if (WaitingFrom(Net.lobbyHeld, sender) >= LobbyHeldShare) return LetGo(sender);
    if (static_cast<int>(Net.lobbyHeld.size()) >= LobbyHeldCapacity) return LogNetDrop(NetDrop::QueueFull, sender);
    Net.lobbyHeld.push_back({std::vector<uint8_t>(bytes.begin(), bytes.end()), sender});
}

}  // namespace

int SendNetMessage(std::vector<uint8_t> message) {
    // A lost session takes nothing more; saying so once is enough.
    if (Net.sessionLost) {
        NetNotice("Session Lost", "Send");
        return 0;
    }
    if (!SessionOpen() || message.size() < NetMessageMin) return 0;
    const int32_t type = ReadWord(message, 0);
    if (type == NET_FRAME || type == NET_FRAME_AGAIN) WriteWord(message, 8, 0);
    if (type == NET_FRAME || type == NET_COMMAND) {
        WriteWord(message, 4, static_cast<int32_t>(World.frame));
        KeepForResend(message);
        Net.lastBeatSent = World.frame;
    }
    if (!Net.MultiSession.session->Send(message)) {
        NetNotice("Error 메시지 보내기 실패", "Send");
        return 1;
    }
    return 0;
}

void ReceiveNetMessages() {
    if (!SessionOpen()) return;
    for (int taken = 0; taken < ReceivedPerPoll; ++taken) {
        std::optional<os::SessionMessage> m = Net.MultiSession.session->Receive();
        if (!m) return;
        if (m->sender == 0)
            QueueSystemMessage(m->bytes);
        else
            QueuePlayerMessage(m->bytes, m->sender);
        if (!SessionOpen()) return;
    }
}

void QueuePlayerMessage(std::span<const uint8_t> bytes, int32_t sender) {
    const NetFraming framing = CheckNetFraming(bytes);
    if (framing.drop != NetDrop::None) return LogNetDrop(framing.drop, sender);
    std::vector<uint8_t> copy(bytes.begin(), bytes.end());
    int32_t type = framing.type;
    if (type == NET_FRAME_AGAIN || type == NET_COMMAND_AGAIN) {
        int slot = 0;
        if (!FindDpidSlot(sender, slot)) return;
        if (IsFrameSeen(slot, static_cast<uint32_t>(ReadWord(bytes, 4)))) return;
        type = type == NET_FRAME_AGAIN ? NET_FRAME : NET_COMMAND;
        WriteWord(copy, 0, type);
    }
    if (type != NET_FRAME && type != NET_COMMAND && type != NET_CHAT) {
        // Set-up messages after the start: the host's late repeats, or a
        // guest talking out of turn.
        if (sender != HostId()) LogNetDrop(NetDrop::NotFromHost, sender);
        return;
    }
    // A resend of a beat that waits already is the same beat.
    if (BeatWaiting(Net.PlayerMsgQueue, copy, sender)) return;
    if (WaitingFrom(Net.PlayerMsgQueue, sender) >= PlayerMsgShare) return LetGo(sender);
    if (static_cast<int>(Net.PlayerMsgQueue.size()) >= PlayerMsgCapacity) return LogNetDrop(NetDrop::QueueFull, sender);
    Net.PlayerMsgQueue.push_back({std::move(copy), sender});
}

void QueueSystemMessage(std::span<const uint8_t> bytes) {
    if (!ParseSystemMessage(bytes)) return LogNetDrop(NetDrop::BadSystem, 0);
    if (static_cast<int>(Net.SystemMsgQueue.size()) >= SystemMsgCapacity) return LogNetDrop(NetDrop::QueueFull, 0);
    Net.SystemMsgQueue.push_back({std::vector<uint8_t>(bytes.begin(), bytes.end()), 0});
}

void ProcessNetMessages() {
    ProcessSystemMessage();
    if (Net.PlayerMsgQueue.empty()) return;
    const QueuedMessage m = std::move(Net.PlayerMsgQueue.front());
    Net.PlayerMsgQueue.pop_front();
    HandlePlayerMessage(m);
}

std::optional<std::string> ReceiveLobbyMessage() {
    if (!SessionOpen()) return std::nullopt;
    std::optional<os::SessionMessage> m = Net.MultiSession.session->Receive();
    if (!m) return std::nullopt;
    if (m->sender == 0) {
        OnLobbySystemMessage(m->bytes);
        return std::nullopt;
    }
    return OnLobbyMessage(m->bytes, m->sender);
}

void OnLobbySystemMessage(std::span<const uint8_t> bytes) {
    const std::optional<NetSystemMessage> event = ParseSystemMessage(bytes);
    if (!event) return LogNetDrop(NetDrop::BadSystem, 0);
    switch (event->type) {
        case DPSYS_CREATEPLAYERORGROUP:
            if (IsSessionHost() && AddDpidSlot(event->player)) SendNetSetup();
            break;
        case DPSYS_DESTROYPLAYERORGROUP:
            RemoveDpidSlot(event->player);
            // Holding no slot, it plays no part in this machine's game.
            std::erase_if(Net.lobbyHeld, [&](const QueuedMessage& m) { return m.sender == event->player; });
            if (IsSessionHost()) SendNetSetup();
            break;
        case DPSYS_SESSIONLOST: Net.sessionLost = 1; break;
        case DPSYS_HOST:
            // The new host answers for the set-up from now on.
            Net.MultiSession.isHost = 1;
            Net.setupHeld = 1;
            SendNetSetup();
            break;
        default: break;
    }
}

std::optional<std::string> OnLobbyMessage(std::span<const uint8_t> bytes, int32_t sender) {
    const NetFraming framing = CheckNetFraming(bytes);
    if (framing.drop != NetDrop::None) {
        LogNetDrop(framing.drop, sender);
        return std::nullopt;
    }
    const int32_t type = framing.type;
    const bool fromHost = sender == HostId();
    if ((type == NET_START || type == NET_SETUP || type == NET_GAME_RUNNING) && !fromHost) {
        LogNetDrop(NetDrop::NotFromHost, sender);
        return std::nullopt;
    }
    switch (type) {
        case NET_START: Net.lobbyWait = 0; break;
        case NET_SETUP: TakeSetup(bytes, sender); break;
        case NET_REQUEST: TakeRequest(bytes, sender); break;
        case NET_CHAT:
            // A peer whose beats came already talks in its game: its line
            // is the game's, after those beats.
            if (WaitingFrom(Net.lobbyHeld, sender) > 0) {
                HoldForGame(bytes, sender);
                break;
            }
            return ChatLineOf(sender, NetChatText(bytes));
        case NET_GAME_RUNNING: Net.lobbyBack = 1; break;
        default:
            // The first beats of peers whose game started can come before
            // this machine's game starts; they are kept for it.
            if (IsBeatType(type)) HoldForGame(bytes, sender);
            break;
    }
    return std::nullopt;
}

void SendNetSetup() {
    if (!IsSessionHost()) return;
    GameSetup.messageType = NET_SETUP;
    int16_t humans = 0;
    for (const int32_t id : GameSetup.dpid)
        if (id != 0) ++humans;
    GameSetup.humanCount = humans;
    GameSetup.comCount = static_cast<int16_t>(std::clamp<int>(GameSetup.comCount, 0, SetupSlotCount - humans));
    const auto bytes = NetBytes(GameSetup);
    SendNetMessage(std::vector<uint8_t>(bytes.begin(), bytes.end()));
    Net.lastSetupSent = os::TimeGetTime();
    Net.lastSetup = GameSetup;
}

void SendNetRequest(int32_t request, int32_t value) {
    const NetRequestMessage m{NET_REQUEST, request, WorldRecord.ownSlot, value};
    const auto bytes = NetBytes(m);
    SendNetMessage(std::vector<uint8_t>(bytes.begin(), bytes.end()));
}

void SendNetChat(std::string_view text) {
    text = text.substr(0, Cp949Cut(text, NetMessageMax - NetChatHead - 1));
    std::vector<uint8_t> m(NetChatHead + text.size() + 1, 0);
    WriteWord(m, 0, NET_CHAT);
    WriteWord(m, 4, static_cast<int32_t>(text.size() + 1));
    std::memcpy(m.data() + NetChatHead, text.data(), text.size());
    SendNetMessage(std::move(m));
}

void StartNetQueues() {
    Net.PlayerMsgQueue.clear();
    Net.SystemMsgQueue.clear();
    for (auto& history : Net.FrameHistory) history.clear();
    Net.ResendWindow.clear();
    Net.lastBeatSent = 0;
    Net.revealFrames.clear();
    std::deque<QueuedMessage> held;
    held.swap(Net.lobbyHeld);
    for (const QueuedMessage& m : held) QueuePlayerMessage(m.bytes, m.sender);
}

void AddFrameHistory(int slot, uint32_t frame) {
    if (slot < 0 || slot >= SetupSlotCount) return;
    auto& history = Net.FrameHistory[static_cast<size_t>(slot)];
    if (static_cast<int>(history.size()) >= FrameHistoryLength) history.pop_front();
    history.push_back(frame);
}

int IsFrameSeen(int slot, uint32_t frame) {
    if (slot < 0 || slot >= SetupSlotCount) return 0;
    for (const uint32_t seen : Net.FrameHistory[static_cast<size_t>(slot)])
        if (seen >= frame) return 1;
    return 0;
}
