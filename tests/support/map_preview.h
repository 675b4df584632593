#pragma once
// Starts a custom map from the data folder the way a skirmish for one player
// starts it, and reveals a band of the view for the local player. Shared by the map viewer and its checker so
// both see the same map.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/paths.h"
#include "platform/text_table.h"
#include "world/game/stage_start.h"
#include "world/map/deco.h"
#include "world/map/fog.h"
#include "world/map/map_layers.h"
#include "world/map/minimap.h"
#include "world/map/stage_load.h"
#include "world/map/terrain.h"
#include "world/record/game_setup.h"
#include "world/record/record_state.h"
#include "world/record/screen_layout.h"

namespace map_preview {

// A skirmish for one player on the custom map `mapFile` of `dataDir`. Without
// bases the player's seat stands empty, so the map starts with no objects.
inline void UseCustomMap(const std::string& dataDir, const std::string& mapFile, bool withBases = false) {
    DataPath = dataDir + "/";
    CurStage = 0;
    GameSetup = {};
    GameSetup.messageType = 3;
    GameSetup.dpid[0] = withBases ? 1 : 0;
    GameSetup.seats[0] = {0, 1};
    GameSetup.startPoint[0] = 1;
    GameSetup.humanCount = 1;
    std::snprintf(GameSetup.mapFile, sizeof GameSetup.mapFile, "%s", mapFile.c_str());
    WorldRecord.ownSlot = 0;
}

// The map started the way the game starts a stage.
inline bool LoadMap(const std::string& dataDir, const std::string& mapFile, bool withBases = false) {
    UseCustomMap(dataDir, mapFile, withBases);
    LoadLanguage();
    return StartStage() == 1;
}

// View columns below `columns` are explored; the rest of the map is not.
inline void RevealBand(int viewX, int viewY, int columns) {
    World.viewX = viewX;
    World.viewY = viewY;
    for (int y = viewY; y < viewY + ViewHeight; ++y)
        for (int x = viewX; x < viewX + columns; ++x) RevealCell(x, y, World.localPlayer);
}

}  // namespace map_preview
