#pragma once
// The world record: all state of one game that is not an object, a pool
// entry, the stage or a computer player. Its layout is a save-file format.
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "world/record/char_id.h"
#include "world/record/field_walk.h"
#include "world/record/map_size.h"

// One lockstep command: the frame it runs at, what it is and the objects it
// is for.
struct CommandRecord {
    uint32_t frame;
    int16_t code;
    int16_t x;
    int16_t y;
    int16_t count;
    int16_t ids[20];
};
static_assert(sizeof(CommandRecord) == 52);

struct GameStats {
    char name[8][32];
    uint8_t colour[8];
    int32_t produced[8];
    int32_t lost[8];
    int32_t kills[8];
    int32_t harvested[8];
};
static_assert(sizeof(GameStats) == 392);

// A whirlpool's saved words; the first is the class word and is not used.
struct Whirlpool {
    int32_t classWord;
    int32_t x;
    int32_t y;
    uint8_t frameCount;
    uint8_t frameCounter;
    uint8_t unusedBytes[2];
    int32_t spriteSet;
    int32_t currentFrame;
    int32_t firstFrame;
    int32_t windowStart;
    int32_t windowEnd;
    int32_t mode;
    int32_t unusedFive;
    int32_t reserved[3];

    // Once a logic frame while its slot is used: turn, and block or free
    // its cells (the weather, world/map/weather.h).
    void Act();
    void Draw() const;
};
static_assert(sizeof(Whirlpool) == 56);

constexpr int PlayerCount = 8;

// Fields marked "per machine" differ between the machines of a network game
// by design (view, interface, local options, clock); game logic never reads
// them and the logic digest leaves them out. VisitFields is where that is
// decided.
struct _World {
    int32_t pathCount;
    uint32_t frame;
    int32_t miniMapOk;       // per machine: set by the local player's fire house
    int32_t miniMapEnabled;  // 1 after every reset
    int32_t viewX;           // per machine
    int32_t viewY;           // per machine
    int32_t localPlayer;     // per machine
    int32_t result;
    int32_t miniMapWidth;  // per machine: minimap geometry
    int32_t miniMapHeight;
    int32_t miniMapX;
    int32_t miniMapY;
    int32_t miniMapScaleX;
    int32_t miniMapScaleY;
    int32_t dayTick;
    int32_t dayStep;
    int32_t day;
    int32_t rain;
    int32_t rainLeft;
    int16_t rainPhase;      // per machine: advanced while drawing
    int16_t rainPhaseWait;  // per machine
    int32_t boltCounter;
    int32_t boltX;
    int32_t boltY;
    int32_t quakeActive;
    int32_t quakeX;
    int32_t quakeY;
    int32_t quakeStep;  // per machine: advanced while drawing
    int32_t lastStormFrame;
    GameStats gameStats;  // names and colours per machine; the counts are shared

    uint8_t SheetMap[MapCellCount];
    // Each human player's layer is some machine's local layer, whose edge
    // bits drawing keeps: those layers are per machine.
    int16_t FogMap[8][MapCellCount];
    uint8_t DecoMap[MapCellCount];
    uint8_t MiniMapTerrain[MapCellCount];  // the three pictures are per machine
    uint8_t MiniMapView[MapCellCount];
    uint8_t MiniMapChars[MapCellCount];
    int8_t BlockMap[MapCellCount];
    int16_t GroundMap[MapCellCount];
    int32_t AttrMap[MapCellCount];
    int16_t AirMap[MapCellCount];
    int16_t MineMap[MapCellCount];
    int16_t PlaceMap[MapCellCount];
    int16_t CropMap[MapCellCount];

    int32_t whirlpoolUsed[10];
    Whirlpool whirlpools[10];
    int32_t reserved0;
    int32_t reserved1;
    int32_t treasureCount;
    // Per machine: the command panel and targeting.
    int32_t panelButtonCount;
    int32_t PanelButtons[10];
    int32_t gridPressArmed;
    int32_t pinnedPressArmed;
    int32_t armedCommandButton;
    int32_t TargetingMode;
    int32_t targetClicked;
    int32_t CursorMode;
    CommandRecord CommandStack[50];        // shared: what runs this frame
    CommandRecord CommandSchedule[8][50];  // per machine: fills as peers' commands arrive
    CommandRecord currentCommand;
    // Per machine: this machine's outgoing commands.
    CommandRecord CommandQueue[10];
    int32_t commandQueueCount;
    int32_t sentCommandFlag;
    CommandRecord SentCommand;
    // Per machine: selection, pinned buttons and control groups.
    int32_t moveMarkActive;
    int32_t hoveredCommandButton;
    int32_t hoveredPinnedButton;
    int32_t selectionMade;
    int32_t selectionCount;
    int32_t selectedGroup;
    int32_t lastTargetX;
    int32_t lastTargetY;
    int32_t Selection[20];
    int32_t commandTargetCount;
    int32_t CommandTargets[20];
    int32_t pinnedButton[8];
    int32_t pinnedBuilding[8];
    int32_t pinnedUsed[8];
    int32_t controlGroups[10][20];
    int32_t reserved2[8];  // shared from here
    int32_t removals[8];
    int32_t executing;
    int32_t commandStackCount;
    int32_t commandStackNext;
    int32_t reserved3;
    int32_t campaignNation;
    // Per machine: building placement, the clock and the home cell.
    int32_t ghostBuilder;
    int32_t ghostSpriteSet;
    int32_t ghostBaseFrame;
    int32_t PlacementFootprint[2];
    int32_t clockSeconds;
    int32_t homeX;
    int32_t homeY;
    int32_t alertCell[2];  // per machine
    int32_t comAttack;     // shared from here
    int32_t population[8];
    int32_t populationLimit[8];
    int32_t reserved4[13];
    int32_t dropOffCount[8];
    int16_t dropOffs[8][CharCapacity];
    int32_t underAttack[8];
    int32_t lastHit[8];
    int32_t shake;         // per machine
    int32_t shakeCounter;  // per machine
    int32_t miniMapMode;   // per machine
    int16_t updateOrder[CharCapacity];
    int32_t reserved5[3];
    int32_t scriptFlags[13];
    int32_t scriptTransports[6][3];

