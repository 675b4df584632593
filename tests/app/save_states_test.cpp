// The states of saving and loading as the main loop runs them, with a
// stand-in slot screen that gives the slot a player would choose.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include "app/app_state.h"
#include "app/save_states.h"
#include "app/states.h"
#include "os/message_box.h"
#include "os/save_file.h"
#include "platform/fst_image.h"
#include "platform/palette.h"
#include "platform/paths.h"
#include "platform/sound.h"
#include "tests/support/fixtures.h"
#include "tests/support/temp_files.h"
#include "tests/support/test_kinds.h"
#include "ui/setup_screen.h"
#include "ui/ui_state.h"
#include "world/game/logic_digest.h"
#include "world/game/save_game.h"
#include "world/map/deco.h"
#include "world/map/weather.h"
#include "world/objects/char_factory.h"
#include "world/objects/char_table.h"
#include "world/objects/kind_table.h"
#include "world/record/stage.h"

namespace {

// The value the screen hands back on the next pass. The tests use -1 for no choice yet, which
// keeps the state waiting, -2 for cancel, and 0 or more for a slot.
int slotChoice = -1;
int StandInSlots() { return slotChoice; }

// Each test starts from a small world with one building and one farmer and an empty temporary save
// folder. The states under test work on globals, so SetUp and TearDown have to put those back
// themselves.
class SaveStates : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.Ok());
        testing_support::OpenMemoryScreen();
        ResetAppState();
        ResetUiState();
        App.saveSlotMenu = StandInSlots;
        DataPath = dir.Prefix();
        InitKindTable();
        ClearCharTable();
        testing_support::UseBlankMap(30, 20);
        std::strcpy(Stage.terrainFile, "cusmap\\t.trn");
        // Player p gets only bit p, so player 3 has 8 in both fields and nobody is allied with
        // anyone else.
        for (int p = 0; p < 8; ++p) Stage.players[p].ownBit = Stage.players[p].allyMask = 1 << p;
        hq = AllocCharId();
        CreateMember(KIND_HQ, 0, {hq, 3, 3, 100, 1, 0, 0});
        farmer = AllocCharId();
        CreateMember(KIND_FARMER, 1, {farmer, 12, 8, 100, 2, 0, 0});
        CurStage = 4;
        SoundRequests = {};
        // This has to follow the change of DataPath, so that the headers describe the empty folder
        // of this test.
        ReadSaveHeaders();
    }
    void TearDown() override {
        testing_support::ResetDisplayGlobals();
        ResetAppState();
        FreeFst(&SaveImage);
        DataPath.clear();
        CurState = ST_LOGO_MOVIE;
        CurStage = 0;
        SkirmishGame = 0;
        ClearCharTable();
        DeleteAllDecos();
        World.Reset();
    }
    // Runs a single pass and returns the state it leaves behind. The choice must be set first
    // because the slot screen is asked during that pass.
    int Run(int state, int choice) {
        slotChoice = choice;
        CurState = state;
        RunState();
        return CurState;
    }
    bool Requested(int event) const {
        for (int i = 0; i < SoundRequests.count; ++i)
            if (SoundRequests.items[i].event == event) return true;
        return false;
    }
    // Each comparison adds 0 or 1, so a box counts once even if its text holds the name twice.
    int BoxesNaming(const std::string& name) const {
        int n = 0;
        for (const auto& box : boxes.Boxes()) n += box.text.find(name) != std::string::npos;
        return n;
    }

    testing_support::TempDir dir;
    os::MessageRecorder boxes;
    int hq = 0;
    int farmer = 0;
};

TEST_F(SaveStates, ASlotChosenToSaveIsWrittenAndAnnouncedAndTheGameGoesOn) {
    EXPECT_EQ(Run(ST_GAME_SAVE, -1), ST_GAME_SAVE);
    EXPECT_EQ(Run(ST_GAME_SAVE, 3), ST_GAME_LOGIC);
    EXPECT_TRUE(std::filesystem::exists(dir.PathOf("save0003.dat")));
    EXPECT_TRUE(Requested(EF_VOICE_SAVEDONE));
    EXPECT_EQ(SaveHeaders[3].stage, 4);
    EXPECT_EQ(Run(ST_GAME_SAVE, -2), ST_GAME_LOGIC) << "cancel";
}

