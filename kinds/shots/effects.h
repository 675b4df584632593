#pragma once
// Visual effects: short sprite animations at a map pixel (smoke, blood,
// trails, fires, explosions, sinking ships, the fire house's chimney, the
// move marker). They change nothing the game reads, except that a fire
// house keeps its chimney smoke's slot. The creation functions are declared
// with the factory (world/objects/char_factory.h).
#include <array>
#include <cstdint>

#include "kinds/pool_slot.h"

enum class EffectKind : uint8_t {
    Smoke,
    Blood,
    TankSmoke,
    TankGunExplode,
    BigFire,
    MediumFire,
    SmallFire,
    FireHouseSmoke,
    BigSmoke,
    SmallSmoke,
    WaterExplode,
    Explode1,
    Explode2,
    SmallExplode1,
    SmallExplode2,
    Sink,
    AirExplode,
    MoveMark,
};

// How an effect advances and when it ends.
enum class EffectRule : uint8_t {
    Sequence,        // one frame on, for frameCount frames
    Loop70,          // loops its frames for 70 advances
    SmokeLoop,       // loops for 70 + (x + y) mod 30 advances
    Chimney,         // loops while its fire house stands complete
    OffsetSequence,  // firstFrame + advances
    PairSequence,    // every second frame from base1, then from base2
    BlockSequence,   // a whole block of frames on
};

class _Effect {
  public:
    _Effect(int x, int y, EffectKind kind);
    virtual ~_Effect() = default;
    _Effect(const _Effect&) = delete;
    _Effect& operator=(const _Effect&) = delete;

    // Into the locked surface; nothing before the first step.
    virtual void Draw();
    // One logic frame; 0 when the effect is over.
    virtual int Step();

    EffectKind kind;
    int32_t x;  // map pixel of the picture's centre
    int32_t y;
    int32_t cellsW;  // the picture in frames, laid out as a block
    int32_t cellsH;
    int32_t spriteSet;
    int32_t firstFrame;
    int32_t frame;
    int32_t ticksPerFrame;
    int32_t tickCount = 0;
    int32_t stepCount = 0;
    int32_t frameCount;
    int32_t translucent;
    int32_t visible = 0;
    int32_t buildingId = 0;  // the chimney's fire house

  protected:
    // The picture's top-left corner on the screen.
    int Left() const;
    int Top() const;

  private:
    bool Ended() const;
    int32_t NextFrame() const;
    EffectRule rule_;
    int32_t base1_;
    int32_t base2_;
};

constexpr int EffectSlotCount = 50;  // slot 0 is never used

// The effect classes add behaviour but no words, so a slot holds the base.
using EffectSlot = PoolSlot<_Effect, sizeof(_Effect)>;

struct EffectPoolRecord {
    std::array<EffectSlot, EffectSlotCount> effect;
    std::array<int32_t, EffectSlotCount> used{};
    // The move marker, outside the slots; this machine's alone.
    EffectSlot moveMark;
};
extern EffectPoolRecord EffectPool;

// The first free slot 1-49, 0 when all are taken.
int FindFreeEffect();
// Destroys the effect of a slot 0-49; a slot outside the pool or holding
// nothing is reported first.
void DeleteEffect(int slot);
// The marker and every effect destroyed, at the end of a game.
void DeleteAllEffects();

// The frame's parts: the draw phase draws every effect in slot order; the
// presentation phase steps and draws the move marker.
void DrawEffects();
void StepMoveMark();
void DrawMoveMark();
