// Who is whose enemy or friend, and whom a healer may heal, by the owners' alliance masks.
#include <cstdint>

#include "world/objects/char_table.h"
#include "world/objects/rules.h"
#include "world/record/stage.h"

namespace {

// The owners of two live objects, or false. An owner comes back raw from a
// saved record, so one outside 0-7 takes part in no relation.
bool OwnersOf(int id, int otherId, int& owner, int& otherOwner) {
    const _Char* a = CharAt(id);
    const _Char* b = CharAt(otherId);
    if (!a || !b) return false;
    owner = a->owner;
    otherOwner = b->owner;
    return owner >= 0 && owner < PlayerCount && otherOwner >= 0 && otherOwner < PlayerCount;
}

// Whether `player`'s alliance mask holds the own bit of `other`, with no
// exception for player 0.
bool Counts(int player, int other) { return (Stage.players[player].allyMask & Stage.players[other].ownBit) != 0; }

}  // namespace

int IsEnemyOf(int id, int otherId) {
    int owner = 0, otherOwner = 0;
    if (!OwnersOf(id, otherId, owner, otherOwner)) return 0;
    return Counts(owner, otherOwner) ? 0 : 1;
}

int IsFriendOf(int id, int otherId) {
    int owner = 0, otherOwner = 0;
    if (!OwnersOf(id, otherId, owner, otherOwner)) return 0;
    return IsAllied(owner, otherOwner);
}

int CanHeal(int healerId, int targetId) {
    int owner = 0, targetOwner = 0;
    if (!OwnersOf(healerId, targetId, owner, targetOwner)) return 0;
    return Counts(owner, targetOwner) && CharAt(targetId)->HasFlag(CF_ORGANIC) ? 1 : 0;
}
