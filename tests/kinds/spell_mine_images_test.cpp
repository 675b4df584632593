// Mines, mine layers and casters as the factory makes them: each writes
// exactly its image and an image read over another object of its class
// gives the same words and digest; no word depends on what the memory held
// before; the layer's pattern is saved as an index; and words a damaged
// save may hold run without harm.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <new>
#include <vector>

#include "kinds/casters/casters.h"
#include "kinds/mines/mines.h"
#include "tests/kinds/fighting_fixture.h"
#include "tests/support/image_checks.h"
#include "world/objects/char_factory.h"
#include "world/objects/char_table.h"
#include "world/objects/orders.h"
#include "world/record/record_io.h"

namespace {

class SpellAndMineImages : public fighting::FightFixture {
  protected:
    // The image of an object built over memory filled with `fill`; its id is
    // none, so the table and the update order never hear of it.
    template <typename Class, typename... Args>
    static std::vector<uint8_t> BuiltOver(unsigned char fill, Args... args) {
        alignas(Class) unsigned char memory[sizeof(Class)];
        std::memset(memory, fill, sizeof memory);
        Class* object = new (memory) Class(0, 5, 5, args...);
        std::vector<uint8_t> image = ImageBytes(*object);
        object->~Class();
        return image;
    }
    template <typename Class, typename... Args>
    void ExpectEveryWordSet(const char* name, Args... args) {
        Fresh();
        const std::vector<uint8_t> clean = BuiltOver<Class>(0x00, args...);
        Fresh();
        EXPECT_EQ(BuiltOver<Class>(0xA5, args...), clean) << name;
    }
};

TEST_F(SpellAndMineImages, EveryClassWritesItsImageAndReadsItBack) {
    struct Case {
        int kind;
        int nation;
        size_t bytes;
    };
    std::vector<Case> cases{{KIND_MINE, 0, 628}};
    for (int nation : {0, 1}) cases.push_back({KIND_MINELAYER, nation, 596});
    for (int kind : {KIND_HEALBUDA, KIND_WARBUDA})
        for (int nation : {0, 1}) cases.push_back({kind, nation, 576});

    for (const Case& c : cases) {
        Fresh();
        ASSERT_TRUE(HasCharClass(c.kind, c.nation)) << c.kind << "/" << c.nation;
        // The first one at work a while, so that its words differ from a new
        // one's: a mine under construction, a layer on a pattern, a caster
        // in a fight.
        Money(2) = 100000;
        const int a = Make(c.kind, c.nation, 5, 5, 2, c.kind == KIND_MINE ? 1 : 100);
        Dummy(8, 8, 3);
        if (c.kind == KIND_MINELAYER) SetOrderMinePattern1(a, SRC_COMMAND);
        if (c.kind != KIND_MINE && c.kind != KIND_MINELAYER) SetOrderAttack(a, 8, 8, SRC_COMMAND);
        Frames(60);
        const int b = Make(c.kind, c.nation, 14, 10, 3);
        ASSERT_NE(a, 0);
        ASSERT_NE(b, 0);
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << ", nation " << c.nation);
        testing_support::ExpectImageReadsBack(At(a), At(b), c.bytes);
    }
}

TEST_F(SpellAndMineImages, NoWordDependsOnWhatTheMemoryHeldBefore) {
    ExpectEveryWordSet<Mine>("Mine", 1, 2);
    ExpectEveryWordSet<Mine>("a complete Mine", 100, 2);
    ExpectEveryWordSet<MineLayer1>("MineLayer1", 2);
    ExpectEveryWordSet<MineLayer2>("MineLayer2", 2);
    ExpectEveryWordSet<HealBuda1>("HealBuda1", 2);
    ExpectEveryWordSet<HealBuda2>("HealBuda2", 2);
    ExpectEveryWordSet<WarBuda1>("WarBuda1", 2);
    ExpectEveryWordSet<WarBuda2>("WarBuda2", 2);
}

TEST_F(SpellAndMineImages, TheLayersPatternIsSavedAsAnIndexAndDigested) {
    const int layer = Place(KIND_MINELAYER, 0, 10, 7, 1);
    Money(1) = 100000;
    SetOrderMinePattern3(layer, SRC_COMMAND);
    Frame();
    auto& l = As<MineLayer>(layer);
    const std::vector<uint8_t> image = ImageBytes(l);
    EXPECT_EQ(testing_support::ImageWord(image, 576), 10);  // the origin
    EXPECT_EQ(testing_support::ImageWord(image, 580), 7);
    EXPECT_EQ(testing_support::ImageWord(image, 584), 0);   // the entry
    EXPECT_EQ(testing_support::ImageWord(image, 588), 2);   // the third pattern
    EXPECT_EQ(testing_support::ImageWord(image, 592), 16);  // its order
    const uint64_t before = testing_support::ObjectDigest(l);
    l.patternTable = 1;
    EXPECT_NE(testing_support::ObjectDigest(l), before);
}

TEST_F(SpellAndMineImages, WordsFromADamagedSaveAreRunWithoutHarm) {
    constexpr int32_t Most = std::numeric_limits<int32_t>::max();
    constexpr int32_t Least = std::numeric_limits<int32_t>::min();
    const int lost = Place(KIND_MINELAYER, 0, 3, 3, 1);
    auto& l = As<MineLayer>(lost);
    l.action = ORDER_MINEPATTERN1;
    l.step = 190;
    l.patternTable = 77;
    l.patternIndex = Most;
    l.originX = Least;
    const int waiting = Place(KIND_MINELAYER, 1, 3, 10, 1);
    const int caster = Place(KIND_WARBUDA, 1, 10, 7, 1);
    At(waiting).action = ORDER_BUILD_MINE;
    At(waiting).step = 30;
    At(waiting).madeId = caster;  // not a mine
    At(waiting).busy = 1;
    _Char& c = At(caster);
    c.action = ORDER_THUNDER;
    c.step = 50;
    c.animStep = Least;
    c.facing = 12345;  // no facing
    c.power = Most;
    c.goalX = Least;
    c.sight = Most;
    const int healer = Place(KIND_HEALBUDA, 0, 14, 7, 1);
    At(healer).power = Least;
    At(healer).action = ORDER_MASSHEAL;
    const int mine = Make(KIND_MINE, 0, 17, 12, 1);
    At(mine).buildPercent = Most;
    Frames(100);
    // The stop that ends the cast shows the standing picture, which has its
    // own box for a facing that is none; nothing else complains.
    for (const auto& box : boxes.Boxes())
        EXPECT_EQ(box.text, "0000 FontAlignMent()") << box.caption << " / " << box.text;
    EXPECT_EQ(At(lost).action, ACTION_IDLE);
    EXPECT_EQ(At(waiting).onMap, 1);
    EXPECT_EQ(At(waiting).action, ACTION_IDLE);
    EXPECT_NE(CharInUse(caster), nullptr);
    EXPECT_NE(CharInUse(healer), nullptr);
    EXPECT_NE(CharInUse(mine), nullptr);
}

}  // namespace
