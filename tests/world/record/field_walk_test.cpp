#include "world/record/field_walk.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "world/record/stage.h"
#include "world/record/world.h"

namespace {

struct Seen {
    std::string name;
    const uint8_t* at;
    size_t size;
};

class FieldList final : public FieldVisitor {
  public:
    void Field(std::string_view name, std::span<uint8_t> bytes, FieldType, WordScope) override {
        fields.push_back({std::string(name), bytes.data(), bytes.size()});
    }
    std::vector<Seen> fields;
};

// Empty when the walk visits the record's bytes once each, in order, with
// nothing left over: a field added to the record but not to its walk, or
// walked out of order, shows up here.
template <typename Record>
std::string CoverageProblem(Record& record) {
    FieldList list;
    record.VisitFields(list);
    const auto* expected = reinterpret_cast<const uint8_t*>(&record);
    for (const Seen& field : list.fields) {
        if (field.at != expected)
            return field.name + " starts at byte " +
                   std::to_string(field.at - reinterpret_cast<const uint8_t*>(&record)) + ", not " +
                   std::to_string(expected - reinterpret_cast<const uint8_t*>(&record));
        expected += field.size;
    }
    const size_t walked = static_cast<size_t>(expected - reinterpret_cast<const uint8_t*>(&record));
    if (walked != sizeof(Record)) return "the walk ends at byte " + std::to_string(walked);
    return {};
}

TEST(FieldWalk, EachRecordIsWalkedByteForByteInLayoutOrder) {
    auto world = std::make_unique<_World>();
    world->Reset();
    EXPECT_EQ(CoverageProblem(*world), "");
    auto stage = std::make_unique<_Stage>();
    EXPECT_EQ(CoverageProblem(*stage), "");
    EXPECT_EQ(CoverageProblem(stage->players[3]), "");
}

// The image a save would hold is the record as it lies in memory, and it
// reads back into an equal record.
TEST(FieldWalk, TheWrittenImageIsTheRecordAndReadsBackWhole) {
    auto world = std::make_unique<_World>();
    world->Reset();
    world->frame = 1234;
    world->rainPhase = -7;
    world->FogMap[5][99] = 3;
    world->CommandQueue[2].ids[19] = 598;
    world->scriptTransports[5][2] = 41;
    std::vector<uint8_t> image;
    ByteWriter out(image);
    FieldWriter writer(out);
    world->VisitFields(writer);
    ASSERT_EQ(image.size(), sizeof(_World));
    EXPECT_EQ(std::memcmp(image.data(), world.get(), sizeof(_World)), 0);

    auto back = std::make_unique<_World>();
    back->Reset();
    ByteReader in(image);
    FieldReader reader(in);
    back->VisitFields(reader);
    EXPECT_TRUE(reader.ok);
    EXPECT_TRUE(in.AtEnd());
    EXPECT_EQ(std::memcmp(back.get(), world.get(), sizeof(_World)), 0);
}

TEST(FieldWalk, AShortImageIsReportedAndNothingPastItIsRead) {
    auto stage = std::make_unique<_Stage>();
    // Short by one field's worth and a byte: the last two fields do not fit.
    std::vector<uint8_t> image(sizeof(_Stage) - sizeof stage->reserved - 1, 0xab);
    ByteReader in(image);
    FieldReader reader(in);
    stage->VisitFields(reader);
    EXPECT_FALSE(reader.ok);
    // Nothing is taken from the first field that does not fit onward.
    EXPECT_EQ(stage->landingY[19], 0);
    EXPECT_EQ(stage->reserved[0], 0);
    EXPECT_EQ(stage->landingX[0], 0xab);
}

TEST(FieldWalk, TheDumpShowsRunsOfEqualValuesAndMarksWhatEachMachineKeeps) {
    auto world = std::make_unique<_World>();
    world->Reset();
    world->viewX = 12;
    world->updateOrder[3] = 77;
    FieldDumper dumper;
    world->VisitFields(dumper);
    EXPECT_NE(dumper.text.find("\nviewX=12 (per machine)\n"), std::string::npos);
    EXPECT_NE(dumper.text.find("\nupdateOrder[0..2]=0\nupdateOrder[3]=77\nupdateOrder[4..599]=0\n"), std::string::npos);
    EXPECT_NE(dumper.text.find("\nBlockMap[0..22499]=-1\n"), std::string::npos);
}

}  // namespace
