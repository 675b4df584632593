// How a flyer shows in the local view: bobbing over its footprint, its
// shadow 60 pixels below its cruising height, the picture in its owner's
// colours, the bar as wide as the picture, and the nuclear bomber's charge
// bar and mounted missile. Nothing here changes what the game computes.
#include <algorithm>
#include <cstdint>
#include <optional>

#include "kinds/flyers/flyers.h"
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

// Rises from 0 to 5 and returns without repeating either end, so stepping the index by one and
// wrapping from 9 to 0 never shifts the picture by more than a pixel.
constexpr int32_t BobTable[10] = {0, 1, 2, 3, 4, 5, 4, 3, 2, 1};
constexpr int32_t SecondPicture = 9;  // frames from a picture to its pair
constexpr int BoxInset = 4;
constexpr int GroupDigitFrame = 280;  // + the group number, in SPR_MOUSE
constexpr int ShadowDrop = 60;        // below the cruising position
constexpr int LandedShadowRise = 28;  // added again when landed
constexpr int BarHeight = 4;
constexpr int BarOutline = 1;
// The mounted missile's picture by the bomber's picture 0-17.
constexpr int32_t MissileFrames[18] = {0, 2, 4, 6, 8, 1, 3, 5, 7, 0, 2, 4, 6, 8, 1, 3, 5, 7};

// Far off every screen nothing is drawn, so positions from bad saved words
// never reach the blitters' arithmetic.
bool NearScreen(int64_t left, int64_t top) {
    // Coordinates stay 64-bit up to this test, so the casts to int that follow it in the drawing
    // helpers cannot lose bits.
    constexpr int64_t Margin = 4 * SpriteFrameSizeCap;
    return left > -Margin && top > -Margin && left < ScreenWidth + Margin && top < ScreenHeight + Margin;
}

// The clip rectangle includes its right and bottom edges, hence the minus one: a 10-wide picture
// at 90 ends on column 99 and still fits when right is 99.
bool InsideClip(int64_t left, int64_t top, int w, int h) {
    return left >= ClipRect.left && top >= ClipRect.top && left + w - 1 <= ClipRect.right &&
           top + h - 1 <= ClipRect.bottom;
}

// Bit 1 of the frame counter gives two ticks of each picture: 0 and 1 the first, 2 and 3 the
// second.
bool AlternateTick() { return (World.frame & 2u) != 0; }

// The tenth is taken first, in whole numbers: with maxHp 250 it is 25, so 176 and up gives 136, 76
// to 175 gives 50, and 75 or less gives 70.
int HpColour(int64_t hp, int64_t maxHp) {
    if (hp > 7 * (maxHp / 10)) return 136;
    if (hp > 3 * (maxHp / 10)) return 50;
    return 70;
}

int ChargeColour(int32_t charge) {
    if (charge > 1400) return 136;
    if (charge <= 600) return 70;
    return 50;
}

void DrawBox(int64_t x1, int64_t y1, int64_t x2, int64_t y2, int colour) {
    // Both corners must pass, since all four values are narrowed next.
    if (!NearScreen(x1, y1) || !NearScreen(x2, y2)) return;
    const int l = static_cast<int>(x1), t = static_cast<int>(y1), r = static_cast<int>(x2), b = static_cast<int>(y2);
    if (x1 >= 0 && y1 >= 0 && x2 < ScreenWidth && y2 < ScreenHeight)
        DrawRectangle(l, t, r, b, colour);
    else
        DrawRectangleClip(l, t, r, b, colour);
}

void DrawShadowFrame(int set, int frame, int64_t left, int64_t top, bool mirrored) {
    if (!NearScreen(left, top)) return;
    const std::optional<SpriteFrame> f = GetFrame(set, frame);
    // A set or frame that yields no picture is skipped without drawing anything.
    if (!f) return;
    const int x = static_cast<int>(left), y = static_cast<int>(top), w = f->width, h = f->height;
    const ColourMap shade{ShadeTable};
    if (InsideClip(left, top, w, h))
        mirrored ? DrawShadowMirror(x, y, w, h, f->bytes, shade) : DrawShadow(x, y, w, h, f->bytes, shade);
    else
        mirrored ? DrawShadowMirrorClip(x, y, w, h, f->bytes, shade) : DrawShadowClip(x, y, w, h, f->bytes, shade);
}

