/*
 * Checks projectiles from launch to impact: the path laid out when they are fired, the move on
 * which they hit, who loses how much, and what effects, craters and sounds follow. A Set function
 * takes a pool slot and fills the path, each logic frame moves the projectile one point along it,
 * and after the last point it strikes the target point and frees its slot. Damage is compared with
 * CalcurateApowerWithAtb, the rule the game itself uses, so the tests fix how a blast spreads and
 * not the rule's table. The projectile, effect and crater pools are shared state, so tests that
 * run several cases empty them in between.
 */
#include "kinds/shots/projectiles.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "kinds/shots/effects.h"
#include "kinds/shots/projectile_kinds.h"
#include "platform/sound.h"
#include "platform/sprite_set.h"
#include "tests/kinds/fighting_fixture.h"
#include "world/game/logic_digest.h"
#include "world/game/reset_game.h"
#include "world/map/map_layers.h"
#include "world/objects/char_table.h"
#include "world/objects/damage.h"
#include "world/record/random.h"
#include "world/record/screen_layout.h"
#include "world/record/world.h"

namespace {

using Point = std::pair<int32_t, int32_t>;

class Projectiles : public fighting::FightFixture {
  protected:
    static Point PointAt(const _Projectile& p, int index) { return {p.pathX[index], p.pathY[index]}; }
    // Counts one kind of effect. The used flag is tested first, so the pointer of an empty slot is
    // not followed.
    static int EffectsOf(EffectKind kind) {
        int n = 0;
        for (int slot = 1; slot < EffectSlotCount; ++slot)
            n += EffectPool.used[slot] != 0 && EffectPool.effect[slot]->kind == kind;
        return n;
    }
    static int AllEffects() {
        int n = 0;
        for (int slot = 1; slot < EffectSlotCount; ++slot) n += EffectPool.used[slot] != 0;
        return n;
    }
    // The centre pixel of a cell.
    static int C(int cell) { return cell * 32 + 16; }
};

TEST_F(Projectiles, AnArrowAimedAHundredPixelsAwayHitsOnItsFourthMoveAtItsTargetPoint) {
    const int archer = Place(KIND_FARMER, 0, 0, 0, 1);  // fires, and never shoots on its own
    // The target point (140, 48) lies in this cell, 140 / 32 = 4, while the last path point, x
    // 121, lies in column 3 where the other dummy stands.
    const int target = Dummy(4, 1, 2, 10);
    const int passed = Dummy(3, 1, 2);  // under the last path point
    ASSERT_EQ(SetArrow(40, 48, 140, 48, archer, 60, LAYER_GROUND), 1);
    const _Projectile& arrow = First();
    // pathEnd is the index of the last point, not a count. The arrow goes 27 pixels a step: 40,
    // 67, 94, 121; the next would be 148, past the target at 140, so the path stops at index 3.
    EXPECT_EQ(arrow.pathEnd, 3);
    EXPECT_EQ(PointAt(arrow, 0), (Point{40, 48}));
    EXPECT_EQ(PointAt(arrow, 1), (Point{67, 48}));
    EXPECT_EQ(PointAt(arrow, 2), (Point{94, 48}));
    EXPECT_EQ(PointAt(arrow, 3), (Point{121, 48}));  // 19 short of the target point
    // The first move shows point 0, so a shot hits on move pathEnd + 1, here the fourth.
    for (int move = 1; move <= 3; ++move) {
        Frame();
        EXPECT_EQ(CountProjectiles(), 1) << move;
        EXPECT_EQ(At(target).hp, 10) << move;
    }
    Frame();
    EXPECT_EQ(CountProjectiles(), 0);
    // The hit is far stronger than the 10 points the target has, yet hp stops at 0 and does not go
    // negative.
    EXPECT_EQ(At(target).hp, 0);
    EXPECT_EQ(World.gameStats.kills[1], 1);  // the firer's owner scores
    EXPECT_EQ(At(target).attackerId, archer);
    EXPECT_EQ(Lost(passed), 0);
}

TEST_F(Projectiles, PathsAreSampledEveryStepAndCurvedOnesBendTowardTheTarget) {
    struct Case {
        const char* what;
        std::function<int()> fire;
        int pathEnd;
        std::vector<std::pair<int, Point>> points;  // index and point
    };
    // A line steps 27 pixels along its longer axis. From (200, 200) to (100, 150) the first step
    // gives x 173, and y moves 27 * 50 / 100 = 13.5, cut to 13, so 187. A curve moves evenly along
    // the longer axis, 16 pixels a step for the rocket and 5 for the bomb, while the shorter axis
    // grows with the square of the distance covered. Except straight to the left, a curve holds
    // the launch point twice, at index 0 and 1.
    const std::vector<Case> cases = {
        {"line onto the launch point", [] { return SetArrow(100, 100, 100, 100, 0, 10, 2); }, 0, {{0, {100, 100}}}},
        {"line down and left",
         [] { return SetArrow(200, 200, 100, 150, 0, 10, 2); },
         3,
         {{1, {173, 187}}, {2, {146, 173}}, {3, {119, 160}}}},
        {"curve onto the launch point",
         [] { return SetTankArrow(100, 100, 100, 100, 0, 10, 2); },
         1,
         {{0, {100, 100}}, {1, {100, 100}}}},
        // Straight to the left the launch point is there once, so the flight
        // takes a move less than to the right.
        {"curve straight left",
         [] { return SetTankArrow(300, 100, 200, 100, 0, 10, 2); },
         6,
         {{0, {300, 100}}, {1, {284, 100}}, {6, {204, 100}}}},
        {"curve straight right",
         [] { return SetTankArrow(200, 100, 300, 100, 0, 10, 2); },
         7,
         {{0, {200, 100}}, {1, {200, 100}}, {7, {296, 100}}}},
        // y = 100 + 40 t t / 6400 for t = 0, 5, ..., 80, truncated.
        {"curve down and right",
         [] { return SetBomb(100, 100, 180, 140, 0, 10); },
         17,
         {{1, {100, 100}}, {2, {105, 100}}, {9, {140, 110}}, {10, {145, 112}}, {17, {180, 140}}}},
        // The bend is cut toward the launch point, not toward smaller rows.
        {"curve up and right",
         [] { return SetBomb(100, 100, 180, 60, 0, 10); },
         17,
         {{10, {145, 88}}, {17, {180, 60}}}},
        {"curve mostly up",
         [] { return SetTankArrow(100, 100, 120, 20, 0, 10, 2); },
         6,
         {{1, {100, 100}}, {4, {107, 52}}, {6, {120, 20}}}},
    };
    for (const Case& c : cases) {
        // Empties the pool so that First() is the shot this case fires.
        DeleteAllProjectiles();
        ASSERT_EQ(c.fire(), 1) << c.what;
        const _Projectile& p = First();
        EXPECT_EQ(p.pathEnd, c.pathEnd) << c.what;
        // Only the listed indexes are compared; pathEnd pins the length of the path.
        for (const auto& [index, point] : c.points) EXPECT_EQ(PointAt(p, index), point) << c.what << " " << index;
    }
}

TEST_F(Projectiles, ATargetOnTheLaunchPointIsHitOnTheFirstMoveByALineAndTheSecondByACurve) {
    for (const bool curved : {false, true}) {
        Fresh();
        const int target = Dummy(5, 5, 2);
        curved ? SetTankArrow(C(5), C(5), C(5), C(5), 0, 50, LAYER_GROUND)
               : SetArrow(C(5), C(5), C(5), C(5), 0, 50, LAYER_GROUND);
        // The line has pathEnd 0 and hits on move 1; the curve holds the launch point twice, has
        // pathEnd 1 and hits on move 2.
        const int moves = FramesUntil([&] { return Lost(target) > 0; }, 10);
        EXPECT_EQ(moves, curved ? 2 : 1) << curved;
    }
}

TEST_F(Projectiles, APathThatNeedsMoreThan416PointsEndsAtItsLastAndStillHitsTheTargetPoint) {
    UseLandMap(80, 15);
    const int target = Dummy(70, 0, 2);
    const int underLastPoint = Dummy(65, 0, 2);
    // The way is 70 * 32 = 2240 pixels, which at 5 a step would take 448 steps, more than the path
    // can hold.
    ASSERT_EQ(SetBomb(16, 16, C(70), 16, 0, 100), 1);
    const _Projectile& bomb = First();
    EXPECT_EQ(bomb.pathEnd, ProjectilePathPoints - 1);
    // Index 1 repeats the launch point, so index 415 is 414 steps out: x = 16 + 2070 = 2086, in
    // column 65. The second dummy stands there to show that the blast falls on the target point
    // and not where the path ran out.
    EXPECT_EQ(PointAt(bomb, ProjectilePathPoints - 1), (Point{16 + 414 * 5, 16}));
    // These moves show the points up to index 414; the next one reaches the last point and hits.
    Frames(ProjectilePathPoints - 1);
    EXPECT_EQ(Lost(target), 0);
    Frame();
    EXPECT_EQ(CountProjectiles(), 0);
    EXPECT_GT(Lost(target), 0);
    EXPECT_EQ(Lost(underLastPoint), 0);
}

TEST_F(Projectiles, WithNinetyNineAliveTheNextShotIsLostWithoutASound) {
    // No frame runs in this loop, so none of the shots can land and free its slot.
    for (int i = 0; i < 99; ++i) ASSERT_EQ(SetArrow(16, 16, 600, 400, 0, 10, LAYER_GROUND), 1) << i;
    EXPECT_EQ(CountProjectiles(), 99);
    EXPECT_EQ(ProjectilePool.used[0], 0);
    SoundRequests = {};
    EXPECT_EQ(SetArrow(16, 16, 600, 400, 0, 10, LAYER_GROUND), 0);
    EXPECT_EQ(SetCannonBall(16, 16, 600, 400, 0, 10), 0);
    EXPECT_EQ(SoundRequests.count, 0);
    EXPECT_EQ(CountProjectiles(), 99);
    // A full pool is an ordinary case: the shot is dropped without a message box, unlike a wrong
    // slot number below.
    EXPECT_TRUE(boxes.Boxes().empty());
    // A free slot takes the next shot again, with its sound.
    DeleteProjectile(40);
    EXPECT_EQ(SetArrow(16, 16, 600, 400, 0, 10, LAYER_GROUND), 1);
    // Slot 40 is the only free one, so the new shot must have gone there.
    EXPECT_NE(InSlot(40), nullptr);
    EXPECT_TRUE(Asked(EF_ARROW));
    // A slot outside the pool, or one holding nothing, is reported.
    DeleteAllProjectiles();
    DeleteProjectile(100);
    DeleteProjectile(7);
    ASSERT_EQ(boxes.Boxes().size(), 2u);
    EXPECT_EQ(boxes.Boxes()[0], (os::MessageRecorder::Box{"945860", "249085"}));
}

// An arrow in flight is shared state: machines that disagree on it must
// see it in the digest, while where this machine draws it is its own.
TEST_F(Projectiles, AnArrowInFlightMovesTheDigestAndWhereItIsDrawnDoesNot) {
    const int archer = Place(KIND_FARMER, 0, 0, 0, 1);
    // Taken after the archer is placed, so the difference that follows comes from the arrow alone.
    const uint64_t before = ComputeLogicDigest();
    ASSERT_EQ(SetArrow(40, 48, 140, 48, archer, 60, LAYER_GROUND), 1);
    const uint64_t flying = ComputeLogicDigest();
    EXPECT_NE(flying, before);
    _Projectile& arrow = First();
    // The screen position follows from this machine's view. If it entered the digest, two players
    // looking at different parts of the map would seem out of step.
    arrow.screenX += 7;
    arrow.screenY -= 3;
    EXPECT_EQ(ComputeLogicDigest(), flying);
    // Damage decides the outcome of the hit, so even a difference of one must show.
    arrow.damage += 1;
    EXPECT_NE(ComputeLogicDigest(), flying);
}

TEST_F(Projectiles, TheResetClearsThePoolAndLaterShotsStartFromTheFirstSlot) {
    SetArrow(16, 16, 600, 400, 0, 10, LAYER_GROUND);
    SetGun(16, 16, 600, 400, 0, 10, LAYER_GROUND);
    SetNuclearMissile(16, 16, 600, 400, 0, 10);
    ASSERT_EQ(CountProjectiles(), 3);
    ResetGame();
    EXPECT_EQ(CountProjectiles(), 0);
    // Slot 0 is included: the reset must leave no pointer anywhere in the pool.
    for (int slot = 0; slot < ProjectileSlotCount; ++slot) EXPECT_EQ(InSlot(slot), nullptr) << slot;
    SetBomb(16, 16, 600, 400, 0, 10);
    // The cast shows that slot 1 holds the new bomb and not the arrow that was there before the
    // reset.
    EXPECT_NE(dynamic_cast<Bomb*>(InSlot(1)), nullptr);
}

TEST_F(Projectiles, EachHitReachesTheLayerItsClassHits) {
    struct Case {
        const char* what;
        std::function<int(int x, int y)> fire;
        bool ground;
        bool air;
    };
    const std::vector<Case> cases = {
        {"arrow at the air", [](int x, int y) { return SetArrow(16, 16, x, y, 0, 50, LAYER_AIR); }, false, true},
        {"arrow at the ground", [](int x, int y) { return SetArrow(16, 16, x, y, 0, 50, LAYER_GROUND); }, true, false},
        {"shot at the air", [](int x, int y) { return SetGun(16, 16, x, y, 0, 50, LAYER_AIR); }, false, true},
        // A fireball burns what stands, whatever it was aimed at.
        {"fireball", [](int x, int y) { return FireBuda(16, 16, x, y, 0, 50); }, true, false},
        {"rocket at the air", [](int x, int y) { return SetTankArrow(16, 16, x, y, 0, 50, LAYER_AIR); }, false, true},
    };
    for (const Case& c : cases) {
        Fresh();
        // Both stand in the same cell, one on the ground and one in the air, so only the layer
        // decides which of them is hit.
        const int ground = Dummy(10, 7, 2);
        const int flyer = Flyer(10, 7, 2);
        ASSERT_EQ(c.fire(C(10), C(7)), 1) << c.what;
        FramesUntil([] { return CountProjectiles() == 0; }, 100);
        // Only whether something was lost matters here; the amounts are checked in the blast
        // tests.
        EXPECT_EQ(Lost(ground) > 0, c.ground) << c.what;
        EXPECT_EQ(Lost(flyer) > 0, c.air) << c.what;
    }
}

// Every victim here is without armour, so what it loses is the damage rule's
// value itself.
TEST_F(Projectiles, ABlastHitsItsCentreFullyAndTheCellsRoundItAtAThirdEachOnce) {
    const int centre = Dummy(10, 7, 2);
    const int corner = Dummy(9, 6, 2);
    const int beside = Dummy(11, 7, 2);
    const int outside = Dummy(12, 7, 2);
    // A tower standing on two cells of the blast, (10, 8) and (11, 8).
    const int tower = Make(KIND_GUARDTOWER, 0, 11, 8, 2);  // on the victims' side: it holds its fire
    // Without armour the tower too loses exactly what the rule gives.
    At(tower).maxArmour = 0;
    At(tower).armour = 0;
    const int32_t towerHp = At(tower).hp;
    ASSERT_EQ(SetCannonBall(C(2), C(7), C(10), C(7), 0, 90), 1);
    FramesUntil([] { return CountProjectiles() == 0; }, 100);
    const int32_t full = CalcurateApowerWithAtb(WC_EXPLOSIVE, AC_INFANTRY, 90);
    EXPECT_EQ(Lost(centre), full);
    // The third is taken from the rule's result with whole-number division. Feeding 30 instead of
    // 90 into the rule could round differently.
    EXPECT_EQ(Lost(corner), full / 3);
    EXPECT_EQ(Lost(beside), full / 3);
    EXPECT_EQ(Lost(outside), 0);
    // One third, not two: the tower stands on two cells of the blast but is hit once.
    EXPECT_EQ(towerHp - At(tower).hp, CalcurateApowerWithAtb(WC_EXPLOSIVE, AC_BUILDING, 90) / 3);
}

TEST_F(Projectiles, TheBlastsSplashOnWaterLeaveCratersOnLandAndDoNothingOffTheMap) {
    struct Case {
        const char* what;
        std::function<int()> fire;
        bool water;
        int explosions;
        int splashes;
        int craters;
    };
    FrameRandom = 0;  // even: craters where the ground takes them
    const std::vector<Case> cases = {
        {"cannon ball on land", [] { return SetCannonBall(16, 16, C(10), C(7), 0, 50); }, false, 1, 0, 1},
        {"cannon ball on water", [] { return SetCannonBall(16, 16, C(10), C(7), 0, 50); }, true, 0, 1, 0},
        // One crater from the blast and one of the bomb's own.
        {"bomb on land", [] { return SetBomb(16, 16, C(10), C(7), 0, 50); }, false, 1, 0, 2},
        {"torpedo blast on water", [] { return SetTorpedoExplode(C(10), C(7), 0, 50); }, true, 1, 0, 0},
        {"mine blast", [] { return SetMineExplode(C(10), C(7), 0, 50); }, false, 1, 0, 1},
        {"cannon ball off the map", [] { return SetCannonBall(16, 16, -40, C(7), 0, 50); }, false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        Fresh();
        // Only the cell of impact becomes water, which is enough to change what the blast leaves.
        if (c.water) SetCellAttr(10, 7, ATTR_WATER);
        ASSERT_EQ(c.fire(), 1) << c.what;
        // Effects of the flight itself (trails) are not counted.
        int explosions = 0, splashes = 0;
        while (CountProjectiles() != 0) {
            // Effects are cleared before each frame, so when the loop ends only those of the frame
            // in which the last projectile went are left. Craters are in another pool and stay.
            DeleteAllEffects();
            Frame();
        }
        // Which of the two explosions appears depends on FrameRandom, so both kinds are added up.
        explosions = EffectsOf(EffectKind::Explode1) + EffectsOf(EffectKind::Explode2);
        splashes = EffectsOf(EffectKind::WaterExplode);
        EXPECT_EQ(explosions, c.explosions) << c.what;
        EXPECT_EQ(splashes, c.splashes) << c.what;
        EXPECT_EQ(Craters(), c.craters) << c.what;
    }
}

TEST_F(Projectiles, TheCurvedRocketHitsTwoByTwoCellsAndTheShipRocketItsTargetAtFullPower) {
    // The plain rocket gives full power to the cell it strikes and half to the others of the two
    // by two block. The ship's rocket gives full power to its named target as well, even in an
    // outer cell.
    for (const bool ship : {false, true}) {
        Fresh();
        const int first = Dummy(10, 7, 2);
        // This dummy is in the far corner of the block that starts at (10, 7), and it is the ship
        // rocket's named target.
        const int other = Dummy(11, 8, 2);
        const int outside = Dummy(9, 7, 2);
        if (ship)
            SetShipTankArrow(C(2), C(2), C(10), C(7) + 20, 0, other, 80, LAYER_GROUND);  // it looks 20 higher
        else
            SetTankArrow(C(2), C(2), C(10), C(7), 0, 80, LAYER_GROUND);
        FramesUntil([] { return CountProjectiles() == 0; }, 200);
        const int32_t full = CalcurateApowerWithAtb(ship ? WC_SHIPROCKET : WC_ROCKET, AC_INFANTRY, 80);
        // Half power means half the base value, 40 for 80, put through the rule, not half of the
        // rule's result.
        const int32_t half = CalcurateApowerWithAtb(ship ? WC_SHIPROCKET : WC_ROCKET, AC_INFANTRY, 40);
        EXPECT_EQ(Lost(first), full) << ship;
        EXPECT_EQ(Lost(other), ship ? full : half) << ship;
        EXPECT_EQ(Lost(outside), 0) << ship;
    }
}

TEST_F(Projectiles, TheHomingRocketReAimsOnItsFourthMoveAndEveryThirdAfterAtMostFifteenTimes) {
    UseLandMap(60, 40);
    const int target = Dummy(50, 30, 2);
    ASSERT_EQ(SetHomingTankArrow(16, 16, C(50), C(30), 0, target, 50, LAYER_GROUND), 1);
    // A cast to a reference throws if the shot is of another class, so the test cannot go on with
    // the wrong one.
    auto& rocket = dynamic_cast<HomingTankArrow&>(First());
    std::vector<int32_t> reAims;
    for (int move = 1; move <= 10; ++move) {
        Frame();
        reAims.push_back(rocket.reAims);
        if (move == 4) {
            EXPECT_EQ((Point{rocket.targetX, rocket.targetY}), (Point{C(50), C(30)}));  // exact
        }
    }
    // The count rises on moves 4, 7 and 10.
    EXPECT_EQ(reAims, (std::vector<int32_t>{0, 0, 0, 1, 1, 1, 2, 2, 2, 3}));
    // The target walks off the map: the rocket flies on to where it last
    // aimed and bursts there.
    At(target).SetOnMap(0);
    // Copied now, because the rocket is gone by the time the burst is compared with its aim.
    const int32_t lastX = rocket.targetX, lastY = rocket.targetY;
    FramesUntil([] { return CountProjectiles() == 0; }, 200);
    EXPECT_EQ(CountProjectiles(), 0);
    EXPECT_LE(reAims.back(), 15);
    EXPECT_EQ(EffectsOf(EffectKind::AirExplode), 1);
    for (int slot = 1; slot < EffectSlotCount; ++slot)
        if (EffectPool.used[slot] != 0 && EffectPool.effect[slot]->kind == EffectKind::AirExplode) {
            // The burst need not be on the exact pixel; up to 12 pixels off on each axis is
            // accepted.
            EXPECT_LE(std::abs(EffectPool.effect[slot]->x - lastX), 12);
            EXPECT_LE(std::abs(EffectPool.effect[slot]->y - lastY), 12);
        }
}

// The ring is the larger of the column and row distances from (10, 7): (11, 6) is in ring 1, (12,
// 9) and (8, 5) in ring 2. On the ground the centre and ring 1 take base 250 and ring 2 takes 125;
// flyers take 200 at the centre and 100 in ring 2.
TEST_F(Projectiles, TheMissileBlastFallsWithItsRingAndHitsABigObjectOnceForEachCell) {
    const int launcher = Place(KIND_FARMER, 0, 1, 1, 1);
    const int centre = Dummy(10, 7, 2);
    const int ring1 = Dummy(11, 6, 2);
    const int ring2 = Dummy(12, 9, 2);
    const int flyerCentre = Flyer(10, 7, 2);
    const int flyerRing2 = Flyer(8, 5, 2);
    // A cannon tower on (9, 9) and (10, 9), both inside the outer ring.
    const int tower = Make(KIND_CANNONTOWER, 0, 10, 9, 2);
    At(tower).maxArmour = 0;
    At(tower).armour = 0;
    const int32_t towerHp = At(tower).hp;
    ASSERT_EQ(SetNuclearMissile(C(1), C(1), C(10), C(7), launcher, 1), 1);
    // The flying mark is set as soon as the missile is fired, before its first move.
    EXPECT_EQ(First().flying, 1);
    FramesUntil([] { return CountProjectiles() == 0; }, 400);
    const auto rule = [](int32_t armourClass, int32_t base) {
        return CalcurateApowerWithAtb(WC_EXPLOSIVE, armourClass, base);
    };
    EXPECT_EQ(Lost(centre), rule(AC_INFANTRY, 250));
    EXPECT_EQ(Lost(ring1), rule(AC_INFANTRY, 250));
    EXPECT_EQ(Lost(ring2), rule(AC_INFANTRY, 125));
    EXPECT_EQ(Lost(flyerCentre), rule(AC_INFANTRY, 200));
    EXPECT_EQ(Lost(flyerRing2), rule(AC_INFANTRY, 100));
    // Unlike the cannon ball's blast, this one counts each cell, so a tower on two cells of ring 2
    // loses the value for 125 twice.
    EXPECT_EQ(towerHp - At(tower).hp, 2 * rule(AC_BUILDING, 125));
    EXPECT_EQ(World.shake, 1);
}

TEST_F(Projectiles, AMovedProjectileShowsItsPictureForItsDirectionAtItsPoint) {
    struct Case {
        const char* what;
        std::function<int()> fire;
        int32_t spriteSet;
        int32_t frame;
        int32_t mirrored;
        Point screen;  // after the first move
    };
    World.viewX = 1;
    World.viewY = 2;
    // The view starts one column and two rows into the map, so a world pixel is drawn 32 further
    // left and 64 further up.
    const int left = ViewPixelX - 32, top = ViewPixelY - 64;
    // After one move a projectile is still at its launch point. An arrow, shot or cannon ball is
    // drawn 16 pixels up and left of it, so 100 becomes 84 and 300 becomes 284; the bomb has no
    // such offset. East and west share frame 84 and differ only in the mirrored flag.
    const std::vector<Case> cases = {
        {"arrow east", [] { return SetArrow(100, 100, 300, 100, 0, 1, 2); }, SPR_FIRE, 84, 1, {left + 84, top + 84}},
        {"arrow west", [] { return SetArrow(300, 100, 100, 100, 0, 1, 2); }, SPR_FIRE, 84, 0, {left + 284, top + 84}},
        {"arrow south", [] { return SetArrow(100, 100, 100, 300, 0, 1, 2); }, SPR_FIRE, 80, 0, {left + 84, top + 84}},
        {"shot", [] { return SetGun(100, 100, 300, 100, 0, 1, 2); }, SPR_MOUSE, 60, 0, {left + 84, top + 84}},
        {"bomb", [] { return SetBomb(100, 100, 300, 100, 0, 1); }, SPR_MOUSE, 63, 0, {left + 100, top + 100}},
        {"cannon ball north",
         [] { return SetCannonBall(100, 300, 100, 100, 0, 1); },
         SPR_FIRE,
         8,
         0,
         {left + 84, top + 284}},
    };
    for (const Case& c : cases) {
        DeleteAllProjectiles();
        ASSERT_EQ(c.fire(), 1) << c.what;
        _Projectile& p = First();
        // Until the first move the drawing fields are not yet set for the flight, and this flag
        // tells so.
        EXPECT_EQ(p.moved, 0) << c.what;
        Frame();
        EXPECT_EQ(p.moved, 1) << c.what;
        EXPECT_EQ(p.spriteSet, c.spriteSet) << c.what;
        EXPECT_EQ(p.drawFrame, c.frame) << c.what;
        EXPECT_EQ(p.mirrored, c.mirrored) << c.what;
        EXPECT_EQ((Point{p.screenX, p.screenY}), c.screen) << c.what;
    }
    // World outlives the test, so the view goes back to the map's corner.
    World.viewX = 0;
    World.viewY = 0;
}

}  // namespace
