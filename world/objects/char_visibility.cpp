// Being seen: a fight shows an object to the other side and its allies for
// a while, and the local view fades it in.
#include <algorithm>
#include <cstdint>
#include <iterator>

#include "os/message_box.h"
#include "world/map/fog.h"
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

namespace {

constexpr int32_t SeenTickPeriod = 10;
constexpr int32_t NightStart = 21;  // day steps 21-41 are night

bool IsNight() { return World.dayStep >= NightStart; }
bool IsDawn() { return World.dayStep == 0; }

}  // namespace

void _Char::RefreshSight() {
    if (sightDue != 1 || hp <= 0) return;
    sightDue = 0;
    RevealArea(x, y, sight, owner);
}

void _Char::TickSeenTimers() {
    if (hp <= 0) return;
    // A saved counter can hold anything: it starts again from 0.
    if (seenTick < 0 || seenTick >= SeenTickPeriod) seenTick = 0;
    seenTick = (seenTick + 1) % SeenTickPeriod;
    if (seenTick != 0) return;
    const bool night = IsNight();
    if (!night && !HasFlag(CF_HIDDEN)) {
        if (IsDawn()) {
            seenBy = 255;
            std::fill(std::begin(seenTimer), std::end(seenTimer), 1);
        }
        return;
    }
    for (int i = 0; i < CharSeenPlayers; ++i) {
        if (seenTimer[i] <= 0) continue;
        // By night only the other side forgets; a hidden object is forgotten
        // by everybody but its owner by day too.
        const bool forgets = night ? !IsAllied(i, owner) : i != owner;
        if (forgets && --seenTimer[i] == 0) seenBy &= ~(int32_t{1} << i);
    }
}

void _Char::UpdateFade() {
    if (fading == 1) {
        if (fadeCount-- <= 1) {
            fadeLevel = fadeDir == FadeIn ? (fadeLevel + FadeLevels - 1) % FadeLevels : (fadeLevel + 1) % FadeLevels;
            fadeCount = fadePeriod;
            if (fadeDir == FadeOut && fadeLevel == FadeLevels - 1) {
                fading = 0;
                visible = 0;
            } else if (fadeDir == FadeIn && fadeLevel == 0) {
                fading = 0;
            }
        }
    } else {
        const int local = World.localPlayer;
        const bool seenLocally = local >= 0 && local < CharSeenPlayers && (seenBy & (int32_t{1} << local)) != 0;
        // Alliances are asked last: most objects are not shown to begin with.
        if (visible == 1 && !seenLocally && (HasFlag(CF_HIDDEN) || IsNight()) && IsAllied(local, owner) == 0)
            StartFade(FadeOut);
        else if (visible == 0 && IsDawn())
            StartFade(FadeIn);
    }
    if (visible == 0 && selected == 1) Select(0, 1);
}
