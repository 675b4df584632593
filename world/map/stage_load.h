#pragma once
// Reading a stage file into the global stage, and the first two steps of the
// stage start that fill the player records from it.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "world/record/stage.h"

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

// What the computer players aim for on a custom map, by kind, whatever its
// file says: only kinds 1-39 are set; quota[0] and quota[40-49] stay.
constexpr int FirstQuotaKind = 1;
constexpr int LastQuotaKind = 39;
// clang-format off
constexpr std::array<int32_t, LastQuotaKind + 1> CustomMapQuota = {
    0,
    3, 3, 3, 3, 6, 3, 3, 3, 3, 3, 3, 3, 3, 3, 4,                    // 1-15
    3, 6, 6, 5, 6, 3, 2, 3, 3, 2, 2, 3, 2, 4, 4, 1, 6, 6, 3, 6, 4,  // 16-36
    2, 2, 2};                                                       // 37-39
// clang-format on
void SetCustomMapQuota(_Player& player);

// Who controls each player, and the names and colours of the result screen.
// 0 (and nothing changed) only when this machine's own set-up seat is
// unusable; else 1.
int SetPlayers();