// A picture in an owner's colours, mirrored or not, translucent at a fade
// level or solid, clipped only where it crosses the clip rectangle.
void DrawOwnedFrame(int set, int frame, int64_t left, int64_t top, int owner, bool mirrored, bool fading,
                    int fadeLevel) {
    if (!NearScreen(left, top)) return;
    const std::optional<SpriteFrame> f = GetFrame(set, frame);
    if (!f) return;
    const ColourMap colours = PlayerColourTable(owner);
    const int x = static_cast<int>(left), y = static_cast<int>(top), w = f->width, h = f->height;
    const bool inside = InsideClip(left, top, w, h);
    // Fading takes precedence over the solid forms; mirroring and clipping are then chosen
    // independently.
    if (fading) {
        if (mirrored)
            inside ? DrawSpriteBlendLevelMirror(x, y, w, h, f->bytes, colours, fadeLevel)
                   : DrawSpriteBlendLevelMirrorClip(x, y, w, h, f->bytes, colours, fadeLevel);
        else
            inside ? DrawSpriteBlendLevel(x, y, w, h, f->bytes, colours, fadeLevel)
                   : DrawSpriteBlendLevelClip(x, y, w, h, f->bytes, colours, fadeLevel);
    } else if (mirrored) {
        inside ? DrawSpriteMirrorRemap(x, y, w, h, f->bytes, colours)
               : DrawSpriteMirrorRemapClip(x, y, w, h, f->bytes, colours);
    } else {
        inside ? DrawSpriteRemap(x, y, w, h, f->bytes, colours) : DrawSpriteRemapClip(x, y, w, h, f->bytes, colours);
    }
}

// An outline `width` wide from (left, top) and, when `filled`, the bar
// inside it to `length` pixels.
void DrawBar(int64_t left, int64_t top, int64_t width, int64_t length, int colour, bool filled) {
    // The right end is tested too, because left + width is also cast to int.
    if (!NearScreen(left, top) || !NearScreen(left + width, top)) return;
    const int l = static_cast<int>(left), t = static_cast<int>(top);
    DrawRectangleClip(l, t, static_cast<int>(left + width), t + BarHeight, BarOutline);
    // The fill starts one pixel inside the outline. A full length of width - 2 puts its right edge
    // at left + width - 1, just short of the outline's left + width.
    if (filled)
        FillRectangleClip(l + 1, t + 1, static_cast<int>(left + 1 + std::clamp<int64_t>(length, 0, width)),
                          t + BarHeight - 1, colour);
}

}  // namespace

// The double modulo keeps a negative index inside the table: -3 becomes 7, which gives 3 pixels.
int _Flyer::BobPixels() const { return BobTable[((bobIndex % 10) + 10) % 10]; }

int _Flyer::ShownFrame() const { return Saturate(int64_t{frame} + (AlternateTick() ? SecondPicture : 0)); }

// Centres the picture on the footprint: one 20 pixels wider starts 10 further left. Bob and
// altitude are already part of screenY, so whoever needs the resting height must subtract both, as
// Draw does for the shadow.
int _Flyer::CalcScreenPos() {
    const SetFrameSize size = FrameSizeOf(spriteSet);
    screenX = Saturate((int64_t{FootLeft()} - World.viewX) * CellPixels + offsetX + ViewPixelX -
                       (size.width - int64_t{CellPixels} * footW) / 2);
    screenY = Saturate((int64_t{FootTop()} - World.viewY) * CellPixels + offsetY + ViewPixelY -
                       (size.height - int64_t{CellPixels} * footH) / 2 + BobPixels() + altitude);
    return 1;
}

