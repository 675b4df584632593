// The workers' rows and tick: harvesting and delivering goods, putting up buildings, the build menus and saved words.
#include "kinds/workers/workers.h"

#include <algorithm>
#include <string_view>

#include "kinds/leaf_row.h"
#include "os/message_box.h"
#include "platform/display.h"
#include "platform/sound.h"
#include "platform/sprite_set.h"
#include "platform/text_table.h"
#include "world/map/map_layers.h"
#include "world/objects/char_factory.h"
#include "world/objects/char_table.h"
#include "world/objects/damage.h"
#include "world/objects/kind_table.h"
#include "world/objects/order_codes.h"
#include "world/objects/orders.h"
#include "world/objects/rules.h"
#include "world/record/saturate.h"
#include "world/record/stage.h"
#include "world/record/status_line.h"
#include "world/record/world.h"

namespace {

constexpr int32_t WorkerHp = 250;
constexpr int32_t WorkerSight = 3;
constexpr int32_t WorkerArmour = 20;
constexpr int32_t UnloadPeriod = 5;  // ticks per unloaded chunk
constexpr int32_t WorkFrameTicks = 3;
constexpr int32_t WorkerStepPixels = 2;

// Where the pictures lie, from pictureBase.
constexpr int32_t LoadedFrames = 20;
constexpr int32_t WorkFrames = 40;
constexpr int32_t StrokePictures = 4;
constexpr int32_t GainPicture = 2;  // the picture of a stroke on which the work counts

constexpr int32_t StrokeGain = 8;
constexpr int32_t CellDone = 100;
constexpr int32_t RipeGoods = 400;
constexpr int32_t RegrowGoods = 200;
constexpr int CropSheet = 2;
constexpr int32_t FirstTableTerrainSet = 3;  // from this set on the new crop tile is drawn from a table
constexpr int32_t BareTiles[16] = {88, 89, 90, 91, 108, 109, 110, 111, 128, 129, 130, 131, 148, 149, 150, 151};
constexpr int32_t RegrowTiles[16] = {160, 161, 162, 163, 180, 181, 182, 183, 200, 201, 202, 203, 220, 221, 222, 223};

constexpr uint32_t ComSearchFastPeriod = 200;
constexpr uint32_t ComSearchSlowPeriod = 1000;

enum HarvestStep : int32_t {
    HARVEST_WALK = 10,  // to the crop
    HARVEST_BACK = 40,  // out of the drop-off, back to the work cell
    HARVEST_SET_OUT = 70,
    HARVEST_DELIVER = 80,  // the walk to the drop-off
    HARVEST_ENTER = 100,
    HARVEST_UNLOAD = 110,  // inside
};

enum BuildStepCode : int32_t {
    BUILD_WALK = 10,
    BUILD_PLACE = 20,
    BUILD_INSIDE = 30,
};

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
constexpr int32_t BuildMenu1Shown[TechLevels] = {4, 5, 5, 6, 6, 7, 7, 8, 8};
constexpr int32_t BuildMenu2Shown[TechLevels] = {3, 4, 5, 5, 6, 6, 7, 8, 9};

consteval const WorkerLeaf& Row(std::string_view name) { return FindLeaf(Leaves, name); }

bool IsPlayer(int player) { return player >= 0 && player < PlayerCount; }

bool IsComputer(int player) { return IsPlayer(player) && Stage.players[player].controller == PT_COM; }

bool IsKnownWork(int work) {
    return work == WORK_RIPE || work == WORK_REGROW || work == WORK_TEND || work == WORK_TEND2;
}

}  // namespace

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
    reloadTime = UnloadPeriod;
    frameTicks = WorkFrameTicks;
    stepPixels = WorkerStepPixels;
    goods = 0;
    dropOffId = 0;
    moveMask |= GroundMoveMask;
    cellCode = ATTR_UNIT;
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
    switch (action) {
        case ACTION_IDLE: ComSeekCrop(); break;
        case ACTION_MOVE: {
            const int over = MoveStep();
            busy = (offsetX != 0 || offsetY != 0) ? 1 : 0;
            if (over == 1) SetOrderStop(id, SRC_AUTO);
            break;
        }
        case ACTION_DIE:
            if (Dying()) action = ACTION_REMOVE;
            break;
        case ACTION_REMOVE: {
            // The id is asked for even when nothing is left behind.
            const int crate = AllocCharId();
            if (crate != 0 && goods > 0 && onMap == 1) CreateTreasure(crate, x, y, goods, 0);
            Destroyed();
            return 0;
        }
        case ORDER_HARVEST:
            if (Harvest1() == 0) {
                Destroyed();
                return 0;
            }
            break;
        case ACTION_BOARD: BoardStep(); break;
        default:
            if (IsBuildOrder(action))
                BuildStep(action);
            else
                action = ACTION_IDLE;
            break;
    }
    return EndTick();
}

