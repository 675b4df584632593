/*
 * Runs the map loading code against files built in memory and written to the fixture's folder. A
 * test names a terrain file in the stage and calls MapSet, which fills the header, row, tile and
 * sheet tables, or it calls LoadMapTile to bring in the four tile sheets of the current terrain
 * set. Later tests place sheets and cells directly and check the attributes, crop states and main
 * colours worked out from them. Results travel through globals, and failures show as a return of 0
 * together with recorded message boxes.
 */
#include "world/map/terrain.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <vector>

#include "os/message_box.h"
#include "tests/world/map/terrain_fixtures.h"
#include "world/map/map_validate.h"

namespace {

using testing_support::SheetBuilder;
using testing_support::TerrainFile;
using Box = os::MessageRecorder::Box;

class Terrain : public testing_support::TerrainFixture {
  protected:
    // Writes the file under `name` and makes it the stage's terrain file.
    void UseTerrain(const std::string& name, const std::vector<uint8_t>& bytes) {
        dir.Write(name, bytes);
        SetStageTerrain(name);
    }
    // Collects the boxes raised during a test. A clean load must leave it empty and a refused one
    // must add to it, so a test that makes several attempts clears it in between.
    os::MessageRecorder boxes;
};

// The state a refused file must leave as it was.
struct MapState {
    TerrainHeader header;
    std::array<int32_t, MapCellCount> tiles;
    std::vector<uint8_t> sheets;
    std::array<int32_t, MapMaxSide> rows;

    // Copies the tables by value, so a later MapSet cannot change a snapshot that was already
    // taken.
    static MapState Now() {
        return {MapHeader, TileMap, std::vector<uint8_t>(std::begin(World.SheetMap), std::end(World.SheetMap)),
                MapRows};
    }
    // The header is compared byte for byte, which covers its unused words as well as width, height
    // and set.
    bool operator==(const MapState& o) const {
        return std::memcmp(&header, &o.header, sizeof header) == 0 && tiles == o.tiles && sheets == o.sheets &&
               rows == o.rows;
    }
};

// Expands runs of (count, colour) into bytes in the order given: {{512, 9}, {512, 7}} becomes 512
// nines followed by 512 sevens. The counts have to add up to 1,024 to fill a tile.
std::vector<uint8_t> TilePixelsOf(std::initializer_list<std::pair<int, uint8_t>> runs) {
    std::vector<uint8_t> pixels;
    for (auto [count, colour] : runs) pixels.insert(pixels.end(), static_cast<size_t>(count), colour);
    return pixels;
}

}  // namespace

// A cell code keeps its meaning in the low 16 bits: divided by 300 it gives the sheet, and the
// remainder is the tile. 65837 is 65536 + 301, so it reads as sheet 1, tile 1, and 1199 is 3 * 300
// + 299, the last tile of the last sheet.
TEST_F(Terrain, CellCodesNameSheetAndTileAndTheHighHalfIsIgnored) {
    struct Case {
        int32_t code;
        int sheet, tile;
    };
    constexpr auto cases = std::to_array<Case>({
        {65837, 1, 1},  // high half 1, low half 301
        {1199, 3, 299},
        {0, 0, 0},
        {300, 1, 0},
        {899, 2, 299},
        {0x7fff0000 | 905, 3, 5},
    });
    std::vector<int32_t> codes;
    for (const Case& c : cases) codes.push_back(c.code);
    // The map is six cells wide and there are six codes, so case i lands in cell i of the top row.
    UseTerrain("map\\t01.trn", TerrainFile(6, 5, 1, codes));

    ASSERT_EQ(MapSet(), 1);
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_EQ(MapWidth(), 6);
    EXPECT_EQ(MapHeight(), 5);
    EXPECT_EQ(MapHeader.terrainSet, 1);
    EXPECT_EQ(MapHeader.unused, 0x55555555);  // the header is kept as read
    EXPECT_EQ(MapRows[0], 0);
    // MapRows holds the index of each row's first cell, here 4 * 6.
    EXPECT_EQ(MapRows[4], 24);
    for (size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(World.SheetMap[i], cases[i].sheet) << cases[i].code;
        EXPECT_EQ(TileMap[i], cases[i].tile) << cases[i].code;
    }
}

