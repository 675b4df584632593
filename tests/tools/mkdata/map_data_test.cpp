// The demo maps, byte for byte and as the game loads them: the files parse
// back to the same bytes and pass the game's checks; loaded through the
// stage start, every base reaches every other by land, sits in its land
// mass's zone with crops at hand, ships reach the water the scripts send
// them to, and each campaign stage offers what its script expects.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "os/message_box.h"
#include "platform/paths.h"
#include "platform/sprite_set.h"
#include "tools/mkdata/map_data.h"
#include "tools/mkdata/terrain_tiles.h"
#include "world/game/reset_game.h"
#include "world/map/deco.h"
#include "world/map/deco_kinds.h"
#include "world/map/map_layers.h"
#include "world/map/map_validate.h"
#include "world/map/stage_load.h"
#include "world/map/terrain.h"
#include "world/record/game_setup.h"
#include "world/record/stage.h"
#include "world/record/world.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;
using tools::maps::GeneratedMap;
using tools::maps::MapAt;
using tools::maps::MapCount;
using tools::maps::MapRect;

// A file that can't be opened gives an empty result, which then fails the comparison with the
// expected bytes.
Bytes ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Map names are kept with backslashes, as the game spells them. They are turned into slashes here
// so that the folder part is found on disk: map\stg4.stg becomes map/stg4.stg.
fs::path OnDisk(std::string name) {
    std::replace(name.begin(), name.end(), '\\', '/');
    return fs::path(TOVAN_DATA_DIR) / name;
}

std::string NameOf(const GeneratedMap& map) { return map.stageFile; }

// ---- The files ----

TEST(MapFiles, ParseBackToTheSameBytesAsWritten) {
    // Sized for the largest map and kept on the heap, since an array of that many cells is large
    // for a stack frame. One array serves all maps.
    auto tiles = std::make_unique<std::array<int32_t, MapCellCount>>();
    for (int i = 0; i < MapCount(); ++i) {
        const GeneratedMap& map = MapAt(i);
        const Bytes stage = tools::maps::MapFileBytes(map.stageFile);
        const Bytes terrain = tools::maps::MapFileBytes(map.terrainFile);
        ASSERT_EQ(stage.size(), sizeof(_Stage)) << NameOf(map);
        // A terrain file is a 52-byte header followed by four bytes for each cell.
        ASSERT_EQ(terrain.size(), 52 + 4 * map.cells.size()) << NameOf(map);

        _Stage parsed;
        std::string why;
        ASSERT_TRUE(ParseStage(stage, parsed, &why)) << NameOf(map) << ": " << why;
        // Writing the parsed stage again must give the same bytes, so a field that the parser
        // drops or the writer puts elsewhere shows up as a difference.
        EXPECT_EQ(tools::maps::StageFileBytes(parsed), stage) << NameOf(map);

        TerrainHeader header{};
        // Clears what the previous map left. A cell the parser failed to fill would be written
        // back as -1 and differ from the file, instead of passing with an old value.
        tiles->fill(-1);
        // The result holds a description of the problem, so an empty one means success.
        const auto bad = ParseMapCells(terrain, header, *tiles);
        ASSERT_FALSE(bad) << NameOf(map) << ": " << *bad;
        const size_t cells = static_cast<size_t>(header.width) * static_cast<size_t>(header.height);
        // The array has room for the largest map; the file holds just width x height cells, which
        // the parser puts at its front.
        EXPECT_EQ(tools::maps::TerrainFileBytes(header, std::span(*tiles).first(cells)), terrain) << NameOf(map);

        // mkdata wrote the same bytes into the build's data folder.
        EXPECT_TRUE(ReadAll(OnDisk(map.stageFile)) == stage) << map.stageFile;
        // Compared inside EXPECT_TRUE so that a mismatch reports the file name and not the
        // contents of two whole files.
        EXPECT_TRUE(ReadAll(OnDisk(map.terrainFile)) == terrain) << map.terrainFile;
    }
}

TEST(MapFiles, PassTheGamesChecks) {
    for (int i = 0; i < MapCount(); ++i) {
        const GeneratedMap& map = MapAt(i);
        EXPECT_EQ(ValidateStage(map.stage), std::nullopt) << NameOf(map);
        EXPECT_EQ(ValidateTerrainFile(tools::maps::MapFileBytes(map.terrainFile)), std::nullopt) << NameOf(map);
        // The stage names its own terrain file, which the set-up screen opens.
        EXPECT_EQ(std::string(map.stage.terrainFile), map.terrainFile) << NameOf(map);
        // Stage number 0 marks a custom map; campaign maps carry their own number.
        if (map.stageNumber == 0) {
            const std::string file = map.stageFile.substr(std::strlen("cusmap\\"));
            // Zero-filled first, so the bytes behind the copied name are zero when the name field
            // is checked.
            std::array<char, SetupMapNameSize> field{};
            std::copy(file.begin(), file.end(), field.begin());
            EXPECT_LT(file.size(), 15u) << file;  // the custom map list keeps 14 characters
            EXPECT_EQ(ValidateCustomMapName(field), std::nullopt) << file;
        } else {
            EXPECT_EQ(map.stageFile, "map\\stg" + std::to_string(map.stageNumber) + ".stg");
        }
        for (const int32_t code : map.cells) EXPECT_TRUE(code >= 0 && code < TileCodeLimit) << NameOf(map);
    }
}

TEST(MapFiles, EveryUnusedByteOfAStageIsZero) {
    for (int i = 0; i < MapCount(); ++i) {
        const _Stage& s = MapAt(i).stage;
        // Works on any array of numbers. An empty range counts as zero.
        const auto zero = [](const auto& range) {
            return std::all_of(std::begin(range), std::end(range), [](auto v) { return v == 0; });
        };
        EXPECT_TRUE(zero(s.reserved)) << i;
        // Just the tail behind placeCount has to be zero; the entries before it are in use.
        // Decorations and move blocks below are checked by the same rule.
        EXPECT_TRUE(std::all_of(s.places + s.placeCount, s.places + PlaceCapacity, [](const CharPlace& p) {
            return p.x == 0 && p.y == 0 && p.kind == 0 && p.player == 0;
        })) << i;
        EXPECT_TRUE(std::all_of(s.decoKind + s.decoCount, s.decoKind + DecoCapacity, [](int32_t k) { return k == 0; }))
            << i;
        for (int z = s.moveBlockCount; z < MoveBlockCapacity; ++z) EXPECT_EQ(s.moveBlocks[z].blockNumber, 0) << i;
        for (const _Player& p : s.players) {
            EXPECT_EQ(p.unused, 0) << i;
            EXPECT_TRUE(zero(p.count)) << i;
        }
        // From the terminator to the end of the field, so leftovers of a longer name behind a
        // short one are found.
        const size_t nameEnd = std::strlen(s.terrainFile);
        EXPECT_TRUE(std::all_of(s.terrainFile + nameEnd, s.terrainFile + StageNameSize, [](char c) { return c == 0; }));
    }
}