int _Flyer::Draw() {
    // Once drawn is 1, further calls do nothing until it is reset outside this method.
    if (visible == 0 || drawn == 1) return 0;
    drawn = 1;
    const SetFrameSize size = FrameSizeOf(spriteSet);
    const int64_t left = screenX, top = screenY;
    const int shown = ShownFrame();
    bool box = selected == 1;
    // While blink runs it overrides the selection box, and each draw uses up one count. From 10,
    // the counts 9 to 5 show the box and 4 to 0 hide it.
    if (blink > 0) {
        --blink;
        box = (blink / 5) % 2 == 1;
    }
    if (box)
        DrawBox(left + BoxInset, top + BoxInset, left + size.width - BoxInset, top + size.height - BoxInset,
                OwnerColour(owner));
    // Taking bob and altitude back out keeps the shadow still while the picture moves. With top
    // 200, bob 3 and altitude 0 it lies at 257, or at 285 when landed. bobIndex must not change
    // between CalcScreenPos and here, or the shadow would jitter.
    const int64_t shadowTop = top - BobPixels() - altitude + ShadowDrop + (landed == 1 ? LandedShadowRise : 0);
    // The shadow goes first so that the picture covers it where they overlap.
    DrawShadowFrame(spriteSet, shown, left, shadowTop, mirrored == 1);
    DrawOwnedFrame(spriteSet, shown, left, top, owner, mirrored == 1, fading == 1, fadeLevel);
    // Groups outside 1 to 10 count as none, which limits the digit frames to 281 through 290.
    const int group = World.selectedGroup >= 1 && World.selectedGroup <= 10 ? World.selectedGroup : 0;
    if (selected == 1 && group != 0 && NearScreen(left, top))
        if (const std::optional<SpriteFrame> digit = GetFrame(SPR_MOUSE, GroupDigitFrame + group))
            DrawSpriteClip(static_cast<int>(left + BoxInset), static_cast<int>(top + BoxInset), digit->width,
                           digit->height, digit->bytes);
    // Later calls paint over earlier ones, so the bars end up on top. The last two reach the
    // nuclear bomber's own versions, which add its missile and charge bar.
    DrawBurning();
    DrawOverlay();
    DrawHpBar();
    return 1;
}

// Tests the picture's whole rectangle, see-through pixels included, with the border excluded: at
// left 100 and width 10, columns 101 to 109 hit.
int _Flyer::HitTestPoint(int px, int py) {
    const SetFrameSize size = FrameSizeOf(spriteSet);
    const int64_t left = screenX, top = screenY;
    return left < px && px < left + size.width && top < py && py < top + size.height ? 1 : 0;
}

void _Flyer::DrawCommonBar() const {
    const int64_t width = FrameSizeOf(spriteSet).width;
    // Also guards the division below; without hit points only the outline is drawn.
    const bool filled = hp > 0 && maxHp > 0;
    // Capping hp at maxHp keeps the bar within its outline. With hp 50 of 200 and width 42, the
    // length is 50 * 40 / 200 = 10.
    const int64_t length = filled ? std::min(hp, maxHp) * (width - 2) / maxHp : 0;
    DrawBar(screenX, screenY, width, length, filled ? HpColour(hp, maxHp) : 0, filled);
}

int _Flyer::DrawHpBar() {
    if (HpBarsShown() == 0) return 0;
    DrawCommonBar();
    return 1;
}

// --- the nuclear bomber ----------------------------------------------------------------

int NuclearBomber::DrawHpBar() {
    if (HpBarsShown() == 0) return 0;
    DrawCommonBar();
    if (hp <= 0) return 1;
    const int64_t width = FrameSizeOf(spriteSet).width;
    // IdleThink counts one past full before it sets launchReady, so that value is allowed here;
    // negative charges show as empty.
    const int32_t shownCharge = std::clamp(charge, 0, NuclearChargeFull + 1);
    // Starting BarHeight lower makes this outline's top line coincide with the bottom line of the
    // bar above.
    DrawBar(screenX, int64_t{screenY} + BarHeight, width, shownCharge * (width - 2) / NuclearChargeFull,
            ChargeColour(charge), true);
    return 1;
}

void NuclearBomber::DrawOverlay() {
    // Set by IdleThink or MakeReady and cleared by Launch, so the missile vanishes from the bomber
    // once fired.
    if (launchReady != 1) return;
    // The lookup uses the stored frame, not the alternating one, and falls back to 0 outside the
    // table. Frame 5 gives 1, or 10 on alternate ticks.
    const int32_t m = frame >= 0 && frame < 18 ? MissileFrames[frame] : 0;
    const SetFrameSize bomber = FrameSizeOf(spriteSet);
    const SetFrameSize missile = FrameSizeOf(SPR_MISSILE1);
    // The missile is centred on the bomber: widths 100 and 60 put it 20 pixels in. Since screenY
    // already holds the bob, both move together, and they share mirroring and fade.
    DrawOwnedFrame(SPR_MISSILE1, m + (AlternateTick() ? SecondPicture : 0),
                   int64_t{screenX} + bomber.width / 2 - missile.width / 2,
                   int64_t{screenY} + bomber.height / 2 - missile.height / 2, owner, mirrored == 1, fading == 1,
                   fadeLevel);
}
