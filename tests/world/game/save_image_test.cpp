// Every kind's saved image: its size and a read back over a new object.
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/test_kinds.h"
#include "world/game/logic_digest.h"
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
        // A kind counts once even when both nations have a class for it, since the or gives a
        // single 0 or 1.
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
            // The copy has another id and another cell, so its words differ from the image until
            // they are read. The image keeps its first four bytes; every later byte i holds i * 7
            // cut to eight bits, so byte 37 holds 259 - 256 = 3.
            const int copy = AllocCharId();
            CreateMember(kind, nation, {copy, 6, 6, 100, 1, 100, 0});
            ByteReader in(image);
            ASSERT_TRUE(ReadImage(*CharEntry(copy), in));
            // The reader must stop exactly at the end: a class that read too few bytes would shift
            // every image after it in a save.
            EXPECT_TRUE(in.AtEnd());
            EXPECT_EQ(ImageBytes(*CharEntry(copy)), image);
            FreeChar(id);
            // Freed by the id from the allocation, because the read has put patterned bytes over
            // the copy's own words.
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
            // Nation 0 goes to player 1 and nation 1 to player 2.
            CreateMember(kind, nation, {AllocCharId(), x, y, 100, 1 + nation, 100, 0});
            x += 5;
            // Columns run 1, 6, ... 51, eleven to a row, and both assignments belong to the if.
            // Forty kinds in two nations are at most 80 objects in eight rows, so the last row is
            // y = 36, inside the 40 rows of the map.
            if (x > 55) x = 1, y += 5;
        }
    SaveHeader header{};
    const std::vector<uint8_t> bytes = WriteSaveImage(header);
    auto game = std::make_unique<SavedGame>();
    // An empty result means the image was accepted; otherwise it holds the reason for the refusal.
    ASSERT_EQ(ReadSaveImage(bytes, *game), std::nullopt);
    // Empties the objects and the world first, so what the second save contains has to come from
    // the loaded game.
    ClearCharTable();
    World.Reset();
    ASSERT_EQ(ApplySavedGame(*game), 1);
    // Comparing the bytes of a second save checks everything the format holds without naming a
    // field. It gets the same header, so that part matches too.
    EXPECT_EQ(WriteSaveImage(header), bytes);
}

// A table of damage done to a small real save, each refused for its reason
// with nothing of the game touched.
TEST_F(EveryKind, EachDamagedFieldIsRefusedForItsReason) {
    InitKindTable();
    testing_support::UseBlankMap(40, 30);
    std::strcpy(Stage.terrainFile, "cusmap\\t.trn");
    const int building = AllocCharId();
    CreateMember(KIND_STATIC, 0, {building, 4, 4, 100, 1, 0, 0});
    const int unit = AllocCharId();
    CreateMember(KIND_FARMER, 0, {unit, 9, 9, 100, 2, 0, 0});
    const std::vector<uint8_t> good = WriteSaveImage(SaveHeader{});
    auto game = std::make_unique<SavedGame>();
    // The undamaged save must be accepted, or the refusals below would say nothing about the
    // damage.
    ASSERT_EQ(ReadSaveImage(good, *game), std::nullopt);

    // The codes of the objects start after 192 bytes and four bytes for each of the 40 x 30 cells:
    // 192 + 4800 = 4992.
    const size_t codes = 192 + 4 * 40 * 30;
    // The image of an id: after every coded id below it.
    auto imageOf = [&](int id) {
        // The images follow 4800 bytes of codes, which is 1200 ids at four bytes each, and so
        // begin at 9792.
        size_t at = codes + 4800;
        for (int i = 1; i < id; ++i) {
            int32_t code = 0;
            std::memcpy(&code, good.data() + codes + 4 * i, 4);
            // The last three digits of a code are the kind and the thousands the nation, so 2016
            // is kind 16 of nation 2. A code of 0 is an id without an object and has no image to
            // skip.
            if (code != 0) at += SavedImageBytes(code % 1000);
        }
        return at;
    };
    const size_t b = imageOf(building), u = imageOf(unit);
    // Counted back from the end, because the object images in front vary in length. The tail is
    // the world, the stage, eight computer players and the craters, in that order.
    const size_t world = good.size() - SavedCraterBytes - 8 * sizeof(_ComPlayer) - sizeof(_Stage) - sizeof(_World);
    // One damage: four bytes at an offset are replaced by the value, and the reason is a piece of
    // text the refusal has to contain.
    struct Case {
        const char* what;
        size_t at;
        int32_t value;
        const char* reason;
    };
    for (const Case& c : std::to_array<Case>({
             {"map width", 136 + 4, 151, "the map is"},
             {"a code at id 0", codes, 16, "id 0"},
             {"nation 2", codes + 4 * unit, 2016, "code 2016"},
             {"an unknown kind", codes + 4 * unit, 46, "code 46"},
             {"another id in the image", u + 4, 7, "holds the id"},
             {"owner 9", u + 12, 9, "owner 9"},
             {"off the map", u + 16, 40, "off the map"},
             {"six passengers", u + 32, 6, "passengerCount"},
             {"a stray target", u + CharImageOffset(offsetof(CharWords, targetId)), 700, "targetId"},
             {"a huge footprint", b + CharImageOffset(offsetof(CharWords, footW)), 100000, "footprint"},
             {"order 77", u + CharImageOffset(offsetof(CharWords, order)), 77, "order"},
             {"eleven buttons", u + CharImageOffset(offsetof(CharWords, buttonCount)), 11, "buttonCount"},
             {"a huge selection", world + offsetof(_World, selectionCount), 0x7fffffff, "selectionCount"},
             {"a stray id in the update order", world + offsetof(_World, updateOrder), 700, "updateOrder"},
             {"a miscounted census", world + offsetof(_World, population) + 4, 5, "miscounted"},
         })) {
        std::vector<uint8_t> bytes = good;
        std::memcpy(bytes.data() + c.at, &c.value, 4);
        const uint64_t before = ComputeLogicDigest();
        const auto why = ReadSaveImage(bytes, *game);
        ASSERT_TRUE(why.has_value()) << c.what;
        // Looks for the expected reason, so a save refused by some other check does not pass for
        // this one.
        EXPECT_NE(why->find(c.reason), std::string::npos) << c.what << ": " << *why;
        // An equal digest shows that the refused read left the running game as it was.
        EXPECT_EQ(ComputeLogicDigest(), before) << c.what;
    }
    std::vector<uint8_t> unterminated = good;
    // Fills all 128 bytes of the text, 8 to 135, leaving no terminating zero.
    std::memset(unterminated.data() + 8, 'x', 128);
    EXPECT_TRUE(ReadSaveImage(unterminated, *game).has_value()) << "a header text without its end";
    // 135 bytes cut the header text one short of its end. The last size is one byte too long,
    // padded with a zero by resize, and must be refused as well.
    for (size_t size : {size_t{0}, size_t{135}, good.size() / 2, good.size() - 1, good.size() + 1}) {
        std::vector<uint8_t> bytes = good;
        bytes.resize(size);
        EXPECT_TRUE(ReadSaveImage(bytes, *game).has_value()) << size << " bytes";
    }
}

