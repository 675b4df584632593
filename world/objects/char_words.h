#pragma once
// The saved words every unit and building shares, and the numbers kept in
// them: traits, facings, kinds, actions and order sources. A saved image of
// an object is a 4-byte class word and then these words; the unit and
// building levels continue right after them.
#include <cstddef>
#include <cstdint>
#include <type_traits>

// Traits, in CharWords::flags. 0x8 is not used.
enum CharFlag : int32_t {
    CF_CAN_ATTACK = 0x1,
    CF_UNIT = 0x2,
    CF_HARVESTER = 0x4,
    CF_PRODUCER = 0x10,
    CF_REPAIRABLE = 0x20,
    CF_BUILDING = 0x40,
    CF_SHIP = 0x80,
    CF_CARRIER_SMALL = 0x100,  // takes small riders
    CF_CARRIER_LARGE = 0x200,  // takes small and large riders
    CF_RIDER_SMALL = 0x400,    // foot soldiers, workers
    CF_RIDER_LARGE = 0x800,    // vehicles, horses, carts
    CF_FLYING = 0x1000,
    CF_HITS_AIR = 0x2000,
    CF_TRANSPORTABLE = 0x4000,
    CF_LOOKS_AROUND = 0x8000,
    CF_FACING_FRAMES = 0x10000,  // one standing picture row per facing
    CF_HEALER = 0x20000,
    CF_ORGANIC = 0x40000,  // voices, hit flash, death cry; can be healed or converted
    CF_BURNS = 0x80000,    // fire below half its hit points
    CF_SHIPYARD = 0x100000,
    CF_HIDDEN = 0x200000,   // hidden from other players unless seen close
    CF_DROPOFF = 0x400000,  // harvest drop-off
};

// A bit set; diagonals are sums. Rows grow southward.
enum Facing : int32_t {
    FACING_NORTH = 1,
    FACING_EAST = 4,
    FACING_SOUTH = 16,
    FACING_WEST = 64,
    FACING_NORTHEAST = FACING_NORTH + FACING_EAST,
    FACING_SOUTHEAST = FACING_SOUTH + FACING_EAST,
    FACING_SOUTHWEST = FACING_SOUTH + FACING_WEST,
    FACING_NORTHWEST = FACING_NORTH + FACING_WEST,
};

// Buildings 1-15, units 16-39, the loot crate 45. Decorations have their own
// numbers and are not objects.
enum CharKind : int32_t {
    KIND_HQ = 1,
    KIND_BARRACK = 2,
    KIND_STATIC = 3,
    KIND_STOREHOUSE = 4,
    KIND_GUARDTOWER = 5,
    KIND_SHIPYARD = 6,
    KIND_HEAVYMAKER = 7,
    KIND_SPECIALMAKER = 8,
    KIND_MINE = 9,
    KIND_AIRMAKER = 10,
    KIND_TEMPLE = 11,
    KIND_FIREHOUSE = 12,
    KIND_STABLE = 13,
    KIND_WARTEMPLE = 14,
    KIND_CANNONTOWER = 15,
    KIND_FARMER = 16,
    KIND_ARCHER = 17,
    KIND_GUNNER = 18,
    KIND_FOOTMAN = 19,
    KIND_TANK = 20,
    KIND_HEAVYWARSHIP = 21,
    KIND_TRANSPORTSHIP = 22,
    KIND_LIGHTWARSHIP = 23,
    KIND_CONQUEROR = 24,
    KIND_MINELAYER = 25,
    KIND_AIRTRANSPORT = 26,
    KIND_ROCKETFLYER = 27,
    KIND_BOMBER = 28,
    KIND_HEALBUDA = 29,
    KIND_WARBUDA = 30,
    KIND_TORPEDO = 31,
    KIND_CANNONTANK = 32,
    KIND_HORSEMAN = 33,
    KIND_BULLCART = 34,
    KIND_RECRUIT = 35,
    KIND_SAMTANK = 36,
    KIND_NUCLEARBOMBER = 37,
    KIND_ROCKETSHIP = 38,
    KIND_TORPEDOSHIP = 39,
    KIND_TREASURE = 45,
};
constexpr int CharKindSlots = 50;  // kinds an object may hold: 0-49

