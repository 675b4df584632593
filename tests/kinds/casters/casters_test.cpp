/*
 * Follows spells from the order to their effect and checks mana, hit points, owners, fog, sounds
 * and status text. Most tests give an order, run to the start of the cast with UntilCasting and
 * then to the picture on which the spell works with UntilWorking. The stop between the two lets a
 * test change the target or choose the next random number just before the spell uses it. Sounds,
 * the status line, the random state and the player tables are globals, so tests clear or set them
 * at the point from which they want to measure.
 */
#include "kinds/casters/casters.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "kinds/shots/projectiles.h"
#include "platform/sound.h"
#include "platform/text_table.h"
#include "tests/kinds/fighting_fixture.h"
#include "tests/support/simulation.h"
#include "tests/support/test_kinds.h"
#include "world/map/fog.h"
#include "world/map/map_layers.h"
#include "world/objects/char_factory.h"
#include "world/objects/char_table.h"
#include "world/objects/order_codes.h"
#include "world/objects/orders.h"
#include "world/record/random.h"
#include "world/record/stage.h"
#include "world/record/status_line.h"
#include "world/record/world.h"

namespace {

class Casters : public fighting::FightFixture {
  protected:
    void SetUp() override {
        FightFixture::SetUp();
        // Known words go into the table so that tests can compare the status line as text. The 9
        // is the number of letters in each message; no closing zero is copied.
        std::memcpy(&TextTable[MSG_LOW_POWER], "low power", 9);
        std::memcpy(&TextTable[MSG_CONVERTED], "converted", 9);
    }

    static _Buda& Buda(int id) { return As<_Buda>(id); }

