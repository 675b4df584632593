// The root object: its construction, the root's virtual operations, the guarded setters, the shared tick, saved words.
#include "world/objects/char.h"

#include <algorithm>
#include <cstdlib>

#include "os/message_box.h"
#include "platform/sound.h"
#include "world/map/map_layers.h"
#include "world/objects/char_factory.h"
#include "world/objects/char_table.h"
#include "world/objects/damage.h"
#include "world/objects/orders.h"
#include "world/record/world.h"

// Builds the root object and supplies what units and buildings have in common: default answers for
// the virtual operations, checked setters, the steps of a tick and the list of saved words.
// BeginTick lets the automatic reactions run, does the upkeep and turns an object without hit
// points to ACTION_DIE; SharedAction then carries out the current action. Death passes from
// ACTION_DIE to ACTION_REMOVE and ends in a later call, when SharedAction answers 0. The steps
// hand state to each other through the object's own words, while searches by cell read the layers
// in World.
_Char::_Char(int newId, int cellX, int cellY, int player) : CharWords{} {
    id = newId;
    owner = player;
    x = cellX;
    y = cellY;
    layer = LAYER_GROUND;
    armourClass = AC_INFANTRY;
    shotCost = 1;
    startX = cellX;
    nextX = cellX;
    nextY = cellY;
    seenBy = 255;
    std::fill(std::begin(seenTimer), std::end(seenTimer), 1);
    facing = FACING_SOUTH;
    footW = 1;
    footH = 1;
    wantedFacing = FACING_SOUTH;
    targetType = TARGET_GROUND;
    targetLayer = LAYER_GROUND;
    retryLimit = 5;
    // The shift is only defined for a real player.
    moveMask = player >= 0 && player < PlayerCount ? int32_t{1} << (player + 12) : 0;
    savedY = cellY;
    savedLayer = LAYER_GROUND;
    // Complete, and with onMap below also present: IsPresent answers 1 at once unless a derived
    // constructor lowers the percent.
    buildPercent = 100;
    orderSource = SRC_AUTO;
    actionSource = SRC_AUTO;
    fadePeriod = 4;
    fadeDir = 2;
    onMap = 1;
    visible = 1;
    sightDue = 1;
    // The words above are set for any id, but here the id is an index into two arrays, so it has
    // to be in range first.
    if (IsCharId(newId)) {
        World.AddChar(newId);
        CharAlive[newId] = 1;
        CharFreeAge[newId] = 0;
    }
}

// Takes back nothing the constructor or CountIn registered. The census is corrected in Destroyed,
// so an object freed without that call stays counted.
_Char::~_Char() = default;

// --- the root's virtual operations -----------------------------------------

int _Char::Act() { return 1; }
int _Char::MoveTo(int, int) { return 1; }
int _Char::StartHarvest(int, int) { return 1; }
// The root cannot walk, so it reports arrival at once, and SharedAction answers a move action with
// a stop order on its first tick.
int _Char::MoveStep() { return 1; }
int _Char::GetBuildPercent() { return buildPercent; }

// All or nothing: with 150 held, a call for 200 answers 0 and leaves 150, and a call for 100
// leaves 50.
int _Char::TakeGoods(int n) {
    if (goods < n) return 0;
    goods -= n;
    return 1;
}

// No upper limit is applied, so a kind with a largest load has to keep it in an override or before
// the call.
int _Char::AddGoods(int n) {
    goods += n;
    return 1;
}

void _Char::MakeReady() {}
int _Char::BoardStep() { return 0; }  // movement fills this in

// With the mask from the constructor, player 2 is stopped by bit 14 (16384) of the cell's value. A
// mask of 0, given to an owner who is no real player, leaves the map's edge as the sole obstacle.
int _Char::IsBlocked(int cellX, int cellY) {
    return !IsOnMap(cellX, cellY) || (GetCellAttr(cellX, cellY) & moveMask) != 0;
}

