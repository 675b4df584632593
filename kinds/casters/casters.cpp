// The casters' tick: walking, the fireball, the cast pictures, the steps of
// a spell aimed at an object, and the casting of idle and fighting casters.
// What each spell does is in casters_spells.cpp.
#include "kinds/casters/casters.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <string_view>

#include "kinds/leaf_row.h"
#include "kinds/shots/projectiles.h"
#include "platform/sound.h"
#include "platform/sprite_set.h"
#include "world/map/map_layers.h"
#include "world/objects/char_table.h"
#include "world/objects/damage.h"
#include "world/objects/kind_table.h"
#include "world/objects/order_codes.h"
#include "world/objects/orders.h"
#include "world/objects/pick_random.h"
#include "world/objects/rules.h"
#include "world/record/map_size.h"
#include "world/record/saturate.h"
#include "world/record/stage.h"

namespace {

// clang-format off
constexpr CasterLeaf Leaves[] = {
    // leaf         kind            nation  walk  cast  death  portrait  icon  buttons
    {"HealBuda1",   KIND_HEALBUDA,  0,      0,    20,   40,    12,       262,  {2, 3, 7, 19, 20, 14}},
    {"HealBuda2",   KIND_HEALBUDA,  1,      48,   68,   88,    64,       263,  {4, 5, 7, 19, 20, 15}},
    {"WarBuda1",    KIND_WARBUDA,   0,      96,   116,  136,   13,       272,  {2, 3, 7, 21, 23}},
    {"WarBuda2",    KIND_WARBUDA,   1,      144,  164,  184,   65,       273,  {4, 5, 7, 22, 24}},
};
// clang-format on

consteval const CasterLeaf& Row(std::string_view name) { return FindLeaf(Leaves, name); }

// What every caster shares.
constexpr int32_t CasterHp = 300;
constexpr int32_t CasterMana = 60;
constexpr int32_t CasterArmour = 20;
constexpr int32_t CasterReach = 5;  // range and sight
constexpr int32_t CasterReload = 25;
constexpr int32_t CasterPictureTicks = 2;
constexpr int32_t CasterStepPixels = 4;
constexpr int32_t CasterMoveDelay = 1;
constexpr int32_t CasterFlags =
    CF_CAN_ATTACK | CF_RIDER_SMALL | CF_TRANSPORTABLE | CF_LOOKS_AROUND | CF_FACING_FRAMES | CF_HEALER | CF_ORGANIC;

constexpr int ScanGround = 2;
constexpr int HitBack = 2;
constexpr int32_t CastPictures = 4;  // per facing
// The third picture shown, as animStep runs 1, 2, 3 and back to 0. The effect happens on this one
// and the cast counts as over on the next.
constexpr int32_t WorkingPicture = 3;
constexpr int32_t FireballOffset = 20;  // from the cell's top-left pixel
constexpr int SpellRange = 5;

// The command buttons the spells need shown.
constexpr int ButtonConceal = 14;
constexpr int ButtonDestroyMines = 15;
constexpr int ButtonHeal = 19;
constexpr int ButtonMassHeal = 20;
constexpr int ButtonThunder = 21;
constexpr int ButtonEarth = 22;
constexpr int ButtonBetray = 24;

// These are thresholds tested before an order is given; nothing is deducted at that point. Mind
// the comparisons: an idle heal takes 10 or more, a fighting one more than 9, which is the same,
// while the computer's idle casts need at least 25.
constexpr int32_t StrikeMana = 35;
constexpr int32_t HealMana = 10;      // the least an idle caster heals with
constexpr int32_t ComCastMana = 24;   // a computer's idle caster needs more
constexpr int32_t WeaveHealMana = 9;  // a fighting caster needs more
constexpr int64_t IdlePeriod = 60;
constexpr int32_t WanderSpan = 10;

enum TargetSpellStepCode : int32_t {
    SPELL_APPROACH = 10,
    SPELL_AIM = 40,
    SPELL_CAST = 50,
};

// The range test comes first because player indexes the table directly; an owner outside it counts
// as not a computer.
bool IsComputer(int player) {
    return player >= 0 && player < PlayerCount && Stage.players[player].controller == PT_COM;
}

// The searched square clipped to the map; a radius from a saved word is held
// to the size of the largest map.
struct Square {
    int x1, x2, y1, y2;
};
// Both ends are inclusive. On a map 64 cells wide, column 2 with radius 5 gives 0 to 7. For a
// centre far off the map the low end passes the high one, as with column 1000 giving 995 to 63,
// and the callers' loops then run no times.
Square SquareAround(int cellX, int cellY, int radius) {
    const int64_t r = std::clamp(radius, 0, 2 * MapMaxSide);
    return {static_cast<int>(std::max<int64_t>(cellX - r, 0)),
            static_cast<int>(std::min<int64_t>(cellX + r, int64_t{MapWidth()} - 1)),
            static_cast<int>(std::max<int64_t>(cellY - r, 0)),
            static_cast<int>(std::min<int64_t>(cellY + r, int64_t{MapHeight()} - 1))};
}

}  // namespace

