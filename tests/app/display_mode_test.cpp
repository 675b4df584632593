/*
 * Changes video modes on a fake display and checks what is rebuilt with the screen: the primary
 * surface and its palette, the back buffer, the panel buffer and the view. Modes 1, 2 and 3 are
 * 640x480, 800x600 and 1024x768. The tested code works on globals, so the fixture sets a mode,
 * then makes the buffers, and resets the globals afterwards. Each panel file begins with its own
 * mark, which shows in the first pixel which file was loaded. Waits and message boxes are read
 * from a fake clock and a recorder.
 */
#include "app/display_mode.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "app/main.h"
#include "os/clock.h"
#include "os/message_box.h"
#include "platform/fst_image.h"
#include "platform/palette.h"
#include "platform/paths.h"
#include "tests/support/fixtures.h"
#include "tests/support/temp_files.h"
#include "world/map/map_layers.h"
#include "world/record/screen_layout.h"
#include "world/record/stage.h"
#include "world/record/world.h"

using Box = os::MessageRecorder::Box;
using testing_support::AppendBytes;

namespace {

// A display that may refuse one screen width, to see a refused mode.
class ModeDisplay : public testing_support::FakeDisplay {
  public:
    // No mode has width 0, so nothing is refused until a test sets this. A refused request does
    // not reach FakeDisplay, which therefore keeps the mode it had.
    int refusedWidth = 0;
    bool SetDisplayMode(int w, int h, int bits) override {
        return w != refusedWidth && FakeDisplay::SetDisplayMode(w, h, bits);
    }
};

// A name sits at nation * 3 + mode - 1: nation 1 in mode 2 gives index 4, pannel22. The marks, the
// file heights and the tests rely on this order.
constexpr std::array<const char*, 6> PanelNames{
    "fst\\pannel11.fst", "fst\\pannel12.fst", "fst\\pannel13.fst",
    "fst\\pannel21.fst", "fst\\pannel22.fst", "fst\\pannel23.fst",
};
constexpr std::array<int, 3> ModeHeights{480, 600, 768};

// The first pixel of each panel picture tells which file it came from.
uint8_t MarkOf(const std::string& name) {
    // Marks run from 40 to 45, below 192 so that they count as literal pixels; pannel22 has 44.
    // The 0 for an unknown name is no panel's mark.
    for (size_t i = 0; i < PanelNames.size(); ++i)
        if (name == PanelNames[i]) return static_cast<uint8_t>(40 + i);
    return 0;
}

// Literal pixels only (all below 192), so each byte is one pixel.
std::vector<uint8_t> FstFile(int32_t width, int32_t height, std::vector<uint8_t> pixels) {
    FstHeader header{};
    header.width = width;
    header.height = height;
    std::vector<uint8_t> file;
    AppendBytes(file, header);
    AppendBytes(file, pixels);
    return file;
}

class DisplayMode : public ::testing::Test {
  protected:
    void SetUp() override {
        testing_support::ResetDisplayGlobals();
        ASSERT_TRUE(files.Ok());
        DataPath = files.Prefix();
        for (size_t i = 0; i < PanelNames.size(); ++i) WritePanel(PanelNames[i], PanelWidth, ModeHeights[i % 3]);
        auto owned = std::make_unique<ModeDisplay>();
        // lpDD owns the display. This plain pointer lets a test set refusals and modes, and it
        // dangles once lpDD is released.
        display = owned.get();
        lpDD = std::move(owned);
        ASSERT_EQ(SetVideoMode(1), 1);
        EnumVideoModes();
        // An existing panel buffer would be kept at its old size, so it is freed before
        // CreateBackBuffer, which in turn needs the mode set above for its sizes.
        FreeFst(&PanelImage);
        PanelImage.header = {};
        ASSERT_EQ(CreateBackBuffer(), 1);
        savedMap = MapHeader;
        // Beside the panel of 160 pixels, mode 1 shows 15 by 15 cells of 32, so on this 40 by 30
        // map the view reaches at most (25, 15).
        MapHeader.width = 40;
        MapHeader.height = 30;
        World.localPlayer = 0;
        World.viewX = World.viewY = 0;
        Stage.players[0].nation = 0;
        Stage.players[3].nation = 0;
        ScreenLayout = 2;
        SetScreenLayout(2);
        GameVideoMode = 1;
    }
    void TearDown() override {
        FreeFst(&PanelImage);
        PanelImage.header = {};
        testing_support::ResetDisplayGlobals();
        MapHeader = savedMap;
        World.viewX = World.viewY = 0;
        World.localPlayer = 0;
        Stage.players[0].nation = 0;
        Stage.players[3].nation = 0;
        GameVideoMode = 1;
        ScreenLayout = 2;
        SetScreenLayout(2);
        ClipRect = {0, 0, 0, 0};
        DataPath.clear();
    }