int _Char::TurnTo(int) { return 1; }
void _Char::SetMainMenu() {}
void _Char::SetMenu(int) {}
void _Char::OnOwnerChanged() {}
int _Char::FindFreeTileAround(int&, int&) { return 0; }  // movement fills this in

// The fire is placed in pixels, at the middle of the cell, but the sound is given the cell itself.
void _Char::StartFire() {
    SetBigFire(x * CellPixels + CellPixels / 2, y * CellPixels + CellPixels / 2);
    PlayEffect(EF_FIRE, SoundVolume, x, y);
}

// Uses the one cell at x, y and ignores footW and footH.
void _Char::GetCenter(int& outX, int& outY) {
    outX = x * CellPixels + CellPixels / 2;
    outY = y * CellPixels + CellPixels / 2;
}

int _Char::CanTakePassenger() { return 0; }
int _Char::LookAround() { return 1; }
void _Char::SpinStep() {}
int _Char::SpeedUp() { return 1; }
void _Char::UnmarkTiles() {}
int _Char::SpecialCommand(int) { return 0; }
int _Char::GetMoveDelay() { return 0; }
int _Char::GetMoveCounter() { return 0; }
int _Char::GetPathWait() { return 0; }
int _Char::GetPathFailures() { return 0; }
int _Char::GetBlockRetries() { return 0; }
int _Char::GetBlockWait() { return 0; }
void _Char::SetWorkSite(int, int) {}
int _Char::IsLaunchReady() { return 0; }

int _Char::IsObjectWithin(int objectId, int cellX, int cellY, int cells) {
    // Empty cells hold id 0, which is no object.
    if (!IsCharId(objectId)) return 0;
    // Most often the object stands where its words say: look there first.
    if (const _Char* object = CharTable[objectId].get()) {
        const int ox = object->x;
        const int oy = object->y;
        // The subtraction is done in 64 bits so that extreme coordinates cannot overflow. The
        // layers must confirm the id, because an object's words can name a cell it no longer
        // stands on.
        if (std::abs(int64_t{ox} - cellX) <= cells && std::abs(int64_t{oy} - cellY) <= cells &&
            (GetCharAt(ox, oy) == objectId || GetAirChar(ox, oy) == objectId))
            return 1;
    }
    // The object's own cell may be too far while another cell of its footprint is near enough: a
    // building at x 14, three cells wide, starts at 13, which is within 3 of 10. The search finds
    // that cell; its position is not needed here.
    int foundX = 0;
    int foundY = 0;
    return FindObjectCell(objectId, cellX, cellY, foundX, foundY, cells);
}

int _Char::FindObjectCell(int objectId, int cellX, int cellY, int& outX, int& outY, int cells) const {
    if (!IsCharId(objectId)) return 0;
    // The square clipped to the map once, then the layers read directly.
    const int64_t width = std::min(MapWidth(), MapMaxSide);
    const int64_t height = std::min(MapHeight(), MapMaxSide);
    // On a map 100 wide, cell 2 with a reach of 5 gives columns 0 to 7. A square wholly off the
    // map gives a first column or row beyond the last, so the loops find nothing.
    const int x1 = static_cast<int>(std::max<int64_t>(int64_t{cellX} - cells, 0));
    const int x2 = static_cast<int>(std::min<int64_t>(int64_t{cellX} + cells, width - 1));
    const int y1 = static_cast<int>(std::max<int64_t>(int64_t{cellY} - cells, 0));
    const int y2 = static_cast<int>(std::min<int64_t>(int64_t{cellY} + cells, height - 1));
    // The layers hold 16-bit ids; a valid id fits, so narrowing it loses nothing.
    const auto id16 = static_cast<int16_t>(objectId);
    for (int cy = y1; cy <= y2; ++cy)
        for (int cx = x1; cx <= x2; ++cx) {
            const int at = CellIndex(cx, cy);
            // A ground object hides the mine in its cell from this search, but the air layer is
            // compared in either case.
            const int16_t ground = World.GroundMap[at];
            if ((ground != 0 ? ground : World.MineMap[at]) == id16 || World.AirMap[at] == id16) {
                outX = cx;
                outY = cy;
                return 1;
            }
        }
    return 0;
}

