// The workers' leaves and their numbers, the tick that runs each action,
// the menus and the saved words.
#include "kinds/workers/workers.h"

#include <algorithm>
#include <string_view>

#include "kinds/leaf_row.h"
#include "platform/display.h"
#include "platform/sprite_set.h"
#include "world/map/map_layers.h"
#include "world/objects/char_factory.h"
#include "world/objects/char_table.h"
#include "world/objects/damage.h"
#include "world/objects/order_codes.h"
#include "world/objects/orders.h"
#include "world/record/saturate.h"
#include "world/record/stage.h"
#include "world/record/world.h"

namespace {

constexpr int32_t WorkerHp = 250;
constexpr int32_t WorkerSight = 3;
constexpr int32_t WorkerArmour = 20;
constexpr int32_t UnloadPeriod = 5;  // ticks per unloaded chunk
constexpr int32_t WorkFrameTicks = 3;
constexpr int32_t WorkerStepPixels = 2;
constexpr int32_t LoadedFrames = 20;  // where a loaded worker's pictures lie, from pictureBase

// clang-format off
constexpr WorkerLeaf Leaves[] = {
    // leaf       kind           nation  set         pictures (walk, work, death)  portrait  passenger icon
    //            rider           capacity  main menu
    //            first build menu                  second build menu
    //            captions for a tech level the build menus do not know
    {"Farmer1",   KIND_FARMER,   0,      SPR_FARMER,  0, 20, 44,                    0,        264,
                  CF_RIDER_SMALL,  200,     {2, 3, 9, 17, 18},
                  {1, 3, 66, 68, 76, 74, 78, 86},   {1, 3, 72, 70, 88, 90, 84, 94, 92},
                  {"0000 Farmer1::SetMenu", "0001 Farmer1::SetMenu"}},
    {"Farmer2",   KIND_FARMER,   1,      SPR_FARMER, 48, 68, 92,                    50,       265,
                  CF_RIDER_SMALL,  200,     {4, 5, 10, 17, 18},
                  {1, 5, 67, 69, 77, 75, 79, 87},   {1, 5, 73, 71, 89, 91, 85, 95, 93},
                  {"0000 Farmer2::SetMenu", "0001 Farmer2::SetMenu"}},
    {"BullCart1", KIND_BULLCART, 0,      SPR_BULL,    0, 20, 44,                    16,       275,
                  CF_RIDER_LARGE, 1200,     {2, 3, 9},
                  {}, {}, {}},
    {"BullCart2", KIND_BULLCART, 1,      SPR_BULL,   48, 68, 92,                    68,       276,
                  CF_RIDER_LARGE, 1200,     {4, 5, 10},
                  {}, {}, {}},
};
// clang-format on

// Build-menu buttons offered by the owner's tech level 0-8.
constexpr int TechLevels = 9;
// Each entry counts buttons from the front of the leaf's row, so the order of codes in a row
// decides what a low tech level gets. At level 3 the first menu shows 6 of 8, for Farmer1 the
// codes 1, 3, 66, 68, 76 and 74.
constexpr int32_t BuildMenu1Shown[TechLevels] = {4, 5, 5, 6, 6, 7, 7, 8, 8};
constexpr int32_t BuildMenu2Shown[TechLevels] = {3, 4, 5, 5, 6, 6, 7, 8, 9};

// Runs at compile time and gives a reference into Leaves, which lives as long as the program, so
// leaf_ can hold it without a copy.
consteval const WorkerLeaf& Row(std::string_view name) { return FindLeaf(Leaves, name); }

bool IsPlayer(int player) { return player >= 0 && player < PlayerCount; }

}  // namespace

// The saved words start at zero and the body fills those that need another value. The leaf is held
// by reference, so its row must outlive the worker.
_Farmer::_Farmer(const WorkerLeaf& leaf, int newId, int cellX, int cellY, int player)
    : _Unit(newId, cellX, cellY, player), FarmerWords{}, leaf_(leaf) {
    moveTicks = UnitSpeedBase + 1;
    flags |= CF_HARVESTER | CF_LOOKS_AROUND | CF_FACING_FRAMES | CF_ORGANIC;
    maxHp = WorkerHp;
    hp = WorkerHp;
    range = 0;
    sight = WorkerSight;
    armourClass = AC_INFANTRY;
    power = 0;
    maxPower = 0;
    armour = WorkerArmour;
    maxArmour = WorkerArmour;
    // The reload counter times the unloading: WorkCrop zeroes it when a cell is finished, and
    // Unload waits until it reaches this value.
    reloadTime = UnloadPeriod;
    // WorkCrop moves to its next picture when frameCount reaches this. One picture in four adds 8
    // to the cell's mark, so a cell at mark 0 takes 13 strokes: 12 leave it at 96, the next passes
    // 100.
    frameTicks = WorkFrameTicks;
    stepPixels = WorkerStepPixels;
    goods = 0;
    // 0 stands for no drop-off chosen yet; SetOutToDeliver then asks for the nearest one.
    dropOffId = 0;
    moveMask |= GroundMoveMask;
    cellCode = ATTR_UNIT;
    // The first search uses the short period. A search that finds nothing sets this to 0, and rain
    // sets it back to 1.
    comSearchFast = 1;

    kind = leaf.kind;
    nation = leaf.nation;
    spriteSet = leaf.spriteSet;
    pictureBase = leaf.pictureBase;
    baseFrame = leaf.pictureBase;
    frame = leaf.pictureBase;
    actionBase = leaf.actionBase;
    deathBase = leaf.deathBase;
    portrait = leaf.portrait;
    passengerIcon = leaf.passengerIcon;
    flags |= leaf.riderFlag;
    capacity = leaf.capacity;
    CountInAtStepCost();
}

