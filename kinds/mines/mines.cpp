// The land mine, set off by anyone but its owner's allies, and the mine layer laying one or a pattern of them.
#include "kinds/mines/mines.h"

#include <array>
#include <span>
#include <string_view>

#include "kinds/leaf_row.h"
#include "kinds/shots/projectiles.h"
#include "platform/sound.h"
#include "platform/sprite_set.h"
#include "platform/text_table.h"
#include "world/map/map_layers.h"
#include "world/map/minimap.h"
#include "world/objects/char_factory.h"
#include "world/objects/char_table.h"
#include "world/objects/damage.h"
#include "world/objects/kind_table.h"
#include "world/objects/order_codes.h"
#include "world/objects/orders.h"
#include "world/record/alliance.h"
#include "world/record/map_size.h"
#include "world/record/saturate.h"
#include "world/record/stage.h"
#include "world/record/status_line.h"
#include "world/record/world.h"

namespace {

// --- the mine ---------------------------------------------------------------------

constexpr int32_t MineCompleteFrame = 201;  // 200 half built, 202 damaged
constexpr int32_t MineSiteFrame = 9;        // the one-cell site of SPR_BUILD1
constexpr int32_t MineHalfFrame = 200;
constexpr int32_t MinePortrait = 22;
constexpr int32_t MineStepTicks = 1;  // not scaled by StepTimeBase
constexpr int32_t MineRepairPeriod = 5;
constexpr int32_t MineBlast = 3000;
constexpr int32_t SellButton = 12;
constexpr int AllyShift = 12;  // a unit's move mask holds 1 << (owner + 12)

bool IsPlayer(int player) { return player >= 0 && player < PlayerCount; }

// --- the mine layer -----------------------------------------------------------------

// clang-format off
constexpr MineLayerLeaf Leaves[] = {
    // leaf          nation  walk  action  death  portrait  icon  buttons
    {"MineLayer1",   0,      96,   96,     116,   9,        274,  {2, 3, 80, 81, 82, 83}},
    // Lays mines only when a command or a script orders it to.
    {"MineLayer2",   1,      0,    20,     0,     60,       0,    {4, 5}},
};

// Round the origin cell, in laying order; by pattern order 14, 15, 16.
constexpr MineOffset Triangles[] = {{0, 0}, {-1, -2}, {1, -2}, {-2, 0}, {2, 0}, {-1, 2}, {1, 2}};
constexpr MineOffset Column[] = {{0, 0}, {0, -2}, {0, 2}};
constexpr MineOffset Row[] = {{0, 0}, {-2, 0}, {2, 0}};
constexpr std::array<std::span<const MineOffset>, 3> Patterns{{Triangles, Column, Row}};
// clang-format on

consteval const MineLayerLeaf& LeafRow(std::string_view name) { return FindLeaf(Leaves, name); }

constexpr int32_t LayerHp = 250;
constexpr int32_t LayerSight = 3;
constexpr int32_t LayerArmour = 20;
constexpr int32_t LayerReload = 5;
constexpr int32_t LayerMoveDelay = 1;
constexpr int32_t LayerStepPixels = 2;
constexpr int NoHitBack = 1;  // the alarm when hit, but it never fights back

enum LayStep : int32_t {
    LAY_WALK = 10,  // also the walk to the next pattern point
    LAY_PLACE = 20,
    LAY_WAIT = 30,  // off the map while the mine is built
    PATTERN_PLACE = 180,
    PATTERN_NEXT = 190,
};

}  // namespace

const MineOffset* MinePatternEntry(int32_t table, int32_t index) {
    if (table < 0 || table >= static_cast<int32_t>(Patterns.size())) return nullptr;
    const std::span<const MineOffset> pattern = Patterns[static_cast<size_t>(table)];
    if (index < 0 || index >= static_cast<int32_t>(pattern.size())) return nullptr;
    return &pattern[static_cast<size_t>(index)];
}

// --- the mine -----------------------------------------------------------------------

