// The torpedo: how it ends, at its target or where it is, and a computer's
// torpedo picking its prey.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <string>
#include <utility>

#include "kinds/shots/projectile_kinds.h"
#include "kinds/shots/torpedo.h"
#include "platform/sound.h"
#include "platform/text_table.h"
#include "tests/kinds/ships/ships_fixture.h"
#include "world/map/map_layers.h"
#include "world/objects/char_table.h"
#include "world/objects/orders.h"
#include "world/record/random.h"
#include "world/record/stage.h"
#include "world/record/world.h"

namespace {

using ships::Centre;

// Drives torpedoes through whole frames of a two-shore map and checks what they leave behind: a
// projectile, freed cells, counters, a sound and a shown text. The tests place ships, give an
// order or set a field directly, run frames until a condition holds or a limit is reached, and
// then read the shared world state. Two ways of ending are told apart by projectile type,
// MineExplode where the torpedo is and TorpedoExplode at a target. Tests that loop over cases with
// Fresh() must call TwoShores() again before placing anything.
class Torpedoes : public ships::ShipFixture {
  protected:
    void SetUp() override {
        ShipFixture::SetUp();
        TwoShores();
        // Known text for the hit test to compare with Shown(). It is written once here and is
        // still expected after that test's calls to Fresh().
        std::memcpy(&TextTable[MSG_TORPEDO_HIT], "torpedo hit", 11);
    }
    // The one projectile in the pool, or nullptr.
    static _Projectile* OnlyShot() {
        // Two shots give nullptr just as none does, so a caller's ASSERT_NE also proves that there
        // was no second projectile. The search starts at slot 1.
        _Projectile* found = nullptr;
        for (int slot = 1; slot < ProjectileSlotCount; ++slot)
            if (ProjectilePool.used[slot] != 0) {
                if (found != nullptr) return nullptr;
                found = InSlot(slot);
            }
        return found;
    }
};

// All three cases meet at the same final RunFrame, so whatever the cause, the blast has to come in
// exactly that tick and not sooner.
TEST_F(Torpedoes, ATorpedoStoppedAtTheEndOfItsMoveOrDestroyedBlowsUpWhereItIsWithAHundredTheNextTick) {
    struct Case {
        const char* what;
        int endX;  // the cell it blows up on
    };
    for (const Case& c : {Case{"stopped", 8}, Case{"at the end of its move", 10}, Case{"destroyed", 8}}) {
        Fresh();
        TwoShores();
        const int id = PlaceShip(KIND_TORPEDO, 0, 8, 7, 2);
        // Read after Fresh(), so the later check is on the difference and needs no particular
        // starting value.
        const int32_t lostBefore = World.gameStats.lost[2];
        const std::string what = c.what;
        if (what == "destroyed") {
            At(id).hp = 0;
        } else {
            if (what == "stopped") {
                // An ordinary frame without orders comes first; the checks below then show that
                // neither it nor the giving of the stop order sets the torpedo off.
                RunFrame();
                SetOrderStop(id, SRC_COMMAND);
            } else {
                SetOrderMove(id, c.endX, 7, SRC_COMMAND);
                // There, it stops itself.
                ASSERT_LT(RunUntil([&] { return At(id).order == ORDER_STOP; }, 200), 200);
                EXPECT_EQ(At(id).x, c.endX);
            }
            // Stopped but not yet ticked: the torpedo must still exist and no blast may be in the
            // pool. The destroyed case skips this, as its hit points are already 0.
            EXPECT_EQ(CountProjectiles(), 0) << c.what;
            EXPECT_NE(CharInUse(id), nullptr) << c.what;
        }
        RunFrame();  // the next tick
        EXPECT_EQ(CharInUse(id), nullptr) << c.what;
        const _Projectile* blast = OnlyShot();
        ASSERT_NE(blast, nullptr) << c.what;
        EXPECT_NE(dynamic_cast<const MineExplode*>(blast), nullptr) << c.what;
        EXPECT_EQ((std::pair{blast->targetX, blast->targetY}), (std::pair{Centre(c.endX), Centre(7)})) << c.what;
        EXPECT_EQ(blast->damage, TorpedoBlast) << c.what;
        EXPECT_EQ(blast->attackerId, id) << c.what;
        EXPECT_EQ(World.gameStats.lost[2] - lostBefore, 1) << c.what;
        EXPECT_EQ(Stage.players[2].count[KIND_TORPEDO], 0) << c.what;
        // The torpedo has to clear its own mark, leaving the cell open water for other ships.
        EXPECT_EQ(GetGroundChar(c.endX, 7), 0) << c.what;
        EXPECT_EQ(GetCellAttr(c.endX, 7), ATTR_WATER) << c.what;
    }
}

TEST_F(Torpedoes, ATorpedoThatReachesItsTargetHitsWithTwoThousandAndWarnsTheLocalPlayerOfHisShip) {
    // Two owners, both enemies of the torpedo's player 2, so the warning can be checked as given
    // and as withheld.
    for (const int targetOwner : {1, 3}) {
        Fresh();
        TwoShores();
        const int ship = PlaceShip(KIND_HEAVYWARSHIP, 0, 12, 7, targetOwner);
        const int id = PlaceShip(KIND_TORPEDO, 0, 6, 7, 2);
        SetOrderAttackObject(id, ship, SRC_COMMAND);
        // Emptied just before the run, so Asked() sees only what the attack itself requested.
        SoundRequests = {};
        const int ticks = RunUntil([&] { return CharInUse(id) == nullptr; }, 300);
        ASSERT_LT(ticks, 300) << targetOwner;
        const _Projectile* hit = OnlyShot();
        ASSERT_NE(hit, nullptr) << targetOwner;
        EXPECT_NE(dynamic_cast<const TorpedoExplode*>(hit), nullptr) << targetOwner;
        EXPECT_EQ(hit->damage, TorpedoHit) << targetOwner;
        EXPECT_EQ(hit->attackerId, id) << targetOwner;
        // Next to the ship's footprint, on the cell it stopped on.
        const int cellX = hit->targetX / 32, cellY = hit->targetY / 32;
        // Dividing by 32 drops the position within the cell; getting the same point back through
        // Centre shows that the blast sits exactly on a cell's centre.
        EXPECT_EQ((std::pair{hit->targetX, hit->targetY}), (std::pair{Centre(cellX), Centre(cellY)})) << targetOwner;
        EXPECT_GE(cellX, 10) << targetOwner;
        EXPECT_LE(std::abs(cellY - 7), 2) << targetOwner;
        const bool local = targetOwner == World.localPlayer;
        EXPECT_EQ(Asked(EF_VOICE_TORPEDOATTACK), local) << targetOwner;
        EXPECT_EQ(Shown(), local ? "torpedo hit" : "") << targetOwner;
    }
}

TEST_F(Torpedoes, ATorpedoShipsTorpedoesSailToAShipAndSinkIt) {
    const int shooter = PlaceShip(KIND_TORPEDOSHIP, 0, 6, 4, 1);
    // Unarmed: it cannot shoot the torpedoes on their way.
    const int prey = PlaceShip(KIND_TRANSPORTSHIP, 1, 13, 11, 2);
    // The count runs up to reloadTime, so this makes the ship ready to fire at once.
    Ship(shooter).reloadCount = Ship(shooter).reloadTime;
    SetOrderAttackObject(shooter, prey, SRC_COMMAND);
    int torpedoes = 0;
    std::set<int> seen;
    const int ticks = FramesUntil(
        [&] {
            // The insert succeeds only for an id not met before, so a torpedo sailing for many
            // frames counts once. A later torpedo given a used id would not be counted, which
            // makes the total a lower bound.
            for (int id = 1; id < CharCapacity; ++id)
                if (CharInUse(id) != nullptr && At(id).kind == KIND_TORPEDO && seen.insert(id).second) ++torpedoes;
            return CharInUse(prey) == nullptr;
        },
        1500);
    EXPECT_LT(ticks, 1500);
    EXPECT_GE(torpedoes, 2) << "one does not do";
    // The kill goes to the shooter's owner, although it was a torpedo that struck.
    EXPECT_EQ(World.gameStats.kills[1], 1);
    EXPECT_EQ(Ship(shooter).x, 6) << "it fired from where it was";
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(Torpedoes, ATorpedoSetsOutFromItsShipsCellLeavingItTheShipsAndMarksItsOwnCellsOnceOut) {
    const int shooter = PlaceShip(KIND_TORPEDOSHIP, 0, 6, 4, 1);
    const int prey = PlaceShip(KIND_TRANSPORTSHIP, 1, 13, 11, 2);
    Ship(shooter).reloadCount = Ship(shooter).reloadTime;
    SetOrderAttackObject(shooter, prey, SRC_COMMAND);
    int torpedo = 0;
    bool leftTheCell = false;
    // Ends on the first frame that finds the torpedo off cell (6, 4), or after 400 frames, when
    // leftTheCell stays false and the test fails.
    for (int f = 0; f < 400 && !leftTheCell; ++f) {
        Frame();
        // The ship's four cells stay its own and closed to the others.
        for (int y = 3; y <= 4; ++y)
            for (int x = 5; x <= 6; ++x) {
                // The torpedo starts on (6, 4), inside the footprint of x 5 to 6 and y 3 to 4, so
                // marking or clearing its own cell too early would show up here.
                ASSERT_EQ(GetGroundChar(x, y), shooter) << x << "," << y << " after frame " << f;
                ASSERT_EQ(GetCellAttr(x, y), ATTR_UNIT) << x << "," << y << " after frame " << f;
            }
        for (int id = 1; id < CharCapacity && torpedo == 0; ++id)
            if (CharInUse(id) != nullptr && At(id).kind == KIND_TORPEDO) torpedo = id;
        // The id is kept from an earlier frame, so it is checked again before its position is
        // read.
        if (torpedo != 0 && CharInUse(torpedo) != nullptr && (At(torpedo).x != 6 || At(torpedo).y != 4)) {
            leftTheCell = true;
            EXPECT_EQ(GetGroundChar(At(torpedo).x, At(torpedo).y), torpedo);
        }
    }
    EXPECT_TRUE(leftTheCell);
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(Torpedoes, AComputersIdleTorpedoNowAndThenAttacksAnEnemyShipOrShipyardAndDrawsNothingWithoutOne) {
    Stage.players[2].controller = PT_COM;
    const int id = PlaceShip(KIND_TORPEDO, 0, 8, 7, 2);
    // (x + y + FrameRandom) % 300 is 0 only on its beat.
    const auto beat = [&](int32_t shift) { FrameRandom = 300 - 15 + shift; };
    struct Case {
        const char* what;
        bool enemyShip;
        int draws;
    };
    // Both cases use the same torpedo without Fresh(), so the empty sea must come first, while it
    // still has no order.
    for (const Case& c : {Case{"nothing to attack", false, 1}, Case{"an enemy ship", true, 2}}) {
        int prey = 0;
        if (c.enemyShip) prey = PlaceShip(KIND_LIGHTWARSHIP, 1, 13, 11, 1);
        beat(1);
        RunFrame();  // anything pending taken
        uint32_t drawn = RandomCount;
        RunFrame();
        EXPECT_EQ(RandomCount - drawn, 0u) << c.what << ": off its beat";
        EXPECT_EQ(At(id).order, 0) << c.what;
        // The draw after seed 1 is 65411, which asks for a ship: 65411 % 3
        // is not 0.
        RandomSeed = 1;
        beat(0);
        drawn = RandomCount;
        RunFrame();
        // One draw is made on the beat even with no prey, the one that chooses between ship and
        // shipyard (65411 % 3 is 2, a ship). The second comes only when there is an enemy ship.
        EXPECT_EQ(RandomCount - drawn, static_cast<uint32_t>(c.draws)) << c.what;
        if (prey == 0) {
            EXPECT_EQ(At(id).order, 0) << c.what;
            EXPECT_EQ(At(id).action, ACTION_IDLE) << c.what;
        } else {
            EXPECT_EQ(At(id).order, ORDER_ATTACK) << c.what;
            EXPECT_EQ((std::pair{At(id).orderX, At(id).orderY}), (std::pair{13, 11})) << c.what;
            // The source tells an order the torpedo gave itself from a player's, which the other
            // tests give as SRC_COMMAND.
            EXPECT_EQ(At(id).orderSource, SRC_AUTO) << c.what;
        }
    }
}

}  // namespace