// The four leaves share their hit points, mana, reach and speed; a row changes pictures, portrait,
// icon, nation, kind and buttons.
_Buda::_Buda(const CasterLeaf& leaf, int newId, int cellX, int cellY, int player) : _Unit(newId, cellX, cellY, player) {
    moveMask |= GroundMoveMask;
    cellCode = ATTR_UNIT;
    flags |= CasterFlags;
    kind = leaf.kind;
    nation = leaf.nation;
    spriteSet = SPR_BUDA;
    baseFrame = leaf.walkFrame;
    frame = leaf.walkFrame;
    actionBase = leaf.castFrame;
    deathBase = leaf.deathFrame;
    portrait = leaf.portrait;
    passengerIcon = leaf.passengerIcon;
    SetFullStats(CasterHp, CasterMana, CasterArmour);
    armourClass = AC_INFANTRY;
    range = CasterReach;
    sight = CasterReach;
    reloadTime = CasterReload;
    reloadCount = 0;
    frameTicks = CasterPictureTicks;
    stepPixels = CasterStepPixels;
    moveTicks = UnitSpeedBase + CasterMoveDelay;
    // The buttons do more than fill the menu: the casting code below asks HasButton before
    // ordering most spells, so this list decides what a caster does on its own. HealBuda1 with 19,
    // 20 and 14 may heal, mass heal and conceal, while WarBuda1 with 21 may use thunder.
    TakeButtons(leaf.buttons);
    CountInAtStepCost();
}

HealBuda1::HealBuda1(int newId, int cellX, int cellY, int player)
    : _Buda(Row("HealBuda1"), newId, cellX, cellY, player) {}
HealBuda2::HealBuda2(int newId, int cellX, int cellY, int player)
    : _Buda(Row("HealBuda2"), newId, cellX, cellY, player) {}
WarBuda1::WarBuda1(int newId, int cellX, int cellY, int player) : _Buda(Row("WarBuda1"), newId, cellX, cellY, player) {}
WarBuda2::WarBuda2(int newId, int cellX, int cellY, int player) : _Buda(Row("WarBuda2"), newId, cellX, cellY, player) {}

// --- the tick ----------------------------------------------------------------------------

int _Buda::Act() {
    BeginTick(ScanGround, HitBack);
    switch (action) {
        case ACTION_IDLE:
            // An order to go back to gets its chance before the caster thinks of a spell of its
            // own.
            ResumeOrder();
            IdleSpells();
            break;
        case ACTION_MOVE: {
            const int over = MoveStep();
            busy = BetweenCells() ? 1 : 0;
            if (over == 1) SetOrderStop(id, SRC_AUTO);
            break;
        }
        case ACTION_ATTACK:
            // The spell is just ordered here, and the attack still gets its step in this tick.
            WeaveSpell();
            AttackStep();
            break;
        case ACTION_DIE:
            if (Dying() != 0) action = ACTION_REMOVE;
            break;
        // The object is finished with, so the tick returns 0 at once and must not go on to
        // EndTick.
        case ACTION_REMOVE: Destroyed(); return 0;
        case ORDER_CONCEAL:
        case ORDER_MASSHEAL:
        // These spells need no target, so they go straight to the cast pictures. The result can be
        // ignored because CastStep orders the stop itself once the spell is worked.
        case ORDER_MINEDETECT: CastStep(action); break;
        case ACTION_BOARD: BoardStep(); break;
        case ORDER_HEAL_AT:
        case ORDER_THUNDER:
        case ORDER_EARTH:
        case ORDER_TRANSFORM:
        case ORDER_BETRAY: TargetSpellStep(action); break;
        default: action = ACTION_IDLE; break;
    }
    return EndTick();
}

