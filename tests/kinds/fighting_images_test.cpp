// Every soldier, tower and other non-producing building as the factory
// makes it: each writes exactly its image, an image read over another
// object of its class gives the same words and digest, and words a damaged
// save may hold run without harm.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "kinds/buildings/towers.h"
#include "kinds/shots/effects.h"
#include "kinds/soldiers/soldiers.h"
#include "tests/kinds/fighting_fixture.h"
#include "tests/support/image_checks.h"
#include "world/objects/char_factory.h"
#include "world/objects/char_table.h"
#include "world/objects/orders.h"
#include "world/record/record_io.h"

namespace {

// Three tests share the fight fixture. One compares images class by class, one ties the fire
// house's smoke slot to its image word and its digest, and one overwrites fields of live objects
// and then lets the world run. In each, the objects are made first, reached through references
// into the object table, and moved on by whole world frames. The first test starts every case with
// Fresh, so that a case does not build on the objects of the one before.
class FightingImages : public fighting::FightFixture {};

TEST_F(FightingImages, EveryClassWritesItsImageAndReadsItBack) {
    struct Case {
        int kind;
        int nation;
        size_t bytes;
    };
    std::vector<Case> cases;
    for (int kind : {KIND_ARCHER, KIND_GUNNER, KIND_FOOTMAN, KIND_HORSEMAN, KIND_CONQUEROR})
        for (int nation : {0, 1}) cases.push_back({kind, nation, 576});
    cases.push_back({KIND_RECRUIT, 0, 576});
    for (int kind : {KIND_GUARDTOWER, KIND_CANNONTOWER, KIND_STOREHOUSE})
        for (int nation : {0, 1}) cases.push_back({kind, nation, 628});
    cases.push_back({KIND_STATIC, 0, 628});
    // The fire house carries one 4-byte word more than the other buildings here, its smoke slot:
    // 628 + 4 = 632.
    for (int nation : {0, 1}) cases.push_back({KIND_FIREHOUSE, nation, 632});
    // Guards the table against a lost row: 10 soldiers of two nations, 1 recruit, 6 towers and
    // storehouses, 1 static and 2 fire houses.
    ASSERT_EQ(cases.size(), 20u);

    for (const Case& c : cases) {
        Fresh();
        ASSERT_TRUE(HasCharClass(c.kind, c.nation)) << c.kind << "/" << c.nation;
        // The first one at work a while (building, or walking and fighting),
        // so that its words differ from a new one's.
        const bool building = c.kind <= KIND_CANNONTOWER;
        // Percent 0 leaves a building still to be raised, so the frames change its words; a
        // soldier is made whole and gets the attack order below instead.
        const int a = Make(c.kind, c.nation, 5, 5, 2, building ? 0 : 100);
        Money(2) = 100000;
        Dummy(9, 9, 3);
        if (!building) SetOrderAttack(a, 9, 9, SRC_COMMAND);
        Frames(60);
        // Made after the frames have run, so this object has not acted once when the two images
        // are compared.
        const int b = Make(c.kind, c.nation, 14, 10, 3);
        ASSERT_NE(a, 0);
        ASSERT_NE(b, 0);
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << ", nation " << c.nation);
        testing_support::ExpectImageReadsBack(At(a), At(b), c.bytes);
    }
}

TEST_F(FightingImages, TheChimneySlotIsTheFireHousesLastWordAndItsDigestsToo) {
    const int house = Make(KIND_FIREHOUSE, 1, 10, 7, 1);
    // One frame is enough for the finished house to take a smoke slot; the image has to be taken
    // after it.
    Frame();
    auto& h = dynamic_cast<FireHouse&>(At(house));
    ASSERT_NE(h.smokeSlot, 0);
    const std::vector<uint8_t> image = ImageBytes(h);
    EXPECT_EQ(testing_support::ImageWord(image, 628), h.smokeSlot);
    const uint64_t before = testing_support::ObjectDigest(h);
    // Nothing else changes between the two digests and no frame runs, so a digest that skipped
    // this word would come out equal.
    ++h.smokeSlot;
    EXPECT_NE(testing_support::ObjectDigest(h), before);
}

TEST_F(FightingImages, WordsFromADamagedSaveAreRunWithoutHarm) {
    constexpr int32_t Most = std::numeric_limits<int32_t>::max();
    constexpr int32_t Least = std::numeric_limits<int32_t>::min();
    const int archer = Place(KIND_ARCHER, 0, 3, 3, 1);
    const int target = Dummy(6, 3, 2);
    _Char& a = At(archer);
    // Action and step are set directly, which puts the archer in the middle of an attack without
    // an order or an approach.
    a.action = ACTION_ATTACK;
    a.step = 50;
    a.targetId = target;
    a.animStep = Least;
    a.facing = 12345;  // no facing
    // At the int32 maximum one more plain signed increment would overflow.
    a.reloadCount = Most;
    a.targetPixelX = Most;
    a.targetPixelY = Least;
    const int footman = Place(KIND_FOOTMAN, 1, 8, 8, 1);
    _Char& f = At(footman);
    f.action = ACTION_ATTACK;
    f.step = 50;
    f.targetId = target;
    f.facing = FACING_NORTHWEST;
    f.reloadCount = Most;
    const int tower = Make(KIND_CANNONTOWER, 0, 14, 7, 1);
    _Char& t = At(tower);
    t.action = ACTION_ATTACK;
    t.step = 50;
    t.reloadCount = Most;
    t.goalX = Least;
    t.targetPixelX = Most;
    const int house = Make(KIND_FIREHOUSE, 0, 10, 11, 1);
    dynamic_cast<FireHouse&>(At(house)).smokeSlot = 99999;  // outside the pool: counts as free
    const int conqueror = Place(KIND_CONQUEROR, 0, 2, 12, 1);
    At(conqueror).action = ORDER_CONQUER;
    At(conqueror).step = 50;
    At(conqueror).goalX = Most;
    At(conqueror).targetId = -4;
    Frames(100);
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_NE(CharInUse(archer), nullptr);
    EXPECT_NE(CharInUse(conqueror), nullptr);
    // Read again after the frames: the house must have replaced 99999 by a slot that the effect
    // pool marks as used.
    const int slot = dynamic_cast<FireHouse&>(At(house)).smokeSlot;
    EXPECT_TRUE(IsEffectSlotUsed(slot));
}

}  // namespace
