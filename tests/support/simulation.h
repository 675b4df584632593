#pragma once
// A headless battle for tests and benchmarks: a demo map loaded the way a
// skirmish starts it, two enemy players, 1 and 2, test units placed for each,
// and logic frames run on a fake clock with no display. After each frame the
// logic digest can be read and the invariants checked.
#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/game_frame.h"
#include "os/clock.h"
#include "os/message_box.h"
#include "platform/sound.h"
#include "platform/sprite_set.h"
#include "tests/support/map_preview.h"
#include "tests/support/test_fighter.h"
#include "world/ai/com_player.h"
#include "world/game/logic_digest.h"
#include "world/game/world_frame.h"
#include "world/map/map_layers.h"
#include "world/objects/char.h"
#include "world/objects/char_table.h"
#include "world/objects/orders.h"
#include "world/record/frame_input.h"
#include "world/record/game_options.h"
#include "world/record/random.h"
#include "world/record/screen_layout.h"
#include "world/record/stage.h"
#include "world/record/world.h"
#include "world/script/frame_events.h"

namespace sim {

struct Cell {
    int x;
    int y;
};

class Battle {
  public:
    // Loads `mapFile` of the custom map folder of `dataDir`.
    Battle(const std::string& dataDir, const std::string& mapFile) {
        loaded_ = map_preview::LoadMap(dataDir, mapFile);
        for (int player : {1, 2}) {
            _Player& p = Stage.players[player];
            p.ownBit = 1 << player;
            p.allyMask = p.ownBit;
            p.controller = PT_HUMAN;
            ComPlayers[player].Init(0, player);  // no computer thinks for a human
        }
        World.localPlayer = 1;
        // Away from the screen edges, so the view does not scroll.
        EventMouseX = 300;
        EventMouseY = 200;
    }
    ~Battle() {
        FreeAllChars();
        DeleteAllDecos();
        FreeFieldSprites();  // the next battle loads its terrain sheets again
    }
    Battle(const Battle&) = delete;
    Battle& operator=(const Battle&) = delete;

    bool Loaded() const { return loaded_; }
    const os::MessageRecorder& Boxes() const { return boxes_; }

    // Start point `n` (1-8) of the map.
    Cell Start(int n) const { return {Stage.starts[n].x, Stage.starts[n].y}; }

    // Up to `count` free land cells of the zone of `centre`, nearest first
    // (ring by ring, each ring row by row), none next to water or blocked
    // ground, so that units placed there can all move.
    std::vector<Cell> FreeCellsAround(Cell centre, int count) const {
        std::vector<Cell> cells;
        const int zone = GetCellBlock(centre.x, centre.y);
        for (int r = 0; r <= MapMaxSide && static_cast<int>(cells.size()) < count; ++r)
            for (int y = centre.y - r; y <= centre.y + r; ++y)
                for (int x = centre.x - r; x <= centre.x + r; ++x) {
                    if (std::max(std::abs(x - centre.x), std::abs(y - centre.y)) != r) continue;
                    if (static_cast<int>(cells.size()) < count && IsFreeLand(x, y, zone)) cells.push_back({x, y});
                }
        return cells;
    }

    // `perSide` fighters of players 1 and 2 round start points 1 and 2, each
    // side sent to the other's start: two in three attack the point, the
    // rest only walk there and fight what they meet. The second side
    // shoots from further off. The sides are made in turns, so neither
    // acts first in every frame. The number of fighters made.
    int MarchArmies(int perSide) const {
        const std::vector<Cell> cells[2] = {FreeCellsAround(Start(1), perSide), FreeCellsAround(Start(2), perSide)};
        int made = 0;
        for (int i = 0; i < perSide; ++i)
            for (int side = 0; side < 2; ++side) {
                if (i >= static_cast<int>(cells[side].size())) continue;
                testing_support::FighterStats stats;
                stats.range = 1 + side;
                stats.sight = 6;
                const int id = testing_support::MakeTestFighter(cells[side][i].x, cells[side][i].y, side + 1, stats);
                if (id == 0) continue;
                ++made;
                const Cell target = Start(2 - side);
                if (i % 3 == 0) {
                    SetOrderMove(id, target.x, target.y, SRC_COMMAND);
                } else {
                    SetOrderAttack(id, target.x, target.y, SRC_COMMAND);
                }
            }
        return made;
    }

    // One logic frame, due at once, and what the frame's last phase does
    // that logic relies on: the day clock moves on and the path searches'
    // budget starts again. The clock then moves a period on.
    void RunFrame() {
        constexpr uint32_t Period = 35;
        FrameMark = clock_.Now() - Period;
        GameLogic();
        RunFrameEvents();
        World.SetPathCount(0);
        clock_.Advance(Period);
    }

