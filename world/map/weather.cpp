// The day clock, the darkness of the palette and the ripening of the fields
// at the start of a storm.
#include "world/map/weather.h"

#include <algorithm>

#include "platform/palette.h"
#include "platform/sound.h"
#include "world/map/map_layers.h"
#include "world/record/map_size.h"
#include "world/record/random.h"
#include "world/record/world.h"

// Moves the day clock, turns the hour into a darkness level for the palette, and brings the fields
// on by one stage. DayNightTick steps the clock in World, asks DarknessAt for the level and calls
// SetDarkness only when it differs from AppliedDarkness, so an unchanged hour leaves the palette
// alone. RipenCrops stands apart from the clock and works on the map layers.
int Darkness = 0;
int AppliedDarkness = DarknessNotApplied;
WeatherState Weather;

const std::array<int32_t, 16> GrowingCropTiles = {164, 165, 166, 167, 184, 185, 186, 187,
                                                  204, 205, 206, 207, 224, 225, 226, 227};
const std::array<int32_t, 16> RipeCropTiles = {168, 169, 170, 171, 188, 189, 190, 191,
                                               208, 209, 210, 211, 228, 229, 230, 231};

namespace {

constexpr int DuskTicks = 12;  // the darkness changes over the first 12 ticks of steps 21 and 0

int32_t TileOf(int x, int y) { return TileMap[CellIndex(x, y)]; }

}  // namespace

void ResetWeatherState() {
    Darkness = 0;
    AppliedDarkness = DarknessNotApplied;
    Weather = WeatherState{};
}

// In step 21, tick 5 gives 2, tick 11 gives 5 and tick 12 onward 6; in step 0, tick 5 gives 4,
// tick 11 gives 1 and tick 12 onward 0.
int DarknessAt(int dayStep, int dayTick) {
    int d = 0;
    if (dayStep == NightStep)
        d = dayTick < DuskTicks ? dayTick / 2 : MaxDarkness;
    else if (dayStep > NightStep && dayStep < DaySteps)
        d = MaxDarkness;
    else if (dayStep == 0)
        d = dayTick < DuskTicks ? MaxDarkness - dayTick / 2 : 0;
    // A saved clock can hold any tick; the palette only knows these levels.
    return std::clamp(d, 0, MaxDarkness);
}

void SetDarkness(int d) {
    // Each level is taken from GamePalette, not from the last result, so repeated calls do not add
    // up. Entries below `d` stop at 0 instead of wrapping round to bright values.
    for (size_t i = 0; i < CurPalette.size(); ++i)
        CurPalette[i] = static_cast<uint8_t>(GamePalette[i] < d ? 0 : GamePalette[i] - d);
    Apply6BitPalette(CurPalette);
}

void DayNightTick() {
    // ">=" rather than "==": a saved clock past its ends comes back round.
    if (++World.dayTick >= DayTicks) {
        World.dayTick = 0;
        if (++World.dayStep >= DaySteps) {
            World.dayStep = 0;
            ++World.day;
            PlayEffect(EF_HEN, SoundVolume, 0, 0);
        } else if (World.dayStep == NightStep) {
            PlayEffect(EF_OWL, SoundVolume, 0, 0);
        }
    }
    Darkness = DarknessAt(World.dayStep, World.dayTick);
    if (Darkness != AppliedDarkness) {
        AppliedDarkness = Darkness;
        SetDarkness(Darkness);
    }
}

void RipenCrops() {
    const bool fromTable = MapHeader.terrainSet >= FirstCropTableSet;
    const int width = std::min(MapWidth(), MapMaxSide);
    const int height = std::min(MapHeight(), MapMaxSide);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The state is read once per cell, so a field that goes from 11 to 12 here is not
            // ripened again in the same pass.
            const int state = GetCropCell(x, y);
            if (state == 11) {
                SetCropCell(x, y, 12);
                // Without a table, the steps add to the present tile: 50 becomes 164, and 158 at
                // the next stage.
                SetCellTile(x, y, CropSheet,
                            fromTable ? GrowingCropTiles[Random() & 15] : TileOf(x, y) + GrowingTileStep);
            } else if (state == 12) {
                SetCropCell(x, y, 13);
                SetCellTile(x, y, CropSheet, fromTable ? RipeCropTiles[Random() & 15] : TileOf(x, y) + RipeTileStep);
            }
        }
    }
}