void _Farmer::ComSeekCrop() {
    if (!IsComputer(owner)) return;
    if (World.rain != 0) comSearchFast = 1;
    const uint32_t period = comSearchFast == 1 ? ComSearchFastPeriod : ComSearchSlowPeriod;
    if ((static_cast<uint32_t>(id) + static_cast<uint32_t>(FrameRandom)) % period != 0) return;
    int cellX = 0, cellY = 0;
    if (FindNearestCropCell(id, cellX, cellY)) {
        comSearchFast = 1;
        SetOrderHarvest(id, cellX, cellY, SRC_AUTO);
    } else {
        comSearchFast = 0;
    }
}

// --- harvesting ---------------------------------------------------------------------

int _Farmer::Harvest1() {
    switch (step) {
        case HARVEST_WALK: {
            if (goods >= capacity) {
                step = HARVEST_SET_OUT;
                break;
            }
            const int arrived = MoveStep();
            busy = (offsetX != 0 || offsetY != 0) ? 1 : 0;
            if (arrived != 1 || WorkOwnCell("0000 Harvest1()")) break;
            if (!SeekNextCrop()) {
                if (owner == World.localPlayer) SetStatusLine(0, MessageText(MSG_NO_CROP));
                SetOrderStop(id, SRC_AUTO);
            }
            break;
        }
        case WORK_RIPE:
        case WORK_REGROW:
            if (WorkCrop(step) == 0) break;
            if (goods >= capacity) {
                step = HARVEST_SET_OUT;
                break;
            }
            if (!WorkOwnCell("0002 Harvest1()") && !SeekNextCrop()) SetOrderStop(id, SRC_AUTO);
            break;
        case WORK_TEND:
        case WORK_TEND2:
            if (WorkCrop(step) == 0) break;
            if (goods > 0) {
                step = HARVEST_SET_OUT;
                break;
            }
            // With nothing to work here the step stays.
            WorkOwnCell(step == WORK_TEND ? "0003 Harvest1()" : "0004 Harvest1()");
            break;
        case HARVEST_SET_OUT:
            // It comes back to where it stopped working.
            workX = x;
            workY = y;
            SetOutToDeliver();
            break;
        case HARVEST_DELIVER:
            MoveStep();
            busy = (offsetX != 0 || offsetY != 0) ? 1 : 0;
            if (busy == 0 && x == nextX && y == nextY) step = HARVEST_ENTER;
            break;
        case HARVEST_ENTER: {
            if (!DropOffTakes(dropOffId)) {
                SetOutToDeliver();
                break;
            }
            const _Char& dropOff = *CharAt(dropOffId);
            if (IsObjectWithin(dropOffId, x, y, 1)) {
                step = HARVEST_UNLOAD;
                busy = 1;
                SetOnMap(0);  // inside, deselected
            } else {
                step = HARVEST_DELIVER;
                MoveTo(dropOff.x, dropOff.y);
            }
            break;
        }
        case HARVEST_UNLOAD:
            // The building went, changed sides or stopped being whole with
            // the worker inside: the worker goes with it.
            if (!DropOffTakes(dropOffId)) return 0;
            return Unload(*CharAt(dropOffId));
        case HARVEST_BACK:
            MoveTo(workX, workY);
            step = HARVEST_WALK;
            break;
        default: break;
    }
    return 1;
}

bool _Farmer::WorkOwnCell(const char* badStateCaption) {
    const int crop = GetWorkableCrop(x, y);
    if (crop == 0) return false;
    const int work = DecideCropWork(crop);
    if (!IsKnownWork(work)) {
        // A crop state from damaged map data: the harvest ends rather than
        // asking again every tick.
        ErrorBox(MainWnd.get(), badStateCaption);
        SetOrderStop(id, SRC_AUTO);
        return true;
    }
    step = work;
    workDone = 0;
    return true;
}

bool _Farmer::SeekNextCrop() {
    int cellX = 0, cellY = 0;
    if (!FindCropCell(x, y, cellX, cellY)) return false;
    workX = cellX;
    workY = cellY;
    MoveTo(cellX, cellY);
    step = HARVEST_WALK;
    return true;
}

bool _Farmer::DropOffTakes(int building) const {
    const _Char* dropOff = CharAt(building);
    return dropOff != nullptr && dropOff->HasFlag(CF_DROPOFF) && dropOff->IsPresent() &&
           IsAllied(dropOff->owner, owner);
}

