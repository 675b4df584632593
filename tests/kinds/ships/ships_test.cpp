// Warships: the broadside they turn to, their bursts and reloads, the hull
// that follows the facing slowly, the water they keep to and put back, and
// sinking.
#include "kinds/ships/ships.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "kinds/shots/effects.h"
#include "kinds/shots/projectile_kinds.h"
#include "kinds/shots/torpedo.h"
#include "platform/sound.h"
#include "tests/kinds/ships/ships_fixture.h"
#include "world/map/map_layers.h"
#include "world/objects/char_table.h"
#include "world/objects/orders.h"
#include "world/record/random.h"
#include "world/record/stage.h"
#include "world/record/world.h"

namespace {

using ships::Centre;

constexpr int32_t S = FACING_SOUTH, SW = FACING_SOUTHWEST, W = FACING_WEST, NW = FACING_NORTHWEST;
constexpr int32_t N = FACING_NORTH, NE = FACING_NORTHEAST, E = FACING_EAST, SE = FACING_SOUTHEAST;
// Clockwise from north.
constexpr int32_t Round[8] = {N, NE, E, SE, S, SW, W, NW};

// The generator's next number, as the game draws it.
int32_t NextRandom(uint32_t& seed) {
    // The result is both the next seed and the number drawn. With a seed below 65531 the product
    // stays under 2^32, so nothing wraps before the remainder: 4321 gives 5728, and 5728 gives
    // 33481.
    seed = seed * 65411u % 65531u;
    return static_cast<int32_t>(seed);
}

class Ships : public ships::ShipFixture {
  protected:
    // The base paints the whole map as land, so the shores have to come after it. Fresh() calls
    // this override too, since SetUp is virtual, and a map made again in mid-test has its sea back
    // in columns 5-14.
    void SetUp() override {
        ShipFixture::SetUp();
        TwoShores();
    }
    // Slots are counted from 1; slot 0 is not looked at. A set taken before a tick or a call to
    // Fire is what NewShots compares with.
    static std::set<int> UsedSlots() {
        std::set<int> slots;
        for (int slot = 1; slot < ProjectileSlotCount; ++slot)
            if (ProjectilePool.used[slot] != 0) slots.insert(slot);
        return slots;
    }
    // A shot is new when its slot was free in `before`. A slot emptied and filled again between
    // the two looks would therefore be missed.
    static std::vector<_Projectile*> NewShots(const std::set<int>& before) {
        std::vector<_Projectile*> made;
        for (int slot : UsedSlots())
            if (!before.count(slot)) made.push_back(InSlot(slot));
        return made;
    }
    // Counts only effects whose place is exactly the given map pixel, so a count of 1 checks the
    // position too. The used flag is tested first, which keeps the pointer of a free slot from
    // being followed.
    static int Effects(EffectKind kind, int x, int y) {
        int n = 0;
        for (int slot = 1; slot < EffectSlotCount; ++slot)
            if (EffectPool.used[slot] != 0 && EffectPool.effect[slot]->kind == kind &&
                EffectPool.effect[slot]->x == x && EffectPool.effect[slot]->y == y)
                ++n;
        return n;
    }
};

// --- the broadside ----------------------------------------------------------------

TEST_F(Ships, TheBroadsideIsTheNearerSideOfTheTargetAsTheTwoRaceRound) {
    // By how far the ship's facing lies clockwise of the target's
    // direction, in eighths: the side the target is put on, +2 clockwise
    // of it, -2 the other way.
    constexpr int Side[8] = {+2, -2, +2, +2, +2, -2, -2, +2};
    // With the target due north, a ship facing north-east (rel 1) is put to the west, the far
    // side, while one facing south-east (rel 3) is put to the east. Facings already abeam, rel 2
    // and 6, stay as they are.
    _Ship& ship = Ship(PlaceShip(KIND_HEAVYWARSHIP, 0, 9, 7, 1));
    for (const int t : {0, 5})  // north and south-west
        for (int rel = 0; rel < 8; ++rel) {
            ship.facing = Round[(t + rel) % 8];
            // The added 8 keeps the index from going negative: for t 0 and a side of -2 it is 6,
            // which is west.
            EXPECT_EQ(ship.GetFirePosition(Round[t]), Round[(t + 8 + Side[rel]) % 8]) << "t " << t << ", rel " << rel;
            EXPECT_EQ(ship.facing, Round[(t + rel) % 8]) << "only asked";
        }
    // No box may be open yet, so that the single one counted below belongs to the bad direction
    // alone.
    EXPECT_TRUE(boxes.Boxes().empty());

    // What is no facing finds no side: reported, and the ship stays as it is.
    ship.facing = SE;
    EXPECT_EQ(ship.GetFirePosition(3), SE);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].caption, "0000 _Ship::GetFirePosition()");
}

