// Every vehicle as the factory makes it: each writes exactly its image, an
// image read over another of its class gives the same words and digest,
// every word of its own is compared, and words a damaged save may hold run
// without harm.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <vector>

#include "kinds/shots/effects.h"
#include "kinds/vehicles/vehicles.h"
#include "tests/kinds/fighting_fixture.h"
#include "tests/support/image_checks.h"
#include "world/objects/char_factory.h"
#include "world/objects/char_table.h"
#include "world/objects/orders.h"
#include "world/record/record_io.h"

namespace {

// Kind and nation together choose the class the factory makes: KIND_TANK of nation 0 is the rocket
// vehicle, of nation 1 the carrier.
struct Leaf {
    int kind;
    int nation;
};
constexpr Leaf Leaves[] = {
    {KIND_TANK, 0}, {KIND_TANK, 1}, {KIND_CANNONTANK, 0}, {KIND_CANNONTANK, 1}, {KIND_SAMTANK, 0}};

class VehicleImages : public fighting::FightFixture {};

TEST_F(VehicleImages, EveryLeafWritesItsImageAndReadsItBack) {
    for (const Leaf& c : Leaves) {
        Fresh();
        ASSERT_TRUE(HasCharClass(c.kind, c.nation)) << c.kind << "/" << c.nation;
        // The first one at work a while, so that its words differ from a
        // new one's.
        const int a = Place(c.kind, c.nation, 5, 5, 2);
        Dummy(11, 9, 3);
        // The order names the cell where the dummy stands, so the vehicle has something to drive
        // to and shoot at, and its movement, turret and firing words get a chance to change.
        SetOrderAttack(a, 11, 9, SRC_COMMAND);
        Frames(120);
        const int b = Place(c.kind, c.nation, 14, 10, 3);
        ASSERT_NE(a, 0);
        ASSERT_NE(b, 0);
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << ", nation " << c.nation);
        // One size serves for all the leaves: a leaf that wrote words of its own beyond the common
        // vehicle words would no longer fit TankImageBytes.
        testing_support::ExpectImageReadsBack(At(a), At(b), TankImageBytes);
    }
}

// The thirteen words after the unit's, in image order, each one the game's.
TEST_F(VehicleImages, EachVehicleWordLiesAtItsPlaceAndMovesTheDigest) {
    _Tank& t = As<_Tank>(Place(KIND_TANK, 1, 5, 5, 1));
    // The order of this list is the order in the image, because the index below becomes the
    // offset. A word added to the class needs an entry here at its place.
    int32_t* words[] = {&t.turretDirection,
                        &t.salvoShots,
                        &t.shotTicks,
                        &t.shotCount,
                        &t.turretFrame,
                        &t.turretMirrored,
                        &t.turretTurnCount,
                        &t.turretTurnPeriod,
                        &t.firstBetweenFrame,
                        &t.firstTurretFrame,
                        &t.carrierStep,
                        &t.raidX,
                        &t.raidY};
    // Stops the test when the list and the declared count differ, so a word cannot be added to the
    // count and go unchecked here.
    ASSERT_EQ(std::size(words), static_cast<size_t>(TankWordCount));
    for (size_t i = 0; i < std::size(words); ++i) {
        // Taken afresh for each word, as the words before it keep their new values. The pattern
        // written next differs from word to word, so two words stored in each other's place would
        // be noticed.
        const uint64_t before = testing_support::ObjectDigest(t);
        *words[i] = 0x5a5a5a00 + static_cast<int32_t>(i);
        EXPECT_NE(testing_support::ObjectDigest(t), before) << i;
        const std::vector<uint8_t> image = ImageBytes(t);
        // Four bytes a word: carrierStep has index 10 and so lies 40 bytes after the unit's part.
        const size_t at = UnitImageBytes + 4 * i;
        // The lowest byte comes first, whatever the machine: 0x5a5a5a0a is stored as 0a 5a 5a 5a.
        // The top byte is made unsigned before the shift, since a byte of 0x80 or more would run
        // into an int's sign bit.
        const int32_t stored = static_cast<int32_t>(image[at] | image[at + 1] << 8 | image[at + 2] << 16 |
                                                    static_cast<uint32_t>(image[at + 3]) << 24);
        EXPECT_EQ(stored, *words[i]) << i;
    }
}

