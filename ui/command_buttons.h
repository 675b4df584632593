#pragma once
// The command buttons: every order a panel can offer, with its icon, its
// tooltip text and, for production, its price. Filled once at start-up.
#include <array>
#include <cstdint>

struct CommandButton {
    int32_t code;        // the OrderCode the button issues; 0 for an empty entry
    int32_t textOffset;  // byte offset of the tooltip text's 32-byte text-table cell
    int32_t spriteSet;   // where the icon is
    int32_t iconFrame;   // its first frame
    int32_t frameCount;  // its number of frames
    int32_t animFrame;   // pinned buttons: the frame shown, from the first
    int32_t animTick;    // pinned buttons: draws since the last frame step
    int32_t cost;        // money shown in the tooltip; 0 shows none
    bool operator==(const CommandButton&) const = default;
};

constexpr int CommandButtonCount = 96;
extern std::array<CommandButton, CommandButtonCount> CommandButtons;

// The OrderCode of a button index; 0 for one outside the table (button lists
// come from saved words) and for the empty entry.
int ButtonCode(int index);

// Stores one entry with its animation at the start; nothing for an index
// outside 0-95.
void SetCommandButton(int index, int code, int spriteSet, int iconFrame, int frameCount, int textOffset, int cost);
// Fills the table. Prices are copied from KindTable, which must be filled
// first; texts stay cell numbers because the text table is read later.
void InitCommandButtons();
