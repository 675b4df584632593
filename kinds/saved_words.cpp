// What a saved game may hold in the words the kinds add to a unit or a
// building, and the crater pool's block. Saved words come from a file: each
// one that is later used as an index, a direction or a step is checked here
// before the load replaces the running game.
#include <array>
#include <cstring>
#include <optional>
#include <span>
#include <string>

#include "kinds/buildings/towers.h"
#include "kinds/flyers/flyers.h"
#include "kinds/mines/mines.h"
#include "kinds/ships/ships.h"
#include "kinds/ships/transport_ships.h"
#include "kinds/shots/craters.h"
#include "kinds/shots/effects.h"
#include "kinds/shots/torpedo.h"
#include "kinds/vehicles/vehicles.h"
#include "kinds/workers/workers.h"
#include "platform/sprite_set.h"
#include "world/objects/char_factory.h"
#include "world/record/map_size.h"

namespace {

// As the root words' checks: no count, timer or amount comes near it.
constexpr int32_t QuantityLimit = 1'000'000;
// The highest cell index on a map of the largest side. The saved cells below are all held to this
// one bound, whatever the size of the map in the save.
constexpr int32_t LastCell = MapMaxSide - 1;
// No sprite set holds this many frames.
constexpr int32_t FrameLimit = 10000;

// One value to test and its limits, both of them inclusive. The name goes into the message when
// the value is refused.
struct Range {
    const char* name;
    int32_t value;
    int32_t low;
    int32_t high;
};

// Tests the entries in list order and reports the first one outside its limits, so one message
// names one word. A bobIndex of 7 against 0 to 6 gives "bobIndex 7 is outside 0..6". An empty
// result means that all of them passed.
std::optional<std::string> CheckRanges(std::initializer_list<Range> ranges) {
    for (const Range& r : ranges)
        if (r.value < r.low || r.value > r.high)
            return std::string(r.name) + " " + std::to_string(r.value) + " is outside " + std::to_string(r.low) + ".." +
                   std::to_string(r.high);
    return std::nullopt;
}

// The words of one level, taken from the front of `words`; false when
// fewer are left.
template <typename Words>
bool Take(std::span<const int32_t>& words, Words& out) {
    // Counted in whole 32-bit words. The five words of MineLayerWords are 20 bytes, so the count
    // is 5.
    constexpr size_t count = sizeof(Words) / sizeof(int32_t);
    // On a short span neither `words` nor `out` is touched.
    if (words.size() < count) return false;
    std::memcpy(&out, words.data(), sizeof out);
    // Moves the caller's span past this level, so the next Take reads the level that follows and
    // CheckSavedKindWords can see what is left at the end.
    words = words.subspan(count);
    return true;
}

// Takes the twelve ship words off the front, leaving the words of a transport or torpedo next in
// the span. The last two, shipDrawn and reserved, are taken with the rest but have no range here.
// The limit of 6 on bobIndex follows from the seven steps of the wave bob, and 15 on hullDirection
// from the sixteen hull directions.
std::optional<std::string> CheckShip(std::span<const int32_t>& words) {
    ShipWords s{};
    if (!Take(words, s)) return "the ship words are short";
    return CheckRanges({{"hullDirection", s.hullDirection, 0, 15},
                        {"hullFrame", s.hullFrame, 0, FrameLimit},
                        {"hullMirrored", s.hullMirrored, 0, 1},
                        {"hullTurnCount", s.hullTurnCount, -QuantityLimit, QuantityLimit},
                        {"hullTurnPeriod", s.hullTurnPeriod, -QuantityLimit, QuantityLimit},
                        {"burstShots", s.burstShots, 0, 1000},
                        {"burstSize", s.burstSize, -QuantityLimit, QuantityLimit},
                        {"shotTicks", s.shotTicks, -QuantityLimit, QuantityLimit},
                        {"shotCount", s.shotCount, -QuantityLimit, QuantityLimit},
                        {"bobIndex", s.bobIndex, 0, 6}});
}

// Shared by the four flyer kinds. The nuclear bomber has words of its own after these, so this
// must consume exactly one FlyerWords.
std::optional<std::string> CheckFlyer(std::span<const int32_t>& words) {
    FlyerWords f{};
    if (!Take(words, f)) return "the flyer words are short";
    return CheckRanges({{"comStep", f.comStep, -QuantityLimit, QuantityLimit},
                        {"raidX", f.raidX, 0, LastCell},
                        {"raidY", f.raidY, 0, LastCell},
                        {"shotsFired", f.shotsFired, -QuantityLimit, QuantityLimit},
                        {"shotInterval", f.shotInterval, -QuantityLimit, QuantityLimit},
                        {"shotCounter", f.shotCounter, -QuantityLimit, QuantityLimit},
                        {"altitude", f.altitude, 0, 32},
                        {"bobIndex", f.bobIndex, 0, 9},
                        {"landed", f.landed, 0, 1}});
}

// Picks the layout by kind and takes its levels in saved order, base class first. A new class
// level with saved words needs its Take here, or its words are counted as left over by
// CheckSavedKindWords.
std::optional<std::string> CheckLevels(int kind, std::span<const int32_t>& words) {
    switch (kind) {
        case KIND_FIREHOUSE: {
            FireHouseWords w{};
            if (!Take(words, w)) return "the fire house words are short";
            // A slot number in the effect pool, so it has to stay below the pool's slot count.
            return CheckRanges({{"smokeSlot", w.smokeSlot, 0, EffectSlotCount - 1}});
        }
        case KIND_FARMER:
        case KIND_BULLCART: {
            FarmerWords w{};
            if (!Take(words, w)) return "the worker words are short";
            return CheckRanges({{"workDone", w.workDone, 0, 1},
                                {"workX", w.workX, 0, LastCell},
                                {"workY", w.workY, 0, LastCell},
                                {"capacity", w.capacity, 0, 100000},
                                {"pictureBase", w.pictureBase, 0, FrameLimit}});
        }
        case KIND_TANK:
        case KIND_CANNONTANK:
        case KIND_SAMTANK: {
            TankWords w{};
            if (!Take(words, w)) return "the vehicle words are short";
            return CheckRanges({{"turretDirection", w.turretDirection, 0, 15},
                                {"salvoShots", w.salvoShots, -QuantityLimit, QuantityLimit},
                                {"shotTicks", w.shotTicks, -QuantityLimit, QuantityLimit},
                                {"shotCount", w.shotCount, -QuantityLimit, QuantityLimit},
                                {"turretFrame", w.turretFrame, 0, FrameLimit},
                                {"turretMirrored", w.turretMirrored, 0, 1},
                                {"turretTurnCount", w.turretTurnCount, -QuantityLimit, QuantityLimit},
                                {"turretTurnPeriod", w.turretTurnPeriod, -QuantityLimit, QuantityLimit},
                                {"firstBetweenFrame", w.firstBetweenFrame, 0, FrameLimit},
                                {"firstTurretFrame", w.firstTurretFrame, 0, FrameLimit},
                                {"carrierStep", w.carrierStep, -QuantityLimit, QuantityLimit},
                                {"raidX", w.raidX, 0, LastCell},
                                {"raidY", w.raidY, 0, LastCell}});
        }
        case KIND_HEAVYWARSHIP:
        case KIND_LIGHTWARSHIP:
        case KIND_ROCKETSHIP:
        case KIND_TORPEDOSHIP: return CheckShip(words);
        case KIND_TRANSPORTSHIP: {
            // The ship words come first in the span. A failure has to return at once, since the
            // transport words can be found only after the ship words were taken.
            if (auto bad = CheckShip(words)) return bad;
            TransportWords w{};
            if (!Take(words, w)) return "the transport words are short";
            return CheckRanges({{"landingStep", w.landingStep, -QuantityLimit, QuantityLimit},
                                {"landingX", w.landingX, 0, LastCell},
                                {"landingY", w.landingY, 0, LastCell}});
        }
        case KIND_TORPEDO: {
            if (auto bad = CheckShip(words)) return bad;
            TorpedoWords w{};
            if (!Take(words, w)) return "the torpedo words are short";
            return CheckRanges({{"exploded", w.exploded, 0, 1}});
        }
        case KIND_MINELAYER: {
            MineLayerWords w{};
            if (!Take(words, w)) return "the mine layer words are short";
            // The index may lie far outside a pattern, because MinePatternEntry answers nullptr
            // for an entry that does not exist. The origin has to be a real cell.
            if (auto bad = CheckRanges({{"originX", w.originX, 0, LastCell},
                                        {"originY", w.originY, 0, LastCell},
                                        {"patternIndex", w.patternIndex, -QuantityLimit, QuantityLimit}}))
                return bad;
            // With code 0 no pattern order is recorded, and the table number is accepted whatever
            // it holds. With any other code both words count: code 15 with table 3 is refused as
            // "patternTable 3 is outside 0..2".
            if (w.patternCode == 0) return std::nullopt;
            return CheckRanges({{"patternTable", w.patternTable, 0, 2}, {"patternCode", w.patternCode, 14, 16}});
        }
        case KIND_AIRTRANSPORT:
        case KIND_ROCKETFLYER:
        case KIND_BOMBER: return CheckFlyer(words);
        case KIND_NUCLEARBOMBER: {
            if (auto bad = CheckFlyer(words)) return bad;
            NuclearWords w{};
            if (!Take(words, w)) return "the bomber words are short";
            return CheckRanges(
                {{"launchReady", w.launchReady, 0, 1}, {"charge", w.charge, -QuantityLimit, QuantityLimit}});
        }
        case KIND_TREASURE: {
            // Two words nothing reads.
            if (words.size() < 2) return "the crate words are short";
            // The two words are still stepped over, or the caller would report them as too many.
            words = words.subspan(2);
            return std::nullopt;
        }
        // Nothing is taken here, so if such a kind comes with extra words, the leftover test in
        // CheckSavedKindWords refuses it.
        default: return std::nullopt;  // nothing past the unit or building words
    }
}

}  // namespace

