// Whether a player has won or lost: the default rule and the stage rules.
#include <cstdio>

#include "world/map/map_layers.h"
#include "world/objects/char_table.h"
#include "world/record/alliance.h"
#include "world/record/stage.h"
#include "world/record/status_line.h"
#include "world/record/world.h"

namespace {

// Mines and loot crates never keep a player in the game.
bool Counts(const _Char& object) { return object.kind != KIND_MINE && object.kind != KIND_TREASURE; }

// The alliance is asked from the viewpoint's side, viewpoint first and owner second.
bool IsEnemy(int viewpoint, const _Char& object) { return IsAllied(viewpoint, object.owner) == 0; }

// What can still fight, produce or work.
bool KeepsInGame(const _Char& object) {
    // Stricter than Counts alone: an object that neither attacks nor produces and is no farmer
    // cannot hold off defeat under the default rule.
    return Counts(object) &&
           (object.HasFlag(CF_CAN_ATTACK) || object.HasFlag(CF_PRODUCER) || object.kind == KIND_FARMER);
}

template <typename Test>
bool AnyObject(Test test) {
    // Ids start at 1 because 0 stands for no object. There is no onMap test, so passengers riding
    // a carrier are found too.
    for (int id = 1; id < CharCapacity; ++id)
        if (const _Char* object = CharAt(id); object != nullptr && test(*object)) return true;
    return false;
}

// Wider than KeepsInGame: one enemy object that can neither fight nor produce still delays the
// win.
bool AnyEnemyLeft(int viewpoint) {
    return AnyObject([viewpoint](const _Char& o) { return Counts(o) && IsEnemy(viewpoint, o); });
}

bool OwnsAnything(int viewpoint) {
    return AnyObject([viewpoint](const _Char& o) { return Counts(o) && o.owner == viewpoint; });
}

// The ground object of a cell when it is on the map, else nullptr.
const _Char* GroundObject(int x, int y) {
    const int id = GetGroundChar(x, y);
    return IsCharOnMap(id) ? CharAt(id) : nullptr;
}

bool IsOnMapKind(const _Char* object, int kind) { return object != nullptr && object->kind == kind; }

bool PlayerHasOnMapKind(int player, int kind) {
    return AnyObject([=](const _Char& o) { return o.owner == player && o.kind == kind && o.onMap == 1; });
}

// The enemy flag is judged first, so a viewpoint with nothing left still wins when no enemy is
// left either. The scan runs to the last id because any object can still set either flag.
int DefaultResult(int viewpoint, bool report) {
    bool enemy = false, own = false;
    for (int id = 1; id < CharCapacity; ++id) {
        const _Char* object = CharAt(id);
        if (object == nullptr || !KeepsInGame(*object)) continue;
        if (object->owner == viewpoint) own = true;
        if (!IsEnemy(viewpoint, *object)) continue;
        enemy = true;
        if (report) {
            char text[128];
            std::snprintf(text, sizeof text, "kind:%d pnumber:%d x:%d y:%d action:%d step:%d", object->kind,
                          object->owner, object->x, object->y, object->action, object->step);
            SetStatusLine(0, text);
        }
    }
    if (!enemy) return 1;
    return own ? 0 : -1;
}

// Both headquarters must stand with their set nations, or the stage is lost whoever owns them.
// After that the owner of the eastern one decides; the western one's owner is not looked at.
int Stage4(int viewpoint) {
    const _Char* west = GroundObject(57, 12);
    const _Char* east = GroundObject(97, 28);
    if (!IsOnMapKind(west, KIND_HQ) || west->nation != 1 || !IsOnMapKind(east, KIND_HQ) || east->nation != 0) return -1;
    if (east->owner == viewpoint) return 1;
    return OwnsAnything(viewpoint) ? 0 : -1;
}

// Defeat is tested before victory: if the headquarters falls together with the last enemy, the
// result is -1.
int Stage9(int viewpoint) {
    const _Char* hq = CharAt(GetGroundChar(90, 94));
    if (hq == nullptr || hq->kind != KIND_HQ || hq->owner != viewpoint) return -1;
    return AnyEnemyLeft(viewpoint) ? 0 : 1;
}

// All four storehouses must stand, whoever owns them. With four standing and three owned the
// result is 0; with three standing, all owned, it is -1.
int Stage11(int viewpoint) {
    constexpr int Cells[4][2] = {{105, 25}, {100, 120}, {20, 116}, {69, 77}};
    int stores = 0, own = 0;
    for (const auto& [x, y] : Cells) {
        const _Char* store = CharAt(GetGroundChar(x, y));
        if (store == nullptr || store->kind != KIND_STOREHOUSE) continue;
        ++stores;
        own += store->owner == viewpoint;
    }
    if (stores < 4) return -1;
    if (own == 4) return 1;
    return OwnsAnything(viewpoint) ? 0 : -1;
}

// Player 5's headquarters must survive for every viewpoint, not just for its owner.
int Stage12(int viewpoint) {
    if (!PlayerHasOnMapKind(5, KIND_HQ)) return -1;
    if (!OwnsAnything(viewpoint)) return -1;
    return AnyEnemyLeft(viewpoint) ? 0 : 1;
}

// During day 5 a standing firehouse is enough to win, even with enemies left. On other days the
// enemies must be gone.
int Stage14(int viewpoint) {
    if (!PlayerHasOnMapKind(viewpoint, KIND_FIREHOUSE)) return -1;
    if (World.day == 5) return 1;
    return AnyEnemyLeft(viewpoint) ? 0 : 1;
}

int Stage15(int viewpoint) {
    if (!IsOnMapKind(GroundObject(45, 51), KIND_HQ)) return -1;
    return AnyEnemyLeft(viewpoint) ? 0 : 1;
}

// The headquarters must also be complete: at 99 percent the stage is lost before the default rule
// is asked.
int Stage17(int viewpoint, bool report) {
    const _Char* hq = GroundObject(41, 46);
    if (!IsOnMapKind(hq, KIND_HQ) || hq->owner != viewpoint || hq->buildPercent != 100) return -1;
    return DefaultResult(viewpoint, report);
}

// This rule has no defeat: it gives 0 until the last enemy temple is gone, even to a viewpoint
// that owns nothing.
int Stage19(int viewpoint) {
    const bool templeLeft = AnyObject(
        [viewpoint](const _Char& o) { return o.kind == KIND_TEMPLE && o.owner != viewpoint && IsEnemy(viewpoint, o); });
    return templeLeft ? 0 : 1;
}

}  // namespace

// The answer is 1 for won, -1 for lost and 0 for undecided. The report flag reaches only stage 17
// and the default rule.
int _Stage::CheckResult(int viewpoint, int reportEnemies) const {
    const bool report = reportEnemies != 0;
    switch (CurStage) {
        case 4: return Stage4(viewpoint);
        case 9: return Stage9(viewpoint);
        case 11: return Stage11(viewpoint);
        case 12: return Stage12(viewpoint);
        case 14: return Stage14(viewpoint);
        case 15: return Stage15(viewpoint);
        case 17: return Stage17(viewpoint, report);
        case 19: return Stage19(viewpoint);
        default: return DefaultResult(viewpoint, report);
    }
}