// The same rule as in the broadside test, now run through an order and whole frames. The target
// lies due east, so the ship may fire only when it faces north or south.
TEST_F(Ships, AShipTurnsItsBroadsideToTheTargetBeforeItFires) {
    struct Case {
        const char* what;
        int32_t facing, firesFacing;
    };
    for (const Case& c : {
             Case{"facing straight at it: turned clockwise", E, S},
             Case{"45 degrees clockwise of it: turned to the far side", SE, N},
             Case{"facing away from it: the near side", W, S},
         }) {
        Fresh();
        TwoShores();
        const int id = PlaceShip(KIND_HEAVYWARSHIP, 0, 9, 7, 1);
        const int target = Dummy(16, 7, 2);  // on the eastern shore, seven cells off
        Ship(id).facing = c.facing;
        // A full reload count lets the ship fire as soon as it has turned, so the wait seen here
        // is the turn and the burst's first count.
        Ship(id).reloadCount = Ship(id).reloadTime;
        SetOrderAttackObject(id, target, SRC_COMMAND);
        int32_t facingAtShot = 0;
        std::vector<int32_t> facings{c.facing};
        for (int tick = 0; tick < 200 && facingAtShot == 0; ++tick) {
            // Taken anew each tick, so that the facing is read in the very tick in which the shot
            // appears.
            const std::set<int> before = UsedSlots();
            RunFrame();
            // The starting facing is the first entry and each change adds one. From south-east to
            // north the short way goes by east and north-east, which makes four entries, the most
            // allowed below; a turn the long way round would make more.
            if (Ship(id).facing != facings.back()) facings.push_back(Ship(id).facing);
            if (!NewShots(before).empty()) facingAtShot = Ship(id).facing;
        }
        EXPECT_EQ(facingAtShot, c.firesFacing) << c.what;
        EXPECT_EQ(Ship(id).x, 9) << c.what << ": in range, it never moved";
        // One step at a time.
        EXPECT_LE(facings.size(), 4u) << c.what;
    }
}

// --- bursts ----------------------------------------------------------------------------

