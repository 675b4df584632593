#pragma once
// Tiny terrain files and tile sheets made in the test, and a fixture that
// starts every test from an empty map with no sheet loaded.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/paths.h"
#include "platform/sprite_set.h"
#include "tests/support/temp_files.h"
#include "world/map/fog.h"
#include "world/map/map_layers.h"
#include "world/map/terrain.h"
#include "world/record/screen_layout.h"
#include "world/record/stage.h"

namespace testing_support {

// A terrain file: the 52-byte header, then one code per cell (zeros when
// `codes` is short).
inline std::vector<uint8_t> TerrainFile(int32_t width, int32_t height, int32_t set,
                                        const std::vector<int32_t>& codes = {}) {
    TerrainHeader header{};
    header.width = width;
    header.height = height;
    header.terrainSet = set;
    header.unused = 0x55555555;  // not read: must not matter
    const size_t cells = width > 0 && height > 0 ? static_cast<size_t>(width) * static_cast<size_t>(height) : 0;
    std::vector<int32_t> words(cells, 0);
    std::copy_n(codes.begin(), std::min(cells, codes.size()), words.begin());
    std::vector<uint8_t> bytes(sizeof header + cells * sizeof(int32_t));
    std::memcpy(bytes.data(), &header, sizeof header);
    if (cells) std::memcpy(bytes.data() + sizeof header, words.data(), cells * sizeof(int32_t));
    return bytes;
}

// A tile sheet with raw tiles laid one after another; tiles never set keep
// offset 0 and size 0, as unused frames do in real sheets.
class SheetBuilder {
  public:
    SheetBuilder() {
        header_.version = SpriteVersion;
        header_.width = 32;
        header_.height = 32;
    }
    // Tile `tile` of the given pixels (its size their count) and attribute.
    SheetBuilder& Tile(int tile, const std::vector<uint8_t>& pixels, int32_t attribute = 0) {
        header_.offsets[tile] = static_cast<int32_t>(data_.size());
        header_.sizes[tile] = static_cast<int16_t>(pixels.size());
        header_.attributes[tile] = attribute;
        data_.insert(data_.end(), pixels.begin(), pixels.end());
        data_.resize(header_.offsets[tile] + static_cast<size_t>(TileBytes), 0);
        return *this;
    }
    SheetBuilder& Solid(int tile, uint8_t colour, int32_t attribute = 0) {
        return Tile(tile, std::vector<uint8_t>(TileBytes, colour), attribute);
    }
    SpriteHeader& Header() { return header_; }
    std::vector<uint8_t> Bytes() const {
        SpriteHeader header = header_;
        header.dataSize = static_cast<int32_t>(data_.size());
        std::vector<uint8_t> bytes(sizeof header + data_.size());
        std::memcpy(bytes.data(), &header, sizeof header);
        std::copy(data_.begin(), data_.end(), bytes.begin() + sizeof header);
        return bytes;
    }
    // Into sheet k (SPR_FIELD1 + k), marked loaded.
    void Install(int k) const {
        ASSERT_EQ(ParseSprite(Bytes(), SpriteSets[SPR_FIELD1 + k]), 1);
        SpriteLoaded[SPR_FIELD1 + k] = 1;
    }

  private:
    SpriteHeader header_{};
    std::vector<uint8_t> data_;
};

// Every test starts from a reset world, an empty 0 x 0 map, no terrain sheet
// and DataPath in a scratch folder; the view globals come back afterwards.
class TerrainFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.Ok());
        savedDataPath = DataPath;
        DataPath = dir.Prefix();
        saved = {ViewPixelX, ViewPixelY, ViewWidth, ViewHeight};
        World.Reset();
        Stage = _Stage{};
        MapHeader = {};
        TileMap.fill(0);
        RebuildMapRows();
        TileColors = {};
        FreeFieldSprites();
        FreeSprite(&SpriteSets[SPR_DEFAULT1]);
    }
    void TearDown() override {
        FreeFieldSprites();
        FreeSprite(&SpriteSets[SPR_DEFAULT1]);
        DataPath = savedDataPath;
        ViewPixelX = saved[0];
        ViewPixelY = saved[1];
        ViewWidth = saved[2];
        ViewHeight = saved[3];
        World.Reset();
        MapHeader = {};
        RebuildMapRows();
    }

    // A w x h map of tile 0 of sheet 0, every cell unexplored.
    static void SetMap(int w, int h, int set = 0) {
        MapHeader = {};
        MapHeader.width = w;
        MapHeader.height = h;
        MapHeader.terrainSet = set;
        RebuildMapRows();
    }
    static void SetStageTerrain(const std::string& name) {
        std::memset(Stage.terrainFile, 0, sizeof Stage.terrainFile);
        std::memcpy(Stage.terrainFile, name.data(), std::min(name.size(), sizeof Stage.terrainFile));
    }
    // A cell of a player's fog layer to set. Its explored bit is marked as
    // the game's reveals mark it, since the minimap looks there first.
    static int16_t& Fog(int player, int x, int y) {
        MaybeExplored.MarkRun(player, x, x, y);
        return World.FogMap[player][CellIndex(x, y)];
    }

    TempDir dir;

  private:
    std::string savedDataPath;
    std::array<int, 4> saved{};
};

}  // namespace testing_support