// A computer's caster, or one attacking on its own, casts in the fight now
// and then; the strikes are given as commands, which drops the order it
// would otherwise go back to.
void _Buda::WeaveSpell() {
    // A caster halfway between two cells is left to finish its step, and a human player's
    // commanded attack is not interrupted by the line after.
    if (BetweenCells()) return;
    if (!IsComputer(owner) && actionSource == SRC_COMMAND) return;
    const _Char* target = CharAt(targetId);
    // The target may be gone, so this flag also guards the dereferences in the three strike cases.
    // The mass heal below needs no target and does not ask for it.
    const bool strike = power >= StrikeMana && target != nullptr;
    // FrameRandom is reused, so no new random number is drawn. The cast to unsigned keeps the
    // remainder within 0 to 9 even for a negative value; 4 to 9 cast nothing.
    switch (static_cast<uint32_t>(FrameRandom) % 10) {
        case 0:
            if (strike && HasButton(ButtonThunder)) SetOrderThunder(id, target->x, target->y, SRC_COMMAND);
            break;
        case 1:
            if (strike && HasButton(ButtonEarth)) SetOrderEarth(id, target->x, target->y, SRC_COMMAND);
            break;
        case 2:
            if (strike && HasButton(ButtonBetray)) SetOrderBetray(id, target->x, target->y, SRC_COMMAND);
            break;
        case 3:
            if (HasButton(ButtonMassHeal) && power > WeaveHealMana) SetOrderMassHeal(id, SRC_AUTO);
            break;
        default: break;
    }
}

// --- pictures and the fireball ---------------------------------------------------------------

void _Buda::ShowCastPicture() {
    // Steps to the next of four pictures and also repairs a value out of range: 3 goes to 0, and a
    // stored -6 gives (-2 + 4 + 1) % 4 = 3. The result lies in 0 to 3 whatever came in.
    animStep = ((animStep % CastPictures) + CastPictures + 1) % CastPictures;
    if (const FacingRow row = FacingRowOf(facing); row.row >= 0) {
        // Each facing row holds four pictures from the leaf's cast frame on. For HealBuda1, row 2
        // and step 3 give 20 + 8 + 3 = 31. A facing with no row keeps the picture it had.
        frame = Saturate(int64_t{actionBase} + int64_t{CastPictures} * row.row + animStep);
        mirrored = row.mirrored;
    }
}

int _Buda::Fire() {
    bool picture = false;
    // Until the next picture is due the helper's own result is passed on, and nothing below runs.
    if (const int result = ShotPictureTick(picture); !picture) return result;
    ShowCastPicture();
    if (animStep == WorkingPicture) {
        // A fireball costs one point of power, taken before the shot is made, so a full caster
        // passes 59 and not 60. With none left the order is stopped, though the pictures still run
        // on to their end.
        if (power > 0) {
            _Char::Fire();
            power = Saturate(int64_t{power} - 1);
            FireBuda(Saturate(int64_t{x} * CellPixels + FireballOffset),
                     Saturate(int64_t{y} * CellPixels + FireballOffset), targetPixelX, targetPixelY, id, power);
            PlayEffect(EF_BUDA, SoundVolume, x, y);
        } else {
            SetOrderStop(id, SRC_AUTO);
        }
    }
    // The shot left one picture earlier; reloading starts and busy is cleared when the cycle is
    // back at its first picture.
    if (animStep != 0) return 0;
    reloadCount = 0;
    busy = 0;
    FontAlignMent();
    return 1;
}

