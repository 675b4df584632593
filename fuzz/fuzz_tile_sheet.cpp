// Tile sheets: any bytes give either no sheet or a sheet whose tiles are
// each usable (1,024 pixels inside the data block, a pixel count 0-1024) or
// refused, the sheet check refusing exactly the sheets with a refused tile;
// a tile's main colour is the commonest of its counted pixels, the lowest on
// a tie, and 0 for a refused tile.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "platform/sprite_set.h"
#include "world/map/map_validate.h"
#include "world/map/terrain.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SpriteSet& sheet = SpriteSets[SPR_FIELD1];
    const bool parsed = ParseSprite(std::span(data, size), sheet) == 1;
    bool anyFault = false;
    for (int t = 0; t < TilesPerSheet; ++t) {
        const char* fault = TileFault(sheet, t);
        const std::span<const uint8_t> pixels = TilePixels(0, t);
        const int colour = GetTileColor(0, t);
        anyFault = anyFault || fault;
        if (fault) {
            if (!pixels.empty() || colour != 0) std::abort();
            continue;
        }
        if (!parsed || pixels.size() != static_cast<size_t>(TileBytes)) std::abort();
        const uint8_t* begin = sheet.data.data();
        if (pixels.data() < begin || pixels.data() + pixels.size() > begin + sheet.data.size()) std::abort();
        std::array<int, 256> counts{};
        const int counted = sheet.header.sizes[t];
        for (int i = 0; i < counted; ++i) ++counts[pixels[i]];
        for (int c = 0; c < 256; ++c)
            if (counts[c] > counts[colour] || (c < colour && counts[c] == counts[colour])) std::abort();
    }
    if (ValidateTileSheet(sheet).has_value() != anyFault) std::abort();
    FreeSprite(&sheet);
    return 0;
}