Mine::Mine(int newId, int cellX, int cellY, int percent, int player) : _Build(newId, cellX, cellY, percent, player) {
    kind = KIND_MINE;
    nation = 0;
    footW = 1;
    footH = 1;
    usedX2 = 0;
    usedY2 = 0;
    stepTicks = MineStepTicks;
    repairPeriod = MineRepairPeriod;
    maxHp = 1;
    hp = 1;
    buildSpriteSet = SPR_BUILD1;
    buildBaseFrame = MineCompleteFrame;
    spriteSet = SPR_BUILD1;
    frame = percent == 100 ? MineCompleteFrame : percent > 50 ? MineHalfFrame : MineSiteFrame;
    portrait = MinePortrait;
    // It stands on the mine layer, keeping the ground layer free for
    // whoever steps on it; the terrain under it comes back when it goes.
    savedCells[0] = GetCellAttr(x, y);
    SetMineChar(id, x, y);
    CountIn();
    stepCost = KindTable.Get(KIND_MINE, 0).cost / 100;
}

int Mine::Act() {
    ClearMiniMapChar(x, y);
    SetCellAttr(x, y, ATTR_LAND);
    ClearMiniMapChar(x, y);
    TickBlink();
    Building(SPR_BUILD1, MineCompleteFrame);
    TakeOrder();
    if (hp <= 0 && action != ACTION_DIE && action != ACTION_REMOVE) {
        ClearMineChar(x, y);
        MarkFootprint();
        action = ACTION_DIE;
    }
    switch (action) {
        case ACTION_IDLE: {
            buttonCount = 1;
            buttons[0] = SellButton;
            // Construction keeps an incomplete mine in its own action, so
            // only a complete one goes off.
            const _Char* victim = CharAt(GetGroundChar(x, y));
            if (victim == nullptr) break;
            World.alertCell[0] = x;
            World.alertCell[1] = y;
            hp = 0;
            if (victim->owner == World.localPlayer) {
                PlayEffect(EF_VOICE_MINEEXP, 0, 0, 0);
                SetStatusLine(World.localPlayer, MessageText(MSG_MINE_HIT));
            }
            break;
        }
        case ORDER_CANCEL:
            if (Cancel() == 0) {
                // Given up: off the mine layer too, and no collapse.
                ClearMineChar(x, y);
                _Char::Destroyed();
                return 0;
            }
            break;
        case ACTION_DIE:
            if (Dying() != 0) action = ACTION_REMOVE;
            break;
        case ACTION_REMOVE:
            // Every tick starts by writing land here: the kept terrain back.
            MarkFootprint();
            Destroyed();
            return 0;
        case ACTION_UNDER_CONSTRUCTION:
            if (buildPercent >= 100) SetOrderStop(id, SRC_AUTO);
            break;
        case ORDER_SELL:
            if (buildPercent <= 0) {
                ClearFootprint();
                ClearMineChar(x, y);
                _Char::Destroyed();
                return 0;
            }
            break;
        default: action = ACTION_IDLE; break;
    }
    CalcScreenPos();
    if (visible == 1 && owner == World.localPlayer) PaintMiniMapChar(x, y, owner, 0);
    // Complete, it blocks exactly its owner's allies; a site blocks everyone.
    int32_t attr = ATTR_BLOCKED;
    if (buildPercent == 100)
        attr = IsPlayer(owner) ? static_cast<int32_t>(static_cast<uint32_t>(Stage.players[owner].allyMask) << AllyShift)
                               : 0;
    SetCellAttr(x, y, attr);
    return 1;
}

int Mine::Draw() {
    if (IsAllied(owner, World.localPlayer) || buildPercent != 100) {
        visible = 1;
        return _Char::Draw();
    }
    visible = 0;
    return 0;
}

int Mine::Dying() {
    _Char::Dying();
    SetMineExplode(Saturate(int64_t{x} * CellPixels), Saturate(int64_t{y} * CellPixels), id, MineBlast);
    return 1;
}

// --- the mine layer -------------------------------------------------------------------