// --- casting ------------------------------------------------------------------------------------

int _Buda::CastStep(int spell) {
    // Moves one picture every frameTicks calls. With 2 ticks and both counters at 0, the sixth
    // call reaches picture 3 and works the spell; a result of 1 would come on the eighth.
    CountUp(frameCount);
    if (frameCount < frameTicks) return 0;
    frameCount = 0;
    ShowCastPicture();
    if (animStep == WorkingPicture) {
        WorkSpell(spell);
        // Ordered as soon as the spell is worked, so that the same order does not run through the
        // pictures and cast a second time.
        SetOrderStop(id, SRC_AUTO);
    }
    if (animStep != 0) return 0;
    reloadCount = 0;
    busy = 0;
    return 1;
}

// The steps go from approach to aim to cast, and aim may send the caster back to approach when the
// target has moved off. The spell code is passed through to CastStep; here it matters just for the
// heal's check on hit points.
int _Buda::TargetSpellStep(int spell) {
    switch (step) {
        case SPELL_APPROACH: {
            const int over = MoveStep();
            if (targetType != TARGET_OBJECT) {
                // Nothing is cast on an empty cell.
                if (over == 1) SetOrderStop(id, SRC_AUTO);
                break;
            }
            if (BetweenCells()) {
                // A caster on its way is making progress, so failed tries are forgotten. Range is
                // judged on whole cells alone.
                retryCount = 0;
                break;
            }
            if (!IsCharOnMap(targetId)) {
                SetOrderStop(id, SRC_AUTO);
                break;
            }
            if (IsObjectWithin(targetId, x, y, SpellRange)) step = SPELL_AIM;
            // Only a walk that ended short of the target counts as a try.
            if (over == 1) {
                // The order is given up when the count passes the limit: with a limit of 3, on the
                // fourth walk that ends without success.
                CountUp(retryCount);
                if (retryCount > retryLimit) SetOrderStop(id, SRC_AUTO);
            }
            break;
        }
        case SPELL_AIM: {
            if (targetType != TARGET_OBJECT) {
                step = SPELL_APPROACH;
                break;
            }
            if (!IsCharOnMap(targetId)) {
                SetOrderStop(id, SRC_AUTO);
                break;
            }
            const _Char& target = *CharAt(targetId);
            // Range is tested again because the target may have moved since the approach. The
            // target's present cell then sets the facing.
            if (IsObjectWithin(targetId, x, y, SpellRange)) {
                animStep = 0;
                goalX = target.x;
                goalY = target.y;
                facing = GetDirection8(x, y, goalX, goalY);
                if (spell == ORDER_HEAL_AT && target.hp >= target.maxHp)
                    SetOrderStop(id, SRC_AUTO);
                else
                    step = SPELL_CAST;
            } else if (actionSource == SRC_COMMAND) {
                // A commanded caster follows its target; one acting on its own lets it go in the
                // branch below.
                step = SPELL_APPROACH;
                MoveTo(target.x, target.y);
            } else {
                SetOrderStop(id, SRC_AUTO);
            }
            break;
        }
        case SPELL_CAST:
            // Set again on every tick of the cast; CastStep clears it when the pictures have come
            // round.
            busy = 1;
            if (CastStep(spell) == 1) SetOrderStop(id, SRC_AUTO);
            break;
        default: break;
    }
    return 1;
}

// --- finding targets -------------------------------------------------------------------------

int _Buda::FindHealTarget(int radius) {
    // Takes the first hurt organic friend in row order, not the nearest or the weakest. From (10,
    // 10) with radius 5, one at (6, 6) is chosen before one at (10, 9). Returns 0 when there is
    // none.
    const Square s = SquareAround(x, y, radius);
    for (int cy = s.y1; cy <= s.y2; ++cy)
        for (int cx = s.x1; cx <= s.x2; ++cx) {
            const int found = GetGroundChar(cx, cy);
            const _Char* object = CharAt(found);
            if (object != nullptr && object->HasFlag(CF_ORGANIC) && object->hp < object->maxHp && IsFriendOf(found, id))
                return found;
        }
    return 0;
}

