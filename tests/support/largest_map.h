/*
 * Building the object reads a source stage and terrain, tiles the terrain's 4-byte cells over the
 * full grid, and writes both back under new names in a per-process temp folder that the destructor
 * deletes.
 */
#pragma once
// A data folder holding a custom map of the largest size, 150 x 150: the
// demo's largest map repeated to fill it, with the demo's tile sheets. For
// measuring what grows with the map.
#include <unistd.h>

#include <cstddef>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <vector>

#include "world/map/map_layers.h"
#include "world/record/map_size.h"
#include "world/record/stage.h"

namespace map_preview {

inline std::vector<uint8_t> ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that can't be opened yields an empty vector, which the caller's size checks must
    // catch.
    return {std::istreambuf_iterator<char>(in), {}};
}

inline void WriteAll(const std::filesystem::path& path, std::span<const uint8_t> bytes) {
    // The temporary stream closes at the end of this statement, so the file is complete on return.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The folder lives as long as the object; its map is "largest.stg".
struct LargestMapFolder {
    LargestMapFolder() {
        namespace fs = std::filesystem;
        const fs::path data = TOVAN_DATA_DIR;
        fs::create_directories(root / "cusmap");
        fs::create_directory_symlink(data / "fnt1", root / "fnt1");
        std::vector<uint8_t> stage = ReadAll(data / "cusmap" / "multi1.stg");
        const std::vector<uint8_t> terrain = ReadAll(data / "cusmap" / "multi1.trn");
        TerrainHeader header;
        // Missing or wrongly sized input ends here, with the folder and link made but no map
        // written.
        if (stage.size() != sizeof(_Stage) || terrain.size() < sizeof header) return;
        std::memcpy(&header, terrain.data(), sizeof header);
        const std::span<const uint8_t> cells = std::span(terrain).subspan(sizeof header);
        std::vector<uint8_t> big(sizeof header + 4 * MapCellCount);
        for (int y = 0; y < MapMaxSide; ++y)
            for (int x = 0; x < MapMaxSide; ++x) {
                // Wraps both coordinates into the source: if that is 64 x 64, cell (70, 130)
                // copies (6, 2), at byte 4 * (2 * 64 + 6) = 536.
                const size_t from = 4 * (static_cast<size_t>(y % header.height) * header.width + x % header.width);
                std::memcpy(&big[sizeof header + 4 * (static_cast<size_t>(y) * MapMaxSide + x)], &cells[from], 4);
            }
        // Only now, since the loop above needs the source's own width and height.
        header.width = header.height = MapMaxSide;
        std::memcpy(big.data(), &header, sizeof header);
        WriteAll(root / "cusmap" / "largest.trn", big);
        // The array's tail is zero-filled, so copying it whole leaves nothing of the old name.
        const char name[StageNameSize] = "cusmap\\largest.trn";
        std::memcpy(&stage[offsetof(_Stage, terrainFile)], name, sizeof name);
        WriteAll(root / "cusmap" / "largest.stg", stage);
    }
    // Removes the fnt1 link itself without following it, so the real tile sheets stay.
    ~LargestMapFolder() { std::filesystem::remove_all(root); }
    std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("tovan_bench_map_" + std::to_string(getpid()));
};

}  // namespace map_preview
