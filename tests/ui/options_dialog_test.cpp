/*
 * Runs the gauge, the check box and the option dialog one pass at a time on a memory screen, with
 * a fake clock and a mouse set by hand, then reads back values, pixels and sound requests. The
 * widgets are rebuilt for each pass, so the time of the last click has to live outside them, in
 * Ui. The dialog edits a working copy in Ui.options; OK carries it to the global settings and
 * Cancel drops it, though a volume change is heard at once. Settings and screen are globals, so
 * the fixtures put them back after each test.
 */
#include "ui/options_dialog.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "os/clock.h"
#include "os/message_box.h"
#include "platform/mouse_queue.h"
#include "platform/music.h"
#include "platform/paths.h"
#include "platform/sound.h"
#include "platform/sprite_set.h"
#include "tests/support/fixtures.h"
#include "tests/support/sound_fixtures.h"
#include "tests/ui/screen_fixtures.h"
#include "ui/in_game_menu.h"
#include "ui/menu.h"
#include "ui/ui_state.h"
#include "world/record/game_options.h"
#include "world/record/net_game.h"

namespace {

using testing_support::PointAt;

constexpr uint8_t TickColour = 77;
constexpr uint8_t PanelColour = 7;

class Widgets : public ::testing::Test {
  protected:
    void SetUp() override {
        testing_support::OpenMemoryScreen();
        ResetUiState();
        SoundRequests = {};
        // The last argument is relative to 162: 162 - 85 = 77, the value the tests read wherever a
        // tick has been drawn.
        testing_support::MakeSolidSpriteSet(SPR_MOUSE, 32, 32, 162, 162, TickColour - 162);
        PointAt(5, 5, false);
    }
    void TearDown() override {
        SpriteSets[SPR_MOUSE] = SpriteSet{};
        ResetUiState();
        SoundRequests = {};
        testing_support::ResetDisplayGlobals();
    }
    static uint8_t Pixel(int x, int y) { return lpDDSOff2->Pixels()[static_cast<size_t>(y) * lpDDSOff2->Pitch() + x]; }
    // One pass of a gauge built from `value`, as the dialog builds it: the
    // value after the pass.
    static int GaugePass(int value, int max = 10) {
        // A fresh gauge each pass keeps nothing between calls; only the returned value and the
        // click time in Ui link one pass to the next.
        _Gauge gauge(100, 100, max);
        gauge.value = value;
        gauge.Update();
        return gauge.value;
    }
    // Milliseconds. The start lies far above the 200 ms repeat wait, so the first press of a test
    // counts at once.
    os::FakeClock clock{50'000};
};

// Passes come every 50 ms and a step needs more than 200 ms since the last, so the one at 200 is
// refused and the one at 250 taken: 7 becomes 8 at 0, 9 at 250 and 10 at 500. The three steps
// leave a single sound request.
TEST_F(Widgets, AHeldPlusButtonStepsOncePer200MsUpToTheMaximum) {
    PointAt(100 + 150 + 10, 110, true);  // on the plus button after ten boxes
    int value = 7;
    std::vector<uint32_t> steps;
    for (uint32_t t = 0; t <= 1500; t += 50) {
        clock.Set(50'000 + t);
        const int before = value;
        value = GaugePass(value);
        if (value != before) steps.push_back(t);
    }
    EXPECT_EQ(value, 10);
    EXPECT_EQ(steps, (std::vector<uint32_t>{0, 250, 500}));
    EXPECT_EQ(Ui.lastClickTime, 50'500u);  // nothing taken once at the top
    ASSERT_EQ(SoundRequests.count, 1);
    EXPECT_EQ(SoundRequests.items[0].event, EF_MENUSELECT);
}

TEST_F(Widgets, TheGaugesButtonsAreTestedInsideTheirEdgesAndStopAtTheEnds) {
    struct Case {
        const char* what;
        int value, x, y;
        int after;
    };
    // The minus button spans x 80-99 and y 100-120, the plus button x
    // 250-270; the boxes lie between.
    for (auto [what, value, x, y, after] : std::to_array<Case>({
             {"minus", 4, 90, 110, 3},
             {"minus at 0", 0, 90, 110, 0},
             {"minus, left edge", 4, 80, 110, 4},
             {"minus, right edge", 4, 99, 110, 4},
             {"minus, top edge", 4, 90, 100, 4},
             {"minus, bottom edge", 4, 90, 120, 4},
             {"plus", 4, 260, 110, 5},
             {"plus at the maximum", 10, 260, 110, 10},
             {"plus, right edge", 4, 270, 110, 4},
             {"on the boxes", 4, 170, 110, 4},
         })) {
        // More than the repeat wait passes before each case, so a value that stays put is due to
        // the position or the limit, not to the timing.
        clock.Advance(1000);
        PointAt(x, y, true);
        EXPECT_EQ(GaugePass(value), after) << what;
    }
    clock.Advance(1000);
    PointAt(90, 110, false);
    EXPECT_EQ(GaugePass(4), 4) << "the button up";
}

// Boxes are 15 pixels apart, and the fill of each runs from 1 to 11 across and from 101 to 119
// down, leaving a border. With the value 3 the filled boxes start at x 100, 115 and 130.
TEST_F(Widgets, TheGaugeFillsItsFirstValueBoxes) {
    GaugePass(3);
    for (int i = 0; i < 3; ++i) {
        const int left = 100 + 15 * i;
        EXPECT_EQ(Pixel(left + 1, 101), 136) << i;
        EXPECT_EQ(Pixel(left + 11, 119), 136) << i;
        EXPECT_NE(Pixel(left, 100), 136) << i;
        EXPECT_NE(Pixel(left + 12, 110), 136) << i;
    }
    EXPECT_NE(Pixel(100 + 45 + 5, 110), 136);  // the fourth box stays empty
}

TEST_F(Widgets, ACheckBoxTogglesOnAPressAndShowsItsTickWhileChecked) {
    auto pass = [](int checked) {
        _CheckBox box(200, 200);
        box.checked = checked;
        box.Update();
        return box.checked;
    };
    // The first press toggles at once; 100 ms later it is still too early, and at 250 ms the held
    // button toggles the box back.
    PointAt(216, 216, true);
    EXPECT_EQ(pass(0), 1);
    EXPECT_EQ(Pixel(200, 200), TickColour);
    EXPECT_EQ(Pixel(231, 231), TickColour);
    clock.Advance(100);
    EXPECT_EQ(pass(1), 1);  // held: not again within 200 ms
    clock.Advance(150);
    // The tick of the earlier passes is still on the surface, so one of its pixels is cleared
    // first; otherwise the check below would read old paint.
    lpDDSOff2->Pixels()[static_cast<size_t>(210) * lpDDSOff2->Pitch() + 210] = 0;
    EXPECT_EQ(pass(1), 0);
    EXPECT_EQ(Pixel(210, 210), 0);  // unchecked: no tick drawn
    clock.Advance(1000);
    // The box covers x 200-231, so 232 is the first column outside it.
    PointAt(232, 216, true);  // the right edge
    EXPECT_EQ(pass(0), 0);
}

// The dialog over a 400 x 280 picture: centred at (120, 100).
class Options : public Widgets {
  protected:
    // The base runs first because it resets Ui, which would wipe the picture set here. The
    // settings come before CurrentOptionValues, which copies them, and the device opener before
    // InitDirectSound, so that the wave is loaded into the recording device.
    void SetUp() override {
        Widgets::SetUp();
        testing_support::NameLabelCells();
        ResetMenuPress();
        Ui.optionImage.header.width = 400;
        Ui.optionImage.header.height = 280;
        Ui.optionImage.pixels.assign(400 * 280, PanelColour);
        GameSpeed = 5;
        SoundVolume = 100;
        AutoAttackBuildings = 0;
        TooltipOn = 1;
        CdMusicOn = 1;
        SkipCdNotify = 0;
        ScrollSpeed = 1;
        NetGame = 0;
        Ui.options = CurrentOptionValues();
        log = std::make_shared<testing_support::SoundLog>();
        SetSoundDeviceOpener([this] { return std::make_unique<testing_support::RecordingSoundDevice>(log); });
        DataPath = folder.Prefix();
        ASSERT_EQ(InitDirectSound(nullptr), 1);
        slot = LoadWave(folder.Write("effect\\a.wav", testing_support::WaveBytes(1, 22050, 16, 10)));
        ASSERT_NE(slot, 0);
    }
    void TearDown() override {
        ReleaseDirectSound();
        // The opener holds a pointer to this fixture, so it is dropped before the fixture is
        // destroyed.
        SetSoundDeviceOpener({});
        DataPath.clear();
        TextTable.fill('\0');
        // The settings outlive the fixture; these are the same values SetUp starts from.
        GameSpeed = 5;
        SoundVolume = 100;
        AutoAttackBuildings = 0;
        TooltipOn = 1;
        CdMusicOn = 1;
        SkipCdNotify = 0;
        ScrollSpeed = 1;
        NetGame = 0;
        Widgets::TearDown();
    }
    // A press on (x, y) and its release, one pass each, 300 ms apart: the
    // answer of the release.
    int Click(int x, int y) {
        // 300 ms is beyond the repeat wait, so every click in a row counts. A value changes on the
        // press, while OK and Cancel answer on the release: -1 means the dialog stays open, 0 that
        // it is done.
        clock.Advance(300);
        PointAt(x, y, true);
        OptionDialog();
        PointAt(x, y, false);
        return OptionDialog();
    }
    int Click(const std::array<int, 2>& at) { return Click(at[0], at[1]); }
    // Reads the first live entry without checking that there is one; the wave loaded in SetUp has
    // to be in place.
    int32_t SlotVolume() const { return log->live.begin()->second->volume; }
    std::shared_ptr<testing_support::SoundLog> log;
    testing_support::ScratchFolder folder;
    int slot = 0;
};

// Screen positions, tied to the panel's corner at (120, 100): the speed button is at 120 + 175 and
// 100 + 80. A picture of another size would move the panel and make all of these miss.
constexpr std::array<int, 2> SpeedMinus{295, 180}, VolumeMinus{295, 223};
constexpr std::array<int, 2> AutoBox{291, 260}, TipBox{415, 260}, MusicBox{291, 294}, ScrollBox{415, 294};
constexpr std::array<int, 2> OkButton{244, 346}, CancelButton{394, 346};

// Each control is clicked once: speed 5 to 4, volume 100 to 90, automatic attack 0 to 1, tooltips
// 1 to 0 and scroll speed 1 to 2. Ten points of volume are 200 units at the device, hence -200.
TEST_F(Options, OkMakesEveryWorkingValueTheSetting) {
    for (const auto& at : {SpeedMinus, VolumeMinus, AutoBox, TipBox, ScrollBox}) EXPECT_EQ(Click(at), -1);
    // Nothing is the setting yet, but the volume is heard at once.
    EXPECT_EQ((std::array{GameSpeed, SoundVolume, AutoAttackBuildings, TooltipOn, ScrollSpeed}),
              (std::array{5, 100, 0, 1, 1}));
    EXPECT_EQ(SlotVolume(), -200);
    EXPECT_EQ(Click(OkButton), 0);
    EXPECT_EQ((std::array{GameSpeed, SoundVolume, AutoAttackBuildings, TooltipOn, ScrollSpeed, CdMusicOn}),
              (std::array{4, 90, 1, 0, 2, 1}));
}

// Two volume steps give 80 and -400 at the device. SkipCdNotify staying 0 shows that the music box
// alone does not stop the CD; that waits for OK.
TEST_F(Options, CancelLeavesTheSettingsAsTheyWere) {
    for (const auto& at : {SpeedMinus, VolumeMinus, VolumeMinus, AutoBox, MusicBox}) Click(at);
    EXPECT_EQ(SlotVolume(), -400);
    EXPECT_EQ(Click(CancelButton), 0);
    EXPECT_EQ(
        (std::array{GameSpeed, SoundVolume, AutoAttackBuildings, TooltipOn, ScrollSpeed, CdMusicOn, SkipCdNotify}),
        (std::array{5, 100, 0, 1, 1, 1, 0}));
}

TEST_F(Options, TheMusicSwitchStopsOrStartsTheCdAndIsKept) {
    Click(MusicBox);
    EXPECT_EQ(Click(OkButton), 0);
    EXPECT_EQ((std::array{CdMusicOn, SkipCdNotify}), (std::array{0, 1}));  // the stop's notice is swallowed

    // Takes the working copy anew, as for a second visit, so the next click starts from music off.
    Ui.options = CurrentOptionValues();
    EXPECT_EQ(Ui.options.cdMusic, 0);
    Click(MusicBox);
    EXPECT_EQ(Click(OkButton), 0);
    EXPECT_EQ((std::array{CdMusicOn, SkipCdNotify}), (std::array{1, 0}));
}

TEST_F(Options, ANetworkGameHasNoAutomaticAttackBox) {
    NetGame = 1;
    AutoAttackBuildings = 1;  // however it came to be
    // The copy made in SetUp still holds 0 for automatic attack, so it is taken again after the
    // change.
    Ui.options = CurrentOptionValues();
    Click(AutoBox);
    EXPECT_EQ(Ui.options.autoAttack, 1);
    EXPECT_NE(Pixel(AutoBox[0], AutoBox[1]), TickColour);  // not shown, though on
    EXPECT_EQ(Pixel(TipBox[0], TipBox[1]), TickColour);
    Click(TipBox);
    EXPECT_EQ(Click(OkButton), 0);
    EXPECT_EQ((std::array{AutoAttackBuildings, TooltipOn}), (std::array{1, 0}));
}

TEST_F(Options, TheDialogShowsThePanelOverTheSavedGamePicture) {
    ScreenSave.fill(33);
    EXPECT_EQ(Click(5, 5), -1);
    EXPECT_EQ(lpDDSPrimary->Pixels()[static_cast<size_t>(50) * lpDDSPrimary->Pitch() + 50], 33);
    // The panel covers x 120-519 and y 100-379, so (519, 379) is its last pixel and x 520 shows
    // the saved picture again.
    EXPECT_EQ(Pixel(120, 100), PanelColour);
    EXPECT_EQ(Pixel(519, 379), PanelColour);
    EXPECT_EQ(Pixel(520, 379), 33);
    ASSERT_EQ(MenuItems.count, 2);
    EXPECT_EQ((std::array{MenuItems.items[0].x, MenuItems.items[0].y, MenuItems.items[1].x}),
              (std::array{180, 330, 330}));
    EXPECT_EQ(std::string(MenuItems.items[0].label), "L1531");
    EXPECT_EQ(std::string(MenuItems.items[1].label), "L1530");
}

}  // namespace