TEST_F(SaveStates, AFailedSaveShowsItsBoxAndIsNotAnnounced) {
    // The injected error lasts as long as this object, so the rename inside the pass below fails
    // with EIO.
    os::FileFailure failure(os::FileStep::Rename, EIO);
    EXPECT_EQ(Run(ST_GAME_SAVE, 5), ST_GAME_LOGIC);
    EXPECT_FALSE(std::filesystem::exists(dir.PathOf("save0005.dat")));
    EXPECT_FALSE(Requested(EF_VOICE_SAVEDONE));
    EXPECT_EQ(BoxesNaming("save0005.dat"), 1);
    // A nation of -1 in the header shows that the slot still counts as empty.
    EXPECT_EQ(SaveHeaders[5].nation, -1);
}

TEST_F(SaveStates, ALoadDuringTheGameBringsTheSavedGameBackAndForgetsThePointer) {
    ASSERT_EQ(Run(ST_GAME_SAVE, 2), ST_GAME_LOGIC);
    // The digest is taken before the farmer is removed, so only a load that truly restores him can
    // match it again.
    const uint64_t saved = ComputeLogicDigest();
    FreeChar(farmer);
    // These three values are set to something a load must replace; a pointer left on a character
    // could otherwise refer to the world before the load.
    Ui.hoverChar = hq;
    AppliedDarkness = 3;
    SkirmishGame = 1;
    ReadSaveHeaders();
    EXPECT_EQ(Run(ST_GAME_LOAD, 4), ST_GAME_LOAD) << "an empty slot is not loaded";
    EXPECT_EQ(Run(ST_GAME_LOAD, 2), ST_GAME_LOGIC);
    EXPECT_EQ(ComputeLogicDigest(), saved);
    ASSERT_NE(CharAt(farmer), nullptr);
    EXPECT_EQ(CharAt(farmer)->x, 12);
    EXPECT_EQ(Ui.hoverChar, 0);
    EXPECT_EQ(AppliedDarkness, DarknessNotApplied);
    EXPECT_EQ(SkirmishGame, 0) << "stage 4 is a campaign stage";
}

TEST_F(SaveStates, ADamagedSaveIsRefusedOnTheSlotScreenWithTheGameUntouched) {
    ASSERT_EQ(Run(ST_GAME_SAVE, 1), ST_GAME_LOGIC);
    std::filesystem::resize_file(dir.PathOf("save0001.dat"), 5000);
    FreeChar(farmer);
    // Taken after the farmer is gone: a load that got partway before refusing the file would
    // change this digest.
    const uint64_t running = ComputeLogicDigest();
    ReadSaveHeaders();
    EXPECT_EQ(Run(ST_GAME_LOAD, 1), ST_GAME_LOAD);
    EXPECT_EQ(ComputeLogicDigest(), running);
    EXPECT_EQ(BoxesNaming("save0001.dat"), 1);
    EXPECT_EQ(Run(ST_GAME_LOAD, -2), ST_GAME_LOGIC) << "cancel";
}

TEST_F(SaveStates, TheTitlesLoadScreenRefusesADamagedSaveAndLoadsASoundOne) {
    ASSERT_EQ(Run(ST_GAME_SAVE, 0), ST_GAME_LOGIC);
    ASSERT_EQ(Run(ST_GAME_SAVE, 1), ST_GAME_LOGIC);
    std::filesystem::resize_file(dir.PathOf("save0001.dat"), 136);
    // With the characters and the world emptied, whatever the checks find at the end must have
    // come from the file in slot 0.
    ClearCharTable();
    World.Reset();
    EnterLoadMenu();
    EXPECT_EQ(Run(ST_LOAD_MENU, 1), ST_LOAD_MENU);
    EXPECT_EQ(BoxesNaming("save0001.dat"), 1);
    EXPECT_EQ(Run(ST_LOAD_MENU, 0), ST_GAME_LOGIC);
    ASSERT_NE(CharAt(farmer), nullptr);
    EXPECT_EQ(CharAt(farmer)->x, 12);
    EXPECT_EQ(CharAt(hq)->kind, KIND_HQ);
    EXPECT_EQ(CurStage, 4);
}

TEST_F(SaveStates, TheTitlesLoadScreenGoesBackOrStaysOnAnEmptySlot) {
    EnterLoadMenu();
    EXPECT_EQ(CurState, ST_LOAD_MENU);
    EXPECT_EQ(Run(ST_LOAD_MENU, 6), ST_LOAD_MENU) << "empty";
    EXPECT_EQ(Run(ST_LOAD_MENU, 9), ST_LOAD_MENU) << "no slot";
    EXPECT_EQ(Run(ST_LOAD_MENU, -2), ST_TITLE_MENU);
}

}  // namespace
