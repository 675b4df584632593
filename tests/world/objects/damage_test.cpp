#include "world/objects/damage.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <string>
#include <vector>

#include "os/message_box.h"

namespace {

using Box = os::MessageRecorder::Box;

}  // namespace

// A power of 7 tells every factor apart: x3/2 gives 10, x2/3 gives 4, x5/2
// gives 17, x4 gives 28, x1 gives 7.
TEST(DamageRule, EveryWeaponAgainstEveryArmourScalesThePower) {
    // clang-format off
    constexpr int At7[8][6] = {
        {10, 10, 7, 7, 7, 4},        // gun
        {7, 7, 4, 4, 10, 10},        // arrow
        {10, 4, 7, 7, 7, 7},         // rocket
        {10, 10, 10, 10, 10, 10},    // explosive
        {10, 10, 4, 4, 4, 7},        // melee
        {7, 7, 7, 7, 7, 7},          // magic
        {7, 7, 7, 7, 7, 28},         // homing
        {17, 17, 17, 7, 17, 7},      // ship rocket
    };
    // clang-format on
    os::MessageRecorder boxes;
    for (int w = 1; w <= 8; ++w)
        for (int a = 1; a <= 6; ++a)
            EXPECT_EQ(CalcurateApowerWithAtb(w, a, 7), At7[w - 1][a - 1]) << "weapon " << w << " armour " << a;
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST(DamageRule, RoundsTowardZeroAndKeepsLargePowersInRange) {
    struct Case {
        int weapon, armour, power, want;
    };
    os::MessageRecorder boxes;
    // clang-format off
    for (auto [w, a, p, want] : std::to_array<Case>({
             {WC_ARROW, AC_VEHICLE, 7, 4},                       // 14 / 3
             {WC_SHIPROCKET, AC_INFANTRY, 7, 17},                // 35 / 2
             {WC_HOMING, AC_AIR, 30, 120},
             {WC_GUN, AC_INFANTRY, 1, 1},
             {WC_GUN, AC_AIR, 1, 0},
             {WC_GUN, AC_INFANTRY, -7, -10},                     // toward zero, not down
             {WC_GUN, AC_AIR, -7, -4},
             {WC_SHIPROCKET, AC_INFANTRY, 1073741823, INT_MAX},  // would be 2684354557
             {WC_HOMING, AC_AIR, INT_MIN, INT_MIN},              // would be 4 x INT_MIN
             {WC_GUN, AC_AIR, INT_MAX, 1431655764},              // 2 x INT_MAX / 3 without overflow
         }))
        // clang-format on
        EXPECT_EQ(CalcurateApowerWithAtb(w, a, p), want) << w << " " << a << " " << p;
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST(DamageRule, AnUnknownClassLeavesThePowerAndNamesTheWeaponInTheCaption) {
    struct Case {
        int weapon, armour;
        const char* caption;  // nullptr: no box
    };
    // clang-format off
    for (auto [w, a, caption] : std::to_array<Case>({
             {1, 7, "0000 CalcurateApowerWithAtb()"},
             {2, 0, "0001 CalcurateApowerWithAtb()"},
             {3, -1, "0002 CalcurateApowerWithAtb()"},
             {4, 100, "0003 CalcurateApowerWithAtb()"},
             {5, 0, "0004 CalcurateApowerWithAtb()"},
             {6, 7, nullptr},  // magic reports nothing
             {7, 7, "0002 CalcurateApowerWithAtb()"},
             {8, 0, "0003 CalcurateApowerWithAtb()"},
             {9, 1, nullptr},  // unknown weapons are silent, whatever the armour
             {0, 7, nullptr},
             {-1, 3, nullptr},
         })) {
        // clang-format on
        os::MessageRecorder boxes;
        EXPECT_EQ(CalcurateApowerWithAtb(w, a, 50), 50) << w << " " << a;
        std::vector<Box> want;
        if (caption) want.push_back({"", caption});
        EXPECT_EQ(boxes.Boxes(), want) << w << " " << a;
    }
}
