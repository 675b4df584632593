#pragma once
// The map's day and weather: the day clock and its darkening of the palette,
// the rainstorms that ripen the fields and throw lightning, the lightning and
// the earth strike of the spell-casters, and the whirlpools.
//
// Storm, ThunderStrike, EarthStrike and Whirlpool::Act reach the objects on
// the struck cells, so the game layer defines them (world/game); everything
// else here is the map's own.
#include <array>
#include <cstdint>

// --- the day clock ------------------------------------------------------------

constexpr int DayTicks = 120;   // frames of one day step
constexpr int DaySteps = 42;    // steps of one day (5,040 frames)
constexpr int NightStep = 21;   // steps 21 to 41 are night
constexpr int MaxDarkness = 6;  // levels the palette is darkened by at night

// The darkness 0-6 of the current frame, and the one the palette was last set
// to. Any other value in AppliedDarkness makes the next DayNightTick set the
// palette again: DarknessNotApplied does so after the lightning's white flash
// and at the start of a stage. Both belong to this machine, not the game.
extern int Darkness;
extern int AppliedDarkness;
constexpr int DarknessNotApplied = 100;

// Once a frame: the clock one tick on (the hen at daybreak, the owl at
// nightfall), and the palette darkened to the hour when that changed.
void DayNightTick();
// The darkness of a moment of the day: rising through step 21 and falling
// through step 0, two ticks a level; 6 all night, 0 all day.
int DarknessAt(int dayStep, int dayTick);
// GamePalette darker by `d` levels into CurPalette and onto the screen.
void SetDarkness(int d);

// --- storms and strikes (game logic) ---------------------------------------------

// Once a logic frame after the frame's commands: a storm may begin, its
// lightning may strike (never the two outermost columns on either side, the
// top three rows or the bottom row of the map), the bolt and the storm count
// down.
void Storm();
// Lightning on a cell: the thunder, the bolt, the damage to the object there
// (the ground object, else the mine) and the screen white at once.
void ThunderStrike(int x, int y, int damage, int attackerPlayer);
// An earth strike on the 5 x 5 cells round a cell: every object there takes
// the damage; empty cells may smoke.
void EarthStrike(int x, int y, int damage, int attackerPlayer);

// The start of a storm ripens every field one stage, visiting the cells row
// by row: a sprouting field (11) starts growing (12), a growing one (12)
// ripens (13), each with a new tile on sheet 2. Terrain sets 3 to 6 draw the
// new tile from a table with one Random draw per such cell.
void RipenCrops();
extern const std::array<int32_t, 16> GrowingCropTiles;  // state 12
extern const std::array<int32_t, 16> RipeCropTiles;     // state 13

// New field tiles, the storm's and the workers', always go on this sheet.
// From FirstCropTableSet on they are drawn from tables; the sets before it
// keep each field's look from stage to stage by fixed steps on the sheet.
constexpr int CropSheet = 2;
constexpr int32_t FirstCropTableSet = 3;
constexpr int32_t GrowingTileStep = 114;  // a sprout (11) starts growing (12)
constexpr int32_t RipeTileStep = -6;      // a growing field (12) ripens (13)

// Frames a bolt counts down from, and what a storm's lightning deals.
constexpr int BoltFrames = 10;
constexpr int BoltDamage = 3000;

// --- the whirlpools ------------------------------------------------------------------

constexpr int WhirlpoolSlotCount = 10;  // slot 0 is never used
constexpr int WhirlpoolWindowMode = 2;  // active only inside the day-step window

// Whirlpool::Act of each used slot 1-9 (logic), and Whirlpool::Draw of each
// (drawing).
void ActWhirlpools();
void DrawWhirlpools();

// --- drawing (each machine its own) -------------------------------------------------

// Onto the locked surface. DrawRain moves its picture on every second call;
// DrawAreaStrike moves the earth strike's picture one step every second call
// and shows nothing once its steps are done.
void DrawRain();
void DrawBolt(int x, int y);
void DrawAreaStrike();
void DrawDayIndicator();

// The day indicator's 21 places along its arc, by day step modulo 21.
struct DayPathPoint {
    int x;
    int y;
};
extern const std::array<DayPathPoint, NightStep> DayPath;

// What the weather keeps beside the world record on this machine: the draw
// counter of the earth-strike picture (0 to 100).
struct WeatherState {
    int areaStrikeDraws = 0;
};
extern WeatherState Weather;

// Back to the start-up state: no darkness shown yet, so the next DayNightTick
// sets the palette.
void ResetWeatherState();