TEST_F(Ships, EachWarshipsShotLeavesTheMuzzleAsItsKindFiresIt) {
    struct Case {
        const char* leaf;
        int kind, nation;
        int32_t targetX;  // on row 7, from the ship at column 9
        int32_t spread;   // 0: straight at the centre
        bool smoke;
    };
    for (const Case& c : {
             // The spread goes with the distance: 16 pixels for a target four columns off, 32 for
             // one seven columns off. The arrow of LightWarShip2 has none even at seven.
             Case{"HeavyWarShip1", KIND_HEAVYWARSHIP, 0, 13, 16, true},
             Case{"HeavyWarShip2", KIND_HEAVYWARSHIP, 1, 16, 32, true},
             Case{"LightWarShip1", KIND_LIGHTWARSHIP, 0, 16, 32, true},
             Case{"LightWarShip2", KIND_LIGHTWARSHIP, 1, 16, 0, false},
             Case{"RocketShip", KIND_ROCKETSHIP, 0, 13, 16, false},
         }) {
        Fresh();
        TwoShores();
        const int id = PlaceShip(c.kind, c.nation, 9, 7, 1);
        const int target = Dummy(c.targetX, 7, 2);
        _Ship& s = Ship(id);
        // These are the target words an order would have led to, filled in by hand because no
        // frame runs before Fire. Goals are in cells, the target pixels at the centre of the goal
        // cell.
        s.targetId = target;
        s.targetType = TARGET_OBJECT;
        s.targetLayer = LAYER_GROUND;
        s.goalX = c.targetX;
        s.goalY = 7;
        s.targetPixelX = Centre(c.targetX);
        s.targetPixelY = Centre(7);
        s.reloadCount = s.reloadTime;
        // One short of the interval, so the next call completes it and shoots at once. An interval
        // of 10 starts from 9, the single tick of LightWarShip2 from 0.
        s.shotCount = s.shotTicks - 1;
        const int32_t powerBefore = s.power;
        uint32_t seed = 4321;
        // The game's generator and the test's copy start from the same number right before the
        // shot. A draw made in between, or by Fire ahead of the spread, would put the two out of
        // step.
        RandomSeed = seed;
        const std::set<int> before = UsedSlots();
        // The call that fires returns 0 even for a burst of one shot; the end of the burst is told
        // by a later call.
        EXPECT_EQ(s.Fire(), 0) << c.leaf << ": the burst goes on";
        const std::vector<_Projectile*> shots = NewShots(before);
        ASSERT_EQ(shots.size(), 1u) << c.leaf;
        const _Projectile& p = *shots[0];
        // Just above and left of the footprint's centre.
        EXPECT_EQ(p.x, 8 * 32 + 31) << c.leaf;
        // The ship covers columns 8-9 and rows 6-7, whose common corner is (288, 224). The muzzle
        // is one pixel up and left of it, at (287, 223).
        EXPECT_EQ(p.y, 6 * 32 + 31) << c.leaf;
        int32_t wantX = Centre(c.targetX), wantY = Centre(7);
        if (c.spread != 0) {
            // The row is drawn before the column, and swapping these lines would give each the
            // other's number. From seed 4321 with a spread of 32, y moves by 16 - 5728 % 32 = 16
            // and x by 16 - 33481 % 32 = 7.
            wantY += c.spread / 2 - NextRandom(seed) % c.spread;
            wantX += c.spread / 2 - NextRandom(seed) % c.spread;
        }
        EXPECT_EQ(p.targetX, wantX) << c.leaf;
        // The ship's rocket looks for its victims 20 pixels above its aim.
        EXPECT_EQ(p.targetY, wantY - (c.kind == KIND_ROCKETSHIP ? 20 : 0)) << c.leaf;
        EXPECT_EQ(p.attackerId, id) << c.leaf;
        EXPECT_EQ(s.burstShots, 1) << c.leaf;
        EXPECT_EQ(s.power, powerBefore - s.shotCost) << c.leaf;
        // The smoke stands at the muzzle itself, the pixel the shot starts from.
        EXPECT_EQ(Effects(EffectKind::Smoke, 8 * 32 + 31, 6 * 32 + 31), c.smoke ? 1 : 0) << c.leaf;
        switch (c.kind) {
            case KIND_LIGHTWARSHIP:
                if (c.nation == 1) {
                    EXPECT_NE(dynamic_cast<const Arrow*>(&p), nullptr);
                } else {
                    EXPECT_NE(dynamic_cast<const CannonBall*>(&p), nullptr);
                }
                break;
            case KIND_ROCKETSHIP: EXPECT_NE(dynamic_cast<const ShipTankArrow*>(&p), nullptr); break;
            default: EXPECT_NE(dynamic_cast<const CannonBall*>(&p), nullptr); break;
        }
    }
}

