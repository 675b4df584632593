/*
 * Checks that a stage file is either taken whole or refused with the target stage untouched, and
 * that a refusal names the offending field in an exact message. The table tests change one valid
 * stage, ask ValidateStage about it, then turn it into bytes and pass those to ParseStage with the
 * global Stage as target. The last test does the same with generated damage, judging accepted
 * stages by its own invariant check instead of the validator. Names of custom maps go through a
 * separate, stricter check.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "tests/world/map/stage_fixtures.h"
#include "world/map/map_validate.h"
#include "world/map/stage_load.h"
#include "world/record/stage.h"

using testing_support::MakeValidStage;
using testing_support::SameStage;
using testing_support::SetStageName;
using testing_support::StageBytes;

namespace {

using Change = std::function<void(_Stage&)>;

// What the stage held before a load was tried.
_Stage PreviousStage() {
    _Stage s = MakeValidStage();
    // Title and money differ from the plain fixture that the tried files are made from, so a
    // refused load that copied either of them would fail the comparison.
    SetStageName(s.mapTitle, "previous");
    s.players[2].money = 31337;
    return s;
}

class KeepsStage : public ::testing::Test {
  protected:
    // The tests assign the global Stage over and over. Saving it whole here and putting it back
    // afterwards keeps those values out of other tests.
    void SetUp() override { saved = Stage; }
    void TearDown() override { Stage = saved; }

  private:
    _Stage saved;
};

}  // namespace

TEST_F(KeepsStage, EachBadFieldIsNamedAndLeavesTheStageAsItWas) {
    struct Case {
        Change change;
        std::string why;
    };
    // Counted arrays are checked only up to their count, so the indices matter: places[2] and
    // decoX[2] are the last counted entries of the fixture, and the next test shows index 3 being
    // ignored. The eight players and the start positions have no count and are checked to the end.
    // A '..' is refused only as a whole path component, at the end of a name as well as inside it.
    const std::vector<Case> cases{
        {[](_Stage& s) { s.placeCount = 257; }, "placeCount 257 is outside 0..256"},
        {[](_Stage& s) { s.placeCount = -1; }, "placeCount -1 is outside 0..256"},
        {[](_Stage& s) { s.shipPointCount = 300; }, "shipPointCount 300 is outside 0..256"},
        {[](_Stage& s) { s.shipPointCount = INT_MIN; }, "shipPointCount -2147483648 is outside 0..256"},
        {[](_Stage& s) { s.decoCount = 201; }, "decoCount 201 is outside 0..200"},
        {[](_Stage& s) { s.moveBlockCount = 11; }, "moveBlockCount 11 is outside 0..10"},
        {[](_Stage& s) { s.moveBlockCount = -1; }, "moveBlockCount -1 is outside 0..10"},
        {[](_Stage& s) { s.landingCount = 21; }, "landingCount 21 is outside 0..20"},
        {[](_Stage& s) { s.moveBlocks[1].blockNumber = 6; }, "moveBlocks[1].blockNumber 6 is outside 0..5"},
        {[](_Stage& s) { s.moveBlocks[0].subBlockCount = -1; }, "moveBlocks[0].subBlockCount -1 is outside 0..5"},
        {[](_Stage& s) { s.places[2].player = 8; }, "places[2].player 8 is outside 0..7"},
        {[](_Stage& s) { s.places[0].player = -1; }, "places[0].player -1 is outside 0..7"},
        {[](_Stage& s) { s.places[1].kind = 0; }, "places[1].kind 0 is outside 1..39"},
        {[](_Stage& s) { s.places[1].kind = 40; }, "places[1].kind 40 is outside 1..39"},
        {[](_Stage& s) { s.players[6].nation = 2; }, "players[6].nation 2 is outside 0..1"},
        {[](_Stage& s) { s.players[0].nation = -1; }, "players[0].nation -1 is outside 0..1"},
        {[](_Stage& s) { s.players[0].controller = 2; }, "players[0].controller 2 is not 0, 1, 3 or 4"},
        {[](_Stage& s) { s.players[7].controller = 5; }, "players[7].controller 5 is not 0, 1, 3 or 4"},
        {[](_Stage& s) { s.moveBlocks[1].subBlock[1].y2 = 151; },
         "moveBlocks[1].subBlock[1].y2 151 is outside -1..150"},
        {[](_Stage& s) { s.moveBlocks[0].subBlock[0].x1 = -2; }, "moveBlocks[0].subBlock[0].x1 -2 is outside -1..150"},
        {[](_Stage& s) { s.moveBlocks[1].subBlock[0].x2 = INT_MAX; },
         "moveBlocks[1].subBlock[0].x2 2147483647 is outside -1..150"},
        {[](_Stage& s) { s.decoX[2] = 159; }, "decoX[2] 159 is outside -8..158"},
        {[](_Stage& s) { s.decoY[0] = -9; }, "decoY[0] -9 is outside -8..158"},
        {[](_Stage& s) { s.starts[7].viewX = INT_MAX; }, "starts[7].viewX 2147483647 is outside -8..158"},
        {[](_Stage& s) { s.starts[0].x = INT_MIN; }, "starts[0].x -2147483648 is outside -8..158"},
        {[](_Stage& s) { s.starts[3].y = 159; }, "starts[3].y 159 is outside -8..158"},
        {[](_Stage& s) { std::memset(s.terrainFile, 'a', sizeof s.terrainFile); },
         "terrainFile is not terminated within 20 bytes"},
        {[](_Stage& s) { SetStageName(s.terrainFile, ""); }, "terrainFile is empty"},
        {[](_Stage& s) { SetStageName(s.terrainFile, "/etc/t01.trn"); },
         "terrainFile \"/etc/t01.trn\" is an absolute path"},
        {[](_Stage& s) { SetStageName(s.terrainFile, "\\map\\t01.trn"); },
         "terrainFile \"\\map\\t01.trn\" is an absolute path"},
        {[](_Stage& s) { SetStageName(s.terrainFile, "c:\\t01.trn"); }, "terrainFile \"c:\\t01.trn\" contains ':'"},
        {[](_Stage& s) { SetStageName(s.terrainFile, "map\\..\\..\\t01"); },
         "terrainFile \"map\\..\\..\\t01\" has a '..' component"},
        {[](_Stage& s) { SetStageName(s.terrainFile, "map/.."); }, "terrainFile \"map/..\" has a '..' component"},
        {[](_Stage& s) { SetStageName(s.terrainFile, ".."); }, "terrainFile \"..\" has a '..' component"},
        {[](_Stage& s) { std::memset(s.mapTitle, 'T', sizeof s.mapTitle); },
         "mapTitle is not terminated within 20 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        _Stage bad = MakeValidStage();
        c.change(bad);
        // The validator is asked directly first, then through ParseStage, and both must give the
        // same text. A fault in passing the message on is thereby told apart from a fault in the
        // check.
        EXPECT_EQ(ValidateStage(bad), c.why);
        // Set again for every case, so that damage done by one failed load cannot carry over into
        // the next comparison.
        Stage = PreviousStage();
        std::string why;
        EXPECT_FALSE(ParseStage(StageBytes(bad), Stage, &why));
        EXPECT_EQ(why, c.why);
        EXPECT_TRUE(SameStage(Stage, PreviousStage()));
    }
}

TEST_F(KeepsStage, ValuesAtTheEdgesAndEntriesPastTheCountsAreAccepted) {
    struct Case {
        const char* name;
        Change change;
    };
    // Each change sits on the accepted side of a limit from the table above, or puts an illegal
    // value where the validator must not look.
    const std::vector<Case> cases{
        {"the fixture itself", [](_Stage&) {}},
        {"every count at its capacity",
         [](_Stage& s) {
             // With a count of 256 every placement comes under the check, so all of them need
             // legal values. Kind 39 and player 7 are the highest allowed.
             for (auto& place : s.places) place = {1, 1, 39, 7, 0};
             s.placeCount = 256;
             s.shipPointCount = 256;
             // Positions may lie from -8 to 158, so 158 is the last value accepted and 159 is
             // refused above.
             for (int i = 0; i < 200; ++i) s.decoX[i] = s.decoY[i] = 158;
             s.decoCount = 200;
             for (auto& zone : s.moveBlocks) {
                 zone.blockNumber = zone.subBlockCount = 5;
                 // Zone edges may lie one step outside the map's cells, from -1 to 150. Both ends
                 // of that range are used at once, in all five rectangles of each zone.
                 for (auto& r : zone.subBlock) r = {-1, -1, 150, 150};
             }
             s.moveBlockCount = 10;
             s.landingCount = 20;
         }},
        {"every count empty",
         [](_Stage& s) { s.placeCount = s.shipPointCount = s.decoCount = s.moveBlockCount = s.landingCount = 0; }},
        {"first player and kind", [](_Stage& s) { s.places[0].player = 0, s.places[0].kind = 1; }},
        {"every controller",
         [](_Stage& s) {
             // 2 is a gap in the allowed controllers, so the eight players go through the four
             // legal values twice.
             const int32_t controllers[8] = {0, 1, 3, 4, 0, 1, 3, 4};
             for (int p = 0; p < 8; ++p) s.players[p].controller = controllers[p];
         }},
        {"far corners of the cells", [](_Stage& s) { s.decoX[0] = s.starts[2].viewY = -8; }},
        {"a rectangle turned inside out",
         [](_Stage& s) {
             // Each edge is held to its range on its own. That the second corner lies before the
             // first is accepted, so users of a zone cannot count on ordered corners.
             s.moveBlocks[0].subBlock[0] = {10, 10, 5, 5};
         }},
        {"placements past the count",
         [](_Stage& s) {
             // Every one of these values would be refused in a counted entry, apart from those of
             // x and y, which are not limited even there. Code that reads placements must
             // therefore stop at placeCount.
             s.places[3] = {INT_MIN, INT_MAX, 0, 99, -1};
         }},
        {"rectangles past the number painted",
         [](_Stage& s) {
             s.moveBlocks[0].subBlock[1] = {INT_MIN, INT_MIN, INT_MAX, INT_MAX};
         }},
        {"zones past the count", [](_Stage& s) { s.moveBlocks[5].blockNumber = 99; }},
        {"decorations past the count, any kind", [](_Stage& s) { s.decoX[3] = INT_MIN, s.decoKind[0] = 999; }},
        {"placed objects off the map", [](_Stage& s) { s.places[0].x = 400, s.shipPoints[0].y = -50; }},
        {"names of 19 characters with bytes after them",
         [](_Stage& s) {
             // Nineteen characters and a zero in the last byte are the longest name the 20-byte
             // field can hold. The title ends at byte 7 and keeps other bytes behind its zero,
             // which must not matter.
             std::memset(s.terrainFile, 'x', 19);
             s.terrainFile[19] = 0;
             std::memset(s.mapTitle, 'y', sizeof s.mapTitle);
             s.mapTitle[7] = 0;
         }},
        {"dots inside a component", [](_Stage& s) { SetStageName(s.terrainFile, "map\\a..b\\.\\t.trn"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        _Stage good = MakeValidStage();
        c.change(good);
        EXPECT_EQ(ValidateStage(good), std::nullopt);
        Stage = PreviousStage();
        std::string why;
        EXPECT_TRUE(ParseStage(StageBytes(good), Stage, &why)) << why;
        EXPECT_TRUE(SameStage(Stage, good));
    }
}

TEST(CustomMapName, OnlyAPlainTerminatedFileNameIsAccepted) {
    struct Case {
        std::string field;  // the whole field; its size is the bound
        std::optional<std::string> why;
    };
    const std::string full(32, 'm');
    // The strings with an inner or final zero are built with an explicit length, because a literal
    // alone would be cut at its first zero. The first is 8 characters, a zero and two stray bytes,
    // 11 in all. Unlike a terrain path, a map name may not hold two dots in a row even inside a
    // word, so "x..y" is refused.
    for (const Case& c : std::vector<Case>{
             {std::string("isle.stg\0zz", 11), std::nullopt},
             {full.substr(0, 31) + '\0', std::nullopt},
             {std::string(1, '\0'), "map name is empty"},
             {full, "map name is not terminated within 32 bytes"},
             {std::string("a/b.stg\0", 8), "map name \"a/b.stg\" is not a plain file name"},
             {std::string("a\\b.stg\0", 8), "map name \"a\\b.stg\" is not a plain file name"},
             {std::string("c:b.stg\0", 8), "map name \"c:b.stg\" is not a plain file name"},
             {std::string("..\0", 3), "map name \"..\" is not a plain file name"},
             {std::string("x..y\0", 5), "map name \"x..y\" is not a plain file name"},
         }) {
        SCOPED_TRACE(c.field);
        EXPECT_EQ(ValidateCustomMapName(c.field), c.why);
    }
}

namespace {

// Counts within their arrays and names terminated: what every user of an
// accepted stage relies on, checked here without the validator.
::testing::AssertionResult HoldsInvariants(const _Stage& s) {
    // The counts come first because the loops below index by them. A count past its capacity would
    // send those loops beyond the arrays.
    const std::pair<int32_t, int32_t> counts[] = {
        {s.placeCount, 256}, {s.shipPointCount, 256}, {s.decoCount, 200}, {s.moveBlockCount, 10}, {s.landingCount, 20}};
    for (auto [count, capacity] : counts)
        if (count < 0 || count > capacity) return ::testing::AssertionFailure() << "count " << count;
    for (int i = 0; i < s.moveBlockCount; ++i)
        if (s.moveBlocks[i].blockNumber < 0 || s.moveBlocks[i].blockNumber > 5 || s.moveBlocks[i].subBlockCount < 0 ||
            s.moveBlocks[i].subBlockCount > 5)
            return ::testing::AssertionFailure() << "zone " << i;
    for (int i = 0; i < s.placeCount; ++i)
        if (s.places[i].player < 0 || s.places[i].player > 7) return ::testing::AssertionFailure() << "place " << i;
    for (const _Player& p : s.players)
        if (p.nation < 0 || p.nation > 1) return ::testing::AssertionFailure() << "nation " << p.nation;
    // The search is bounded by the field, so a name without a zero is reported and not read past
    // its end.
    if (!std::memchr(s.terrainFile, 0, sizeof s.terrainFile) || !std::memchr(s.mapTitle, 0, sizeof s.mapTitle))
        return ::testing::AssertionFailure() << "unterminated name";
    return ::testing::AssertionSuccess();
}

}  // namespace

// Bit flips, edge values in every word, and wrong sizes: each mutant is
// either refused with the stage untouched or taken whole.
TEST_F(KeepsStage, MutatedStageFilesAreRefusedOrTakenWhole) {
    const std::vector<uint8_t> good = StageBytes(MakeValidStage());
    const _Stage previous = PreviousStage();
    // A fixed seed brings the same mutants back on every run with the same standard library, so a
    // failing label can be reproduced.
    std::mt19937 random(20240611);
    int accepted = 0, refused = 0;
    // Tries one mutant. Stage is set back first because an accepted mutant replaces it. The ASSERT
    // macros return only from this lambda, not from the test, which is why each caller looks at
    // HasFatalFailure afterwards.
    auto tryMutant = [&](const std::vector<uint8_t>& bytes, const std::string& what) {
        Stage = previous;
        if (ParseStage(bytes, Stage)) {
            ++accepted;
            ASSERT_EQ(bytes.size(), sizeof(_Stage)) << what;
            // An accepted file must arrive byte for byte, with nothing corrected or clamped on the
            // way.
            ASSERT_EQ(std::memcmp(&Stage, bytes.data(), bytes.size()), 0) << what;
            ASSERT_TRUE(HoldsInvariants(Stage)) << what;
        } else {
            ++refused;
            ASSERT_TRUE(SameStage(Stage, previous)) << what;
        }
    };

    const int32_t edges[] = {-1, 0, 1, 150, 151, 255, 256, 32767, 65535, INT_MIN, INT_MAX};
    constexpr size_t edgeCount = std::size(edges);
    // Every word gets one edge value in turn; the counts and the first
    // entries the validator reads get all of them.
    const size_t headline[] = {10856, 10860, 10904,    13308,     14192, 13312, 13316, 13320,    13332,
                               16,    20,    3488 + 8, 3488 + 12, 10908, 11708, 12508, 10656 + 8};
    for (size_t offset = 0; offset + 4 <= good.size(); offset += 4) {
        std::vector<uint8_t> bytes = good;
        // The eleven edge values are dealt out in rotation: offset 0 gets -1, offset 4 gets 0, and
        // offset 44 starts again with -1.
        const int32_t value = edges[(offset / 4) % edgeCount];
        std::memcpy(&bytes[offset], &value, 4);
        tryMutant(bytes, "word " + std::to_string(offset) + " = " + std::to_string(value));
        if (HasFatalFailure()) return;
    }
    for (size_t offset : headline)
        for (int32_t value : edges) {
            // Starts from the good bytes each time, so only one word is wrong and the label tells
            // the whole change.
            std::vector<uint8_t> bytes = good;
            std::memcpy(&bytes[offset], &value, 4);
            tryMutant(bytes, "word " + std::to_string(offset) + " = " + std::to_string(value));
            if (HasFatalFailure()) return;
        }

    // Half the flips land where the counts, names and zones are.
    std::uniform_int_distribution<size_t> anywhere(0, good.size() - 1), tail(10848, 14235);
    std::uniform_int_distribution<int> bit(0, 7), flips(1, 4);
    for (int n = 0; n < 1500; ++n) {
        std::vector<uint8_t> bytes = good;
        // One to four bits are flipped, in the tail for even n and anywhere for odd n. Two flips
        // may hit the same bit and cancel out; such a file is then simply a valid one.
        const int count = flips(random);
        for (int i = 0; i < count; ++i)
            bytes[n % 2 ? anywhere(random) : tail(random)] ^= static_cast<uint8_t>(1 << bit(random));
        tryMutant(bytes, "flips " + std::to_string(n));
        if (HasFatalFailure()) return;
    }

    std::uniform_int_distribution<size_t> size(0, 2 * good.size());
    std::uniform_int_distribution<int> byte(0, 255);
    std::vector<size_t> sizes = {0, 1, 4, good.size() - 76, good.size() - 1, good.size() + 1, good.size() + 76};
    for (int n = 0; n < 20; ++n) sizes.push_back(size(random));
    for (size_t s : sizes) {
        // A random size may happen to be the right one, and that would not be a wrong-size mutant.
        if (s == good.size()) continue;
        std::vector<uint8_t> bytes = good;
        // Shrinking drops the end of the file. Growing adds zero bytes, which the loop below
        // replaces with random ones.
        bytes.resize(s);
        for (size_t i = good.size(); i < s; ++i) bytes[i] = static_cast<uint8_t>(byte(random));
        tryMutant(bytes, "size " + std::to_string(s));
        if (HasFatalFailure()) return;
    }

    // Both outcomes happened, so neither branch above went untested.
    EXPECT_GT(accepted, 1000);
    // The sizes tried number at most 27, so more than 200 refusals shows that the field checks
    // turned down many files of the right length.
    EXPECT_GT(refused, 200);
}
