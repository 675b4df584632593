/*
 * Checks which state the logic digests cover: state that all machines must agree on has to move
 * them, and state one machine keeps for itself must not. The first two tests apply one named
 * change to a freshly built world and compare the digest before and after. A third walks the
 * fields of the world, stage and computer player records, flips a bit in each and compares the
 * outcome with the field's declared scope and a fixed list of names. The last repeats a series of
 * steps to show that the digest depends on them alone.
 */
#include "world/game/logic_digest.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "tests/support/test_kinds.h"
#include "ui/selection.h"
#include "world/ai/com_player.h"
#include "world/map/map_layers.h"
#include "world/objects/rules.h"
#include "world/record/field_walk.h"
#include "world/record/random.h"

namespace {

using testing_support::CharFixture;
using testing_support::MakeTestChar;
using testing_support::TestCharAt;

// Players 1 (local) and 2 human, 3 a computer; a few objects, an Hq among
// them, and some of the map explored.
class Digest : public CharFixture {
  protected:
    // Tests also call this directly, once for each table row and with no TearDown between, so it
    // has to rebuild everything a row may have changed. That is why the generator and the computer
    // players are reset here as well as in TearDown.
    void SetUp() override {
        CharFixture::SetUp();
        ResetRandom();
        ClearComPlayers();
        ComPlayers[3].Init(1, 3);
        Stage.players[1].controller = PT_HUMAN;
        Stage.players[2].controller = PT_HUMAN;
        Stage.players[3].controller = PT_COM;
        // Bits 1 and 2: players 1 and 2 each count themselves and the other as friends, which
        // makes player 2's fog layer that of a human friend.
        Stage.players[1].allyMask = 2 | 4;
        Stage.players[2].allyMask = 2 | 4;
        unit = MakeTestChar(KIND_FOOTMAN, 4, 4, 1, CF_UNIT | CF_CAN_ATTACK);
        hq = MakeTestChar(KIND_HQ, 10, 10, 2, CF_BUILDING);
        MakeTestChar(KIND_ARCHER, 12, 3, 3, CF_UNIT);
        RevealArea(4, 4, 3, 1);
        // Moves the generator off its reset state before the first digest is taken.
        Random();
    }
    void TearDown() override {
        // The generator and the computer players are globals, so they are put back for whichever
        // test runs next.
        ResetRandom();
        ClearComPlayers();
        CharFixture::TearDown();
    }
    // Each SetUp replaces these ids, so they have to be read after it and not kept from one row to
    // the next.
    int unit = 0, hq = 0;
};

// One row of a table: a label printed on failure, the change itself, which gets the ids of the
// footman and the Hq, and whether the digest is expected to move.
struct Change {
    const char* what;
    std::function<void(int unit, int hq)> apply;
    bool shared;
};

TEST_F(Digest, SharedStateChangesItAndStateOfOneMachineDoesNot) {
    // A cell away from both the footman at (4, 4) and the Hq at (10, 10); the rows that write map
    // layers capture it.
    const int cell = CellIndex(6, 7);
    // clang-format off
    const std::vector<Change> changes = {
        {"a random draw", [](int, int) { Random(); }, true},
        {"the frame", [](int, int) { ++World.frame; }, true},
        {"the day clock", [](int, int) { World.dayTick = 5; }, true},
        {"a ground mark", [cell](int u, int) { World.GroundMap[cell] = static_cast<int16_t>(u); }, true},
        {"a crop mark", [](int, int) { SetCropMark(2, 2, 40); }, true},
        {"a zone", [](int, int) { SetCellBlock(3, 0, 0); }, true},
        {"hit points", [](int u, int) { TestCharAt(u).hp -= 1; }, true},
        {"a pending order", [](int u, int) { TestCharAt(u).orderX = 9; }, true},
        {"a dying object", [](int u, int) { TestCharAt(u).hp = 0; }, true},
        {"an object made", [](int, int) { MakeTestChar(KIND_ARCHER, 1, 1, 1); }, true},
        {"an object freed", [](int u, int) { FreeChar(u); }, true},
        {"an id allocation not used", [](int, int) { AllocCharId(); }, true},
        {"money", [](int, int) { AddMoney(2, 1); }, true},
        {"a kind count", [](int, int) { ++Stage.players[3].count[16]; }, true},
        {"a tech level", [](int, int) { Stage.players[1].techLevel = 2; }, true},
        {"an alliance", [](int, int) { Stage.players[2].allyMask = 4; }, true},
        {"the drop-off list", [](int, int) { World.dropOffs[2][0] = 0; }, true},
        {"a kill", [](int, int) { ++World.gameStats.kills[1]; }, true},
        {"a computer's fog layer", [cell](int, int) { World.FogMap[3][cell] = 0; }, true},
        {"player 0's fog layer", [cell](int, int) { World.FogMap[0][cell] = 0; }, true},
        {"the update order", [](int, int) { std::swap(World.updateOrder[0], World.updateOrder[1]); }, true},
        {"a command running", [](int, int) { World.CommandStack[0].code = 4; }, true},
        {"a script flag", [](int, int) { World.scriptFlags[2] = 1; }, true},
        {"a computer's task", [](int, int) { ComPlayers[3].task = TASK_HELP; }, true},
        {"a human's computer record", [](int, int) { ComPlayers[1].strength[2] = 4; }, true},

        {"the view", [](int, int) { World.viewX = 3; World.viewY = 2; }, false},
        {"the local player", [](int, int) { World.localPlayer = 2; }, false},
        {"the local edge bits", [](int, int) { World.FogMap[1][CellIndex(4, 1)] = 0; }, false},
        {"a local cell concealed", [](int, int) { World.FogMap[1][CellIndex(4, 4)] = -1; }, false},
        {"a human friend's layer", [cell](int, int) { World.FogMap[2][cell] = 0; }, false},
        {"the minimap pictures", [cell](int, int) {
             // All three picture layers change in one row, so if any of them fed the digest the
             // row would fail.
             World.MiniMapTerrain[cell] = 7;
             World.MiniMapView[cell] = 7;
             World.MiniMapChars[cell] = 7;
         }, false},
        {"the minimap mode and geometry", [](int, int) { World.miniMapMode = 1; World.miniMapScaleX = 2; World.miniMapOk = 1; }, false},
        {"the selection", [](int u, int) { World.Selection[0] = u; World.selectionCount = 1; }, false},
        {"an object's selection and blink", [](int u, int) { TestCharAt(u).selected = 1; TestCharAt(u).blink = 20; }, false},
        {"an object's picture place and fade", [](int u, int) { TestCharAt(u).screenX = 64; TestCharAt(u).fadeLevel = 3; }, false},
        {"a worker's menu", [](int u, int) { TestCharAt(u).buttonCount = 4; }, false},
        {"the rain picture and quake step", [](int, int) { World.rainPhase = 2; World.rainPhaseWait = 1; World.quakeStep = 3; }, false},
        {"the shake", [](int, int) { World.StartShake(1); World.TickShake(); }, false},
        {"the panel and cursor", [](int, int) { World.PanelButtons[0] = 5; World.CursorMode = SiteCursor; World.TargetingMode = 1; }, false},
        {"the outgoing commands", [](int, int) {
             // These are commands on their way out. The command stack is different: the row for a
             // running command expects it to move the digest.
             World.CommandQueue[0].code = 4;
             World.commandQueueCount = 1;
             World.sentCommandFlag = 1;
             World.CommandSchedule[1][0].frame = 20;
         }, false},
        {"a control group", [](int u, int) { World.controlGroups[0][0] = u; World.selectedGroup = 1; }, false},
        {"the placement ghost and clock", [](int u, int) { World.ghostBuilder = u; World.clockSeconds = 9; }, false},
        {"the home and alert cells", [](int, int) { World.homeX = 1; World.alertCell[0] = 2; }, false},
        {"a marker colour and a name", [](int, int) { Stage.players[1].colour = 136; World.gameStats.name[1][0] = 'x'; }, false},
    };
    // clang-format on
    for (const auto& [what, apply, shared] : changes) {
        // Starts over for each row, so a change is measured alone and not on top of the rows
        // before it.
        SetUp();
        const uint64_t before = ComputeLogicDigest();
        // Computing the digest must not itself change anything it covers, such as by drawing a
        // random number; otherwise the comparison below would prove nothing.
        ASSERT_EQ(ComputeLogicDigest(), before) << what;
        apply(unit, hq);
        // Comparing the two truth values catches both mistakes: a shared change that goes
        // unnoticed and a private one that leaks in.
        EXPECT_EQ(ComputeLogicDigest() != before, shared) << what;
    }
}

// What a command did shows in the objects' digest; the record it leaves in
// the command stack, or anything outside the objects, does not.
TEST_F(Digest, TheObjectsDigestMovesWithTheObjectsAlone) {
    // clang-format off
    const std::vector<Change> changes = {
        {"a pending order", [](int u, int) { TestCharAt(u).orderX = 9; }, true},
        {"hit points", [](int, int h) { TestCharAt(h).hp -= 1; }, true},
        {"an object made", [](int, int) { MakeTestChar(KIND_ARCHER, 1, 1, 1); }, true},
        {"an object freed", [](int u, int) { FreeChar(u); }, true},
        {"a command's record left in the stack", [](int, int) {
             // Neither the stack entry nor the current command belongs to an object. The same
             // stack write does move the full logic digest in the test above.
             World.CommandStack[0].code = 4;
             World.currentCommand.code = 4;
         }, false},
        {"a random draw", [](int, int) { Random(); }, false},
        {"money", [](int, int) { AddMoney(2, 1); }, false},
    };
    // clang-format on
    for (const auto& [what, apply, moves] : changes) {
        SetUp();
        const uint64_t before = ComputeObjectsDigest();
        // The Hq's hit points are among the changes, so buildings have to be covered as well as
        // units.
        apply(unit, hq);
        EXPECT_EQ(ComputeObjectsDigest() != before, moves) << what;
    }
}

// One field as reported by a walk. The name is a copy, but the bytes are a view of the live
// record, so writing through them changes the game state itself.
struct WalkedField {
    std::string name;
    std::span<uint8_t> bytes;
    FieldType type;
    WordScope scope;
};

// Only records during the walk. The bits are flipped afterwards, once the list is complete, so no
// record changes while it is being visited.
class FieldCollector final : public FieldVisitor {
  public:
    void Field(std::string_view name, std::span<uint8_t> bytes, FieldType type, WordScope scope) override {
        fields.push_back({std::string(name), bytes, type, scope});
    }
    std::vector<WalkedField> fields;
};

// The byte holding the top of the field's first element: changing it changes
// the value without turning one player number into another, so no other
// field's scope moves with it.
size_t TopByte(const WalkedField& field) {
    // The index is that of the most significant byte in little-endian order: 1 for a 16-bit value,
    // 3 for a 32-bit one, and 0 for the remaining types. Flipping 0x40 there turns a 32-bit 1 into
    // 0x40000001, far from any player number.
    switch (field.type) {
        case FieldType::Int16: return 1;
        case FieldType::Int32:
        case FieldType::UInt32: return 3;
        default: return 0;
    }
}

// Every field of the world record, the stage and the computer players,
// changed in turn: the digest moves for exactly the shared ones, and the
// fields each machine keeps for itself are exactly these (player 1 local, 2
// human, 3 computer).
TEST_F(Digest, EveryWalkedFieldMovesTheDigestExactlyWhenShared) {
    // The fog entries follow from the fixture's players: layer 1 is the local player's and layer 2
    // a human friend's, while the layers of player 0 and of the computer stay shared. A new field
    // that each machine keeps for itself has to be added here under the name its walk reports.
    const std::set<std::string> perMachine = {
        "miniMapOk",
        "viewX",
        "viewY",
        "localPlayer",
        "miniMapWidth",
        "miniMapHeight",
        "miniMapX",
        "miniMapY",
        "miniMapScaleX",
        "miniMapScaleY",
        "rainPhase",
        "rainPhaseWait",
        "quakeStep",
        "gameStats.name",
        "gameStats.colour",
        "FogMap[1]",
        "FogMap[2]",
        "MiniMapTerrain",
        "MiniMapView",
        "MiniMapChars",
        "panelButtonCount",
        "PanelButtons",
        "gridPressArmed",
        "pinnedPressArmed",
        "armedCommandButton",
        "TargetingMode",
        "targetClicked",
        "CursorMode",
        "CommandSchedule",
        "CommandQueue",
        "commandQueueCount",
        "sentCommandFlag",
        "SentCommand",
        "moveMarkActive",
        "hoveredCommandButton",
        "hoveredPinnedButton",
        "selectionMade",
        "selectionCount",
        "selectedGroup",
        "lastTargetX",
        "lastTargetY",
        "Selection",
        "commandTargetCount",
        "CommandTargets",
        "pinnedButton",
        "pinnedBuilding",
        "pinnedUsed",
        "controlGroups",
        "ghostBuilder",
        "ghostSpriteSet",
        "ghostBaseFrame",
        "PlacementFootprint",
        "clockSeconds",
        "homeX",
        "homeY",
        "alertCell",
        "shake",
        "shakeCounter",
        "miniMapMode",
        "players[0].colour",
        "players[1].colour",
        "players[2].colour",
        "players[3].colour",
        "players[4].colour",
        "players[5].colour",
        "players[6].colour",
        "players[7].colour",
    };
    // One collector takes all three walks, so the loop and the final count cover them together.
    FieldCollector walked;
    World.VisitFields(walked);
    Stage.VisitFields(walked);
    VisitComPlayers(walked);
    size_t shared = 0;
    for (const WalkedField& field : walked.fields) {
        // Checks the declared scope against the list, while the digest check below holds the
        // digest to the declared scope. Together they tie the digest to the list.
        EXPECT_EQ(field.scope == WordScope::PerMachine, perMachine.count(field.name) == 1) << field.name;
        const uint64_t before = ComputeLogicDigest();
        uint8_t& byte = field.bytes[TopByte(field)];
        byte ^= 0x40;
        EXPECT_EQ(ComputeLogicDigest() != before, field.scope == WordScope::Shared) << field.name;
        // The same flip again restores the old value, so the next field is tested against an
        // unchanged world.
        byte ^= 0x40;
        shared += field.scope == WordScope::Shared;
    }
    // A listed name that no walk reports would slip through the loop; here it leaves the count of
    // fields that are not shared smaller than the list.
    EXPECT_EQ(walked.fields.size() - shared, perMachine.size());
}

TEST_F(Digest, TheSameStepsGiveTheSameDigest) {
    // Builds the world afresh each time, so the second run owes nothing to what the first left
    // behind. It makes objects, reveals cells, draws numbers and frees an object, all of which
    // feed the digest.
    auto run = [this] {
        SetUp();
        for (int i = 0; i < 5; ++i) {
            MakeTestChar(KIND_ARCHER, i, 2, 1, CF_UNIT);
            RevealArea(i, 2, 2, 3);
            Random();
        }
        FreeChar(unit);
        return ComputeLogicDigest();
    };
    const uint64_t first = run();
    EXPECT_EQ(run(), first);
    SetUp();
    // The untouched starting world must differ, or a digest that never changed would pass the
    // check above.
    EXPECT_NE(ComputeLogicDigest(), first);
}

}  // namespace
