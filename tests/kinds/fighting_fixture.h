#pragma once
// The fixture of the fighting tests: the economy fixture's all-land map and
// players, with the frames run through the world frame itself, so that
// projectiles fly and effects play after the objects have acted, and the
// projectile and crater pools empty at both ends.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <stdexcept>

#include "kinds/shots/craters.h"
#include "kinds/shots/projectiles.h"
#include "platform/sound.h"
#include "tests/kinds/economy_fixture.h"
#include "tests/support/test_kinds.h"
#include "world/game/world_frame.h"
#include "world/map/map_layers.h"
#include "world/objects/char_factory.h"
#include "world/objects/char_table.h"
#include "world/objects/unit.h"
#include "world/record/world.h"

namespace fighting {

class FightFixture : public economy::EconomyFixture {
  protected:
    void SetUp() override {
        EconomyFixture::SetUp();
        DeleteAllProjectiles();
        CraterPool.used.fill(0);
    }
    void TearDown() override {
        DeleteAllProjectiles();
        CraterPool.used.fill(0);
        EconomyFixture::TearDown();
    }
    void Fresh() {
        TearDown();
        SetUp();
    }

    // One frame of the world: the objects act, the projectiles move, the
    // effects play; then the frame counter and the search budget move on.
    static void Frame() {
        RunWorldFrame();
        ++World.frame;
        World.pathCount = 0;
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    template <typename Done>
    static int FramesUntil(Done done, int limit) {
        int frames = 0;
        while (!done() && frames < limit) {
            Frame();
            ++frames;
        }
        return frames;
    }

    // An all-land map of w x h cells in one zone, in place of the small one.
    static void UseLandMap(int w, int h) {
        testing_support::UseBlankMap(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                SetCellLand(x, y);
                SetCellBlock(0, x, y);
            }
        Stage.moveBlocks[0].SetBlockNumber(1);
        Stage.moveBlocks[0].AddSubBlock(0, 0, w - 1, h - 1);
        for (int p = 0; p < PlayerCount; ++p) {
            _Player& player = Stage.players[p];
            player.ownBit = 1 << p;
            player.allyMask = player.ownBit;
            player.controller = PT_HUMAN;
            player.techCap = 8;
            World.populationLimit[p] = 600;
        }
        World.localPlayer = 1;
    }

    // A unit made and placed on its cell at once, as its first tick would.
    static int Place(int kind, int nation, int x, int y, int owner) {
        const int id = Make(kind, nation, x, y, owner);
        if (auto* unit = dynamic_cast<_Unit*>(CharEntry(id))) unit->MarkOccupancy();
        return id;
    }
    // A target that takes hits unchanged: no armour, and enough hit points.
    static int Dummy(int x, int y, int owner, int32_t hp = 100000) {
        const int id = Place(KIND_FARMER, 0, x, y, owner);
        _Char& d = At(id);
        d.maxHp = hp;
        d.hp = hp;
        d.armour = 0;
        d.maxArmour = 0;
        return id;
    }
    // A flyer over a cell, for the air hits: no armour.
    static int Flyer(int x, int y, int owner) {
        const int id = testing_support::MakeTestChar(KIND_ROCKETFLYER, x, y, owner, CF_FLYING | CF_UNIT);
        _Char& f = At(id);
        f.layer = LAYER_AIR;
        f.maxHp = 100000;
        f.hp = 100000;
        SetAirChar(id, x, y);
        return id;
    }
    static int32_t Lost(int id) { return 100000 - At(id).hp; }

    static _Projectile* InSlot(int slot) { return ProjectilePool.projectile[slot].get(); }
    // The projectile of the lowest used slot.
    static _Projectile& First() {
        for (int slot = 1; slot < ProjectileSlotCount; ++slot)
            if (ProjectilePool.used[slot] != 0) return *ProjectilePool.projectile[slot];
        throw std::runtime_error("no projectile");
    }
    static int Craters() {
        int n = 0;
        for (int slot = 1; slot < CraterSlotCount; ++slot) n += CraterPool.used[slot] != 0;
        return n;
    }
    // Whether the sound was asked for since the queue was last emptied.
    static bool Asked(int32_t event) {
        for (int i = 0; i < SoundRequests.count && i < static_cast<int>(SoundRequests.items.size()); ++i)
            if (SoundRequests.items[i].event == event) return true;
        return false;
    }
};

}  // namespace fighting