void _Farmer::SetOutToDeliver() {
    if (!DropOffTakes(dropOffId)) {
        const int nearest = FindNearestDropOff(workX, workY, owner);
        if (nearest == 0) {
            // Nowhere to go: it keeps its goods.
            SetOrderStop(id, SRC_AUTO);
            return;
        }
        dropOffId = nearest;
    }
    const _Char& dropOff = *CharAt(dropOffId);
    MoveTo(dropOff.x, dropOff.y);
    step = HARVEST_DELIVER;
}

// One chunk every unload period (TickStats counts the period up).
int _Farmer::Unload(_Char& dropOff) {
    if (reloadCount < reloadTime) return 1;
    reloadCount = 0;
    if (goods <= 0) {
        // Out beside the building. With every cell round it taken the worker
        // stays inside until one is free, rather than working on unseen.
        int cellX = x, cellY = y;
        if (dropOff.FindFreeTileAround(cellX, cellY) == 0) return 1;
        x = cellX;
        y = cellY;
        busy = 0;
        step = HARVEST_BACK;
        SetOnMap(1);
        return 1;
    }
    const int32_t chunk = goods >= 20 ? 20 : goods >= 15 ? 15 : goods < 5 ? 1 : 5;
    int32_t pay = 1;
    int32_t unloaded = 1;
    if (goods > chunk) {
        // Computer owners are paid more for the same goods.
        const bool computer = IsComputer(owner);
        const bool storehouse = dropOff.kind == KIND_STOREHOUSE;
        unloaded = chunk;
        pay = storehouse ? chunk + (computer ? 3 : 1) * (chunk / 5) : (computer ? 3 : 1) * chunk;
    }
    // A remainder equal to the chunk goes one good at a time.
    goods -= unloaded;
    if (IsPlayer(owner)) {
        int32_t& harvested = World.gameStats.harvested[owner];
        harvested = Saturate(int64_t{harvested} + unloaded);
    }
    AddMoney(owner, pay);
    return 1;
}

int _Farmer::WorkCrop(int workType) {
    CountUp(frameCount);
    if (frameCount < frameTicks) return 0;
    frameCount = 0;
    animStep = ((animStep % StrokePictures) + StrokePictures + 1) % StrokePictures;
    busy = animStep != 0 ? 1 : 0;  // orders wait for the end of a stroke
    int64_t gain = StrokeGain;
    if (!IsKnownWork(workType)) {
        os::MessageBox("09804", "975");
        gain = workType;
    }
    frame = Saturate(int64_t{pictureBase} + WorkFrames + animStep);
    switch (facing) {
        case FACING_NORTH:
        case FACING_EAST:
        case FACING_NORTHEAST:
        case FACING_SOUTHEAST: mirrored = 1; break;
        case FACING_SOUTH:
        case FACING_WEST:
        case FACING_NORTHWEST:
        case FACING_SOUTHWEST: mirrored = 0; break;
        default: break;
    }
    if (animStep == GainPicture) {
        const int64_t mark = GetCropMark(x, y) + gain;
        if (mark < CellDone) {
            SetCropMark(x, y, static_cast<int>(mark));
        } else {
            workDone = 1;
            SetCropMark(x, y, 0);
            const int32_t t = IsOnMap(x, y) ? TileMap[CellIndex(x, y)] : 0;
            const bool fromTable = MapHeader.terrainSet >= FirstTableTerrainSet;
            int32_t tile = t;
            switch (workType) {
                case WORK_RIPE:
                    goods = Saturate(int64_t{goods} + RipeGoods);
                    SetCropCell(x, y, 0);
                    tile = fromTable ? BareTiles[Random() % 16] : t - 6;
                    break;
                case WORK_REGROW:
                    goods = Saturate(int64_t{goods} + RegrowGoods);
                    SetCropCell(x, y, 11);
                    tile = fromTable ? RegrowTiles[Random() % 16] : t - 108;
                    break;
                case WORK_TEND:
                    SetCropCell(x, y, 12);
                    tile = t + 114;
                    break;
                case WORK_TEND2:
                    SetCropCell(x, y, 13);
                    tile = t - 6;
                    break;
                default: os::MessageBox("090958", "905874"); break;
            }
            SetCellTile(x, y, CropSheet, tile);  // a tile outside the sheet is not taken
        }
    }
    if (animStep != 0 || workDone != 1) return 0;
    reloadCount = 0;
    busy = 0;
    return goods > 0 ? 2 : 1;
}

// --- building -------------------------------------------------------------------------