// A Recruit that joined player 1 stays counted with the side the stage gave
// it: such a game loads, but the Recruits' census is still held to their
// number.
TEST_F(EveryKind, ARecruitThatChangedSidesLoadsBackButAMiscountedOneDoesNot) {
    InitKindTable();
    testing_support::UseBlankMap(40, 30);
    std::strcpy(Stage.terrainFile, "cusmap\\t.trn");
    const int recruit = AllocCharId();
    CreateMember(KIND_RECRUIT, 0, {recruit, 4, 4, 100, 3, 0, 0});
    CreateMember(KIND_FARMER, 0, {AllocCharId(), 9, 9, 100, 1, 0, 0});
    CharEntry(recruit)->owner = 1;  // how it joins: the owner field alone
    const std::vector<uint8_t> good = WriteSaveImage(SaveHeader{});
    auto game = std::make_unique<SavedGame>();
    // The loaded side of the rule: the Recruit is owned by player 1 but still counted with player
    // 3, and the save is accepted.
    ASSERT_EQ(ReadSaveImage(good, *game), std::nullopt);

    const size_t stage = good.size() - SavedCraterBytes - 8 * sizeof(_ComPlayer) - sizeof(_Stage);
    const size_t world = stage - sizeof(_World);
    // Finds a player's count of Recruits in the file. This takes the players array to be at the
    // very start of _Stage, so a field placed before it would shift these offsets.
    const auto counted = [&](int player) {
        return stage + player * sizeof(_Player) + offsetof(_Player, count) + KIND_RECRUIT * sizeof(int32_t);
    };
    struct Case {
        const char* what;
        size_t at;
        int32_t value;
    };
    // Only player 3 counts the Recruit in the good save. Clearing that count leaves it counted
    // nowhere, while setting player 1's to 1 counts it twice. The third row leaves the counts
    // alone and clears player 3's population.
    for (const Case& c : std::to_array<Case>({
             {"counted nowhere", counted(3), 0},
             {"counted twice", counted(1), 1},
             {"a population without it", world + offsetof(_World, population) + 3 * sizeof(int32_t), 0},
         })) {
        std::vector<uint8_t> bytes = good;
        std::memcpy(bytes.data() + c.at, &c.value, 4);
        const auto why = ReadSaveImage(bytes, *game);
        ASSERT_TRUE(why.has_value()) << c.what;
        EXPECT_NE(why->find("miscounted"), std::string::npos) << c.what << ": " << *why;
    }
}

}  // namespace