// --- plain accessors and the guarded setters --------------------------------

int _Char::HasButton(int code) const {
    if (buttonCount == ProgressButtonCount) return 0;
    // The count is a saved word, so it is clamped before it is used as the length of the search.
    const int shown = std::clamp(buttonCount, 0, CharButtonSlots);
    return std::find(buttons, buttons + shown, code) != buttons + shown;
}

void _Char::TickBlink() {
    if (blink > 0) --blink;
}

// Changes the word alone. CountOut and CountIn go by the owner at the time of the call, so for the
// census to follow, the first must run before this and the second after it.
int _Char::SetPlayer(int player) {
    if (player < 0 || player >= PlayerCount) {
        os::MessageBox("92834", "4328974");
        return 0;
    }
    owner = player;
    return 1;
}

int _Char::SetX(int cellX) {
    if (cellX < 0 || cellX >= MapWidth()) {
        os::MessageBox("907768", "3245");
        return 0;
    }
    x = cellX;
    return 1;
}

int _Char::SetY(int cellY) {
    if (cellY < 0 || cellY >= MapHeight()) {
        os::MessageBox("907768", "32455");
        return 0;
    }
    y = cellY;
    return 1;
}

// The limit is the present maxHp, so when both grow, maxHp must be raised first. 0 is accepted and
// makes the next BeginTick turn the object to dying.
int _Char::SetHp(int newHp) {
    if (newHp < 0 || newHp > maxHp) {
        os::MessageBox("253784", "2532");
        return 0;
    }
    hp = newHp;
    return 1;
}

int _Char::GetKind() {
    if (kind < 0 || kind >= CharKindSlots) {
        os::MessageBox("3124589753", "2438");
        return 0;
    }
    return kind;
}

// --- the shared steps of a tick ---------------------------------------------

void _Char::BeginTick(int scanFlags, int hitBackFlags) {
    TickBlink();
    // The reactions come before the upkeep, so an attack order they write is already pending when
    // TakeOrder runs in the same tick.
    AutoScan(scanFlags);
    Retaliate(hitBackFlags);
    TickUpkeep();
    // Tested last, so death overrides an order just taken. The two exceptions matter: hit points
    // stay at 0 while dying, and without them ACTION_REMOVE would be set back to ACTION_DIE each
    // tick and the object never freed.
    if (action != ACTION_DIE && action != ACTION_REMOVE && hp <= 0) action = ACTION_DIE;
}

void _Char::TickUpkeep() {
    TakeOrder();
    RefreshSight();
    TickSeenTimers();
    UpdateFade();
    TickStats();
    UnmarkTiles();
}

int _Char::SharedAction() {
    switch (action) {
        case ACTION_IDLE: break;
        case ACTION_MOVE:
            // Arrived: a stop order of its own, taken next tick.
            if (MoveStep()) SetOrderStop(id, SRC_AUTO);
            break;
        case ACTION_ATTACK: AttackStep(); break;
        case ACTION_DIE:
            // Removal waits for the next call, so the object still exists for the rest of this
            // tick.
            if (Dying()) action = ACTION_REMOVE;
            break;
        case ACTION_REMOVE: Destroyed(); return 0;
        // A kind must handle its own actions before calling this, or they are overwritten here.
        default: action = ACTION_IDLE; break;
    }
    return 1;
}

// --- saved words -------------------------------------------------------------

