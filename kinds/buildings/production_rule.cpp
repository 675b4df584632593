// The rule every producing building runs: its tick, paying a product by steps, where it appears, the computer's pick.
#include "kinds/buildings/production_rule.h"

#include <algorithm>

#include "platform/display.h"
#include "platform/sound.h"
#include "platform/sprite_set.h"
#include "platform/text_table.h"
#include "world/map/map_layers.h"
#include "world/objects/char_factory.h"
#include "world/objects/char_table.h"
#include "world/objects/kind_table.h"
#include "world/objects/money.h"
#include "world/objects/order_codes.h"
#include "world/objects/orders.h"
#include "world/objects/unit.h"
#include "world/record/random.h"
#include "world/record/saturate.h"
#include "world/record/stage.h"
#include "world/record/status_line.h"
#include "world/record/world.h"

namespace {

constexpr int32_t ProducerSide = 3;  // every producing building covers 3 x 3 cells
constexpr int32_t ProducerSight = 5;
constexpr int32_t ProducerRepairPeriod = 5;
constexpr int32_t SiteFrame3x3 = 4;
// Steps bought, counted in buttons[0] while a product is made. Each step costs a hundredth of the
// price.
constexpr int32_t CompleteProgress = 100;
constexpr uint32_t BrokeCancelPeriod = 100;

// Guards every index into Stage.players and the World population arrays, as an owner can lie
// outside the player range.
bool IsPlayer(int player) { return player >= 0 && player < PlayerCount; }

}  // namespace

_Producer::_Producer(const ProducerClass& numbers, const ProducerLeaf& leaf, int newId, int cellX, int cellY,
                     int percent, int player)
    : _Build(newId, cellX, cellY, percent, player), class_(numbers), leaf_(leaf) {
    kind = leaf.kind;
    flags |= numbers.flags;
    footW = ProducerSide;
    footH = ProducerSide;
    usedX1 = 0;
    usedX2 = ProducerSide - 1;
    usedY1 = numbers.usedTop;
    usedY2 = ProducerSide - 1;
    maxHp = numbers.maxHp;
    // maxHp is divided first, so it should be a multiple of 100: 50 percent of 700 gives 50 * 7 =
    // 350.
    hp = Saturate(int64_t{percent} * (maxHp / 100));
    armour = numbers.armour;
    maxArmour = numbers.armour;
    sight = ProducerSight;
    repairPeriod = ProducerRepairPeriod;
    cellCode = ATTR_BLOCKED;
    // This pace is for construction only; Make overwrites stepTicks once a product is begun.
    stepTicks = StepTimeBase * numbers.constructionFactor;
    stepCount = 0;
    // Takes no arguments, so the footprint, the used rows and cellCode have to be set before it.
    PlaceFootprint();

    buildSpriteSet = leaf.pictureSet;
    buildBaseFrame = leaf.baseFrame;
    spriteSet = percent == 100 ? leaf.pictureSet : SPR_BUILD1;
    frame = percent == 100 ? leaf.baseFrame : SiteFrame3x3;
    portrait = leaf.portrait;
    nation = leaf.nation;
    if (percent == 100 && leaf.revealsWhenMade) RefreshSight();
    CountInAtStepCost();
}

// --- the tick -------------------------------------------------------------------

int _Producer::Act() {
    BeginBuildingTick(buildSpriteSet, buildBaseFrame);
    if (class_.doubleBlink) TickBlink();
    // Repeated every tick, so a building that stood complete under too low a cap still raises the
    // level once the cap goes up.
    RaiseTechLevel();
    switch (BuildingAction()) {
        case TickEnd::Remove: return 0;
        case TickEnd::Done: break;
        case TickEnd::Idle:
            if (action == ACTION_IDLE) {
                // The menu must be rebuilt before ComThink, whose choices test HasButton, and
                // because Make leaves its progress count in buttons[0].
                SetMainMenu();
                ComThink();
            } else if (FindProduct(action) != nullptr) {
                if (IsPlayer(owner) && World.population[owner] < World.populationLimit[owner]) {
                    Make(action);
                } else {
                    // The paid steps stay spent.
                    if (owner == World.localPlayer) SetStatusLine(owner, MessageText(MSG_LIMIT));
                    SetOrderStop(id, SRC_AUTO);
                }
            } else {
                // An action with no product row would otherwise hold the building busy forever.
                action = ACTION_IDLE;
            }
            break;
    }
    return EndBuildingTick();
}

