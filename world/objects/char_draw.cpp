// How an object shows in the local view: where its picture stands, the
// picture in its owner's colours, its box and group digit, the hit flash,
// the fire over a damaged object and the hit-point bar; what the pointer
// and the selection box hit. All of it is this machine's picture: nothing
// here changes what the game computes.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>

#include "platform/device_context.h"
#include "platform/display.h"
#include "platform/draw.h"
#include "platform/sprite_blit.h"
#include "platform/sprite_set.h"
#include "world/map/fog.h"
#include "world/map/map_layers.h"
#include "world/objects/build.h"
#include "world/objects/char.h"
#include "world/objects/char_draw.h"
#include "world/objects/char_table.h"
#include "world/record/alliance.h"
#include "world/record/saturate.h"
#include "world/record/screen_layout.h"
#include "world/record/world.h"

namespace {

constexpr int BoxInset = 4;
constexpr int GroupDigitFrame = 280;  // + the group number, in SPR_MOUSE
constexpr int HitFlashFrame = 100;    // + the flash frame, in SPR_DEFAULT1
constexpr int32_t HitFlashEnd = 16;
constexpr int FireFrame = 130;  // + 0-7, in SPR_FIRE
constexpr int FireRise = 20;    // the fire stands this far above the middle
constexpr int EffectSide = 32;  // fire and flash pictures
constexpr int BarHeight = 4;
constexpr int BarOutline = 1;
constexpr int TempleLightFrame = 69;  // + 0-3, and the second light 5 frames on
constexpr int TempleSecondLight = 74;

// The bar's colour: plenty, half or little left.
int HpColour(int64_t hp, int64_t maxHp) {
    if (hp > 7 * (maxHp / 10)) return 136;
    if (hp > 3 * (maxHp / 10)) return 50;
    return 70;
}

bool InsideClip(int64_t left, int64_t top, int w, int h) {
    return left >= ClipRect.left && top >= ClipRect.top && left + w - 1 <= ClipRect.right &&
           top + h - 1 <= ClipRect.bottom;
}

bool InsideScreen(int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
    return x1 >= 0 && y1 >= 0 && x2 < ScreenWidth && y2 < ScreenHeight;
}

// Far off every screen a picture is not drawn at all, so positions from bad
// saved words never reach the blitters' arithmetic.
bool NearScreen(int64_t left, int64_t top) {
    constexpr int64_t Margin = 4 * SpriteFrameSizeCap;
    return left > -Margin && top > -Margin && left < ScreenWidth + Margin && top < ScreenHeight + Margin;
}

// Whether the inclusive box lies inside the clip rectangle on the locked
// surface.
bool InsideLockedClip(int64_t left, int64_t top, int64_t right, int64_t bottom) {
    if (SurfaceLocked != 1 || ScreenBits == nullptr) return false;
    return left >= std::max(ClipRect.left, 0) && top >= std::max(ClipRect.top, 0) &&
           right <= std::min(ClipRect.right, LockedSurfaceWidth() - 1) &&
           bottom <= std::min(ClipRect.bottom, ScreenLockHeight - 1);
}

// n pixels of one colour, sixteen at a time: a bar's rows are too short for
// a call to memset to pay.
void FillRow(uint8_t* at, int64_t n, uint8_t colour) {
    constexpr int64_t Block = 16;
    if (n < Block) {
        std::memset(at, colour, static_cast<size_t>(n));
        return;
    }
    std::array<uint8_t, Block> block;
    block.fill(colour);
    for (int64_t i = 0; i + Block < n; i += Block) std::memcpy(at + i, block.data(), Block);
    std::memcpy(at + n - Block, block.data(), Block);  // the last ones, over those before
}

// The hit-point bar: an outline from (left, top) to (right, top + BarHeight)
// with `filled` pixels of `colour` inside from its left edge. While Ctrl is
// held every object in view draws one, so a bar wholly inside the clip is
// written straight into its rows; the rectangle calls draw the same pixels
// and cut the others.
void DrawBar(int64_t left, int64_t top, int64_t right, int64_t filled, int colour) {
    const int64_t bottom = top + BarHeight;
    if (right - left >= 2 && filled >= 1 && filled <= right - left - 1 && InsideLockedClip(left, top, right, bottom)) {
        const int64_t width = right - left + 1;
        uint8_t* row = ScreenBits + top * ScreenPitch + left;
        FillRow(row, width, BarOutline);
        for (int64_t y = top + 1; y < bottom; ++y) {
            row += ScreenPitch;
            row[0] = BarOutline;
            FillRow(row + 1, filled, static_cast<uint8_t>(colour));
            row[width - 1] = BarOutline;
        }
        FillRow(row + ScreenPitch, width, BarOutline);
        return;
    }
    const int l = static_cast<int>(left), t = static_cast<int>(top);
    DrawRectangleClip(l, t, static_cast<int>(right), static_cast<int>(bottom), BarOutline);
    FillRectangleClip(l + 1, t + 1, static_cast<int>(left + filled), static_cast<int>(bottom - 1), colour);
}

// A box in the owner's colour: whole when it lies on the screen, else cut
// to the clip rectangle.
void DrawBox(int64_t x1, int64_t y1, int64_t x2, int64_t y2, int colour) {
    if (!NearScreen(x1, y1) || !NearScreen(x2, y2)) return;
    const int l = static_cast<int>(x1), t = static_cast<int>(y1), r = static_cast<int>(x2), b = static_cast<int>(y2);
    if (InsideScreen(x1, y1, x2, y2))
        DrawRectangle(l, t, r, b, colour);
    else
        DrawRectangleClip(l, t, r, b, colour);
}

// A frame of a set at a point, whole or clipped as it lies, plain.
void DrawFrameClip(int set, int frame, int64_t left, int64_t top) {
    if (!NearScreen(left, top)) return;
    if (const std::optional<SpriteFrame> f = GetFrame(set, frame))
        DrawSpriteClip(static_cast<int>(left), static_cast<int>(top), *f);
}

void DrawBlendClip(int set, int frame, int64_t left, int64_t top) {
    if (!NearScreen(left, top)) return;
    if (const std::optional<SpriteFrame> f = GetFrame(set, frame))
        DrawSpriteBlendClip(static_cast<int>(left), static_cast<int>(top), *f);
}

// While it blinks as a picked target the box shows on every other run of 5
// ticks; otherwise while the object is selected.
bool BoxShown(int32_t blink, int32_t selected) { return blink > 0 ? (blink / 5) % 2 == 1 : selected == 1; }

int SelectedGroup() { return World.selectedGroup >= 1 && World.selectedGroup <= 10 ? World.selectedGroup : 0; }

}  // namespace

