#pragma once
// The stage: everything a game starts from that is not terrain. The record
// is at the same time the layout of a stage file (14,312 bytes).
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "world/record/field_walk.h"

constexpr int32_t PT_HUMAN = 1;
constexpr int32_t PT_COM = 3;
constexpr int32_t PT_NONE = 4;

constexpr int KindSlots = 50;

struct _Player {
    int32_t unused;
    int32_t colour;    // marker colour (the local player's differs per machine)
    int32_t ownBit;    // 1 << player number
    int32_t allyMask;  // ownBit values of the players this one counts as friends
    int32_t nation;    // 0 or 1
    int32_t controller;
    int32_t money;
    int32_t quota[KindSlots];
    int32_t count[KindSlots];
    int32_t techLevel;
    int32_t techCap;

    void VisitFields(FieldVisitor& visitor);
};
static_assert(sizeof(_Player) == 436);
static_assert(offsetof(_Player, quota) == 28);
static_assert(offsetof(_Player, count) == 228);
static_assert(offsetof(_Player, techCap) == 432);

struct CharPlace {
    int32_t x;
    int32_t y;
    int32_t kind;    // 1-39
    int32_t player;  // 0-7
    int32_t unused;
};
static_assert(sizeof(CharPlace) == 20);

struct ShipPoint {
    int32_t x;
    int32_t y;
};
static_assert(sizeof(ShipPoint) == 8);

struct StartPoint {
    int32_t unused0;
    int32_t unused1;
    int32_t x;
    int32_t y;
    int32_t viewX;  // centre of the player's first view
    int32_t viewY;
};
static_assert(sizeof(StartPoint) == 24);

// An inclusive cell rectangle.
struct BlockRect {
    int32_t x1;
    int32_t y1;
    int32_t x2;
    int32_t y2;
    void Set(int left, int top, int right, int bottom);
};
static_assert(sizeof(BlockRect) == 16);

constexpr int SubBlockCapacity = 5;

// A zone: the union of its first blockNumber rectangles.
struct _MoveBlock {
    int32_t blockNumber;
    int32_t subBlockCount;
    BlockRect subBlock[SubBlockCapacity];
    void SetBlockNumber(int n);
    int AddSubBlock(int x1, int y1, int x2, int y2);
};
static_assert(sizeof(_MoveBlock) == 88);

constexpr int PlaceCapacity = 256;
constexpr int ShipPointCapacity = 256;
constexpr int StartPointCount = 8;
constexpr int DecoCapacity = 200;
constexpr int MoveBlockCapacity = 10;
constexpr int LandingCapacity = 20;
constexpr int StageNameSize = 20;

struct _Stage {
    _Player players[8];
    CharPlace places[PlaceCapacity];
    ShipPoint shipPoints[ShipPointCapacity];
    StartPoint starts[StartPointCount];
    int32_t unused1;
    int32_t unused2;
    int32_t placeCount;
    int32_t shipPointCount;
    char terrainFile[StageNameSize];
    char mapTitle[StageNameSize];
    int32_t decoCount;
    int32_t decoKind[DecoCapacity];
    int32_t decoX[DecoCapacity];
    int32_t decoY[DecoCapacity];
    int32_t moveBlockCount;
    _MoveBlock moveBlocks[MoveBlockCapacity];
    int32_t landingCount;
    uint8_t landingX[LandingCapacity];
    uint8_t landingY[LandingCapacity];
    uint8_t reserved[76];

    _Stage();
    void SetChar();
    void PaintMoveBlocks();
    // Every field in layout order, as the world record's walk.
    void VisitFields(FieldVisitor& visitor);
    // 1 when the viewpoint player has won, -1 when it has lost, else 0: the
    // stage's own rule, or the default one (no enemy left that can fight,
    // produce or work). With reportEnemies the default rule lists the enemies
    // it still counts on the status line.
    int CheckResult(int viewpoint, int reportEnemies = 0) const;
    // Once a frame: the events of the stage of CurStage that are due now
    // (messages, reveals, reinforcements, waves, orders, quotas). 0.
    int RunEvents();
};
static_assert(std::is_standard_layout_v<_Stage>);
static_assert(std::is_trivially_copyable_v<_Stage>);
static_assert(std::has_unique_object_representations_v<_Stage>);
static_assert(sizeof(_Stage) == 14312);
static_assert(offsetof(_Stage, places) == 3488);
static_assert(offsetof(_Stage, shipPoints) == 8608);
static_assert(offsetof(_Stage, starts) == 10656);
static_assert(offsetof(_Stage, unused1) == 10848);
static_assert(offsetof(_Stage, placeCount) == 10856);
static_assert(offsetof(_Stage, shipPointCount) == 10860);
static_assert(offsetof(_Stage, terrainFile) == 10864);
static_assert(offsetof(_Stage, mapTitle) == 10884);
static_assert(offsetof(_Stage, decoCount) == 10904);
static_assert(offsetof(_Stage, decoKind) == 10908);
static_assert(offsetof(_Stage, decoX) == 11708);
static_assert(offsetof(_Stage, decoY) == 12508);
static_assert(offsetof(_Stage, moveBlockCount) == 13308);
static_assert(offsetof(_Stage, moveBlocks) == 13312);
static_assert(offsetof(_Stage, landingCount) == 14192);
static_assert(offsetof(_Stage, landingX) == 14196);
static_assert(offsetof(_Stage, landingY) == 14216);

extern _Stage Stage;
// 0 for a custom or network game, 1-13 the first campaign, 14-20 the second.
extern int CurStage;

// Default marker colours of players 0-7, and the local player's.
constexpr int32_t DefaultPlayerColour[8] = {180, 180, 70, 23, 36, 164, 50, 98};
constexpr int32_t LocalPlayerColour = 136;
