#pragma once
// A campaign stage played headless from its stage start through the runner,
// the invariants of the battles checked after every frame and every box looked at: the
// only ones allowed are those the factory writes when asked for a class the
// game does not have yet. A frame can be looked at between its logic and
// the stage's events, so a test sees what the events alone did.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "os/message_box.h"
#include "platform/text_table.h"
#include "tools/runner/game_runner.h"
#include "world/map/fog.h"
#include "world/map/map_layers.h"
#include "world/objects/char_factory.h"
#include "world/objects/char_table.h"
#include "world/record/stage.h"
#include "world/record/status_line.h"
#include "world/record/world.h"

namespace campaign {

inline RunnerSetup StageSetup(int stage, bool allComputers) {
    RunnerSetup setup;
    setup.dataDir = TOVAN_DATA_DIR;
    setup.stage = stage;
    setup.allComputers = allComputers;
    return setup;
}

// What the factory reports when asked for a class the game has no class
// for; nothing for a class it has.
inline std::vector<os::MessageRecorder::Box> UnbuiltLog(int kind, int nation) {
    if (HasCharClass(kind, nation)) return {};
    int slot = 1;
    while (slot < CharCapacity - 1 && CharTable[slot] != nullptr) ++slot;
    os::MessageRecorder probe;
    CreateMember(kind, nation, CharArgs{slot, 0, 0, 100, 1});
    return probe.Boxes();
}

// One object as the logic of a frame left it.
struct Before {
    bool inUse = false;
    int32_t kind = 0, owner = 0, order = 0, orderX = 0, orderY = 0, orderSource = 0;
};

// The state between a frame's logic and its events.
struct Seen {
    uint32_t frame = 0;
    std::vector<Before> objects;
    size_t boxes = 0;
    std::vector<int16_t> fog;  // player 1's
    std::array<int32_t, 13> flags{};
    std::array<std::array<int32_t, KindSlots>, PlayerCount> quotas{};
};

class Play {
  public:
    explicit Play(int stage, bool allComputers = false) : stage_(stage), runner_(StageSetup(stage, allComputers)) {
        for (int kind = KIND_HQ; kind <= KIND_TORPEDOSHIP; ++kind)
            for (int nation : {0, 1})
                for (const auto& box : UnbuiltLog(kind, nation)) allowed_.push_back(box);
    }

    GameRunner& Runner() { return runner_; }
    bool Started() const { return runner_.Started(); }
    // Empty while every frame kept the invariants and raised no box but the
    // factory's reports of classes not built yet.
    const std::string& Problem() const { return problem_; }

    // Plays on until `frame` has run.
    void RunTo(uint32_t frame) {
        while (World.frame < frame && problem_.empty()) {
            runner_.RunFrame();
            Check();
        }
    }

    // The next frame: its logic, a look, then the rest of it.
    Seen NextFrame() {
        runner_.RunLogic();
        Seen seen;
        seen.frame = World.frame;
        seen.objects.resize(CharCapacity);
        for (int id = 1; id < CharCapacity; ++id)
            if (const _Char* o = CharInUse(id))
                seen.objects[static_cast<size_t>(id)] = {true,      o->kind,   o->owner,      o->order,
                                                         o->orderX, o->orderY, o->orderSource};
        seen.boxes = runner_.Boxes().Boxes().size();
        seen.fog.assign(World.FogMap[1], World.FogMap[1] + MapCellCount);
        std::copy(std::begin(World.scriptFlags), std::end(World.scriptFlags), seen.flags.begin());
        for (int p = 0; p < PlayerCount; ++p)
            std::copy(std::begin(Stage.players[p].quota), std::end(Stage.players[p].quota), seen.quotas[p].begin());
        StatusLine.framesLeft = 0;  // so a message shown by the events stands out
        runner_.FinishFrame();
        Check();
        return seen;
    }

    // --- what the events of the frame did -------------------------------------

    // The message line shows the cell, set by this frame's events.
    static bool Shown(int offset) {
        return StatusLine.framesLeft == 100 && std::string(StatusLine.text.data()) == std::string(MessageText(offset));
    }