    // The next Random() gives a number that leaves `rest` modulo `modulus`.
    static void SeedFor(int modulus, int rest) {
        // The trial draws below raise the count. It is put back so that tests which compare
        // RandomCount before and after a cast see only the game's own draws.
        const uint32_t count = RandomCount;
        for (uint32_t seed = 1; seed < 65531; ++seed) {
            RandomSeed = seed;
            if (Random() % modulus == rest) {
                // The trial draw has moved the seed on, so it is set back; the next Random() then
                // repeats the draw that gave the wanted rest.
                RandomSeed = seed;
                RandomCount = count;
                return;
            }
        }
        // FAIL only leaves this helper; the calling test runs on with whatever seed was tried
        // last.
        FAIL() << "no seed gives " << rest << " modulo " << modulus;
    }
    // Frames until the caster has started the cast of a spell aimed at an
    // object; the number run.
    static int UntilCasting(int caster) {
        return FramesUntil([&] { return At(caster).step == 50; }, 200);
    }
    // Frames until the caster's cast reaches the picture on which the spell
    // works, that frame included.
    static int UntilWorking(int caster) {
        // The picture stays up for several frames, and animStep alone would hold on all of them; a
        // frameCount of 0 picks the one on which it begins.
        return FramesUntil([&] { return At(caster).animStep == 3 && At(caster).frameCount == 0; }, 40);
    }
    static int UntilIdle(int caster) {
        // Both parts are needed, because a caster can still be idle while a new order is waiting
        // to be taken up.
        return FramesUntil([&] { return At(caster).action == ACTION_IDLE && At(caster).order == 0; }, 100);
    }
    static void Befriend(int player, int friendPlayer) {
        // Works one way only: the first player now counts the second as a friend, and the second
        // player's own mask stays as it was.
        Stage.players[player].allyMask |= Stage.players[friendPlayer].ownBit;
    }
};

// --- mana ---------------------------------------------------------------------------------

TEST_F(Casters, ThunderIsRefusedBelowItsManaAndWorksOnTheCastsTickAtExactlyItsCost) {
    const int caster = Place(KIND_WARBUDA, 0, 5, 7, 1);
    Dummy(8, 7, 2);
    // One short of the 35 that the spell costs; the second half of the test gives exactly 35.
    At(caster).power = 34;
    At(caster).frameCount = 1;  // no mana comes back on this tick
    SetOrderThunder(caster, 8, 7, SRC_COMMAND);
    Frame();
    EXPECT_EQ(Shown(), "low power");
    EXPECT_EQ(At(caster).action, ACTION_IDLE);
    EXPECT_EQ(At(caster).power, 34);

    // Removes the refusal of the first half, so that the empty text expected at the end speaks for
    // the second cast alone.
    StatusLine = StatusLineState{};
    At(caster).power = 35;
    SetOrderThunder(caster, 8, 7, SRC_COMMAND);
    ASSERT_LT(UntilCasting(caster), 200);
    EXPECT_EQ(At(caster).power, 35);
    SoundRequests = {};
    std::vector<int32_t> mana;
    // Ends on the first frame that changes the mana, or after 20 frames if none does, so a cast
    // that never pays cannot hang the test.
    while (mana.size() < 20 && At(caster).power == 35) {
        // Cleared before every frame, so the success sound checked below must come from the very
        // frame in which the mana was paid.
        SoundRequests = {};
        Frame();
        mana.push_back(At(caster).power);
    }
    // Paid all at once, on the third picture of the cast, with the success.
    EXPECT_EQ(At(caster).power, 0);
    EXPECT_EQ(At(caster).animStep, 3);
    EXPECT_TRUE(Asked(EF_MAGICSUCCESS));
    EXPECT_EQ(Shown(), "");
    EXPECT_LE(mana.size(), 6u);
}

TEST_F(Casters, ThunderOnAnEmptyCellWalksThereAndCastsNothing) {
    const int caster = Place(KIND_WARBUDA, 0, 5, 7, 1);
    SetOrderThunder(caster, 9, 7, SRC_COMMAND);
    ASSERT_LT(FramesUntil([&] { return At(caster).x == 9 && At(caster).action == ACTION_IDLE; }, 300), 300);
    EXPECT_EQ(At(caster).y, 7);
    EXPECT_EQ(At(caster).power, 60);
    EXPECT_FALSE(Asked(EF_MAGICSUCCESS));
}

TEST_F(Casters, TheStrikeOfAThunderHitsItsTarget) {
    const int caster = Place(KIND_WARBUDA, 0, 5, 7, 1);
    const int target = Dummy(8, 7, 2);
    SeedFor(3, 1);  // the bolt lands on the target's own cell
    SetOrderThunder(caster, 8, 7, SRC_COMMAND);
    ASSERT_LT(UntilCasting(caster), 200);
    // The walk and the frames before the cast may have drawn numbers of their own, so the draw is
    // set up again right before the spell makes it.
    SeedFor(3, 1);
    ASSERT_LT(UntilWorking(caster), 40);
    EXPECT_EQ(Lost(target), 1050);
}

TEST_F(Casters, TheEarthStrikeShakesTheFiveByFiveCellsRoundItsTarget) {
    const int caster = Place(KIND_WARBUDA, 1, 5, 7, 1);
    const int target = Dummy(9, 7, 2);
    const int near = Dummy(11, 9, 2);  // two off on both axes
    const int beyond = Dummy(12, 7, 2);
    SetOrderEarth(caster, 9, 7, SRC_COMMAND);
    ASSERT_LT(UntilCasting(caster), 200);
    ASSERT_LT(UntilWorking(caster), 40);
    // The cost is 35 of 60, paid once however many objects are hit. The damage does not fall off
    // either: the one two cells away loses as much as the target, and the one three cells away
    // loses nothing.
    EXPECT_EQ(At(caster).power, 25);
    EXPECT_EQ(Lost(target), 105);
    EXPECT_EQ(Lost(near), 105);
    EXPECT_EQ(Lost(beyond), 0);
}

TEST_F(Casters, ACasterWalksAsFarAsItTakesAndGivesUpOnATargetItCannotReach) {
    // Seventeen cells off, and held up on the way for frames in which
    // others have used up every path search: waiting on a cell centre is no
    // failed try.
    const int caster = Place(KIND_HEALBUDA, 0, 1, 7, 1);
    const int far = Dummy(18, 7, 1, 300);
    At(far).hp = 200;
    SetOrderHeal(caster, far, SRC_COMMAND);
    Frames(40);
    // Makes sure that the caster is already under way, so the hold that follows catches it in the
    // middle of its walk.
    ASSERT_GT(At(caster).x, 1);
    for (int i = 0; i < 60; ++i) {
        // Set again before each of the 60 frames, so the caster finds no search left during the
        // whole hold.
        World.pathCount = 6;
        Frame();
    }
    ASSERT_LT(FramesUntil([&] { return At(far).hp == 300; }, 1500), 1500);

    // Beyond water it can only come within eight cells.
    Fresh();
    // The water fills the whole column, so there is no way round it. The last land before it is
    // column 9, eight cells from the target at 17.
    for (int y = 0; y < MapHeight(); ++y) SetCellAttr(10, y, ATTR_WATER);
    const int healer = Place(KIND_HEALBUDA, 0, 2, 7, 1);
    const int stranded = Dummy(17, 7, 1, 300);
    At(stranded).hp = 200;
    SetOrderHeal(healer, stranded, SRC_COMMAND);
    ASSERT_LT(FramesUntil([&] { return At(healer).action == ACTION_IDLE && At(healer).order == 0; }, 1500), 1500);
    EXPECT_EQ(At(stranded).hp, 200);
    // Giving up costs nothing, since mana is paid when a spell works and this one never got that
    // far.
    EXPECT_EQ(At(healer).power, 60);
    EXPECT_LT(At(healer).x, 10);
}

TEST_F(Casters, HealingCostsAManaForEveryFiveHitPointsAndSmallWoundsNothing) {
    struct Case {
        int32_t missing;
        int32_t mana;
        int32_t gained;
        int32_t manaLeft;
        bool stops;  // healed whole
    };
    // Five points cost one mana: 50 missing take 10 of 60. With 320 missing, all 60 mana buy 300
    // points, the target stays 20 short and the order is not ended. Up to 4 missing points are
    // free, but not with a mana of 0.
    for (const auto [missing, mana, gained, manaLeft, stops] : std::to_array<Case>({
             {3, 60, 3, 60, true},
             {4, 1, 4, 1, true},  // free, as long as there is any mana
             {4, 0, 0, 0, false},
             {50, 60, 50, 50, true},
             {320, 60, 300, 0, false},
         })) {
        Fresh();
        const int caster = Place(KIND_HEALBUDA, 0, 5, 7, 1);
        const int target = Dummy(6, 7, 1, 400);
        At(target).hp = 400 - missing;
        At(caster).power = mana;
        // Called directly, without an order or a frame, so no mana can come back or wear off
        // between setting the values and reading them.
        Buda(caster).HealOne(target);
        EXPECT_EQ(At(target).hp - (400 - missing), gained) << missing << " " << mana;
        EXPECT_EQ(At(caster).power, manaLeft) << missing << " " << mana;
        EXPECT_EQ(At(caster).order == ORDER_STOP, stops) << missing << " " << mana;
        EXPECT_TRUE(Asked(EF_MAGICSUCCESS));
    }
}

TEST_F(Casters, AHealOrderWithinTheFreePointsHealsForNothingAndAWholeTargetIsLeftAlone) {
    const int caster = Place(KIND_HEALBUDA, 1, 5, 7, 1);
    const int worker = Place(KIND_FARMER, 0, 8, 7, 1);
    At(worker).hp -= 4;
    SetOrderHeal(caster, worker, SRC_COMMAND);
    ASSERT_LT(UntilCasting(caster), 200);
    ASSERT_LT(UntilWorking(caster), 40);
    EXPECT_EQ(At(worker).hp, At(worker).maxHp);
    EXPECT_EQ(At(caster).power, 60);
    ASSERT_LT(UntilIdle(caster), 100);

    // Forgets the success of the first heal; otherwise the last check would find that sound and
    // fail.
    SoundRequests = {};
    // The worker is whole by now, so this order must end without reaching a cast.
    SetOrderHeal(caster, worker, SRC_COMMAND);
    ASSERT_LT(UntilIdle(caster), 100);
    EXPECT_NE(At(caster).step, 50);
    EXPECT_FALSE(Asked(EF_MAGICSUCCESS));
}

TEST_F(Casters, MassHealHealsWhomTheCastersOwnerCountsAsAFriend) {
    Befriend(1, 2);  // player 1 counts player 2 as a friend
    Befriend(3, 1);  // player 3 counts player 1, but not the other way round
    const int caster = Place(KIND_HEALBUDA, 0, 10, 7, 1);
    const int own = Dummy(9, 7, 1, 300);
    const int friendly = Dummy(10, 8, 2, 300);
    const int admirer = Dummy(11, 7, 3, 300);
    for (const int id : {own, friendly, admirer}) At(id).hp = 250;
    SetOrderMassHeal(caster, SRC_COMMAND);
    // There is no wait for step 50 here, as that step belongs to spells aimed at an object; this
    // order names no target.
    ASSERT_LT(UntilWorking(caster), 40);
    EXPECT_EQ(At(own).hp, 300);
    EXPECT_EQ(At(friendly).hp, 300);
    // The mask of the caster's owner decides. Player 3 counts player 1 as a friend, but player 1
    // does not return it, so this wound stays.
    EXPECT_EQ(At(admirer).hp, 250);
    // The two healed objects gain 100 points together, and 20 mana are gone.
    EXPECT_EQ(At(caster).power, 40);
}

TEST_F(Casters, DestroyingMinesNeedsTwentySixManaAndClearsElevenByElevenCells) {
    struct Case {
        int32_t mana;
        int32_t manaLeft;
        bool cleared;
    };
    // The spell takes 25 mana but wants more than that: with 25 it is refused and nothing is paid,
    // with 26 it works and leaves 1.
    for (const auto [mana, manaLeft, cleared] : std::to_array<Case>({{25, 25, false}, {26, 1, true}})) {
        Fresh();
        const int caster = Place(KIND_HEALBUDA, 1, 10, 7, 1);
        const int own = Make(KIND_MINE, 0, 12, 7, 1);
        const int edge = Make(KIND_MINE, 0, 15, 2, 2);      // five off on both axes
        const int site = Make(KIND_MINE, 0, 5, 12, 2, 10);  // not complete
        const int beyond = Make(KIND_MINE, 0, 16, 7, 2);    // six off
        At(caster).power = mana;
        SoundRequests = {};
        SetOrderMineDetect(caster, SRC_COMMAND);
        // The cast runs to its working picture even when the mana is too low, so this wait holds
        // for both cases and the refusal shows only in the results.
        ASSERT_LT(UntilWorking(caster), 40) << mana;
        EXPECT_EQ(At(caster).power, manaLeft) << mana;
        // From (10, 7) the square reaches x 5 to 15 and y 2 to 12, so edge and site lie on
        // opposite corners. The caster's own side's mine goes as well, and an unfinished one is
        // not spared.
        for (const int mine : {own, edge, site}) EXPECT_EQ(At(mine).hp <= 0, cleared) << mana << " " << mine;
        EXPECT_EQ(At(beyond).hp, 1) << mana;
        EXPECT_EQ(Asked(EF_MAGICSUCCESS), cleared) << mana;
    }
}

TEST_F(Casters, ConcealingHidesTheGroundFromEnemiesAloneAndMakesWhoStandsThereLookAgain) {
    Befriend(3, 1);                      // player 3 counts the caster's owner as a friend
    // It stands four cells off on both axes, a corner of the hidden square. Having had its turn
    // before the caster in that frame, it cannot yet have looked again, so its mark is still there
    // to be read at the end.
    const int scout = Dummy(14, 11, 2);  // acts before the caster
    const int caster = Place(KIND_HEALBUDA, 0, 10, 7, 1);
    for (int p : {2, 3})
        for (int16_t& cell : World.FogMap[p]) cell = 0;
    // Set to 0 so that the 1 found at the end can only have been set during the cast.
    At(scout).sightDue = 0;
    SetOrderConceal(caster, SRC_COMMAND);
    ASSERT_LT(UntilWorking(caster), 40);
    EXPECT_EQ(At(caster).power, 35);
    EXPECT_TRUE(Asked(EF_MAGICSUCCESS));
    for (int y = 0; y < MapHeight(); ++y)
        for (int x = 0; x < MapWidth(); ++x) {
            const bool inside = std::abs(x - 10) <= 4 && std::abs(y - 7) <= 4;
            EXPECT_EQ(World.FogMap[2][CellIndex(x, y)], inside ? FogUnexplored : 0) << x << "," << y;
            // Here the viewer's mask decides, unlike in the mass heal: player 3 counts the
            // caster's owner as a friend and so keeps its sight, although player 1 does not count
            // player 3.
            EXPECT_EQ(World.FogMap[3][CellIndex(x, y)], 0) << x << "," << y;
        }
    EXPECT_EQ(At(scout).sightDue, 1);
}

// --- the worker and the enemy ---------------------------------------------------------------

TEST_F(Casters, TransformMakesWhatTheRollSaysAndKeepsTheCensusTrue) {
    // All ten rolls are played: 0 to 2 give a footman, 3 to 5 an archer, 6 to 8 a gunner, and 9
    // kills the worker.
    for (int roll = 0; roll < 10; ++roll) {
        Fresh();
        const int caster = Place(KIND_WARBUDA, 0, 5, 7, 1);
        const int worker = Place(KIND_FARMER, 0, 7, 7, 1);
        SetOrderTransform(caster, 7, 7, SRC_COMMAND);
        ASSERT_LT(UntilCasting(caster), 200) << roll;
        // Set only after the cast has begun, so that no draw made during the approach can use up
        // the chosen roll.
        SeedFor(10, roll);
        const uint32_t draws = RandomCount;
        ASSERT_LT(UntilWorking(caster), 40) << roll;
        EXPECT_EQ(RandomCount - draws, 1u) << roll;  // the roll alone
        // The price of 35 is the same for every roll, the deadly one included.
        EXPECT_EQ(At(caster).power, 25) << roll;
        if (roll == 9) {
            EXPECT_EQ(At(worker).hp, 0);
            // The dead worker keeps its id for a while, so the loss is read only after the id has
            // been given free.
            ASSERT_LT(FramesUntil([&] { return CharInUse(worker) == nullptr; }, 300), 300);
            EXPECT_EQ(World.gameStats.lost[1], 1);
        } else {
            const int want = roll < 3 ? KIND_FOOTMAN : roll < 6 ? KIND_ARCHER : KIND_GUNNER;
            // The new object is looked up by the cell where the worker stood, because nothing here
            // says that it keeps the worker's id.
            const _Char* made = CharAt(GetGroundChar(7, 7));
            ASSERT_NE(made, nullptr) << roll;
            EXPECT_EQ(made->kind, want) << roll;
            EXPECT_EQ(made->owner, 1) << roll;
            EXPECT_EQ(made->nation, 0) << roll;
            EXPECT_EQ(Stage.players[1].count[KIND_FARMER], 0) << roll;
            // The caster and the new unit make 2; a worker that was still counted would make it 3.
            EXPECT_EQ(World.population[1], 2) << roll;
            EXPECT_EQ(World.gameStats.lost[1], 0) << roll;  // the statistics are as they were
        }
        EXPECT_EQ(sim::Battle::CheckInvariants(), "") << roll;
    }
}

TEST_F(Casters, TransformOfAWorkerOffTheMapIsLeftAloneAndWithoutAnIdOnlyCosts) {
    struct Case {
        const char* what;
        bool offMap;
        int32_t manaLeft;
    };
    for (const auto [what, offMap, manaLeft] : std::to_array<Case>({
             {"the worker went inside", true, 60},
             {"no free id", false, 25},
         })) {
        Fresh();
        const int caster = Place(KIND_WARBUDA, 0, 5, 7, 1);
        const int worker = Place(KIND_FARMER, 0, 7, 7, 1);
        SetOrderTransform(caster, 7, 7, SRC_COMMAND);
        ASSERT_LT(UntilCasting(caster), 200) << what;
        // The change comes after the cast has begun, so the spell has to look at the worker again
        // when it works and cannot rely on what held when the order was taken.
        if (offMap) {
            At(worker).UnmarkTiles();
            At(worker).SetOnMap(0);
            At(worker).busy = 1;
        } else {
            // Makes objects until 0 comes back, which means that no id is left for the unit the
            // spell wants to make.
            while (testing_support::MakeTestChar(KIND_ARCHER, 0, 0, 5) != 0) {
            }
        }
        // Counted after the ids have been filled, so the comparison below covers the cast alone.
        const int objects = ObjectCount();
        ASSERT_LT(UntilWorking(caster), 40) << what;
        EXPECT_EQ(At(caster).power, manaLeft) << what;
        EXPECT_EQ(ObjectCount(), objects) << what;
        ASSERT_NE(CharAt(worker), nullptr) << what;
        EXPECT_EQ(At(worker).kind, KIND_FARMER) << what;
    }
}

TEST_F(Casters, BetrayMovesTheObjectAndItsPopulationCountFourTimesInFive) {
    struct Case {
        int roll;
        int owner;
    };
    // Of the five rests only 0 fails; 1 and 4 are the two ends of the range that succeeds.
    for (const auto [roll, owner] : std::to_array<Case>({{1, 1}, {4, 1}, {0, 2}})) {
        Fresh();
        // The local player is the one who loses the object, and the message is expected on that
        // player's status line.
        World.localPlayer = 2;
        const int caster = Place(KIND_WARBUDA, 1, 5, 7, 1);
        const int target = Dummy(8, 7, 2);
        // Index 0 only fills the place, so that the index is the player's number. The values are
        // taken before the cast because changing sides must not count as production.
        const int32_t produced[3] = {0, World.gameStats.produced[1], World.gameStats.produced[2]};
        SetOrderBetray(caster, 8, 7, SRC_COMMAND);
        ASSERT_LT(UntilCasting(caster), 200) << roll;
        SeedFor(5, roll);
        ASSERT_LT(UntilWorking(caster), 40) << roll;
        // A failed attempt costs the same 35 as a successful one.
        EXPECT_EQ(At(caster).power, 25) << roll;
        EXPECT_EQ(At(target).owner, owner) << roll;
        // When it works, player 1 has the caster and the target, so 2, and player 2 has nothing
        // left. When it fails, each keeps 1.
        EXPECT_EQ(World.population[1], owner == 1 ? 2 : 1) << roll;
        EXPECT_EQ(World.population[2], owner == 1 ? 0 : 1) << roll;
        EXPECT_EQ(Stage.players[1].count[KIND_FARMER], owner == 1 ? 1 : 0) << roll;
        EXPECT_EQ(World.gameStats.produced[1], produced[1]) << roll;
        EXPECT_EQ(World.gameStats.produced[2], produced[2]) << roll;
        EXPECT_EQ(World.gameStats.lost[2], 0) << roll;
        EXPECT_EQ(Shown(), owner == 1 ? "converted" : "") << roll;
        EXPECT_TRUE(Asked(owner == 1 ? EF_MAGICSUCCESS : EF_MAGICFAILURE)) << roll;
        EXPECT_EQ(sim::Battle::CheckInvariants(), "") << roll;
    }
}

TEST_F(Casters, BetrayOfABuildingOrOfOnesOwnCostsNothing) {
    for (const bool building : {true, false}) {
        Fresh();
        const int caster = Place(KIND_WARBUDA, 1, 5, 7, 1);
        const int target = building ? Make(KIND_STATIC, 0, 9, 7, 2) : Dummy(8, 7, 2);
        SetOrderBetray(caster, At(target).x, At(target).y, SRC_COMMAND);
        // Both casts do begin, so a building or a friend is turned down when the spell works and
        // not when the order is given.
        ASSERT_LT(UntilCasting(caster), 200) << building;
        // Won over by someone else while the cast runs.
        if (!building) At(target).owner = 1;
        ASSERT_LT(UntilWorking(caster), 40) << building;
        EXPECT_EQ(At(caster).power, 60) << building;
        EXPECT_EQ(At(target).owner, building ? 2 : 1) << building;
    }
}

// --- the fireball ----------------------------------------------------------------------------

TEST_F(Casters, AFireballCarriesTheManaLeftAndTheyLeaveAtAnEvenPace) {
    const int caster = Place(KIND_WARBUDA, 0, 5, 7, 1);
    Dummy(8, 7, 2);
    SetOrderAttackObject(caster, GetGroundChar(8, 7), SRC_COMMAND);
    std::vector<int> shots;
    std::vector<int32_t> damage;
    for (int t = 0; t < 200 && shots.size() < 3; ++t) {
        // Emptied before every frame, so the sound marks exactly the frame in which a fireball
        // leaves.
        SoundRequests = {};
        Frame();
        if (!Asked(EF_BUDA)) continue;
        shots.push_back(t);
        // Takes every fireball of this caster that is in the air. One left over from the shot
        // before would be added twice, and the check for three values would fail.
        for (int slot = 1; slot < ProjectileSlotCount; ++slot)
            if (ProjectilePool.used[slot] != 0 && ProjectilePool.projectile[slot]->attackerId == caster)
                damage.push_back(ProjectilePool.projectile[slot]->damage);
        EXPECT_EQ(At(caster).animStep, 3) << t;
    }
    ASSERT_EQ(shots.size(), 3u);
    // 60 wears to 59 above half its mana, then the fireball's own 1 is paid.
    ASSERT_EQ(damage.size(), 3u);
    EXPECT_EQ(damage[0], 58);
    // Between the shots one more mana wears off, 58 to 57, and the second fireball pays its own 1,
    // which leaves 56.
    EXPECT_EQ(damage[1], 56);
    EXPECT_EQ(shots[2] - shots[1], shots[1] - shots[0]);
}

// --- casting on its own ------------------------------------------------------------------------

TEST_F(Casters, AnIdleCasterOfAHumanHealsAWoundedFriendNowAndThen) {
    const int caster = Place(KIND_HEALBUDA, 0, 10, 7, 1);
    const int worker = Place(KIND_FARMER, 0, 12, 7, 1);
    At(worker).hp -= 30;
    // Makes FrameRandom plus the caster's id a multiple of 60, which is the caster's turn to act
    // on its own: an id of 7 gives 53, and 53 + 7 = 60.
    FrameRandom = 60 - caster % 60;
    // Of the eight possible rests, 0 is the one on which this caster tries to heal.
    SeedFor(8, 0);
    Frame();
    // The caster orders the heal for the worker's cell, not for the worker as an object.
    EXPECT_EQ(At(caster).order, ORDER_HEAL_AT);
    EXPECT_EQ(At(caster).orderX, 12);
    EXPECT_EQ(At(caster).orderY, 7);
    // The sum now leaves 1 modulo 60 for as long as the value stands, so the healing that follows
    // comes from the order already given.
    FrameRandom = 1 - caster % 60;  // no more idle casting
    ASSERT_LT(FramesUntil([&] { return At(worker).hp == At(worker).maxHp; }, 200), 200);
}

TEST_F(Casters, AnIdleCasterWithNothingToAimAtOrdersNothingAndDrawsNoMore) {
    struct Case {
        int kind;
        int rest;  // of Random() & 7
    };
    for (const auto [kind, rest] : std::to_array<Case>({
             {KIND_HEALBUDA, 0},  // heal: no one is wounded
             {KIND_WARBUDA, 2},   // thunder: no enemy in sight
         })) {
        Fresh();
        const int caster = Place(kind, 0, 10, 7, 1);
        // Unwounded and on the caster's own side, it offers a target neither to the heal nor to
        // the thunder.
        Place(KIND_FARMER, 0, 12, 7, 1);
        FrameRandom = 60 - caster % 60;
        SeedFor(8, rest);
        const uint32_t draws = RandomCount;
        Frame();
        // The one draw is the choice of spell. A further draw with nothing to aim at would shift
        // all the random numbers that come after it.
        EXPECT_EQ(RandomCount - draws, 1u) << kind;
        EXPECT_EQ(At(caster).order, 0) << kind;
    }
}

TEST_F(Casters, AComputersCasterWeavesAThunderIntoItsAttackAndAHumansCommandedOneDoesNot) {
    for (const int controller : {PT_COM, PT_HUMAN}) {
        Fresh();
        Stage.players[1].controller = controller;
        const int caster = Place(KIND_WARBUDA, 0, 5, 7, 1);
        Dummy(9, 7, 2);
        FrameRandom = 10;  // the weave's thunder
        SetOrderAttackObject(caster, GetGroundChar(9, 7), SRC_COMMAND);
        Frame();
        if (controller == PT_COM) {
            EXPECT_EQ(At(caster).order, ORDER_THUNDER);
            // The woven spell keeps the source of the attack it interrupts, although the player
            // never asked for a thunder.
            EXPECT_EQ(At(caster).orderSource, SRC_COMMAND);
            EXPECT_EQ(At(caster).orderX, 9);
        } else {
            // The human's attack has been taken up and no spell order has been put in its place,
            // though FrameRandom is the same in both cases.
            EXPECT_EQ(At(caster).order, 0);
        }
    }
}

}  // namespace
