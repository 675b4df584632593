// The visual effects: each kind's picture and timing, an effect's steps and drawing, the pool, and the move marker.
#include <array>

#include "kinds/shots/effects.h"
#include "os/message_box.h"
#include "platform/display.h"
#include "platform/sprite_blit.h"
#include "platform/sprite_set.h"
#include "world/objects/char_factory.h"
#include "world/objects/char_table.h"
#include "world/record/map_size.h"
#include "world/record/screen_layout.h"
#include "world/record/world.h"

// Plays each effect as a timed sprite animation driven by one row of numbers. The constructor
// copies the row; Step then asks Ended first, counts ticks, and on a full count takes NextFrame
// and raises stepCount, which both of them read. Draw shows what Step left, and nothing until the
// first Step has set visible. A Step result of 0 makes StepEffects free the slot. The move marker
// lives outside the slots, with its own step and draw, switched by World.moveMarkActive.
EffectPoolRecord EffectPool;

namespace {

// The numbers of one kind: picture, timing and how it advances.
struct EffectStats {
    int32_t spriteSet;
    int32_t cellsW;
    int32_t cellsH;
    int32_t frame;       // the first frame shown
    int32_t firstFrame;  // of a loop, or where an offset sequence counts from
    int32_t ticksPerFrame;
    // Sequences end after frameCount - 1 advances; the looping rules use it as the length of one
    // round instead.
    int32_t frameCount;
    EffectRule rule;
    int32_t translucent;
    int32_t base1;  // a pair sequence's two runs
    int32_t base2;
};

using R = EffectRule;
// In EffectKind order.
constexpr std::array<EffectStats, 18> Kinds{{
    {SPR_MOUSE, 1, 1, 200, 0, 2, 8, R::Sequence, 0, 0, 0},              // Smoke
    {SPR_MOUSE, 1, 1, 125, 0, 2, 3, R::Sequence, 1, 0, 0},              // Blood
    {SPR_MOUSE, 1, 1, 180, 0, 2, 3, R::Sequence, 0, 0, 0},              // TankSmoke
    {SPR_MOUSE, 1, 1, 100, 0, 4, 4, R::Sequence, 0, 0, 0},              // TankGunExplode
    {SPR_MOUSE, 1, 1, 149, 149, 3, 8, R::Loop70, 1, 0, 0},              // BigFire
    {SPR_MOUSE, 1, 1, 169, 169, 3, 8, R::Loop70, 1, 0, 0},              // MediumFire
    {SPR_MOUSE, 1, 1, 189, 189, 3, 8, R::Loop70, 1, 0, 0},              // SmallFire
    {SPR_MOUSE, 1, 2, 0, 0, 3, 8, R::Chimney, 1, 0, 0},                 // FireHouseSmoke
    {SPR_MOUSE, 1, 1, 140, 140, 3, 8, R::SmokeLoop, 1, 0, 0},           // BigSmoke
    {SPR_MOUSE, 1, 1, 160, 160, 3, 8, R::SmokeLoop, 1, 0, 0},           // SmallSmoke
    {SPR_MOUSE, 1, 1, 0, 40, 2, 8, R::OffsetSequence, 0, 0, 0},         // WaterExplode
    {SPR_EXP, 2, 2, 0, 0, 2, 16, R::PairSequence, 1, 0, 40},            // Explode1
    {SPR_EXP, 2, 2, 160, 160, 2, 13, R::PairSequence, 1, 160, 200},     // Explode2
    {SPR_EXP, 1, 1, 206, 206, 2, 13, R::OffsetSequence, 1, 0, 0},       // SmallExplode1
    {SPR_EXP, 1, 1, 226, 226, 2, 13, R::OffsetSequence, 1, 0, 0},       // SmallExplode2
    {SPR_DEFAULT1, 2, 2, 180, 0, 4, 16, R::PairSequence, 0, 180, 220},  // Sink
    {SPR_EXP, 2, 2, 0, 0, 2, 16, R::PairSequence, 1, 80, 120},          // AirExplode
    {SPR_MOUSE, 2, 2, 230, 0, 2, 5, R::BlockSequence, 1, 0, 0},         // MoveMark
}};

// The frame size of a set, from its header; 0 for a set not loaded.
int SetFrameWidth(int set) {
    return set >= 0 && set < SpriteSetCount && !SpriteSets[set].data.empty() ? SpriteSets[set].header.width : 0;
}
int SetFrameHeight(int set) {
    return set >= 0 && set < SpriteSetCount && !SpriteSets[set].data.empty() ? SpriteSets[set].header.height : 0;
}

// A frame drawn whole when its rectangle lies inside the clip rectangle, else
// clipped.
void DrawFrame(int set, int frame, int left, int top, bool translucent) {
    const auto f = GetFrame(set, frame);
    if (!f) return;
    const bool inside = left >= ClipRect.left && left + f->width < ClipRect.right && top >= ClipRect.top &&
                        top + f->height < ClipRect.bottom;
    if (translucent) {
        inside ? DrawSpriteBlend(left, top, f->width, f->height, f->bytes)
               : DrawSpriteBlendClip(left, top, f->width, f->height, f->bytes);
    } else {
        inside ? DrawSprite(left, top, f->width, f->height, f->bytes)
               : DrawSpriteClip(left, top, f->width, f->height, f->bytes);
    }
}

int32_t Mod(int32_t value, int32_t divisor) {
    // The % operator keeps the sign of the value: -1 % 30 is -1, which becomes 29, so map pixels
    // below 0 still give a loop length in range.
    const int32_t r = value % divisor;
    return r < 0 ? r + divisor : r;
}

}  // namespace

