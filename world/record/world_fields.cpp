// The world record's fields for the one field walk, each under its name, the per-machine ones marked.
#include <array>

#include "world/record/field_walk.h"
#include "world/record/stage.h"
#include "world/record/world.h"

namespace {

// Hands the world record's members one after another to a visitor, each with a text name and,
// where machines may hold different values, a per-machine scope. VisitFields is the one list, so a
// visitor meets the members in its order and under its names. The scopes are fixed in that list
// except for the fog layers, whose scope FogLayerScope works out during the walk from localPlayer
// and the Stage's player table. Both must therefore be set by the time the fog layers are reached.
constexpr WordScope PerMachine = WordScope::PerMachine;

// One name per fog layer, indexed by player number like FogMap itself. The array takes its size
// from PlayerCount: with a smaller count the eight names would not compile, while a larger count
// would compile and leave the extra layers with empty names, so the list must be changed together
// with the count.
constexpr std::array<std::string_view, PlayerCount> FogLayerNames = {
    "FogMap[0]", "FogMap[1]", "FogMap[2]", "FogMap[3]", "FogMap[4]", "FogMap[5]", "FogMap[6]", "FogMap[7]",
};

}  // namespace

// The local player's layer and every human player's are some machine's
// local layer, where drawing keeps edge bits and turns cells unexplored
// again; the others are the same everywhere.
WordScope _World::FogLayerScope(int player) const {
    // The test on localPlayer comes first and covers a local player whose controller is not
    // PT_HUMAN. With localPlayer 1 and humans at 1 and 2, layers 1 and 2 come out per-machine and
    // 0 and 3 to 7 shared. The index goes straight into Stage.players, so it must be a valid
    // player number.
    const bool local = player == localPlayer || Stage.players[player].controller == PT_HUMAN;
    return local ? WordScope::PerMachine : WordScope::Shared;
}

