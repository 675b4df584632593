#pragma once
// The terrain of a stage: the terrain file, the four tile sheets of its
// terrain set, the ground kinds the tiles give the cells, the minimap colour
// of every tile, and the drawing of the terrain and the fog in the view.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "world/map/map_layers.h"

struct SpriteSet;

constexpr int TerrainSetCount = 7;
constexpr int TerrainSheetCount = 4;  // sprite sets SPR_FIELD1 to SPR_FIELD4
constexpr int TilesPerSheet = 300;
constexpr int TileCodeLimit = TerrainSheetCount * TilesPerSheet;  // cell codes 0-1199
constexpr int TileBytes = CellPixels * CellPixels;                // a tile is a raw 32 x 32 block
constexpr size_t TerrainHeaderBytes = sizeof(TerrainHeader);
// No terrain file comes near this; anything larger is not read at all.
constexpr size_t TerrainFileCap = 1 << 20;

// The main colour of every tile of the four loaded sheets, for the minimap.
extern std::array<std::array<uint8_t, TilesPerSheet>, TerrainSheetCount> TileColors;

// Indexed by a positive fog value: the fog-edge frame 1-18 of SPR_DEFAULT1
// to draw, or FogUnexplore.
extern const std::array<uint8_t, 256> FogEdgeTable;
constexpr int FogUnexplore = 25;
// The table entry of a positive fog value; values past the table (they come
// back raw from saved games) count as FogUnexplore.
int FogEdgeFrame(int fogValue);

// "fnt1\field23.spr" for set 1, sheet 2 (and sheet 3); nothing outside the
// sets and sheets.
const char* TerrainSheetFile(int terrainSet, int sheet);

// A terrain file's bytes into `header` and the raw cell codes into `tiles`
// (the cells past the map cleared). Refused bytes give the reason and leave
// both untouched.
std::optional<std::string> ParseMapCells(std::span<const uint8_t> bytes, TerrainHeader& header,
                                         std::span<int32_t, MapCellCount> tiles);
// The file at `path` (DataPath already in front) through ParseMapCells into
// `header` and TileMap: 1, or 0 with nothing changed and the reason in `why`.
int LoadMapCells(std::string_view path, TerrainHeader& header, std::string* why = nullptr);
// After the cell codes are in TileMap: each code's low 16 bits become the
// cell's tile (TileMap) and sheet (SheetMap), and MapRows is rebuilt.
void DecodeMapCells();
// The stage's terrain file into MapHeader, TileMap, SheetMap and MapRows: 1,
// or 0 after the "0000 MapSet()" box with all four as they were.
int MapSet();

// Loads the four sheets of MapHeader's terrain set into SPR_FIELD1-4 and
// fills TileColors; 1 when all four are loaded and sound. A sheet that cannot
// be read or holds a tile outside its data gets its box and stays unloaded.
int LoadMapTile();
// TileColors from the four sheets as they are loaded.
void FillTileColors();
// AttrMap and CropMap of every cell from its tile's attribute; gives 1.
int BuildCellAttr();
// The AttrMap value BuildCellAttr gives a cell from its tile, for the kinds
// that put back the terrain under them; ATTR_BLOCKED off the map.
int32_t TerrainCellAttr(int x, int y);
// The palette index found most often among the tile's pixels, the lowest on
// a tie; 0 for an empty or unusable tile and for a sheet not loaded.
int GetTileColor(int sheet, int tile);

// Why tile `tile` of a sheet cannot be drawn (its 1,024 bytes or its size
// leave the data block), or nothing when it can.
const char* TileFault(const SpriteSet& sheet, int tile);
// The 1,024 pixels of a loaded sheet's tile; empty when the sheet is not one
// of the four, is not loaded, or the tile is faulty.
std::span<const uint8_t> TilePixels(int sheet, int tile);

// The explored cells of the view, tile by tile; gives 1.
int DrawTerrain();
// The fog over the view: unexplored and off-map cells black, edge frames on
// the explored cells next to them; an edge the table cannot draw turns its
// cell unexplored again. Gives 1.
int DrawFog();