_Effect::_Effect(int atX, int atY, EffectKind effectKind) : kind(effectKind), x(atX), y(atY) {
    // The kind is the row index, unchecked, so a new kind needs its row at the same position in
    // Kinds.
    const EffectStats& s = Kinds[static_cast<size_t>(effectKind)];
    cellsW = s.cellsW;
    cellsH = s.cellsH;
    spriteSet = s.spriteSet;
    firstFrame = s.firstFrame;
    frame = s.frame;
    ticksPerFrame = s.ticksPerFrame;
    frameCount = s.frameCount;
    translucent = s.translucent;
    rule_ = s.rule;
    base1_ = s.base1;
    base2_ = s.base2;
}

int _Effect::Left() const {
    // x is the centre, so half the whole block comes off first: two frames of 32 pixels start 32
    // left of x. The view is counted in cells, hence the factor.
    return x - (cellsW * SetFrameWidth(spriteSet)) / 2 - World.viewX * CellPixels + ViewPixelX;
}

int _Effect::Top() const {
    return y - (cellsH * SetFrameHeight(spriteSet)) / 2 - World.viewY * CellPixels + ViewPixelY;
}

void _Effect::Draw() {
    if (visible == 0) return;
    const int fw = SetFrameWidth(spriteSet), fh = SetFrameHeight(spriteSet);
    // A set that is not loaded has width 0, and the division below would fail on it.
    if (fw <= 0 || fh <= 0) return;
    const int perRow = 640 / fw;  // frames in one row of the set's sheet
    const int left = Left(), top = Top();
    // With 20 frames to a sheet row, a 2 x 2 picture at frame 180 is made of 180, 181, 200 and
    // 201.
    for (int r = 0; r < cellsH; ++r)
        for (int c = 0; c < cellsW; ++c)
            DrawFrame(spriteSet, frame + r * perRow + c, left + c * fw, top + r * fh, translucent != 0);
}

bool _Effect::Ended() const {
    // Equality is enough because Step asks before each advance and raises stepCount by one. With x
    // + y = 95 a SmokeLoop ends at 5 + 70 = 75 advances; the chimney ignores the count and watches
    // its house instead.
    const int32_t s = stepCount;
    switch (rule_) {
        case R::Loop70: return s == 70;
        case R::SmokeLoop: return s == Mod(x + y, 30) + 70;
        case R::Chimney: {
            const _Char* house = CharAt(buildingId);
            return house == nullptr || house->buildPercent != 100;
        }
        default: return s == frameCount - 1;
    }
}

int32_t _Effect::NextFrame() const {
    // stepCount still holds the advances before this one, so the first gets s = 0: a loop shows
    // firstFrame again, and WaterExplode goes from 0 to 40. For Explode1, s = 9 gives 18 and s =
    // 10 gives 40.
    const int32_t s = stepCount;
    switch (rule_) {
        case R::Sequence: return frame + 1;
        case R::Loop70:
        case R::SmokeLoop:
        case R::Chimney: return firstFrame + Mod(s, frameCount);
        case R::OffsetSequence: return firstFrame + s;
        case R::PairSequence: return s <= 9 ? base1_ + 2 * s : base2_ + 2 * (s % 10);
        case R::BlockSequence: return frame + cellsW;
    }
    return frame;
}

int _Effect::Step() {
    // Asked before the tick, so the final frame is still shown for one step. Smoke, 8 frames at 2
    // ticks, returns 1 for 14 steps and 0 on the 15th.
    if (Ended()) return 0;
    ++tickCount;
    visible = 1;
    if (tickCount >= ticksPerFrame) {
        tickCount = 0;
        frame = NextFrame();
        ++stepCount;
    }
    return 1;
}

// --- the pool -----------------------------------------------------------------

int FindFreeEffect() {
    for (int slot = 1; slot < EffectSlotCount; ++slot)
        if (EffectPool.used[slot] == 0) return slot;
    return 0;
}

void DeleteEffect(int slot) {
    const bool inPool = slot >= 0 && slot < EffectSlotCount;
    // An empty slot inside the pool is reported but still has its used word cleared, so
    // StepEffects does not meet it again next frame.
    if (!inPool || !EffectPool.effect[slot]) os::MessageBox("876523", "!@#45");
    if (!inPool) return;
    EffectPool.effect[slot].reset();
    EffectPool.used[slot] = 0;
}

void DeleteAllEffects() {
    EffectPool.moveMark.reset();
    World.moveMarkActive = 0;
    for (int slot = 0; slot < EffectSlotCount; ++slot) {
        EffectPool.effect[slot].reset();
        EffectPool.used[slot] = 0;
    }
}

// Slot 0 answers 0, so the 0 of a failed creation can be passed in as it is.
int IsEffectSlotUsed(int slot) { return slot >= 1 && slot < EffectSlotCount && EffectPool.used[slot] != 0; }

void StepEffects() {
    for (int slot = 1; slot < EffectSlotCount; ++slot) {
        if (EffectPool.used[slot] == 0) continue;
        _Effect* effect = EffectPool.effect[slot].get();
        if (effect == nullptr || effect->Step() == 0) DeleteEffect(slot);
    }
}

void DrawEffects() {
    for (int slot = 1; slot < EffectSlotCount; ++slot)
        if (EffectPool.used[slot] != 0 && EffectPool.effect[slot]) EffectPool.effect[slot]->Draw();
}

void StepMoveMark() {
    if (World.moveMarkActive == 0 || !EffectPool.moveMark) return;
    // The object and the flag are dropped together; at 5 frames of 2 ticks this happens on the
    // ninth step.
    if (EffectPool.moveMark->Step() == 0) {
        EffectPool.moveMark.reset();
        World.moveMarkActive = 0;
    }
}

void DrawMoveMark() {
    if (World.moveMarkActive != 0 && EffectPool.moveMark) EffectPool.moveMark->Draw();
}