int _Farmer::BuildStep(int code) {
    // The order put the goal on the map; a saved one may lie anywhere.
    if (step != BUILD_INSIDE && !IsOnMap(goalX, goalY)) {
        SetOrderStop(id, SRC_AUTO);
        return 1;
    }
    // The site is the square of the code's side round the goal cell.
    const int side = BuildOrderSide(code);
    const int left = goalX - side / 2;
    const int top = goalY - side / 2;
    const bool local = owner == World.localPlayer;
    switch (step) {
        case BUILD_WALK: {
            const int over = MoveStep();
            busy = (offsetX != 0 || offsetY != 0) ? 1 : 0;
            const bool onSite = x >= left && x < left + side && y >= top && y < top + side;
            if (busy == 0 && onSite)
                step = BUILD_PLACE;
            else if (over == 1)
                SetOrderStop(id, SRC_AUTO);  // the way there was not found
            break;
        }
        case BUILD_PLACE: {
            const bool fits = code == ORDER_BUILD_SHIPYARD ? IsShoreArea(goalX, goalY, side, side) != 0
                                                           : IsBuildableArea(left, top, side, side) != 0;
            if (!fits) {
                SetOrderStop(id, SRC_AUTO);
                if (local) {
                    PlayEffect(EF_VOICE_CANNOTMAKETHERE, SoundVolume, 0, 0);
                    SetStatusLine(owner, MessageText(MSG_CANNOT_BUILD));
                }
                break;
            }
            madeId = AllocCharId();
            if (madeId == 0) {
                SetStatusLine(owner, MessageText(MSG_LIMIT));
                SetOrderStop(id, SRC_AUTO);
                break;
            }
            // The building pays for itself a percent at a time; here only the
            // first percent must be there.
            const int buildingKind = BuildOrderKind(code);
            if (!IsPlayer(owner) || Stage.players[owner].money < KindTable.Get(buildingKind, nation).cost / 100) {
                madeId = 0;
                SetOrderStop(id, SRC_AUTO);
                if (local) {
                    PlayEffect(EF_VOICE_OUTOFMONEY, SoundVolume, 0, 0);
                    SetStatusLine(owner, MessageText(MSG_NO_MONEY));
                }
                break;
            }
            if (World.population[owner] >= World.populationLimit[owner]) {
                madeId = 0;
                if (local) SetStatusLine(owner, MessageText(MSG_LIMIT));
                SetOrderStop(id, SRC_AUTO);
                break;
            }
            if (code != ORDER_BUILD_STATIC)
                CreateMember(buildingKind, nation, CharArgs{madeId, goalX, goalY, 0, owner});
            // Nothing made (the code that places nothing, or a class the game
            // lacks): no later object under that id is taken for the site.
            if (CharInUse(madeId) == nullptr) madeId = 0;
            busy = 1;
            SetOnMap(0);  // inside the site, deselected
            step = BUILD_INSIDE;
            break;
        }
        case BUILD_INSIDE: {
            _Char* building = CharAt(madeId);
            if (building == nullptr) {
                // Gone before it was finished: out where it stood.
                busy = 0;
                SetOnMap(1);
                SetOrderStop(id, SRC_AUTO);
                break;
            }
            if (building->buildPercent < 100) break;
            int cellX = x, cellY = y;
            if (building->FindFreeTileAround(cellX, cellY) == 0) break;  // waits for a free cell
            x = cellX;
            y = cellY;
            busy = 0;
            SetOnMap(1);
            SetOrderStop(id, SRC_AUTO);
            break;
        }
        default: break;
    }
    return 1;
}

// --- menus ----------------------------------------------------------------------------

void _Farmer::SetMainMenu() {
    int shown = 0;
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
    const int32_t level = IsPlayer(owner) ? Stage.players[owner].techLevel : -1;
    if (level < 0 || level >= TechLevels) {
        ErrorBox(MainWnd.get(), leaf_.buildMenuCaptions[first ? 0 : 1]);
        return;
    }
    if (first)
        std::copy(std::begin(leaf_.buildMenu1), std::end(leaf_.buildMenu1), buttons);
    else
        std::copy(std::begin(leaf_.buildMenu2), std::end(leaf_.buildMenu2), buttons);
    buttonCount = (first ? BuildMenu1Shown : BuildMenu2Shown)[level];
}

void Farmer1::SetMenu(int menu) { ShowMenu(menu); }
void Farmer2::SetMenu(int menu) { ShowMenu(menu); }

void _Farmer::Select(int on, int withVoice) {
    _Char::Select(on, withVoice);
    SetMainMenu();
}

void _Farmer::SetWorkSite(int cellX, int cellY) {
    workX = cellX;
    workY = cellY;
}

// --- saved words ----------------------------------------------------------------------

void _Farmer::VisitWords(WordVisitor& visitor) {
    _Unit::VisitWords(visitor);
    FarmerWords& w = *this;
    VisitField(visitor, "workDone", w.workDone);
    VisitField(visitor, "workX", w.workX);
    VisitField(visitor, "workY", w.workY);
    VisitField(visitor, "comSearchFast", w.comSearchFast);
    VisitField(visitor, "capacity", w.capacity);
    VisitField(visitor, "pictureBase", w.pictureBase);
}
