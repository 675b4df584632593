// The torpedo: its row, its run at the target, the blast there or where it stops, and a computer's choice of target.
#include "kinds/shots/torpedo.h"

#include "kinds/shots/projectiles.h"
#include "platform/sound.h"
#include "platform/sprite_set.h"
#include "platform/text_table.h"
#include "world/map/map_layers.h"
#include "world/map/minimap.h"
#include "world/objects/char_table.h"
#include "world/objects/kind_table.h"
#include "world/objects/orders.h"
#include "world/objects/pick_random.h"
#include "world/objects/rules.h"
#include "world/record/stage.h"
#include "world/record/status_line.h"
#include "world/record/world.h"

namespace {

// clang-format off
constexpr ShipLeaf TorpedoLeaf{
    // leaf     kind         nation set           first portrait
    "Torpedo",  KIND_TORPEDO, 1,    SPR_TORPEDO,  0,    66,
    // hp  power armour range sight reload burst ticks move flags
    50,    0,    10,    1,    1,    150,   0,    0,    3,   CF_CAN_ATTACK | CF_HIDDEN,
    ShipShot::None, false, {7}};
// clang-format on

constexpr int32_t SecondPictures = 9;  // the picture of odd frames
constexpr int ScanGround = 2;
constexpr int NoHitBack = 1;
constexpr int32_t ComPeriod = 300;

// The blast spawners take map pixels, while a torpedo's x and y are cells.
int32_t CellCentre(int32_t cell) { return cell * CellPixels + CellPixels / 2; }

bool IsComputer(int32_t player) {
    // The range test comes first because the player number indexes Stage.players.
    return player >= 0 && player < PlayerCount && Stage.players[player].controller == PT_COM;
}

}  // namespace

Torpedo::Torpedo(int newId, int cellX, int cellY, int player)
    : _Ship(TorpedoLeaf, newId, cellX, cellY, player), TorpedoWords{} {
    footW = 1;
    footH = 1;
    retryLimit = 1;
    // Deep water only.
    moveMask = ~ATTR_WATER;
    CountInAtStepCost();
}

int Torpedo::Act() {
    shipDrawn = 0;
    // The mark is taken off at the old cell before any action can move the torpedo; the end of Act
    // paints it again wherever it then stands.
    if (IsOnMap(x, y)) ClearMiniMapChar(x, y);
    TickWaves();
    SetFirstFrame(World.frame % 2 == 1 ? SecondPictures : 0);
    TickBlink();
    AutoScan(ScanGround);
    Retaliate(NoHitBack);
    TakeOrder();
    RefreshSight();
    TickSeenTimers();
    UpdateFade();
    TickStats();
    // Launched from its ship's cell, it leaves the ship's mark there alone.
    const bool ownCell = onMap == 1 && IsOnMap(x, y) && GetGroundChar(x, y) == id;
    if (ownCell) {
        // The torpedo is off the ground layer while its action runs and is put back at the end of
        // Act. The paths that end in Destroyed return before that, leaving the cell as water.
        ClearGroundChar(x, y);
        SetCellAttr(x, y, ATTR_WATER);
    }
    if (hp <= 0 && action != ACTION_DIE && action != ACTION_REMOVE) {
        // Blast must precede Destroyed, because the new projectile looks up the firer by id to
        // record its owner. The two ending actions are excluded so that a torpedo already dying
        // does not blow up again.
        Blast();
        Destroyed();
        return 0;
    }
    switch (action) {
        case ACTION_IDLE:
            ResumeOrder();
            ComTorpedo();
            break;
        case ACTION_STOP:
            // Stopped, its move ended or its attack given up: it blows up
            // where it is.
            Blast();
            Destroyed();
            return 0;
        case ACTION_MOVE:
            // A finished move becomes a stop order, and stopping means blowing up, so a torpedo
            // sent to an empty cell explodes there.
            if (MoveStep() == 1) SetOrderStop(id, SRC_AUTO);
            break;
        case ACTION_ATTACK:
            AttackStep();
            // Fire sets this during the attack step; the removal waits until that step has
            // returned.
            if (exploded == 1) {
                Destroyed();
                return 0;
            }
            break;
        case ACTION_DIE:
            Dying();
            action = ACTION_REMOVE;
            break;
        case ACTION_REMOVE: Destroyed(); return 0;
        default: action = ACTION_IDLE; break;
    }
    CalcScreenPos();
    // A cell held by another object is left alone, so a torpedo still on its ship's cell does not
    // overwrite the ship.
    if (onMap == 1 && IsOnMap(x, y) && (GetGroundChar(x, y) == 0 || GetGroundChar(x, y) == id)) {
        if (visible == 1) PaintMiniMapChar(x, y, owner, 0);
        SetCellAttr(x, y, offsetX != 0 || offsetY != 0 ? ATTR_MOVING : ATTR_UNIT);
        SetGroundChar(id, x, y);
    }
    return 1;
}

void Torpedo::Blast() { SetMineExplode(CellCentre(x), CellCentre(y), id, TorpedoBlast); }

int Torpedo::AttackStep() {
    // The base result is dropped; Act learns of a hit through exploded.
    _Char::AttackStep();
    return 1;
}

int Torpedo::Fire() {
    if (const _Char* target = CharAt(targetId); target != nullptr && target->owner == World.localPlayer) {
        PlayEffect(EF_VOICE_TORPEDOATTACK, 0, 0, 0);
        SetStatusLine(World.localPlayer, MessageText(MSG_TORPEDO_HIT));
    }
    // The blast is centred on the torpedo's own cell, not the target's. Its 3 x 3 cells reach a
    // target at the torpedo's range of 1.
    SetTorpedoExplode(CellCentre(x), CellCentre(y), id, TorpedoHit);
    exploded = 1;
    return 0;
}

int Torpedo::DrawShip(int, int, int, int) { return 0; }

void Torpedo::ComTorpedo() {
    if (!IsComputer(owner)) return;
    // Adding the position spreads the choice over different frames for torpedoes on different
    // cells: at x 40, y 60 it is made when FrameRandom leaves 200 on division by 300.
    if ((int64_t{x} + y + FrameRandom) % ComPeriod != 0) return;
    // Two times in three an enemy ship, else an enemy shipyard.
    const bool ships = Random() % 3 != 0;
    // Both passes below use this one test, and ships is drawn once beforehand, so the count and
    // the later walk agree on the candidates.
    const auto fits = [&](int other) {
        const _Char* object = CharAt(other);
        if (object == nullptr || !IsEnemyOf(id, other)) return false;
        return ships ? object->HasFlag(CF_SHIP) != 0 : object->kind == KIND_SHIPYARD;
    };
    int count = 0;
    for (int other = 1; other < CharCapacity; ++other) count += fits(other) ? 1 : 0;
    int pick = PickRandom(count);
    if (pick < 0) return;
    for (int other = 1; other < CharCapacity; ++other) {
        // pick falls only on candidates that fit. With pick 2 the first two are passed over and
        // the third is attacked.
        if (!fits(other) || pick-- > 0) continue;
        SetOrderAttack(id, CharAt(other)->x, CharAt(other)->y, SRC_AUTO);
        return;
    }
}

void Torpedo::VisitWords(WordVisitor& visitor) {
    _Ship::VisitWords(visitor);
    VisitField(visitor, "exploded", exploded, WordScope::Shared);
}
