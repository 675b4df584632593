#pragma once
// The one numbering that command buttons, command records, pending orders
// and current actions share. Codes 10, 20 and 36 are only ever actions
// (ActionCode); 51 means nothing.
#include <cstdint>

#include "world/objects/char_words.h"

enum OrderCode : int32_t {
    ORDER_STOP = 1,
    ORDER_CANCEL = 2,
    ORDER_MENU_MAIN = 3,  // panel code: back to the main menu
    ORDER_MOVE = 4,
    ORDER_ATTACK = 5,         // what stands on a cell, else the ground point
    ORDER_ATTACK_OBJECT = 6,  // orderX holds the target id
    ORDER_HEAL = 7,           // orderX holds the target id
    ORDER_DIE = 8,
    ORDER_REMOVE = 9,
    ORDER_HARVEST2 = 11,  // the second harvest button; never taken
    ORDER_HARVEST = 12,
    ORDER_REPAIR = 13,
    ORDER_MINEPATTERN1 = 14,
    ORDER_MINEPATTERN2 = 15,
    ORDER_MINEPATTERN3 = 16,
    ORDER_SELL = 17,
    ORDER_CONQUER = 18,
    ORDER_CONCEAL = 19,
    ORDER_RIDEOUT = 21,
    ORDER_GOTO = 22,  // scripted move
    ORDER_UNLOAD_HERE = 23,
    ORDER_DROP = 24,  // a carrier moves to a cell and unloads there
    ORDER_BUILD_MENU1 = 25,
    ORDER_BUILD_MENU2 = 26,
    ORDER_HOLD = 27,
    ORDER_HEAL_AT = 28,
    ORDER_MASSHEAL = 29,
    ORDER_THUNDER = 30,
    ORDER_EARTH = 31,
    ORDER_TRANSFORM = 32,
    ORDER_BETRAY = 33,
    ORDER_MINEDETECT = 34,
    ORDER_NUCLEAR = 35,
    ORDER_RALLY = 37,  // (-1, -1): no rally point
    ORDER_TRAIN_FARMER = 38,
    ORDER_TRAIN_ARCHER = 39,
    ORDER_TRAIN_GUNNER = 40,
    ORDER_TRAIN_TANK = 41,
    ORDER_TRAIN_HEAVYWARSHIP = 42,
    ORDER_TRAIN_TRANSPORTSHIP = 43,
    ORDER_TRAIN_HORSEMAN = 44,
    ORDER_TRAIN_WARBUDA = 45,
    ORDER_TRAIN_BULLCART = 46,
    ORDER_TRAIN_LIGHTWARSHIP = 47,
    ORDER_TRAIN_TORPEDO = 48,
    ORDER_TRAIN_FOOTMAN = 49,
    ORDER_TRAIN_CONQUEROR = 50,
    ORDER_TRAIN_MINELAYER = 52,
    ORDER_TRAIN_AIRTRANSPORT = 53,
    ORDER_TRAIN_BOMBER = 54,
    ORDER_TRAIN_ROCKETFLYER = 55,
    ORDER_TRAIN_HEALBUDA = 56,
    ORDER_TRAIN_CANNONTANK = 57,
    ORDER_BUILD_HQ = 58,
    ORDER_BUILD_BARRACK = 59,
    ORDER_BUILD_STATIC = 60,  // walks to the site and places nothing
    ORDER_BUILD_STOREHOUSE = 61,
    ORDER_BUILD_GUARDTOWER = 62,
    ORDER_BUILD_HEAVYMAKER = 63,
    ORDER_BUILD_SHIPYARD = 64,
    ORDER_BUILD_SPECIALMAKER = 65,
    ORDER_BUILD_MINE = 66,  // also the mine layer's mine
    ORDER_BUILD_AIRMAKER = 67,
    ORDER_BUILD_TEMPLE = 68,
    ORDER_BUILD_FIREHOUSE = 69,
    ORDER_BUILD_STABLE = 70,
    ORDER_BUILD_WARTEMPLE = 71,
    ORDER_BUILD_CANNONTOWER = 72,
    ORDER_TRAIN_SAMTANK = 73,
    ORDER_TRAIN_NUCLEARBOMBER = 74,
    ORDER_TRAIN_ROCKETSHIP = 75,
    ORDER_TRAIN_TORPEDOSHIP = 76,
};

