#pragma once
// Reading a stage file into the global stage, and the first two steps of the
// stage start that fill the player records from it.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "world/stage.h"

// A stage file's whole bytes: true and `out` replaced when they are one good
// stage image; else false, `out` unchanged and, given `why`, what is wrong.
bool ParseStage(std::span<const uint8_t> bytes, _Stage& out, std::string* why = nullptr);

// 1 after the file at `path` (a game file name, opened as os/data_file.h
// says) replaced Stage; 0 when it cannot be opened or holds no good stage,
// with Stage unchanged.
int ReadStage(std::string_view path, std::string* why = nullptr);

// The stage of CurStage into Stage, repaired; 1 when it was read, else 0
// after the failure box.
int LoadStage();

// Who controls each player, and the names and colours of the result screen.
// 0 (and nothing changed) only when this machine's own set-up seat is
// unusable; else 1.
int SetPlayers();
