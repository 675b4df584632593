// Harvesting: the work on a crop cell and what finishing it does to the
// field, the walk to the drop-off and the unloading inside it, and a
// computer worker's own search for crop.
#include <array>
#include <cstddef>
#include <cstdint>

#include "kinds/workers/workers.h"
#include "os/message_box.h"
#include "platform/display.h"
#include "platform/text_table.h"
#include "world/map/map_layers.h"
#include "world/map/weather.h"
#include "world/objects/char_table.h"
#include "world/objects/money.h"
#include "world/objects/order_codes.h"
#include "world/objects/orders.h"
#include "world/objects/rules.h"
#include "world/record/alliance.h"
#include "world/record/random.h"
#include "world/record/saturate.h"
#include "world/record/stage.h"
#include "world/record/status_line.h"
#include "world/record/world.h"

namespace {

// Where the work pictures lie, from pictureBase.
constexpr int32_t WorkFrames = 40;
constexpr int32_t StrokePictures = 4;
constexpr int32_t GainPicture = 2;  // the picture of a stroke on which the work counts

constexpr int32_t StrokeGain = 8;
constexpr int32_t CellDone = 100;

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

// The tiles of a harvested field on the terrain sets that draw them.
constexpr std::array<int32_t, 16> BareTiles = {88,  89,  90,  91,  108, 109, 110, 111,
                                               128, 129, 130, 131, 148, 149, 150, 151};
constexpr std::array<int32_t, 16> SproutTiles = {160, 161, 162, 163, 180, 181, 182, 183,
                                                 200, 201, 202, 203, 220, 221, 222, 223};
// On the sets that step, a wild crop lies this far from the plain ground it
// leaves, and a ripe field this far from its sprout.
constexpr int32_t WildCropToGroundStep = -6;
constexpr int32_t RipeFieldToSproutStep = -(GrowingTileStep + RipeTileStep);

// What finishing a cell does, by the work it needed: the goods it gives, the
// crop state it leaves and the new tile on the crop sheet. Tending moves a
// field on as a storm does, by the step on every terrain set.
struct CellWork {
    int32_t work;
    int32_t goods;
    int32_t cropAfter;
    int32_t tileStep;
    const std::array<int32_t, 16>* tiles;  // drawn from on the sets that draw; nullptr: the step everywhere
};
constexpr std::array<CellWork, 4> CellWorks{{
    {WORK_RIPE, 400, 0, WildCropToGroundStep, &BareTiles},  // a wild crop, gone
    {WORK_REGROW, 200, 11, RipeFieldToSproutStep, &SproutTiles},
    {WORK_TEND, 0, 12, GrowingTileStep, nullptr},
    {WORK_TEND2, 0, 13, RipeTileStep, nullptr},
}};

const CellWork* FindCellWork(int work) {
    for (const CellWork& row : CellWorks)
        if (row.work == work) return &row;
    return nullptr;
}

bool IsKnownWork(int work) { return FindCellWork(work) != nullptr; }

bool IsPlayer(int player) { return player >= 0 && player < PlayerCount; }

bool IsComputer(int player) { return IsPlayer(player) && Stage.players[player].controller == PT_COM; }

}  // namespace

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

int _Farmer::Harvest1() {
    switch (step) {
        case HARVEST_WALK: {
            if (goods >= capacity) {
                step = HARVEST_SET_OUT;
                break;
            }
            if (WalkStep() != 1 || WorkOwnCell("0000 Harvest1()")) break;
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
            WalkStep();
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
    const CellWork* work = FindCellWork(workType);
    int64_t gain = StrokeGain;
    if (work == nullptr) {
        os::MessageBox("09804", "975");
        gain = workType;
    }
    frame = Saturate(int64_t{pictureBase} + WorkFrames + animStep);
    MirrorForFacing();
    if (animStep == GainPicture) {
        const int64_t mark = GetCropMark(x, y) + gain;
        if (mark < CellDone) {
            SetCropMark(x, y, static_cast<int>(mark));
        } else {
            workDone = 1;
            SetCropMark(x, y, 0);
            const int32_t t = IsOnMap(x, y) ? TileMap[CellIndex(x, y)] : 0;
            int32_t tile = t;
            if (work != nullptr) {
                goods = Saturate(int64_t{goods} + work->goods);
                SetCropCell(x, y, work->cropAfter);
                const bool fromTable = work->tiles != nullptr && MapHeader.terrainSet >= FirstCropTableSet;
                tile = fromTable ? (*work->tiles)[static_cast<size_t>(Random()) % work->tiles->size()]
                                 : t + work->tileStep;
            } else {
                os::MessageBox("090958", "905874");
            }
            SetCellTile(x, y, CropSheet, tile);  // a tile outside the sheet is not taken
        }
    }
    if (animStep != 0 || workDone != 1) return 0;
    reloadCount = 0;
    busy = 0;
    return goods > 0 ? 2 : 1;
}