    void WritePanel(const std::string& name, int32_t width, int32_t height) {
        // The header gives the full size while just three pixels follow, which is enough because
        // the tests check no loaded pixel past the second.
        files.Write(name, FstFile(width, height, {MarkOf(name), 7, 7}));
    }

    testing_support::TempDir files;
    ModeDisplay* display = nullptr;
    TerrainHeader savedMap{};
};

TEST_F(DisplayMode, ThePanelPictureFollowsTheLocalPlayersNationAndTheMode) {
    struct Case {
        int32_t localPlayer;
        int32_t nation;
        int mode;
        const char* file;
    };
    // The row for player 3 separates the local player's nation from player 0's, which would give
    // pannel12. Numbers 8 and -1 are outside the table, so their nation is not stored and the
    // first nation's panel is expected.
    for (auto [player, nation, mode, file] : std::to_array<Case>({
             {0, 0, 1, "fst\\pannel11.fst"},
             {0, 0, 2, "fst\\pannel12.fst"},
             {0, 0, 3, "fst\\pannel13.fst"},
             {0, 1, 1, "fst\\pannel21.fst"},
             {0, 1, 2, "fst\\pannel22.fst"},
             {0, 1, 3, "fst\\pannel23.fst"},
             {3, 1, 2, "fst\\pannel22.fst"},  // player 0 stays of the first nation
             {8, 1, 3, "fst\\pannel13.fst"},  // no such player
             {-1, 1, 1, "fst\\pannel11.fst"},
         })) {
        World.localPlayer = player;
        if (player >= 0 && player < PlayerCount) Stage.players[player].nation = nation;
        ASSERT_EQ(SetVideoMode(mode), 1);
        FreeFst(&PanelImage);
        ASSERT_EQ(CreateBackBuffer(), 1);
        os::MessageRecorder boxes;
        EXPECT_EQ(LoadPanel(), 1) << file;
        EXPECT_EQ(PanelImage.pixels[0], MarkOf(file)) << file;
        EXPECT_EQ(PanelImage.pixels[1], 7) << file;
        EXPECT_EQ(PanelImage.header.height, ModeHeights[mode - 1]) << file;
        EXPECT_TRUE(boxes.Boxes().empty()) << file;
        // Later rows count on player 0 being of the first nation again.
        if (player >= 0 && player < PlayerCount) Stage.players[player].nation = 0;
    }
}

TEST_F(DisplayMode, APanelOfTheWrongHeightIsReportedAndStillUsed) {
    struct Case {
        int mode;
        int32_t width;
        int32_t height;
        const char* text;
    };
    // The text goes with the mode, not with the height found, as the first and last rows show. The
    // last file claims 200 * 768 = 153600 pixels for a buffer of 160 * 480 = 76800.
    for (auto [mode, width, height, text] : std::to_array<Case>({
             {1, 160, 400, "1423533112"},
             {2, 160, 480, "1533432"},
             {3, 160, 600, "1535223133112"},
             {1, 200, 768, "1423533112"},  // larger than the buffer
         })) {
        const std::string name = PanelNames[static_cast<size_t>(mode - 1)];
        WritePanel(name, width, height);
        ASSERT_EQ(SetVideoMode(mode), 1);
        FreeFst(&PanelImage);
        ASSERT_EQ(CreateBackBuffer(), 1);
        os::MessageRecorder boxes;
        EXPECT_EQ(LoadPanel(), 1);
        EXPECT_EQ(boxes.Boxes(), (std::vector<Box>{{text, "Error"}})) << name << " " << height;
        // The header takes the file's height while the buffer stays as it is, so after such a load
        // the number of pixels is known from pixels.size() and not from the header.
        EXPECT_EQ(PanelImage.header.height, height);
        EXPECT_EQ(PanelImage.pixels[0], MarkOf(name));
        // Whatever the file says, the buffer keeps the size it was made with.
        EXPECT_EQ(PanelImage.pixels.size(), static_cast<size_t>(PanelWidth) * ModeHeights[mode - 1]);
        WritePanel(name, PanelWidth, ModeHeights[mode - 1]);
    }
}

TEST_F(DisplayMode, AMissingPanelFileLeavesTheBufferAsItWas) {
    std::filesystem::remove(files.PathOf("fst\\pannel11.fst"));
    // 99 is no panel's mark, so finding it again shows that the pixel was not overwritten. A
    // missing file gives 0 and no box, while a wrong height gives 1 and a box.
    PanelImage.pixels[0] = 99;
    os::MessageRecorder boxes;
    EXPECT_EQ(LoadPanel(), 0);
    EXPECT_EQ(PanelImage.pixels[0], 99);
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(DisplayMode, TheBackBufferFollowsTheScreenButThePanelBufferIsMadeOnce) {
    FreeFst(&PanelImage);
    ASSERT_EQ(SetVideoMode(2), 1);
    ASSERT_EQ(CreateBackBuffer(), 1);
    ASSERT_TRUE(lpDDSOff2);
    EXPECT_EQ(lpDDSOff2->Width(), 800);
    EXPECT_EQ(lpDDSOff2->Height(), 600);
    EXPECT_EQ(PanelImage.pixels.size(), 160u * 600u);
    EXPECT_EQ(PanelImage.header.height, 600);

    // If this value is still there after the next CreateBackBuffer, the panel buffer was kept: it
    // stays at 160 * 600 even in mode 3, until someone frees it.
    PanelImage.pixels[5] = 33;
    ASSERT_EQ(SetVideoMode(3), 1);
    ASSERT_EQ(CreateBackBuffer(), 1);
    EXPECT_EQ(lpDDSOff2->Width(), 1024);
    EXPECT_EQ(lpDDSOff2->Height(), 768);
    EXPECT_EQ(PanelImage.pixels.size(), 160u * 600u);
    EXPECT_EQ(PanelImage.pixels[5], 33);
    EXPECT_EQ(PanelImage.header.height, 600);
}

TEST_F(DisplayMode, ARefusedBackBufferIsReportedAndThePanelBufferStillMade) {
    FreeFst(&PanelImage);
    display->refuseSurfaces = true;
    os::MessageRecorder boxes;
    // The result is 1 although the surface was refused, so it does not tell whether there is a
    // back buffer; lpDDSOff2 has to be looked at for that.
    EXPECT_EQ(CreateBackBuffer(), 1);
    EXPECT_EQ(boxes.Boxes(), (std::vector<Box>{{"어프 스크린을 잡을 수 없습니다.", "에러 "}, {"904567", "3268"}}));
    EXPECT_EQ(PanelImage.pixels.size(), 160u * 480u);
}

TEST_F(DisplayMode, AModeChangeRefitsTheViewAndRemakesEveryScreenSizedBuffer) {
    // Mode 3 shows (1024 - 160) / 32 = 27 by 768 / 32 = 24 cells, so the far edge moves to (13, 6)
    // and the view must be pulled back to it.
    World.viewX = 25;  // the far edge at 640x480 with the panel
    World.viewY = 15;
    // The two palettes differ so that the check can tell them apart: entry 10 gets red 30 * 4 =
    // 120 and blue 0 from CurPalette, where GamePalette would give 252 for both.
    for (size_t i = 0; i < CurPalette.size(); ++i) CurPalette[i] = static_cast<uint8_t>(i % 32);
    GamePalette.fill(63);
    os::MessageRecorder boxes;
    os::FakeClock clock(100);

    EXPECT_EQ(ChangeVideoMode(3, ModeChangeBy::StageStart), 1);

    EXPECT_EQ(VideoMode, 3);
    ASSERT_TRUE(lpDDSPrimary);
    EXPECT_EQ(lpDDSPrimary->Width(), 1024);
    EXPECT_EQ(lpDDSPrimary->Height(), 768);
    EXPECT_EQ(ViewWidth, 27);
    EXPECT_EQ(ViewHeight, 24);
    EXPECT_EQ(World.viewX, 40 - 27);
    EXPECT_EQ(World.viewY, 30 - 24);
    EXPECT_EQ(ClipRect.right, 160 + 27 * 32 - 1);
    EXPECT_EQ(ClipRect.bottom, 767);
    EXPECT_EQ(PinnedBarY, 728);
    ASSERT_TRUE(lpDDSOff2);
    EXPECT_EQ(lpDDSOff2->Width(), 1024);
    EXPECT_EQ(lpDDSOff2->Height(), 768);
    EXPECT_EQ(PanelImage.pixels.size(), 160u * 768u);
    EXPECT_EQ(PanelImage.pixels[0], MarkOf("fst\\pannel13.fst"));
    // The new palette shows the picture as dark as it was, not the full game palette.
    ASSERT_TRUE(lpDDPal);
    EXPECT_EQ(lpDDSPrimary->GetPalette(), lpDDPal.get());
    EXPECT_EQ(lpDDPal->Entries()[10].red, CurPalette[30] * 4);
    EXPECT_EQ(lpDDPal->Entries()[10].blue, CurPalette[32] * 4);
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_EQ(clock.Now(), 100u);
    EXPECT_EQ(GameVideoMode, 1);
}

TEST_F(DisplayMode, OnlyTheKeysRememberTheModeAndWaitForTheDisplay) {
    struct Case {
        ModeChangeBy by;
        int mode;
        int wantGameMode;
        uint32_t wantWait;
    };
    for (auto [by, mode, wantGameMode, wantWait] : std::to_array<Case>({
             {ModeChangeBy::KeyF10, 2, 2, 1000},
             {ModeChangeBy::KeyF11, 3, 3, 1000},
             {ModeChangeBy::StageStart, 2, 9, 0},
             {ModeChangeBy::Reset, 3, 9, 0},
         })) {
        ASSERT_EQ(SetVideoMode(1), 1);
        // 9 is no mode, so a value left alone can be told from one written. The clock starts at 0,
        // so its final time is the length of the wait.
        GameVideoMode = 9;
        os::FakeClock clock(0);
        EXPECT_EQ(ChangeVideoMode(mode, by), 1);
        EXPECT_EQ(VideoMode, mode);
        EXPECT_EQ(GameVideoMode, wantGameMode) << mode;
        EXPECT_EQ(clock.Now(), wantWait) << mode;
    }
}

TEST_F(DisplayMode, AChangeWithoutAPanelBufferNamesItsCallerAndGoesOn) {
    struct Case {
        ModeChangeBy by;
        const char* text;
    };
    for (auto [by, text] : std::to_array<Case>({
             {ModeChangeBy::StageStart, "45332"},
             {ModeChangeBy::KeyF9, "4532"},
             {ModeChangeBy::KeyF10, "156532"},
             {ModeChangeBy::KeyF11, "1534232"},
             {ModeChangeBy::Reset, "1532"},
         })) {
        ASSERT_EQ(SetVideoMode(1), 1);
        // The change makes a new buffer, so it is freed again for every row. The box does not stop
        // the change: the mode is set and pannel12 is loaded all the same.
        FreeFst(&PanelImage);
        os::FakeClock clock;
        os::MessageRecorder boxes;
        EXPECT_EQ(ChangeVideoMode(2, by), 1);
        EXPECT_EQ(boxes.Boxes(), (std::vector<Box>{{text, "Error"}}));
        EXPECT_EQ(PanelImage.pixels.size(), 160u * 600u) << text;
        EXPECT_EQ(PanelImage.pixels[0], MarkOf("fst\\pannel12.fst")) << text;
    }
}

TEST_F(DisplayMode, AModeTheDisplayRefusesFallsBackToTheModeItHad) {
    display->refusedWidth = 1024;
    os::FakeClock clock;
    os::MessageRecorder boxes;
    // 0 means that the wanted mode was not reached, not that the screen is lost: surfaces, palette
    // and panel are there again for 640x480. GameVideoMode keeps 1 although a key asked for 3.
    EXPECT_EQ(ChangeVideoMode(3, ModeChangeBy::KeyF11), 0);
    EXPECT_EQ(VideoMode, 1);
    EXPECT_EQ(GameVideoMode, 1);
    ASSERT_TRUE(lpDDSPrimary);
    EXPECT_EQ(lpDDSPrimary->Width(), 640);
    ASSERT_TRUE(lpDDSOff2);
    EXPECT_EQ(lpDDSOff2->Width(), 640);
    EXPECT_EQ(ViewWidth, 15);
    EXPECT_EQ(PanelImage.pixels.size(), 160u * 480u);
    EXPECT_EQ(PanelImage.pixels[0], MarkOf("fst\\pannel11.fst"));
    EXPECT_TRUE(lpDDPal);
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(DisplayMode, TheModeKeysActOnlyOnARealChangeTheDisplayOffers) {
    const std::vector<os::DisplayMode> all{{640, 480, 8}, {800, 600, 8}, {1024, 768, 8}};
    const std::vector<os::DisplayMode> no800at8{{640, 480, 8}, {800, 600, 16}, {1024, 768, 8}};
    struct Case {
        const char* name;
        std::vector<os::DisplayMode> modes;
        int from;
        bool f9, f10, f11;
        int want;
        uint32_t wantWait;  // one settle wait a change
    };
    // F9 is handled before F11, so both keys in mode 2 lead to 1 and then to 3 with two waits of
    // 1000; the other order would end in 1. A size offered at 16 bits alone counts as not offered.
    for (const Case& c : std::vector<Case>{
             {"F10 without 800x600 at 8 bits", no800at8, 1, false, true, false, 1, 0},
             {"F10", all, 1, false, true, false, 2, 1000},
             {"F9 at 640x480", all, 1, true, false, false, 1, 0},
             {"F10 at 800x600", all, 2, false, true, false, 2, 0},
             {"F11 without 1024x768", {{640, 480, 8}, {800, 600, 8}}, 1, false, false, true, 1, 0},
             {"F9 then F11 in one frame", all, 2, true, false, true, 3, 2000},
         }) {
        display->modes = c.modes;
        // The keys go by the list read here, so it is read again after the display's modes change.
        EnumVideoModes();
        ASSERT_EQ(SetVideoMode(c.from), 1);
        GameVideoMode = c.from;
        // These addresses are compared and never followed. Unchanged ones show that nothing was
        // remade, which the mode number alone could not, as remaking the same mode leaves it
        // equal.
        const os::Surface* primary = lpDDSPrimary.get();
        const uint8_t* panel = PanelImage.pixels.data();
        os::FakeClock clock;
        os::MessageRecorder boxes;
        DisplayModeKeys(c.f9, c.f10, c.f11);
        EXPECT_EQ(VideoMode, c.want) << c.name;
        EXPECT_EQ(GameVideoMode, c.want) << c.name;
        EXPECT_EQ(clock.Now(), c.wantWait) << c.name;
        if (c.wantWait == 0) {
            EXPECT_EQ(lpDDSPrimary.get(), primary) << c.name;
            EXPECT_EQ(PanelImage.pixels.data(), panel) << c.name;
        }
        EXPECT_TRUE(boxes.Boxes().empty()) << c.name;
    }
}

TEST_F(DisplayMode, ResettingGoesBackTo640x480AndDoesNothingThere) {
    const os::Surface* primary = lpDDSPrimary.get();
    const os::Surface* off2 = lpDDSOff2.get();
    PanelImage.pixels[3] = 55;
    os::FakeClock clock;
    os::MessageRecorder boxes;
    ResetVideoMode();
    EXPECT_EQ(lpDDSPrimary.get(), primary);
    EXPECT_EQ(lpDDSOff2.get(), off2);
    EXPECT_EQ(PanelImage.pixels[3], 55);

    // Set by hand because a stage start does not store its mode.
    GameVideoMode = 3;
    ASSERT_EQ(ChangeVideoMode(3, ModeChangeBy::StageStart), 1);
    ResetVideoMode();
    EXPECT_EQ(VideoMode, 1);
    EXPECT_EQ(ScreenWidth, 640);
    EXPECT_EQ(lpDDSOff2->Width(), 640);
    EXPECT_EQ(ViewWidth, 15);
    EXPECT_EQ(PanelImage.pixels.size(), 160u * 480u);
    EXPECT_EQ(PanelImage.pixels[0], MarkOf("fst\\pannel11.fst"));
    EXPECT_EQ(GameVideoMode, 3);  // the next game starts at the chosen mode again
    EXPECT_EQ(clock.Now(), 0u);
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(DisplayMode, ShutdownFreesThePanelBufferOnce) {
    ShutdownApp();
    EXPECT_TRUE(PanelImage.pixels.empty());
    os::MessageRecorder boxes;
    // The repeated call must cope with a panel buffer that is already freed. lpDD is gone by the
    // end, so display must not be used after this.
    ShutdownApp();
    EXPECT_TRUE(PanelImage.pixels.empty());
    EXPECT_FALSE(lpDD);
    EXPECT_TRUE(boxes.Boxes().empty());
}

}  // namespace
