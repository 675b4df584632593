// Reading a stage's terrain: the terrain file, the tile sheets of its set,
// the ground kinds and the minimap colours of the tiles.
#include "world/map/terrain.h"

#include <algorithm>
#include <cstring>

#include "os/data_file.h"
#include "os/message_box.h"
#include "platform/display.h"
#include "platform/paths.h"
#include "platform/sprite_set.h"
#include "platform/text_table.h"
#include "world/map/map_layers.h"
#include "world/map/map_validate.h"
#include "world/record/stage.h"

// Turns a stage's terrain file and its tile sheets into the per-cell layers the game reads. The
// file's cell codes go raw into TileMap, and decoding splits them into a tile number there and a
// sheet number in SheetMap. The terrain set in MapHeader then picks the sheets to load, and the
// pair of numbers looks up a cell's attribute or pixels in them. So MapSet comes first, then
// LoadMapTile, then BuildCellAttr: with a sheet missing, its tiles read as attribute 0, which
// counts as land.
std::array<std::array<uint8_t, TilesPerSheet>, TerrainSheetCount> TileColors{};

namespace {

// Sets 0-2 have three files and use the third again as sheet 3.
constexpr const char* SheetFiles[TerrainSetCount][TerrainSheetCount] = {
    {"fnt1\\field11.spr", "fnt1\\field12.spr", "fnt1\\field13.spr", "fnt1\\field13.spr"},
    {"fnt1\\field21.spr", "fnt1\\field22.spr", "fnt1\\field23.spr", "fnt1\\field23.spr"},
    {"fnt1\\field31.spr", "fnt1\\field32.spr", "fnt1\\field33.spr", "fnt1\\field33.spr"},
    {"fnt1\\field41.spr", "fnt1\\field42.spr", "fnt1\\field43.spr", "fnt1\\field44.spr"},
    {"fnt1\\field51.spr", "fnt1\\field52.spr", "fnt1\\field53.spr", "fnt1\\field54.spr"},
    {"fnt1\\field61.spr", "fnt1\\field62.spr", "fnt1\\field63.spr", "fnt1\\field64.spr"},
    {"fnt1\\field71.spr", "fnt1\\field72.spr", "fnt1\\field73.spr", "fnt1\\field74.spr"},
};

constexpr const char* AlreadyLoadedCaption[TerrainSheetCount] = {"fdsf", "fdfdsfsf", "fdfdsfsfsdf3f",
                                                                 "fdfdsfsfsdsdf3f"};
constexpr const char* LoadFailedCaption[TerrainSheetCount] = {"0001 LoadMapTile()", "0002 LoadMapTile()",
                                                              "0003 LoadMapTile()", "0004 LoadMapTile()"};

const SpriteSet* Sheet(int sheet) {
    return sheet >= 0 && sheet < TerrainSheetCount ? &SpriteSets[SPR_FIELD1 + sheet] : nullptr;
}

// An unknown sheet or tile reads like a sheet that is not loaded: 0.
int32_t TileAttribute(int sheet, int tile) {
    const SpriteSet* s = Sheet(sheet);
    return s && tile >= 0 && tile < TilesPerSheet ? s->header.attributes[tile] : 0;
}

// The crop codes of a tile: a field in that state on land.
bool IsCropAttribute(int32_t a) { return a >= 10 && a <= 13; }

// What a tile's attribute makes of its cell: 0, 256 and the crop codes are
// land, every other value stands as it is.
int32_t CellAttrOf(int32_t a) { return a == 0 || a == 256 || IsCropAttribute(a) ? ATTR_LAND : a; }

// Cells the layers can hold, whatever the header says.
int CellsAcross() { return std::clamp(MapWidth(), 0, MapMaxSide); }
int CellsDown() { return std::clamp(MapHeight(), 0, MapMaxSide); }

}  // namespace

const char* TerrainSheetFile(int terrainSet, int sheet) {
    if (terrainSet < 0 || terrainSet >= TerrainSetCount || sheet < 0 || sheet >= TerrainSheetCount) return nullptr;
    return SheetFiles[terrainSet][sheet];
}

std::optional<std::string> ParseMapCells(std::span<const uint8_t> bytes, TerrainHeader& header,
                                         std::span<int32_t, MapCellCount> tiles) {
    // The check has to come first: width and height are taken from the header below without
    // another test, and their product sets the length of the copy.
    if (auto bad = ValidateTerrainFile(bytes)) return bad;
    TerrainHeader next;
    std::memcpy(&next, bytes.data(), sizeof next);
    const size_t cells = static_cast<size_t>(next.width) * static_cast<size_t>(next.height);
    header = next;
    std::memcpy(tiles.data(), bytes.data() + TerrainHeaderBytes, cells * sizeof(int32_t));
    // Codes of an earlier, larger map would otherwise remain behind the new one.
    std::fill(tiles.begin() + static_cast<ptrdiff_t>(cells), tiles.end(), 0);
    return std::nullopt;
}

// On success TileMap holds raw codes, not tile numbers, until DecodeMapCells has run.
int LoadMapCells(std::string_view path, TerrainHeader& header, std::string* why) {
    const std::optional<std::vector<uint8_t>> bytes = os::ReadDataFile(path, TerrainFileCap);
    std::optional<std::string> bad;
    if (!bytes)
        bad = "the file cannot be read";
    else
        bad = ParseMapCells(*bytes, header, TileMap);
    if (!bad) return 1;
    if (why) *why = "terrain file " + std::string(path) + ": " + *bad;
    return 0;
}