int _Buda::FindSpellTarget(int radius) {
    // Each object once, in the order the rows first find it.
    std::array<int16_t, CharCapacity> found{};
    // An object covering several cells is met more than once. Listing it once gives each object
    // the same chance in the draw, and keeps count within the array's capacity.
    std::bitset<CharCapacity> listed;
    int count = 0;
    const Square s = SquareAround(x, y, radius);
    for (int cy = s.y1; cy <= s.y2; ++cy)
        for (int cx = s.x1; cx <= s.x2; ++cx) {
            const int object = GetGroundChar(cx, cy);
            // The alive test must stay first: it turns away empty cells before the number is used
            // as an index into the set.
            if (!IsCharAlive(object) || IsFriendOf(object, id) || listed[static_cast<size_t>(object)]) continue;
            listed.set(static_cast<size_t>(object));
            found[static_cast<size_t>(count++)] = static_cast<int16_t>(object);
        }
    // An empty list gives a negative pick, which becomes 0, the value callers take as no target.
    const int pick = PickRandom(count);
    return pick < 0 ? 0 : found[static_cast<size_t>(pick)];
}

// --- casting on its own --------------------------------------------------------------------

void _Buda::IdleSpells() {
    // Adding the id spreads the casters over different ticks. With FrameRandom at 115, id 5 makes
    // 120 and acts, while id 6 makes 121 and waits.
    if (onMap != 1 || (int64_t{FrameRandom} + id) % IdlePeriod != 0) return;
    // A spell with nothing to aim at is not ordered.
    const auto aimAt = [this](int (*setter)(int, int, int, int), int targetIdFound) {
        if (const _Char* target = CharAt(targetIdFound)) setter(id, target->x, target->y, SRC_AUTO);
    };
    // The mask gives 0 to 7, one case each. A caster without the drawn spell's button or mana does
    // nothing this time; there is no second draw.
    switch (Random() & 7) {
        case 0:
            if (HasButton(ButtonHeal) && power >= HealMana) aimAt(SetOrderHealAt, FindHealTarget(sight));
            break;
        case 1:
            if (HasButton(ButtonMassHeal) && power >= HealMana) SetOrderMassHeal(id, SRC_AUTO);
            break;
        case 2:
            // The search runs after the button and mana tests have passed, so the map is not
            // scanned for a spell that could not be cast.
            if (HasButton(ButtonThunder) && power >= StrikeMana) aimAt(SetOrderThunder, FindSpellTarget(sight));
            break;
        case 3:
            if (HasButton(ButtonEarth) && power >= StrikeMana) aimAt(SetOrderEarth, FindSpellTarget(sight));
            break;
        case 4:
            if (HasButton(ButtonBetray) && power >= StrikeMana) aimAt(SetOrderBetray, FindSpellTarget(sight));
            break;
        case 5:
            if (IsComputer(owner) && HasButton(ButtonDestroyMines) && power > ComCastMana)
                SetOrderMineDetect(id, SRC_AUTO);
            break;
        case 6:
            if (IsComputer(owner) && HasButton(ButtonConceal) && power > ComCastMana) SetOrderConceal(id, SRC_AUTO);
            break;
        case 7:
            if (IsComputer(owner) && IsOnGuardPoint(id) == 0) {
                // One draw serves both axes, with FrameRandom added for the row so the two shifts
                // usually differ. For r = 23 and FrameRandom = 4 the column moves by -3 + 5 = 2
                // and the row by -7 + 5 = -2. For non-negative numbers each shift lies between -4
                // and +5, and the goal is not clipped to the map here.
                const int64_t r = Random();
                SetOrderMove(id, Saturate(int64_t{x} - r % WanderSpan + WanderSpan / 2),
                             Saturate(int64_t{y} - (r + FrameRandom) % WanderSpan + WanderSpan / 2), SRC_AUTO);
            }
            break;
        default: break;
    }
}
