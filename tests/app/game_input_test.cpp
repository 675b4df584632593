// The interface as the frame runs it: the mouse and the group keys on every
// pass, the overlay of the present phase, and the sounds of the main loop.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

#include "app/app_state.h"
#include "app/game_frame.h"
#include "app/main.h"
#include "app/states.h"
#include "os/clock.h"
#include "os/message_box.h"
#include "os/messages.h"
#include "os/window.h"
#include "platform/mouse_queue.h"
#include "platform/paths.h"
#include "platform/platform_state.h"
#include "platform/sound.h"
#include "platform/sprite_set.h"
#include "tests/support/fixtures.h"
#include "tests/support/sound_fixtures.h"
#include "tests/support/test_kinds.h"
#include "ui/command_buttons.h"
#include "ui/ui_state.h"
#include "world/game/control_groups.h"
#include "world/game/reset_game.h"
#include "world/map/map_layers.h"
#include "world/objects/char_table.h"
#include "world/objects/kind_table.h"
#include "world/record/frame_input.h"
#include "world/record/game_options.h"
#include "world/record/random.h"
#include "world/record/screen_layout.h"
#include "world/record/stage.h"
#include "world/record/world.h"

namespace {

using testing_support::MakeSolidSpriteSet;
using testing_support::MakeTestChar;
using testing_support::TestCharAt;

// The game keeps its state in globals, so SetUp brings the world, the interface, the layout and
// the mouse to known values before a test, and TearDown puts back what a test may leave behind.
// The tests then run single passes themselves through GameFrame or RunPass.
class GameInput : public testing_support::CharFixture {
  protected:
    void SetUp() override {
        CharFixture::SetUp();
        testing_support::OpenMemoryScreen();
        ResetGame();
        ResetUiState();
        ResetAppState();
        SetScreenLayout(1);
        InitKindTable();
        InitCommandButtons();
        FrameMark = 0;
        DrawSkip = 0;
        GameSpeed = 5;
        InGameMenuOpen = 0;
        EventMouseX = EventMouseY = 300;
        EventLeft = EventRight = 0;
        World.frame = 1;  // as after the first logic frame, not a frame that asks for the result
        // Players 1 and 2 get the bits 2 and 4, and each ally mask holds just the player's own
        // bit, so neither is an ally of the other.
        for (int p = 1; p <= 2; ++p) Stage.players[p].ownBit = Stage.players[p].allyMask = 1 << p;
        std::fill(std::begin(World.FogMap[1]), std::end(World.FogMap[1]), int16_t{0});
        MakeSolidSpriteSet(SPR_FOOTMAN, 32, 32, 0, 0, 20);
    }
    void TearDown() override {
        // A held key stays down until it is let go, and the group test ends with Alt and 1 still
        // down. Without this the next test would start with them pressed.
        for (uint32_t key : {os::vk::Control, os::vk::Alt, static_cast<uint32_t>('1')}) os::HoldHeadlessKey(key, false);
        SpriteSets[SPR_FOOTMAN] = SpriteSet{};
        ResetUiState();
        CharFixture::TearDown();
        testing_support::ResetDisplayGlobals();
        CurState = ST_LOGO_MOVIE;
        InGameMenuOpen = 0;
        World.Reset();
    }
    static int Own(int x, int y) {
        const int id = MakeTestChar(KIND_FOOTMAN, x, y, 1, CF_UNIT);
        TestCharAt(id).spriteSet = SPR_FOOTMAN;
        SetGroundChar(id, x, y);
        TestCharAt(id).CalcScreenPos();
        return id;
    }
    // A slot holding 0 is empty and is left out. Sorting makes two selections compare equal
    // whatever order their ids were stored in.
    static std::vector<int> Sorted(const int32_t (&ids)[20]) {
        std::vector<int> out;
        for (int32_t id : ids)
            if (id != 0) out.push_back(id);
        std::sort(out.begin(), out.end());
        return out;
    }
    static bool Requested(int32_t event) {
        // Only the first count items are looked at, so an old entry beyond them cannot pass for a
        // request.
        for (int i = 0; i < SoundRequests.count; ++i)
            if (SoundRequests.items[i].event == event) return true;
        return false;
    }
    os::FakeClock clock{100'000};
    os::MessageRecorder boxes;
};

TEST_F(GameInput, CtrlAndADigitMakeAGroupTheDigitCallsItAndAltCentresOnIt) {
    SetScreenLayout(2);  // a view of 15 columns on the 20-column map
    const int a = Own(17, 6), b = Own(18, 8);
    DeselectAll();
    CharEntry(a)->Select(1, 0);
    CharEntry(b)->Select(1, 0);
    const std::vector<int> both = Sorted(World.Selection);

    os::HoldHeadlessKey(os::vk::Control, true);
    os::HoldHeadlessKey('1', true);
    GameFrame(1);
    EXPECT_EQ(CtrlHeld, 1);
    // The groups are stored from index 0 while selectedGroup counts from 1: digit 1 fills
    // controlGroups[0] here and gives selectedGroup 1 below.
    EXPECT_EQ(Sorted(World.controlGroups[0]), both);
    os::HoldHeadlessKey(os::vk::Control, false);
    os::HoldHeadlessKey('1', false);

    // With nothing selected and no sound requested, whatever is found after the pass must come
    // from calling the group.
    DeselectAll();
    SoundRequests = {};
    os::HoldHeadlessKey('1', true);
    GameFrame(2);
    os::HoldHeadlessKey('1', false);
    EXPECT_EQ(Sorted(World.Selection), both);
    EXPECT_EQ(World.selectedGroup, 1);
    EXPECT_TRUE(Requested(EF_VOICE_GROUP1));

    World.viewX = 0;
    os::HoldHeadlessKey(os::vk::Alt, true);
    os::HoldHeadlessKey('1', true);
    GameFrame(1);
    // Centring column 17 in 15 columns would put the left edge at 17 - 7 = 10, but the last edge
    // that keeps the view on the map is 20 - 15 = 5.
    EXPECT_EQ(World.viewX, 5) << "column 17 centred, held to the map's edge";
    EXPECT_EQ(World.viewY, 0);

    // The menu takes the keys.
    World.viewX = 0;
    InGameMenuOpen = 1;
    // Alt and 1 are still held, so the view would jump back to 5 if this pass read the keys.
    GameFrame(1);
    EXPECT_EQ(World.viewX, 0);
}

TEST_F(GameInput, AMouseDragShowsItsBoxAndSelectsOnTheRelease) {
    const int a = Own(4, 4), b = Own(5, 5);
    // This object stands at pixel 384 and beyond, outside the box. The other two cover 128 to 191
    // with cells of 32 pixels, which the drag from 120 to 190 reaches.
    Own(12, 12);
    PushMouseEvent(true, 1, -1, 120, 120);
    GameFrame(1);
    // A button given as -1 keeps its state, so this event moves the mouse with the left button
    // still down.
    PushMouseEvent(true, -1, -1, 190, 190);
    GameFrame(2);  // the box stretched, then drawn by the overlay
    EXPECT_EQ(DragActive, 1);
    const auto off = [](int x, int y) { return lpDDSOff2->Pixels()[static_cast<size_t>(y) * 640 + x]; };
    // Row 150 lies between the box's top and bottom, so these two pixels belong to its left and
    // right sides.
    EXPECT_EQ(off(120, 150), 147);
    EXPECT_EQ(off(190, 150), 147);
    PushMouseEvent(true, 0, -1, 190, 190);
    GameFrame(1);
    EXPECT_EQ(DragActive, 0);
    std::vector<int> want{a, b};
    std::sort(want.begin(), want.end());
    EXPECT_EQ(Sorted(World.Selection), want);
}

TEST_F(GameInput, TheMainLoopPlaysSoundsAtTheGameFrameFromTheViewCentre) {
    using testing_support::RecordingSoundDevice;
    using testing_support::SoundLog;
    auto log = std::make_shared<SoundLog>();
    testing_support::ScratchFolder folder;
    SoundVolume = 100;
    EffectWaves.fill(0);
    SoundRequests = {};
    // The opener must be in place before InitDirectSound. The device shares the log with the test,
    // which can therefore still read it whatever happens to the device.
    SetSoundDeviceOpener([log] { return std::make_unique<RecordingSoundDevice>(log); });
    DataPath = folder.Prefix();
    const std::string wav = folder.Write("effect\\plain.wav", testing_support::WaveBytes(1, 22050, 16, 100));
    ASSERT_EQ(InitDirectSound(nullptr), 1);
    for (int e = 1; e <= EffectCount; ++e) EffectWaves[static_cast<size_t>(e)] = LoadWave(wav);

    // The usual 20 x 15 map has no room for a view at (30, 20) or a sound at column 65.
    testing_support::UseBlankMap(100, 60);
    World.frame = 500;  // a rate-limited sound is silent on the first frames
    World.viewX = 30;
    World.viewY = 20;  // with 20 x 15 cells in view the centre is (40, 27)
    PlayEffect(EF_EXPLODE, 100, 65, 7);
    CurState = ST_GAME_DRAW;
    InGameMenuOpen = 1;  // the pass does nothing else
    RunPass();
    ASSERT_EQ(log->plays.size(), 1u);
    EXPECT_EQ(log->plays[0].buffer, 13);
    EXPECT_FLOAT_EQ(log->plays[0].x, 2);  // 25 cells right of the centre
    // Row 7 is 7 - 27 = -20 rows from the centre, yet y is positive: the sound device's y grows
    // upwards while map rows grow downwards.
    EXPECT_FLOAT_EQ(log->plays[0].y, 2);  // 20 cells above it

    ReleaseDirectSound();
    SetSoundDeviceOpener({});
    DataPath.clear();
    // These wave numbers belong to the device just released, so they must not reach a later test.
    EffectWaves.fill(0);
    ResetPlatformState();
}

}  // namespace