TEST_F(VehicleImages, ATurretDirectionOutsideTheCompassIsReportedAndTheCarriersPuffStaysOnItsCell) {
    const int id = Place(KIND_TANK, 1, 6, 6, 1);
    const int target = Dummy(6, 9, 2);
    _Tank& t = As<_Tank>(id);
    // The target is set by hand and Fire() called directly. Under an order the turret would be
    // aimed first, and the direction 99 would be gone before the shot.
    t.targetId = target;
    t.targetType = TARGET_OBJECT;
    t.targetPixelX = 6 * 32 + 16;
    t.targetPixelY = 9 * 32 + 16;
    t.turretDirection = 99;
    t.reloadCount = t.reloadTime;
    // With the reload complete and the shot counter one short of its period, the very next call of
    // Fire() shoots.
    t.shotCount = t.shotTicks - 1;
    t.Fire();
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].caption, "0000 Tank2::Fire()");
    bool puffed = false;
    // Slot 0 is left out, and the used mark is looked at before the effect is read through its
    // pointer.
    for (int slot = 1; slot < EffectSlotCount; ++slot)
        if (EffectPool.used[slot] != 0 && EffectPool.effect[slot]->kind == EffectKind::Smoke)
            puffed = puffed || (EffectPool.effect[slot]->x == 6 * 32 + 16 && EffectPool.effect[slot]->y == 6 * 32 + 16);
    EXPECT_TRUE(puffed);
    EXPECT_EQ(t.salvoShots, 1) << "the shot went all the same";
    // The recoil still turns the turret by four and wraps the sum: 103 modulo 16 is 7, so one shot
    // brings the direction back into the compass.
    EXPECT_EQ(t.turretDirection, (99 + 4) % 16);
}

TEST_F(VehicleImages, WordsFromADamagedSaveAreRunWithoutHarm) {
    constexpr int32_t Most = std::numeric_limits<int32_t>::max();
    constexpr int32_t Least = std::numeric_limits<int32_t>::min();
    std::vector<int> tanks;
    int y = 2;
    // Each leaf gets a row of its own, three apart (2, 5, 8, 11, 14), with its target ten cells to
    // the east.
    for (const Leaf& c : Leaves) {
        const int target = Dummy(14, y, 2);
        const int id = Place(c.kind, c.nation, 4, y, 1);
        y += 3;
        tanks.push_back(id);
        _Tank& t = As<_Tank>(id);
        t.action = ACTION_ATTACK;
        t.step = TANK_FIRE;
        // The target is a real object, so the damaged counters go through the firing step and are
        // not passed over for want of a target.
        t.targetId = target;
        t.targetType = TARGET_OBJECT;
        t.reloadCount = Most;
        // Adding one to the largest int32_t overflows, which is undefined for signed numbers.
        // Counters at Most and periods at Least therefore try the comparisons and increments at
        // their worst.
        t.shotCount = Most;
        t.salvoShots = Least;
        // The carrier reports a direction out of the compass (tested above).
        t.turretDirection = c.nation == 0 ? Least : 15;
        t.turretTurnPeriod = Least;
        t.turretTurnCount = Most;
        t.wantedFacing = Most;
        t.firstTurretFrame = Most;
        t.firstBetweenFrame = Most;
        t.carrierStep = Most;
        t.raidX = Least;
        t.goalX = Least;
        t.targetPixelX = Most;
        t.targetPixelY = Least;
        t.facing = 12345;  // no facing
        t.frame = Least;
        // More passengers than the carrier's capacity of 4, with a negative id and a large one
        // among them, so code that trusts the count or the ids would go astray.
        t.passengerCount = 99;
        t.passengers[0] = -7;
        t.passengers[1] = 5000;
        t.range = Most;
        t.moveCount = Most;
        t.pathFailures = Most;
        t.blockRetries = Most;
        t.blockWait = Least;
    }
    Frames(200);
    // A box means that the game reported an error; its text and caption are printed to show which
    // one.
    for (const auto& box : boxes.Boxes()) ADD_FAILURE() << box.text << " / " << box.caption;
    // The vehicles must outlive the run, with their turrets back within 0 to 15. Turning reads a
    // direction modulo 16, and Least, a multiple of 16, counts as 0.
    for (const int id : tanks) {
        ASSERT_NE(CharInUse(id), nullptr) << id;
        EXPECT_GE(As<_Tank>(id).turretDirection, 0) << id;
        EXPECT_LE(As<_Tank>(id).turretDirection, 15) << id;
    }
    // And moving with its counters at their ends.
    for (const int id : tanks) {
        _Tank& t = As<_Tank>(id);
        // A valid facing is needed for the drive. The counters are set to their ends again because
        // the 200 frames before may have changed them.
        t.facing = FACING_NORTH;
        t.pathFailures = Most;
        t.moveCount = Most;
        SetOrderMove(id, 10, t.y, SRC_COMMAND);
    }
    Frames(200);
    EXPECT_TRUE(boxes.Boxes().empty());
}

}  // namespace
