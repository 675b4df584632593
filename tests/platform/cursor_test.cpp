/*
 * Draws the mouse cursor onto in-memory surfaces and reads single pixels back to see what was
 * painted and what was restored. Since frame f is a flat block of colour 10 + f, one pixel tells
 * which frame was drawn. On the primary surface UpdateCursor does the whole job; on lpDDSOff2 the
 * tests lock, call DrawCursor, unlock, and then call EraseCursor. Position, shape, clip and sprite
 * set are globals, so the fixture resets them around each test.
 */
#include <gtest/gtest.h>

#include "os/message_box.h"
#include "platform/cursor.h"
#include "platform/mouse_queue.h"
#include "platform/sprite_set.h"
#include "tests/support/fixtures.h"

using testing_support::ResetDisplayGlobals;

namespace {

class Cursor : public ::testing::Test {
  protected:
    void SetUp() override {
        testing_support::OpenMemoryScreen();
        // 4x4 frames: frame f is a solid block of colour 10 + f.
        testing_support::MakeSolidSpriteSet(SPR_CURSOR, 4, 4, 0, 59, 10);
        SetCursorShape(0);
    }
    void TearDown() override {
        SpriteSets[SPR_CURSOR] = SpriteSet{};
        ResetDisplayGlobals();
    }
    uint8_t Primary(int x, int y) { return lpDDSPrimary->Pixels()[static_cast<size_t>(y) * 640 + x]; }
    uint8_t Off2(int x, int y) { return lpDDSOff2->Pixels()[static_cast<size_t>(y) * 640 + x]; }
};

TEST_F(Cursor, ShapesOutsideTheTableAreTheArrow) {
    struct Case {
        int shape, hotX, hotY, first, frames;
    };
    // Shapes 9 and 17 sit 18 frames below their picture (27 and 35), while 22 and 24 take four
    // frames each: 40 + (24 - 22) * 4 = 48. Shapes 18, 30 and -1 must give the same values as
    // shape 0.
    for (auto [shape, hx, hy, first, frames] : std::to_array<Case>({{0, 0, 0, 0, 1},
                                                                    {1, 0, 0, 7, 1},
                                                                    {9, 31, 31, 27, 1},
                                                                    {17, 31, 31, 35, 1},
                                                                    {18, 0, 0, 0, 1},
                                                                    {22, 15, 15, 40, 4},
                                                                    {24, 15, 15, 48, 4},
                                                                    {30, 0, 0, 0, 1},
                                                                    {-1, 0, 0, 0, 1}})) {
        SetCursorShape(shape);
        const CursorShapeInfo& s = CurrentCursorShape();
        EXPECT_EQ((std::array{s.hotX, s.hotY, s.firstFrame, s.frames}), (std::array{hx, hy, first, frames})) << shape;
    }
}

TEST_F(Cursor, MovingOnThePrimaryPutsTheBackgroundBack) {
    std::fill(lpDDSPrimary->Pixels().begin(), lpDDSPrimary->Pixels().end(), uint8_t{3});
    // A value unlike the surrounding 3 shows that the saved pixels come back, not a flat fill.
    lpDDSPrimary->Pixels()[100 * 640 + 101] = 7;  // something under the first position
    MouseX = 100;
    MouseY = 100;
    UpdateCursor();
    EXPECT_EQ(Primary(101, 100), 10);
    MouseX = 200;
    UpdateCursor();
    EXPECT_EQ(Primary(101, 100), 7);
    EXPECT_EQ(Primary(100, 100), 3);
    // The 4x4 frame covers 200..203, so this is its last pixel and x = 204 must still be
    // background.
    EXPECT_EQ(Primary(203, 103), 10);
    EXPECT_EQ(Primary(204, 100), 3);

    // No move, no lock: a lock held elsewhere is not disturbed.
    ASSERT_EQ(LockSurface(lpDDSOff2.get()), 1);
    // A second lock attempt would raise an "Already locked" box, so an empty recorder proves that
    // none was made.
    os::MessageRecorder boxes;
    UpdateCursor();
    EXPECT_TRUE(boxes.Boxes().empty());
    UnlockSurface(lpDDSOff2.get());
}

TEST_F(Cursor, AtTheEdgeOnlyTheVisiblePartIsDrawnAndSaved) {
    std::fill(lpDDSOff2->Pixels().begin(), lpDDSOff2->Pixels().end(), uint8_t{3});
    SetCursorShape(8);  // hot spot at the right edge of the frame
    MouseX = 639;
    MouseY = 478;
    ASSERT_EQ(LockSurface(lpDDSOff2.get()), 1);
    // The cursor lands at x = 608, right of this clip's edge at 479, so it shows up only if
    // DrawCursor ignores the game's clip while drawing.
    ClipRect = {160, 0, 479, 479};
    DrawCursor(0);
    EXPECT_EQ(ClipRect.left, 160);  // the game's clip comes back
    UnlockSurface(lpDDSOff2.get());
    // The frame's top-left is (639 - 31, 478 - 15): all 4x4 of it is on screen.
    EXPECT_EQ(Off2(608, 463), 10 + 26);
    EXPECT_EQ(Off2(611, 466), 10 + 26);
    EraseCursor();
    EXPECT_EQ(Off2(608, 463), 3);

    SetCursorShape(0);
    // With the hot spot at (0, 0) only 2x2 pixels of the frame fit on the 640x480 screen.
    MouseX = 638;
    MouseY = 478;
    ASSERT_EQ(LockSurface(lpDDSOff2.get()), 1);
    DrawCursor(0);
    UnlockSurface(lpDDSOff2.get());
    EXPECT_EQ(Off2(639, 479), 10);
    EraseCursor();
    EXPECT_EQ(Off2(639, 479), 3);
    EXPECT_EQ(Off2(638, 478), 3);
}

TEST_F(Cursor, AnimatedShapesStepEveryTwoFrames) {
    SetCursorShape(22);  // frames 40..43
    MouseX = 50;
    MouseY = 50;
    // The frame is 40 + (gameFrame / 2) % 4: 7 gives 40 + 3, and 8 wraps back to 40.
    for (auto [gameFrame, want] : std::to_array<std::pair<int, int>>({{0, 40}, {1, 40}, {2, 41}, {7, 43}, {8, 40}})) {
        ASSERT_EQ(LockSurface(lpDDSOff2.get()), 1);
        DrawCursor(gameFrame);
        UnlockSurface(lpDDSOff2.get());
        // The hot spot (15, 15) moves the frame's corner from 50 to 35.
        EXPECT_EQ(Off2(35, 35), 10 + want) << gameFrame;
        EraseCursor();
    }
}

TEST_F(Cursor, FramesTheSetLacksDrawNothing) {
    SpriteSets[SPR_CURSOR] = SpriteSet{};
    std::fill(lpDDSPrimary->Pixels().begin(), lpDDSPrimary->Pixels().end(), uint8_t{3});
    MouseX = 10;
    MouseY = 10;
    UpdateCursor();
    EXPECT_EQ(Primary(10, 10), 3);
}

}  // namespace
