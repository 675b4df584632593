/*
 * Checks how the list of custom maps is built from the cusmap folder under DataPath, which each
 * test points at a temporary directory. It happens in two steps that share the global CustomMaps:
 * ListCustomMaps collects and sorts file names without judging their contents, then
 * ReadCustomMapTexts opens each listed stage and its terrain, writes the text to show and removes
 * the maps it cannot read. The second step works on the result of the first, so the order matters.
 * Log lines about maps left out are caught by the recorder and counted.
 */
#include "ui/custom_maps.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "os/message_box.h"
#include "platform/paths.h"
#include "platform/text_table.h"
#include "tests/support/temp_files.h"
#include "tests/world/map/stage_fixtures.h"
#include "tests/world/map/terrain_fixtures.h"

namespace {

using testing_support::TempDir;

class CustomMapsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.Ok());
        DataPath = dir.Prefix();
    }
    void TearDown() override {
        DataPath.clear();
        CustomMaps = CustomMapList{};
    }
    // A good map: its stage names its terrain file, which is w x h.
    void WriteMap(const std::string& file, const std::string& title, int w, int h) {
        _Stage stage = testing_support::MakeValidStage();
        // Each call takes the next number, so the terrain names follow the order of the WriteMap
        // calls: t0.trn, t1.trn and so on.
        const std::string terrain = "cusmap\\t" + std::to_string(terrains++) + ".trn";
        testing_support::SetStageName(stage.terrainFile, terrain);
        testing_support::SetStageName(stage.mapTitle, title);
        dir.Write("cusmap\\" + file, testing_support::StageBytes(stage));
        dir.Write(terrain, testing_support::TerrainFile(w, h, 0));
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (int i = 0; i < CustomMaps.count; ++i) out.emplace_back(FieldText(CustomMaps.names[i]));
        return out;
    }
    std::vector<std::string> Texts() const {
        std::vector<std::string> out;
        for (int i = 0; i < CustomMaps.count; ++i) out.emplace_back(FieldText(CustomMaps.texts[i]));
        return out;
    }
    // A file of `name` in the map folder, the name as it stands (a backslash
    // is a character of it, not a separator).
    void Touch(const std::string& name) {
        std::filesystem::create_directories(dir.PathOf("cusmap"));
        // One byte is enough for ListCustomMaps, which does not need a readable stage. Such a file
        // would not get through ReadCustomMapTexts.
        std::ofstream(dir.PathOf("cusmap") + "/" + name) << "x";
    }
    TempDir dir;
    int terrains = 0;
    os::MessageRecorder boxes;  // takes the log lines of the maps left out
};

TEST_F(CustomMapsTest, TheListHoldsEveryStageFileByNameWithItsTitleAndSize) {
    // The maps are written out of order, so the sorted result cannot come from the order of
    // creation.
    WriteMap("delta.stg", "Delta", 64, 48);
    WriteMap("Alpha.STG", "Alpha Isle", 40, 30);
    WriteMap("bravo.stg", "Bravo", 90, 90);
    dir.Write("cusmap\\notes.txt", std::vector<uint8_t>{1, 2, 3});
    dir.Write("cusmap\\bravo.trn.bak", std::vector<uint8_t>{1});
    // A directory with the right ending must not be taken for a map.
    std::filesystem::create_directories(dir.PathOf("cusmap\\folder.stg"));

    EXPECT_EQ(ListCustomMaps(), 3);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Alpha.STG", "bravo.stg", "delta.stg"}));
    EXPECT_EQ(ReadCustomMapTexts(), 3);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"Alpha Isle 40X30", "Bravo 90X90", "Delta 64X48"}));
    // Entries that are not stage files, among them the terrain files in the same folder, are
    // passed over without a log line.
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(CustomMapsTest, NamesThatCannotBeMapNamesAreLeftOut) {
    Touch("good.stg");
    Touch("fourteen_c.stg");   // 14 characters: just fits
    Touch("fifteen_c.stg2");   // not a stage file
    Touch("fifteen_chr.stg");  // 15 characters
    Touch("..\\x.stg");        // would climb out of the folder on the other platform
    Touch("c:x.stg");
    Touch("a..b.stg");
    EXPECT_EQ(ListCustomMaps(), 2);
    EXPECT_EQ(Names(), (std::vector<std::string>{"fourteen_c.stg", "good.stg"}));
    // One line for each stage file with an unusable name. The .stg2 file is not a stage file and
    // is skipped silently.
    EXPECT_EQ(boxes.Boxes().size(), 4u);
}