// 1 for the codes that make a building produce a unit: 38-50, 52-57, 73-76.
constexpr int IsTrainOrder(int code) {
    return (code >= ORDER_TRAIN_FARMER && code <= ORDER_TRAIN_CONQUEROR) ||
           (code >= ORDER_TRAIN_MINELAYER && code <= ORDER_TRAIN_CANNONTANK) ||
           (code >= ORDER_TRAIN_SAMTANK && code <= ORDER_TRAIN_TORPEDOSHIP);
}

// 1 for the codes that send a worker to build at a cell: 58-72.
constexpr int IsBuildOrder(int code) { return code >= ORDER_BUILD_HQ && code <= ORDER_BUILD_CANNONTOWER; }

// The unit kind a production code makes; 0 for any other code.
constexpr int TrainOrderKind(int code) {
    switch (code) {
        case ORDER_TRAIN_FARMER: return KIND_FARMER;
        case ORDER_TRAIN_ARCHER: return KIND_ARCHER;
        case ORDER_TRAIN_GUNNER: return KIND_GUNNER;
        case ORDER_TRAIN_TANK: return KIND_TANK;
        case ORDER_TRAIN_HEAVYWARSHIP: return KIND_HEAVYWARSHIP;
        case ORDER_TRAIN_TRANSPORTSHIP: return KIND_TRANSPORTSHIP;
        case ORDER_TRAIN_HORSEMAN: return KIND_HORSEMAN;
        case ORDER_TRAIN_WARBUDA: return KIND_WARBUDA;
        case ORDER_TRAIN_BULLCART: return KIND_BULLCART;
        case ORDER_TRAIN_LIGHTWARSHIP: return KIND_LIGHTWARSHIP;
        case ORDER_TRAIN_TORPEDO: return KIND_TORPEDO;
        case ORDER_TRAIN_FOOTMAN: return KIND_FOOTMAN;
        case ORDER_TRAIN_CONQUEROR: return KIND_CONQUEROR;
        case ORDER_TRAIN_MINELAYER: return KIND_MINELAYER;
        case ORDER_TRAIN_AIRTRANSPORT: return KIND_AIRTRANSPORT;
        case ORDER_TRAIN_BOMBER: return KIND_BOMBER;
        case ORDER_TRAIN_ROCKETFLYER: return KIND_ROCKETFLYER;
        case ORDER_TRAIN_HEALBUDA: return KIND_HEALBUDA;
        case ORDER_TRAIN_CANNONTANK: return KIND_CANNONTANK;
        case ORDER_TRAIN_SAMTANK: return KIND_SAMTANK;
        case ORDER_TRAIN_NUCLEARBOMBER: return KIND_NUCLEARBOMBER;
        case ORDER_TRAIN_ROCKETSHIP: return KIND_ROCKETSHIP;
        case ORDER_TRAIN_TORPEDOSHIP: return KIND_TORPEDOSHIP;
        default: return 0;
    }
}

// The building kind a construction code places (3 for the code that places
// nothing); 0 for any other code.
constexpr int BuildOrderKind(int code) {
    switch (code) {
        case ORDER_BUILD_HQ: return KIND_HQ;
        case ORDER_BUILD_BARRACK: return KIND_BARRACK;
        case ORDER_BUILD_STATIC: return KIND_STATIC;
        case ORDER_BUILD_STOREHOUSE: return KIND_STOREHOUSE;
        case ORDER_BUILD_GUARDTOWER: return KIND_GUARDTOWER;
        case ORDER_BUILD_HEAVYMAKER: return KIND_HEAVYMAKER;
        case ORDER_BUILD_SHIPYARD: return KIND_SHIPYARD;
        case ORDER_BUILD_SPECIALMAKER: return KIND_SPECIALMAKER;
        case ORDER_BUILD_MINE: return KIND_MINE;
        case ORDER_BUILD_AIRMAKER: return KIND_AIRMAKER;
        case ORDER_BUILD_TEMPLE: return KIND_TEMPLE;
        case ORDER_BUILD_FIREHOUSE: return KIND_FIREHOUSE;
        case ORDER_BUILD_STABLE: return KIND_STABLE;
        case ORDER_BUILD_WARTEMPLE: return KIND_WARTEMPLE;
        case ORDER_BUILD_CANNONTOWER: return KIND_CANNONTOWER;
        default: return 0;
    }
}

// The side of the square site a construction code needs; 0 for any other
// code.
constexpr int BuildOrderSide(int code) {
    switch (code) {
        case ORDER_BUILD_STATIC:
        case ORDER_BUILD_GUARDTOWER:
        case ORDER_BUILD_CANNONTOWER: return 2;
        case ORDER_BUILD_MINE: return 1;
        default: return IsBuildOrder(code) ? 3 : 0;
    }
}
