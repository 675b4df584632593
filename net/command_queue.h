#pragma once
// The road of a player's command: the interface queues a record, the
// player's beat takes one record every 7 frames, stamps it and plays its
// voice, and at its frame the record runs through the order setters. The
// queues live in the world record, so every game starts them empty and a
// saved game carries them.
#include <cstdint>

#include "world/record/world.h"

constexpr int CommandQueueCapacity = 10;
constexpr int CommandStackCapacity = 50;
constexpr int CommandScheduleSlots = 50;
constexpr int CommandRecordIds = 20;
// A command taken on frame f runs on frame f + 13 on every machine.
constexpr uint32_t CommandDelay = 13;
constexpr uint32_t CommandBeat = 7;

// Appends a copy (its frame 0) while fewer than 10 wait; the count after.
int QueueCommand(const CommandRecord& record);
// The head of the queue taken off; nothing when it is empty.
void DequeueCommand();
// Once a logic frame, right after the frame counter rose.
void CommandTick();
// Its parts: the beat takes a command; the due commands of every slot go
// onto the stack, and a map reveal due now is done; the stack runs.
void CommandTakeBeat();
void TakeAllDueCommands();
void RunStackedCommands();
// The voice a command plays when the player's beat takes it; 0 for none.
int32_t CommandVoice(int code);

// The record in the first free entry of the slot's schedule row; 0, with a
// box, when the row is full.
int ScheduleCommand(int slot, const CommandRecord& record);
// The slot's records due this frame onto the stack; past ones dropped.
void TakeDueCommands(int slot);
// `player` is whose objects the record commands; -1 the local player.
int PushCommand(const CommandRecord& record, int player = -1);
int PopCommand(CommandRecord& out);

// Runs World.currentCommand for the objects of `player` it lists while the
// executing flag is set, through the order setters; 1.
int ExecuteCommand(int player);
