// The weather's part of game logic, which reaches the objects on the cells
// it strikes: the storm of each frame, lightning and earth strikes, and the
// whirlpools.
#include <array>
#include <cstdlib>

#include "platform/palette.h"
#include "platform/sound.h"
#include "world/map/map_layers.h"
#include "world/map/weather.h"
#include "world/objects/char.h"
#include "world/objects/char_factory.h"
#include "world/objects/char_table.h"
#include "world/record/random.h"
#include "world/record/world.h"

namespace {

constexpr int StormGapFrames = 10000;
constexpr int StormChanceStep = 100;  // a storm may start when r is a multiple of this below 3,000
constexpr int StormChanceLimit = 3000;
constexpr int StormBaseFrames = 1000;
constexpr int BoltChanceStep = 1000;
constexpr int BoltRestoreCount = 7;  // the darkened palette is back three frames after the strike
constexpr int StrikeVolume = 100;

// The white of the lightning flash.
constexpr std::array<uint8_t, 768> WhitePalette = [] {
    std::array<uint8_t, 768> white{};
    white.fill(255);
    return white;
}();

// The live object on the cell (the ground object, else the mine) takes the
// damage. A dying one still on its cell is left alone: it is not killed twice.
void HitCell(int x, int y, int damage, int attackerPlayer) {
    if (_Char* object = CharAt(GetCharAt(x, y))) object->TakeDamage(damage, attackerPlayer);
}

void StartStorm(int r) {
    World.lastStormFrame = static_cast<int32_t>(World.frame);
    World.rain = 1;
    World.rainLeft = r % 1000 + StormBaseFrames;
    PlayEffect(EF_RAIN, StrikeVolume, 0, 0);
    RipenCrops();
}

// Inside the margins the lightning keeps to; y is drawn before x.
void StrikeRandomCell() {
    if (MapWidth() < 5 || MapHeight() < 5) return;  // too small for the margins
    const int y = static_cast<int>(static_cast<uint32_t>(Random()) % static_cast<uint32_t>(MapHeight() - 4)) + 3;
    const int x = static_cast<int>(static_cast<uint32_t>(Random()) % static_cast<uint32_t>(MapWidth() - 4)) + 2;
    ThunderStrike(x, y, BoltDamage, 0);
}

}  // namespace

void Storm() {
    const int r = FrameRandom;
    const int64_t sinceLast = std::llabs(int64_t{World.frame} - World.lastStormFrame);
    if (World.rain == 0 && sinceLast > StormGapFrames && r % StormChanceStep == 0 && r < StormChanceLimit)
        StartStorm(r);
    if (World.rain != 0 && r % BoltChanceStep == 0 && World.boltCounter == 0) StrikeRandomCell();
    if (World.boltCounter != 0) {
        if (World.boltCounter == BoltRestoreCount) AppliedDarkness = DarknessNotApplied;
        --World.boltCounter;
    }
    // The earth strike's picture runs on each machine's drawing, which ends
    // it there (DrawAreaStrike); logic leaves quakeActive as it set it.
    if (World.rainLeft != 0)
        --World.rainLeft;
    else
        World.rain = 0;
}

void ThunderStrike(int x, int y, int damage, int attackerPlayer) {
    PlayEffect(EF_THUNDER, StrikeVolume, x, y);
    World.boltCounter = BoltFrames;
    World.boltX = x;
    World.boltY = y;
    HitCell(x, y, damage, attackerPlayer);
    ApplyPalette(WhitePalette);
}

void EarthStrike(int x, int y, int damage, int attackerPlayer) {
    PlayEffect(EF_THUNDER, StrikeVolume, x, y);
    World.quakeActive = 1;
    World.quakeStep = 0;
    World.quakeX = x;
    World.quakeY = y;
    for (int cy = y - 2; cy <= y + 2; ++cy)
        for (int cx = x - 2; cx <= x + 2; ++cx) {
            if (GetCharAt(cx, cy) != 0) {
                HitCell(cx, cy, damage, attackerPlayer);
                continue;
            }
            switch (Random() % 5) {
                case 0: SetBigSmoke(cx * CellPixels, cy * CellPixels); break;
                case 1: SetSmallSmoke(cx * CellPixels, cy * CellPixels); break;
                default: break;
            }
        }
}

void Whirlpool::Act() {
    if (!IsOnMap(x, y)) return;  // a saved record may hold anything
    const int day = World.dayStep;
    if (mode == WhirlpoolWindowMode && (day < windowStart || day > windowEnd)) {
        for (int cy = y - 1; cy <= y + 1; ++cy)
            for (int cx = x - 1; cx <= x + 1; ++cx) SetCellAttr(cx, cy, ATTR_WATER);
        return;
    }
    if (frameCounter >= frameCount) {
        frameCounter = 0;
        currentFrame = firstFrame;
    } else if (World.frame % 8 == 0) {
        ++frameCounter;
        currentFrame = firstFrame + frameCounter;
    }
    for (int cy = y - 1; cy <= y + 1; ++cy)
        for (int cx = x - 1; cx <= x + 1; ++cx) {
            SetCellAttr(cx, cy, ATTR_BLOCKED);
            if (_Char* object = CharAt(GetGroundChar(cx, cy))) object->SpinStep();
        }
}

void ActWhirlpools() {
    for (int slot = 1; slot < WhirlpoolSlotCount; ++slot)
        if (World.whirlpoolUsed[slot] != 0) World.whirlpools[slot].Act();
}
