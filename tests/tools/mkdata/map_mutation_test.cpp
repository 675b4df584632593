// Generated maps damaged on purpose: every mutant is either refused with the
// game's map untouched, or taken whole with nothing out of range.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "tools/mkdata/map_data.h"
#include "world/map/map_validate.h"
#include "world/map/stage_load.h"
#include "world/map/terrain.h"

namespace {

using tools::maps::GeneratedMap;
using tools::maps::MapAt;
using tools::maps::MapCount;

// Values on and next to likely limits, plus both ends of int32_t. The terrain test writes the full
// set into each chosen word, while the stage test gives each word just one of them, picked by its
// offset.
constexpr std::array<int32_t, 11> Edges{-1, 0, 1, 150, 151, 255, 256, 32767, 65535, INT_MIN, INT_MAX};

// The maps the mutants are made from: a small, a large and a custom one.
std::vector<const GeneratedMap*> Sources() {
    // The pointers borrow the generator's own maps. Strict comparisons keep the first map on a
    // tie, and one map may fill more than one of the three slots, in which case it is simply
    // mutated again.
    std::vector<const GeneratedMap*> maps;
    const GeneratedMap* smallest = &MapAt(0);
    const GeneratedMap* largest = &MapAt(0);
    for (int i = 0; i < MapCount(); ++i) {
        const GeneratedMap& m = MapAt(i);
        if (m.Width() * m.Height() < smallest->Width() * smallest->Height()) smallest = &m;
        if (m.Width() * m.Height() > largest->Width() * largest->Height()) largest = &m;
    }
    maps = {smallest, largest, &MapAt(MapCount() - 1)};
    return maps;
}

// Header and cells sit in one object so that a single memcmp can show whether a refused parse
// wrote to either.
struct TerrainTarget {
    TerrainHeader header;
    std::array<int32_t, MapCellCount> tiles;
};

class TerrainMutants {
  public:
    explicit TerrainMutants(std::vector<uint8_t> good) : good_(std::move(good)) {
        // A recognisable state rather than zeros, so a parser that clears or partly fills its
        // output before refusing shows up in the comparison.
        before_.header = {};
        before_.header.width = 7;
        before_.header.height = 9;
        before_.tiles.fill(0x5a5a);
    }
    // Parses into a fresh copy of the prior state, so one mutant's result can't leak into the
    // next. The ASSERT macros return from this function only, which is why callers check
    // HasFatalFailure() after each call.
    void Try(const std::vector<uint8_t>& bytes, const std::string& what) {
        TerrainTarget t = before_;
        // ParseMapCells gives a false value on success, the reverse of ParseStage in the stage
        // test.
        if (!ParseMapCells(bytes, t.header, t.tiles)) {
            ++accepted;
            // The side limits are asserted before the cell loop because width * height bounds its
            // index into tiles.
            ASSERT_GE(t.header.width, MapMinWidth) << what;
            ASSERT_LE(t.header.width, MapMaxSide) << what;
            ASSERT_GE(t.header.height, MapMinHeight) << what;
            ASSERT_LE(t.header.height, MapMaxSide) << what;
            ASSERT_GE(t.header.terrainSet, 0) << what;
            ASSERT_LT(t.header.terrainSet, TerrainSetCount) << what;
            // Each cell takes four bytes after the header, so a 10 by 10 map needs 400 more. Extra
            // trailing bytes pass this check.
            ASSERT_GE(bytes.size(), TerrainHeaderBytes + 4u * t.header.width * t.header.height) << what;
            // Only the low 16 bits are held to the limit: a cell of 0x10005 is checked as 5.
            for (int i = 0; i < t.header.width * t.header.height; ++i)
                ASSERT_LT(t.tiles[i] & 0xffff, TileCodeLimit) << what << " cell " << i;
        } else {
            ++refused;
            ASSERT_EQ(std::memcmp(&t, &before_, sizeof t), 0) << what;
        }
    }
    const std::vector<uint8_t>& Good() const { return good_; }
    int accepted = 0, refused = 0;

  private:
    std::vector<uint8_t> good_;
    TerrainTarget before_;
};

}  // namespace