// The fast blitters when the picture lies wholly in the clip.
void DrawOwnedFrame(int set, int frame, int64_t left, int64_t top, ColourMap colours, bool mirrored, bool fading,
                    int fadeLevel) {
    if (!NearScreen(left, top)) return;
    const std::optional<SpriteFrame> f = GetFrame(set, frame);
    if (!f) return;
    const int x = static_cast<int>(left), y = static_cast<int>(top);
    const bool inside = InsideClip(left, top, f->width, f->height);
    if (fading) {
        if (mirrored)
            inside ? DrawSpriteBlendLevelMirror(x, y, *f, colours, fadeLevel)
                   : DrawSpriteBlendLevelMirrorClip(x, y, *f, colours, fadeLevel);
        else
            inside ? DrawSpriteBlendLevel(x, y, *f, colours, fadeLevel)
                   : DrawSpriteBlendLevelClip(x, y, *f, colours, fadeLevel);
    } else if (mirrored) {
        inside ? DrawSpriteMirrorRemap(x, y, *f, colours) : DrawSpriteMirrorRemapClip(x, y, *f, colours);
    } else {
        inside ? DrawSpriteRemap(x, y, *f, colours) : DrawSpriteRemapClip(x, y, *f, colours);
    }
}

// --- the picture ----------------------------------------------------------------

int _Char::CalcScreenPos() {
    const SetFrameSize size = FrameSizeOf(spriteSet);
    screenX = Saturate((int64_t{x} - World.viewX) * CellPixels + offsetX + ViewPixelX - (size.width - CellPixels) / 2);
    screenY = Saturate((int64_t{y} - World.viewY) * CellPixels + offsetY + ViewPixelY - (size.height - CellPixels) / 2);
    return 1;
}

int _Char::Draw() {
    if (visible == 0) return 0;
    const SetFrameSize size = FrameSizeOf(spriteSet);
    const int64_t left = screenX, top = screenY;
    if (BoxShown(blink, selected))
        DrawBox(left + BoxInset, top + BoxInset, left + size.width - BoxInset, top + size.height - BoxInset,
                OwnerColour(owner));
    DrawOwnedFrame(spriteSet, frame, left, top, PlayerColourTable(owner), mirrored == 1, fading == 1, fadeLevel);
    if (selected == 1 && SelectedGroup() != 0)
        DrawFrameClip(SPR_MOUSE, GroupDigitFrame + SelectedGroup(), left + BoxInset, top + BoxInset);
    DrawHitFlash();
    DrawHpBar();
    return 1;
}

int _Char::DrawBurning() {
    if (visible == 0 || !HasFlag(CF_BURNS) || hp >= maxHp / 2) return 0;
    const SetFrameSize size = FrameSizeOf(spriteSet);
    const uint32_t fireStep = (static_cast<uint32_t>(id) + World.frame / 2) % 8;
    DrawBlendClip(SPR_FIRE, FireFrame + static_cast<int>(fireStep), int64_t{screenX} + (size.width - EffectSide) / 2,
                  int64_t{screenY} + (size.height - EffectSide) / 2 - FireRise);
    return 1;
}

void _Char::StartHitFlash() {
    if (!HasFlag(CF_ORGANIC) || flashOn == 1) return;
    flashOn = 1;
    flashFrame = 0;
}

