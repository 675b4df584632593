// The view's objects drawn in layers: the crates, each cell's decoration, mine and ground object, then the flyers.
#include "world/game/view_draw.h"

#include "world/map/deco.h"
#include "world/map/fog.h"
#include "world/map/map_layers.h"
#include "world/objects/char.h"
#include "world/objects/char_table.h"
#include "world/record/screen_layout.h"
#include "world/record/world.h"

namespace {

void DrawObject(int id) {
    if (id == 0) return;
    if (_Char* object = CharInUse(id)) object->Draw();
}

// Visits the view's cells that lie on the map, row-major, with each cell's
// index into the map layers.
template <typename Visit>
void ForViewCells(Visit visit) {
    for (int row = 0; row < ViewHeight; ++row)
        for (int column = 0; column < ViewWidth; ++column) {
            const int x = World.viewX + column;
            const int y = World.viewY + row;
            if (IsOnMap(x, y)) visit(x, y, CellIndex(x, y));
        }
}

}  // namespace

void DrawTreasures() {
    for (int id = 1; id < CharCapacity; ++id)
        if (_Char* object = CharInUse(id); object != nullptr && object->kind == KIND_TREASURE) object->Draw();
}

// Most cells hold no decoration: those are passed over without looking for
// one in the table.
void DrawGroundLayer() {
    const int16_t* fog = LocalFogLayer();
    ForViewCells([fog](int x, int y, int cell) {
        if (World.DecoMap[cell] != 0)
            if (_Deco* deco = DecoAtCell(x, y)) deco->Draw();
        if (fog == nullptr || fog[cell] == FogUnexplored) return;
        DrawObject(GetMineChar(x, y));
        DrawObject(GetGroundChar(x, y));
    });
}

void DrawAirLayer() {
    ForViewCells([](int x, int y, int) { DrawObject(GetAirChar(x, y)); });
}
