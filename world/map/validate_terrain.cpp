// The checks of terrain files and tile sheets.
#include <cstring>
#include <string>

#include "platform/sprite_set.h"
#include "world/map/map_validate.h"
#include "world/map/terrain.h"

namespace {

// Checks the raw bytes of a terrain file and the tile table of a loaded sheet, and reports the
// first fault found as readable text, or nothing when there is none. The terrain check goes from
// the header's length to its fields, then the total length, then the cells, each step resting on
// the ones before it. ReadInt32 checks no bounds, so it may run only once the length is known to
// cover the cells; its memcpy allows for any alignment.
int32_t ReadInt32(std::span<const uint8_t> bytes, size_t at) {
    int32_t value;
    std::memcpy(&value, bytes.data() + at, sizeof value);
    return value;
}

std::string OutsideRange(const char* what, int32_t value, int low, int high) {
    return std::string(what) + " " + std::to_string(value) + " is outside " + std::to_string(low) + "-" +
           std::to_string(high);
}

}  // namespace

std::optional<std::string> ValidateTerrainFile(std::span<const uint8_t> bytes) {
    if (bytes.size() < TerrainHeaderBytes) return "the terrain file is shorter than its 52-byte header";
    TerrainHeader header;
    std::memcpy(&header, bytes.data(), sizeof header);
    if (header.width < MapMinWidth || header.width > MapMaxSide)
        return OutsideRange("the map width", header.width, MapMinWidth, MapMaxSide);
    if (header.height < MapMinHeight || header.height > MapMaxSide)
        return OutsideRange("the map height", header.height, MapMinHeight, MapMaxSide);
    if (header.terrainSet < 0 || header.terrainSet >= TerrainSetCount)
        return OutsideRange("the terrain set", header.terrainSet, 0, TerrainSetCount - 1);
    // Both sides have passed their range checks, so the product stays small: at most 150 x 150,
    // which is 22,500 cells or 90,000 bytes after the header. A file longer than needed is
    // accepted.
    const size_t cells = static_cast<size_t>(header.width) * static_cast<size_t>(header.height);
    const size_t need = TerrainHeaderBytes + cells * sizeof(int32_t);
    if (bytes.size() < need)
        return "the terrain file holds " + std::to_string(bytes.size()) + " bytes where a " +
               std::to_string(header.width) + " x " + std::to_string(header.height) + " map needs " +
               std::to_string(need);
    for (size_t i = 0; i < cells; ++i) {
        // Only the low half names the tile; the high half is ignored.
        const int code = ReadInt32(bytes, TerrainHeaderBytes + i * sizeof(int32_t)) & 0xffff;
        // The mask leaves 0-65535, so only the upper end needs a test. Cells run row by row: on a
        // map 150 wide, cell 305 is reported as (5, 2).
        if (code >= TileCodeLimit)
            return "cell (" + std::to_string(i % static_cast<size_t>(header.width)) + ", " +
                   std::to_string(i / static_cast<size_t>(header.width)) + ") names tile code " + std::to_string(code) +
                   ", past the four sheets";
    }
    return std::nullopt;
}

const char* TileFault(const SpriteSet& sheet, int tile) {
    if (tile < 0 || tile >= TilesPerSheet) return "is not a tile of a sheet";
    const int32_t offset = sheet.header.offsets[tile];
    const int16_t size = sheet.header.sizes[tile];
    // The block's length is tested before the subtraction, which would wrap for a block smaller
    // than one tile.
    if (offset < 0 || sheet.data.size() < static_cast<size_t>(TileBytes) ||
        static_cast<size_t>(offset) > sheet.data.size() - TileBytes)
        return "starts where its 32 x 32 pixels do not fit in the data block";
    if (size < 0 || size > TileBytes) return "has a pixel count outside 0-1024";
    return nullptr;
}

std::optional<std::string> ValidateTileSheet(const SpriteSet& sheet) {
    for (int tile = 0; tile < TilesPerSheet; ++tile)
        if (const char* fault = TileFault(sheet, tile)) return "tile " + std::to_string(tile) + " " + fault;
    return std::nullopt;
}
