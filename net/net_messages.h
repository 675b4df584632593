#pragma once
// Sending to every peer, receiving into the game's two queues, and the
// handlers of the set-up screen (lobby) and of a running game. Every
// message's sender is the session's id of the peer it came from, never a
// word of the message.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

// Sends to every peer; a beat (NET_FRAME, NET_COMMAND) is stamped with the
// current frame and kept for resending. 0, or 1 when it could not be sent.
int SendNetMessage(std::vector<uint8_t> message);

// In a game: everything waiting goes into the two queues.
void ReceiveNetMessages();
void QueuePlayerMessage(std::span<const uint8_t> bytes, int32_t sender);
void QueueSystemMessage(std::span<const uint8_t> bytes);
// One system message, then one player message.
void ProcessNetMessages();

// The set-up screen: at most one message received and handled. A chat line
// to add to the chat history comes back.
std::optional<std::string> ReceiveLobbyMessage();
void OnLobbySystemMessage(std::span<const uint8_t> bytes);
std::optional<std::string> OnLobbyMessage(std::span<const uint8_t> bytes, int32_t sender);

// The host's set-up to every peer, its human count recounted first.
void SendNetSetup();
// A guest asks the host to change its own slot.
void SendNetRequest(int32_t request, int32_t value);
// The text to every peer as NET_CHAT.
void SendNetChat(std::string_view text);

// At game start: the queues, the frame history and the resend window
// emptied, then the game messages the lobby held queued.
void StartNetQueues();

void AddFrameHistory(int slot, uint32_t frame);
// 1 when a frame of at least `frame` was accepted from the slot.
int IsFrameSeen(int slot, uint32_t frame);
