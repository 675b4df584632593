/*
 * Runs the display layer against fake displays and scripted surfaces, covering locks, video modes,
 * mode lists, off-screen surfaces, error boxes and the clip rectangle. Locking publishes the
 * surface through globals such as ScreenBits and ScreenPitch, which the drawing primitives then
 * use, so many checks look at those globals as well as the return value. Errors reach the user as
 * message boxes, which a recorder captures as text and caption in the order shown. The globals are
 * reset before and after each test.
 */
#include <gtest/gtest.h>

#include <string>

#include "os/clock.h"
#include "os/message_box.h"
#include "tests/support/fixtures.h"

using testing_support::FakeDisplay;
using testing_support::ResetDisplayGlobals;
using testing_support::ScriptedSurface;
using Box = os::MessageRecorder::Box;
using os::SurfaceStatus;

namespace {

class DisplayTest : public ::testing::Test {
  protected:
    void SetUp() override { ResetDisplayGlobals(); }
    void TearDown() override { ResetDisplayGlobals(); }
    // Members are built before SetUp and destroyed after TearDown, so both fakes are in place
    // during the resets too.
    os::MessageRecorder boxes;
    os::FakeClock clock;
};

TEST_F(DisplayTest, LockStateMachineAnswersAndShowsTheRightBoxes) {
    struct Case {
        const char* name;
        std::vector<SurfaceStatus> script;
        bool failForever;
        int want;
        std::vector<Box> wantBoxes;
    };
    // The script lists the answers given to successive lock attempts, and an empty one lets the
    // first attempt through. Lost and busy answers are retried, while Failed ends the attempt at
    // once with two boxes: the code in hex, then the general error.
    const std::vector<Case> cases = {
        {"plain lock", {}, false, 1, {}},
        {"lost, restored, locked", {SurfaceStatus::Lost, SurfaceStatus::Lost}, false, 1, {}},
        {"busy then free", {SurfaceStatus::Busy, SurfaceStatus::StillDrawing}, false, 1, {}},
        {"refused", {SurfaceStatus::Failed}, false, 0, {{"80004005", "000"}, {"Surface Error", "Error"}}},
        {"busy for ever gives up", {}, true, 0, {{"887601ae", "000"}, {"Surface Error", "Error"}}},
    };
    for (const Case& c : cases) {
        ResetDisplayGlobals();
        boxes.Clear();
        ScriptedSurface surface(nullptr, 8, 4, 8, false);
        surface.script.assign(c.script.begin(), c.script.end());
        surface.failForever = c.failForever;
        EXPECT_EQ(LockSurface(&surface), c.want) << c.name;
        EXPECT_EQ(SurfaceLocked, c.want) << c.name;
        EXPECT_EQ(boxes.Boxes(), c.wantBoxes) << c.name;
        if (c.want) {
            EXPECT_EQ(ScreenBits, surface.Pixels().data()) << c.name;
            // The comparison is worth 0 or 1, so this expects two restores for the lost row, one
            // for each Lost answer, and none for the other successful rows.
            EXPECT_EQ(surface.restores, 2 * (c.name == std::string("lost, restored, locked"))) << c.name;
            UnlockSurface(&surface);
        } else {
            // After a refused lock a new one is accepted.
            surface.failForever = false;
            EXPECT_EQ(LockSurface(&surface), 1) << c.name;
            UnlockSurface(&surface);
        }
    }
}

TEST_F(DisplayTest, NestedLockKeepsTheFirstTarget) {
    // The sizes differ so that a height of 2 in ScreenLockHeight would betray that the second
    // surface had replaced the first.
    ScriptedSurface first(nullptr, 8, 4, 8, false), second(nullptr, 16, 2, 8, false);
    ASSERT_EQ(LockSurface(&first), 1);
    EXPECT_EQ(LockSurface(&second), 0);
    EXPECT_EQ(boxes.Boxes(), (std::vector<Box>{{"Already locked ", ""}}));
    EXPECT_EQ(second.lockAttempts, 0);
    EXPECT_EQ(ScreenBits, first.Pixels().data());
    EXPECT_EQ(ScreenLockHeight, 4);
    EXPECT_EQ(SurfaceLocked, 1);
    EXPECT_EQ(UnlockSurface(&first), 1);
    EXPECT_FALSE(first.IsLocked());
}

TEST_F(DisplayTest, UnlockWithoutLockComplainsAndStillUnlocks) {
    ScriptedSurface surface(nullptr, 8, 4, 8, false);
    os::SurfaceView view;
    // Locking the surface directly leaves SurfaceLocked at 0, which is what UnlockSurface
    // complains about. It must still release the surface and must not take the count below 0.
    ASSERT_EQ(surface.Lock(view), SurfaceStatus::Ok);  // locked behind the game's back
    EXPECT_EQ(UnlockSurface(&surface), 1);
    EXPECT_EQ(boxes.Boxes(), (std::vector<Box>{{"already unlock", ""}}));
    EXPECT_FALSE(surface.IsLocked());
    EXPECT_EQ(SurfaceLocked, 0);
}

TEST_F(DisplayTest, VideoModesSetTheScreenSizeAndPublishThePitch) {
    struct Case {
        int mode;
        int width, height;
    };
    auto display = std::make_unique<FakeDisplay>();
    // Ownership moves to lpDD on the next line; this plain pointer stays usable as long as lpDD
    // keeps the display.
    FakeDisplay* fake = display.get();
    lpDD = std::move(display);
    // Modes 2 and 3 have sizes of their own, and 1, 4 and 0 all give 640x480. Putting 1 after 3
    // shows that the size also shrinks again.
    for (auto [mode, width, height] :
         std::to_array<Case>({{2, 800, 600}, {3, 1024, 768}, {1, 640, 480}, {4, 640, 480}, {0, 640, 480}})) {
        EXPECT_EQ(SetVideoMode(mode), 1) << mode;
        EXPECT_EQ(VideoMode, mode);
        EXPECT_EQ(ScreenWidth, width) << mode;
        EXPECT_EQ(ScreenHeight, height) << mode;
        EXPECT_EQ(ScreenPitch, width + fake->extraPitch) << mode;
        EXPECT_EQ(ScreenLockHeight, height) << mode;
        EXPECT_EQ(SurfaceLocked, 0);
    }
    EXPECT_TRUE(boxes.Boxes().empty());

    // The primitives step rows by the published pitch, not by the width.
    ASSERT_EQ(SetVideoMode(2), 1);
    ASSERT_EQ(LockSurface(lpDDSPrimary.get()), 1);
    // This fills one pixel, at x = 0 and y = 1. It must land one whole pitch into the buffer,
    // while index 800 lies in the gap behind row 0 and stays 0.
    FillRectangle(0, 1, 0, 1, 7);
    UnlockSurface(lpDDSPrimary.get());
    EXPECT_EQ(lpDDSPrimary->Pixels()[800 + fake->extraPitch], 7);
    EXPECT_EQ(lpDDSPrimary->Pixels()[800], 0);
}

TEST_F(DisplayTest, RefusedModeIsSilentAndRefusedPrimaryShowsTheCode) {
    auto display = std::make_unique<FakeDisplay>();
    FakeDisplay* fake = display.get();
    lpDD = std::move(display);
    fake->refuseMode = true;
    EXPECT_EQ(SetVideoMode(2), 0);
    EXPECT_TRUE(boxes.Boxes().empty());
    // The new screen size is already published when the display refuses the mode, so callers must
    // go by the return value.
    EXPECT_EQ(ScreenWidth, 800);

    fake->refuseMode = false;
    fake->refusePrimary = true;
    EXPECT_EQ(SetVideoMode(1), 0);
    EXPECT_EQ(boxes.Boxes(), (std::vector<Box>{{"12000", "Error"}, {"80004005", "code"}}));
}

TEST_F(DisplayTest, ModeListStopsAtNinetyNineAndMatchesAllThreeFields) {
    auto display = std::make_unique<FakeDisplay>();
    for (int i = 0; i < 120; ++i) display->modes.push_back({320 + i, 200, 16});
    // Two entries are planted on either side of the limit of 99: index 5 is stored and index 110
    // is not.
    display->modes[5] = {800, 600, 16};
    display->modes[110] = {1024, 768, 8};
    lpDD = std::move(display);
    EXPECT_EQ(EnumVideoModes(), 99);
    EXPECT_EQ(HasVideoMode(800, 600, 16), 1);
    EXPECT_EQ(HasVideoMode(800, 600, 8), 0);
    EXPECT_EQ(HasVideoMode(1024, 768, 8), 0);  // the 111th was not stored

    lpDD.reset();
    // Having no display gives -1, which differs from a display with an empty list.
    EXPECT_EQ(EnumVideoModes(), -1);
}

TEST_F(DisplayTest, OffScreenSurfacesAndTheirKey) {
    auto display = std::make_unique<FakeDisplay>();
    FakeDisplay* fake = display.get();
    lpDD = std::move(display);
    std::unique_ptr<os::Surface> plain, keyed;
    ASSERT_EQ(CreateOffScreen(plain, 640, 480, 0), 1);
    // The last argument asks for a colour key, which covers just index 1: low and high are both 1.
    ASSERT_EQ(CreateOffScreen(keyed, 160, 480, 1), 1);
    EXPECT_FALSE(plain->HasColorKey());
    EXPECT_TRUE(keyed->HasColorKey());
    EXPECT_EQ(keyed->ColorKeyLow(), 1);
    EXPECT_EQ(keyed->ColorKeyHigh(), 1);
    EXPECT_EQ(keyed->Width(), 160);

    fake->refuseSurfaces = true;
    std::unique_ptr<os::Surface> none;
    EXPECT_EQ(CreateOffScreen(none, 640, 480, 0), 0);
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(boxes.Boxes(), (std::vector<Box>{{"어프 스크린을 잡을 수 없습니다.", "에러 "}}));
}

TEST_F(DisplayTest, ErrorBoxesCarryTheirCaptionAndAtMost255Characters) {
    // A null caption is shown as an empty one.
    ErrorBox(nullptr, "0000 MapSet()");
    ErrorBoxF("Palette", "OldEntry:%04d", 1);
    ErrorBoxF("long", "%s", std::string(400, 'x').c_str());
    ASSERT_EQ(boxes.Boxes().size(), 3u);
    EXPECT_EQ(boxes.Boxes()[0], (Box{"", "0000 MapSet()"}));
    EXPECT_EQ(boxes.Boxes()[1], (Box{"OldEntry:0001", "Palette"}));
    EXPECT_EQ(boxes.Boxes()[2].text, std::string(255, 'x'));
}

TEST_F(DisplayTest, ClipRectIsKeptAsSet) {
    // Left lies beyond right and bottom is negative: the values are neither sorted nor clamped
    // here.
    SetClipRect(30, 20, 10, -5);
    int l, t, r, b;
    GetClipRect(l, t, r, b);
    EXPECT_EQ((std::array{l, t, r, b}), (std::array{30, 20, 10, -5}));
}

}  // namespace