TEST_F(Ships, AHeavyWarshipFiresThreeBallsTenTicksApartThenReloads) {
    const int id = PlaceShip(KIND_HEAVYWARSHIP, 0, 9, 7, 1);
    const int target = Dummy(16, 7, 2);
    Ship(id).facing = S;  // abeam already
    Ship(id).reloadCount = Ship(id).reloadTime;
    SetOrderAttackObject(id, target, SRC_COMMAND);
    // Counting ticks from 1, this holds one entry for each ball, so the gaps between neighbours
    // show the burst interval and the reload.
    std::vector<int> shotTicks;
    std::vector<std::pair<int32_t, int32_t>> landed;
    for (int tick = 1; tick <= 400; ++tick) {
        const std::set<int> before = UsedSlots();
        RunFrame();
        for (const _Projectile* p : NewShots(before)) {
            shotTicks.push_back(tick);
            // Kept as the distance from the centre of the target's cell, so that the spread can be
            // checked around zero.
            landed.emplace_back(p->targetX - Centre(16), p->targetY - Centre(7));
            ASSERT_NE(dynamic_cast<const CannonBall*>(p), nullptr);
        }
        // Clearing the pool each tick also leaves every slot free for the next one, so no new ball
        // can hide in a reused slot.
        DeleteAllProjectiles();  // nothing lands
    }
    // Six shots are two whole bursts. The checks below index up to the fifth, so the test has to
    // stop here if there are fewer.
    ASSERT_GE(shotTicks.size(), 6u);
    EXPECT_EQ(shotTicks[1] - shotTicks[0], 10);
    EXPECT_EQ(shotTicks[2] - shotTicks[1], 10);
    // The reload starts after the burst and takes 110 ticks; the first shot
    // of the next burst is ten ticks of the burst later still.
    EXPECT_GE(shotTicks[3] - shotTicks[2], 110 + 10);
    EXPECT_LE(shotTicks[3] - shotTicks[2], 110 + 10 + 4);
    EXPECT_EQ(shotTicks[4] - shotTicks[3], 10);
    // Seven cells off, each ball lands up to 15 pixels short or 16 beyond.
    for (const auto& [dx, dy] : landed) {
        // Half the spread of 32 less a remainder of 0 to 31 runs from 16 down to -15, which is why
        // the two bounds differ.
        EXPECT_GE(dx, -15);
        EXPECT_LE(dx, 16);
        EXPECT_GE(dy, -15);
        EXPECT_LE(dy, 16);
    }
    EXPECT_EQ(Lost(target), 0) << "no ball was let land";
}

// A torpedo is an object with an id and an order of its own, not a projectile in the pool, so the
// launch is looked for in the object table.
TEST_F(Ships, TheTorpedoShipLaunchesATorpedoAtItsTargetAndWithoutAFreeIdNothing) {
    const int id = PlaceShip(KIND_TORPEDOSHIP, 0, 9, 7, 1);
    const int enemy = PlaceShip(KIND_HEAVYWARSHIP, 1, 13, 10, 2);
    _Ship& s = Ship(id);
    s.targetId = enemy;
    s.targetType = TARGET_OBJECT;
    s.reloadCount = s.reloadTime;
    s.shotCount = s.shotTicks - 1;
    const int32_t powerBefore = s.power;
    const int made = ObjectCount();
    // Emptied so that the torpedo sound found below can only come from this launch.
    SoundRequests = {};
    EXPECT_EQ(s.Fire(), 0);
    ASSERT_EQ(ObjectCount(), made + 1);
    int torpedo = 0;
    for (int other = 1; other < CharCapacity; ++other)
        if (CharInUse(other) != nullptr && At(other).kind == KIND_TORPEDO) torpedo = other;
    ASSERT_NE(torpedo, 0);
    // It starts in the ship's own cell.
    EXPECT_EQ((std::pair{At(torpedo).x, At(torpedo).y}), (std::pair{9, 7}));
    EXPECT_EQ(At(torpedo).owner, 1);
    EXPECT_EQ(At(torpedo).nation, 1) << "whoever owns it";
    EXPECT_EQ(At(torpedo).order, ORDER_ATTACK_OBJECT);
    // For an attack on an object, orderX holds the target's id and not a column.
    EXPECT_EQ(At(torpedo).orderX, enemy);
    EXPECT_TRUE(Asked(EF_TORPEDO));
    EXPECT_EQ(s.power, powerBefore) << "a launch costs no power";
    EXPECT_EQ(CountProjectiles(), 0);

    // With every id taken nothing is launched, and the reload starts all
    // the same.
    FreeChar(torpedo);
    // Archers are made until the factory answers 0, which means that no id is left. The torpedo
    // was freed first, so its id is taken up as well.
    while (testing_support::MakeTestChar(KIND_ARCHER, 0, 0, 3) != 0) {
    }
    // The first launch used up the burst of one. The three counters are set back so that the ship
    // is ready to launch again.
    s.burstShots = 0;
    s.reloadCount = s.reloadTime;
    s.shotCount = s.shotTicks - 1;
    const int before = ObjectCount();
    EXPECT_EQ(s.Fire(), 0);
    EXPECT_EQ(ObjectCount(), before);
    // The failed launch still counted as the burst's one shot, so this next call finds the burst
    // over, returns 1 and sets the reload back to 0.
    EXPECT_EQ(s.Fire(), 1);
    EXPECT_EQ(s.reloadCount, 0);
    EXPECT_TRUE(boxes.Boxes().empty());
}

