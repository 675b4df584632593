// The weather's pictures: rain over the view, the lightning bolt, the earth
// strike, the sun and moon of the panel, and the whirlpools.
#include <algorithm>

#include "platform/display.h"
#include "platform/sprite_blit.h"
#include "platform/sprite_set.h"
#include "world/map/weather.h"
#include "world/record/map_size.h"
#include "world/record/random.h"
#include "world/record/screen_layout.h"
#include "world/record/world.h"

const std::array<DayPathPoint, NightStep> DayPath = {{
    {0, 30}, {7, 25}, {14, 20}, {21, 18}, {28, 15},  {35, 12},  {42, 10},  {49, 7},   {56, 5},   {63, 2},   {70, 1},
    {77, 2}, {84, 5}, {91, 7},  {98, 10}, {105, 12}, {112, 15}, {119, 17}, {126, 20}, {133, 25}, {140, 30},
}};

namespace {

constexpr std::array<int, 8> RainPhaseFrames = {0, 5, 10, 15, 120, 125, 130, 135};
constexpr int BoltFirstFrame = 280;  // three frames a row, three rows of pictures
constexpr int BoltStrikeFrame = 289;
constexpr int SunFrame = 240;
constexpr int MoonFrame = 241;
constexpr int AreaStrikeSteps = 9;  // the picture's last step: nothing shows from here
constexpr int AreaStrikeDrawWrap = 100;

// Screen pixels of a map cell with the view where it is.
int ScreenX(int cellX) { return ViewPixelX + (cellX - World.viewX) * CellPixels; }
int ScreenY(int cellY) { return ViewPixelY + (cellY - World.viewY) * CellPixels; }

void DrawFrameClip(int set, int frame, int x, int y) {
    if (const auto f = GetFrame(set, frame)) DrawSpriteClip(x, y, f->width, f->height, f->bytes);
}

// Three cells of one row of the bolt, the struck column in the middle.
void DrawBoltRow(int x, int row, int firstFrame) {
    for (int k = 0; k < 3; ++k) DrawFrameClip(SPR_RAIN, firstFrame + k, ScreenX(x - 1 + k), ScreenY(row));
}

bool InView(int cellX, int cellY) {
    return cellX >= World.viewX && cellX < World.viewX + ViewWidth && cellY >= World.viewY &&
           cellY < World.viewY + ViewHeight;
}

}  // namespace

void DrawRain() {
    const int phase = World.rainPhase;
    if (phase < 0 || phase >= static_cast<int>(RainPhaseFrames.size())) {
        ErrorBox(MainWnd.get(), "0000 DrawRain()");
    } else {
        const int base = RainPhaseFrames[static_cast<size_t>(phase)];
        for (int i = 0; i < ViewHeight; ++i)
            for (int j = 0; j < ViewWidth; ++j) {
                // A saved view may lie off the map; keep the remainders positive.
                const int column = ((World.viewX + j) % 5 + 5) % 5;
                const int row = ((World.viewY + i) % 6 + 6) % 6;
                DrawFrameClip(SPR_RAIN, base + column + row * 20, ViewPixelX + j * CellPixels,
                              ViewPixelY + i * CellPixels);
            }
    }
    if (World.rainPhaseWait > 0) {
        --World.rainPhaseWait;
    } else {
        World.rainPhaseWait = 1;
        World.rainPhase = static_cast<int16_t>((phase + 1) % 8);
    }
}

void DrawBolt(int x, int y) {
    if (!IsOnMap(x, y)) return;  // a saved cell may be anything
    const int r = (FrameRandom % 3 + 3) % 3;
    const int rowsAbove = std::min(y - World.viewY, ViewHeight);
    for (int i = 0; i < rowsAbove; ++i) DrawBoltRow(x, World.viewY + i, BoltFirstFrame + 3 * ((r + i) % 3));
    DrawBoltRow(x, y, BoltStrikeFrame + 3 * r);
}

void DrawAreaStrike() {
    // The steps move as this machine draws, so each machine ends the picture
    // itself; quakeActive stays as the game set it.
    if (World.quakeActive != 1 || World.quakeStep < 0 || World.quakeStep >= AreaStrikeSteps) return;
    if (!IsOnMap(World.quakeX, World.quakeY)) return;
    const int s = World.quakeStep;
    const int start = 5 * (s % 4) + 100 * (s / 4);
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c) {
            const int cellX = World.quakeX - 2 + c;
            const int cellY = World.quakeY - 2 + r;
            if (InView(cellX, cellY)) DrawFrameClip(SPR_DEFAULT2, start + c + 20 * r, ScreenX(cellX), ScreenY(cellY));
        }
    if (Weather.areaStrikeDraws % 2 == 0) ++World.quakeStep;
    if (++Weather.areaStrikeDraws > AreaStrikeDrawWrap) Weather.areaStrikeDraws = 0;
}

void DrawDayIndicator() {
    const int step = World.dayStep;
    const DayPathPoint& at = DayPath[static_cast<size_t>((step % NightStep + NightStep) % NightStep)];
    if (const auto f = GetFrame(SPR_MOUSE, step < NightStep ? SunFrame : MoonFrame))
        DrawSprite(at.x, ScreenHeight - 70 + at.y, f->width, f->height, f->bytes);
}

void Whirlpool::Draw() const {
    if (World.dayStep < windowStart || World.dayStep > windowEnd || !IsOnMap(x, y)) return;
    DrawFrameClip(spriteSet, currentFrame, ScreenX(x - 1), ScreenY(y - 1));
}

void DrawWhirlpools() {
    for (int slot = 1; slot < WhirlpoolSlotCount; ++slot)
        if (World.whirlpoolUsed[slot] != 0) World.whirlpools[slot].Draw();
}
