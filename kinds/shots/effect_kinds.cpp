// The creation functions of the effects: a free slot first (none, nothing
// made and no sound), then the sound, then the effect, built in its slot.
#include "kinds/shots/effects.h"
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
        if (visible == 0 || stepCount >= 4) return;
        const int left = Left(), top = Top();
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                if (const auto f = GetFrame(SPR_EXP, 240 + 3 * stepCount + c + 20 * r))
                    DrawSpriteBlendClip(left - 32 + 32 * c, top - 32 + 32 * r, f->width, f->height, f->bytes);
    }
};

static_assert(EffectSlot::fits<AirExplodeEffect>);

void Make(EffectSlot& slot, EffectKind kind, int x, int y) {
    if (kind == EffectKind::AirExplode)
        slot.emplace<AirExplodeEffect>(x, y);
    else
        slot.emplace<_Effect>(x, y, kind);
}

// The slot taken, or 0. A free slot has its room, so taking one cannot fail.
int Spawn(EffectKind kind, int x, int y, int32_t sound = 0) {
    const int slot = FindFreeEffect();
    if (slot == 0) return 0;
    if (sound != 0) PlayEffect(sound, SoundVolume, x / CellPixels, y / CellPixels);
    Make(EffectPool.effect[slot], kind, x, y);
    EffectPool.used[slot] = 1;
    return slot;
}

int Made(int slot) { return slot != 0 ? 1 : 0; }

int32_t SoundIf(int withSound, int32_t event) { return withSound == 1 ? event : 0; }

}  // namespace

int SetSmoke(int x, int y) { return Made(Spawn(EffectKind::Smoke, x, y)); }
int SetBlood(int x, int y) { return Made(Spawn(EffectKind::Blood, x, y)); }
int SetTankSmoke(int x, int y) { return Made(Spawn(EffectKind::TankSmoke, x, y)); }
int SetTankGunExplode(int x, int y) { return Made(Spawn(EffectKind::TankGunExplode, x, y)); }
int SetBigFire(int x, int y) { return Made(Spawn(EffectKind::BigFire, x, y)); }
int SetMediumFire(int x, int y) { return Made(Spawn(EffectKind::MediumFire, x, y)); }
int SetSmallFire(int x, int y) { return Made(Spawn(EffectKind::SmallFire, x, y)); }
int SetBigSmoke(int x, int y) { return Made(Spawn(EffectKind::BigSmoke, x, y)); }
int SetSmallSmoke(int x, int y) { return Made(Spawn(EffectKind::SmallSmoke, x, y)); }

int SetFireHouseSmoke(int x, int y, int buildingId) {
    const int slot = Spawn(EffectKind::FireHouseSmoke, x, y);
    if (slot != 0) EffectPool.effect[slot]->buildingId = buildingId;
    return slot;
}

int SetWaterExplode(int x, int y, int withSound) {
    return Made(Spawn(EffectKind::WaterExplode, x, y, SoundIf(withSound, EF_EXPLODE)));
}

// Every machine draws the same frame number, so all explosions of a frame
// are of one variant.
int SetExplode(int x, int y, int withSound) {
    const EffectKind kind = FrameRandom % 2 == 0 ? EffectKind::Explode1 : EffectKind::Explode2;
    return Made(Spawn(kind, x, y, SoundIf(withSound, EF_EXPLODE)));
}

int SetSmallExplode(int x, int y, int withSound) {
    const EffectKind kind = FrameRandom % 2 == 0 ? EffectKind::SmallExplode1 : EffectKind::SmallExplode2;
    return Made(Spawn(kind, x, y, SoundIf(withSound, EF_EXPLODE)));
}

int SetSink(int x, int y, int withSound) { return Made(Spawn(EffectKind::Sink, x, y, SoundIf(withSound, EF_SINK))); }

int SetAirExplode(int x, int y) { return Made(Spawn(EffectKind::AirExplode, x, y, EF_EXPLODE)); }

int SetMoveMark(int x, int y) {
    Make(EffectPool.moveMark, EffectKind::MoveMark, x, y);
    World.moveMarkActive = 1;
    return 1;
}
