// The game's own cursor: its 25 shapes, what lies under it saved and put back, drawn into a frame or on the primary.
#include "platform/cursor.h"

#include <algorithm>

#include "os/window.h"
#include "platform/display.h"
#include "platform/draw.h"
#include "platform/mouse_queue.h"
#include "platform/platform_state.h"
#include "platform/sprite_blit.h"
#include "platform/sprite_set.h"

namespace {

constexpr int CursorSize = 32;

constexpr std::array<CursorShapeInfo, 25> Shapes{{
    {0, 0, 0, 1},     // 0 arrow
    {0, 0, 7, 1},     // 1 menu pointer
    {15, 31, 20, 1},  // 2-9: scroll S, SW, W, NW, N, NE, E, SE
    {0, 31, 21, 1},  {0, 15, 22, 1},  {0, 0, 23, 1},   {15, 0, 24, 1},  {31, 0, 25, 1},
    {31, 15, 26, 1}, {31, 31, 27, 1}, {15, 31, 28, 1},  // 10-17: the same where the view cannot scroll
    {0, 31, 29, 1},  {0, 15, 30, 1},  {0, 0, 31, 1},   {15, 0, 32, 1},  {31, 0, 33, 1},
    {31, 15, 34, 1}, {31, 31, 35, 1}, {0, 0, 0, 1},  // 18 arrow
    {15, 15, 5, 1},                                  // 19-24: what the mouse hovers over in a game
    {15, 15, 48, 4}, {15, 15, 1, 1},  {15, 15, 40, 4}, {15, 15, 44, 4}, {15, 15, 48, 4},
}};

static_assert(sizeof(PlatformState::Cursor::background) == CursorSize * CursorSize);

int CursorWidth() {
    const SpriteSet& set = SpriteSets[SPR_CURSOR];
    return std::clamp(static_cast<int>(set.header.width), 0, CursorSize);
}

int CursorHeight() {
    const SpriteSet& set = SpriteSets[SPR_CURSOR];
    return std::clamp(static_cast<int>(set.header.height), 0, CursorSize);
}

// Runs `draw` with the clip rectangle opened to the whole screen.
template <typename Draw>
void OnWholeScreen(Draw draw) {
    ClipRectangle kept = ClipRect;
    SetClipRect(0, 0, ScreenWidth - 1, ScreenHeight - 1);
    draw();
    ClipRect = kept;
}

void SaveBackground(int x, int y) {
    Platform.cursor.savedWidth = CursorWidth();
    Platform.cursor.savedHeight = CursorHeight();
    GetImageClip(x, y, Platform.cursor.savedWidth, Platform.cursor.savedHeight, Platform.cursor.background);
}

// With the clip on the whole screen this writes back exactly the visible part
// that was saved.
void RestoreBackground() {
    if (Platform.cursor.drawn)
        PutImageClip(Platform.cursor.lastX, Platform.cursor.lastY, Platform.cursor.savedWidth,
                     Platform.cursor.savedHeight, Platform.cursor.background);
}

void DrawFrame(int frame, int x, int y) {
    std::optional<SpriteFrame> f = GetFrame(SPR_CURSOR, frame);
    if (!f) return;
    DrawSpriteClip(x, y, std::min(f->width, CursorSize), std::min(f->height, CursorSize), f->bytes);
}

}  // namespace

void SetCursorShape(int shape) {
    Platform.cursor.shape = shape >= 0 && shape < static_cast<int>(Shapes.size()) ? shape : 0;
}

const CursorShapeInfo& CurrentCursorShape() { return Shapes[Platform.cursor.shape]; }

void DrawCursor(int gameFrame) {
    const CursorShapeInfo& s = CurrentCursorShape();
    Platform.cursor.lastX = MouseX - s.hotX;
    Platform.cursor.lastY = MouseY - s.hotY;
    Platform.cursor.drawn = true;
    int step = (std::max(gameFrame, 0) / 2) % s.frames;
    OnWholeScreen([&] {
        SaveBackground(Platform.cursor.lastX, Platform.cursor.lastY);
        DrawFrame(s.firstFrame + step, Platform.cursor.lastX, Platform.cursor.lastY);
    });
}

void UpdateCursor() {
    const CursorShapeInfo& s = CurrentCursorShape();
    int x = MouseX - s.hotX;
    int y = MouseY - s.hotY;
    if (Platform.cursor.drawn && x == Platform.cursor.lastX && y == Platform.cursor.lastY) return;
    if (!LockSurface(lpDDSPrimary.get())) return;
    OnWholeScreen([&] {
        RestoreBackground();
        Platform.cursor.lastX = x;
        Platform.cursor.lastY = y;
        Platform.cursor.drawn = true;
        SaveBackground(x, y);
        DrawFrame(s.firstFrame, x, y);
    });
    UnlockSurface(lpDDSPrimary.get());
}

void PollCursor() {
    int x = 0;
    int y = 0;
    os::GetCursorPos(x, y);
    MouseX = x;
    MouseY = y;
    UpdateCursor();
}

void EraseCursor() {
    if (!LockSurface(lpDDSOff2.get())) return;
    OnWholeScreen(RestoreBackground);
    UnlockSurface(lpDDSOff2.get());
}
