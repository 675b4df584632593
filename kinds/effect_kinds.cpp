// The creation functions of the effects: a free slot first (none, nothing
// made and no sound), then the sound, then the effect.
#include <memory>
#include <new>
#include <string>

#include "kinds/effects.h"
#include "platform/display.h"
#include "platform/sound.h"
#include "platform/sprite_blit.h"
#include "platform/sprite_set.h"
#include "world/objects/char_factory.h"
#include "world/record/map_size.h"
#include "world/record/random.h"
#include "world/record/world.h"

namespace {

// The air explosion adds a flash round its picture for its first advances.
class AirExplodeEffect final : public _Effect {
  public:
    AirExplodeEffect(int atX, int atY) : _Effect(atX, atY, EffectKind::AirExplode) {}
    void Draw() override {
        _Effect::Draw();
        // The flash lasts while stepCount is 0 to 3. Each advance moves three frames along the
        // sheet and each row of tiles lies 20 frames further on, so stepCount 1, r 1, c 2 reads
        // frame 240 + 3 + 2 + 20 = 265.
        if (visible == 0 || stepCount >= 4) return;
        const int left = Left(), top = Top();
        // Nine tiles, 32 pixels apart, start 32 pixels up and left of the picture, which puts the
        // middle tile on the picture's own corner. A frame that GetFrame does not return is
        // skipped and the others are still drawn.
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                if (const auto f = GetFrame(SPR_EXP, 240 + 3 * stepCount + c + 20 * r))
                    DrawSpriteBlendClip(left - 32 + 32 * c, top - 32 + 32 * r, f->width, f->height, f->bytes);
    }
};

// The nothrow form turns a failed allocation into an empty pointer, which Spawn tests and reports
// instead of an exception leaving the creation functions.
std::unique_ptr<_Effect> Make(EffectKind kind, int x, int y) {
    if (kind == EffectKind::AirExplode) return std::unique_ptr<_Effect>(new (std::nothrow) AirExplodeEffect(x, y));
    return std::unique_ptr<_Effect>(new (std::nothrow) _Effect(x, y, kind));
}

// The slot taken, or 0.
int Spawn(EffectKind kind, int x, int y, int32_t sound, const char* name) {
    // Slot 0 means that none is free, so it can double as the failure result.
    const int slot = FindFreeEffect();
    if (slot == 0) return 0;
    // The sound is placed in cells, while the effect itself keeps pixels.
    if (sound != 0) PlayEffect(sound, SoundVolume, x / CellPixels, y / CellPixels);
    std::unique_ptr<_Effect> effect = Make(kind, x, y);
    // On failure the slot has not been marked used yet, so it stays free for the next effect.
    if (!effect) {
        ErrorBox(nullptr, (std::string("0000: ") + name + "()").c_str());
        return 0;
    }
    // The pool takes over ownership here; the used mark follows once the slot really holds an
    // effect.
    EffectPool.effect[slot] = std::move(effect);
    EffectPool.used[slot] = 1;
    return slot;
}

int Made(int slot) { return slot != 0 ? 1 : 0; }

// Exactly 1 asks for the sound; another value gives 0, which Spawn takes as silence.
int32_t SoundIf(int withSound, int32_t event) { return withSound == 1 ? event : 0; }

}  // namespace

int SetSmoke(int x, int y) { return Made(Spawn(EffectKind::Smoke, x, y, 0, "SetSmoke")); }
int SetBlood(int x, int y) { return Made(Spawn(EffectKind::Blood, x, y, 0, "SetBlood")); }
int SetTankSmoke(int x, int y) { return Made(Spawn(EffectKind::TankSmoke, x, y, 0, "SetTankSmoke")); }
int SetTankGunExplode(int x, int y) { return Made(Spawn(EffectKind::TankGunExplode, x, y, 0, "SetTankGunExplode")); }
int SetBigFire(int x, int y) { return Made(Spawn(EffectKind::BigFire, x, y, 0, "SetBigFire")); }
int SetMediumFire(int x, int y) { return Made(Spawn(EffectKind::MediumFire, x, y, 0, "SetMediumFire")); }
int SetSmallFire(int x, int y) { return Made(Spawn(EffectKind::SmallFire, x, y, 0, "SetSmallFire")); }
int SetBigSmoke(int x, int y) { return Made(Spawn(EffectKind::BigSmoke, x, y, 0, "SetBigSmoke")); }
int SetSmallSmoke(int x, int y) { return Made(Spawn(EffectKind::SmallSmoke, x, y, 0, "SetSmallSmoke")); }

// Unlike its neighbours this returns the slot itself, not 1. The building's id is written after
// Spawn, and slot 0 must not be dereferenced.
int SetFireHouseSmoke(int x, int y, int buildingId) {
    const int slot = Spawn(EffectKind::FireHouseSmoke, x, y, 0, "SetFireHouseSmoke");
    if (slot != 0) EffectPool.effect[slot]->buildingId = buildingId;
    return slot;
}

int SetWaterExplode(int x, int y, int withSound) {
    return Made(Spawn(EffectKind::WaterExplode, x, y, SoundIf(withSound, EF_EXPLODE), "SetWaterExplode"));
}

// Every machine draws the same frame number, so all explosions of a frame
// are of one variant.
int SetExplode(int x, int y, int withSound) {
    const EffectKind kind = FrameRandom % 2 == 0 ? EffectKind::Explode1 : EffectKind::Explode2;
    return Made(Spawn(kind, x, y, SoundIf(withSound, EF_EXPLODE), "SetExplode"));
}

// An even FrameRandom such as 42 picks the first variant, 43 the second; both share one sound
// event.
int SetSmallExplode(int x, int y, int withSound) {
    const EffectKind kind = FrameRandom % 2 == 0 ? EffectKind::SmallExplode1 : EffectKind::SmallExplode2;
    return Made(Spawn(kind, x, y, SoundIf(withSound, EF_EXPLODE), "SetSmallExplode"));
}

int SetSink(int x, int y, int withSound) {
    return Made(Spawn(EffectKind::Sink, x, y, SoundIf(withSound, EF_SINK), "SetSink"));
}

int SetAirExplode(int x, int y) { return Made(Spawn(EffectKind::AirExplode, x, y, EF_EXPLODE, "SetAirExplode")); }

// The move mark lives outside the numbered slots and there is a single one, so a new mark replaces
// the old, which is released first.
int SetMoveMark(int x, int y) {
    EffectPool.moveMark.reset();
    EffectPool.moveMark.reset(new (std::nothrow) _Effect(x, y, EffectKind::MoveMark));
    if (!EffectPool.moveMark) {
        ErrorBox(nullptr, "0000: SetMoveMark()");
        return 0;
    }
    World.moveMarkActive = 1;
    return 1;
}
