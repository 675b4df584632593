/*
 * Tests the save slot list against real files in a temporary folder that DataPath is pointed at.
 * ReadSaveHeaders fills SaveHeaders from the slot files and clears stale temporaries; SaveSlotMenu
 * then runs one pass with the mouse as set. A pass answers -1 while the menu is open, the chosen
 * row for OK and -2 for Cancel. The row is kept in Ui.saveSlotRow between passes and visits.
 */
#include "ui/save_slot_menu.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "os/message_box.h"
#include "platform/mouse_queue.h"
#include "platform/paths.h"
#include "platform/sound.h"
#include "tests/support/fixtures.h"
#include "tests/support/temp_files.h"
#include "tests/ui/screen_fixtures.h"
#include "ui/in_game_menu.h"
#include "ui/menu.h"
#include "ui/ui_state.h"
#include "world/game/save_game.h"

namespace {

using testing_support::ClickOn;
using testing_support::PointAt;

// 640 x 480: the panel's corner.
constexpr int A = 60;
constexpr int B = 40;

class SaveSlotMenuTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.Ok());
        // DataPath is global, so the old value is kept here and put back in TearDown, before the
        // folder goes away.
        savedDataPath = DataPath;
        DataPath = dir.Prefix();
        testing_support::OpenMemoryScreen();
        testing_support::NameLabelCells();
        ResetMenuPress();
        SoundRequests = {};
        Ui.saveSlotRow = 0;
        PointAt(5, 5, false);
    }
    void TearDown() override {
        DataPath = savedDataPath;
        testing_support::ResetDisplayGlobals();
        TextTable.fill('\0');
        ClearMouseQueue();
    }
    // Builds a header of 136 bytes: stage at 0, nation at 4 and 128 bytes of text from 8. The text
    // is copied without its terminator and followed by 'x' up to the end, so a reader cannot count
    // on a zero there.
    std::vector<uint8_t> HeaderBytes(int32_t stage, int32_t nation, const char* text, size_t size = 136) {
        std::vector<uint8_t> bytes(size, 'x');
        std::memcpy(bytes.data(), &stage, 4);
        std::memcpy(bytes.data() + 4, &nation, 4);
        std::memcpy(bytes.data() + 8, text, std::strlen(text));
        return bytes;
    }

    testing_support::TempDir dir;
    std::string savedDataPath;
    os::MessageRecorder boxes;
};

TEST_F(SaveSlotMenuTest, HeadersComeFromTheFilesAndAnythingShortIsAnEmptySlot) {
    dir.Write("save0000.dat", HeaderBytes(15, 2, "12/24/26   10:11:12"));
    // One byte short of a full header, which is enough to make the slot empty.
    dir.Write("save0001.dat", HeaderBytes(3, 1, "short", 135));
    std::vector<uint8_t> unterminated = HeaderBytes(0, 0, "");
    // All 128 text bytes are used, so the reader has to give up the last one for the terminator,
    // leaving 127.
    std::memset(unterminated.data() + 8, 'y', 128);
    dir.Write("SAVE0002.DAT", unterminated);  // spelt otherwise on the disk
    ReadSaveHeaders();
    EXPECT_EQ(SaveHeaders[0].stage, 15);
    EXPECT_EQ(SaveHeaders[0].nation, 2);
    // Only the 19 written characters are compared, since the filler follows them.
    EXPECT_EQ(std::string(SaveHeaders[0].text, 19), "12/24/26   10:11:12");
    // Slot 1 is too short and slots 3 and 6 have no file. Empty is marked by nation -1 because 0
    // is a real nation, as slot 2 shows.
    for (int slot : {1, 3, 6}) {
        EXPECT_EQ(SaveHeaders[slot].nation, -1) << slot;
        EXPECT_EQ(SaveHeaders[slot].stage, 0) << slot;
        EXPECT_STREQ(SaveHeaders[slot].text, "---------") << slot;
    }
    EXPECT_EQ(SaveHeaders[2].nation, 0);
    EXPECT_EQ(SaveHeaders[2].text[127], 0) << "the text ends inside its field";
    EXPECT_EQ(std::strlen(SaveHeaders[2].text), 127u);
}

