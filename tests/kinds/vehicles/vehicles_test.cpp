/*
 * Places vehicles on the map, sets their words or gives them orders, runs ticks and checks what
 * hull, turret and shots do: turning first, then firing, then targets and starting values. The
 * random seed, the sound requests, the projectile and effect pools and the players are globals, so
 * a loop that places a vehicle for each case calls Fresh() first. Shots are found by comparing the
 * used projectile slots before and after a step. Where one shot matters, the target and counters
 * are set by hand and Fire() is called; where timing matters, an order is given and ticks are
 * counted.
 */
#include "kinds/vehicles/vehicles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "kinds/shots/effects.h"
#include "kinds/shots/projectile_kinds.h"
#include "kinds/vehicles/vehicles_turning.h"
#include "platform/sound.h"
#include "tests/kinds/fighting_fixture.h"
#include "world/map/map_layers.h"
#include "world/objects/char_table.h"
#include "world/objects/orders.h"
#include "world/record/random.h"
#include "world/record/stage.h"
#include "world/record/world.h"

namespace {

// The middle pixel of a cell of 32: cell 5 gives 176.
constexpr int32_t Centre(int cell) { return cell * 32 + 16; }

// The generator's next number, as the game draws it.
int32_t NextRandom(uint32_t& seed) {
    // The remainder stays below 65531, and 65530 * 65411 still fits 32 unsigned bits, so the
    // product does not wrap. From 4321 the first two numbers are 5728 and 33481.
    seed = seed * 65411u % 65531u;
    return static_cast<int32_t>(seed);
}

class Vehicles : public fighting::FightFixture {
  protected:
    static _Tank& Tank(int id) { return As<_Tank>(id); }
    static std::set<int> UsedSlots() {
        std::set<int> slots;
        // Slot 0 is not looked at; the pool's slots are counted from 1 here.
        for (int slot = 1; slot < ProjectileSlotCount; ++slot)
            if (ProjectilePool.used[slot] != 0) slots.insert(slot);
        return slots;
    }
    // The projectiles made since `before` was taken.
    static std::vector<_Projectile*> NewShots(const std::set<int>& before) {
        // Works by slot number, so `before` has to be taken just ahead of the step: a slot freed
        // and filled again in between would pass for an old shot. The result runs in rising slot
        // order, as the set does.
        std::vector<_Projectile*> made;
        for (int slot : UsedSlots())
            if (!before.count(slot)) made.push_back(InSlot(slot));
        return made;
    }
};

// --- turning -------------------------------------------------------------------------

TEST(TurretTurning, OneStepTheShorterWayAndAtTheOppositeByTheWantedHalf) {
    // Directions form a ring of 16. The way down is (current - wanted) modulo 16: from 2 to 12 it
    // is 6, less than half, so the step goes down to 1; from 12 to 2 it is 10, so it goes up to
    // 13. At exactly 8 both ways are equally long and the wanted direction decides.
    struct Case {
        int32_t current, wanted, next;
        const char* why;
    };
    for (const Case& c : {
             Case{2, 12, 1, "six below: down"},
             Case{12, 2, 13, "ten below: up"},
             Case{0, 15, 15, "down past 0"},
             Case{15, 0, 0, "up past 15"},
             Case{8, 0, 7, "opposite, wanted 0-7: down"},
             Case{12, 4, 11, "opposite, wanted 0-7: down"},
             Case{0, 8, 1, "opposite, wanted 8-15: up"},
             Case{4, 12, 5, "opposite, wanted 8-15: up"},
             Case{7, 7, 7, "there already"},
             Case{18, 3, 3, "read modulo 16"},
             Case{-1, 13, 14, "read modulo 16"},
         })
        EXPECT_EQ(StepDirection16(c.current, c.wanted), c.next) << c.current << " -> " << c.wanted << ": " << c.why;
}

TEST_F(Vehicles, ATurretFromTwoToTwelveTurnsSixStepsDownTwoTicksAStep) {
    _Tank& t = Tank(Place(KIND_TANK, 0, 5, 5, 1));
    // Only the direction is set, not the picture. The first call therefore still shows T, and the
    // picture first follows the direction at the second call, with the first step.
    t.turretDirection = 2;
    struct Seen {
        int32_t direction, answer, frame, mirrored;
        bool operator==(const Seen&) const = default;
    };
    std::vector<Seen> seen;
    for (int call = 0; call < 14; ++call) {
        const int answer = t.TurretAim(12);
        seen.push_back({t.turretDirection, answer, t.turretFrame, t.turretMirrored});
    }
    constexpr int32_t T = 14;  // Tank1's first turret picture
    // The direction steps on calls 2, 4, 6, 8, 10 and 12, and the answer becomes 1 two calls after
    // arrival, on call 14. Past 0 the pictures are mirrored and counted back from 16: direction 12
    // shows T + 16 - 12 = T + 4, mirrored.
    const std::vector<Seen> want = {
        {2, 0, T, 0},      {1, 0, T + 1, 0},  {1, 0, T + 1, 0},  {0, 0, T, 0},      {0, 0, T, 0},
        {15, 0, T + 1, 1}, {15, 0, T + 1, 1}, {14, 0, T + 2, 1}, {14, 0, T + 2, 1}, {13, 0, T + 3, 1},
        {13, 0, T + 3, 1}, {12, 0, T + 4, 1}, {12, 0, T + 4, 1}, {12, 1, T + 4, 1},
    };
    ASSERT_EQ(seen.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) EXPECT_EQ(seen[i], want[i]) << "call " << i + 1;
}

TEST_F(Vehicles, TheHullTurnsTheShorterWayWithThePictureBetweenTheTwoFacings) {
    constexpr int32_t N = FACING_NORTH, NE = FACING_NORTHEAST, E = FACING_EAST, SE = FACING_SOUTHEAST;
    constexpr int32_t S = FACING_SOUTH, SW = FACING_SOUTHWEST, W = FACING_WEST, NW = FACING_NORTHWEST;
    // Where the hull turns clockwise to; every other facing is reached
    // counter-clockwise.
    struct Row {
        // The two next facings are the neighbours on either side of `from`, since one call of
        // TurnTo() turns the hull by one facing however far the wanted one lies.
        int32_t from;
        std::vector<int32_t> clockwise;
        int32_t clockwiseNext, counterNext;
    };
    // The opposite facing is no tie to be settled by one rule: from north and from west it is
    // reached counter-clockwise, so these rows list three facings, while the other six rows list
    // four, the opposite among them.
    const std::vector<Row> rows = {
        {N, {NE, E, SE}, NE, NW},   {NE, {E, SE, S, SW}, E, N},  {E, {SE, S, SW, W}, SE, NE},
        {SE, {S, SW, W, NW}, S, E}, {S, {SW, W, NW, N}, SW, SE}, {SW, {W, NW, N, NE}, W, S},
        {W, {NW, N, NE}, NW, SW},   {NW, {N, NE, E, SE}, N, W},
    };
    // The picture between two neighbours, from the first between picture,
    // and whether it is mirrored.
    const auto between = [](int32_t a, int32_t b) -> std::pair<int32_t, int32_t> {
        // A set forgets the order, so turning from south to south-west and back again shows the
        // same picture.
        const std::set<int32_t> pair{a, b};
        if (pair == std::set<int32_t>{S, SW}) return {0, 0};
        if (pair == std::set<int32_t>{S, SE}) return {0, 1};
        if (pair == std::set<int32_t>{SW, W}) return {1, 0};
        if (pair == std::set<int32_t>{SE, E}) return {1, 1};
        if (pair == std::set<int32_t>{W, NW}) return {2, 0};
        if (pair == std::set<int32_t>{E, NE}) return {2, 1};
        if (pair == std::set<int32_t>{NW, N}) return {3, 0};
        if (pair == std::set<int32_t>{NE, N}) return {3, 1};
        // For facings that are not neighbours. No real picture matches it, so a mistake in the
        // rows above makes the comparison fail.
        return {-1, -1};
    };
    _Tank& t = Tank(Place(KIND_TANK, 1, 5, 5, 1));
    constexpr int32_t I = 36;  // Tank2's first between picture
    for (const Row& row : rows)
        for (int32_t wanted : {N, NE, E, SE, S, SW, W, NW}) {
            // TurnTo() moves the facing on, so each pair starts from the row's facing again. The
            // value 7 is no proper mirror mark and shows whether the word was written at all.
            t.facing = row.from;
            t.turnFrame = 0;
            t.mirrored = 7;
            t.TurnTo(wanted);
            if (wanted == row.from) {
                EXPECT_EQ(t.facing, row.from);
                EXPECT_EQ(t.turnFrame, 0);
                EXPECT_EQ(t.mirrored, 7);
                continue;
            }
            const bool cw = std::count(row.clockwise.begin(), row.clockwise.end(), wanted) != 0;
            const int32_t next = cw ? row.clockwiseNext : row.counterNext;
            // North to south, for example: south is not in north's clockwise list, so the next
            // facing is north-west, and the picture is 36 + 3 = 39, not mirrored.
            const auto [picture, mirrored] = between(row.from, next);
            EXPECT_EQ(t.facing, next) << row.from << " -> " << wanted;
            EXPECT_EQ(t.turnFrame, I + picture) << row.from << " -> " << wanted;
            EXPECT_EQ(t.mirrored, mirrored) << row.from << " -> " << wanted;
        }
}

TEST_F(Vehicles, AVehicleTurnsItsHullBeforeItRollsAndCrossesACellInSixteenStepTicks) {
    struct Case {
        int kind, nation;
        // The first standing picture, the first picture between two facings, and the ticks that
        // one rolling step takes.
        int32_t hull, between, stepTicks;
    };
    for (const Case& c : {Case{KIND_TANK, 0, 0, 10, 1}, Case{KIND_CANNONTANK, 0, 52, 62, 2}}) {
        Fresh();
        const int id = Place(c.kind, c.nation, 5, 5, 1);
        _Tank& t = Tank(id);
        SetOrderMove(id, 9, 5, SRC_COMMAND);
        // Facing south, it turns through south-east to east: each step shows
        // the picture between, then the standing one, and it stands still.
        std::vector<std::pair<int32_t, int32_t>> pictures{{t.frame, t.mirrored}};
        int ticks = 0;
        // A sideways offset other than 0 marks the first rolling step and ends the turning phase.
        // The limit of 100 ends the loop should the vehicle not set off.
        while (t.offsetX == 0 && ticks < 100) {
            Frame();
            ++ticks;
            // Notes a picture when it changes, not once a tick, so the list does not depend on how
            // long each is shown. The offset is asked again because the tick that starts the
            // rolling belongs to the next phase.
            if (t.offsetX == 0 && (pictures.empty() || pictures.back() != std::pair{t.frame, t.mirrored}))
                pictures.emplace_back(t.frame, t.mirrored);
        }
        // For Tank1 the frames are 0, 10, 2, 11 and 4: south, between, south-east, between, east.
        // The eastern side uses the western pictures mirrored, hence the 1 from the second entry
        // on.
        const std::vector<std::pair<int32_t, int32_t>> turning = {
            {c.hull, 0}, {c.between, 1}, {c.hull + 2, 1}, {c.between + 1, 1}, {c.hull + 4, 1}};
        EXPECT_EQ(pictures, turning) << c.kind;
        EXPECT_EQ(t.x, 5);
        // Then it rolls 2 pixels a step, walking pictures 4 and 5 of east.
        int rolling = 1;
        std::set<int32_t> walking{t.frame};
        int32_t sightOnCrossing = 0;
        // Being in cell 6 is not enough, because the cell number changes while the vehicle is
        // still between cells; the crossing is over when the offset is back at 0.
        while (!(t.x == 6 && t.offsetX == 0) && rolling < 200) {
            const int32_t before = t.x;
            Frame();
            ++rolling;
            walking.insert(t.frame);
            // The mark is read on the very tick on which the cell changes, before a later tick can
            // alter it.
            if (before == 5 && t.x == 6) sightOnCrossing = t.sightDue;
        }
        // Sixteen steps of 2 pixels make the 32 of a cell. The first step was taken on the tick
        // that ended the loop above, and fifteen more follow: 1 + 15 * 1 = 16 ticks for Tank1 and
        // 1 + 15 * 2 = 31 for CannonTank1.
        EXPECT_EQ(rolling, 16 * c.stepTicks - (c.stepTicks - 1)) << c.kind;
        EXPECT_EQ(walking, (std::set<int32_t>{c.hull + 4, c.hull + 5})) << c.kind;
        EXPECT_EQ(t.facing, FACING_EAST);
        EXPECT_EQ(sightOnCrossing, 1) << "an odd cell refreshes the sight too";
        // The turret has followed the hull round to east.
        EXPECT_EQ(t.turretDirection, 12) << c.kind;
    }
}

// --- firing --------------------------------------------------------------------------

TEST_F(Vehicles, EachLeafShootsFromItsMuzzleAtTheTargetMovedRowFirst) {
    struct Case {
        const char* leaf;
        int kind, nation;
        // The compass runs 0 south, 4 west, 8 north, 12 east. The muzzle is given in pixels from
        // the centre of the vehicle's cell, so a direction on the western side has a negative
        // muzzleDx.
        int32_t direction;
        int32_t muzzleDx, muzzleDy;
        int32_t spread;  // within four cells
        int32_t sound;   // 0: none of its own
        int32_t directionAfter;
    };
    for (const Case& c : {
             Case{"Tank1", KIND_TANK, 0, 3, -22, 5, 8, EF_TANK, 3},
             Case{"SamTank", KIND_SAMTANK, 0, 13, 22, 5, 16, EF_SAM, 13},
             Case{"CannonTank1", KIND_CANNONTANK, 0, 4, -22, -8, 8, 0, 4},
             Case{"CannonTank2", KIND_CANNONTANK, 1, 14, 22, 14, 8, 0, 14},
             Case{"Tank2", KIND_TANK, 1, 5, 0, 0, 0, 0, 9},
         }) {
        Fresh();
        const int id = Place(c.kind, c.nation, 8, 7, 1);
        // Distance adds both axes: two cells across and two down make four, which is still within
        // the narrower spread.
        const int target = Dummy(10, 9, 2);  // four cells off
        _Tank& t = Tank(id);
        t.targetId = target;
        t.targetType = TARGET_OBJECT;
        t.targetLayer = LAYER_GROUND;
        t.goalX = 10;
        t.goalY = 9;
        t.targetPixelX = Centre(10);
        t.targetPixelY = Centre(9);
        t.turretDirection = c.direction;
        // Reload complete and one short of the shot period, so the single call of Fire() below has
        // to shoot.
        t.reloadCount = t.reloadTime;
        t.shotCount = t.shotTicks - 1;
        const int32_t powerBefore = t.power;
        uint32_t seed = 4321;
        // The game and the local copy start from the same number, so the test can draw the same
        // values afterwards and work out the scatter exactly. Anything else that drew a number
        // during Fire() before the scatter would shift it.
        RandomSeed = seed;
        SoundRequests = {};
        const std::set<int> before = UsedSlots();
        EXPECT_EQ(t.Fire(), 1) << c.leaf;
        const std::vector<_Projectile*> shots = NewShots(before);
        ASSERT_EQ(shots.size(), 1u) << c.leaf;
        const _Projectile& p = *shots[0];
        // For Tank1 at cell 8, 7 the shot starts at 272 - 22 = 250 and 240 + 5 = 245.
        EXPECT_EQ(p.x, Centre(8) + c.muzzleDx) << c.leaf;
        EXPECT_EQ(p.y, Centre(7) + c.muzzleDy) << c.leaf;
        int32_t wantX = Centre(10), wantY = Centre(9);
        if (c.spread != 0) {
            // The row takes the first number and the column the second; swapped, they would give
            // other targets. With a spread of 8, 5728 leaves 0 and 33481 leaves 1, so y moves by 4
            // to 308 and x by 3 to 339. With 16 the remainders are 0 and 9, and the moves are 8
            // and -1.
            wantY += c.spread / 2 - NextRandom(seed) % c.spread;
            wantX += c.spread / 2 - NextRandom(seed) % c.spread;
        }
        EXPECT_EQ(p.targetX, wantX) << c.leaf;
        EXPECT_EQ(p.targetY, wantY) << c.leaf;
        // The shot carries the power the shot's cost has left.
        EXPECT_EQ(t.power, powerBefore - t.shotCost) << c.leaf;
        EXPECT_EQ(p.damage, t.power) << c.leaf;
        EXPECT_EQ(p.attackerId, id) << c.leaf;
        EXPECT_EQ(t.salvoShots, 1) << c.leaf;
        EXPECT_EQ(t.turretDirection, c.directionAfter) << c.leaf;
        // With 0 the sounds are not looked at, so such a case does not claim silence.
        if (c.sound != 0) {
            EXPECT_TRUE(Asked(c.sound)) << c.leaf;
        }
        switch (c.kind) {
            case KIND_TANK:
                if (c.nation == 0) {
                    EXPECT_NE(dynamic_cast<const TankArrow*>(&p), nullptr);
                } else {
                    EXPECT_NE(dynamic_cast<const GunShot*>(&p), nullptr);
                }
                break;
            case KIND_SAMTANK: EXPECT_NE(dynamic_cast<const HomingTankArrow*>(&p), nullptr); break;
            default: EXPECT_NE(dynamic_cast<const CannonBall*>(&p), nullptr); break;
        }
        if (c.kind == KIND_TANK && c.nation == 1) {
            // The puff at the cell the turret pointed to: left for 5.
            bool puffed = false;
            for (int slot = 1; slot < EffectSlotCount; ++slot)
                if (EffectPool.used[slot] != 0 && EffectPool.effect[slot]->kind == EffectKind::Smoke)
                    puffed =
                        puffed || (EffectPool.effect[slot]->x == Centre(7) && EffectPool.effect[slot]->y == Centre(7));
            EXPECT_TRUE(puffed);
        }
        if (c.kind == KIND_SAMTANK) {
            // Its second rocket flies without a sound of its own.
            SoundRequests = {};
            // Only the shot counter is set again. The second shot belongs to the same salvo and
            // needs no new reload, which salvoShots reaching 2 confirms.
            t.shotCount = t.shotTicks - 1;
            t.Fire();
            EXPECT_EQ(t.salvoShots, 2);
            EXPECT_FALSE(Asked(EF_SAM));
        }
    }
}

TEST_F(Vehicles, TheRocketVehiclesSalvoIsThreeRocketsTwelveTicksApartScatteredByTheDistance) {
    struct Case {
        int targetX;
        // Half the spread less a remainder gives an uneven range: 4 - (0 to 7) is -3 to 4, and 8 -
        // (0 to 15) is -7 to 8. Four cells away the spread is 8, six cells away it is 16.
        int32_t lowest, highest;  // of the spread on each axis
    };
    for (const Case& c : {Case{7, -3, 4}, Case{9, -7, 8}}) {
        Fresh();
        const int id = Place(KIND_TANK, 0, 3, 7, 1);
        const int target = Dummy(c.targetX, 7, 2);
        SetOrderAttackObject(id, target, SRC_COMMAND);
        // The objects act, the shots stay where they were made.
        std::vector<int> shotTicks;
        std::set<int32_t> spread;
        for (int tick = 0; tick < 400; ++tick) {
            // Taken anew each tick, as the shots pile up in their slots and only the newest are
            // wanted.
            const std::set<int> before = UsedSlots();
            RunFrame();
            for (const _Projectile* p : NewShots(before)) {
                shotTicks.push_back(tick);
                ASSERT_NE(dynamic_cast<const TankArrow*>(p), nullptr);
                // Eastward: the muzzle 22 pixels right of the centre.
                EXPECT_EQ(p->x, Centre(3) + 22);
                EXPECT_EQ(p->y, Centre(7));
                for (const int32_t d : {p->targetX - Centre(c.targetX), p->targetY - Centre(7)}) {
                    EXPECT_GE(d, c.lowest) << c.targetX;
                    EXPECT_LE(d, c.highest) << c.targetX;
                    spread.insert(d);
                }
            }
        }
        // Nine rockets are three salvos, enough to see the reload gap twice between them.
        ASSERT_GE(shotTicks.size(), 9u) << c.targetX;
        // Three rockets, each after three more fire steps, and then the
        // reload of 70 ticks.
        for (size_t i = 0; i + 1 < shotTicks.size(); ++i) {
            const int gap = shotTicks[i + 1] - shotTicks[i];
            // Counting from 0, every third shot ends a salvo: the gaps after shots 0 and 1 lie
            // inside it, and the one after shot 2 contains the reload.
            if (i % 3 == 2) {
                EXPECT_GT(gap, 70) << c.targetX << " after shot " << i;
            } else {
                EXPECT_EQ(gap, 12) << c.targetX << " after shot " << i;
            }
        }
        // The limits alone would also accept a shot that always went to the same point; several
        // different values show that it really scatters.
        EXPECT_GE(spread.size(), 4u) << c.targetX;
    }
}

TEST_F(Vehicles, TheCarriersGunKicksItsTurretAQuarterRoundAndItAimsAgainBeforeTheNextShot) {
    const int id = Place(KIND_TANK, 1, 5, 7, 1);
    const int target = Dummy(5, 11, 2);  // due south: direction 0
    SetOrderAttackObject(id, target, SRC_COMMAND);
    const _Tank& t = Tank(id);
    std::vector<int> shotTicks;
    std::vector<int32_t> directions;
    for (int tick = 0; tick < 200; ++tick) {
        const std::set<int> before = UsedSlots();
        RunFrame();
        // Noted on every tick, shot or not, so that the index into the list is the tick itself.
        directions.push_back(t.turretDirection);
        if (!NewShots(before).empty()) shotTicks.push_back(tick);
    }
    ASSERT_GE(shotTicks.size(), 3u);
    // The last shot is left out, since the run may end before its turret has come round again.
    for (size_t i = 0; i + 1 < shotTicks.size(); ++i) {
        const int shot = shotTicks[i];
        EXPECT_EQ(directions[static_cast<size_t>(shot)], 4) << "kicked from south to west";
        // Four steps back, two ticks each, before it may shoot again.
        EXPECT_GT(shotTicks[i + 1] - shot, 12);
        // Direction 4 holds for two more ticks, then the turret steps down at +3, +5, +7 and +9 to
        // reach 0. The next shot comes more than 12 ticks later, so these places lie within the
        // run.
        EXPECT_EQ(directions[static_cast<size_t>(shot) + 2], 4);
        EXPECT_EQ(directions[static_cast<size_t>(shot) + 3], 3);
        EXPECT_EQ(directions[static_cast<size_t>(shot) + 9], 0);
    }
}

// --- whom it fights ---------------------------------------------------------------------

TEST_F(Vehicles, AnAttackOnAnEmptyCellDrivesThereAndStopsWithoutFiring) {
    const int id = Place(KIND_CANNONTANK, 1, 3, 3, 1);
    SetOrderAttack(id, 9, 6, SRC_COMMAND);
    const _Tank& t = Tank(id);
    int shots = 0;
    const int frames = FramesUntil(
        [&] {
            // Adds up the slots in use after each frame, so one flying shot would be counted many
            // times. The sum is no number of shots; it serves to show that there were none.
            shots += static_cast<int>(UsedSlots().size());
            return t.action == ACTION_IDLE && t.x == 9 && t.y == 6;
        },
        1000);
    EXPECT_LT(frames, 1000);
    EXPECT_EQ(shots, 0);
    EXPECT_EQ(t.salvoShots, 0);
}

TEST_F(Vehicles, ItNeverFiresAtAFriendOrTheNeutralPlayerAndReachingOneEndsTheAttack) {
    struct Case {
        const char* what;
        int targetOwner;
        // When set, the target is still an enemy as the order is given and is made a friend only
        // once the attack is under way.
        bool allyAfterTheOrder;
    };
    for (const Case& c : {Case{"the neutral player", 0, false}, Case{"an enemy made a friend", 2, true}}) {
        Fresh();
        const int id = Place(KIND_TANK, 0, 3, 7, 1);
        const int target = Dummy(12, 7, c.targetOwner);
        SetOrderAttackObject(id, target, SRC_COMMAND);
        // One frame lets the vehicle take up the order, so the checks below show that the attack
        // was accepted and that it ends later, on the way or on arrival.
        Frame();
        ASSERT_EQ(At(id).action, ACTION_ATTACK) << c.what;
        ASSERT_EQ(At(id).targetId, target) << c.what;
        // The mask belongs to the vehicle's owner, player 1, and gains player 2's bit; the other
        // player's mask stays as it was.
        if (c.allyAfterTheOrder) Stage.players[1].allyMask |= Stage.players[2].ownBit;
        int shots = 0;
        const int frames = FramesUntil(
            [&] {
                shots += static_cast<int>(UsedSlots().size());
                return At(id).action == ACTION_IDLE;
            },
            1000);
        EXPECT_LT(frames, 1000) << c.what;
        EXPECT_EQ(shots, 0) << c.what;
        // The target stands nine cells away and the range is 7, so the vehicle has to drive before
        // the attack can end in range.
        EXPECT_EQ(At(id).wasInRange, 1) << c.what << ": it drove into range first";
        EXPECT_EQ(Lost(target), 0) << c.what;
    }
}

TEST_F(Vehicles, EachLeafTakesItsNumbersAndMenu) {
    struct Case {
        int kind, nation;
        int32_t hp, range, moveTicks, capacity;
        std::vector<int32_t> buttons;
        // Whether the flag for hitting aircraft is set; of the five leaves the carrier and the
        // SamTank have it.
        int32_t hitsAir;
        int32_t stepCost;
    };
    for (const Case& c : {
             Case{KIND_TANK, 0, 500, 7, 1, 0, {2, 11, 3, 7}, 0, 12},
             Case{KIND_TANK, 1, 500, 7, 1, 4, {4, 11, 5, 7, 16}, 1, 13},
             Case{KIND_CANNONTANK, 0, 450, 10, 2, 0, {2, 11, 3, 7}, 0, 14},
             Case{KIND_CANNONTANK, 1, 400, 9, 1, 0, {2, 11, 3, 7}, 0, 16},
             Case{KIND_SAMTANK, 0, 400, 9, 2, 0, {2, 11, 3, 7}, 1, 20},
         }) {
        Fresh();
        const int id = Place(c.kind, c.nation, 5, 5, 1);
        const _Tank& t = Tank(id);
        EXPECT_EQ(t.hp, c.hp);
        EXPECT_EQ(t.maxHp, c.hp);
        EXPECT_EQ(t.range, c.range);
        EXPECT_EQ(t.sight, c.range);
        EXPECT_EQ(t.moveTicks, c.moveTicks);
        EXPECT_EQ(t.passengerCapacity, c.capacity);
        // The flag has to agree with the capacity: of these leaves the carrier, with room for 4,
        // is the one that has it.
        EXPECT_EQ(t.HasFlag(CF_CARRIER_SMALL), c.capacity > 0 ? 1 : 0);
        EXPECT_EQ(t.HasFlag(CF_HITS_AIR), c.hitsAir);
        constexpr int32_t Every = CF_CAN_ATTACK | CF_REPAIRABLE | CF_RIDER_LARGE | CF_TRANSPORTABLE | CF_BURNS;
        // Masked and compared with the whole mask, so one missing flag fails; a plain test for
        // non-zero would pass with a single one set.
        EXPECT_EQ(t.flags & Every, Every);
        EXPECT_EQ(t.armourClass, 3);
        EXPECT_EQ(t.stepCost, c.stepCost);
        // Takes the first buttonCount entries, so the comparison covers the number of buttons and
        // their order as well as their values.
        EXPECT_EQ(std::vector<int32_t>(t.buttons, t.buttons + t.buttonCount), c.buttons);
        // One vehicle was placed after Fresh(), so the owner's tally for this kind has to stand at
        // exactly 1.
        EXPECT_EQ(Stage.players[1].count[c.kind], 1);
        EXPECT_EQ(t.carrierStep, CARRIER_WAIT) << "the raid waits for an attack from the start";
    }
}

}  // namespace