// The current action: 0 idle, otherwise an order code taken as an action,
// plus three codes that only ever are actions.
enum ActionCode : int32_t {
    ACTION_IDLE = 0,
    ACTION_STOP = 1,
    ACTION_MOVE = 4,
    ACTION_ATTACK = 5,
    ACTION_DIE = 8,
    ACTION_REMOVE = 9,
    ACTION_UNDER_CONSTRUCTION = 10,
    ACTION_BOARD = 20,
    ACTION_NUCLEAR = 36,
};

// Who wrote an order.
enum OrderSource : int32_t {
    SRC_COMMAND = 1,  // a player's command, the computer player, a campaign script
    SRC_AUTO = 3,     // the object's own behaviour, production, the end of an action
};

// Values of layer and targetLayer.
constexpr int32_t LAYER_AIR = 1;
constexpr int32_t LAYER_GROUND = 2;
// Values of targetType and savedTargetType.
constexpr int32_t TARGET_OBJECT = 1;
constexpr int32_t TARGET_GROUND = 2;

constexpr int CharPassengerSlots = 5;
constexpr int CharButtonSlots = 10;
constexpr int CharSeenPlayers = 8;
// buttonCount while the panel shows a progress number, kept in buttons[0].
constexpr int32_t ProgressButtonCount = 100;

// The root words, in image order, all 32-bit signed. Fields marked "per
// machine" differ between the machines of a network game by design (local
// view, selection, clock); game logic never reads them and the logic digest
// leaves them out.
struct CharWords {
    int32_t id;  // 1-599
    int32_t kind;
    int32_t owner;  // player 0-7, 0 neutral
    int32_t x;      // cell
    int32_t y;
    int32_t layer;
    int32_t passengerCapacity;  // at most 5
    int32_t passengerCount;
    int32_t passengers[CharPassengerSlots];
    int32_t gotoX;  // remembered by the scripted-move and unload orders
    int32_t gotoY;
    int32_t flags;  // CharFlag bits
    int32_t maxHp;
    int32_t hp;           // 0 or less: dead
    int32_t selectTime;   // per machine: clock of the last selection, ms
    int32_t blink;        // per machine: ticks of target blinking left
    int32_t weaponClass;  // set by some kinds, read by nothing
    int32_t armourClass;
    int32_t flashFrame;  // per machine: hit flash picture 0-16, ended by drawing
    int32_t flashOn;     // per machine
    int32_t createdComplete;
    int32_t power;
    int32_t maxPower;
    int32_t armour;  // percent, follows the hit points
    int32_t maxArmour;
    int32_t shotCost;
    int32_t range;   // cells
    int32_t sight;   // cells
    int32_t startX;  // read by nothing
    int32_t reserved1;
    int32_t goalX;
    int32_t goalY;
    int32_t nextX;  // next waypoint
    int32_t nextY;
    int32_t screenX;  // per machine: picture position in the local view
    int32_t screenY;  // per machine
    int32_t targetPixelX;
    int32_t targetPixelY;
    int32_t offsetX;  // pixels from the cell centre while moving, -16..16
    int32_t offsetY;
    int32_t seenBy;    // bit p: player p sees the object
    int32_t seenTick;  // 0-9
    int32_t seenTimer[CharSeenPlayers];
    int32_t facing;  // Facing
    int32_t footW;
    int32_t footH;
    int32_t spriteSet;
    int32_t frame;
    int32_t portrait;
    int32_t passengerIcon;
    int32_t turnFrame;
    int32_t wantedFacing;
    int32_t nation;  // 0 or 1
    int32_t targetId;
    int32_t targetType;
    int32_t targetLayer;
    int32_t reloadTime;
    int32_t reloadCount;
    int32_t retryLimit;
    int32_t retryCount;
    int32_t frameTicks;
    int32_t frameCount;
    int32_t repairPeriod;
    int32_t repairCount;
    int32_t wasHit;
    int32_t underAttack;
    int32_t busy;  // between two cells, or inside a building or carrier
    int32_t alarmTicks;
    int32_t attackerId;
    int32_t moveMask;  // AttrMap bits that block it
    int32_t cellCode;  // AttrMap value it writes on its own cell
    int32_t scripted;
    int32_t savedTargetType;
    int32_t savedX;
    int32_t savedY;
    int32_t savedLayer;
    int32_t buildPercent;  // 100: complete
    int32_t reserved2;
    int32_t goods;
    int32_t stepCost;
    int32_t madeId;
    int32_t dropOffId;
    int32_t savedOrder;  // 0 none, 4 move, 5 attack
    int32_t action;      // ActionCode
    int32_t order;       // pending order code, 0 none
    int32_t orderX;      // cell column, or the target id
    int32_t orderY;
    int32_t orderSource;   // OrderSource
    int32_t actionSource;  // OrderSource
    int32_t fadePeriod;
    int32_t fadeCount;  // per machine: the fades follow the local player's view
    int32_t fadeLevel;  // per machine, 0-9
    int32_t fadeDir;    // per machine: 1 in, 2 out
    int32_t fading;     // per machine
    int32_t onMap;      // 0 inside a carrier or building
    int32_t visible;    // per machine: to the local player
    int32_t drawn;      // per machine: drawn in this frame
    int32_t sightDue;
    int32_t step;
    int32_t animStep;
    int32_t mirrored;
    int32_t selected;  // per machine: in the local Selection
    int32_t wasInRange;
    // Per machine: a worker's build menus are switched on the local machine
    // alone. buttonCount may be ProgressButtonCount.
    int32_t buttonCount;
    int32_t buttons[CharButtonSlots];

