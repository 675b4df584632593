// Every kind's saved image: its size and a read back over a new object.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/test_kinds.h"
#include "world/game/save_image.h"
#include "world/objects/char_factory.h"
#include "world/objects/char_table.h"
#include "world/objects/kind_table.h"
#include "world/record/record_io.h"

namespace {

// Every kind of both nations writes exactly the image its kind's size says,
// and reads it back over a new object of its class.
class EveryKind : public testing_support::CharFixture {};

TEST_F(EveryKind, WritesExactlyItsImageSizeAndReadsItBack) {
    int kinds = 0;
    for (int kind = 1; kind < CharKindSlots; ++kind) {
        kinds += HasCharClass(kind, 0) || HasCharClass(kind, 1);
        for (int nation = 0; nation < 2; ++nation) {
            if (!HasCharClass(kind, nation)) continue;
            SCOPED_TRACE("kind " + std::to_string(kind) + " nation " + std::to_string(nation));
            ASSERT_GT(SavedImageBytes(kind), 0u);
            const int id = AllocCharId();
            CreateMember(kind, nation, {id, 5, 5, 100, 1, 100, 0});
            _Char* object = CharEntry(id);
            ASSERT_NE(object, nullptr);
            EXPECT_EQ(ImageSize(*object), SavedImageBytes(kind));
            std::vector<uint8_t> image = ImageBytes(*object);
            EXPECT_EQ(image.size(), SavedImageBytes(kind));
            // Every word changed and read back over a second object.
            for (size_t i = 4; i < image.size(); ++i) image[i] = static_cast<uint8_t>(i * 7);
            const int copy = AllocCharId();
            CreateMember(kind, nation, {copy, 6, 6, 100, 1, 100, 0});
            ByteReader in(image);
            ASSERT_TRUE(ReadImage(*CharEntry(copy), in));
            EXPECT_TRUE(in.AtEnd());
            EXPECT_EQ(ImageBytes(*CharEntry(copy)), image);
            FreeChar(id);
            FreeChar(copy);
        }
    }
    EXPECT_EQ(kinds, 40) << "kinds 1-39 and the loot crate";
}

// One object of every kind and nation on a blank map, as the game would
// save it: the file is taken whole and loads back to the same objects.
TEST_F(EveryKind, AGameHoldingEveryKindIsSavedAndLoadedBack) {
    InitKindTable();
    testing_support::UseBlankMap(60, 40);
    std::strcpy(Stage.terrainFile, "cusmap\\t.trn");
    int x = 1, y = 1;
    for (int kind = 1; kind < CharKindSlots; ++kind)
        for (int nation = 0; nation < 2; ++nation) {
            if (!HasCharClass(kind, nation)) continue;
            CreateMember(kind, nation, {AllocCharId(), x, y, 100, 1 + nation, 100, 0});
            x += 5;
            if (x > 55) x = 1, y += 5;
        }
    SaveHeader header{};
    const std::vector<uint8_t> bytes = WriteSaveImage(header);
    auto game = std::make_unique<SavedGame>();
    ASSERT_EQ(ReadSaveImage(bytes, *game), std::nullopt);
    ClearCharTable();
    World.Reset();
    ASSERT_EQ(ApplySavedGame(*game), 1);
    EXPECT_EQ(WriteSaveImage(header), bytes);
}

}  // namespace
