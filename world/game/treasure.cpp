// The loot crate: made with its goods, taken by the first object on its cell, and its saved words.
#include "world/game/treasure.h"

#include "platform/sprite_set.h"
#include "world/map/map_layers.h"
#include "world/objects/char_table.h"
#include "world/objects/money.h"
#include "world/record/world.h"

namespace {

constexpr int32_t CrateFrame = 50;
constexpr int32_t CratePortrait = 23;
constexpr int32_t CratePassengerIcon = 283;

}  // namespace

Treasure::Treasure(int newId, int cellX, int cellY, int value, int extraWord)
    : _Unit(newId, cellX, cellY, 0), TreasureWords{} {
    kind = KIND_TREASURE;
    footW = 1;
    footH = 1;
    maxHp = 1;
    hp = 1;
    power = 0;
    maxPower = 0;
    armour = 0;
    maxArmour = 0;
    flags |= CF_RIDER_SMALL;
    spriteSet = SPR_MOUSE;
    frame = CrateFrame;
    portrait = CratePortrait;
    passengerIcon = CratePassengerIcon;
    cellCode = ATTR_LAND;
    goods = value;
    extra = extraWord;
    // Not counted in: a crate is nobody's object and keeps no player alive.
    ++World.treasureCount;
}

int Treasure::Act() {
    if (hp <= 0) return 0;
    TakeOrder();
    switch (action) {
        case ACTION_IDLE: {
            buttonCount = 0;
            const int taker = GetGroundChar(x, y);
            if (IsCharAlive(taker)) {
                GiveTo(taker);
                --World.treasureCount;
                return 0;
            }
            break;
        }
        case ACTION_STOP: action = ACTION_IDLE; break;
        case ACTION_BOARD: BoardStep(); break;
        default: action = ACTION_IDLE; break;
    }
    CalcScreenPos();
    return 1;
}

int Treasure::Dying() {
    _Char::Dying();
    return 1;
}

int Treasure::GiveTo(int objectId) {
    // Found money, not harvested goods: the statistics leave it out.
    if (const _Char* taker = CharAt(objectId)) AddMoney(taker->owner, goods);
    return 0;
}

void Treasure::VisitWords(WordVisitor& visitor) {
    _Unit::VisitWords(visitor);
    TreasureWords& w = *this;
    VisitField(visitor, "unused", w.unused);
    VisitField(visitor, "extra", w.extra);
}