    // Objects of the kind for these owners that the events asked the
    // factory for: those it made and, for a class not built yet, those it
    // could only report (its reports do not name the owner).
    int Asked(const Seen& seen, int kind, int nation, std::initializer_list<int> owners) const {
        int made = 0;
        for (int id : NewIds(seen))
            if (const _Char* o = CharInUse(id);
                o->kind == kind && std::find(owners.begin(), owners.end(), o->owner) != owners.end())
                ++made;
        const std::vector<os::MessageRecorder::Box> log = UnbuiltLog(kind, nation);
        if (log.empty()) return made;
        const auto& boxes = runner_.Boxes().Boxes();
        return made + static_cast<int>(std::count(boxes.begin() + static_cast<std::ptrdiff_t>(seen.boxes), boxes.end(),
                                                  log.front()));
    }

    // Every land unit the events made for the owner rides aboard a carrier
    // of the kind (warships sail beside them): no passenger is left without
    // its carrier, and a new carrier brings at least one.
    static bool AllNewRide(const Seen& seen, int owner, int carrierKind) {
        int carriers = 0, riders = 0;
        for (int id : NewIds(seen)) {
            const _Char* o = CharInUse(id);
            if (o->owner != owner) continue;
            if (o->kind == carrierKind) {
                ++carriers;
                continue;
            }
            if (o->HasFlag(CF_SHIP)) continue;
            const _Char* carrier = CharInUse(o->targetId);
            if (o->onMap != 0 || carrier == nullptr || carrier->kind != carrierKind ||
                !std::count(std::begin(carrier->passengers), std::end(carrier->passengers), id))
                return false;
            ++riders;
        }
        return carriers == 0 || riders > 0;
    }

    static std::vector<int> NewIds(const Seen& seen) {
        std::vector<int> ids;
        for (int id = 1; id < CharCapacity; ++id)
            if (!seen.objects[static_cast<size_t>(id)].inUse && CharInUse(id) != nullptr) ids.push_back(id);
        return ids;
    }

    // Cells of the reveal octagon the events explored for player 1 that
    // were not explored before.
    static int NewlyExplored(const Seen& seen, int x, int y, int radius) {
        int n = 0;
        const int r = RevealReach(radius);
        for (int dy = -r; dy <= r; ++dy)
            for (int dx = -r; dx <= r; ++dx) {
                if (std::abs(dx) + std::abs(dy) > r + 1 || !IsOnMap(x + dx, y + dy)) continue;
                const size_t i = static_cast<size_t>(CellIndex(x + dx, y + dy));
                n += seen.fog[i] == FogUnexplored && World.FogMap[1][i] != FogUnexplored;
            }
        return n;
    }
    static bool Explored(int x, int y) { return World.FogMap[1][CellIndex(x, y)] != FogUnexplored; }

    // The first box since the last look that is not a report of a class not
    // built yet; empty when there is none.
    std::string BoxProblem() {
        const auto& boxes = runner_.Boxes().Boxes();
        for (; checkedBoxes_ < boxes.size(); ++checkedBoxes_) {
            const auto& box = boxes[checkedBoxes_];
            if (std::find(allowed_.begin(), allowed_.end(), box) == allowed_.end())
                return "box " + box.caption + " / " + box.text;
        }
        return {};
    }

