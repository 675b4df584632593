// The armed flyers: the bomber's stick of bombs under its bay, the rocket
// pairs, and the nuclear bomber's charge, its launch at 17 cells and the
// computer's turn of an ordinary attack into a launch.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "kinds/flyers/flyers.h"
#include "kinds/shots/projectiles.h"
#include "platform/sound.h"
#include "tests/kinds/flyers/flyers_fixture.h"
#include "world/map/map_layers.h"
#include "world/objects/char_table.h"
#include "world/objects/orders.h"
#include "world/record/stage.h"
#include "world/record/world.h"

namespace {

// Gives armed flyers attack or launch orders, runs world frames and compares what they let fly
// with expected frames, pixels and cells. Watch is the common recorder: it notes the used
// projectile slots before a frame and reads the projectiles that are new after it, so each shot
// carries the frame it appeared in and its aim at that time. Where the flyer's own state at that
// moment matters, a test steps the frames itself. Targets start with 100000 hit points, from which
// Lost works out the damage.
class ArmedFlyers : public flyers::FlyerFixture {
  protected:
    // One projectile as it stood at the end of the frame in which it appeared; the frame counts
    // from 1 at the start of the watch and is not World.frame.
    struct Shot {
        int frame;
        int32_t targetX;
        int32_t targetY;
        int32_t mode;
        int32_t targetLayer;
    };
    // What the frames let fly, frame by frame; the sounds of each frame are
    // asked for `sound`.
    static std::vector<Shot> Watch(int frames, int32_t sound = 0, std::vector<int>* soundFrames = nullptr) {
        std::vector<Shot> shots;
        for (int f = 1; f <= frames; ++f) {
            const Slots before = UsedSlots();
            // Emptied before each frame, because Asked searches the whole queue and would report
            // an earlier frame's sound again.
            SoundRequests = {};
            Frame();
            // A frame is noted once, however often the sound was asked for in it.
            if (soundFrames != nullptr && Asked(sound)) soundFrames->push_back(f);
            for (const _Projectile* p : NewSince(before))
                shots.push_back({f, p->targetX, p->targetY, p->mode, p->targetLayer});
        }
        return shots;
    }
};

// --- the bomber ------------------------------------------------------------------------

TEST_F(ArmedFlyers, ABomberDropsSixBombsOnTheBlockUnderItsBaySixTicksApart) {
    const int bomber = MakeFlyer(KIND_BOMBER, 0, 10, 3, 1);
    EXPECT_EQ(At(bomber).nation, 1);  // one class, the second nation's
    // Two rows below the bomber and so already under its bay: the attack needs no flight, which
    // the position check near the end confirms.
    const int target = Dummy(10, 5, 2);
    SetOrderAttackObject(bomber, target, SRC_COMMAND);
    std::vector<int> dropSounds;
    // 160 frames have room for one run only: the first bomb falls after frame 100, the last one 5
    // x 6 = 30 frames later, and another reload of 100 would end past the watch.
    const std::vector<Shot> bombs = Watch(160, EF_BOMBDROP, &dropSounds);
    ASSERT_EQ(bombs.size(), 6u);
    // From the bay's corners in turn, 70 pixels down: onto the 2 x 2 block
    // two and three rows below.
    const std::pair<int, int> from[6] = {{42, 42}, {10, 10}, {42, 10}, {10, 10}, {42, 10}, {10, 10}};
    for (size_t i = 0; i < bombs.size(); ++i) {
        // The first bomb aims at x = 320 + 42 = 362 and y = 96 + 42 + 70 = 208, which is cell (11,
        // 6); the second at (330, 176), cell (10, 5). No bomb starts from (10, 42), so none aims
        // at cell (10, 6).
        EXPECT_EQ(bombs[i].targetX, 10 * 32 + from[i].first) << i;
        EXPECT_EQ(bombs[i].targetY, 3 * 32 + from[i].second + 70) << i;
        const int cx = bombs[i].targetX / 32, cy = bombs[i].targetY / 32;
        EXPECT_TRUE(cx >= 10 && cx <= 11 && cy >= 5 && cy <= 6) << i;
        if (i > 0) {
            EXPECT_EQ(bombs[i].frame - bombs[i - 1].frame, 6) << i;
        }
    }
    // The reload of 100 ticks comes first; one drop sound for the run.
    EXPECT_GT(bombs[0].frame, 100);
    EXPECT_EQ(dropSounds, std::vector<int>{bombs[0].frame});
    EXPECT_EQ((std::pair{At(bomber).x, At(bomber).y}), (std::pair{10, 3}));
    EXPECT_GT(Lost(target), 0);
}

TEST_F(ArmedFlyers, ABomberFliesOverItsTargetToTwoRowsAboveIt) {
    // From the south, over the target itself.
    const int bomber = MakeFlyer(KIND_BOMBER, 1, 14, 14, 1);
    const int target = Dummy(14, 9, 2);
    SetOrderAttackObject(bomber, target, SRC_COMMAND);
    // FramesUntil returns the limit when no bomb ever falls, and the assertion below turns that
    // into a failure.
    const int frames = FramesUntil([] { return CountProjectiles() > 0; }, 400);
    ASSERT_LT(frames, 400);
    // Row 9 less 2 is row 7. Coming from row 14 the bomber has to cross the target first, since
    // its bay covers only rows below it.
    EXPECT_EQ((std::pair{At(bomber).x, At(bomber).y}), (std::pair{14, 7}));
}

TEST_F(ArmedFlyers, TheBombBayHoldsExactlyTheFourCellsTwoAndThreeRowsBelow) {
    const int bomber = MakeFlyer(KIND_BOMBER, 1, 8, 4, 1);
    const int target = Dummy(1, 1, 2);
    // The dummy leaves its own cell and is entered into one cell at a time below, while its x and
    // y stay (1, 1). The answer therefore has to come from the map layers, not from the target's
    // position.
    ClearGroundChar(1, 1);
    for (int cy = 4; cy <= 9; ++cy)
        for (int cx = 6; cx <= 11; ++cx) {
            SetGroundChar(target, cx, cy);
            // For the bomber at (8, 4) the rows are 4 + 2 and 4 + 3, so 4 of the 36 cells tried
            // answer 1.
            const bool bay = (cx == 8 || cx == 9) && (cy == 6 || cy == 7);
            // Whatever cell and range are asked.
            EXPECT_EQ(At(bomber).IsObjectWithin(target, 0, 0, 99), bay ? 1 : 0) << cx << "," << cy;
            ClearGroundChar(cx, cy);
            // The same cell in the air layer: even inside the bay the answer is 0, so the bay
            // counts ground objects only.
            SetAirChar(target, cx, cy);
            EXPECT_EQ(At(bomber).IsObjectWithin(target, 8, 4, 99), 0) << cx << "," << cy;
            ClearAirChar(cx, cy);
        }
}

// --- the rocket pair --------------------------------------------------------------------

TEST_F(ArmedFlyers, RocketFlyersFirePairsFiveTicksApartScatteredByTheDistance) {
    struct Case {
        const char* what;
        int nation;
        int32_t reload;
        int targetX;
        bool air;
        int32_t spread;  // the aim lies within -spread/2 + 1 .. spread/2
    };
    // Targets 3 and 4 cells away expect the narrow spread, the one 6 cells away the wide one.
    // Spread 8 allows offsets of -3 to 4 pixels, spread 16 of -7 to 8.
    for (const Case& c : {
             Case{"first nation, near", 0, 90, 8, false, 8},
             Case{"second nation, far", 1, 60, 11, false, 16},
             Case{"a flyer", 0, 90, 9, true, 8},
         }) {
        Fresh();
        const int flyer = MakeFlyer(KIND_ROCKETFLYER, c.nation, 5, 7, 1);
        const int target = c.air ? Flyer(c.targetX, 7, 2) : Dummy(c.targetX, 7, 2);
        SetOrderAttackObject(flyer, target, SRC_COMMAND);
        std::vector<int> sounds;
        const std::vector<Shot> rockets = Watch(400, EF_TANK, &sounds);
        ASSERT_GE(rockets.size(), 6u) << c.what;
        // An even count means the watch did not end inside a pair; below, an odd index is the
        // second rocket of its pair.
        ASSERT_EQ(rockets.size() % 2, 0u) << c.what;
        // Sounds are noted per frame and the rockets of a pair leave in different frames, so equal
        // sizes mean one sound for each rocket.
        EXPECT_EQ(sounds.size(), rockets.size()) << c.what;
        for (size_t i = 0; i < rockets.size(); ++i) {
            const int32_t dx = rockets[i].targetX - (c.targetX * 32 + 16);
            const int32_t dy = rockets[i].targetY - (7 * 32 + 16);
            EXPECT_TRUE(dx > -c.spread / 2 && dx <= c.spread / 2) << c.what << " " << dx;
            EXPECT_TRUE(dy > -c.spread / 2 && dy <= c.spread / 2) << c.what << " " << dy;
            EXPECT_EQ(rockets[i].targetLayer, c.air ? LAYER_AIR : LAYER_GROUND) << c.what;
            if (i % 2 == 1) {
                EXPECT_EQ(rockets[i].frame - rockets[i - 1].frame, 5) << c.what;
            } else if (i > 0) {
                // The next pair after the reload.
                const int gap = rockets[i].frame - rockets[i - 1].frame;
                // Measured from the second rocket of the pair before: 91 to 101 frames for a
                // reload of 90, 61 to 71 for a reload of 60.
                EXPECT_GT(gap, c.reload) << c.what;
                EXPECT_LT(gap, c.reload + 12) << c.what;
            }
        }
        EXPECT_GT(Lost(target), 0) << c.what;
    }
}

TEST_F(ArmedFlyers, AOneCellFlyersRangeIsTheSameOnEverySide) {
    struct Case {
        int targetX, targetY;
        bool inRange;  // six cells from (10, 7)
    };
    // Each side is tried at 6 and at 7 cells: columns 4 and 3, 16 and 17, rows 1 and 0, 13 and 14.
    for (const auto [tx, ty, inRange] : std::to_array<Case>({
             {4, 7, true},
             {3, 7, false},
             {16, 7, true},
             {17, 7, false},
             {10, 1, true},
             {10, 0, false},
             {10, 13, true},
             {10, 14, false},
         })) {
        Fresh();
        const int flyer = MakeFlyer(KIND_ROCKETFLYER, 0, 10, 7, 1);
        SetOrderAttackObject(flyer, Dummy(tx, ty, 2), SRC_COMMAND);
        // One frame is enough, as the first tick of the attack already chooses between aiming and
        // flying.
        Frame();
        // In range it aims where it is; otherwise it sets off.
        EXPECT_EQ(At(flyer).step == 45, inRange) << tx << "," << ty;
        EXPECT_EQ(At(flyer).step == 10, !inRange) << tx << "," << ty;
    }
}

// --- the nuclear bomber ---------------------------------------------------------------------

TEST_F(ArmedFlyers, ANuclearBomberIsReadyAtItsTwoThousandAndSecondIdleTickAndKeepsItsChargeWhileBusy) {
    const int bomber = MakeFlyer(KIND_NUCLEARBOMBER, 0, 5, 5, 1);
    auto& b = As<NuclearBomber>(bomber);
    Frames(1000);
    EXPECT_EQ(b.charge, 1000);
    // A launch order is dropped while it is not ready.
    SetOrderNuclear(bomber, 12, 5, SRC_COMMAND);
    Frame();
    EXPECT_EQ(b.action, ACTION_IDLE);
    EXPECT_EQ(b.order, 0);
    // The frame that dropped the order was still an idle one, so it charged: 1000 + 1.
    EXPECT_EQ(b.charge, 1001);
    // Flying about it charges nothing and keeps what it has.
    SetOrderMove(bomber, 12, 5, SRC_COMMAND);
    // The column is part of the condition because the action can still be idle right after the
    // order is given, which would end the loop before the flight.
    FramesUntil([&] { return b.action == ACTION_IDLE && b.x == 12; }, 400);
    EXPECT_EQ(b.charge, 1001);
    Frames(1000);
    EXPECT_EQ(b.charge, 2001);
    EXPECT_EQ(b.IsLaunchReady(), 0);
    Frame();
    // The idle ticks add up to 1000 + 1 + 1000 + 1 = 2002; the last one sets the readiness and
    // leaves the charge at 2001.
    EXPECT_EQ(b.IsLaunchReady(), 1);
    EXPECT_EQ(b.charge, 2001);
}

TEST_F(ArmedFlyers, ALaunchAtAnEnemySeventeenCellsAwayTurnsWaitsFiveTicksAndSendsOneMissile) {
    UseLandMap(30, 15);
    const int bomber = MakeFlyer(KIND_NUCLEARBOMBER, 0, 2, 7, 1);
    const int target = Dummy(19, 7, 2);
    auto& b = As<NuclearBomber>(bomber);
    At(bomber).MakeReady();
    EXPECT_EQ(b.charge, 0);  // ready, but the bar shows no charge
    SetOrderNuclear(bomber, 19, 7, SRC_COMMAND);
    int aimed = 0;  // the frame after which it was through turning
    std::vector<Shot> missiles;
    int32_t readyThen = -1, chargeThen = -1;
    // Stepped here and not through Watch, because readiness and charge must be read in the very
    // frame the missile appears; by frame 60 the bomber is charging again.
    for (int f = 1; f <= 60; ++f) {
        const Slots before = UsedSlots();
        Frame();
        // Keeps the first frame that ends on step 50; later frames on the same step must not move
        // it.
        if (aimed == 0 && b.step == 50) aimed = f;
        for (const _Projectile* p : NewSince(before)) {
            missiles.push_back({f, p->targetX, p->targetY, p->mode, 0});
            readyThen = b.launchReady;
            chargeThen = b.charge;
        }
    }
    ASSERT_EQ(missiles.size(), 1u);
    EXPECT_EQ(missiles[0].mode, PROJECTILE_CLIMBING);
    // With the turn done after frame 16, the missile appears in frame 21.
    EXPECT_EQ(missiles[0].frame - aimed, 5);
    // From south to east, two steps of 2 pictures, 3 ticks a picture.
    EXPECT_EQ(aimed, 1 + 4 * 3 + 3);
    EXPECT_EQ(b.facing, FACING_EAST);
    EXPECT_EQ((std::pair{b.x, b.y}), (std::pair{2, 7}));
    const int32_t dx = missiles[0].targetX - (19 * 32 + 16), dy = missiles[0].targetY - (7 * 32 + 16);
    EXPECT_TRUE(dx > -8 && dx <= 8 && dy > -8 && dy <= 8) << dx << "," << dy;
    EXPECT_EQ(readyThen, 0);
    EXPECT_EQ(chargeThen, 0);
    // Idle again, it charges anew.
    EXPECT_EQ(b.action, ACTION_IDLE);
    EXPECT_GT(b.charge, 0);
    // The damage is read only once no projectile is left, as the missile may still be flying when
    // the 60 frames end.
    FramesUntil([] { return CountProjectiles() == 0; }, 400);
    EXPECT_GT(Lost(target), 0);
}

TEST_F(ArmedFlyers, ALaunchOntoACellWithNoObjectEndsAtOnce) {
    const int bomber = MakeFlyer(KIND_NUCLEARBOMBER, 0, 5, 5, 1);
    At(bomber).MakeReady();
    SetOrderNuclear(bomber, 9, 5, SRC_COMMAND);
    const std::vector<Shot> shots = Watch(30);
    EXPECT_TRUE(shots.empty());
    EXPECT_EQ(At(bomber).action, ACTION_IDLE);
    // An order that ends without a missile does not spend the readiness, unlike the launch in the
    // test above.
    EXPECT_EQ(At(bomber).IsLaunchReady(), 1);
    EXPECT_EQ((std::pair{At(bomber).x, At(bomber).y}), (std::pair{5, 5}));
}

TEST_F(ArmedFlyers, AComputersReadyNuclearBomberTurnsAnOrdinaryAttackIntoALaunchUnlessAScriptDrivesIt) {
    struct Case {
        const char* what;
        int controller;
        int32_t scripted;
        bool ready;
        bool launches;
    };
    for (const Case& c : {
             Case{"computer, ready", PT_COM, 0, true, true},
             Case{"computer, driven by a script", PT_COM, 1, true, false},
             Case{"a person's", PT_HUMAN, 0, true, false},
             Case{"computer, not ready", PT_COM, 0, false, false},
         }) {
        Fresh();
        // Has to follow Fresh, which makes every player human again.
        Stage.players[2].controller = c.controller;
        const int bomber = MakeFlyer(KIND_NUCLEARBOMBER, 0, 5, 7, 2);
        At(bomber).scripted = c.scripted;
        if (c.ready) At(bomber).MakeReady();
        At(bomber).reloadCount = At(bomber).reloadTime;  // the rockets are ready too
        Dummy(9, 7, 1);
        SetOrderAttack(bomber, 9, 7, SRC_COMMAND);
        int missiles = 0, rockets = 0;
        // A climbing projectile counts as a missile, any other as a rocket.
        for (const Shot& s : Watch(120)) (s.mode == PROJECTILE_CLIMBING ? missiles : rockets) += 1;
        EXPECT_EQ(missiles, c.launches ? 1 : 0) << c.what;
        EXPECT_EQ(rockets > 0, !c.launches) << c.what;
        // A launch spends the readiness and a rocket attack keeps it. The bomber that starts
        // without it cannot gain it here, as 120 frames are far fewer than the 2002 idle ticks
        // needed.
        EXPECT_EQ(At(bomber).IsLaunchReady() == 1, c.ready && !c.launches) << c.what;
    }
}

TEST_F(ArmedFlyers, AComputersAirMakerMakesFlyersUpToItsQuota) {
    Stage.players[2].controller = PT_COM;
    Stage.players[2].quota[KIND_BOMBER] = 1;
    const int maker = Make(KIND_AIRMAKER, 1, 10, 10, 2);
    Money(2) = 100000;
    // 211 x 1000 adds nothing modulo 211 but keeps the unsigned subtraction from wrapping below
    // zero. With frame 10 and id 1 FrameRandom becomes 204, and (10 + 204 + 1) % 211 = 4.
    auto drawBomber = [&] {
        // The draw is (frame + FrameRandom + id) % 211; 4 names the bomber.
        FrameRandom = static_cast<int32_t>((211u * 1000u + 4u - World.frame - static_cast<uint32_t>(maker)) % 211u);
    };
    for (int f = 0; f < 700 && Stage.players[2].count[KIND_BOMBER] == 0; ++f) {
        // Set anew before each frame, because the counter has moved on and the old FrameRandom
        // would give another draw.
        drawBomber();
        Frame();
    }
    ASSERT_EQ(Stage.players[2].count[KIND_BOMBER], 1);
    const int bomber = At(maker).madeId;
    ASSERT_NE(CharInUse(bomber), nullptr);
    EXPECT_EQ(At(bomber).kind, KIND_BOMBER);
    EXPECT_EQ(At(bomber).layer, LAYER_AIR);
    // The price of 1700 has been taken once, so no second bomber is paid for.
    EXPECT_EQ(Money(2), 100000 - 1700);
    // The quota is met: the same draw orders nothing more.
    for (int f = 0; f < 20; ++f) {
        drawBomber();
        Frame();
        // Checked after each of the 20 frames and not just at the end, so that an order begun in
        // any of them shows.
        EXPECT_EQ(At(maker).action, ACTION_IDLE);
    }
}

}  // namespace
