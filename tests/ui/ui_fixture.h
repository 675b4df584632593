/*
 * Builds the state the interface code reads from globals and gives tests short helpers to fill and
 * inspect it. A test places objects with Unit or Building, selects them or gives them buttons,
 * runs the code under test, then reads back the selection and the queued commands as plain
 * vectors. Objects are named by their ids throughout. SetUp and TearDown wrap those of
 * CharFixture.
 */
#pragma once
// A small game for the interface tests: the 20 x 15 blank map explored and
// all of it in view at 640 x 480 (map only, view from pixel 0), player 1
// local, player 2 its enemy, test units in a 32 x 32 picture set, the
// command buttons filled, and a fake clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <vector>

#include "kinds/shots/effects.h"
#include "os/clock.h"
#include "os/message_box.h"
#include "os/window.h"
#include "platform/sprite_set.h"
#include "tests/support/fixtures.h"
#include "tests/support/test_building.h"
#include "tests/support/test_kinds.h"
#include "ui/command_buttons.h"
#include "ui/ui_state.h"
#include "world/game/control_groups.h"
#include "world/map/map_layers.h"
#include "world/objects/char_factory.h"
#include "world/objects/char_table.h"
#include "world/objects/kind_table.h"
#include "world/record/frame_input.h"
#include "world/record/screen_layout.h"
#include "world/record/stage.h"
#include "world/record/world.h"

namespace ui_testing {

using testing_support::MakeSolidSpriteSet;
using testing_support::MakeTestBuilding;
using testing_support::MakeTestChar;
using testing_support::TestCharAt;

// The helpers are static because they work on the global tables; only the clock and the message
// recorder belong to the fixture.
class UiFixture : public testing_support::CharFixture {
  protected:
    void SetUp() override {
        CharFixture::SetUp();
        testing_support::ResetDisplayGlobals();  // 640 x 480
        SetScreenLayout(1);
        ResetUiState();
        InitKindTable();
        InitCommandButtons();
        ClearKindPools();
        MakeSolidSpriteSet(SPR_FOOTMAN, 32, 32, 0, 0, 20);
        for (int p = 1; p <= 2; ++p) {
            // Player 1 gets bit 2 and player 2 bit 4. Each mask holds only the player's own bit,
            // so neither counts the other as an ally.
            Stage.players[p].ownBit = 1 << p;
            Stage.players[p].allyMask = 1 << p;
            Stage.players[p].colour = 150 + p;
        }
        World.localPlayer = 1;
        // Only the local player's fog is cleared.
        std::fill(std::begin(World.FogMap[1]), std::end(World.FogMap[1]), int16_t{0});
        EventLeft = EventRight = 0;
        DragActive = 0;
    }
    void TearDown() override {
        // Held keys outlive a test, and a modifier left down would change what the next test's
        // clicks mean.
        for (uint32_t key : {os::vk::Alt, os::vk::Shift, os::vk::Control}) os::HoldHeadlessKey(key, false);
        SpriteSets[SPR_FOOTMAN] = SpriteSet{};
        ClearKindPools();
        ResetUiState();
        CharFixture::TearDown();
        testing_support::ResetDisplayGlobals();
    }

    // A footman standing on the cell, its picture placed as its tick would.
    static int Unit(int x, int y, int player, int32_t kind = KIND_FOOTMAN) {
        const int id = MakeTestChar(kind, x, y, player, CF_UNIT | CF_CAN_ATTACK);
        _Char& unit = TestCharAt(id);
        unit.spriteSet = SPR_FOOTMAN;
        SetGroundChar(id, x, y);
        // No tick runs here, so the screen position must be worked out by hand once the unit is on
        // its cell.
        unit.CalcScreenPos();
        return id;
    }
    static int Building(int x, int y, int player, int w = 3, int h = 3, int32_t kind = KIND_BARRACK) {
        const int id = MakeTestBuilding(x, y, player, w, h, kind);
        CharEntry(id)->CalcScreenPos();
        return id;
    }
    static void SelectOnly(std::vector<int> ids) {
        // Clears the old selection first. The ids must belong to existing objects, since the
        // entries are used unchecked.
        DeselectAll();
        for (int id : ids) CharEntry(id)->Select(1, 0);
    }
    static std::vector<int> Selected() {
        std::vector<int> ids;
        for (int32_t id : World.Selection)
            if (id != 0) ids.push_back(id);
        // Zero marks an empty place in the selection. Sorting lets tests compare without caring
        // about the order of selecting.
        std::sort(ids.begin(), ids.end());
        return ids;
    }
    // The queued records, oldest first.
    static std::vector<CommandRecord> Queued() {
        // The count is held to the range 0 to 10, so a wrong one fails a comparison and does not
        // read past the queue.
        return {World.CommandQueue, World.CommandQueue + std::clamp(World.commandQueueCount, 0, 10)};
    }
    static std::vector<int> Ids(const CommandRecord& r) { return {r.ids, r.ids + std::clamp<int>(r.count, 0, 20)}; }
    // A unit's buttons.
    static void GiveButtons(int id, std::vector<int> buttons) {
        _Char& object = *CharEntry(id);
        object.buttonCount = static_cast<int32_t>(buttons.size());
        // Buttons past the new count keep their old values. The list must fit the object's array,
        // as nothing limits the copy.
        std::copy(buttons.begin(), buttons.end(), object.buttons);
    }

    os::FakeClock clock{50'000};
    os::MessageRecorder boxes;
};

}  // namespace ui_testing