// The flash ends here rather than in the tick: its frames are this machine's
// picture alone.
int _Char::DrawHitFlash() {
    if (visible == 0 || flashOn != 1) return 0;
    if (flashFrame >= HitFlashEnd || flashFrame < 0) {
        flashFrame = 0;
        flashOn = 0;
        return 0;
    }
    const SetFrameSize size = FrameSizeOf(spriteSet);
    DrawFrameClip(SPR_DEFAULT1, HitFlashFrame + flashFrame, int64_t{screenX} + (size.width - EffectSide) / 2,
                  int64_t{screenY} + (size.height - EffectSide) / 2);
    return 1;
}

int _Char::DrawHpBar() {
    if (hp <= 0 || HpBarsShown() == 0 || maxHp <= 0) return 0;
    const int64_t width = int64_t{FrameSizeOf(spriteSet).width} * footW;
    const int64_t left = screenX, top = screenY;
    if (!NearScreen(left, top) || !NearScreen(left + width, top)) return 0;
    const int64_t shown = std::min<int64_t>(hp, maxHp);
    DrawBar(left, top, left + width, 1 + shown * (width - 2) / maxHp, HpColour(hp, maxHp));
    return 1;
}

// --- what the pointer and the box hit -------------------------------------------

int _Char::HitTestPoint(int px, int py) {
    const SetFrameSize size = FrameSizeOf(spriteSet);
    const int64_t left = screenX, top = screenY;
    return left < px && px < left + int64_t{size.width} * footW && top < py && py < top + int64_t{size.height} * footH;
}

int _Char::HitTestRect(int x1, int y1, int x2, int y2) {
    const SetFrameSize size = FrameSizeOf(spriteSet);
    const int64_t left = int64_t{screenX} + int64_t{World.viewX} * CellPixels - ViewPixelX;
    const int64_t top = int64_t{screenY} + int64_t{World.viewY} * CellPixels - ViewPixelY;
    const int64_t right = left + size.width - 1, bottom = top + size.height - 1;
    const auto inside = [&](int64_t px, int64_t py) { return x1 <= px && px <= x2 && y1 <= py && py <= y2; };
    return inside(left, top) || inside(right, top) || inside(left, bottom) || inside(right, bottom);
}

// --- buildings ---------------------------------------------------------------------

int _Build::Draw() {
    if (drawn == 1) return 0;
    drawn = 1;
    // Saved words can hold any footprint; one the saved cells could not hold
    // is not walked.
    if (footW < 1 || footH < 1 || footW * footH > BuildSavedCells) return 0;
    const int16_t* fog = LocalFogLayer();
    const ColourMap colours = PlayerColourTable(owner);
    for (int i = 0; i < footH; ++i)
        for (int j = 0; j < footW; ++j) {
            const int cx = FootLeft() + j, cy = FootTop() + i;
            if (!IsCellInView(cx, cy) || fog == nullptr || fog[CellIndex(cx, cy)] == FogUnexplored) continue;
            DrawOwnedFrame(spriteSet, frame + j + 20 * i, (int64_t{cx} - World.viewX) * CellPixels + ViewPixelX,
                           (int64_t{cy} - World.viewY) * CellPixels + ViewPixelY, colours, false, false, 0);
        }
    const int64_t left = screenX, top = screenY;
    if (BoxShown(blink, selected))
        DrawBox(left, top, left + CellPixels * footW, top + CellPixels * footH, OwnerColour(owner));
    if (selected == 1 && SelectedGroup() != 0)
        DrawFrameClip(SPR_MOUSE, GroupDigitFrame + SelectedGroup(), left + BoxInset, top + BoxInset);
    if (kind == KIND_TEMPLE && nation == 0 && buildPercent == 100 && hp >= maxHp / 2) {
        const int light = static_cast<int>((World.frame / 3) % 4);
        DrawBlendClip(SPR_MOUSE, TempleLightFrame + light, left, top + 15);
        DrawBlendClip(SPR_MOUSE, TempleSecondLight + light, left + 54, top + 48);
    }
    DrawExtra();
    DrawHpBar();
    return 0;
}

// --- the debug overlay ---------------------------------------------------------------

void _Char::DrawDebugInfo(SurfaceDC& dc) {
    if (selected != 1 || !dc.Valid()) return;
    dc.SelectFont(GameFont::Normal13);
    dc.SetTextColor(os::Rgb(255, 255, 255));
    char text[160];
    std::snprintf(text, sizeof text, "Action:%d WorkStep:%d Kind:%d pnumber:%d", action, step, kind, owner);
    dc.TextOut(ViewPixelX, 30, text);
    std::snprintf(text, sizeof text, "DX:%d DY:%d", goalX, goalY);
    dc.TextOut(ViewPixelX, 50, text);
    for (int other = 1; other < CharCapacity; ++other) {
        const _Char* o = CharAt(other);
        if (o == nullptr || IsAllied(World.localPlayer, o->owner) || o->kind == KIND_MINE || o->kind == KIND_TREASURE)
            continue;
        std::snprintf(text, sizeof text, "SurviverID:%d Pnumber%d Kind:%d Action:%d Step%d X:%d Y:%d", other, o->owner,
                      o->kind, o->action, o->step, o->x, o->y);
        dc.TextOut(ViewPixelX, 70, text);
        break;
    }
}