Farmer1::Farmer1(int newId, int cellX, int cellY, int player) : _Farmer(Row("Farmer1"), newId, cellX, cellY, player) {}
Farmer2::Farmer2(int newId, int cellX, int cellY, int player) : _Farmer(Row("Farmer2"), newId, cellX, cellY, player) {}
BullCart1::BullCart1(int newId, int cellX, int cellY, int player)
    : _Farmer(Row("BullCart1"), newId, cellX, cellY, player) {}
BullCart2::BullCart2(int newId, int cellX, int cellY, int player)
    : _Farmer(Row("BullCart2"), newId, cellX, cellY, player) {}

// --- the tick -----------------------------------------------------------------------

int _Farmer::Act() {
    BeginTick(1);  // it raises the alarm when hit but never fights
    // Picture numbers come from saved words too: summed wide.
    baseFrame = Saturate(int64_t{pictureBase} + (goods > 0 ? LoadedFrames : 0));
    // The action picks the handler; within a harvest or a build order, step keeps the stage from
    // one tick to the next.
    switch (action) {
        case ACTION_IDLE: ComSeekCrop(); break;
        case ACTION_MOVE:
            if (WalkStep() == 1) SetOrderStop(id, SRC_AUTO);
            break;
        case ACTION_DIE:
            // Only the action changes here, so the removal itself runs on a later tick.
            if (Dying()) action = ACTION_REMOVE;
            break;
        case ACTION_REMOVE: {
            // The id is asked for even when nothing is left behind.
            const int crate = AllocCharId();
            // A worker off the map, inside a site or a drop-off, leaves no crate, nor does one for
            // which no id was free.
            if (crate != 0 && goods > 0 && onMap == 1) CreateTreasure(crate, x, y, goods, 0);
            Destroyed();
            return 0;
        }
        case ORDER_HARVEST:
            // The answer 0 comes from the unloading step alone. It leads straight to Destroyed,
            // past the crate made under ACTION_REMOVE.
            if (Harvest1() == 0) {
                Destroyed();
                return 0;
            }
            break;
        case ACTION_BOARD: BoardStep(); break;
        default:
            // An action that is no build order either, as a saved image may hold, falls back to
            // idle.
            if (IsBuildOrder(action))
                BuildStep(action);
            else
                action = ACTION_IDLE;
            break;
    }
    return EndTick();
}

int _Farmer::WalkStep() {
    const int answer = MoveStep();
    // BuildStep and the delivery walk test busy before they trust x and y, so a worker still
    // between two cells does not count as arrived.
    busy = (offsetX != 0 || offsetY != 0) ? 1 : 0;
    return answer;
}

// --- menus ----------------------------------------------------------------------------

void _Farmer::SetMainMenu() {
    int shown = 0;
    // The slot test must come first: a farmer's row fills all five slots and has no closing 0. A
    // cart's three codes stop at the 0 that follows them.
    for (; shown < WorkerMainSlots && leaf_.mainMenu[shown] != 0; ++shown) buttons[shown] = leaf_.mainMenu[shown];
    buttonCount = shown;
}

void _Farmer::ShowMenu(int menu) {
    if (menu == ORDER_MENU_MAIN) {
        SetMainMenu();
        return;
    }
    if (menu != ORDER_BUILD_MENU1 && menu != ORDER_BUILD_MENU2) return;
    const bool first = menu == ORDER_BUILD_MENU1;
    // An owner outside the player range gets -1, which keeps it from indexing the players and
    // sends it to the error box below.
    const int32_t level = IsPlayer(owner) ? Stage.players[owner].techLevel : -1;
    if (level < 0 || level >= TechLevels) {
        ErrorBox(MainWnd.get(), leaf_.buildMenuCaptions[first ? 0 : 1]);
        return;
    }
    if (first)
        std::copy(std::begin(leaf_.buildMenu1), std::end(leaf_.buildMenu1), buttons);
    else
        std::copy(std::begin(leaf_.buildMenu2), std::end(leaf_.buildMenu2), buttons);
    // The whole row was copied above; this count alone hides the buttons beyond the tech level.
    buttonCount = (first ? BuildMenu1Shown : BuildMenu2Shown)[level];
}

// Only the two farmers pass menus on to ShowMenu, which is why the carts' rows can leave the build
// menus and captions empty.
void Farmer1::SetMenu(int menu) { ShowMenu(menu); }
void Farmer2::SetMenu(int menu) { ShowMenu(menu); }

void _Farmer::Select(int on, int withVoice) {
    _Char::Select(on, withVoice);
    SetMainMenu();
}

void _Farmer::SetWorkSite(int cellX, int cellY) {
    // SeekNextCrop and the set-out step overwrite this cell later; after unloading, the worker
    // walks back to whatever it then holds.
    workX = cellX;
    workY = cellY;
}

// --- saved words ----------------------------------------------------------------------

void _Farmer::VisitWords(WordVisitor& visitor) {
    // The unit words come first and the worker's follow in the order of FarmerWords, whose offsets
    // the header asserts. leaf_ is not visited, so it stays as the constructor bound it, while
    // capacity and pictureBase can differ from the leaf after a load.
    _Unit::VisitWords(visitor);
    FarmerWords& w = *this;
    VisitField(visitor, "workDone", w.workDone);
    VisitField(visitor, "workX", w.workX);
    VisitField(visitor, "workY", w.workY);
    VisitField(visitor, "comSearchFast", w.comSearchFast);
    VisitField(visitor, "capacity", w.capacity);
    VisitField(visitor, "pictureBase", w.pictureBase);
}
