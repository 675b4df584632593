// Being seen: a fight shows an object to the other side and its allies for
// a while, and the local view fades it in.
#include <cstdint>

#include "os/message_box.h"
#include "world/objects/char.h"
#include "world/record/alliance.h"
#include "world/record/stage.h"
#include "world/record/world.h"

namespace {

constexpr int32_t SeenSteps = 30;  // timer steps of 10 ticks
constexpr int FadeIn = 1;
constexpr int FadeOut = 2;
constexpr int32_t FadeLevels = 10;

}  // namespace

void _Char::RevealTo(int player) {
    if (player < 0) {
        os::MessageBox("2453455", "7");
        return;
    }
    if (player >= PlayerCount) {
        os::MessageBox("24535", "7");
        return;
    }
    const int32_t bit = Stage.players[player].ownBit;
    if (bit < 1 || bit > 128) {
        os::MessageBox("24535", "763");
        return;
    }
    bool local = false;
    for (int i = 1; i < PlayerCount; ++i) {
        if (!IsAllied(player, i)) continue;
        seenBy |= int32_t{1} << i;
        seenTimer[i] = SeenSteps;
        if (i == World.localPlayer) local = true;
    }
    if (local && visible == 0) StartFade(FadeIn);
}

void _Char::StartFade(int type) {
    if (fading == 1) return;
    if (type == FadeIn) {
        fadeDir = FadeIn;
        fadeLevel = FadeLevels - 1;
        visible = 1;
    } else if (type == FadeOut) {
        fadeDir = FadeOut;
        fadeLevel = 0;
    } else {
        os::MessageBox("093590", "90486");
        return;
    }
    fading = 1;
    fadeCount = fadePeriod;
}