void _Producer::RaiseTechLevel() {
    if (class_.techLevel == 0 || buildPercent < 100 || !IsPlayer(owner)) return;
    _Player& player = Stage.players[owner];
    // The level is never lowered and never raised part of the way: with cap 6, a class of level 7
    // changes nothing.
    if (player.techLevel < class_.techLevel && player.techCap >= class_.techLevel) player.techLevel = class_.techLevel;
}

void _Producer::SetMainMenu() {
    if (!IsPlayer(owner)) return;
    const _Player& player = Stage.players[owner];
    const int32_t level = leaf_.menuBasis == MenuBasis::TechLevel ? player.techLevel : player.techCap;
    for (int i = 0; i < ProducerMenuSlots && leaf_.buttons[i] != 0; ++i) buttons[i] = leaf_.buttons[i];
    // The level is clamped to the table, so a negative one reads the first count and one past the
    // end the last.
    buttonCount = leaf_.shown[std::clamp(level, 0, TechSteps - 1)];
}

// --- the production rule ----------------------------------------------------------

const ProductRow* _Producer::FindProduct(int code) const {
    const auto row = std::find_if(class_.products.begin(), class_.products.end(),
                                  [code](const ProductRow& p) { return p.order == code; });
    return row == class_.products.end() ? nullptr : &*row;
}

int _Producer::Make(int code) {
    const ProductRow* product = FindProduct(code);
    if (product == nullptr) {
        // Production goes on with the cost and step time it had.
        ErrorBox(MainWnd.get(), class_.makeCaption);
    } else {
        // Whole division drops the remainder: a cost of 550 is paid as 100 steps of 5, 500 in all.
        stepCost = KindTable.Get(product->kind, nation).cost / 100;
        stepTicks = StepTimeBase + product->increment[nation == 1 ? 1 : 0];
    }
    buttonCount = ProgressButtonCount;
    CountUp(stepCount);
    if (stepCount >= stepTicks) {
        // When the money is short, stepCount stays at its limit, so the payment is tried again on
        // the next tick and production waits without losing steps.
        if (SpendMoney(owner, stepCost)) {
            stepCount = 0;
            CountUp(buttons[0]);
        } else if (IsPlayer(owner) && Stage.players[owner].controller == PT_COM &&
                   ComNumber(class_.cancelWhenBroke) % BrokeCancelPeriod == 0) {
            // The cancel pays back the steps bought so far.
            SetOrderCancel(id, SRC_AUTO);
        }
    }
    if (buttons[0] < CompleteProgress) return 1;
    if (product != nullptr) Finish(*product);
    // Reached whether or not Finish made anything, so a failed product isn't retried.
    SetOrderStop(id, SRC_AUTO);
    return 1;
}

void _Producer::Finish(const ProductRow& product) {
    const bool local = owner == World.localPlayer;
    // Checked again because this tick's last step may come after others filled the population.
    // Nothing is paid back here, unlike the two failures below.
    if (!IsPlayer(owner) || World.population[owner] >= World.populationLimit[owner]) {
        if (local) SetStatusLine(owner, MessageText(MSG_LIMIT));
        return;
    }
    // Rebuilt from the step cost, so a refund equals what was paid: 500 for a table cost of 550.
    const int32_t price = Saturate(int64_t{stepCost} * 100);
    int cellX = 0, cellY = 0;
    // The cell is sought before an id is taken, so a blocked building uses up none.
    if (FindSpawnCell(cellX, cellY) == 0) {
        if (local) SetStatusLine(owner, MessageText(MSG_NO_ROOM));
        AddMoney(owner, price);
        return;
    }
    if (class_.voiceBeforeId && local) PlayEffect(class_.readyVoice, SoundVolume, 0, 0);
    const int newId = AllocCharId();
    madeId = newId;
    if (newId == 0) {
        SetStatusLine(owner, MessageText(MSG_LIMIT));
        AddMoney(owner, price);
        return;
    }
    if (!class_.voiceBeforeId && local) PlayEffect(class_.readyVoice, SoundVolume, 0, 0);
    if (nation != 0 && nation != 1 && product.badNationCaption != nullptr)
        ErrorBox(MainWnd.get(), product.badNationCaption);
    // The factory makes nothing for a nation other than 0 or 1.
    const int memberNation = product.memberNation >= 0 ? product.memberNation : nation;
    CreateMember(product.kind, memberNation, CharArgs{newId, cellX, cellY, 100, owner});
    if (CharInUse(newId) == nullptr) {
        // Nothing was made: the id was never taken into use, and a later
        // object that takes it is no product of this building.
        madeId = 0;
        return;
    }
    // A unit on the ground holds its cell from the moment it is made: a
    // unit later in the order this frame must not step onto it before its
    // own first tick marks it.
    if (_Char* made = CharInUse(newId); class_.spawn == SpawnSearch::Ring && made->HasFlag(CF_UNIT))
        static_cast<_Unit*>(made)->MarkOccupancy();
    // A -1 in either coordinate means no rally point.
    if (rallyX != -1 && rallyY != -1) SetOrderMove(newId, rallyX, rallyY, SRC_AUTO);
}