TEST_F(Terrain, RefusedTerrainFilesLeaveTheMapAsItWasAndAnswerFailure) {
    std::vector<int32_t> codes;
    // Codes from 0 to 41 * 23 = 943 reach all four sheets and give every cell its own value, so
    // even one overwritten cell shows in the comparison.
    for (int i = 0; i < 42; ++i) codes.push_back(i * 23);
    UseTerrain("map\\good.trn", TerrainFile(7, 6, 2, codes));
    ASSERT_EQ(MapSet(), 1);
    const MapState before = MapState::Now();

    // Builds a change that overwrites four bytes of the file. The inner lambda captures by copy
    // because it runs long after the offset and value parameters are gone. Width is at byte 0,
    // height at 4, the terrain set at 12 and the first cell at 52.
    auto SetWord = [](int offset, int32_t value) {
        return [=](std::vector<uint8_t>& b) { std::memcpy(b.data() + offset, &value, sizeof value); };
    };
    struct Case {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> spoil;
        // The last two cases replace this name and leave the bytes intact, so their refusal comes
        // from the name alone.
        const char* name = "map\\bad.trn";
    };
    const std::vector<Case> cases = {
        {"width 0", SetWord(0, 0)},
        {"width below the smallest", SetWord(0, MapMinWidth - 1)},
        {"width 151", SetWord(0, 151)},
        {"height -1", SetWord(4, -1)},
        {"height 151", SetWord(4, 151)},
        {"terrain set 7", SetWord(12, 7)},
        {"terrain set -1", SetWord(12, -1)},
        {"short body", [](std::vector<uint8_t>& b) { b.pop_back(); }},
        {"header cut short", [](std::vector<uint8_t>& b) { b.resize(40); }},
        {"cell code 1200", SetWord(52 + 4 * 5, 1200)},
        {"low half past the sheets", SetWord(52, 0x0001ffff)},
        {"missing file", [](std::vector<uint8_t>&) {}, "map\\absent.trn"},
        {"no name: the data folder itself", [](std::vector<uint8_t>&) {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Size, set and cells all differ from the good map, so a load that wrote anything before
        // refusing the file would be noticed. The bytes are rebuilt for each case to keep one
        // fault at a time.
        std::vector<uint8_t> bytes = TerrainFile(5, 5, 3, std::vector<int32_t>(25, 7));
        c.spoil(bytes);
        dir.Write("map\\bad.trn", bytes);
        SetStageTerrain(c.name);
        boxes.Clear();

        EXPECT_EQ(MapSet(), 0);
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Boxes()[0].caption, "0000 MapSet()");
        EXPECT_FALSE(boxes.Boxes()[0].text.empty());
        EXPECT_TRUE(MapState::Now() == before);
    }
}

TEST_F(Terrain, AcceptsTheSmallestAndLargestMaps) {
    // Code 1199 is the highest one accepted, and it fills every cell. The last cell and the last
    // row start are checked, for example row 149 of the 150 by 150 map starting at 22350.
    for (auto [w, h] : std::to_array<std::pair<int, int>>({{MapMinWidth, MapMinHeight}, {150, 150}, {150, 24}})) {
        UseTerrain("map\\edge.trn", TerrainFile(w, h, 6, std::vector<int32_t>(static_cast<size_t>(w * h), 1199)));
        EXPECT_EQ(MapSet(), 1) << w << "x" << h;
        EXPECT_EQ(MapWidth(), w);
        EXPECT_EQ(World.SheetMap[w * h - 1], 3);
        EXPECT_EQ(MapRows[h - 1], (h - 1) * w);
    }
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(Terrain, ATerrainNameFillingItsWholeFieldIsRead) {
    const std::string name = "map\\twentycharsx.trn";
    // All 20 bytes of the field are used and there is no room for a terminating zero, so the
    // reader has to stop at the field's size.
    ASSERT_EQ(name.size(), sizeof Stage.terrainFile);
    dir.Write(name, TerrainFile(6, 6, 0));
    SetStageTerrain(name);
    std::memset(Stage.mapTitle, 'Z', sizeof Stage.mapTitle);  // what an unbounded read would run into
    EXPECT_EQ(MapSet(), 1);
    EXPECT_EQ(MapWidth(), 6);
}

TEST_F(Terrain, LoadMapTileLoadsTheSetsSheetsTheThirdTwiceForTheFirstSets) {
    dir.Write("fnt1\\field21.spr", SheetBuilder().Solid(0, 11).Bytes());
    dir.Write("fnt1\\field22.spr", SheetBuilder().Solid(0, 12).Bytes());
    dir.Write("fnt1\\FIELD23.SPR", SheetBuilder().Solid(0, 13).Solid(299, 14).Bytes());  // any letter case
    // Set 1 reads the field2x files, while set 4 further down reads field5x. Only three files
    // exist here, and the load must still fill four sheets.
    SetMap(4, 4, 1);

    EXPECT_EQ(LoadMapTile(), 1);
    EXPECT_TRUE(boxes.Boxes().empty());
    for (int k = 0; k < 4; ++k) EXPECT_EQ(SpriteLoaded[SPR_FIELD1 + k], 1) << k;
    EXPECT_EQ(SpriteSets[SPR_FIELD4].data, SpriteSets[SPR_FIELD3].data);
    EXPECT_EQ(TileColors[0][0], 11);
    EXPECT_EQ(TileColors[1][0], 12);
    EXPECT_EQ(TileColors[2][0], 13);
    EXPECT_EQ(TileColors[3][299], 14);
    EXPECT_EQ(TileColors[3][5], 0);  // an unused tile is an empty frame

    // Loaded already: every sheet says so and none is read again.
    EXPECT_EQ(LoadMapTile(), 1);
    EXPECT_EQ(boxes.Boxes(),
              (std::vector<Box>{{"", "fdsf"}, {"", "fdfdsfsf"}, {"", "fdfdsfsfsdf3f"}, {"", "fdfdsfsfsdsdf3f"}}));
}

TEST_F(Terrain, SheetsThatCannotBeReadOrHoldTilesOutsideTheirDataStayUnloaded) {
    dir.Write("fnt1\\field51.spr", SheetBuilder().Solid(0, 21).Bytes());
    // field52 is missing.
    SheetBuilder offsetPast;
    // Two solid tiles make a block of 2,048 bytes. A tile starting at 1025 would end at 2049, one
    // byte too far.
    offsetPast.Solid(0, 23).Solid(1, 23).Header().offsets[1] = 1025;  // the 1,024 bytes run past the block
    dir.Write("fnt1\\field53.spr", offsetPast.Bytes());
    SheetBuilder sizePast;
    sizePast.Solid(0, 24).Header().sizes[0] = 1025;
    dir.Write("fnt1\\field54.spr", sizePast.Bytes());
    SetMap(4, 4, 4);

    EXPECT_EQ(LoadMapTile(), 0);
    // One box for each failing sheet, numbered 0002 to 0004 after its place in the set. A failure
    // does not stop the sheets after it from being tried, and the first sheet stays loaded
    // although the call answers 0.
    ASSERT_EQ(boxes.Boxes().size(), 3u);
    EXPECT_EQ(boxes.Boxes()[0].caption, "0002 LoadMapTile()");
    EXPECT_EQ(boxes.Boxes()[1].caption, "0003 LoadMapTile()");
    EXPECT_NE(boxes.Boxes()[1].text.find("tile 1"), std::string::npos) << boxes.Boxes()[1].text;
    EXPECT_EQ(boxes.Boxes()[2].caption, "0004 LoadMapTile()");
    EXPECT_EQ(SpriteLoaded[SPR_FIELD1], 1);
    for (int k = 1; k < 4; ++k) {
        EXPECT_EQ(SpriteLoaded[SPR_FIELD1 + k], 0) << k;
        EXPECT_TRUE(SpriteSets[SPR_FIELD1 + k].data.empty()) << k;
        EXPECT_EQ(TileColors[k][0], 0) << k;
        EXPECT_TRUE(TilePixels(k, 0).empty()) << k;
    }
    EXPECT_EQ(TileColors[0][0], 21);
}

TEST_F(Terrain, AnUnknownTerrainSetLoadsNoSheet) {
    // MapSet refuses set 7 in a file, so the test puts it in the header directly to reach
    // LoadMapTile's own check.
    SetMap(4, 4, 7);
    EXPECT_EQ(LoadMapTile(), 0);
    EXPECT_EQ(boxes.Boxes(), (std::vector<Box>{{"432499", "653489"}}));
    for (int k = 0; k < 4; ++k) EXPECT_EQ(SpriteLoaded[SPR_FIELD1 + k], 0) << k;
}

TEST_F(Terrain, TileAttributesGiveGroundKindsAndCropStates) {
    struct Case {
        int32_t attribute, attr;
        int16_t crop;
    };
    constexpr auto cases = std::to_array<Case>({
        {0, 32, 0},
        {256, 32, 0},
        {10, 32, 10},
        {11, 32, 11},
        {12, 32, 12},
        {13, 32, 13},
        {1, 1, 0},
        {2, 2, 0},
        {4, 4, 0},
        {512, 512, 0},
    });
    SheetBuilder sheet;
    for (size_t t = 0; t < cases.size(); ++t) sheet.Solid(static_cast<int>(t), 5, cases[t].attribute);
    sheet.Install(1);
    SetMap(static_cast<int>(cases.size()), 2);
    // Case t uses tile t of sheet 1 and stands in column t of row 1, so one index links the
    // attribute, the cell and the expected result.
    for (size_t t = 0; t < cases.size(); ++t) {
        SetCellTile(static_cast<int>(t), 1, 1, static_cast<int>(t));
        // The high byte is set on purpose. Were only the low byte written, crop 10 would read back
        // as 0x030a instead of 10.
        World.CropMap[CellIndex(static_cast<int>(t), 1)] = 0x0300;  // a crop mark left from before
    }

    EXPECT_EQ(BuildCellAttr(), 1);
    for (size_t t = 0; t < cases.size(); ++t) {
        const int cell = CellIndex(static_cast<int>(t), 1);
        EXPECT_EQ(World.AttrMap[cell], cases[t].attr) << cases[t].attribute;
        // A crop tile sets the whole element; other cells keep theirs.
        EXPECT_EQ(World.CropMap[cell], cases[t].crop ? cases[t].crop : 0x0300) << cases[t].attribute;
    }
}

TEST_F(Terrain, MainColourIsTheCommonestPixelAndTheLowestOnATie) {
    struct Case {
        const char* what;
        std::vector<uint8_t> pixels;
        int size;
        int want;
    };
    // The size in the header limits the count. With size 500 only 400 threes and the first 100
    // fours are seen, so 3 wins, although fours are the commoner colour in the whole tile. Size 0
    // counts nothing and answers 0.
    const std::vector<Case> cases = {
        {"majority", TilePixelsOf({{300, 7}, {300, 9}, {424, 5}}), 1024, 5},
        {"tie", TilePixelsOf({{512, 9}, {512, 7}}), 1024, 7},
        {"only the counted pixels", TilePixelsOf({{400, 3}, {624, 4}}), 500, 3},
        {"empty frame", TilePixelsOf({{1024, 200}}), 0, 0},
        {"colour 255", TilePixelsOf({{1023, 255}, {1, 0}}), 1024, 255},
    };
    SheetBuilder sheet;
    for (size_t t = 0; t < cases.size(); ++t) {
        sheet.Tile(static_cast<int>(t), cases[t].pixels);
        sheet.Header().sizes[t] = static_cast<int16_t>(cases[t].size);
    }
    sheet.Install(2);
    for (size_t t = 0; t < cases.size(); ++t)
        EXPECT_EQ(GetTileColor(2, static_cast<int>(t)), cases[t].want) << cases[t].what;
    EXPECT_EQ(GetTileColor(0, 0), 0);  // not loaded
    // Sheets run from 0 to 3 and tiles from 0 to 299. The first number past either range answers
    // colour 0.
    EXPECT_EQ(GetTileColor(4, 0), 0);
    EXPECT_EQ(GetTileColor(2, 300), 0);
}

TEST(TileSheetCheck, EveryTileMustLieInTheDataBlock) {
    SheetBuilder good;
    good.Solid(0, 1).Solid(1, 2);
    SpriteSet sheet;
    ASSERT_EQ(ParseSprite(good.Bytes(), sheet), 1);
    EXPECT_EQ(ValidateTileSheet(sheet), std::nullopt);

    struct Case {
        const char* what;
        int tile;
        int32_t offset;
        int16_t size;
    };
    // Offsets are checked even when the size is 0, since a tile needs its full 1,024 bytes in the
    // block whatever its size says.
    for (auto [what, tile, offset, size] : std::to_array<Case>({
             {"negative offset", 7, -1, 0},
             {"last tile short of its 1,024 bytes", 1, 1025, 1024},
             {"offset past the end", 299, 1 << 30, 0},
             {"negative size", 0, 0, -1},
             {"size past a tile", 0, 0, 1025},
         })) {
        SpriteSet bad = sheet;
        bad.header.offsets[tile] = offset;
        bad.header.sizes[tile] = size;
        const auto why = ValidateTileSheet(bad);
        ASSERT_TRUE(why.has_value()) << what;
        EXPECT_NE(why->find("tile " + std::to_string(tile)), std::string::npos) << *why;
    }
    // A sheet that was never parsed has no data, so no tile can fit in it.
    SpriteSet empty;
    EXPECT_TRUE(ValidateTileSheet(empty).has_value());
}

TEST(FogEdges, TheTableDrawsTheListedValuesAndUnexploresEveryOther) {
    const std::vector<std::vector<int>> drawnBy = {
        {2, 18, 34, 50},
        {4, 20, 68, 84},
        {1, 65, 129, 193},
        {8, 40, 136, 168},
        {10, 26, 42, 58, 138, 154, 170, 186},
        {6, 22, 38, 54, 70, 86, 102, 118},
        {5, 21, 69, 85, 133, 149, 197, 213},
        {9, 41, 73, 105, 137, 169, 201, 233},
        {32},
        {16},
        {64},
        {128},
        {66},
        {17},
        {130},
        {33},
        {72},
        {36},
    };
    std::array<int, 256> want;
    // 25 stands for every value that no row above lists, 0 among them. A listed value gets its row
    // index plus one: 36 is in the last row, index 17, and so draws frame 18.
    want.fill(25);
    for (size_t f = 0; f < drawnBy.size(); ++f)
        for (int v : drawnBy[f]) want[v] = static_cast<int>(f) + 1;
    for (int v = 0; v < 256; ++v) EXPECT_EQ(FogEdgeTable[v], want[v]) << v;
    // Values beyond the 256 entries must answer 25 without indexing the table.
    for (int v : {256, 300, 32767}) EXPECT_EQ(FogEdgeFrame(v), 25) << v;
    EXPECT_EQ(FogEdgeFrame(36), 18);
}
