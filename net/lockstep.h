#pragma once
// Lockstep: no machine runs a frame more than 12 ahead of the slowest peer's
// last beat. While a peer is behind this machine waits, resending its last
// beats every 600 ms (its first ones too), and after 60 s without them it
// leaves the session and plays on alone.
#include <cstdint>
#include <span>

constexpr uint32_t PeerLead = 12;
constexpr uint32_t ResendIntervalMs = 600;
constexpr uint32_t GiveUpMs = 60000;

// The network step of one frame; 1.
int SyncFrame();
// Its parts, for a caller that runs several machines in one thread: the
// start, then one wait step while it gives true, then the finish.
void SyncFrameStart();
bool SyncFrameWaitStep();
void SyncFrameFinish();

// 1 while a peer that holds a slot is more than 12 frames behind.
int IsPeerBehind();
// A beat as sent, kept for resending; the oldest goes when the window is full.
void KeepForResend(std::span<const uint8_t> message);