TEST_F(CustomMapsTest, AMapThatCouldNotStartLeavesTheList) {
    WriteMap("a.stg", "A", 30, 20);
    dir.Write("cusmap\\b.stg", std::vector<uint8_t>(100, 0));  // too short for a stage
    WriteMap("c.stg", "C", 30, 20);
    // c.stg was the second WriteMap call, so its terrain is t1.trn.
    std::filesystem::remove(dir.PathOf("cusmap\\t1.trn"));  // its terrain is gone
    WriteMap("d.stg", "D", 50, 40);
    ASSERT_EQ(ListCustomMaps(), 4);
    // Names and texts close up together: d.stg moves from index 3 to index 1 and takes its text
    // along.
    EXPECT_EQ(ReadCustomMapTexts(), 2);
    EXPECT_EQ(Names(), (std::vector<std::string>{"a.stg", "d.stg"}));
    EXPECT_EQ(Texts(), (std::vector<std::string>{"A 30X20", "D 50X40"}));
    EXPECT_EQ(FieldText(CustomMaps.names[2]), "");  // nothing stale behind the list
    EXPECT_EQ(boxes.Boxes().size(), 2u);
}

TEST_F(CustomMapsTest, NoFolderOrAnEmptyOneListsNothing) {
    EXPECT_EQ(ListCustomMaps(), 0);
    std::filesystem::create_directories(dir.PathOf("cusmap"));
    EXPECT_EQ(ListCustomMaps(), 0);
    EXPECT_EQ(ReadCustomMapTexts(), 0);
}

TEST_F(CustomMapsTest, TheFolderNameIsFoundWhateverItsCase) {
    _Stage stage = testing_support::MakeValidStage();
    // The stage spells the folder in lower case while it is CusMap on disk, so the terrain path
    // has to be matched regardless of case as well.
    testing_support::SetStageName(stage.terrainFile, "cusmap\\x.trn");
    dir.Write("CusMap\\x.stg", testing_support::StageBytes(stage));
    dir.Write("CusMap\\x.trn", testing_support::TerrainFile(12, 10, 0));
    EXPECT_EQ(ListCustomMaps(), 1);
    EXPECT_EQ(ReadCustomMapTexts(), 1);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"Two Rivers 12X10"}));
}

TEST_F(CustomMapsTest, AtMostThreeHundredMapsTheFirstByName) {
    for (int i = 0; i < 302; ++i) {
        char name[16];
        // The zero padding makes order by name equal order by number, so m300 and m301 are the two
        // left out, each with a log line.
        std::snprintf(name, sizeof name, "m%03d.stg", i);
        Touch(name);
    }
    EXPECT_EQ(ListCustomMaps(), 300);
    EXPECT_EQ(FieldText(CustomMaps.names[299]), "m299.stg");
    EXPECT_EQ(boxes.Boxes().size(), 2u);
}

TEST_F(CustomMapsTest, TheListTextIsCutToItsField) {
    const auto text = CustomMapText("A nineteen char map", 2147483647, -2147483647);
    // The whole text would take 42 characters. The field keeps 31 and the terminator: 19 of title,
    // a space, 10 digits and the X.
    EXPECT_EQ(std::string(text.data()), "A nineteen char map 2147483647X");
    EXPECT_EQ(std::string(CustomMapText("Isle", 64, 32).data()), "Isle 64X32");
}

}  // namespace
