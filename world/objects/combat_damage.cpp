// What hits do to an object, its upkeep once a tick, and repair.
#include <algorithm>
#include <cstdint>
#include <limits>

#include "platform/sound.h"
#include "platform/text_table.h"
#include "world/objects/char.h"
#include "world/objects/money.h"
#include "world/objects/orders.h"
#include "world/record/saturate.h"
#include "world/record/status_line.h"
#include "world/record/world.h"

namespace {

constexpr int32_t PowerRegainTicks = 50;
constexpr int32_t HitFlashFrames = 16;
constexpr int RepairPrice = 1;  // money per hit point

// hp x 100 / maxHp (maxHp above 0), held to a word. Every tick of every
// object asks, so the common case divides in 32 bits; hit points from a
// saved object may need 64.
int32_t HealthPercent(int32_t hp, int32_t maxHp) {
    constexpr int32_t Narrow = std::numeric_limits<int32_t>::max() / 100;
    if (hp >= -Narrow && hp <= Narrow) return hp * 100 / maxHp;
    return Saturate(int64_t{hp} * 100 / maxHp);
}

}  // namespace

void _Char::TakeDamage(int damage, int attackerPlayer) {
    // Wide: armour and hit points come back from saved words as they were.
    int64_t hit = int64_t{damage} - int64_t{damage} * armour / 100;
    if (hit < 1) hit = 1;
    if (hp < hit) {
        hp = 0;
        // A hit of exactly the hit points left kills without being counted;
        // player 0 scores nothing.
        if (attackerPlayer > 0 && attackerPlayer < PlayerCount) ++World.gameStats.kills[attackerPlayer];
    } else {
        hp = Saturate(hp - hit);
    }
}

void _Char::TickStats() {
    if (hp <= 0) return;
    // A saved object may hold no maximum; its armour then stays as it is.
    // At full health, the usual case, the percent is 100 and the armour its
    // maximum: no division needed.
    if (hp == maxHp && maxHp > 0)
        armour = maxArmour;
    else if (maxHp > 0)
        armour = Saturate(int64_t{HealthPercent(hp, maxHp)} * maxArmour / 100);
    if (power < maxPower && action == ACTION_IDLE) {
        if (frameCount == 0) ++power;
        frameCount = static_cast<int32_t>((int64_t{frameCount} + 1) % PowerRegainTicks);
    }
    if (underAttack == 1) {
        if (alarmTicks <= 0)
            underAttack = 0;
        else
            --alarmTicks;
    }
    if (reloadCount < reloadTime) ++reloadCount;
    if (flashOn == 1 && flashFrame < HitFlashFrames) ++flashFrame;
}

int _Char::RepairStep() {
    // Above the maximum too: hit points from a saved object would
    // otherwise be paid for without end.
    if (hp >= maxHp) {
        SetOrderStop(id, SRC_AUTO);
        return 1;
    }
    // Never reset: only the first repair of an object's life waits.
    CountUp(repairCount);
    if (repairCount <= repairPeriod) return 1;
    if (SpendMoney(owner, RepairPrice)) {
        ++hp;
        return 1;
    }
    if (owner == World.localPlayer) {
        PlayEffect(EF_VOICE_OUTOFMONEY, 0, 0, 0);
        SetStatusLine(owner, MessageText(MSG_NO_MONEY));
    }
    SetOrderStop(id, SRC_AUTO);
    return 1;
}
