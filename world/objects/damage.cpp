// The damage factors of weapon class against armour class, and a hit's power through them.
#include "world/objects/damage.h"

#include <cstdint>

#include "platform/display.h"
#include "world/record/saturate.h"

namespace {

struct Factor {
    int8_t times;
    int8_t over;
};

constexpr Factor F1{1, 1};
constexpr Factor F3_2{3, 2};
constexpr Factor F2_3{2, 3};
constexpr Factor F5_2{5, 2};
constexpr Factor F4{4, 1};

// Rows weapon classes 1-8, columns armour classes 1-6.
// clang-format off
constexpr Factor DamageFactor[8][6] = {
    {F3_2, F3_2, F1, F1, F1, F2_3},        // gun
    {F1, F1, F2_3, F2_3, F3_2, F3_2},      // arrow
    {F3_2, F2_3, F1, F1, F1, F1},          // rocket
    {F3_2, F3_2, F3_2, F3_2, F3_2, F3_2},  // explosive
    {F3_2, F3_2, F2_3, F2_3, F2_3, F1},    // melee
    {F1, F1, F1, F1, F1, F1},              // magic
    {F1, F1, F1, F1, F1, F4},              // homing
    {F5_2, F5_2, F5_2, F1, F5_2, F1},      // ship rocket
};
// clang-format on

// By weapon class.
constexpr const char* UnknownArmourCaption[8] = {
    "0000 CalcurateApowerWithAtb()",  // gun
    "0001 CalcurateApowerWithAtb()",  // arrow
    "0002 CalcurateApowerWithAtb()",  // rocket
    "0003 CalcurateApowerWithAtb()",  // explosive
    "0004 CalcurateApowerWithAtb()",  // melee
    nullptr,                          // magic reports nothing
    "0002 CalcurateApowerWithAtb()",  // homing
    "0003 CalcurateApowerWithAtb()",  // ship rocket
};

}  // namespace

int CalcurateApowerWithAtb(int weaponClass, int armourClass, int power) {
    if (weaponClass < 1 || weaponClass > 8) return power;
    if (armourClass < 1 || armourClass > 6) {
        if (const char* caption = UnknownArmourCaption[weaponClass - 1]) ErrorBox(MainWnd.get(), caption);
        return power;
    }
    const Factor f = DamageFactor[weaponClass - 1][armourClass - 1];
    // A power read back from a saved object can be any 32-bit value: widen
    // so that the product cannot overflow, and keep the result in range.
    const int64_t scaled = int64_t{f.times} * power / f.over;
    return Saturate(scaled);
}
