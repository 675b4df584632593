// How a ship shows in the local view: its picture centred on the footprint
// and bobbing on the waves, the facing picture with its shadow on the water
// and the hull over it, the box, the group digit, the fire over a damaged
// ship and its hit-point bar; what the pointer hits. None of it changes
// what the game computes.
#include <algorithm>
#include <cstdint>
#include <optional>

#include "kinds/ships/ships.h"
#include "platform/colour_tables.h"
#include "platform/display.h"
#include "platform/draw.h"
#include "platform/sprite_blit.h"
#include "platform/sprite_set.h"
#include "world/objects/char_draw.h"
#include "world/record/saturate.h"
#include "world/record/screen_layout.h"
#include "world/record/world.h"

namespace {

constexpr int32_t WaveBob[WaveBobSteps] = {0, 0, 1, 0, 0, -1, -1};
constexpr int BoxInset = 4;
constexpr int GroupDigitFrame = 280;  // + the group number, in SPR_MOUSE
constexpr int BarHeight = 4;
constexpr int BarOutline = 1;

// A bob index from a damaged save shows no bob.
int32_t BobPixels(int32_t index) { return index >= 0 && index < WaveBobSteps ? WaveBob[index] : 0; }

// Far off every screen a picture is not drawn at all, so positions from bad
// saved words never reach the blitters' arithmetic.
bool NearScreen(int64_t left, int64_t top) {
    constexpr int64_t Margin = 4 * SpriteFrameSizeCap;
    return left > -Margin && top > -Margin && left < ScreenWidth + Margin && top < ScreenHeight + Margin;
}

// Pixels of code 2 darken what lies under them, the others show in the
// owner's colours; always through the clipping blitters.
void DrawShadowed(int set, int picture, int64_t left, int64_t top, ColourMap colours, bool mirrored) {
    if (!NearScreen(left, top)) return;
    const std::optional<SpriteFrame> f = GetFrame(set, picture);
    if (!f) return;
    const int x = static_cast<int>(left), y = static_cast<int>(top);
    if (mirrored)
        DrawSpriteShadowMirrorClip(x, y, f->width, f->height, f->bytes, colours, ShadeTable);
    else
        DrawSpriteShadowClip(x, y, f->width, f->height, f->bytes, colours, ShadeTable);
}

// The box in the owner's colour: whole when it lies on the screen, else cut
// to the clip rectangle.
void DrawBox(int64_t x1, int64_t y1, int64_t x2, int64_t y2, int colour) {
    if (!NearScreen(x1, y1) || !NearScreen(x2, y2)) return;
    const int l = static_cast<int>(x1), t = static_cast<int>(y1), r = static_cast<int>(x2), b = static_cast<int>(y2);
    if (x1 >= 0 && y1 >= 0 && x2 < ScreenWidth && y2 < ScreenHeight)
        DrawRectangle(l, t, r, b, colour);
    else
        DrawRectangleClip(l, t, r, b, colour);
}

// While it blinks as a picked target the box shows on every other run of 5
// ticks; otherwise while the ship is selected.
bool BoxShown(int32_t blink, int32_t selected) { return blink > 0 ? (blink / 5) % 2 == 1 : selected == 1; }

int HpColour(int64_t hp, int64_t maxHp) {
    if (hp > (maxHp / 10) * 7) return 136;
    if (hp > (maxHp / 10) * 3) return 50;
    return 70;
}

}  // namespace

int _Ship::CalcScreenPos() {
    const SetFrameSize size = FrameSizeOf(spriteSet);
    const int64_t spanX = int64_t{CellPixels} * footW;
    const int64_t spanY = int64_t{CellPixels} * footH;
    screenX =
        Saturate((int64_t{FootLeft()} - World.viewX) * CellPixels + offsetX + ViewPixelX - (size.width - spanX) / 2);
    screenY = Saturate((int64_t{FootTop()} - World.viewY) * CellPixels + offsetY + ViewPixelY -
                       (size.height - spanY) / 2 + BobPixels(bobIndex));
    return 1;
}

void _Ship::GetCenter(int& outX, int& outY) {
    const SetFrameSize size = FrameSizeOf(spriteSet);
    const int64_t spanX = int64_t{CellPixels} * footW;
    const int64_t spanY = int64_t{CellPixels} * footH;
    outX = Saturate(int64_t{FootLeft()} * CellPixels + size.width / 2 - (size.width - spanX) / 2);
    outY = Saturate(int64_t{FootTop()} * CellPixels + size.height / 2 - (size.height - spanY) / 2);
}

int _Ship::Draw() { return DrawLayers(true); }

int TorpedoShip::Draw() { return DrawLayers(false); }

int _Ship::DrawLayers(bool withHull) {
    // A ship stands on several cells and is drawn once a frame.
    if (visible == 0 || shipDrawn == 1) return 0;
    shipDrawn = 1;
    const SetFrameSize size = FrameSizeOf(spriteSet);
    const int64_t left = screenX, top = screenY;
    const ColourMap colours = PlayerColourTable(owner);
    if (BoxShown(blink, selected))
        DrawBox(left + BoxInset, top + BoxInset, left + size.width - BoxInset, top + size.height - BoxInset,
                OwnerColour(owner));
    if (fading == 1)
        DrawOwnedFrame(spriteSet, frame, left, top, colours, mirrored == 1, true, fadeLevel);
    else
        DrawShadowed(spriteSet, frame, left, top, colours, mirrored == 1);
    const int group = World.selectedGroup >= 1 && World.selectedGroup <= 10 ? World.selectedGroup : 0;
    if (selected == 1 && group != 0 && NearScreen(left, top))
        if (const std::optional<SpriteFrame> digit = GetFrame(SPR_MOUSE, GroupDigitFrame + group))
            DrawSpriteClip(static_cast<int>(left) + BoxInset, static_cast<int>(top) + BoxInset, digit->width,
                           digit->height, digit->bytes);
    if (withHull) {
        DrawShip(screenX, screenY, spriteSet, hullFrame);
        DrawBurning();
    }
    DrawHpBar();
    return 1;
}

int _Ship::DrawShip(int left, int top, int set, int picture) {
    const ColourMap colours = PlayerColourTable(owner);
    const bool flipped = hullMirrored == 1;
    // The light warship of the first nation casts its hull's shadow too.
    if (fading != 1 && kind == KIND_LIGHTWARSHIP && nation == 0)
        DrawShadowed(set, picture, left, top, colours, flipped);
    else
        DrawOwnedFrame(set, picture, left, top, colours, flipped, fading == 1, fadeLevel);
    return 1;
}

int _Ship::DrawHpBar() {
    if (HpBarsShown() == 0 || maxHp <= 0) return 0;
    const int64_t width = FrameSizeOf(spriteSet).width;
    const int64_t left = screenX, top = screenY;
    if (!NearScreen(left, top)) return 0;
    const int l = static_cast<int>(left), t = static_cast<int>(top);
    DrawRectangleClip(l, t, static_cast<int>(left + width), t + BarHeight, BarOutline);
    if (hp <= 0) return 1;
    const int64_t shown = std::min<int64_t>(hp, maxHp);
    FillRectangleClip(l + 1, t + 1, static_cast<int>(left + 1 + shown * (width - 2) / maxHp), t + BarHeight - 1,
                      HpColour(hp, maxHp));
    return 1;
}

int _Ship::HitTestPoint(int px, int py) {
    const SetFrameSize size = FrameSizeOf(spriteSet);
    const int64_t left = screenX, top = screenY;
    return left < px && px < left + size.width && top < py && py < top + size.height ? 1 : 0;
}