    // A moving unit stands between two cells until its offsets are back to 0.
    bool BetweenCells() const { return offsetX != 0 || offsetY != 0; }
};

constexpr int CharWordCount = 125;
constexpr size_t ClassWordBytes = 4;
constexpr size_t CharImageBytes = ClassWordBytes + CharWordCount * sizeof(int32_t);

// Where a root word lies in a saved image.
constexpr size_t CharImageOffset(size_t offsetInWords) { return ClassWordBytes + offsetInWords; }

static_assert(std::is_standard_layout_v<CharWords>);
static_assert(std::has_unique_object_representations_v<CharWords>);  // no padding
static_assert(sizeof(CharWords) == 500);
static_assert(CharImageBytes == 504);
static_assert(CharImageOffset(offsetof(CharWords, id)) == 4);
static_assert(CharImageOffset(offsetof(CharWords, kind)) == 8);
static_assert(CharImageOffset(offsetof(CharWords, owner)) == 12);
static_assert(CharImageOffset(offsetof(CharWords, x)) == 16);
static_assert(CharImageOffset(offsetof(CharWords, y)) == 20);
static_assert(CharImageOffset(offsetof(CharWords, layer)) == 24);
static_assert(CharImageOffset(offsetof(CharWords, passengerCapacity)) == 28);
static_assert(CharImageOffset(offsetof(CharWords, passengerCount)) == 32);
static_assert(CharImageOffset(offsetof(CharWords, passengers)) == 36);
static_assert(CharImageOffset(offsetof(CharWords, gotoX)) == 56);
static_assert(CharImageOffset(offsetof(CharWords, gotoY)) == 60);
static_assert(CharImageOffset(offsetof(CharWords, flags)) == 64);
static_assert(CharImageOffset(offsetof(CharWords, maxHp)) == 68);
static_assert(CharImageOffset(offsetof(CharWords, hp)) == 72);
static_assert(CharImageOffset(offsetof(CharWords, selectTime)) == 76);
static_assert(CharImageOffset(offsetof(CharWords, blink)) == 80);
static_assert(CharImageOffset(offsetof(CharWords, weaponClass)) == 84);
static_assert(CharImageOffset(offsetof(CharWords, armourClass)) == 88);
static_assert(CharImageOffset(offsetof(CharWords, flashFrame)) == 92);
static_assert(CharImageOffset(offsetof(CharWords, flashOn)) == 96);
static_assert(CharImageOffset(offsetof(CharWords, createdComplete)) == 100);
static_assert(CharImageOffset(offsetof(CharWords, power)) == 104);
static_assert(CharImageOffset(offsetof(CharWords, maxPower)) == 108);
static_assert(CharImageOffset(offsetof(CharWords, armour)) == 112);
static_assert(CharImageOffset(offsetof(CharWords, maxArmour)) == 116);
static_assert(CharImageOffset(offsetof(CharWords, shotCost)) == 120);
static_assert(CharImageOffset(offsetof(CharWords, range)) == 124);
static_assert(CharImageOffset(offsetof(CharWords, sight)) == 128);
static_assert(CharImageOffset(offsetof(CharWords, startX)) == 132);
static_assert(CharImageOffset(offsetof(CharWords, reserved1)) == 136);
static_assert(CharImageOffset(offsetof(CharWords, goalX)) == 140);
static_assert(CharImageOffset(offsetof(CharWords, goalY)) == 144);
static_assert(CharImageOffset(offsetof(CharWords, nextX)) == 148);
static_assert(CharImageOffset(offsetof(CharWords, nextY)) == 152);
static_assert(CharImageOffset(offsetof(CharWords, screenX)) == 156);
static_assert(CharImageOffset(offsetof(CharWords, screenY)) == 160);
static_assert(CharImageOffset(offsetof(CharWords, targetPixelX)) == 164);
static_assert(CharImageOffset(offsetof(CharWords, targetPixelY)) == 168);
static_assert(CharImageOffset(offsetof(CharWords, offsetX)) == 172);
static_assert(CharImageOffset(offsetof(CharWords, offsetY)) == 176);
static_assert(CharImageOffset(offsetof(CharWords, seenBy)) == 180);
static_assert(CharImageOffset(offsetof(CharWords, seenTick)) == 184);
static_assert(CharImageOffset(offsetof(CharWords, seenTimer)) == 188);
static_assert(CharImageOffset(offsetof(CharWords, facing)) == 220);
static_assert(CharImageOffset(offsetof(CharWords, footW)) == 224);
static_assert(CharImageOffset(offsetof(CharWords, footH)) == 228);
static_assert(CharImageOffset(offsetof(CharWords, spriteSet)) == 232);
static_assert(CharImageOffset(offsetof(CharWords, frame)) == 236);
static_assert(CharImageOffset(offsetof(CharWords, portrait)) == 240);
static_assert(CharImageOffset(offsetof(CharWords, passengerIcon)) == 244);
static_assert(CharImageOffset(offsetof(CharWords, turnFrame)) == 248);
static_assert(CharImageOffset(offsetof(CharWords, wantedFacing)) == 252);
static_assert(CharImageOffset(offsetof(CharWords, nation)) == 256);
static_assert(CharImageOffset(offsetof(CharWords, targetId)) == 260);
static_assert(CharImageOffset(offsetof(CharWords, targetType)) == 264);
static_assert(CharImageOffset(offsetof(CharWords, targetLayer)) == 268);
static_assert(CharImageOffset(offsetof(CharWords, reloadTime)) == 272);
static_assert(CharImageOffset(offsetof(CharWords, reloadCount)) == 276);
static_assert(CharImageOffset(offsetof(CharWords, retryLimit)) == 280);
static_assert(CharImageOffset(offsetof(CharWords, retryCount)) == 284);
static_assert(CharImageOffset(offsetof(CharWords, frameTicks)) == 288);
static_assert(CharImageOffset(offsetof(CharWords, frameCount)) == 292);
static_assert(CharImageOffset(offsetof(CharWords, repairPeriod)) == 296);
static_assert(CharImageOffset(offsetof(CharWords, repairCount)) == 300);
static_assert(CharImageOffset(offsetof(CharWords, wasHit)) == 304);
static_assert(CharImageOffset(offsetof(CharWords, underAttack)) == 308);
static_assert(CharImageOffset(offsetof(CharWords, busy)) == 312);
static_assert(CharImageOffset(offsetof(CharWords, alarmTicks)) == 316);
static_assert(CharImageOffset(offsetof(CharWords, attackerId)) == 320);
static_assert(CharImageOffset(offsetof(CharWords, moveMask)) == 324);
static_assert(CharImageOffset(offsetof(CharWords, cellCode)) == 328);
static_assert(CharImageOffset(offsetof(CharWords, scripted)) == 332);
static_assert(CharImageOffset(offsetof(CharWords, savedTargetType)) == 336);
static_assert(CharImageOffset(offsetof(CharWords, savedX)) == 340);
static_assert(CharImageOffset(offsetof(CharWords, savedY)) == 344);
static_assert(CharImageOffset(offsetof(CharWords, savedLayer)) == 348);
static_assert(CharImageOffset(offsetof(CharWords, buildPercent)) == 352);
static_assert(CharImageOffset(offsetof(CharWords, reserved2)) == 356);
static_assert(CharImageOffset(offsetof(CharWords, goods)) == 360);
static_assert(CharImageOffset(offsetof(CharWords, stepCost)) == 364);
static_assert(CharImageOffset(offsetof(CharWords, madeId)) == 368);
static_assert(CharImageOffset(offsetof(CharWords, dropOffId)) == 372);
static_assert(CharImageOffset(offsetof(CharWords, savedOrder)) == 376);
static_assert(CharImageOffset(offsetof(CharWords, action)) == 380);
static_assert(CharImageOffset(offsetof(CharWords, order)) == 384);
static_assert(CharImageOffset(offsetof(CharWords, orderX)) == 388);
static_assert(CharImageOffset(offsetof(CharWords, orderY)) == 392);
static_assert(CharImageOffset(offsetof(CharWords, orderSource)) == 396);
static_assert(CharImageOffset(offsetof(CharWords, actionSource)) == 400);
static_assert(CharImageOffset(offsetof(CharWords, fadePeriod)) == 404);
static_assert(CharImageOffset(offsetof(CharWords, fadeCount)) == 408);
static_assert(CharImageOffset(offsetof(CharWords, fadeLevel)) == 412);
static_assert(CharImageOffset(offsetof(CharWords, fadeDir)) == 416);
static_assert(CharImageOffset(offsetof(CharWords, fading)) == 420);
static_assert(CharImageOffset(offsetof(CharWords, onMap)) == 424);
static_assert(CharImageOffset(offsetof(CharWords, visible)) == 428);
static_assert(CharImageOffset(offsetof(CharWords, drawn)) == 432);
static_assert(CharImageOffset(offsetof(CharWords, sightDue)) == 436);
static_assert(CharImageOffset(offsetof(CharWords, step)) == 440);
static_assert(CharImageOffset(offsetof(CharWords, animStep)) == 444);
static_assert(CharImageOffset(offsetof(CharWords, mirrored)) == 448);
static_assert(CharImageOffset(offsetof(CharWords, selected)) == 452);
static_assert(CharImageOffset(offsetof(CharWords, wasInRange)) == 456);
static_assert(CharImageOffset(offsetof(CharWords, buttonCount)) == 460);
static_assert(CharImageOffset(offsetof(CharWords, buttons)) == 464);
