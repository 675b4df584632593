#pragma once
// The staff roll after a campaign's ending: the lines of the people who
// made the game rise over the staff picture, one pixel every 30 ms, until
// the player holds Enter.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

constexpr int StaffRollStartY = 450;
constexpr int StaffRollLineHeight = 32;
constexpr int StaffRollStepMs = 30;

// The roll's lines, ending at the line "*", which is not shown.
extern const std::array<std::string_view, 34> StaffRollLines;

// What the screen keeps while it is shown (Ui.staffRoll).
struct StaffRollState {
    int top = StaffRollStartY;  // the first line's row
    bool stepped = false;       // the clock has been read once
    uint32_t lastStep = 0;
    std::vector<std::string> lines;  // the shown lines as the screen writes them (CP949)
};

// The first line at y 450.
void InitStaffRoll();
// One pass: 1 while Enter is held, else 0.
int StaffRoll();