MineLayer::MineLayer(const MineLayerLeaf& leaf, int newId, int cellX, int cellY, int player)
    : _Unit(newId, cellX, cellY, player), MineLayerWords{} {
    moveMask |= GroundMoveMask;
    cellCode = ATTR_UNIT;
    goods = 0;
    flags |= CF_RIDER_SMALL | CF_LOOKS_AROUND | CF_FACING_FRAMES | CF_ORGANIC;
    kind = KIND_MINELAYER;
    nation = leaf.nation;
    spriteSet = SPR_FARMER;
    baseFrame = leaf.walkFrame;
    frame = leaf.walkFrame;
    actionBase = leaf.actionFrame;
    deathBase = leaf.deathFrame;
    portrait = leaf.portrait;
    passengerIcon = leaf.passengerIcon;
    maxHp = LayerHp;
    hp = LayerHp;
    range = 0;
    sight = LayerSight;
    power = 0;
    maxPower = 0;
    armour = LayerArmour;
    maxArmour = LayerArmour;
    armourClass = AC_INFANTRY;
    reloadTime = LayerReload;
    moveTicks = UnitSpeedBase + LayerMoveDelay;
    stepPixels = LayerStepPixels;
    TakeButtons(leaf.buttons);
    CountInAtStepCost();
}

MineLayer1::MineLayer1(int newId, int cellX, int cellY, int player)
    : MineLayer(LeafRow("MineLayer1"), newId, cellX, cellY, player) {}
MineLayer2::MineLayer2(int newId, int cellX, int cellY, int player)
    : MineLayer(LeafRow("MineLayer2"), newId, cellX, cellY, player) {}

int MineLayer::Act() {
    TickBlink();
    Retaliate(NoHitBack);
    TickUpkeep();
    // While it waits off the map for a mine it cannot die.
    if (hp <= 0 && action != ACTION_DIE && action != ACTION_REMOVE && busy == 0) action = ACTION_DIE;
    switch (action) {
        case ACTION_IDLE: break;
        case ACTION_MOVE: {
            const int over = MoveStep();
            busy = (offsetX != 0 || offsetY != 0) ? 1 : 0;
            if (over == 1) SetOrderStop(id, SRC_AUTO);
            break;
        }
        case ACTION_DIE:
            if (Dying() != 0) action = ACTION_REMOVE;
            break;
        case ACTION_REMOVE: Destroyed(); return 0;
        case ORDER_MINEPATTERN1:
        case ORDER_MINEPATTERN2:
        case ORDER_MINEPATTERN3: PatternStep(); break;
        case ACTION_BOARD: BoardStep(); break;
        case ORDER_BUILD_MINE: LayMineStep(); break;
        default: action = ACTION_IDLE; break;
    }
    return EndTick();
}

int MineLayer::SpecialCommand(int code) {
    originX = x;
    originY = y;
    patternIndex = 0;
    patternCode = code;
    patternTable = code - ORDER_MINEPATTERN1;
    step = PATTERN_PLACE;
    return 1;
}

namespace {

// The mine the layer waits for: alive and still a mine (an id freed and
// given to something else is no longer its mine).
_Char* AwaitedMine(int32_t madeId) {
    _Char* mine = CharAt(madeId);
    return mine != nullptr && mine->kind == KIND_MINE ? mine : nullptr;
}

}  // namespace

bool MineLayer::WaitForMine() {
    _Char* mine = AwaitedMine(madeId);
    if (mine == nullptr) {
        SetOnMap(1);  // on the cell it left
        busy = 0;
        SetOrderStop(id, SRC_AUTO);
        return false;
    }
    if (mine->buildPercent < 100) return false;
    int freeX = 0, freeY = 0;
    if (mine->FindFreeTileAround(freeX, freeY) == 0) return false;
    x = nextX = freeX;
    y = nextY = freeY;
    SetOnMap(1);
    busy = 0;
    return true;
}

