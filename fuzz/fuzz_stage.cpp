// Stage files: any bytes are either refused with the stage untouched, or
// taken whole as a stage whose zones paint only zone numbers onto the map.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>

#include "world/map/map_layers.h"
#include "world/map/map_validate.h"
#include "world/map/stage_load.h"
#include "world/record/stage.h"
#include "world/record/world.h"

namespace {

constexpr int Width = 40;
constexpr int Height = 30;

// Gives the painting check below a fixed map of 40 by 30, so 1,200 cells are on it.
void SetUpMap() {
    World.Reset();
    MapHeader = {};
    MapHeader.width = Width;
    MapHeader.height = Height;
    RebuildMapRows();
}

// Searches the whole field and no further, so a text filling it without a zero byte fails.
bool Terminated(const char* field, size_t size) { return std::memchr(field, 0, size) != nullptr; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = (SetUpMap(), true);
    (void)ready;
    static _Stage before;
    // Stage keeps what the last accepted input left, so a refusal is compared with that and not
    // with a blank stage.
    before = Stage;
    if (!ParseStage(std::span(data, size), Stage)) {
        if (std::memcmp(&before, &Stage, sizeof Stage) != 0) std::abort();
        return 0;
    }
    // An accepted file is the byte image of the record, with nothing converted or left over.
    if (size != sizeof Stage || std::memcmp(&Stage, data, size) != 0) std::abort();
    if (ValidateStage(Stage)) std::abort();
    if (Stage.placeCount > PlaceCapacity || Stage.decoCount > DecoCapacity ||
        Stage.moveBlockCount > MoveBlockCapacity || Stage.landingCount > LandingCapacity ||
        Stage.shipPointCount > ShipPointCapacity)
        std::abort();
    if (!Terminated(Stage.terrainFile, sizeof Stage.terrainFile) || !Terminated(Stage.mapTitle, sizeof Stage.mapTitle))
        std::abort();

    // Clears the zones an earlier input painted; -1 means no zone.
    std::fill(std::begin(World.BlockMap), std::end(World.BlockMap), int8_t{-1});
    Stage.PaintMoveBlocks();
    for (int i = 0; i < MapCellCount; ++i) {
        const int zone = World.BlockMap[i];
        const bool onMap = i < Width * Height;
        // Zones run from 0 to MoveBlockCapacity - 1, and cells from 1,200 on must still be -1.
        if (zone < -1 || zone >= MoveBlockCapacity || (!onMap && zone != -1)) std::abort();
    }
    return 0;
}
