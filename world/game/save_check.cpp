// The checks of a saved game read into its staging copy. A file is only
// ever written by the game, but it comes from the disk: every word that is
// later used as a size, count, index, id or position is held to what the
// game itself can give, and the first one that is not names the file's
// fault.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>

#include "platform/sprite_set.h"
#include "world/game/save_image.h"
#include "world/map/map_layers.h"
#include "world/map/map_validate.h"
#include "world/map/minimap.h"
#include "world/map/terrain.h"
#include "world/objects/build.h"
#include "world/objects/char_factory.h"
#include "world/objects/char_words.h"
#include "world/objects/kind_table.h"
#include "world/objects/unit.h"

namespace {

using Problem = std::optional<std::string>;

constexpr int32_t LastId = CharCapacity - 1;
constexpr int32_t LastOrder = 76;
constexpr int32_t LastButton = 95;
constexpr int32_t LastSpriteSet = SpriteSetCount - 1;
// No sprite set holds this many frames.
constexpr int32_t FrameLimit = 10000;
// No count, timer, amount or price of an object comes near this; below it
// the steps, sums and products of percents the ticks make of them cannot
// overflow a word.
constexpr int32_t QuantityLimit = 1'000'000;
// A reach beyond the largest map covers all of it; searches loop over it.
constexpr int32_t ReachLimit = MapMaxSide;
// Armour classes 1-6 have damage factors; any other is an internal error.
constexpr int32_t LastArmourClass = 6;
// The pixel centre of the last cell of the largest map.
constexpr int32_t PixelLimit = MapMaxSide * CellPixels;
// Tallies that only ever grow by one (kills, losses, days, seconds): no game
// comes near, and from below it none can run over.
constexpr int32_t TallyLimit = 1 << 30;

struct Range {
    const char* name;
    int32_t value;
    int32_t low;
    int32_t high;
};

Problem Outside(const std::string& name, int32_t value, int32_t low, int32_t high) {
    return name + " " + std::to_string(value) + " is outside " + std::to_string(low) + ".." + std::to_string(high);
}

Problem CheckRanges(std::initializer_list<Range> ranges) {
    for (const Range& r : ranges)
        if (r.value < r.low || r.value > r.high) return Outside(r.name, r.value, r.low, r.high);
    return std::nullopt;
}

template <typename T>
Problem CheckEach(const char* name, std::span<const T> values, int32_t low, int32_t high) {
    for (size_t i = 0; i < values.size(); ++i)
        if (values[i] < low || values[i] > high)
            return Outside(std::string(name) + "[" + std::to_string(i) + "]", values[i], low, high);
    return std::nullopt;
}

template <typename T, size_t N>
Problem CheckEach(const char* name, const T (&values)[N], int32_t low, int32_t high) {
    return CheckEach(name, std::span<const T>(values), low, high);
}

Problem Prefixed(const std::string& prefix, Problem problem) {
    if (problem) return prefix + *problem;
    return std::nullopt;
}

bool OnMap(const TerrainHeader& map, int32_t x, int32_t y) {
    return x >= 0 && y >= 0 && x < map.width && y < map.height;
}

// One of the eight compass directions; the look round and the pictures know
// no other.
bool IsFacing(int32_t facing) {
    switch (facing) {
        case FACING_NORTH:
        case FACING_NORTHEAST:
        case FACING_EAST:
        case FACING_SOUTHEAST:
        case FACING_SOUTH:
        case FACING_SOUTHWEST:
        case FACING_WEST:
        case FACING_NORTHWEST: return true;
        default: return false;
    }
}

// --- objects ---------------------------------------------------------------------

Problem CheckCharWords(const CharWords& c, int id, int kind, int nation, const TerrainHeader& map) {
    if (c.id != id) return "the image holds the id " + std::to_string(c.id);
    if (c.kind != kind || c.nation != nation)
        return "the image holds kind " + std::to_string(c.kind) + " nation " + std::to_string(c.nation);
    if (!OnMap(map, c.x, c.y))
        return "the position " + std::to_string(c.x) + "," + std::to_string(c.y) + " is off the map";
    const int32_t lastX = map.width - 1;
    const int32_t lastY = map.height - 1;
    if (auto bad = CheckRanges({{"owner", c.owner, 0, PlayerCount - 1},
                                {"layer", c.layer, 0, LAYER_GROUND},
                                {"passengerCapacity", c.passengerCapacity, 0, CharPassengerSlots},
                                {"passengerCount", c.passengerCount, 0, c.passengerCapacity},
                                {"gotoX", c.gotoX, 0, lastX},
                                {"gotoY", c.gotoY, 0, lastY},
                                // Drawing divides by the maximum; the hit points are a percent of it.
                                {"maxHp", c.maxHp, 1, QuantityLimit},
                                {"hp", c.hp, -QuantityLimit, QuantityLimit},
                                {"armourClass", c.armourClass, 1, LastArmourClass},
                                {"flashFrame", c.flashFrame, 0, 16},
                                {"power", c.power, -QuantityLimit, QuantityLimit},
                                {"maxPower", c.maxPower, -QuantityLimit, QuantityLimit},
                                {"armour", c.armour, -QuantityLimit, QuantityLimit},
                                {"maxArmour", c.maxArmour, -QuantityLimit, QuantityLimit},
                                {"shotCost", c.shotCost, -QuantityLimit, QuantityLimit},
                                {"range", c.range, 0, ReachLimit},
                                {"sight", c.sight, 0, ReachLimit},
                                {"goalX", c.goalX, 0, lastX},
                                {"goalY", c.goalY, 0, lastY},
                                {"nextX", c.nextX, 0, lastX},
                                {"nextY", c.nextY, 0, lastY},
                                {"targetPixelX", c.targetPixelX, -PixelLimit, PixelLimit},
                                {"targetPixelY", c.targetPixelY, -PixelLimit, PixelLimit},
                                // Between two cells a unit is at most half a cell from the centre.
                                {"offsetX", c.offsetX, -CellPixels / 2, CellPixels / 2},
                                {"offsetY", c.offsetY, -CellPixels / 2, CellPixels / 2},
                                {"seenBy", c.seenBy, 0, (1 << PlayerCount) - 1},
                                {"seenTick", c.seenTick, 0, 9},
                                {"targetId", c.targetId, 0, LastId},
                                {"targetType", c.targetType, 0, TARGET_GROUND},
                                {"targetLayer", c.targetLayer, 0, LAYER_GROUND},
                                {"reloadTime", c.reloadTime, -QuantityLimit, QuantityLimit},
                                {"reloadCount", c.reloadCount, -QuantityLimit, QuantityLimit},
                                {"retryLimit", c.retryLimit, -QuantityLimit, QuantityLimit},
                                {"retryCount", c.retryCount, -QuantityLimit, QuantityLimit},
                                {"frameTicks", c.frameTicks, -QuantityLimit, QuantityLimit},
                                {"frameCount", c.frameCount, -QuantityLimit, QuantityLimit},
                                {"repairPeriod", c.repairPeriod, -QuantityLimit, QuantityLimit},
                                {"repairCount", c.repairCount, -QuantityLimit, QuantityLimit},
                                {"alarmTicks", c.alarmTicks, -QuantityLimit, QuantityLimit},
                                {"attackerId", c.attackerId, 0, LastId},
                                {"savedTargetType", c.savedTargetType, 0, TARGET_GROUND},
                                {"savedX", c.savedX, -QuantityLimit, QuantityLimit},
                                {"savedY", c.savedY, -QuantityLimit, QuantityLimit},
                                {"savedLayer", c.savedLayer, 0, LAYER_GROUND},
                                {"goods", c.goods, -QuantityLimit, QuantityLimit},
                                {"stepCost", c.stepCost, -QuantityLimit, QuantityLimit},
                                {"madeId", c.madeId, 0, LastId},
                                {"dropOffId", c.dropOffId, 0, LastId},
                                {"order", c.order, 0, LastOrder},
                                {"action", c.action, 0, LastOrder},
                                {"savedOrder", c.savedOrder, 0, LastOrder},
                                {"orderX", c.orderX, -QuantityLimit, QuantityLimit},
                                {"orderY", c.orderY, -QuantityLimit, QuantityLimit},
                                {"orderSource", c.orderSource, 0, SRC_AUTO},
                                {"actionSource", c.actionSource, 0, SRC_AUTO},
                                {"spriteSet", c.spriteSet, 0, LastSpriteSet},
                                {"frame", c.frame, 0, FrameLimit},
                                {"turnFrame", c.turnFrame, 0, FrameLimit},
                                {"portrait", c.portrait, 0, FrameLimit},
                                {"passengerIcon", c.passengerIcon, 0, FrameLimit},
                                {"fadePeriod", c.fadePeriod, -QuantityLimit, QuantityLimit},
                                {"fadeCount", c.fadeCount, -QuantityLimit, QuantityLimit},
                                {"fadeLevel", c.fadeLevel, 0, 9},
                                {"fadeDir", c.fadeDir, 0, 2},
                                {"onMap", c.onMap, 0, 1},
                                {"step", c.step, -QuantityLimit, QuantityLimit},
                                {"animStep", c.animStep, 0, FrameLimit},
                                {"buildPercent", c.buildPercent, 0, 100}}))
        return bad;
    if (auto bad = CheckEach("seenTimer", c.seenTimer, -QuantityLimit, QuantityLimit)) return bad;
    if (!IsFacing(c.facing)) return "the facing " + std::to_string(c.facing) + " is no direction";
    if (auto bad = CheckEach("passengers", c.passengers, 0, LastId)) return bad;
    // The rocket flyer and the bomber take one cell in the air, whatever the
    // table gives for their kind.
    const KindInfo& info = KindTable.Get(kind, nation);
    const bool oneCellFlyer = (kind == KIND_ROCKETFLYER || kind == KIND_BOMBER) && c.footW == 1 && c.footH == 1;
    if (info.width != 0 && !oneCellFlyer && (c.footW != info.width || c.footH != info.height))
        return "the footprint " + std::to_string(c.footW) + " x " + std::to_string(c.footH) + " is not the kind's";
    if (c.footW < 1 || c.footH < 1 || c.footW > BuildSavedCells || c.footH > BuildSavedCells ||
        c.footW * c.footH > BuildSavedCells)
        return "the footprint " + std::to_string(c.footW) + " x " + std::to_string(c.footH) + " is not possible";
    if (c.buttonCount != ProgressButtonCount) {
        if (c.buttonCount < 0 || c.buttonCount > CharButtonSlots)
            return Outside("buttonCount", c.buttonCount, 0, CharButtonSlots);
        if (auto bad = CheckEach("buttons", std::span<const int32_t>(c.buttons, static_cast<size_t>(c.buttonCount)), 0,
                                 LastButton))
            return bad;
    }
    return std::nullopt;
}

Problem CheckBuildWords(const BuildWords& b, const CharWords& c, const TerrainHeader& map) {
    if (auto bad = CheckRanges({{"buildSpriteSet", b.buildSpriteSet, 0, LastSpriteSet},
                                {"buildBaseFrame", b.buildBaseFrame, 0, FrameLimit},
                                {"look", b.look, LOOK_NONE, LOOK_DAMAGED},
                                {"stepTicks", b.stepTicks, -QuantityLimit, QuantityLimit},
                                {"stepCount", b.stepCount, -QuantityLimit, QuantityLimit},
                                {"usedX1", b.usedX1, 0, c.footW},
                                {"usedX2", b.usedX2, 0, c.footW},
                                {"usedY1", b.usedY1, 0, c.footH},
                                {"usedY2", b.usedY2, 0, c.footH}}))
        return bad;
    if (b.rallyX != -1 && !OnMap(map, b.rallyX, b.rallyY)) return std::string("the rally point is off the map");
    return std::nullopt;
}

Problem CheckUnitWords(const UnitWords& u, const TerrainHeader& map) {
    return CheckRanges({{"familyWord", u.familyWord, -QuantityLimit, QuantityLimit},
                        {"baseFrame", u.baseFrame, 0, FrameLimit},
                        {"actionBase", u.actionBase, 0, FrameLimit},
                        {"deathBase", u.deathBase, 0, FrameLimit},
                        {"framesPerFacing", u.framesPerFacing, 0, FrameLimit},
                        {"deathFrames", u.deathFrames, 0, FrameLimit},
                        {"deathCycles", u.deathCycles, -QuantityLimit, QuantityLimit},
                        {"deathCycleCount", u.deathCycleCount, -QuantityLimit, QuantityLimit},
                        {"blockRetries", u.blockRetries, -QuantityLimit, QuantityLimit},
                        {"blockWait", u.blockWait, -QuantityLimit, QuantityLimit},
                        {"pathWait", u.pathWait, -QuantityLimit, QuantityLimit},
                        {"pathFailures", u.pathFailures, -QuantityLimit, QuantityLimit},
                        // Pixels a move step takes: a cell at the most.
                        {"stepPixels", u.stepPixels, -CellPixels, CellPixels},
                        {"markX", u.markX, -1, map.width},
                        {"markY", u.markY, -1, map.height},
                        {"markPending", u.markPending, 0, 1},
                        {"moveCount", u.moveCount, -QuantityLimit, QuantityLimit},
                        {"moveTicks", u.moveTicks, -QuantityLimit, QuantityLimit}});
}

Problem CheckObject(const SavedGame& game, int id) {
    const int kind = game.codes[id] % 1000;
    const int nation = game.codes[id] / 1000;
    const std::vector<uint8_t>& image = game.images[id];
    if (image.size() != SavedImageBytes(kind)) return "its image is not its kind's size";
    std::vector<int32_t> words((image.size() - ClassWordBytes) / sizeof(int32_t));
    std::memcpy(words.data(), image.data() + ClassWordBytes, words.size() * sizeof(int32_t));
    CharWords c{};
    std::memcpy(&c, words.data(), sizeof c);
    if (auto bad = CheckCharWords(c, id, kind, nation, game.map)) return bad;
    std::span<const int32_t> rest(words);
    rest = rest.subspan(CharWordCount);
    if (kind >= KIND_HQ && kind <= KIND_CANNONTOWER) {
        BuildWords b{};
        std::memcpy(&b, rest.data(), sizeof b);
        if (auto bad = CheckBuildWords(b, c, game.map)) return bad;
        rest = rest.subspan(BuildWordCount);
    } else {
        UnitWords u{};
        std::memcpy(&u, rest.data(), sizeof u);
        if (auto bad = CheckUnitWords(u, game.map)) return bad;
        rest = rest.subspan(UnitWordCount);
    }
    return CheckSavedKindWords(kind, nation, rest);
}

// --- the world record ----------------------------------------------------------

Problem CheckCommand(const std::string& name, const CommandRecord& command) {
    if (command.count < 0 || command.count > 20) return Outside(name + ".count", command.count, 0, 20);
    return Prefixed(name + ".", CheckEach("ids", command.ids, 0, LastId));
}

template <size_t N>
Problem CheckCommands(const char* name, const CommandRecord (&commands)[N]) {
    for (size_t i = 0; i < N; ++i)
        if (auto bad = CheckCommand(std::string(name) + "[" + std::to_string(i) + "]", commands[i])) return bad;
    return std::nullopt;
}

Problem CheckLayers(const _World& w, const SavedGame& game) {
    const int width = game.map.width;
    for (int y = 0; y < game.map.height; ++y)
        for (int x = 0; x < width; ++x) {
            const int cell = y * width + x;
            const std::string at = " at " + std::to_string(x) + "," + std::to_string(y);
            if (auto bad = CheckRanges({{"tile", game.tiles[cell], 0, TilesPerSheet - 1},
                                        {"SheetMap", w.SheetMap[cell], 0, TerrainSheetCount - 1},
                                        {"DecoMap", w.DecoMap[cell], 0, DecoSlotCount - 1},
                                        {"GroundMap", w.GroundMap[cell], 0, LastId},
                                        {"AirMap", w.AirMap[cell], 0, LastId},
                                        {"MineMap", w.MineMap[cell], 0, LastId},
                                        {"PlaceMap", w.PlaceMap[cell], -1, PlaceCapacity - 1}}))
                return *bad + at;
            // The low byte is the crop's state (none, or the four states 10-13
            // the map's crop cells start in and the workers and the weather
            // move between), the high one a worker's mark; a state the
            // workers do not know is an internal error to them.
            const int crop = w.CropMap[cell] & 0xff;
            if (crop != 0 && (crop < 10 || crop > 13))
                return "CropMap " + std::to_string(w.CropMap[cell]) + " holds no crop state" + at;
            for (int p = 0; p < PlayerCount; ++p)
                if (w.FogMap[p][cell] < -1) return Outside("FogMap", w.FogMap[p][cell], -1, INT16_MAX).value() + at;
        }
    return std::nullopt;
}

Problem CheckWorld(const _World& w, const SavedGame& game) {
    if (auto bad = CheckRanges({{"pathCount", w.pathCount, -QuantityLimit, QuantityLimit},
                                {"viewX", w.viewX, -QuantityLimit, QuantityLimit},
                                {"viewY", w.viewY, -QuantityLimit, QuantityLimit},
                                {"localPlayer", w.localPlayer, 0, PlayerCount - 1},
                                {"result", w.result, -1, 1},
                                {"dayTick", w.dayTick, -QuantityLimit, QuantityLimit},
                                {"dayStep", w.dayStep, 0, 41},
                                {"day", w.day, -TallyLimit, TallyLimit},
                                {"rainLeft", w.rainLeft, -QuantityLimit, QuantityLimit},
                                {"boltCounter", w.boltCounter, -QuantityLimit, QuantityLimit},
                                {"quakeStep", w.quakeStep, -QuantityLimit, QuantityLimit},
                                {"clockSeconds", w.clockSeconds, -TallyLimit, TallyLimit},
                                {"campaignNation", w.campaignNation, 0, 2},
                                {"panelButtonCount", w.panelButtonCount, 0, CharButtonSlots},
                                {"commandQueueCount", w.commandQueueCount, 0, 10},
                                {"commandStackCount", w.commandStackCount, 0, 50},
                                {"commandStackNext", w.commandStackNext, 0, 50},
                                {"selectionCount", w.selectionCount, 0, 20},
                                {"commandTargetCount", w.commandTargetCount, 0, 20},
                                {"selectedGroup", w.selectedGroup, -1, 9},
                                {"ghostSpriteSet", w.ghostSpriteSet, 0, LastSpriteSet},
                                {"treasureCount", w.treasureCount, 0, CharCapacity},
                                {"miniMapWidth", w.miniMapWidth, 0, MiniMapSide},
                                {"miniMapHeight", w.miniMapHeight, 0, MiniMapSide},
                                {"miniMapScaleX", w.miniMapScaleX, 0, MiniMapSide},
                                {"miniMapScaleY", w.miniMapScaleY, 0, MiniMapSide},
                                {"rainPhase", w.rainPhase, 0, 7},
                                {"shake", w.shake, 0, 1},
                                {"shakeCounter", w.shakeCounter, 0, 11},
                                {"ghostBuilder", w.ghostBuilder, 0, LastId},
                                {"PlacementFootprint", w.PlacementFootprint[0], 0, 5},
                                {"PlacementFootprint", w.PlacementFootprint[1], 0, 5}}))
        return bad;
    if (auto bad = CheckEach("lastHit", w.lastHit, 0, LastId)) return bad;
    for (const auto& transports : w.scriptTransports)
        if (auto bad = CheckEach("scriptTransports", transports, 0, LastId)) return bad;
    if (auto bad =
            CheckEach("PanelButtons", std::span<const int32_t>(w.PanelButtons, static_cast<size_t>(w.panelButtonCount)),
                      0, LastButton))
        return bad;
    for (auto ids : {std::span<const int32_t>(w.Selection), std::span<const int32_t>(w.CommandTargets),
                     std::span<const int32_t>(w.pinnedBuilding)})
        if (auto bad = CheckEach("id", ids, 0, LastId)) return bad;
    for (const auto& group : w.controlGroups)
        if (auto bad = CheckEach("controlGroups", group, 0, LastId)) return bad;
    if (auto bad = CheckEach("updateOrder", w.updateOrder, 0, LastId)) return bad;
    for (int p = 0; p < PlayerCount; ++p) {
        if (auto bad = CheckRanges({{"dropOffCount", w.dropOffCount[p], 0, CharCapacity},
                                    {"gameStats.produced", w.gameStats.produced[p], -TallyLimit, TallyLimit},
                                    {"gameStats.lost", w.gameStats.lost[p], -TallyLimit, TallyLimit},
                                    {"gameStats.kills", w.gameStats.kills[p], -TallyLimit, TallyLimit},
                                    {"removals", w.removals[p], -TallyLimit, TallyLimit},
                                    {"populationLimit", w.populationLimit[p], -QuantityLimit, QuantityLimit}}))
            return bad;
        if (auto bad = CheckEach("dropOffs", w.dropOffs[p], 0, LastId)) return bad;
    }
    for (int i = 0; i < 10; ++i) {
        if (auto bad = CheckRanges({{"whirlpoolUsed", w.whirlpoolUsed[i], 0, 1}})) return bad;
        const Whirlpool& pool = w.whirlpools[i];
        if (w.whirlpoolUsed[i] == 1 &&
            (!OnMap(game.map, pool.x, pool.y) || pool.spriteSet < 0 || pool.spriteSet > LastSpriteSet))
            return "whirlpool " + std::to_string(i) + " is off the map or has no pictures";
    }
    for (auto bad : {CheckCommands("CommandStack", w.CommandStack), CheckCommands("CommandQueue", w.CommandQueue),
                     CheckCommand("currentCommand", w.currentCommand), CheckCommand("SentCommand", w.SentCommand)})
        if (bad) return bad;
    for (const auto& schedule : w.CommandSchedule)
        if (auto bad = CheckCommands("CommandSchedule", schedule)) return bad;
    return CheckLayers(w, game);
}

// --- the computer players --------------------------------------------------------

// The steps each task's routine knows; any other is an internal error to it.
// Unused places hold 0, a step no routine has.
struct TaskSteps {
    int32_t task;
    std::array<int32_t, 7> steps;
};
constexpr std::array<TaskSteps, 10> KnownSteps{{
    {TASK_MAKE_BUILD, {10, 30, 40, 50, 60, 65, 70}},
    {TASK_MAKE_BUILD_SHIPYARD, {10, 30, 40, 50, 60, 65, 70}},
    {TASK_DESTROY_SHIPYARD, {210, 220}},
    {TASK_BUILD_REPAIR, {100, 110}},
    {TASK_GUARD_POSITION, {120, 130, 140}},
    {TASK_SHIP_PATROL, {170, 180}},
    {TASK_HELP, {150, 160}},
    {TASK_COM_RIDE, {190, 200}},
    {TASK_ATTACK, {230, 240}},
    {TASK_GET_TREASURE, {75, 240}},
}};

Problem CheckTaskStep(const _ComPlayer& c) {
    for (const TaskSteps& known : KnownSteps) {
        if (known.task != c.task) continue;
        if (c.step == 0 || std::find(known.steps.begin(), known.steps.end(), c.step) == known.steps.end())
            return "task " + std::to_string(c.task) + " has no step " + std::to_string(c.step);
        // From the site's choice on, the building is one the workers can be
        // told to put up.
        if (c.task == TASK_MAKE_BUILD && c.step >= 40)
            return CheckRanges({{"pickKind", c.pickKind, KIND_HQ, KIND_CANNONTOWER}});
    }
    return std::nullopt;
}

Problem CheckComPlayer(const _ComPlayer& c, int p) {
    // A reset leaves every record naming player 0; a stage start names each
    // record's own.
    if (c.player != p && c.player != 0) return "it names the player " + std::to_string(c.player);
    if (auto bad = CheckRanges({{"active", c.active, 0, 1},
                                {"listCount", c.listCount, 0, ComListCapacity},
                                {"task", c.task, 0, TASK_COUNT_STRENGTH},
                                {"pickKind", c.pickKind, 0, CharKindSlots - 1},
                                {"worker", c.worker, 0, LastId},
                                {"repairTarget", c.repairTarget, 0, LastId},
                                {"pointIndex", c.pointIndex, 0, PlaceCapacity - 1},
                                {"chosenUnit", c.chosenUnit, 0, LastId},
                                {"victim", c.victim, 0, LastId},
                                {"target", c.target, 0, LastId},
                                {"chosenShip", c.chosenShip, 0, LastId},
                                {"transport", c.transport, 0, LastId},
                                {"siteW", c.siteW, 0, 5},
                                {"siteH", c.siteH, 0, 5},
                                {"step", c.step, -QuantityLimit, QuantityLimit},
                                // Distances to the site are squared: it lies within a map of the map.
                                {"siteX", c.siteX, -MapMaxSide, 2 * MapMaxSide},
                                {"siteY", c.siteY, -MapMaxSide, 2 * MapMaxSide}}))
        return bad;
    if (auto bad = CheckEach("strength", c.strength, -QuantityLimit, QuantityLimit)) return bad;
    if (auto bad = CheckTaskStep(c)) return bad;
    return CheckEach("list", std::span<const int32_t>(c.list, static_cast<size_t>(c.listCount)), 0, LastId);
}

// --- what the records say of the objects ------------------------------------------

CharWords RootWords(const SavedGame& game, int id) {
    CharWords c{};
    std::memcpy(&c, game.images[id].data() + ClassWordBytes, sizeof c);
    return c;
}

// The update order lists every object once and nothing else, and the census
// counts exactly the objects there are: what the frame relies on and never
// mends. (A unit's cell marks it mends itself at the end of its next tick.)
// A Recruit that joined player 1 stays counted with the side the stage gave
// it, so Recruits are held only to their total, and each side's population
// to what it counts of them.
Problem CheckBooks(const SavedGame& game) {
    const _World& w = game.world;
    std::array<int, CharCapacity> listed{};
    for (int16_t id : w.updateOrder) {
        if (id == 0) continue;
        if (game.codes[id] == 0) return "the update order lists the empty id " + std::to_string(id);
        if (++listed[id] > 1) return "the update order lists id " + std::to_string(id) + " twice";
    }
    std::array<std::array<int32_t, KindSlots>, PlayerCount> perKind{};
    std::array<int32_t, PlayerCount> population{};
    int64_t recruits = 0, recruitsCounted = 0;
    for (int id = 1; id < CharCapacity; ++id) {
        if (game.codes[id] == 0) continue;
        if (listed[id] == 0) return "id " + std::to_string(id) + " is missing from the update order";
        const CharWords c = RootWords(game, id);
        if (c.kind == KIND_RECRUIT) {
            ++recruits;
        } else if (c.kind != KIND_TREASURE) {
            ++population[c.owner];
            if (c.kind < KindSlots) ++perKind[c.owner][c.kind];
        }
    }
    for (int p = 0; p < PlayerCount; ++p) {
        const int32_t counted = game.stage.players[p].count[KIND_RECRUIT];
        recruitsCounted += counted;
        if (int64_t{w.population[p]} != int64_t{population[p]} + counted)
            return "player " + std::to_string(p) + " is miscounted";
        for (int k = 0; k < KindSlots; ++k)
            if (k != KIND_RECRUIT && game.stage.players[p].count[k] != perKind[p][k])
                return "player " + std::to_string(p) + " kind " + std::to_string(k) + " is miscounted";
    }
    if (recruitsCounted != recruits) return "the recruits are miscounted";
    return std::nullopt;
}

}  // namespace