// --- the hull -------------------------------------------------------------------------

TEST_F(Ships, TheHullOfAShipThatReversesTakesEightStepsOfTenTicksWhileItsFacingTurnsInEight) {
    struct Case {
        int32_t from, to;  // facings
        int32_t hullFrom, hullTo;
        int startX, goX;
        int32_t secondHull;  // after the first step: 0-7 wanted go down, 8-15 up
    };
    // Hull directions count sixteenths from south through west: 4 is west and 12 is east. They lie
    // eight steps apart either way round, so neither way is shorter and the wanted direction
    // decides.
    for (const Case& c : {Case{E, W, 12, 4, 12, 6, 11}, Case{W, E, 4, 12, 7, 13, 5}}) {
        Fresh();
        TwoShores();
        const int id = PlaceShip(KIND_HEAVYWARSHIP, 0, c.startX, 7, 1);
        _Ship& s = Ship(id);
        s.facing = c.from;
        // A new ship's hull points south, so it is set to match the facing; otherwise the turn
        // would not be the full eight steps.
        s.hullDirection = c.hullFrom;
        SetOrderMove(id, c.goX, 7, SRC_COMMAND);
        // Ticks start at 1, so 0 can stand for not yet done, and only the first tick that reaches
        // the goal is kept.
        int facingDone = 0, hullDone = 0;
        std::vector<int32_t> hulls{c.hullFrom};
        std::set<int32_t> between;
        for (int tick = 1; tick <= 200; ++tick) {
            RunFrame();
            // A turnFrame other than 0 marks a tick that shows a picture between two facings. The
            // set keeps each picture once, although a half turn shows the same one on both sides.
            if (s.turnFrame != 0) between.insert(s.frame);
            if (facingDone == 0 && s.facing == c.to) facingDone = tick;
            if (s.hullDirection != hulls.back()) hulls.push_back(s.hullDirection);
            if (hullDone == 0 && s.hullDirection == c.hullTo) hullDone = tick;
        }
        // A facing step and a picture between two facings a tick.
        EXPECT_EQ(facingDone, 7) << c.from;
        // Eight hull steps of ten ticks each. With the starting direction that makes the nine
        // entries checked next.
        EXPECT_EQ(hullDone, 80) << c.from;
        ASSERT_EQ(hulls.size(), 9u) << c.from;
        EXPECT_EQ(hulls[1], c.secondHull) << c.from;
        // Round by the south: the pictures between south and south-west
        // and between south-west and west, mirrored on the east side.
        EXPECT_EQ(between, (std::set<int32_t>{5, 6})) << c.from;
        // The hull's picture: 9 + d for d 0-8, 25 - d mirrored for 9-15.
        const int32_t d = s.hullDirection;
        // Both cases end on picture 13: west as 9 + 4, and east as 25 - 12, mirrored.
        EXPECT_EQ(s.hullFrame, d <= 8 ? 9 + d : 25 - d) << c.from;
        EXPECT_EQ(s.hullMirrored, d <= 8 ? 0 : 1) << c.from;
        EXPECT_EQ(s.x, c.goX) << c.from << ": it went on its way";
    }
}

// --- water --------------------------------------------------------------------------

