/*
 * Plays short fights and building scenes frame by frame and compares what the shared globals hold
 * afterwards: objects, projectiles, effects, stage values and the minimap flag. A test places
 * buildings and targets, gives an order, lets frames run and then reads damage, actions or pool
 * slots. The helpers turn the pools into simple lists and counts by polling them after a frame.
 * Since all of this state outlives a loop turn, every table case starts with Fresh() before it
 * places anything.
 */
#include "kinds/buildings/towers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "kinds/shots/effects.h"
#include "kinds/shots/projectile_kinds.h"
#include "tests/kinds/fighting_fixture.h"
#include "world/map/map_layers.h"
#include "world/objects/char_table.h"
#include "world/objects/order_codes.h"
#include "world/objects/orders.h"
#include "world/record/random.h"
#include "world/record/stage.h"
#include "world/record/world.h"

namespace {

class Towers : public fighting::FightFixture {
  protected:
    // The frames, counted from 0, on which a shot left: a projectile has
    // made its first move.
    static std::vector<int> ShotFrames(int frames) {
        std::vector<int> shots;
        for (int t = 0; t < frames; ++t) {
            Frame();
            // The pools are polled once after every frame, so a shot is counted in the one frame
            // in which its pathPos is 1. Two shots leaving in the same frame give t twice, which
            // Gaps would show as 0.
            for (int slot = 1; slot < ProjectileSlotCount; ++slot)
                if (InSlot(slot) != nullptr && InSlot(slot)->pathPos == 1) shots.push_back(t);
        }
        return shots;
    }
    // Frames {10, 54, 98} give {44, 44}. With fewer than two frames the result is empty, and a
    // loop over it would check nothing, so callers must first make sure of enough shots.
    static std::vector<int> Gaps(const std::vector<int>& frames) {
        std::vector<int> gaps;
        for (size_t i = 1; i < frames.size(); ++i) gaps.push_back(frames[i] - frames[i - 1]);
        return gaps;
    }
    static std::vector<int32_t> ShownButtons(int id) {
        const _Char& b = At(id);
        // The clamp keeps the copy inside the button array even if the count is negative or too
        // large; a bad count then shows up as a wrong menu and not as a read past the array.
        return std::vector<int32_t>(b.buttons, b.buttons + std::clamp(b.buttonCount, 0, CharButtonSlots));
    }
    static int EffectsOf(EffectKind kind) {
        int n = 0;
        // The used flag is tested first, so the effect pointer of a free slot is not followed. The
        // comparison adds 1 or 0 to the count.
        for (int slot = 1; slot < EffectSlotCount; ++slot)
            n += EffectPool.used[slot] != 0 && EffectPool.effect[slot]->kind == kind;
        return n;
    }
};

TEST_F(Towers, ATowerFiresWheneverItsDoubleSpeedReloadMeetsItsFireStep) {
    struct Case {
        int kind;
        int nation;
        int gap;
    };
    for (const Case c : {Case{KIND_GUARDTOWER, 0, 44}, Case{KIND_GUARDTOWER, 1, 40}, Case{KIND_CANNONTOWER, 0, 100},
                         Case{KIND_CANNONTOWER, 1, 100}}) {
        Fresh();
        const int tower = Make(c.kind, c.nation, 10, 7, 1);
        const int target = Dummy(14, 7, 2);
        SetOrderAttackObject(tower, target, SRC_COMMAND);
        // Five shots span four gaps, 400 frames at the cannon tower's 100, so the first shot may
        // leave as late as frame 219 and the count below is still met.
        const std::vector<int> shots = ShotFrames(620);
        ASSERT_GE(shots.size(), 5u) << c.kind;
        for (const int gap : Gaps(shots)) EXPECT_EQ(gap, c.gap) << c.kind << "/" << c.nation;
        EXPECT_GT(Lost(target), 0) << c.kind;
        EXPECT_EQ(At(tower).action, ACTION_ATTACK);
    }
}

TEST_F(Towers, ATowerNeverFiresAtItsOwnSide) {
    // An attack on an own unit is never taken up.
    const int tower = Make(KIND_GUARDTOWER, 0, 10, 7, 1);
    const int own = Dummy(13, 7, 1);
    SetOrderAttackObject(tower, own, SRC_COMMAND);
    Frames(200);
    EXPECT_EQ(Lost(own), 0);
    EXPECT_EQ(CountProjectiles(), 0);
    EXPECT_EQ(At(tower).action, ACTION_IDLE);

    // A target that changes to the tower's side is let go.
    const int enemy = Dummy(13, 9, 2);
    SetOrderAttackObject(tower, enemy, SRC_COMMAND);
    // Stops at the first damage. The check after it is needed because a tower that had never fired
    // would also pass the comparison further down.
    FramesUntil([&] { return Lost(enemy) > 0; }, 200);
    ASSERT_GT(Lost(enemy), 0);
    At(enemy).owner = 1;
    // Read after the change of owner but before another frame, so any damage done from here on
    // counts against the tower. The 200 frames that follow would hold four more reloads of 44.
    const int32_t hit = Lost(enemy);
    Frames(200);
    EXPECT_EQ(Lost(enemy), hit);
    EXPECT_EQ(At(tower).action, ACTION_IDLE);
}

TEST_F(Towers, ASiteNeverFires) {
    struct Case {
        const char* what;
        int percent;
        int32_t money;
    };
    for (const Case c : {Case{"being built", 0, 100000}, Case{"not begun for want of money", 0, 0}}) {
        Fresh();
        Money(1) = c.money;
        const int tower = Make(KIND_GUARDTOWER, 0, 10, 7, 1, c.percent);
        At(tower).hp = 400;  // standing, whatever its progress
        const int target = Dummy(13, 7, 2);
        SetOrderAttackObject(tower, target, SRC_COMMAND);
        Frames(150);
        // Shows that the tower was still a site after all 150 frames; had it been completed on the
        // way, the two checks below would say nothing about sites.
        EXPECT_LT(At(tower).buildPercent, 100) << c.what;
        EXPECT_EQ(Lost(target), 0) << c.what;
        EXPECT_EQ(CountProjectiles(), 0) << c.what;
    }
}

TEST_F(Towers, ATowerReachesOneCellFurtherWestAndNorthThanEastAndSouth) {
    // The tower covers columns 14 and 15. A target at x 7 is 7 cells from column 14 and is hit;
    // one at x 23 is 8 cells from column 15 and is not, while x 22 is 7 and is. Rows work the same
    // way.
    struct Case {
        int x;
        int y;
        bool fires;
    };
    // Range 7 round the anchor (15, 15); the search starts from the
    // footprint cell nearest the target.
    for (const Case c : {Case{7, 15, true}, Case{23, 15, false}, Case{22, 15, true}, Case{15, 7, true},
                         Case{15, 23, false}, Case{15, 22, true}}) {
        Fresh();
        // The map must hold the farthest targets, at 23, with the tower far enough from the edges
        // to have targets on all four sides.
        UseLandMap(30, 30);
        const int tower = Make(KIND_GUARDTOWER, 0, 15, 15, 1);
        const int target = Dummy(c.x, c.y, 2);
        SetOrderAttackObject(tower, target, SRC_COMMAND);
        Frames(90);
        EXPECT_EQ(Lost(target) > 0, c.fires) << c.x << "," << c.y;
    }
}

TEST_F(Towers, ACannonTowerScattersWiderFromFiveCellsOnAndNeverAimsAtFlyers) {
    struct Case {
        int targetX;
        int low;
        int high;
    };
    for (const Case c : {Case{14, -3, 4}, Case{15, -7, 8}}) {  // 4 and 5 cells east
        Fresh();
        const int tower = Make(KIND_CANNONTOWER, 0, 10, 7, 1);
        const int target = Dummy(c.targetX, 7, 2);
        SetOrderAttackObject(tower, target, SRC_COMMAND);
        int shots = 0;
        for (int t = 0; t < 2000; ++t) {
            Frame();
            for (int slot = 1; slot < ProjectileSlotCount; ++slot) {
                // The cast gives null both for an empty slot and for a projectile of another kind,
                // so one test skips both.
                const auto* ball = dynamic_cast<const CannonBall*>(InSlot(slot));
                if (ball == nullptr || ball->pathPos != 1) continue;  // just fired
                ++shots;
                // Offsets are in pixels from the centre of the target's cell. For column 14 the
                // centre is 14 * 32 + 16 = 464, so at four cells the ball may aim at 461 to 468.
                // The bounds are uneven, with one more pixel on the high side.
                const int dx = ball->targetX - (c.targetX * 32 + 16), dy = ball->targetY - (7 * 32 + 16);
                EXPECT_TRUE(dx >= c.low && dx <= c.high) << dx;
                EXPECT_TRUE(dy >= c.low && dy <= c.high) << dy;
            }
        }
        // Nineteen shots at a gap of 100 span 1800 of the 2000 frames, which leaves room for the
        // time before the first one. It also shows that the bounds were tried on many draws.
        EXPECT_GE(shots, 19) << c.targetX;
    }
    Fresh();
    const int tower = Make(KIND_CANNONTOWER, 1, 10, 7, 1);
    const int flyer = Flyer(12, 7, 2);
    SetOrderAttackObject(tower, flyer, SRC_COMMAND);
    Frames(300);
    EXPECT_EQ(Lost(flyer), 0);
    EXPECT_EQ(At(tower).action, ACTION_IDLE);
}

TEST_F(Towers, TheSecondNationsGuardTowerPuffsOneCellTowardItsFacing) {
    const int tower = Make(KIND_GUARDTOWER, 1, 10, 7, 1);
    const int target = Dummy(14, 3, 2);  // north-east
    SetOrderAttackObject(tower, target, SRC_COMMAND);
    bool puffed = false;
    for (int t = 0; t < 100 && !puffed; ++t) {
        // With the pool emptied before each frame, any smoke found was made in that frame and has
        // not yet had a later frame in which to move.
        DeleteAllEffects();
        Frame();
        for (int slot = 1; slot < EffectSlotCount; ++slot)
            if (EffectPool.used[slot] != 0 && EffectPool.effect[slot]->kind == EffectKind::Smoke) {
                puffed = true;
                // One cell north-east of the anchor (10, 7) is (11, 6): x is 352, and y is 192
                // less 16, so 176.
                EXPECT_EQ(EffectPool.effect[slot]->x, 11 * 32);
                EXPECT_EQ(EffectPool.effect[slot]->y, 6 * 32 - 16);
            }
    }
    EXPECT_TRUE(puffed);
    EXPECT_EQ(At(tower).facing, FACING_NORTHEAST);
}

TEST_F(Towers, AFireHouseKeepsOneChimneySmokeAndTurnsOnItsLocalOwnersMinimap) {
    struct Case {
        const char* what;
        int nation;
        int owner;
        int percent;
        bool minimap;
        int smokes;
    };
    Money(1) = 0;
    for (const Case c : {Case{"local, complete", 0, 1, 100, true, 1}, Case{"second nation", 1, 1, 100, true, 1},
                         Case{"someone else's", 0, 2, 100, false, 1}, Case{"a site", 0, 1, 40, false, 0}}) {
        Fresh();
        const int house = Make(KIND_FIREHOUSE, c.nation, 10, 7, c.owner, c.percent);
        // Checked after every frame, so neither a second smoke beside the first nor a frame
        // without one goes unnoticed.
        for (int t = 0; t < 300; ++t) {
            Frame();
            ASSERT_EQ(World.miniMapOk == 1, c.minimap) << c.what << " " << t;
            ASSERT_EQ(EffectsOf(EffectKind::FireHouseSmoke), c.smokes) << c.what << " " << t;
        }
        if (c.smokes == 0) continue;
        // A cast to a reference throws if the object is not a FireHouse, so no null check is
        // needed.
        const int slot = dynamic_cast<FireHouse&>(At(house)).smokeSlot;
        ASSERT_TRUE(EffectPool.used[slot] != 0) << c.what;
        const _Effect& smoke = *EffectPool.effect[slot];
        EXPECT_EQ(smoke.kind, EffectKind::FireHouseSmoke) << c.what;
        // The anchor's cell begins at (320, 224). The second nation's smoke sits 42 pixels above
        // that; the first nation's is 42 further right and 8 higher.
        EXPECT_EQ(smoke.x, c.nation == 1 ? 320 : 362) << c.what;
        EXPECT_EQ(smoke.y, c.nation == 1 ? 182 : 174) << c.what;
    }
    // Sold, it goes, and with it the minimap from the next frame on.
    Fresh();
    const int house = Make(KIND_FIREHOUSE, 0, 10, 7, 1);
    Frame();
    SetOrderSell(house, SRC_COMMAND);
    FramesUntil([&] { return CharInUse(house) == nullptr; }, 100);
    ASSERT_EQ(CharInUse(house), nullptr);
    Frame();
    EXPECT_EQ(World.miniMapOk, 0);
    Frames(30);
    EXPECT_EQ(EffectsOf(EffectKind::FireHouseSmoke), 0);
}

TEST_F(Towers, AStorehouseAndAFireHouseRaiseTheTechLevelAsFarAsTheCapAllows) {
    struct Case {
        int kind;
        int32_t cap;
        int32_t level;
    };
    for (const Case c : {Case{KIND_STOREHOUSE, 8, 2}, Case{KIND_STOREHOUSE, 1, 0}, Case{KIND_FIREHOUSE, 8, 3},
                         Case{KIND_FIREHOUSE, 2, 0}}) {
        Fresh();
        Stage.players[1].techCap = c.cap;
        // Starting from 0 makes a refusal visible: a level above the cap is not cut down to the
        // cap but left out. A storehouse under cap 1 leaves 0, not 1.
        Stage.players[1].techLevel = 0;
        Make(c.kind, 0, 10, 7, 1);
        Frame();
        EXPECT_EQ(Stage.players[1].techLevel, c.level) << c.kind << " cap " << c.cap;
    }
}

TEST_F(Towers, IdleBuildingsShowTheirMenusAndStandOnTheirCells) {
    struct Case {
        int kind;
        std::vector<int32_t> buttons;
        std::vector<std::pair<int, int>> cells;  // on the ground layer, round the anchor (10, 7)
        bool topRow;                             // the footprint's first row is one of them
        int32_t stepCost;
    };
    for (const Case& c : {
             Case{KIND_GUARDTOWER, {11, 12, 7}, {{9, 7}, {10, 7}}, false, 8},
             Case{KIND_CANNONTOWER, {11, 12, 7}, {{9, 7}, {10, 7}}, false, 11},
             Case{KIND_STOREHOUSE, {11, 12}, {{9, 7}, {11, 8}}, false, 9},
             Case{KIND_FIREHOUSE, {11, 12}, {{9, 7}, {11, 8}}, false, 11},
             Case{KIND_STATIC, {}, {{9, 6}, {10, 7}}, true, 0},
         }) {
        Fresh();
        const int id = Make(c.kind, 0, 10, 7, 1);
        ASSERT_NE(id, 0) << c.kind;
        Frame();
        EXPECT_EQ(ShownButtons(id), c.buttons) << c.kind;
        for (const auto& [x, y] : c.cells) EXPECT_EQ(GetGroundChar(x, y), id) << c.kind << " " << x << "," << y;
        // Compares two truths, so it also fails if a building that should leave its first row free
        // on the ground layer occupies it.
        EXPECT_EQ(GetGroundChar(10, 6) == id, c.topRow) << c.kind;
        EXPECT_EQ(At(id).stepCost, c.stepCost) << c.kind;
    }
}

}  // namespace