// --- the computer owner -------------------------------------------------------------

int32_t _Producer::ComQuota(int, int32_t quota) const { return quota; }

int _Producer::ComThink() {
    if (!IsPlayer(owner) || Stage.players[owner].controller != PT_COM) return 0;
    _Build::ComThink();
    BeforeComDraw();
    // Adding the id gives buildings that see the same number different remainders. Most remainders
    // match no row, and then nothing is ordered this tick.
    const uint32_t r = (ComNumber(class_.comSource) + static_cast<uint32_t>(id)) % class_.comModulus;
    for (const ComChoice& choice : class_.comChoices) {
        if (static_cast<uint32_t>(choice.r) != r) continue;
        // Leaving the loop is enough, as no two rows of a table share an r.
        if (choice.nation >= 0 && choice.nation != nation) break;
        if (choice.button != 0 && !HasButton(choice.button)) break;
        const int productKind = TrainOrderKind(choice.order);
        const _Player& player = Stage.players[owner];
        if (player.count[productKind] < ComQuota(productKind, player.quota[productKind]))
            SetOrderTrain(id, choice.order, SRC_AUTO);
        break;
    }
    return 1;
}

uint32_t ComNumber(ComSource source) {
    switch (source) {
        case ComSource::FrameAndFrameRandom: return World.frame + static_cast<uint32_t>(FrameRandom);
        case ComSource::FrameRandom: return static_cast<uint32_t>(FrameRandom);
        case ComSource::Random: return static_cast<uint32_t>(Random());
    }
    return 0;
}

// --- where a unit appears ---------------------------------------------------------------

int _Producer::FindSpawnCell(int& outX, int& outY) {
    switch (class_.spawn) {
        case SpawnSearch::Ring: return FindFreeTileAround(outX, outY);
        case SpawnSearch::Air: return FindSpawnInSquares(x, y, 1, 4, IsAirSpawnFree, outX, outY);
        case SpawnSearch::Water: return FindSpawnInSquares(x, y, 2, 9, IsWaterSpawnFree, outX, outY);
    }
    return 0;
}

// Squares grow from fromH to toH and are scanned whole, row by row from the top left, so inner
// cells are tested again each time. The first hit wins; on failure 0 is returned and outX and outY
// are untouched.
int FindSpawnInSquares(int x, int y, int fromH, int toH, int (*test)(int, int), int& outX, int& outY) {
    for (int h = fromH; h <= toH; ++h)
        for (int dy = -h; dy <= h; ++dy)
            for (int dx = -h; dx <= h; ++dx)
                if (test(x + dx, y + dy)) {
                    outX = x + dx;
                    outY = y + dy;
                    return 1;
                }
    return 0;
}

// Both tests ask for a free area of 2 x 2 cells, not just the one cell.
int IsAirSpawnFree(int x, int y) { return IsAirAreaFree(x, y, 2, 2); }
int IsWaterSpawnFree(int x, int y) { return IsWaterAreaFree(x, y, 2, 2); }