TEST_F(Ships, AShipKeepsToWaterOfEitherKindAndATorpedoToDeepWater) {
    struct Case {
        int32_t attr;
        int shipBlocked, torpedoBlocked;
    };
    const int ship = PlaceShip(KIND_LIGHTWARSHIP, 0, 9, 7, 1);
    const int torpedo = PlaceShip(KIND_TORPEDO, 0, 12, 3, 1);
    for (const Case& c :
         {Case{ATTR_WATER, 0, 0}, Case{ATTR_WATER2, 0, 1}, Case{ATTR_LAND, 1, 1}, Case{ATTR_ROUGH, 1, 1},
          Case{ATTR_UNIT, 1, 1}, Case{ATTR_MOVING, 1, 1}, Case{ATTR_BLOCKED, 1, 1}}) {
        // One cell of the footprint a ship would have at (6, 11), the
        // torpedo's own cell at (6, 11).
        Paint(5, 10, 6, 11, DeepTile);
        // It has to follow Paint, which builds all cell kinds again from the tiles and so also
        // wipes out the kind left by the case before.
        SetCellAttr(6, 11, c.attr);
        // At (8, 11) the footprint covers columns 7-8 and just misses the changed cell. At (6, 11)
        // that cell is its bottom-right one.
        EXPECT_EQ(At(ship).IsBlocked(8, 11), 0) << c.attr << ": one column over";
        EXPECT_EQ(At(ship).IsBlocked(6, 11), c.shipBlocked) << c.attr;
        EXPECT_EQ(At(ship).IsBlocked(7, 12), c.shipBlocked) << c.attr << ": the top-left cell";
        EXPECT_EQ(At(torpedo).IsBlocked(6, 11), c.torpedoBlocked) << c.attr;
    }
    // Off the map on any side of the footprint.
    EXPECT_EQ(At(ship).IsBlocked(0, 5), 1);
    // Columns 5 and 6 are sea, so here it is row -1 alone that blocks.
    EXPECT_EQ(At(ship).IsBlocked(6, 0), 1);
    EXPECT_EQ(At(ship).IsBlocked(MapWidth(), 5), 1);
}

TEST_F(Ships, AShipLeavesBehindTheWaterItsTerrainGivesAndMarksTheCellsUnderIt) {
    // Painted before the ship is placed, since painting rebuilds the cell kinds and would lose its
    // marks. The voyage then starts on shallow water and ends on deep.
    Paint(5, 0, 9, MapHeight() - 1, ShallowTile);
    const int id = PlaceShip(KIND_HEAVYWARSHIP, 1, 8, 7, 1);
    SetOrderMove(id, 12, 7, SRC_COMMAND);
    FramesUntil([&] { return At(id).action == ACTION_IDLE && At(id).x == 12; }, 300);
    ASSERT_EQ(At(id).x, 12);
    for (int cx = 7; cx <= 12; ++cx)
        for (int cy = 6; cy <= 7; ++cy) {
            // Stopped at column 12, the ship covers columns 11 and 12. Of those it left, 7-9 must
            // be shallow again and 10 deep, so putting back a single kind of water everywhere
            // would fail.
            const bool under = cx >= 11;
            EXPECT_EQ(GetGroundChar(cx, cy), under ? id : 0) << cx << "," << cy;
            EXPECT_EQ(GetCellAttr(cx, cy), under ? ATTR_UNIT : cx <= 9 ? ATTR_WATER2 : ATTR_WATER) << cx << "," << cy;
        }
}

// Sinking takes two ticks: in the first the effect and the sound appear while the object is still
// in the table, in the second it is removed and its cells are given back.
TEST_F(Ships, AWarshipAtNoHitPointsSinksAtItsCentreAndIsGoneTheNextTick) {
    const int id = PlaceShip(KIND_LIGHTWARSHIP, 0, 9, 7, 1);
    const int32_t lostBefore = World.gameStats.lost[1];
    At(id).hp = 0;
    RunFrame();
    ASSERT_NE(CharInUse(id), nullptr);
    // In pixels (288, 224), the corner where the ship's four cells meet, and not the centre of
    // cell (9, 7).
    EXPECT_EQ(Effects(EffectKind::Sink, 9 * 32, 7 * 32), 1);
    EXPECT_TRUE(Asked(EF_SINK));
    RunFrame();
    EXPECT_EQ(CharInUse(id), nullptr);
    // Measured across both ticks, so a loss counted once at the sinking and again at the removal
    // would show.
    EXPECT_EQ(World.gameStats.lost[1] - lostBefore, 1);
    EXPECT_EQ(Stage.players[1].count[KIND_LIGHTWARSHIP], 0);
    for (int cy = 6; cy <= 7; ++cy)
        for (int cx = 8; cx <= 9; ++cx) {
            EXPECT_EQ(GetGroundChar(cx, cy), 0);
            EXPECT_EQ(GetCellAttr(cx, cy), ATTR_WATER);
        }
}

}  // namespace