// Walks the used flags first and the crater records after them, the order in which
// CheckSavedCraters reads them back. With `freeRecords` the records are shown as they lie in the
// pool, stale ones included.
void VisitCraters(FieldVisitor& visitor, bool freeRecords) {
    WalkField(visitor, "CraterPool.used", CraterPool.used);
    if (freeRecords) {
        WalkField(visitor, "CraterPool.crater", CraterPool.crater);
        return;
    }
    // Free slots stay value-initialised in this copy, so two pools that differ only in what their
    // free slots still hold look the same to the visitor. Because it is a copy, a visitor that has
    // to fill the pool's records needs `freeRecords` set.
    std::array<Crater, CraterSlotCount> inUse{};
    for (int slot = 0; slot < CraterSlotCount; ++slot)
        if (CraterPool.used[slot] != 0) inUse[slot] = CraterPool.crater[slot];
    WalkField(visitor, "CraterPool.crater", inUse);
}

// Checks a saved block without touching the running pool: the bytes are copied into a local record
// and judged there.
std::optional<std::string> CheckSavedCraters(std::span<const uint8_t> bytes) {
    CraterPoolRecord pool{};
    // The size has to match exactly before the two copies below, which read that many bytes
    // without a further test.
    if (bytes.size() != sizeof pool.used + sizeof pool.crater) return "the crater block is not 1,800 bytes";
    std::memcpy(pool.used.data(), bytes.data(), sizeof pool.used);
    std::memcpy(pool.crater.data(), bytes.data() + sizeof pool.used, sizeof pool.crater);
    // Slot 0 may never be in use, which is why the loop starts at 1.
    if (pool.used[0] != 0) return "crater slot 0 is used";
    for (int slot = 1; slot < CraterSlotCount; ++slot) {
        // What a free slot holds is ignored.
        if (pool.used[slot] == 0) continue;
        // The upper limit of the age is the crater's own lifetime, which is itself tested last.
        // With a lifetime of 500 an age of 300 passes, and then the lifetime is refused. With a
        // lifetime of -5 even age 0 fails, so the message names the age.
        const Crater& c = pool.crater[static_cast<size_t>(slot)];
        const std::string name = "crater " + std::to_string(slot) + " ";
        // Any value but 0 and 1 is refused. A flag of 2 in slot 3 gives "crater 3 has the used
        // flag 2".
        if (pool.used[slot] != 1) return name + "has the used flag " + std::to_string(pool.used[slot]);
        // Drawn at its pixel less the view's.
        if (auto bad = CheckRanges({{"x", c.x, -QuantityLimit, QuantityLimit},
                                    {"y", c.y, -QuantityLimit, QuantityLimit},
                                    {"spriteSet", c.spriteSet, 0, SpriteSetCount - 1},
                                    {"frame", c.frame, 0, FrameLimit},
                                    {"type", c.type, 1, 2},
                                    {"age", c.age, 0, c.lifetime},
                                    {"lifetime", c.lifetime, 0, 400}}))
            return name + *bad;
    }
    return std::nullopt;
}

// The span is passed by value, so CheckLevels shortens this function's own copy and the caller's
// stays whole. Six words for a mine layer leave one after its five are taken, and the result is "1
// words too many".
std::optional<std::string> CheckSavedKindWords(int kind, int nation, std::span<const int32_t> words) {
    // Tested first, since the layout of the words means nothing for a kind and nation without a
    // class.
    if (!HasCharClass(kind, nation)) return "kind " + std::to_string(kind) + " has no class";
    if (auto bad = CheckLevels(kind, words)) return bad;
    if (!words.empty()) return std::to_string(words.size()) + " words too many";
    return std::nullopt;
}