    void Reset();
    void StartShake(int on);
    void TickShake();
    int AddChar(int id);
    int RemoveChar(int id);
    int AddDropOff(int player, int id);
    int RemoveDropOff(int player, int id);
    void SetPathCount(int value) { pathCount = value; }

    // Every field in layout order, each marked shared or per machine: the
    // one walk behind the save image, the logic digest and the dump.
    void VisitFields(FieldVisitor& visitor);
    WordScope FogLayerScope(int player) const;
};

static_assert(std::is_standard_layout_v<_World>);
static_assert(std::has_unique_object_representations_v<_World>);  // no padding
static_assert(sizeof(_World) == 847596);
static_assert(offsetof(_World, frame) == 0x4);
static_assert(offsetof(_World, viewX) == 0x10);
static_assert(offsetof(_World, localPlayer) == 0x18);
static_assert(offsetof(_World, miniMapWidth) == 0x20);
static_assert(offsetof(_World, miniMapScaleX) == 0x30);
static_assert(offsetof(_World, dayTick) == 0x38);
static_assert(offsetof(_World, rainPhase) == 0x4c);
static_assert(offsetof(_World, boltCounter) == 0x50);
static_assert(offsetof(_World, lastStormFrame) == 0x6c);
static_assert(offsetof(_World, gameStats) == 0x70);
static_assert(offsetof(_World, gameStats) + offsetof(GameStats, colour) == 0x170);
static_assert(offsetof(_World, gameStats) + offsetof(GameStats, harvested) == 0x1d8);
static_assert(offsetof(_World, SheetMap) == 0x1f8);
static_assert(offsetof(_World, FogMap) == 0x59dc);
static_assert(offsetof(_World, DecoMap) == 0x5d81c);
static_assert(offsetof(_World, MiniMapTerrain) == 0x63000);
static_assert(offsetof(_World, MiniMapView) == 0x687e4);
static_assert(offsetof(_World, MiniMapChars) == 0x6dfc8);
static_assert(offsetof(_World, BlockMap) == 0x737ac);
static_assert(offsetof(_World, GroundMap) == 0x78f90);
static_assert(offsetof(_World, AttrMap) == 0x83f58);
static_assert(offsetof(_World, AirMap) == 0x99ee8);
static_assert(offsetof(_World, MineMap) == 0xa4eb0);
static_assert(offsetof(_World, PlaceMap) == 0xafe78);
static_assert(offsetof(_World, CropMap) == 0xbae40);
static_assert(offsetof(_World, whirlpoolUsed) == 0xc5e08);
static_assert(offsetof(_World, whirlpools) == 0xc5e30);
static_assert(offsetof(_World, treasureCount) == 0xc6068);
static_assert(offsetof(_World, PanelButtons) == 0xc6070);
static_assert(offsetof(_World, CursorMode) == 0xc60ac);
static_assert(offsetof(_World, CommandStack) == 0xc60b0);
static_assert(offsetof(_World, CommandSchedule) == 0xc6ad8);
static_assert(offsetof(_World, currentCommand) == 0xcbc18);
static_assert(offsetof(_World, CommandQueue) == 0xcbc4c);
static_assert(offsetof(_World, commandQueueCount) == 0xcbe54);
static_assert(offsetof(_World, SentCommand) == 0xcbe5c);
static_assert(offsetof(_World, moveMarkActive) == 0xcbe90);
static_assert(offsetof(_World, selectionCount) == 0xcbea0);
static_assert(offsetof(_World, Selection) == 0xcbeb0);
static_assert(offsetof(_World, CommandTargets) == 0xcbf04);
static_assert(offsetof(_World, pinnedButton) == 0xcbf54);
static_assert(offsetof(_World, pinnedUsed) == 0xcbf94);
static_assert(offsetof(_World, controlGroups) == 0xcbfb4);
static_assert(offsetof(_World, removals) == 0xcc2f4);
static_assert(offsetof(_World, executing) == 0xcc314);
static_assert(offsetof(_World, campaignNation) == 0xcc324);
static_assert(offsetof(_World, ghostSpriteSet) == 0xcc32c);
static_assert(offsetof(_World, PlacementFootprint) == 0xcc334);
static_assert(offsetof(_World, clockSeconds) == 0xcc33c);
static_assert(offsetof(_World, alertCell) == 0xcc348);
static_assert(offsetof(_World, comAttack) == 0xcc350);
static_assert(offsetof(_World, population) == 0xcc354);
static_assert(offsetof(_World, populationLimit) == 0xcc374);
static_assert(offsetof(_World, dropOffCount) == 0xcc3c8);
static_assert(offsetof(_World, dropOffs) == 0xcc3e8);
static_assert(offsetof(_World, underAttack) == 0xce968);
static_assert(offsetof(_World, lastHit) == 0xce988);
static_assert(offsetof(_World, shake) == 0xce9a8);
static_assert(offsetof(_World, miniMapMode) == 0xce9b0);
static_assert(offsetof(_World, updateOrder) == 0xce9b4);
static_assert(offsetof(_World, scriptFlags) == 0xcee70);
static_assert(offsetof(_World, scriptTransports) == 0xceea4);

extern _World World;