// A FIFO at a slot's path would block the header reader's open for good;
// it and a folder are empty slots at once. What a killed save left beside
// a slot is removed; a folder of that name is left to the save to name.
TEST_F(SaveSlotMenuTest, SlotsThatAreNoFilesAreEmptyAndStaleTemporariesGo) {
    dir.Write("save0000.dat", HeaderBytes(15, 2, "12/24/26   10:11:12"));
    ASSERT_EQ(mkfifo(dir.PathOf("save0003.dat").c_str(), 0600), 0);
    ASSERT_TRUE(std::filesystem::create_directory(dir.PathOf("save0004.dat")));
    dir.Write("save0000.dat.tmp", std::vector<uint8_t>(1 << 20, 7));
    // A full header, but under the temporary name: it must be removed and must not fill slot 5.
    dir.Write("save0005.dat.tmp", HeaderBytes(1, 1, "half"));
    ASSERT_TRUE(std::filesystem::create_directory(dir.PathOf("save0006.dat.tmp")));
    alarm(10);  // a reader that waits on the FIFO fails the test instead of hanging it
    ReadSaveHeaders();
    // Cancels the alarm, which would otherwise end the process during a later test.
    alarm(0);
    EXPECT_EQ(SaveHeaders[0].nation, 2);
    for (int slot : {3, 4, 5, 6}) EXPECT_EQ(SaveHeaders[slot].nation, -1) << slot;
    EXPECT_FALSE(std::filesystem::exists(dir.PathOf("save0000.dat.tmp")));
    EXPECT_FALSE(std::filesystem::exists(dir.PathOf("save0005.dat.tmp")));
    EXPECT_TRUE(std::filesystem::is_directory(dir.PathOf("save0006.dat.tmp")));
    EXPECT_TRUE(std::filesystem::exists(dir.PathOf("save0003.dat"))) << "only temporaries are removed";
}

// Walks through one visit in order: the first pass lays out the two buttons, a press picks a row,
// and a press with its release on a button gives the answer. Rows are 48 pixels apart, so row 3
// starts at 40 + 42 + 144 = 226 and the press at 227 is its first line inside.
TEST_F(SaveSlotMenuTest, APressOnARowChoosesItOnceAndOkGivesItCancelGivesMinusTwo) {
    ReadSaveHeaders();
    EXPECT_EQ(SaveSlotMenu(), -1);
    ASSERT_EQ(MenuItems.count, 2);
    EXPECT_EQ((std::pair{MenuItems.items[0].x, MenuItems.items[0].y}), (std::pair{A + 20, B + 200}));
    EXPECT_EQ((std::pair{MenuItems.items[1].x, MenuItems.items[1].y}), (std::pair{A + 20, B + 250}));
    // Row 3 spans y B + 42 + 144 .. + 30, edges excluded.
    PointAt(A + 300, B + 42 + 144 + 1, true);
    EXPECT_EQ(SaveSlotMenu(), -1);
    EXPECT_EQ(Ui.saveSlotRow, 3);
    ASSERT_EQ(SoundRequests.count, 1);
    EXPECT_EQ(SoundRequests.items[0].event, EF_TITLEBUTTON);
    SoundRequests = {};
    SaveSlotMenu();  // held on the same row: no second sound
    PointAt(A + 300, B + 42 + 144 + 1, false);
    SaveSlotMenu();
    EXPECT_EQ(SoundRequests.count, 0);
    // The row's edge is no row.
    PointAt(A + 166, B + 42 + 48 + 10, true);
    SaveSlotMenu();
    PointAt(A + 166, B + 42 + 48 + 10, false);
    EXPECT_EQ(Ui.saveSlotRow, 3);
    EXPECT_EQ(ClickOn(A + 60, B + 216, [] { return SaveSlotMenu(); }), 3);
    EXPECT_EQ(ClickOn(A + 60, B + 266, [] { return SaveSlotMenu(); }), -2);
    EXPECT_EQ(Ui.saveSlotRow, 3) << "the row stays for the next visit";
}

TEST_F(SaveSlotMenuTest, TheChosenRowIsOutlinedOverTheGamePicture) {
    // The pattern takes values 100 to 106 and never 50, so a 50 read below can only come from the
    // outline.
    for (size_t i = 0; i < 640 * 480; ++i) ScreenSave[i] = static_cast<uint8_t>(i % 7 + 100);
    Ui.saveSlotRow = 2;
    SaveSlotMenu();
    const auto pixels = lpDDSOff2->Pixels();
    const int top = B + 42 + 96;
    EXPECT_EQ(pixels[top * 640 + A + 200], 50);
    EXPECT_EQ(pixels[(top + 30) * 640 + A + 200], 50);
    EXPECT_EQ(pixels[5 * 640 + 5], ScreenSave[5 * 640 + 5]);
}

}  // namespace
