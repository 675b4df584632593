/*
 * Checks the computer player's record as plain data: its byte layout, its clearing and its list of
 * ids. FieldList collects what a field walk reports, and CoverageProblem checks that the pieces
 * join up from the first byte to the last, which is also what lets other tests compare whole
 * records with memcmp. The list tests run on records of their own, while the generator behind the
 * draws is global, so the test that counts draws resets it before and after.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "tests/world/ai/com_fixture.h"
#include "world/ai/com_player.h"
#include "world/game/reset_game.h"
#include "world/objects/pick_random.h"
#include "world/record/field_walk.h"

namespace {

using com_test::ComFixture;

// One step of a walk. The name is a copy, since a string_view need not outlive the call, but `at`
// points into the walked record, which must stay alive while the addresses are compared.
struct Seen {
    std::string name;
    const uint8_t* at;
    size_t size;
};

class FieldList final : public FieldVisitor {
  public:
    void Field(std::string_view name, std::span<uint8_t> bytes, FieldType, WordScope scope) override {
        fields.push_back({std::string(name), bytes.data(), bytes.size()});
        shared = shared && scope == WordScope::Shared;
    }
    std::vector<Seen> fields;
    bool shared = true;
};

// Empty when the walk visits the bytes from `start` once each, in order, up
// to `size`.
std::string CoverageProblem(const FieldList& list, const void* start, size_t size) {
    const auto* begin = static_cast<const uint8_t*>(start);
    const uint8_t* expected = begin;
    for (const Seen& field : list.fields) {
        // Comparing addresses catches a gap, an overlap and a wrong order alike, and the first
        // mismatch is reported. If a 4-byte field at byte 8 were missing from the walk, the next
        // field would be reported as starting at byte 12, not 8.
        if (field.at != expected)
            return field.name + " starts at byte " + std::to_string(field.at - begin) + ", not " +
                   std::to_string(expected - begin);
        expected += field.size;
    }
    // A missing last field displaces no later one, so only the end address shows it.
    if (expected != begin + size) return "the walk ends at byte " + std::to_string(expected - begin);
    return {};
}

// A field added to the record but not to its walk, or walked out of order,
// shows up here; so does one kept out of the comparison of machines.
TEST(ComPlayerRecord, TheWalkCoversEveryRecordByteForByteAndAllOfItIsShared) {
    auto record = std::make_unique<_ComPlayer>();
    FieldList one;
    record->VisitFields(one);
    EXPECT_EQ(CoverageProblem(one, record.get(), sizeof(_ComPlayer)), "");

    FieldList all;
    VisitComPlayers(all);
    EXPECT_EQ(CoverageProblem(all, &ComPlayers[0], sizeof ComPlayers), "");
    EXPECT_TRUE(all.shared);
    ASSERT_EQ(all.fields.size(), 8 * one.fields.size());
    EXPECT_EQ(all.fields[0].name, "ComPlayers[0].player");
    EXPECT_EQ(all.fields.back().name, "ComPlayers[7].strength");
}

// The image a save would hold is the record as it lies in memory.
TEST(ComPlayerRecord, TheWrittenImageIsTheRecordAndReadsBackWhole) {
    auto record = std::make_unique<_ComPlayer>();
    record->player = 5;
    record->list[599] = 41;
    record->siteY = -3;
    record->strength[7] = 900;
    std::vector<uint8_t> image;
    ByteWriter out(image);
    FieldWriter writer(out);
    record->VisitFields(writer);
    ASSERT_EQ(image.size(), 5516u);
    // The walk leaves no padding between fields, so equal bytes mean equal fields.
    EXPECT_EQ(std::memcmp(image.data(), record.get(), image.size()), 0);

    auto back = std::make_unique<_ComPlayer>();
    ByteReader in(image);
    FieldReader reader(in);
    back->VisitFields(reader);
    EXPECT_TRUE(reader.ok);
    EXPECT_EQ(std::memcmp(back.get(), record.get(), sizeof(_ComPlayer)), 0);
}

TEST(ComPlayerRecord, InitClearsTheTaskStrengthListAndCensusButKeepsTheListCount) {
    auto record = std::make_unique<_ComPlayer>();
    record->task = TASK_ATTACK;
    record->step = 240;
    record->listCount = 12;
    record->list[11] = 99;
    record->units[16] = 3;
    record->buildings[1] = 1;
    record->scores[2] = 100;
    record->strength[3] = 40;
    record->lastAttackFrame = 7000;
    record->Init(1, 4);
    EXPECT_EQ(record->player, 4);
    EXPECT_EQ(record->active, 1);
    EXPECT_EQ(record->task, TASK_NONE);
    EXPECT_EQ(record->lastAttackFrame, 0);
    EXPECT_EQ(record->list[11], 0);
    EXPECT_EQ(record->units[16], 0);
    EXPECT_EQ(record->buildings[1], 0);
    EXPECT_EQ(record->scores[2], 0);
    EXPECT_EQ(record->strength[3], 0);
    // The entries are zero but the count still says 12, so a fresh list needs ClearList first, as
    // in the tests below.
    EXPECT_EQ(record->listCount, 12);
}

TEST(ComPlayerRecord, TheListHoldsSixHundredAndReportsEveryIndexOutsideIt) {
    auto record = std::make_unique<_ComPlayer>();
    record->ClearList();
    // The last 50 adds are dropped and overwrite nothing: entry 599 keeps the 600th value, 1000 +
    // 599 = 1599.
    for (int i = 0; i < 650; ++i) record->AddToList(1000 + i);
    EXPECT_EQ(record->listCount, 600);
    EXPECT_EQ(record->GetFromList(599), 1599);

    record->ClearList();
    record->AddToList(7);
    struct Case {
        int index;
        int32_t want;
        std::vector<os::MessageRecorder::Box> boxes;
    };
    // A bad index reads as 0, and the box tells the cases apart: 1 and 599 lie past the one entry
    // but inside the array, 600 is past its end and -1 before its start.
    for (const auto& [index, want, wantBoxes] : std::vector<Case>{
             {0, 7, {}},
             {1, 0, {{"45325", "9243"}}},
             {599, 0, {{"45325", "9243"}}},
             {600, 0, {{"45325", "243"}}},
             {-1, 0, {{"453325", "9243"}}},
         }) {
        os::MessageRecorder boxes;
        EXPECT_EQ(record->GetFromList(index), want) << index;
        EXPECT_EQ(boxes.Boxes(), wantBoxes) << index;
    }
}

TEST(ComPlayerRecord, APickFromNothingDrawsNothing) {
    ResetRandom();
    EXPECT_EQ(PickRandom(0), -1);
    EXPECT_EQ(PickRandom(-4), -1);
    EXPECT_EQ(RandomCount, 0u);
    auto record = std::make_unique<_ComPlayer>();
    record->ClearList();
    // 55 is a marker: a failed draw must leave the caller's value alone.
    int32_t out = 55;
    EXPECT_FALSE(record->DrawFromList(out));
    EXPECT_EQ(out, 55);
    EXPECT_EQ(RandomCount, 0u);
    // 65411 is the first number: entry 65411 % 3 = 2.
    for (int32_t id : {10, 20, 30}) record->AddToList(id);
    EXPECT_TRUE(record->DrawFromList(out));
    EXPECT_EQ(out, 30);
    EXPECT_EQ(RandomCount, 1u);
    ResetRandom();
}

TEST_F(ComFixture, TheGameResetZeroesAllEightRecords) {
    Com(3).task = TASK_HELP;
    Com(7).strength[2] = 5;
    ResetGame();
    // Compared as bytes, so the player number must be zero too, in records 3 and 7 as in the
    // others.
    const _ComPlayer zero{};
    for (const _ComPlayer& record : ComPlayers) EXPECT_EQ(std::memcmp(&record, &zero, sizeof zero), 0);
}

}  // namespace