    // A whole frame as the game plays it on a machine with a screen: the
    // logic, the world drawn, the overlay drawn and presented, and the sound
    // requests played from the view's centre. Needs a display.
    void RunDrawnFrame() {
        constexpr uint32_t Period = 35;
        FrameMark = clock_.Now() - Period;
        GameLogic();
        GameDraw();
        Game();
        PlaySoundEvents(SoundContext{static_cast<int32_t>(World.frame), FrameRandom, World.viewX + ViewWidth / 2,
                                     World.viewY + ViewHeight / 2});
        clock_.Advance(Period);
    }

    static uint64_t Digest() { return ComputeLogicDigest(); }

    // What is wrong with the state after a frame; empty when all holds:
    // every object in use is listed once in the update order and nothing
    // else is; the census counts exactly the objects there are; and every
    // standing unit is alone on its cell, on ground it may stand on.
    static std::string CheckInvariants() {
        std::set<int> listed;
        for (int16_t id : World.updateOrder) {
            if (id == 0) continue;
            if (!listed.insert(id).second) return "id " + std::to_string(id) + " is listed twice";
            if (CharInUse(id) == nullptr) return "id " + std::to_string(id) + " is listed but not in use";
        }
        std::vector<int32_t> population(PlayerCount, 0);
        std::vector<std::vector<int32_t>> perKind(PlayerCount, std::vector<int32_t>(KindSlots, 0));
        for (int id = 1; id < CharCapacity; ++id) {
            const _Char* object = CharInUse(id);
            if (object == nullptr) continue;
            if (!listed.count(id)) return "id " + std::to_string(id) + " is in use but not listed";
            // Loot crates are no one's: they stay out of the census.
            if (object->kind != KIND_TREASURE && object->owner >= 0 && object->owner < PlayerCount) {
                ++population[object->owner];
                if (object->kind >= 0 && object->kind < KindSlots) ++perKind[object->owner][object->kind];
            }
            if (const std::string wrong = CheckStanding(*object); !wrong.empty()) return wrong;
        }
        for (int p = 0; p < PlayerCount; ++p) {
            if (World.population[p] != population[p])
                return "player " + std::to_string(p) + " counts " + std::to_string(World.population[p]) +
                       " objects, has " + std::to_string(population[p]);
            for (int k = 0; k < KindSlots; ++k)
                if (Stage.players[p].count[k] != perKind[p][k])
                    return "player " + std::to_string(p) + " kind " + std::to_string(k) + " is miscounted";
        }
        return {};
    }

    // Live objects of a player.
    static int LiveCount(int player) {
        int n = 0;
        for (int id = 1; id < CharCapacity; ++id)
            if (const _Char* object = CharAt(id); object != nullptr && object->owner == player) ++n;
        return n;
    }

  private:
    static bool IsFreeLand(int x, int y, int zone) {
        if (!IsOnMap(x, y) || GetCellBlock(x, y) != zone || GetGroundChar(x, y) != 0) return false;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (TestCellAttr(x + dx, y + dy, GroundMoveMask) != 0) return false;
        return true;
    }

    static std::string CheckStanding(const _Char& object) {
        if (object.onMap != 1 || object.hp <= 0 || object.layer != LAYER_GROUND) return {};
        if (object.action == ACTION_DIE || object.action == ACTION_REMOVE) return {};
        const std::string who =
            "unit " + std::to_string(object.id) + " at " + std::to_string(object.x) + "," + std::to_string(object.y);
        // A mine lies on the mine layer, under whatever stands on its cell.
        if (object.kind == KIND_MINE)
            return GetMineChar(object.x, object.y) == object.id ? "" : who + " is not on the mine layer of its cell";
        if (const int holder = GetGroundChar(object.x, object.y); holder != object.id) {
            // A torpedo sets out from its ship's cell, which stays the ship's.
            const _Char* ship = CharInUse(holder);
            if (object.kind != KIND_TORPEDO || ship == nullptr || ship->HasFlag(CF_SHIP) == 0)
                return who + " is not marked on its cell";
        }
        if (TestCellAttr(object.x, object.y, ATTR_BLOCKED | ATTR_WATER | ATTR_WATER2) != 0)
            return who + " stands on blocked ground";
        return {};
    }

    os::FakeClock clock_{1'000'000};
    os::MessageRecorder boxes_;
    bool loaded_ = false;
};

}  // namespace sim