TEST(GeneratedTerrainMutants, AreRefusedUntouchedOrTakenWithinRange) {
    // The fixed seed repeats the same mutants on each run with a given standard library, so a
    // failure's label can be reproduced.
    std::mt19937 random(7321);
    int accepted = 0, refused = 0;
    for (const GeneratedMap* map : Sources()) {
        TerrainMutants m(tools::maps::TerrainFileBytes(map->header, map->cells));
        const std::vector<uint8_t>& good = m.Good();
        // Every header word, and a spread of cell codes, gets every edge value.
        std::vector<size_t> words;
        for (size_t w = 0; w < TerrainHeaderBytes / 4; ++w) words.push_back(4 * w);
        std::uniform_int_distribution<size_t> cell(0, map->cells.size() - 1);
        // Cells are drawn with replacement, so an offset may come up twice.
        for (int n = 0; n < 24; ++n) words.push_back(TerrainHeaderBytes + 4 * cell(random));
        for (size_t offset : words)
            for (int32_t value : Edges) {
                std::vector<uint8_t> bytes = good;
                std::memcpy(&bytes[offset], &value, 4);
                m.Try(bytes, map->terrainFile + " word " + std::to_string(offset) + " = " + std::to_string(value));
                if (HasFatalFailure()) return;
            }
        // Flips, half of them in the header.
        std::uniform_int_distribution<size_t> anywhere(0, good.size() - 1), head(0, TerrainHeaderBytes - 1);
        std::uniform_int_distribution<int> bit(0, 7);
        // The flip count cycles through 1, 2 and 3, and even n stays in the header: n = 4 flips
        // two header bits. Drawing the same bit twice restores it, which is harmless since either
        // outcome is allowed.
        for (int n = 0; n < 400; ++n) {
            std::vector<uint8_t> bytes = good;
            for (int i = 0; i < 1 + n % 3; ++i)
                bytes[n % 2 ? anywhere(random) : head(random)] ^= static_cast<uint8_t>(1 << bit(random));
            m.Try(bytes, map->terrainFile + " flips " + std::to_string(n));
            if (HasFatalFailure()) return;
        }
        // Cuts and extensions by a whole cell and by a single byte, plus empty and doubled files.
        // The 0x11 filler is used only when the file grows.
        for (size_t size : {size_t{0}, size_t{51}, TerrainHeaderBytes, good.size() - 4, good.size() - 1,
                            good.size() + 1, good.size() + 4, 2 * good.size()}) {
            std::vector<uint8_t> bytes = good;
            bytes.resize(size, 0x11);
            m.Try(bytes, map->terrainFile + " size " + std::to_string(size));
            if (HasFatalFailure()) return;
        }
        accepted += m.accepted;
        refused += m.refused;
    }
    // Both outcomes happened, so neither branch went untested.
    EXPECT_GT(accepted, 100);
    EXPECT_GT(refused, 100);
}

TEST(GeneratedStageMutants, AreRefusedUntouchedOrTakenWhole) {
    std::mt19937 random(9113);
    int accepted = 0, refused = 0;
    for (const GeneratedMap* map : Sources()) {
        const std::vector<uint8_t> good = tools::maps::StageFileBytes(map->stage);
        _Stage before;
        // Unlike the terrain check, an accepted stage must match the file's leading bytes exactly,
        // so the parser may not adjust a value on the way in.
        auto tryMutant = [&](const std::vector<uint8_t>& bytes, const std::string& what) {
            _Stage target = before;
            if (ParseStage(bytes, target)) {
                ++accepted;
                ASSERT_EQ(std::memcmp(&target, bytes.data(), sizeof target), 0) << what;
                ASSERT_TRUE(!ValidateStage(target)) << what;
                // A zero inside the field itself means the name can be read as a C string without
                // running into the next member.
                ASSERT_NE(std::memchr(target.terrainFile, 0, sizeof target.terrainFile), nullptr) << what;
                ASSERT_NE(std::memchr(target.mapTitle, 0, sizeof target.mapTitle), nullptr) << what;
                // The cast folds two checks into one: a count of -1 becomes 4294967295 and fails
                // the upper limit.
                ASSERT_LE(static_cast<uint32_t>(target.placeCount), uint32_t{PlaceCapacity}) << what;
                ASSERT_LE(static_cast<uint32_t>(target.decoCount), uint32_t{DecoCapacity}) << what;
                ASSERT_LE(static_cast<uint32_t>(target.moveBlockCount), uint32_t{MoveBlockCapacity}) << what;
                ASSERT_LE(static_cast<uint32_t>(target.landingCount), uint32_t{LandingCapacity}) << what;
            } else {
                ++refused;
                ASSERT_EQ(std::memcmp(&target, &before, sizeof target), 0) << what;
            }
        };
        // Both ends of a distribution are inclusive, so tail covers the same 3388 bytes as the
        // word loop below, which stops at 14236.
        std::uniform_int_distribution<size_t> anywhere(0, good.size() - 1), tail(10848, 14235);
        std::uniform_int_distribution<int> bit(0, 7);
        // Even n puts 1 or 3 flips in the tail, and an odd number can't cancel out completely. Odd
        // n puts 2 or 4 anywhere.
        for (int n = 0; n < 600; ++n) {
            std::vector<uint8_t> bytes = good;
            for (int i = 0; i < 1 + n % 4; ++i)
                bytes[n % 2 ? anywhere(random) : tail(random)] ^= static_cast<uint8_t>(1 << bit(random));
            tryMutant(bytes, map->stageFile + " flips " + std::to_string(n));
            if (HasFatalFailure()) return;
        }
        // Neighbouring words take successive edge values: offset 10848 is word 2712, and 2712 % 11
        // = 6 selects 256. The 847 words make 77 full rounds.
        for (size_t offset = 10848; offset + 4 <= 14236; offset += 4) {
            std::vector<uint8_t> bytes = good;
            const int32_t value = Edges[(offset / 4) % Edges.size()];
            std::memcpy(&bytes[offset], &value, 4);
            tryMutant(bytes, map->stageFile + " word " + std::to_string(offset) + " = " + std::to_string(value));
            if (HasFatalFailure()) return;
        }
        for (size_t size : {size_t{0}, good.size() - 1, good.size() + 1}) {
            std::vector<uint8_t> bytes = good;
            bytes.resize(size);
            tryMutant(bytes, map->stageFile + " size " + std::to_string(size));
            if (HasFatalFailure()) return;
        }
    }
    // Three sources at 600 flip, 847 word and 3 size mutants give 4350 tries, and both outcomes
    // need a real share of them.
    EXPECT_GT(accepted, 100);
    EXPECT_GT(refused, 100);
}