// Run this once per load. A second run would take the tile numbers, all below 300, for codes and
// set every sheet to 0.
void DecodeMapCells() {
    const int cells = CellsAcross() * CellsDown();
    for (int i = 0; i < cells; ++i) {
        // The mask also keeps negative codes from giving a negative tile or sheet. Code 742
        // becomes tile 142 of sheet 2; the largest value, 65535, gives sheet 218, which still fits
        // the byte and which Sheet() answers with null.
        const int v = TileMap[i] & 0xffff;
        TileMap[i] = v % TilesPerSheet;
        World.SheetMap[i] = static_cast<uint8_t>(v / TilesPerSheet);
    }
    RebuildMapRows();
    RebuildLayerBits();
}

int MapSet() {
    // The stage's name field need not hold a terminator.
    const std::string name(FieldText(Stage.terrainFile));
    std::string why;
    // Decoding is skipped on failure because TileMap then still holds its earlier contents, which
    // must not be split again.
    if (!LoadMapCells(DataFile(name), MapHeader, &why)) {
        ErrorBoxF("0000 MapSet()", "%s", why.c_str());
        return 0;
    }
    DecodeMapCells();
    return 1;
}

int LoadMapTile() {
    const int set = MapHeader.terrainSet;
    int sound = 1;
    if (set < 0 || set >= TerrainSetCount) {
        // No sheet file belongs to such a set: none is tried.
        os::MessageBox("432499", "653489");
        sound = 0;
    } else {
        for (int k = 0; k < TerrainSheetCount; ++k) {
            const int id = SPR_FIELD1 + k;
            // A sheet still marked as loaded is reported and kept, whichever set it came from, and
            // does not lower the result. The sheets of an earlier set therefore have to be
            // released before another set is loaded.
            if (SpriteLoaded[id]) {
                ErrorBox(MainWnd.get(), AlreadyLoadedCaption[k]);
                continue;
            }
            SpriteSet& sheet = SpriteSets[id];
            const std::string path = DataFile(SheetFiles[set][k]);
            if (!LoadSprite(path.c_str(), &sheet)) {
                ErrorBoxF(LoadFailedCaption[k], "%s cannot be read", path.c_str());
                sound = 0;
                // One bad sheet does not end the loop: the others are still loaded, and each
                // failure gets its own box.
                continue;
            }
            // A tile outside its data would be copied from outside the block.
            if (auto bad = ValidateTileSheet(sheet)) {
                ErrorBoxF(LoadFailedCaption[k], "%s: %s", path.c_str(), bad->c_str());
                // LoadSprite has already filled the sheet here, so it is released again before
                // being given up.
                FreeSprite(&sheet);
                sound = 0;
                continue;
            }
            // Set only after the tile check, so a sheet refused above is never marked as loaded by
            // this function.
            SpriteLoaded[id] = 1;
        }
    }
    // Done after a failure too, so that the minimap colours match the sheets as they now are.
    FillTileColors();
    return sound;
}

void FillTileColors() {
    for (int k = 0; k < TerrainSheetCount; ++k)
        for (int t = 0; t < TilesPerSheet; ++t) TileColors[k][t] = static_cast<uint8_t>(GetTileColor(k, t));
}

int BuildCellAttr() {
    for (int y = 0; y < CellsDown(); ++y)
        for (int x = 0; x < CellsAcross(); ++x) {
            const int cell = CellIndex(x, y);
            const int32_t a = TileAttribute(World.SheetMap[cell], TileMap[cell]);
            // A crop tile fills two layers: attribute 12 puts 12 into CropMap and ATTR_LAND into
            // AttrMap. Cells without a crop keep whatever CropMap held before.
            if (IsCropAttribute(a)) World.CropMap[cell] = static_cast<int16_t>(a);
            World.AttrMap[cell] = CellAttrOf(a);
        }
    return 1;
}

// Works from the tile rather than from AttrMap, so the answer does not depend on what has since
// been written over the cell there. CropMap is left alone.
int32_t TerrainCellAttr(int x, int y) {
    if (!IsOnMap(x, y)) return ATTR_BLOCKED;
    const int cell = CellIndex(x, y);
    return CellAttrOf(TileAttribute(World.SheetMap[cell], TileMap[cell]));
}

int GetTileColor(int sheet, int tile) {
    const SpriteSet* s = Sheet(sheet);
    // TileFault goes first because the offset and size read below are used without further checks.
    if (!s || TileFault(*s, tile)) return 0;
    const uint8_t* pixels = s->data.data() + s->header.offsets[tile];
    std::array<int, 256> counts{};
    for (int i = 0; i < s->header.sizes[tile]; ++i) ++counts[pixels[i]];
    int best = 0;
    // The strict comparison lets the lower index win: with 400 pixels each of colours 5 and 9 the
    // result is 5. A tile of size 0 leaves all counts at 0 and gives 0.
    for (int c = 1; c < 256; ++c)
        if (counts[c] > counts[best]) best = c;
    return best;
}

std::span<const uint8_t> TilePixels(int sheet, int tile) {
    const SpriteSet* s = Sheet(sheet);
    if (!s || TileFault(*s, tile)) return {};
    // This is a view into the sheet's own data, not a copy, so it must not be used after the sheet
    // is freed or reloaded. Its length is always TileBytes, whatever size the header gives the
    // tile.
    return std::span<const uint8_t>(s->data).subspan(static_cast<size_t>(s->header.offsets[tile]), TileBytes);
}