void _Char::VisitWords(WordVisitor& visitor) {
    // A word added to CharWords must be listed here too, or no visitor sees it. PerMachine marks
    // what depends on the local player's view and picks, such as selected, blink and screenX.
    CharWords& w = *this;
#define SHARED(field) VisitField(visitor, #field, w.field, WordScope::Shared)
#define LOCAL(field) VisitField(visitor, #field, w.field, WordScope::PerMachine)
    SHARED(id);
    SHARED(kind);
    SHARED(owner);
    SHARED(x);
    SHARED(y);
    SHARED(layer);
    SHARED(passengerCapacity);
    SHARED(passengerCount);
    SHARED(passengers);
    SHARED(gotoX);
    SHARED(gotoY);
    // Must stay above the menu words at the end: their scope is chosen from the flags, which a
    // visitor that fills the words has to have set by then.
    SHARED(flags);
    SHARED(maxHp);
    SHARED(hp);
    LOCAL(selectTime);
    LOCAL(blink);
    SHARED(weaponClass);
    SHARED(armourClass);
    LOCAL(flashFrame);
    LOCAL(flashOn);
    SHARED(createdComplete);
    SHARED(power);
    SHARED(maxPower);
    SHARED(armour);
    SHARED(maxArmour);
    SHARED(shotCost);
    SHARED(range);
    SHARED(sight);
    SHARED(startX);
    SHARED(reserved1);
    SHARED(goalX);
    SHARED(goalY);
    SHARED(nextX);
    SHARED(nextY);
    LOCAL(screenX);
    LOCAL(screenY);
    SHARED(targetPixelX);
    SHARED(targetPixelY);
    SHARED(offsetX);
    SHARED(offsetY);
    SHARED(seenBy);
    SHARED(seenTick);
    SHARED(seenTimer);
    SHARED(facing);
    SHARED(footW);
    SHARED(footH);
    SHARED(spriteSet);
    SHARED(frame);
    SHARED(portrait);
    SHARED(passengerIcon);
    SHARED(turnFrame);
    SHARED(wantedFacing);
    SHARED(nation);
    SHARED(targetId);
    SHARED(targetType);
    SHARED(targetLayer);
    SHARED(reloadTime);
    SHARED(reloadCount);
    SHARED(retryLimit);
    SHARED(retryCount);
    SHARED(frameTicks);
    SHARED(frameCount);
    SHARED(repairPeriod);
    SHARED(repairCount);
    SHARED(wasHit);
    SHARED(underAttack);
    SHARED(busy);
    SHARED(alarmTicks);
    SHARED(attackerId);
    SHARED(moveMask);
    SHARED(cellCode);
    SHARED(scripted);
    SHARED(savedTargetType);
    SHARED(savedX);
    SHARED(savedY);
    SHARED(savedLayer);
    SHARED(buildPercent);
    SHARED(reserved2);
    SHARED(goods);
    SHARED(stepCost);
    SHARED(madeId);
    SHARED(dropOffId);
    SHARED(savedOrder);
    SHARED(action);
    SHARED(order);
    SHARED(orderX);
    SHARED(orderY);
    SHARED(orderSource);
    SHARED(actionSource);
    SHARED(fadePeriod);
    LOCAL(fadeCount);
    LOCAL(fadeLevel);
    LOCAL(fadeDir);
    LOCAL(fading);
    SHARED(onMap);
    LOCAL(visible);
    LOCAL(drawn);
    SHARED(sightDue);
    SHARED(step);
    SHARED(animStep);
    SHARED(mirrored);
    LOCAL(selected);
    SHARED(wasInRange);
    // A building's menu follows its tech level and its progress is the
    // game's; a unit's menu is switched on the local machine alone.
    const WordScope menu = HasFlag(CF_BUILDING) ? WordScope::Shared : WordScope::PerMachine;
    VisitField(visitor, "buttonCount", w.buttonCount, menu);
    VisitField(visitor, "buttons", w.buttons, menu);
#undef SHARED
#undef LOCAL
}