void MineLayer::LayMineStep() {
    switch (step) {
        case LAY_WALK: {
            const int over = MoveStep();
            busy = (offsetX != 0 || offsetY != 0) ? 1 : 0;
            const KindInfo& area = KindTable.Get(kind, nation);
            const int left = goalX - area.width / 2, top = goalY - area.height / 2;
            if (busy == 0 && x >= left && x < left + area.width && y >= top && y < top + area.height) step = LAY_PLACE;
            if (over == 1) {
                if (x == goalX && y == goalY)
                    step = LAY_PLACE;
                else
                    SetOrderStop(id, SRC_AUTO);
            }
            break;
        }
        case LAY_PLACE: {
            const KindInfo& area = KindTable.Get(kind, nation);
            const bool local = owner == World.localPlayer;
            // A cell that cannot take a mine ends the order there: nothing
            // is made and nothing paid.
            if (!IsPlayer(owner)) {
                SetOrderStop(id, SRC_AUTO);
                break;
            }
            if (!IsBuildableArea(goalX - area.width / 2, goalY - area.height / 2, area.width, area.height)) {
                if (local) {
                    PlayEffect(EF_VOICE_CANNOTMAKETHERE, 0, 0, 0);
                    SetStatusLine(owner, MessageText(MSG_CANNOT_BUILD));
                }
                SetOrderStop(id, SRC_AUTO);
                break;
            }
            const int mineId = AllocCharId();
            if (mineId == 0) {
                SetStatusLine(owner, MessageText(MSG_LIMIT));
                SetOrderStop(id, SRC_AUTO);
                break;
            }
            if (Stage.players[owner].money < KindTable.Get(KIND_MINE, nation).cost / 100) {
                SetOrderStop(id, SRC_AUTO);
                if (local) {
                    PlayEffect(EF_VOICE_OUTOFMONEY, 0, 0, 0);
                    SetStatusLine(owner, MessageText(MSG_NO_MONEY));
                }
                break;
            }
            if (World.population[owner] >= World.populationLimit[owner]) {
                if (local) SetStatusLine(owner, MessageText(MSG_LIMIT));
                SetOrderStop(id, SRC_AUTO);
                break;
            }
            CreateMine(mineId, goalX, goalY, 1, owner);
            madeId = mineId;
            SetOnMap(0);
            busy = 1;
            step = LAY_WAIT;
            break;
        }
        case LAY_WAIT:
            if (WaitForMine()) SetOrderStop(id, SRC_AUTO);
            break;
        default: break;
    }
}

void MineLayer::PatternStep() {
    switch (step) {
        case PATTERN_PLACE:
            if (IsBuildableCell(x, y) == 0) {
                step = PATTERN_NEXT;
                break;
            }
            // No money or unit limit here; without an id it still leaves
            // the map, finds no mine and comes back.
            madeId = AllocCharId();
            if (madeId != 0) CreateMine(madeId, x, y, 1, owner);
            SetOnMap(0);
            busy = 1;
            step = LAY_WAIT;
            break;
        case LAY_WAIT:
            if (WaitForMine()) step = PATTERN_NEXT;
            break;
        case PATTERN_NEXT: {
            CountUp(patternIndex);
            const MineOffset* point = MinePatternEntry(patternTable, patternIndex);
            if (point == nullptr) {
                SetOrderStop(id, SRC_AUTO);
                break;
            }
            MoveTo(Saturate(int64_t{originX} + point->dx), Saturate(int64_t{originY} + point->dy));
            step = LAY_WALK;
            break;
        }
        case LAY_WALK: {
            const int over = MoveStep();
            busy = (offsetX != 0 || offsetY != 0) ? 1 : 0;
            if (over != 1) break;
            // A point it could not reach is skipped.
            const MineOffset* point = MinePatternEntry(patternTable, patternIndex);
            const bool there = point != nullptr && int64_t{x} == int64_t{originX} + point->dx &&
                               int64_t{y} == int64_t{originY} + point->dy;
            step = there ? PATTERN_PLACE : PATTERN_NEXT;
            break;
        }
        default: break;
    }
}

void MineLayer::VisitWords(WordVisitor& visitor) {
    _Unit::VisitWords(visitor);
    MineLayerWords& w = *this;
    VisitField(visitor, "originX", w.originX);
    VisitField(visitor, "originY", w.originY);
    VisitField(visitor, "patternIndex", w.patternIndex);
    VisitField(visitor, "patternTable", w.patternTable);
    VisitField(visitor, "patternCode", w.patternCode);
}
