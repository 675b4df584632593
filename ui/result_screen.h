#pragma once
// The result screen after a game: for each player who made anything, the
// units and buildings produced, the losses, the kills, the goods harvested
// and a score, as numbers and bars that count up from zero, best score
// first, with music and a closing sound.
#include <array>
#include <cstdint>

#include "world/record/world.h"

constexpr int ResultColumns = 7;
constexpr int ResultRows = 5;  // produced, lost, kills, harvested, score

// What the screen keeps while it is shown (Ui.result); InitResult clears it.
struct ResultScreenState {
    bool firstPassDone = false;
    struct Column {
        std::array<char, 32> name{};
        uint8_t colour = 0;
        std::array<int64_t, ResultRows> target{};
        std::array<int64_t, ResultRows> shownValue{};
        bool shown = false;
    };
    std::array<Column, ResultColumns> columns{};
    std::array<int64_t, ResultRows> maximum{};
    std::array<bool, ResultRows> done{};
    bool closingPlayed = false;
    int musicWave = 0;
    int countWave = 0;
    int closingWave = 0;
};
// A player's score: the goods harvested / 100, 10 a kill, and 1000 when
// nothing produced was lost (integer division of what is left of it).
int64_t ResultScore(int32_t produced, int32_t lost, int32_t kills, int32_t harvested);

// Entering the screen: the game palette, the picture, the sounds.
void InitResult();
// One pass; sorts the players 1-7 of `stats` by score, best first. 0 when
// the player leaves the screen, -1 to stay.
int ShowResult(GameStats& stats);
