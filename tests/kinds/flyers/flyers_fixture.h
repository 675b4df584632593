#pragma once
// The fixture of the flyer tests: the fighting fixture's all-land map with
// the flyers' sprite sets standing in at the demo data's sizes (their frame
// size is part of the attack aim and of where the picture stands), the view
// at the map's corner, no computer player thinking, and riders put aboard
// as boarding leaves them.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "kinds/flyers/flyers.h"
#include "kinds/shots/projectiles.h"
#include "platform/sprite_set.h"
#include "tests/kinds/fighting_fixture.h"
#include "tests/support/fixtures.h"
#include "world/ai/com_player.h"
#include "world/record/screen_layout.h"
#include "world/record/world.h"

namespace flyers {

// Each picture of a flyer set is one colour: its frame + this.
constexpr int FlyerColour = 100;
constexpr int MissileColour = 150;
constexpr int FlyerSide = 64;
constexpr int MissileSide = 48;
constexpr std::array<int, 4> FlyerSets{SPR_FLY1, SPR_FLY2, SPR_FLY3, SPR_ADVBOMB};

class FlyerFixture : public fighting::FightFixture {
  protected:
    void SetUp() override {
        FightFixture::SetUp();
        ClearComPlayers();
        for (const int set : FlyerSets)
            testing_support::MakeSolidSpriteSet(set, FlyerSide, FlyerSide, 0, 41, FlyerColour);
        testing_support::MakeSolidSpriteSet(SPR_MISSILE1, MissileSide, MissileSide, 0, 17, MissileColour);
        World.viewX = 0;
        World.viewY = 0;
        ViewPixelX = 0;
        ViewPixelY = 0;
    }
    void TearDown() override {
        for (const int set : FlyerSets) SpriteSets[set] = SpriteSet{};
        SpriteSets[SPR_MISSILE1] = SpriteSet{};
        ClearComPlayers();
        FightFixture::TearDown();
    }

    static _Flyer& Fly(int id) { return As<_Flyer>(id); }

    // A flyer made through the factory and marked over its cells at once,
    // as its first tick would.
    static int MakeFlyer(int kind, int nation, int x, int y, int owner) {
        const int id = Make(kind, nation, x, y, owner);
        if (id != 0) Fly(id).MarkFootprint();
        return id;
    }

    // Frames until the transport stands on the ground; the frames run.
    static int UntilLanded(int id, int limit = 200) {
        return FramesUntil([id] { return Fly(id).landed == 1; }, limit);
    }

    // A footman of `owner` put into the carrier as boarding leaves a rider:
    // off the map, riding, taking no orders.
    static int Aboard(int carrier, int owner, int32_t hp = 350) {
        const int id = Make(KIND_FOOTMAN, 0, At(carrier).x, At(carrier).y, owner);
        _Char& rider = At(id);
        rider.hp = hp;
        rider.SetOnMap(0);
        rider.busy = 1;
        rider.action = ACTION_BOARD;
        rider.step = 130;
        rider.targetId = carrier;
        At(carrier).AddPassenger(id, 0);
        return id;
    }

    // The projectiles that appeared since `before` was taken.
    using Slots = std::array<int32_t, ProjectileSlotCount>;
    static Slots UsedSlots() { return ProjectilePool.used; }
    static std::vector<_Projectile*> NewSince(const Slots& before) {
        std::vector<_Projectile*> made;
        for (int slot = 1; slot < ProjectileSlotCount; ++slot)
            if (ProjectilePool.used[slot] != 0 && before[slot] == 0) made.push_back(InSlot(slot));
        return made;
    }
};

}  // namespace flyers