// A member takes part in the walk only through its line here, so a new member needs a line of its
// own, with a name that no other line uses. A line without a fourth argument takes WalkField's
// default scope. Mark a member PerMachine when its value depends on this machine's screen, input
// or local player.
void _World::VisitFields(FieldVisitor& v) {
    WalkField(v, "pathCount", pathCount);
    WalkField(v, "frame", frame);
    WalkField(v, "miniMapOk", miniMapOk, PerMachine);
    WalkField(v, "miniMapEnabled", miniMapEnabled);
    WalkField(v, "viewX", viewX, PerMachine);
    WalkField(v, "viewY", viewY, PerMachine);
    // Walked well before the fog layers, whose scopes depend on it. A visitor that changes this
    // member in passing thereby changes what FogLayerScope answers later in the same walk.
    WalkField(v, "localPlayer", localPlayer, PerMachine);
    WalkField(v, "result", result);
    WalkField(v, "miniMapWidth", miniMapWidth, PerMachine);
    WalkField(v, "miniMapHeight", miniMapHeight, PerMachine);
    WalkField(v, "miniMapX", miniMapX, PerMachine);
    WalkField(v, "miniMapY", miniMapY, PerMachine);
    WalkField(v, "miniMapScaleX", miniMapScaleX, PerMachine);
    WalkField(v, "miniMapScaleY", miniMapScaleY, PerMachine);
    WalkField(v, "dayTick", dayTick);
    WalkField(v, "dayStep", dayStep);
    WalkField(v, "day", day);
    WalkField(v, "rain", rain);
    WalkField(v, "rainLeft", rainLeft);
    // Only the phase and its wait are marked; whether it rains and how long it lasts, the two
    // members before, are not.
    WalkField(v, "rainPhase", rainPhase, PerMachine);
    WalkField(v, "rainPhaseWait", rainPhaseWait, PerMachine);
    WalkField(v, "boltCounter", boltCounter);
    WalkField(v, "boltX", boltX);
    WalkField(v, "boltY", boltY);
    WalkField(v, "quakeActive", quakeActive);
    WalkField(v, "quakeX", quakeX);
    WalkField(v, "quakeY", quakeY);
    // The step of the quake is marked, while its active flag and its place are left at the default
    // scope.
    WalkField(v, "quakeStep", quakeStep, PerMachine);
    WalkField(v, "lastStormFrame", lastStormFrame);
    // The names and colours are filled on each machine for the result screen;
    // the counts are the game's.
    WalkField(v, "gameStats.name", gameStats.name, PerMachine);
    WalkField(v, "gameStats.colour", gameStats.colour, PerMachine);
    WalkField(v, "gameStats.produced", gameStats.produced);
    WalkField(v, "gameStats.lost", gameStats.lost);
    WalkField(v, "gameStats.kills", gameStats.kills);
    WalkField(v, "gameStats.harvested", gameStats.harvested);
    WalkField(v, "SheetMap", SheetMap);
    // The only scope that is computed rather than written down. The loop visits the layers in
    // player order, and p serves as index for the name, the layer and the scope, so the three
    // cannot drift apart.
    for (int p = 0; p < PlayerCount; ++p) WalkField(v, FogLayerNames[p], FogMap[p], FogLayerScope(p));
    WalkField(v, "DecoMap", DecoMap);
    WalkField(v, "MiniMapTerrain", MiniMapTerrain, PerMachine);
    WalkField(v, "MiniMapView", MiniMapView, PerMachine);
    WalkField(v, "MiniMapChars", MiniMapChars, PerMachine);
    WalkField(v, "BlockMap", BlockMap);
    WalkField(v, "GroundMap", GroundMap);
    WalkField(v, "AttrMap", AttrMap);
    WalkField(v, "AirMap", AirMap);
    WalkField(v, "MineMap", MineMap);
    WalkField(v, "PlaceMap", PlaceMap);
    WalkField(v, "CropMap", CropMap);
    WalkField(v, "whirlpoolUsed", whirlpoolUsed);
    WalkField(v, "whirlpools", whirlpools);
    // The reserved members are walked like the others, under their own names.
    WalkField(v, "reserved0", reserved0);
    WalkField(v, "reserved1", reserved1);
    WalkField(v, "treasureCount", treasureCount);
    WalkField(v, "panelButtonCount", panelButtonCount, PerMachine);
    WalkField(v, "PanelButtons", PanelButtons, PerMachine);
    WalkField(v, "gridPressArmed", gridPressArmed, PerMachine);
    WalkField(v, "pinnedPressArmed", pinnedPressArmed, PerMachine);
    WalkField(v, "armedCommandButton", armedCommandButton, PerMachine);
    WalkField(v, "TargetingMode", TargetingMode, PerMachine);
    WalkField(v, "targetClicked", targetClicked, PerMachine);
    WalkField(v, "CursorMode", CursorMode, PerMachine);
    WalkField(v, "CommandStack", CommandStack);
    WalkField(v, "CommandSchedule", CommandSchedule, PerMachine);
    WalkField(v, "currentCommand", currentCommand);
    // The queue and its count carry the same mark, as do the sent command and its flag. Keep an
    // array and its counter in one scope, or one could be treated apart from the other.
    WalkField(v, "CommandQueue", CommandQueue, PerMachine);
    WalkField(v, "commandQueueCount", commandQueueCount, PerMachine);
    WalkField(v, "sentCommandFlag", sentCommandFlag, PerMachine);
    WalkField(v, "SentCommand", SentCommand, PerMachine);
    WalkField(v, "moveMarkActive", moveMarkActive, PerMachine);
    WalkField(v, "hoveredCommandButton", hoveredCommandButton, PerMachine);
    WalkField(v, "hoveredPinnedButton", hoveredPinnedButton, PerMachine);
    WalkField(v, "selectionMade", selectionMade, PerMachine);
    WalkField(v, "selectionCount", selectionCount, PerMachine);
    WalkField(v, "selectedGroup", selectedGroup, PerMachine);
    WalkField(v, "lastTargetX", lastTargetX, PerMachine);
    WalkField(v, "lastTargetY", lastTargetY, PerMachine);
    WalkField(v, "Selection", Selection, PerMachine);
    WalkField(v, "commandTargetCount", commandTargetCount, PerMachine);
    WalkField(v, "CommandTargets", CommandTargets, PerMachine);
    WalkField(v, "pinnedButton", pinnedButton, PerMachine);
    WalkField(v, "pinnedBuilding", pinnedBuilding, PerMachine);
    WalkField(v, "pinnedUsed", pinnedUsed, PerMachine);
    WalkField(v, "controlGroups", controlGroups, PerMachine);
    WalkField(v, "reserved2", reserved2);
    WalkField(v, "removals", removals);
    WalkField(v, "executing", executing);
    // The count and the next index belong with CommandStack, walked further up, and like it they
    // carry no mark.
    WalkField(v, "commandStackCount", commandStackCount);
    WalkField(v, "commandStackNext", commandStackNext);
    WalkField(v, "reserved3", reserved3);
    WalkField(v, "campaignNation", campaignNation);
    WalkField(v, "ghostBuilder", ghostBuilder, PerMachine);
    WalkField(v, "ghostSpriteSet", ghostSpriteSet, PerMachine);
    WalkField(v, "ghostBaseFrame", ghostBaseFrame, PerMachine);
    WalkField(v, "PlacementFootprint", PlacementFootprint, PerMachine);
    WalkField(v, "clockSeconds", clockSeconds, PerMachine);
    WalkField(v, "homeX", homeX, PerMachine);
    WalkField(v, "homeY", homeY, PerMachine);
    WalkField(v, "alertCell", alertCell, PerMachine);
    WalkField(v, "comAttack", comAttack);
    WalkField(v, "population", population);
    WalkField(v, "populationLimit", populationLimit);
    WalkField(v, "reserved4", reserved4);
    WalkField(v, "dropOffCount", dropOffCount);
    WalkField(v, "dropOffs", dropOffs);
    WalkField(v, "underAttack", underAttack);
    WalkField(v, "lastHit", lastHit);
    WalkField(v, "shake", shake, PerMachine);
    WalkField(v, "shakeCounter", shakeCounter, PerMachine);
    WalkField(v, "miniMapMode", miniMapMode, PerMachine);
    WalkField(v, "updateOrder", updateOrder);
    WalkField(v, "reserved5", reserved5);
    WalkField(v, "scriptFlags", scriptFlags);
    WalkField(v, "scriptTransports", scriptTransports);
}