std::optional<std::string> ValidateSavedGame(const SavedGame& game) {
    if (!std::memchr(game.header.text, 0, sizeof game.header.text))
        return std::string("the header text is not terminated");
    if (auto bad = CheckRanges({{"the stage", game.curStage, 0, 20},
                                {"the map width", game.map.width, MapMinWidth, MapMaxSide},
                                {"the map height", game.map.height, MapMinHeight, MapMaxSide},
                                {"the terrain set", game.map.terrainSet, 0, TerrainSetCount - 1}}))
        return bad;
    for (int id = 1; id < CharCapacity; ++id)
        if (game.codes[id] != 0)
            if (auto bad = CheckObject(game, id))
                return "id " + std::to_string(id) + " (code " + std::to_string(game.codes[id]) + "): " + *bad;
    for (int slot = 1; slot < DecoSlotCount; ++slot) {
        if (game.decoKinds[slot] == 0) continue;
        const DecoWords& d = game.decos[slot];
        if (d.kind != game.decoKinds[slot] || d.slot != slot || !OnMap(game.map, d.x, d.y) || d.spriteSet < 0 ||
            d.spriteSet > LastSpriteSet)
            return "decoration " + std::to_string(slot) + " does not match its slot or lies off the map";
        // Its body and shadow are walked cell by cell and drawn picture by
        // picture.
        if (auto bad = CheckRanges({{"bodyW", d.bodyW, 0, MapMaxSide},
                                    {"bodyH", d.bodyH, 0, MapMaxSide},
                                    {"bodyX", d.bodyX, -QuantityLimit, QuantityLimit},
                                    {"bodyY", d.bodyY, -QuantityLimit, QuantityLimit},
                                    {"bodyFirstFrame", d.bodyFirstFrame, 0, FrameLimit},
                                    {"shadowW", d.shadowW, 0, MapMaxSide},
                                    {"shadowH", d.shadowH, 0, MapMaxSide},
                                    {"shadowX", d.shadowX, -QuantityLimit, QuantityLimit},
                                    {"shadowY", d.shadowY, -QuantityLimit, QuantityLimit},
                                    {"shadowFirstFrame", d.shadowFirstFrame, 0, FrameLimit},
                                    {"animationCounter", d.animationCounter, -QuantityLimit, QuantityLimit}}))
            return "decoration " + std::to_string(slot) + ": " + *bad;
    }
    if (auto bad = CheckWorld(game.world, game)) return "the world record: " + *bad;
    if (auto bad = ValidateStage(game.stage)) return "the stage record: " + *bad;
    for (int p = 0; p < PlayerCount; ++p) {
        const _Player& player = game.stage.players[p];
        // Revealing to a player takes its bit; one that is not its own is an
        // internal error there.
        if (player.ownBit != 1 << p)
            return "the stage record: player " + std::to_string(p) + " has the bit " + std::to_string(player.ownBit);
        // Campaign scripts add to the quotas.
        if (auto bad = CheckEach("quota", player.quota, -QuantityLimit, QuantityLimit))
            return "the stage record: player " + std::to_string(p) + " " + *bad;
    }
    for (int p = 0; p < ComPlayerCount; ++p)
        if (auto bad = CheckComPlayer(game.com[p], p)) return "computer player " + std::to_string(p) + ": " + *bad;
    if (auto bad = CheckSavedCraters(game.craters)) return bad;
    return CheckBooks(game);
}