  private:
    // The books as the battles check them: the update order lists exactly
    // the objects in use, once each, and the census counts exactly them,
    // but for the Recruits, which stay counted with the side the stage gave
    // them when they join player 1: those are held to their number, and
    // each side's population to what it counts of them.
    static std::string BooksProblem() {
        std::vector<uint8_t> listed(CharCapacity, 0);
        for (int16_t id : World.updateOrder) {
            if (id == 0) continue;
            if (!IsCharId(id) || listed[static_cast<size_t>(id)]++ != 0 || CharInUse(id) == nullptr)
                return "id " + std::to_string(id) + " is listed wrongly";
        }
        std::array<int32_t, PlayerCount> population{};
        std::array<std::array<int32_t, KindSlots>, PlayerCount> perKind{};
        int recruits = 0, recruitsCounted = 0;
        for (int id = 1; id < CharCapacity; ++id) {
            const _Char* o = CharInUse(id);
            if (o == nullptr) continue;
            if (!listed[static_cast<size_t>(id)]) return "id " + std::to_string(id) + " is in use but not listed";
            if (o->kind == KIND_TREASURE || o->owner < 0 || o->owner >= PlayerCount) continue;
            if (o->kind == KIND_RECRUIT) {
                ++recruits;
                continue;
            }
            ++population[static_cast<size_t>(o->owner)];
            if (o->kind >= 0 && o->kind < KindSlots)
                ++perKind[static_cast<size_t>(o->owner)][static_cast<size_t>(o->kind)];
        }
        for (int p = 0; p < PlayerCount; ++p) {
            const int32_t counted = Stage.players[p].count[KIND_RECRUIT];
            recruitsCounted += counted;
            if (World.population[p] != population[static_cast<size_t>(p)] + counted)
                return "player " + std::to_string(p) + " is miscounted";
            for (int k = 0; k < KindSlots; ++k)
                if (k != KIND_RECRUIT &&
                    Stage.players[p].count[k] != perKind[static_cast<size_t>(p)][static_cast<size_t>(k)])
                    return "player " + std::to_string(p) + " kind " + std::to_string(k) + " is miscounted";
        }
        if (recruitsCounted != recruits) return "the recruits are miscounted";
        return {};
    }

    // Units walking the ground stand on ground they may stand on, each
    // marked on its cell. A builder stepping out of a site that is being
    // pulled down is left unmarked for the frame the site takes to go:
    // only a unit unmarked two frames running counts.
    std::string StandingProblem() {
        std::vector<int> unmarked;
        std::string wrong;
        for (int id = 1; id < CharCapacity && wrong.empty(); ++id) {
            const _Char* o = CharAt(id);
            if (o == nullptr || o->onMap != 1 || o->layer != LAYER_GROUND || !o->HasFlag(CF_UNIT) ||
                o->HasFlag(CF_SHIP) || o->kind == KIND_TREASURE || o->action == ACTION_DIE ||
                o->action == ACTION_REMOVE)
                continue;
            const std::string who =
                "unit " + std::to_string(id) + " at " + std::to_string(o->x) + "," + std::to_string(o->y);
            if (TestCellAttr(o->x, o->y, ATTR_BLOCKED | ATTR_WATER | ATTR_WATER2) != 0)
                wrong = who + " stands on blocked ground";
            else if (GetGroundChar(o->x, o->y) != id && !SharedByTheScript(*o)) {
                if (std::count(unmarked_.begin(), unmarked_.end(), id)) wrong = who + " is not marked on its cell";
                unmarked.push_back(id);
            }
        }
        unmarked_ = unmarked;
        return wrong;
    }

    // Stage 15's script puts two units on each of two cells at its first
    // frame; they share them until one has walked off.
    bool SharedByTheScript(const _Char& o) const {
        constexpr uint32_t PartedBy = 300;
        if (stage_ != 15 || World.frame > PartedBy) return false;
        if (!((o.x == 48 && o.y == 57) || (o.x == 50 && o.y == 58))) return false;
        const _Char* other = CharAt(GetGroundChar(o.x, o.y));
        return other != nullptr && other->HasFlag(CF_UNIT) && other->x == o.x && other->y == o.y;
    }

    void Check() {
        if (!problem_.empty()) return;
        std::string wrong = BooksProblem();
        if (wrong.empty()) wrong = StandingProblem();
        if (!wrong.empty()) {
            problem_ = "frame " + std::to_string(World.frame) + ": " + wrong;
            return;
        }
        if (std::string box = BoxProblem(); !box.empty())
            problem_ = "frame " + std::to_string(World.frame) + ": " + box;
    }

    int stage_;
    GameRunner runner_;
    std::vector<os::MessageRecorder::Box> allowed_;
    std::string problem_;
    size_t checkedBoxes_ = 0;
    std::vector<int> unmarked_;  // units found unmarked after the last frame
};

}  // namespace campaign