// ---- The maps as the game loads them ----

struct LoadedMap {
    // A snapshot of one map after loading. The stage is a copy because the global one is reset
    // before the next map is loaded, while map points to the generator's own data, which the tests
    // compare with. The four grids hold one entry per cell, row by row, and stay empty when
    // loading failed.
    const GeneratedMap* map;
    _Stage stage;
    int width = 0, height = 0;
    std::vector<int32_t> attr;
    std::vector<int> crop;
    std::vector<int> zone;
    std::vector<int> deco;
    std::vector<os::MessageRecorder::Box> boxes;

    bool On(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    // The caller must make sure the cell is on the map: a negative coordinate would turn into a
    // huge index. The query methods below test On first, so they may be asked about cells outside.
    size_t At(int x, int y) const { return static_cast<size_t>(y) * static_cast<size_t>(width) + x; }
    // Ground units pass: open land, fields and rough ground.
    bool Walkable(int x, int y) const {
        return On(x, y) && (attr[At(x, y)] == ATTR_LAND || attr[At(x, y)] == ATTR_ROUGH);
    }
    bool Water(int x, int y) const {
        return On(x, y) && (attr[At(x, y)] == ATTR_WATER || attr[At(x, y)] == ATTR_WATER2);
    }
    // Stricter than Walkable: rough ground and cells with crops can be walked on but not built on.
    // Decorations and placed buildings are not looked at here, so the tests ask about those
    // separately.
    bool Buildable(int x, int y) const { return On(x, y) && attr[At(x, y)] == ATTR_LAND && crop[At(x, y)] == 0; }
    // A cell outside the map gives -1, which the tests also treat as being in no zone.
    int Zone(int x, int y) const { return On(x, y) ? zone[At(x, y)] : -1; }
};

// The stage start's own steps, up to the placements.
LoadedMap LoadThroughTheGame(const GeneratedMap& map) {
    LoadedMap out;
    out.map = &map;
    // Set up before the first loading step, so that a message box raised by any of them is
    // recorded and reported with the map.
    os::MessageRecorder boxes;
    ResetGame();
    CurStage = map.stageNumber;
    GameSetup = {};
    if (map.stageNumber == 0) {
        const std::string file = map.stageFile.substr(std::strlen("cusmap\\"));
        std::copy(file.begin(), file.end(), GameSetup.mapFile);
    }
    // The terrain is tried only if the stage was read, because the stage names the terrain file.
    const bool read = LoadStage() == 1;
    const bool mapped = read && MapSet() == 1;
    if (mapped) {
        // Tiles come first, then the cell attributes derived from them, then the placements and
        // decorations. The grids are copied after all of these, so attr already shows cells that a
        // decoration has blocked.
        LoadMapTile();
        BuildCellAttr();
        Stage.SetChar();
        CreateStageDecos();
        out.stage = Stage;
        out.width = MapWidth();
        out.height = MapHeight();
        for (int y = 0; y < out.height; ++y)
            for (int x = 0; x < out.width; ++x) {
                // Pushed row by row with x innermost, the order that At computes. Swapping the
                // loops would mix up the cells of every map that isn't square.
                out.attr.push_back(GetCellAttr(x, y));
                out.crop.push_back(GetCropCell(x, y));
                out.zone.push_back(GetCellBlock(x, y));
                out.deco.push_back(GetDecoCell(x, y));
            }
    }
    out.boxes = boxes.Boxes();
    // A step that fails without showing a box still has to fail the test, so it is added as a box
    // of its own.
    if (!read) out.boxes.push_back({"stage not read", map.stageFile});
    if (read && !mapped) out.boxes.push_back({"terrain not read", map.terrainFile});
    // The loaded state is global. It is taken down here so that neither the next map nor other
    // tests start with this one's decorations, sprites or stage.
    DeleteAllDecos();
    FreeFieldSprites();
    ResetGame();
    CurStage = 0;
    return out;
}

const std::vector<LoadedMap>& Loaded() {
    // Loaded once, on first use, and shared by the tests below, which only read it. DataPath
    // points at the generated data just while loading, because the loader finds its files through
    // it.
    static const std::vector<LoadedMap> maps = [] {
        const std::string keep = DataPath;
        DataPath = std::string(TOVAN_DATA_DIR) + "/";
        std::vector<LoadedMap> all;
        for (int i = 0; i < MapCount(); ++i) all.push_back(LoadThroughTheGame(MapAt(i)));
        DataPath = keep;
        return all;
    }();
    return maps;
}

int Side(int kind) {
    // The side of the square a thing covers, in cells. Buildings are 3 wide except kinds 5 and 15,
    // which are 2, and kind 9, which is 1. Ships, flyers 26 to 28 and kinds from 38 up are 2; the
    // rest take one cell.
    if (kind == 5 || kind == 15 || (kind >= 21 && kind <= 23) || (kind >= 26 && kind <= 28) || kind >= 38) return 2;
    return kind >= 1 && kind <= 15 && kind != 9 ? 3 : 1;
}
bool IsBuilding(int kind) { return kind >= 1 && kind <= 15; }
bool IsShip(int kind) { return (kind >= 21 && kind <= 23) || kind == 38 || kind == 39; }
// A thing that is neither building, ship nor flyer is treated as a ground unit by the tests.
bool IsFlyer(int kind) { return (kind >= 26 && kind <= 28) || kind == 37; }
MapRect FootprintOf(const CharPlace& p) {
    // The place is the centre of an odd square and the lower right cell of an even one. At x = 10
    // a side of 3 covers 9 to 11, a side of 2 covers 9 to 10, and a side of 1 just 10.
    const int s = Side(p.kind);
    return {p.x - s / 2, p.y - s / 2, p.x - s / 2 + s - 1, p.y - s / 2 + s - 1};
}

template <typename Visit>
void EachCell(MapRect r, Visit visit) {
    // Both corners are included, and a rectangle whose second corner lies before its first visits
    // nothing. The rectangle is not cut to the map, so visitors must cope with cells outside. A
    // return in a visitor skips one cell and doesn't stop the walk.
    for (int y = r.y1; y <= r.y2; ++y)
        for (int x = r.x1; x <= r.x2; ++x) visit(x, y);
}

// Cells under the placed buildings.
std::vector<uint8_t> BuildingCells(const LoadedMap& m) {
    // Built apart from attr because the attributes go on showing open land under a placed
    // building. Anything that asks whether a way is free has to look at both.
    std::vector<uint8_t> cells(m.attr.size(), 0);
    for (int i = 0; i < m.stage.placeCount; ++i)
        if (IsBuilding(m.stage.places[i].kind))
            EachCell(FootprintOf(m.stage.places[i]), [&](int x, int y) {
                if (m.On(x, y)) cells[m.At(x, y)] = 1;
            });
    return cells;
}

// Breadth-first over the cells `pass` lets through, four neighbours a step.
std::vector<uint8_t> Flood(const LoadedMap& m, int x, int y, const std::function<bool(int, int)>& pass) {
    std::vector<uint8_t> seen(m.attr.size(), 0);
    // The start is given to pass without an On test, so pass itself must accept cells outside the
    // map. A start that doesn't pass gives a result with no cell marked.
    if (!pass(x, y)) return seen;
    std::deque<std::pair<int, int>> queue{{x, y}};
    seen[m.At(x, y)] = 1;
    while (!queue.empty()) {
        const auto [cx, cy] = queue.front();
        queue.pop_front();
        for (const auto& [dx, dy] : {std::pair{0, -1}, {1, 0}, {0, 1}, {-1, 0}}) {
            const int nx = cx + dx, ny = cy + dy;
            if (!m.On(nx, ny) || seen[m.At(nx, ny)] || !pass(nx, ny)) continue;
            // Marked when queued, not when taken out, so that a cell with several reached
            // neighbours enters the queue once.
            seen[m.At(nx, ny)] = 1;
            queue.push_back({nx, ny});
        }
    }
    return seen;
}

// Where a base's workers stand: the row below its headquarters.
std::pair<int, int> ExitOf(int x, int y) { return {x, y + 2}; }

TEST(MapLoad, LoadsThroughTheStageStartWithoutABoxAndAsMade) {
    for (const LoadedMap& m : Loaded()) {
        EXPECT_TRUE(m.boxes.empty()) << NameOf(*m.map) << ": " << (m.boxes.empty() ? "" : m.boxes[0].caption);
        ASSERT_EQ(m.width, m.map->Width());
        ASSERT_EQ(m.height, m.map->Height());
        for (int y = 0; y < m.height; ++y)
            for (int x = 0; x < m.width; ++x) {
                // The generator's own idea of where units can walk must agree with the game's,
                // cell by cell. The other tests and the generator's placing of bases would
                // otherwise rest on different maps.
                ASSERT_EQ(m.Walkable(x, y), m.map->walkable[m.map->Index(x, y)] == 1)
                    << NameOf(*m.map) << " " << x << "," << y;
                ASSERT_EQ(m.Water(x, y), m.map->water[m.map->Index(x, y)] == 1)
                    << NameOf(*m.map) << " " << x << "," << y;
                // Bits from 12 up of a ground kind would read as mine owners.
                ASSERT_EQ(m.attr[m.At(x, y)] & ~0xfff, 0) << NameOf(*m.map);
            }
    }
}

TEST(MapLoad, PlacedThingsStandWhereTheyFitAndApart) {
    for (const LoadedMap& m : Loaded()) {
        const _Stage& s = m.stage;
        // Each holds the index of the place on a cell, or -1: taken for buildings, standing for
        // ground units. Keeping the index lets a failure name the other party.
        std::vector<int> taken(m.attr.size(), -1);
        std::vector<int> standing(m.attr.size(), -1);
        for (int i = 0; i < s.placeCount; ++i) {
            const CharPlace& p = s.places[i];
            const std::string what = NameOf(*m.map) + " place " + std::to_string(i) + " kind " + std::to_string(p.kind);
            // A placement must belong to a player who takes part in the stage.
            EXPECT_NE(s.players[p.player].controller, PT_NONE) << what;
            if (IsBuilding(p.kind)) {
                bool land = false, water = false;
                EachCell(FootprintOf(p), [&](int x, int y) {
                    // Inside the lambda a failed ASSERT leaves just this call, for this cell. That
                    // is enough to keep the lookups below from using an index outside the map.
                    ASSERT_TRUE(m.On(x, y)) << what;
                    EXPECT_EQ(taken[m.At(x, y)], -1) << what << " overlaps place " << taken[m.At(x, y)];
                    taken[m.At(x, y)] = i;
                    EXPECT_EQ(m.deco[m.At(x, y)], 0) << what;
                    // Collected over the whole footprint: a shipyard, kind 6, may stand on both
                    // land and water and must touch both, while the other buildings need buildable
                    // land under every cell.
                    land = land || m.Buildable(x, y);
                    water = water || m.Water(x, y);
                    if (p.kind != 6) {
                        EXPECT_TRUE(m.Buildable(x, y)) << what << " at " << x << "," << y;
                    } else {
                        EXPECT_TRUE(m.Buildable(x, y) || m.Water(x, y)) << what << " at " << x << "," << y;
                    }
                });
                if (p.kind == 6) {
                    EXPECT_TRUE(land && water) << what << ": a shipyard needs a shore";
                }
            } else if (IsShip(p.kind)) {
                EachCell(FootprintOf(p), [&](int x, int y) { EXPECT_TRUE(m.Water(x, y)) << what; });
            } else if (IsFlyer(p.kind)) {
                // Flyers may be over any ground, so being on the map is all that is asked.
                EXPECT_TRUE(m.On(p.x, p.y)) << what;
            } else {
                EXPECT_TRUE(m.Walkable(p.x, p.y)) << what;
                ASSERT_TRUE(m.On(p.x, p.y)) << what;
                EXPECT_EQ(standing[m.At(p.x, p.y)], -1) << what << " shares a cell";
                standing[m.At(p.x, p.y)] = i;
            }
        }
        // A second pass, because a building can come later in the list than the unit standing on
        // its cells; only now is taken complete.
        for (int i = 0; i < s.placeCount; ++i) {
            const CharPlace& p = s.places[i];
            if (!IsBuilding(p.kind) && !IsShip(p.kind) && !IsFlyer(p.kind)) {
                EXPECT_EQ(taken[m.At(p.x, p.y)], -1) << NameOf(*m.map) << " unit " << i << " inside a building";
            }
        }
    }
}

TEST(MapLoad, DecorationsStandOnLandClearOfBasesAndFields) {
    for (const LoadedMap& m : Loaded()) {
        const _Stage& s = m.stage;
        const std::vector<uint8_t> buildings = BuildingCells(m);
        EXPECT_LT(s.decoCount, DecoSlotCount) << NameOf(*m.map);  // every one gets a slot
        for (int i = 0; i < s.decoCount; ++i) {
            const DecoKind* kind = FindDecoKind(s.decoKind[i]);
            // An unknown kind stops the test here, since its measures are read below.
            ASSERT_NE(kind, nullptr) << NameOf(*m.map) << " decoration " << i;
            const int x = s.decoX[i], y = s.decoY[i];
            EXPECT_TRUE(m.On(x + kind->body.dx, y + kind->body.dy)) << NameOf(*m.map) << " decoration " << i;
            // The cells the decoration blocks: either its whole body, or a single row from its own
            // cell to the right. With footCells 2 at x = 10 that is 10 and 11.
            const MapRect foot = kind->footCells == DecoBlocksBody ? MapRect{x + kind->body.dx, y + kind->body.dy,
                                                                             x + kind->body.dx + kind->body.w - 1,
                                                                             y + kind->body.dy + kind->body.h - 1}
                                                                   : MapRect{x, y, x + kind->footCells - 1, y};
            EachCell(foot, [&](int cx, int cy) {
                ASSERT_TRUE(m.On(cx, cy));
                EXPECT_NE(m.deco[m.At(cx, cy)], 0) << NameOf(*m.map) << " decoration " << i;
                EXPECT_EQ(buildings[m.At(cx, cy)], 0) << NameOf(*m.map) << " decoration " << i;
                EXPECT_EQ(m.crop[m.At(cx, cy)], 0) << NameOf(*m.map) << " decoration " << i;
                // On land before the decoration blocked it.
                const int code = m.map->cells[m.map->Index(cx, cy)];
                // Asked of the tile, since the loaded attribute was changed when the decoration
                // was put there. A cell code is sheet x 300 + tile, so 725 is tile 125 of sheet 2.
                const int tileAttr = tools::terrain::TileAttribute(m.map->header.terrainSet, code / 300, code % 300);
                EXPECT_TRUE(tileAttr == 0 || tileAttr == 1) << NameOf(*m.map) << " decoration " << i;
            });
            // Keeps the decoration's own cell out of a block 7 wide and 9 high round each base,
            // which covers the headquarters and the row where its workers stand.
            for (const tools::maps::MapBase& b : m.map->bases)
                EXPECT_FALSE(std::abs(b.x - x) <= 3 && std::abs(b.y - y) <= 4) << NameOf(*m.map) << " decoration " << i;
        }
    }
}

// Every base and every start point used reaches all others over land,
// round the buildings placed.
TEST(MapLoad, BasesAndStartPointsReachOneAnotherOverLand) {
    for (const LoadedMap& m : Loaded()) {
        const std::vector<uint8_t> buildings = BuildingCells(m);
        // Walkable comes first: it rejects cells outside the map before they are used as an index
        // into buildings.
        const auto pass = [&](int x, int y) { return m.Walkable(x, y) && !buildings[m.At(x, y)]; };
        std::vector<std::pair<int, int>> exits;
        for (const tools::maps::MapBase& b : m.map->bases) exits.push_back(ExitOf(b.x, b.y));
        // Custom maps are also entered at start points 1 to 7, so these have to be joined to the
        // bases and to each other.
        if (m.map->stageNumber == 0)
            for (int p = 1; p <= 7; ++p) exits.push_back(ExitOf(m.stage.starts[p].x, m.stage.starts[p].y));
        ASSERT_FALSE(exits.empty()) << NameOf(*m.map);
        // One flood is enough. Steps work in both directions, so two exits that are both reached
        // from the first can also reach each other.
        const std::vector<uint8_t> reach = Flood(m, exits[0].first, exits[0].second, pass);
        for (const auto& [x, y] : exits)
            EXPECT_TRUE(m.On(x, y) && reach[m.At(x, y)]) << NameOf(*m.map) << " cannot walk to " << x << "," << y;
    }
}

// A zone is what ground units can cross: its cells form one piece, and
// every piece of land is in a zone.
TEST(MapLoad, EveryZoneIsOneLandMassAndHoldsItsBases) {
    for (const LoadedMap& m : Loaded()) {
        std::map<int, std::pair<int, int>> first;
        std::map<int, int> counts;
        for (int y = 0; y < m.height; ++y)
            for (int x = 0; x < m.width; ++x) {
                if (!m.Walkable(x, y)) continue;
                const int z = m.Zone(x, y);
                ASSERT_GE(z, 0) << NameOf(*m.map) << " land outside every zone at " << x << "," << y;
                // emplace keeps the cell seen first and ignores later ones, so each zone ends up
                // with one starting cell for the flood.
                first.emplace(z, std::pair{x, y});
                ++counts[z];
            }
        EXPECT_LE(m.stage.moveBlockCount, MoveBlockCapacity);
        for (const auto& [zone, cell] : first) {
            const int z = zone;  // not bound: clang 14 cannot capture a binding in a lambda
            // The flood can't leave the zone, so it finds the whole zone only if the zone is
            // connected. A zone of 500 cells split into 480 and 20 would give a count below 500
            // and fail.
            const std::vector<uint8_t> reach =
                Flood(m, cell.first, cell.second, [&](int x, int y) { return m.Walkable(x, y) && m.Zone(x, y) == z; });
            EXPECT_EQ(std::count(reach.begin(), reach.end(), 1), counts[z]) << NameOf(*m.map) << " zone " << z;
        }
        for (const tools::maps::MapBase& b : m.map->bases) {
            const auto [x, y] = ExitOf(b.x, b.y);
            EXPECT_GE(m.Zone(x, y), 0) << NameOf(*m.map);
            // The cell under the headquarters and the one where its workers stand must be in the
            // same zone.
            EXPECT_EQ(m.Zone(b.x, b.y), m.Zone(x, y)) << NameOf(*m.map) << " base at " << b.x << "," << b.y;
        }
    }
}

TEST(MapLoad, EveryBaseHasCropsInItsZoneWithinTenCells) {
    for (const LoadedMap& m : Loaded()) {
        for (const tools::maps::MapBase& b : m.map->bases) {
            // The zone is taken from the cell where the workers stand, two rows below the centre.
            // Fields across a river lie in another zone and don't count, however close they are.
            const int zone = m.Zone(b.x, b.y + 2);
            int crops = 0;
            EachCell({b.x - 10, b.y - 10, b.x + 10, b.y + 10}, [&](int x, int y) {
                if (!m.On(x, y) || m.Zone(x, y) != zone || !m.Walkable(x, y)) return;
                const int c = m.crop[m.At(x, y)];
                // Crop values 10 and 13 are the ones counted; the comparison adds 1 or 0. The
                // block is 21 x 21 cells, of which at least 30 must qualify.
                crops += c == 10 || c == 13;
            });
            EXPECT_GE(crops, 30) << NameOf(*m.map) << " base of player " << b.player << " at " << b.x << "," << b.y;
        }
    }
}

// A set-up game seats up to seven players on any map, each at a start
// point 1-7 with a headquarters and three workers, then builds round it.
TEST(MapLoad, CustomMapsHaveSevenStartPointsWithRoomToBuild) {
    for (const LoadedMap& m : Loaded()) {
        if (m.map->stageNumber != 0) continue;
        // Shared by all seven start points, so that a headquarters or worker row overlapping that
        // of another player is found. It must be filled completely before the search for building
        // sites, which treats these cells as occupied.
        std::vector<uint8_t> used(m.attr.size(), 0);
        for (int p = 1; p <= 7; ++p) {
            const StartPoint& s = m.stage.starts[p];
            const std::string what = NameOf(*m.map) + " start " + std::to_string(p);
            EXPECT_TRUE(m.On(s.viewX, s.viewY)) << what;
            EachCell({s.x - 1, s.y - 1, s.x + 1, s.y + 1}, [&](int x, int y) {
                EXPECT_TRUE(m.Buildable(x, y) && m.deco[m.At(x, y)] == 0) << what;
                if (m.On(x, y)) {
                    // Compares the count from before the increment: 0 for the first user of a
                    // cell, 1 or more for a later one.
                    EXPECT_EQ(used[m.At(x, y)]++, 0) << what << " overlaps another";
                }
            });
            EachCell({s.x - 1, s.y + 2, s.x + 1, s.y + 2}, [&](int x, int y) {
                EXPECT_TRUE(m.Walkable(x, y)) << what;
                if (m.On(x, y)) {
                    EXPECT_EQ(used[m.At(x, y)]++, 0) << what << " overlaps another";
                }
            });
        }
        for (int p = 1; p <= 7; ++p) {
            const StartPoint& s = m.stage.starts[p];
            // Room for a 3 x 3 building with a free ring, anchored within
            // the 15 x 15 cells the computer player searches.
            int sites = 0;
            EachCell({s.x - 7, s.y - 7, s.x + 7, s.y + 7}, [&](int cx, int cy) {
                bool fits = true;
                // The 5 x 5 cells are the 3 x 3 building and the ring round it. Once fits is false
                // the rest of the condition is skipped, and Buildable rejects cells off the map
                // before the grids are indexed.
                EachCell({cx - 2, cy - 2, cx + 2, cy + 2}, [&](int x, int y) {
                    fits = fits && m.Buildable(x, y) && m.deco[m.At(x, y)] == 0 && !used[m.At(x, y)];
                });
                sites += fits;
            });
            // Sites are counted by centre cell and may overlap, so 8 sites can share one open area
            // and don't promise room for eight buildings.
            EXPECT_GE(sites, 8) << NameOf(*m.map) << " start " << p;
        }
    }
}

// Round every headquarters placed there is room for more: a 3 x 3
// building with a free ring, anchored within the 15 x 15 cells the
// computer player searches round its own buildings.
TEST(MapLoad, EveryBaseHasRoomToBuildRoundIt) {
    for (const LoadedMap& m : Loaded()) {
        const std::vector<uint8_t> buildings = BuildingCells(m);
        for (const tools::maps::MapBase& b : m.map->bases) {
            int sites = 0;
            EachCell({b.x - 7, b.y - 7, b.x + 7, b.y + 7}, [&](int cx, int cy) {
                bool fits = true;
                EachCell({cx - 2, cy - 2, cx + 2, cy + 2}, [&](int x, int y) {
                    // Also leaves out the base's own 3 x 3 cells and the worker row below them.
                    // For a base at 20,20 these are columns 19 to 21 and rows 19 to 22.
                    fits = fits && m.Buildable(x, y) && m.deco[m.At(x, y)] == 0 && !buildings[m.At(x, y)] &&
                           !(std::abs(x - b.x) <= 1 && y >= b.y - 1 && y <= b.y + 2);
                });
                sites += fits;
            });
            EXPECT_GE(sites, 1) << NameOf(*m.map) << " base of player " << b.player << " at " << b.x << "," << b.y;
        }
    }
}

// Land and water, blended shores, fords, fields and trees on every map.
TEST(MapLoad, EveryMapHasShoresFordsFieldsAndTrees) {
    for (const LoadedMap& m : Loaded()) {
        int water = 0, shores = 0, fords = 0, crops = 0;
        for (int y = 0; y < m.height; ++y)
            for (int x = 0; x < m.width; ++x) {
                const int code = m.map->cells[m.map->Index(x, y)];
                const int sheet = code / 300, tile = code % 300;
                // Water and crops are counted before the sheet test below, so they are found on
                // tiles of any sheet. The tile numbers for shores and rough ground are not applied
                // to sheet 2.
                water += m.Water(x, y);
                crops += m.crop[m.At(x, y)] == 10 || m.crop[m.At(x, y)] == 13;
                if (sheet == 2) continue;
                shores += tile >= tools::terrain::DeepShoreFirst && tile < tools::terrain::RockFirst;
                if (tile < tools::terrain::RoughFirst || tile >= tools::terrain::DeepFirst) continue;
                // Rough ground between waters close by on opposite sides.
                const auto wet = [&](MapRect r) {
                    bool any = false;
                    EachCell(r, [&](int cx, int cy) { any = any || m.Water(cx, cy); });
                    return any;
                };
                // A ford is looked for both ways: water within five cells on the left and on the
                // right, or above and below. For a cell at 50,50 the first pair is columns 45 to
                // 49 and 51 to 55, each over rows 47 to 53.
                fords += (wet({x - 5, y - 3, x - 1, y + 3}) && wet({x + 1, y - 3, x + 5, y + 3})) ||
                         (wet({x - 3, y - 5, x + 3, y - 1}) && wet({x - 3, y + 1, x + 3, y + 5}));
            }
        EXPECT_GT(water, 0) << NameOf(*m.map);
        EXPECT_GT(shores, 0) << NameOf(*m.map);
        EXPECT_GT(fords, 0) << NameOf(*m.map);
        // The same 30 cells per base that the zone test asks for, here summed over the map.
        EXPECT_GE(crops, 30 * static_cast<int>(m.map->bases.size())) << NameOf(*m.map);
        EXPECT_GT(m.stage.decoCount, 0) << NameOf(*m.map);
    }
}

// Ship positions cover 2 x 2 cells (x-1..x, y-1..y) of water.
TEST(MapLoad, ShipsReachTheWaterTheyAreSentTo) {
    for (const LoadedMap& m : Loaded()) {
        // x, y is the lower right of the four cells. Water is false outside the map, so a ship
        // can't hang over the edge.
        const auto ship = [&](int x, int y) {
            return m.Water(x - 1, y - 1) && m.Water(x, y - 1) && m.Water(x - 1, y) && m.Water(x, y);
        };
        // True when the ship's two by two cells meet the rectangle widened by reach on all sides.
        // For columns 10 to 12 and a reach of 2, x may be 8 to 15: at 8 the ship covers 7 and 8,
        // at 15 it covers 14 and 15.
        const auto touches = [](int x, int y, const MapRect& r, int reach) {
            return x >= r.x1 - reach && x - 1 <= r.x2 + reach && y >= r.y1 - reach && y - 1 <= r.y2 + reach;
        };
        // Each group is a set of targets that ships must be able to sail between. Its first target
        // is where the flood begins.
        for (const auto& group : m.map->shipGroups) {
            ASSERT_FALSE(group.empty());
            std::vector<uint8_t> reach(m.attr.size(), 0);
            for (int y = 0; y < m.height; ++y)
                for (int x = 0; x < m.width; ++x)
                    if (!reach[m.At(x, y)] && ship(x, y) && touches(x, y, group[0].area, group[0].reach)) {
                        // The first target may touch several separate waters, so the floods from
                        // all ship positions at it are merged. A position already reached is
                        // skipped, which saves flooding the same water again.
                        const std::vector<uint8_t> more = Flood(m, x, y, ship);
                        for (size_t i = 0; i < reach.size(); ++i) reach[i] = reach[i] | more[i];
                    }
            for (const tools::maps::ShipTarget& t : group) {
                // With a reach of 0 the target area is itself a place for ships, so all of it must
                // be water. With a larger reach ships merely have to come near, and the area may
                // be land.
                if (t.reach == 0)
                    EachCell(t.area, [&](int x, int y) {
                        EXPECT_TRUE(m.Water(x, y)) << NameOf(*m.map) << " " << x << "," << y;
                    });
                bool found = false;
                // The search stops at the first reached position close enough to the target. The
                // first target is tested as well, which fails if no ship fits there at all.
                for (int y = 0; y < m.height && !found; ++y)
                    for (int x = 0; x < m.width && !found; ++x)
                        found = reach[m.At(x, y)] && touches(x, y, t.area, t.reach);
                EXPECT_TRUE(found) << NameOf(*m.map) << " no ship gets to " << t.area.x1 << "," << t.area.y1;
            }
        }
        for (int i = 0; i < m.stage.shipPointCount; ++i)
            EXPECT_TRUE(ship(m.stage.shipPoints[i].x, m.stage.shipPoints[i].y))
                << NameOf(*m.map) << " ship point " << i;
        // A landing point is a walkable cell with water somewhere in the 5 x 5 cells round it.
        for (int i = 0; i < m.stage.landingCount; ++i) {
            const int x = m.stage.landingX[i], y = m.stage.landingY[i];
            bool water = false;
            EachCell({x - 2, y - 2, x + 2, y + 2}, [&](int cx, int cy) { water = water || m.Water(cx, cy); });
            EXPECT_TRUE(m.Walkable(x, y) && water) << NameOf(*m.map) << " landing " << i;
        }
    }
}

// ---- What the campaign scripts take for granted ----

bool Allied(const _Stage& s, int a, int b) { return (s.players[a].allyMask & (1 << b)) != 0; }

bool IsArmedProducerOrWorker(int kind) {
    // Buildings 3, 4, 5, 9 and 15 are not in the set, so a player who holds nothing else doesn't
    // count as an opponent in the tests below.
    static const std::set<int> kinds = {1, 2, 6, 7, 8, 10, 11, 12, 13, 14, 16, 17, 18, 19, 20, 32, 33, 36};
    return kinds.contains(kind);
}

std::vector<CharPlace> PlacesOf(const _Stage& s, const std::function<bool(const CharPlace&)>& pick) {
    std::vector<CharPlace> out;
    // Reads just the first placeCount entries and keeps their order, which FirstInIdOrder relies
    // on. The results are copies.
    for (int i = 0; i < s.placeCount; ++i)
        if (pick(s.places[i])) out.push_back(s.places[i]);
    return out;
}

bool HasPlace(const _Stage& s, int x, int y, int kind, const std::function<bool(int player)>& owner) {
    return !PlacesOf(s, [&](const CharPlace& p) {
                // The position must match exactly. A building moved by one cell fails even if it
                // still covers the cell asked for.
                return p.x == x && p.y == y && p.kind == kind && owner(p.player);
            }).empty();
}

// The stage start numbers the placements from 599 down, so the last one
// placed is the first in id order.
const CharPlace* FirstInIdOrder(const _Stage& s, const std::function<bool(const CharPlace&)>& pick) {
    // The last match has the lowest id: places 0, 1 and 2 get ids 599, 598 and 597. PlacesOf
    // returns copies that end with this function, so the same entry is looked up again in the
    // stage, and the pointer stays good as long as the stage does.
    const std::vector<CharPlace> places = PlacesOf(s, pick);
    return places.empty() ? nullptr : &*std::find_if(s.places, s.places + s.placeCount, [&](const CharPlace& p) {
        return std::memcmp(&p, &places.back(), sizeof p) == 0;
    });
}

bool AllAllied(const _Stage& s, std::initializer_list<int> players) {
    // Runs over both orders of each pair, since an alliance is stored separately on each side, and
    // also asks that each player is allied with itself.
    for (const int a : players)
        for (const int b : players)
            if (!Allied(s, a, b)) return false;
    return true;
}

// The minimum size and the water areas are plain data shared by the loop at the end; more holds
// the checks peculiar to one stage and may be empty.
struct StageNeeds {
    int stage;
    int minWidth, minHeight;
    std::vector<MapRect> water;  // every cell water
    std::function<void(const LoadedMap&)> more;
};

// Relies on the campaign stages coming first in the map list, in order, so that stage 1 is at
// index 0. The next test confirms this by comparing the stage number.
const LoadedMap& LoadedStage(int n) { return Loaded()[static_cast<size_t>(n - 1)]; }

TEST(MapCampaign, EveryStageMeetsWhatAllScriptsAssume) {
    for (int n = 1; n <= 20; ++n) {
        const LoadedMap& m = LoadedStage(n);
        const _Stage& s = m.stage;
        ASSERT_EQ(m.map->stageNumber, n);
        EXPECT_EQ(s.players[1].controller, PT_HUMAN) << n;
        for (int p = 0; p < PlayerCount; ++p) {
            EXPECT_TRUE(Allied(s, p, p)) << n << " player " << p;
            EXPECT_EQ(s.players[p].techCap, 8) << n;
            EXPECT_TRUE(s.players[p].controller == PT_HUMAN || s.players[p].controller == PT_COM ||
                        s.players[p].controller == PT_NONE)
                << n;
        }
        // An opponent has to be taking part, not allied with player 1, and own at least one thing
        // of the kinds listed above.
        const auto enemyObjects = PlacesOf(s, [&](const CharPlace& p) {
            return p.player != 1 && !Allied(s, 1, p.player) && s.players[p.player].controller != PT_NONE &&
                   IsArmedProducerOrWorker(p.kind);
        });
        EXPECT_FALSE(enemyObjects.empty()) << n;
        EXPECT_FALSE(PlacesOf(s, [](const CharPlace& p) { return p.player == 1; }).empty()) << n;
        // Passengers are made at (0, 0) and (1, 1) before they board.
        const std::vector<uint8_t> buildings = BuildingCells(m);
        // The building grid catches a footprint that reaches over the cell from a neighbour; the
        // search through the places catches units, which the grid doesn't hold.
        for (const std::pair<int, int>& cell : {std::pair{0, 0}, {1, 1}}) {
            const int x = cell.first, y = cell.second;  // not bound: clang 14 cannot capture a binding
            EXPECT_TRUE(m.Walkable(x, y)) << n;
            EXPECT_EQ(buildings[m.At(x, y)], 0) << n;
            EXPECT_TRUE(PlacesOf(s, [&](const CharPlace& p) { return p.x == x && p.y == y; }).empty()) << n;
        }
        // The local player's first view is its base.
        EXPECT_TRUE(m.On(s.starts[1].viewX, s.starts[1].viewY)) << n;
    }
}

TEST(MapCampaign, EachStageOffersWhatItsScriptNeeds) {
    const auto local = [](int p) { return p == 1; };
    const auto nationOf = [](const _Stage& s, int p) { return s.players[p].nation; };
    // Tests the cell a thing is placed at, not its whole footprint, so a headquarters just inside
    // the rectangle may stick out of it.
    const auto in = [](const CharPlace& p, MapRect r) { return r.Contains(p.x, p.y); };
    const auto hqIn = [&](const LoadedMap& m, MapRect r) {
        return !PlacesOf(m.stage, [&](const CharPlace& p) { return p.player == 1 && p.kind == 1 && in(p, r); }).empty();
    };
    // Coordinates, player numbers and kinds repeat what the stage scripts use, so a change to a
    // map or a script has to be followed here. The smallest sizes often come from them: the
    // headquarters of stage 4 at 97,28 covers cells up to 98,29, which needs a map of 99 x 30.
    const std::vector<StageNeeds> table = {
        {4,
         99,
         30,
         {},
         [&](const LoadedMap& m) {
             const _Stage& s = m.stage;
             EXPECT_TRUE(HasPlace(s, 57, 12, 1, [&](int p) { return p != 1 && nationOf(s, p) == 1; }));
             EXPECT_TRUE(HasPlace(s, 97, 28, 1, [&](int p) { return p != 1 && nationOf(s, p) == 0; }));
             EXPECT_FALSE(PlacesOf(s, [](const CharPlace& p) { return p.player == 1 && p.kind == 24; }).empty());
             // Neither enemy pulls down the other's headquarters.
             EXPECT_TRUE(AllAllied(s, {2, 3}));
             EXPECT_FALSE(Allied(s, 1, 2) || Allied(s, 1, 3));
         }},
        {6,
         120,
         120,
         {},
         [&](const LoadedMap& m) {
             const _Stage& s = m.stage;
             EXPECT_TRUE(hqIn(m, {3, 3, 16, 14}));
             // Several of these checks ask just that the owner has one thing of the kind, wherever
             // it stands.
             EXPECT_FALSE(PlacesOf(s, [](const CharPlace& p) { return p.player == 2 && p.kind == 36; }).empty());
             EXPECT_FALSE(PlacesOf(s, [](const CharPlace& p) { return p.player == 3 && p.kind == 7; }).empty());
             EXPECT_FALSE(PlacesOf(s, [](const CharPlace& p) { return p.player == 3 && p.kind == 2; }).empty());
         }},
        {7,
         42,
         120,
         {{0, 108, 5, 119}},
         [&](const LoadedMap& m) {
             const _Stage& s = m.stage;
             EXPECT_EQ(nationOf(s, 3), 1);
             EXPECT_FALSE(Allied(s, 1, 3));
             // The script's shipyards go on these shores.
             for (const MapRect r : {MapRect{10, 94, 12, 96}, MapRect{39, 109, 41, 111}}) {
                 bool land = false, water = false;
                 EachCell(r, [&](int x, int y) {
                     EXPECT_TRUE(m.Buildable(x, y) || m.Water(x, y)) << x << "," << y;
                     EXPECT_EQ(m.deco[m.At(x, y)], 0);
                     land = land || m.Buildable(x, y);
                     water = water || m.Water(x, y);
                 });
                 EXPECT_TRUE(land && water);
                 EXPECT_TRUE(PlacesOf(s, [&](const CharPlace& p) {
                                 return in(p, {r.x1 - 1, r.y1 - 1, r.x2 + 1, r.y2 + 1});
                             }).empty());
             }
         }},
        {8,
         31,
         39,
         {},
         [&](const LoadedMap& m) {
             EXPECT_TRUE(hqIn(m, {12, 20, 30, 38}));
         }},
        {9,
         92,
         96,
         {{0, 67, 5, 71}, {62, 0, 67, 4}},
         [&](const LoadedMap& m) {
             const _Stage& s = m.stage;
             EXPECT_TRUE(HasPlace(s, 90, 94, 1, local));
             EXPECT_FALSE(PlacesOf(s, [](const CharPlace& p) {
                              return p.player == 2 && (p.kind == 2 || p.kind == 6 || p.kind == 7);
                          }).empty());
             // The script goes by zone number, so the army has to stand in zone 5 itself.
             // Renumbering the zones of this map breaks the stage even if the land stays the same.
             const auto army = PlacesOf(s, [&](const CharPlace& p) {
                 return p.player == 2 && p.kind >= 17 && p.kind <= 20 && m.Zone(p.x, p.y) == 5;
             });
             EXPECT_FALSE(army.empty());
             // The fleet of player 3 is the kingdom's, made with its first-nation classes.
             EXPECT_EQ(nationOf(s, 3), 0);
             EXPECT_TRUE(Allied(s, 1, 3) && Allied(s, 3, 1));
             EXPECT_FALSE(Allied(s, 1, 2));
             // The enemy's army marches on the player's first object, the
             // headquarters; the fleet strikes the enemy's first works, the
             // shipyard on the north shore it can reach.
             const CharPlace* anchor =
                 FirstInIdOrder(s, [](const CharPlace& p) { return p.player == 1 && p.kind != 9 && p.kind != 45; });
             ASSERT_NE(anchor, nullptr);
             EXPECT_EQ((std::array{anchor->kind, anchor->x, anchor->y}), (std::array{1, 90, 94}));
             const CharPlace* works = FirstInIdOrder(s, [](const CharPlace& p) {
                 return p.player == 2 && IsArmedProducerOrWorker(p.kind) && IsBuilding(p.kind) && p.kind != 5;
             });
             ASSERT_NE(works, nullptr);
             EXPECT_EQ((std::array{works->kind, works->x, works->y}), (std::array{6, 43, 8}));
         }},
        {11,
         107,
         122,
         {},
         [&](const LoadedMap& m) {
             const _Stage& s = m.stage;
             // All four storehouses must stand exactly here and belong to players hostile to
             // player 1, though not necessarily to the same one.
             for (const auto& [x, y] : {std::pair{105, 25}, {100, 120}, {20, 116}, {69, 77}})
                 EXPECT_TRUE(HasPlace(s, x, y, 4, [&](int p) { return p != 1 && !Allied(s, 1, p); })) << x << "," << y;
             EXPECT_FALSE(PlacesOf(s, [](const CharPlace& p) { return p.player == 1 && p.kind == 24; }).empty());
             // The storehouses' owners do not burn each other's.
             EXPECT_TRUE(AllAllied(s, {2, 3}));
         }},
        {12,
         78,
         118,
         {},
         [&](const LoadedMap& m) {
             const _Stage& s = m.stage;
             EXPECT_FALSE(PlacesOf(s, [](const CharPlace& p) { return p.player == 5 && p.kind == 1; }).empty());
             EXPECT_TRUE(Allied(s, 1, 5) && Allied(s, 5, 1));
         }},
        {13,
         118,
         118,
         {{62, 14, 70, 27}},
         [&](const LoadedMap& m) {
             const _Stage& s = m.stage;
             EXPECT_TRUE(hqIn(m, {89, 1, 117, 25}));
             // Six computer players, each with nation 0 and with at least one building of kinds 1,
             // 2 and 7.
             for (int p = 2; p <= 7; ++p) {
                 EXPECT_EQ(s.players[p].controller, PT_COM) << p;
                 EXPECT_EQ(nationOf(s, p), 0) << p;
                 for (const int kind : {1, 2, 7})
                     EXPECT_FALSE(
                         PlacesOf(s, [&](const CharPlace& c) { return c.player == p && c.kind == kind; }).empty())
                         << p << " kind " << kind;
             }
         }},
        {14,
         42,
         100,
         {},
         [&](const LoadedMap& m) {
             const _Stage& s = m.stage;
             EXPECT_FALSE(PlacesOf(s, [](const CharPlace& p) { return p.player == 1 && p.kind == 12; }).empty());
             EXPECT_EQ(nationOf(s, 3), 1);
             const std::vector<uint8_t> buildings = BuildingCells(m);
             // Air transports land their troops on open buildable ground here.
             EachCell({15, 47, 26, 57}, [&](int x, int y) {
                 EXPECT_TRUE(m.Buildable(x, y) && m.deco[m.At(x, y)] == 0 && !buildings[m.At(x, y)]) << x << "," << y;
             });
             // Units don't show in the building grid, so the places are searched as well.
             EXPECT_TRUE(PlacesOf(s, [&](const CharPlace& p) { return in(p, {15, 47, 26, 57}); }).empty());
             EXPECT_TRUE(m.Walkable(21, 17));
         }},
        {15,
         91,
         63,
         {},
         [&](const LoadedMap& m) {
             const _Stage& s = m.stage;
             // The script builds the port here at the first frame.
             EachCell({38, 45, 58, 62}, [&](int x, int y) {
                 EXPECT_TRUE(m.Buildable(x, y) && m.deco[m.At(x, y)] == 0) << x << "," << y;
             });
             // Wider than the building area above by at least one cell on each side, so that a
             // building placed beside it can't reach in.
             EXPECT_TRUE(PlacesOf(s, [&](const CharPlace& p) { return in(p, {37, 38, 59, 63}); }).empty());
             // The zone number is fixed here too: the port's ground must be zone 2.
             EachCell({39, 40, 58, 62}, [&](int x, int y) { EXPECT_EQ(m.Zone(x, y), 2) << x << "," << y; });
             bool water = false;
             // The rectangle may go past the lower edge of the map; Water answers false there, so
             // those rows simply add nothing.
             EachCell({30, 56, 43, 70}, [&](int x, int y) { water = water || m.Water(x, y); });
             EXPECT_TRUE(water);
             EXPECT_TRUE(Allied(s, 1, 2) && Allied(s, 2, 1));
             EXPECT_EQ(nationOf(s, 2), 1);
             EXPECT_EQ(nationOf(s, 3), 0);
             EXPECT_NE(s.players[3].controller, PT_NONE);
             // The lords leave the port's headquarters, which must stand, to
             // its garrison.
             EXPECT_TRUE(AllAllied(s, {3, 4, 5}));
             for (int p = 3; p <= 5; ++p) EXPECT_FALSE(Allied(s, 1, p)) << p;
         }},
        {17,
         100,
         99,
         {{38, 97, 48, 98}, {46, 75, 46, 75}},
         [&](const LoadedMap& m) {
             const _Stage& s = m.stage;
             EXPECT_TRUE(HasPlace(s, 41, 46, 1, local));
             EXPECT_FALSE(PlacesOf(s, [&](const CharPlace& p) {
                              return p.player == 5 && (p.kind == 2 || p.kind == 7) && in(p, {86, 79, 99, 90});
                          }).empty());
             EXPECT_TRUE(Allied(s, 1, 6) && Allied(s, 6, 1));
             EXPECT_EQ(nationOf(s, 6), 0);
             for (int p = 2; p <= 5; ++p) EXPECT_FALSE(Allied(s, 1, p)) << p;
             // A ship at (46, 75) unloads on the first free land of the
             // squares round its top-left cell, up to 7 wide; the troops
             // walk from there to the player's headquarters.
             const std::vector<uint8_t> buildings = BuildingCells(m);
             // Free means walkable, not under a building, and with no unit placed on it.
             const auto freeLand = [&](int x, int y) {
                 return m.Walkable(x, y) && !buildings[m.At(x, y)] &&
                        PlacesOf(s, [&](const CharPlace& p) { return p.x == x && p.y == y; }).empty();
             };
             std::optional<std::pair<int, int>> shore;
             // The ship covers 45 to 46 by 74 to 75, so r = 0 is its top-left cell alone and r = 3
             // the square from 42,71 to 48,77. Each square is scanned row by row and the first hit
             // is kept. Inner cells come round again with each larger square, but they have
             // already been found not free.
             for (int r = 0; r <= 3 && !shore; ++r)
                 EachCell({45 - r, 74 - r, 45 + r, 74 + r}, [&](int x, int y) {
                     if (!shore && freeLand(x, y)) shore = {x, y};
                 });
             ASSERT_TRUE(shore.has_value());
             // The flood goes round the placed buildings, so it shows that the troops can really
             // walk from the shore to the cell below the headquarters.
             const std::vector<uint8_t> walk = Flood(m, shore->first, shore->second, [&](int x, int y) {
                 return m.Walkable(x, y) && !buildings[m.At(x, y)];
             });
             EXPECT_TRUE(walk[m.At(ExitOf(41, 46).first, ExitOf(41, 46).second)]);
         }},
        {19,
         32,
         24,
         {},
         [&](const LoadedMap& m) {
             const _Stage& s = m.stage;
             const auto enemy = [&](const CharPlace& p) { return p.player != 1 && !Allied(s, 1, p.player); };
             EXPECT_FALSE(PlacesOf(s, [&](const CharPlace& p) { return enemy(p) && p.kind == 11; }).empty());
             // Every enemy building of kind 10 must belong to a player of nation 0, and there must
             // be at least one: the loop below would pass on an empty list.
             const auto airWorks = PlacesOf(s, [&](const CharPlace& p) { return enemy(p) && p.kind == 10; });
             EXPECT_FALSE(airWorks.empty());
             for (const CharPlace& p : airWorks) EXPECT_EQ(nationOf(s, p.player), 0);
         }},
        {20, 128, 127, {{120, 125, 127, 126}}, nullptr},
    };
    for (const StageNeeds& need : table) {
        // Adds the stage number to each failure in this round, including those inside the lambdas,
        // whose messages often give just a coordinate.
        SCOPED_TRACE("stage " + std::to_string(need.stage));
        const LoadedMap& m = LoadedStage(need.stage);
        EXPECT_GE(m.width, need.minWidth);
        EXPECT_GE(m.height, need.minHeight);
        for (const MapRect& r : need.water)
            EachCell(r, [&](int x, int y) { EXPECT_TRUE(m.Water(x, y)) << x << "," << y; });
        // Stage 20 has nothing beyond its size and water, and calling an empty std::function would
        // throw.
        if (need.more) need.more(m);
    }
}

}  // namespace
