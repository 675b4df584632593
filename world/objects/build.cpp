// The building base: footprint, construction, sale and cancelling, the collapse, orders, hit tests, the shared tick.
#include "world/objects/build.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "os/message_box.h"
#include "platform/sound.h"
#include "platform/sprite_set.h"
#include "world/map/fog.h"
#include "world/map/map_layers.h"
#include "world/map/minimap.h"
#include "world/objects/char_factory.h"
#include "world/objects/damage.h"
#include "world/objects/kind_table.h"
#include "world/objects/money.h"
#include "world/objects/order_codes.h"
#include "world/objects/orders.h"
#include "world/record/random.h"
#include "world/record/screen_layout.h"
#include "world/record/stage.h"
#include "world/record/world.h"

namespace {

// Carries a building through its life on the map: claiming cells, rising or being sold percent by
// percent, changing its picture, and leaving the map when cancelled, sold or destroyed.
// BeginBuildingTick takes the building off the minimap, advances construction or sale and takes a
// waiting order; BuildingAction then acts on `action` and tells the caller whether to remove the
// building; EndBuildingTick places it on the screen and paints it back. The thread through all of
// this is buildPercent, where 100 is a finished building. PlaceFootprint must come before
// ClearFootprint, which puts back the ground it saved.
constexpr int32_t SellPerTick = 2;  // percent
constexpr int32_t ComRepairMoney = 1000;
// A building's box runs to the last pixel of its used cells, and half a cell
// above them when its first used row is not the footprint's first.
constexpr int LastCellPixel = CellPixels - 1;
constexpr int OverhangPixels = CellPixels / 2;

// The site picture of set 14 by footprint; -1 for a footprint it has none
// for.
int32_t SiteFrame(int w, int h) {
    if (w == 4 && h == 4) return 0;
    if (w == 3 && h == 3) return 4;
    if (w == 3 && h == 2) return 47;
    if (w == 2 && h == 2) return 7;
    if (w == 1 && h == 1) return 9;
    return -1;
}

}  // namespace

// The used rectangle ends at column 1 and row 1 from the start, so FootprintFits refuses a
// footprint narrower or lower than two cells until those ends are changed. A rally point of -1, -1
// stands until TakeOrder stores one.
_Build::_Build(int newId, int cellX, int cellY, int percent, int player)
    : _Char(newId, cellX, cellY, player), BuildWords{} {
    buildPercent = percent;
    createdComplete = percent == 100 ? 1 : 0;
    armourClass = AC_BUILDING;
    flags |= CF_PRODUCER | CF_REPAIRABLE | CF_BUILDING;
    usedX2 = 1;
    usedY2 = 1;
    rallyX = -1;
    rallyY = -1;
}

// --- the footprint ------------------------------------------------------------

// Saved images can hold any footprint: one the saved cells cannot hold, or
// a used rectangle outside it, is never walked.
bool _Build::FootprintFits() const {
    // The used ends are inclusive, hence `<` against the sides. A 3 x 2 footprint allows usedX2 up
    // to 2 and usedY2 up to 1, and its last index, 1 * 3 + 2 = 5, stays within savedCells.
    return footW >= 1 && footH >= 1 && footW * footH <= BuildSavedCells && usedX1 >= 0 && usedX1 <= usedX2 &&
           usedX2 < footW && usedY1 >= 0 && usedY1 <= usedY2 && usedY2 < footH;
}

// The visitor gets the map cell and its index in savedCells. The index counts across the whole
// footprint, not the used rectangle: with a width of 4, row 1 and column 2 give 6. Saving and
// restoring both go through here, so they agree on it.
template <typename Visit>
void _Build::ForEachUsedCell(Visit&& visit) const {
    if (!FootprintFits()) return;
    for (int r = usedY1; r <= usedY2; ++r)
        for (int c = usedX1; c <= usedX2; ++c) visit(FootLeft() + c, FootTop() + r, r * footW + c);
}

void _Build::PlaceFootprint() {
    ForEachUsedCell([&](int cx, int cy, int saved) {
        // The attribute is saved before cellCode covers it. Placing twice without clearing in
        // between would save the building's own code as if it were the ground.
        savedCells[saved] = GetCellAttr(cx, cy);
        PaintMiniMapChar(cx, cy, owner, 0);
        SetGroundChar(id, cx, cy);
        SetCellAttr(cx, cy, cellCode);
    });
}

// Takes the building off the ground layer first, then has MarkFootprint restore the attributes, so
// the cells end as PlaceFootprint found them.
void _Build::ClearFootprint() {
    ForEachUsedCell([](int cx, int cy, int) { ClearGroundChar(cx, cy); });
    MarkFootprint();
}

// Writes the saved attributes back to the cells; it does not write cellCode. It relies on
// savedCells having been filled by PlaceFootprint or a loaded image.
void _Build::MarkFootprint() {
    ForEachUsedCell([&](int cx, int cy, int saved) { SetCellAttr(cx, cy, savedCells[saved]); });
}

// Packs position, footprint size and used rectangle into four words, two 32-bit fields in each, so
// InTheDark can compare eight values with four tests. The asserts stop the build if the fields of
// a pair are moved apart, since each memcpy reads both at once.
std::array<uint64_t, 4> _Build::RectangleWords() const {
    static_assert(offsetof(CharWords, y) == offsetof(CharWords, x) + 4);
    static_assert(offsetof(CharWords, footH) == offsetof(CharWords, footW) + 4);
    static_assert(offsetof(BuildWords, usedX2) == offsetof(BuildWords, usedX1) + 4);
    static_assert(offsetof(BuildWords, usedY2) == offsetof(BuildWords, usedY1) + 4);
    const auto* object = reinterpret_cast<const unsigned char*>(static_cast<const CharWords*>(this));
    const auto* build = reinterpret_cast<const unsigned char*>(static_cast<const BuildWords*>(this));
    std::array<uint64_t, 4> words{};
    std::memcpy(&words[0], object + offsetof(CharWords, x), sizeof(uint64_t));
    std::memcpy(&words[1], object + offsetof(CharWords, footW), sizeof(uint64_t));
    std::memcpy(&words[2], build + offsetof(BuildWords, usedX1), sizeof(uint64_t));
    std::memcpy(&words[3], build + offsetof(BuildWords, usedY1), sizeof(uint64_t));
    return words;
}

// Remembers its last answer and reuses it while the explored map's generation, the local player
// and the rectangle are unchanged. Anything else the answer comes to depend on must join this
// comparison, or a stale result would be returned.
bool _Build::InTheDark() const {
    const std::array<uint64_t, 4> words = RectangleWords();
    const DarkMark& d = dark_;
    if (d.valid && d.generation == MaybeExplored.generation && d.local == World.localPlayer && d.words[0] == words[0] &&
        d.words[1] == words[1] && d.words[2] == words[2] && d.words[3] == words[3])
        return d.dark;
    // A footprint that does not fit counts as dark, which keeps its rectangle from ever reaching
    // the minimap calls.
    const bool dark = !FootprintFits() || !MaybeExploredHere(FootLeft() + usedX1, FootTop() + usedY1,
                                                             FootLeft() + usedX2, FootTop() + usedY2);
    dark_ = {MaybeExplored.generation, World.localPlayer, true, dark, words};
    return dark;
}

// The minimap's upkeep runs for every building every frame, so the used
// rectangle goes to it whole rather than cell by cell.
void _Build::ClearUsedOnMiniMap() const {
    if (!InTheDark())
        ClearExploredMiniMapChars(FootLeft() + usedX1, FootTop() + usedY1, FootLeft() + usedX2, FootTop() + usedY2);
}

void _Build::PaintUsedOnMiniMap() const {
    if (!InTheDark())
        PaintExploredMiniMapChars(FootLeft() + usedX1, FootTop() + usedY1, FootLeft() + usedX2, FootTop() + usedY2,
                                  owner, 0);
}

// --- construction, sale and the picture -----------------------------------------

// A sale pays back the building's own price, a hundredth per percent,
// whatever its last product cost.
int _Build::SellStep() {
    if (hp <= 0) return 0;
    buttonCount = ProgressButtonCount;
    if (buildPercent > 0) {
        // The last single percent is sold alone so the count ends at 0: from 51 it runs 49, 47 and
        // so on to 1, then 0.
        const int32_t percents = buildPercent == 1 ? 1 : SellPerTick;
        buildPercent -= percents;
        // The division comes first and drops the remainder: a cost of 1,250 pays 12 per percent,
        // 24 for a normal tick and 1,200 for a sale from 100.
        AddMoney(owner, percents * (KindTable.Get(kind, nation).cost / 100));
    }
    buttons[0] = buildPercent;
    return 1;
}

int _Build::ConstructStep() {
    const int32_t perPercent = maxHp / 100;
    // The first percent must be paid for before anything else happens; without the money the site
    // stays at 0 and tries again on the next call.
    if (buildPercent == 0) {
        if (!SpendMoney(owner, stepCost)) return 0;
        buildPercent = 1;
        if (hp < perPercent) hp += perPercent;
        stepCount = 0;
    }
    // A dead site leaves before `action` is written below, so the dying and removal set by
    // BuildingAction are not overwritten.
    if (hp <= 0) return 0;
    if (buildPercent < 100) {
        buttonCount = ProgressButtonCount;
        buttons[0] = buildPercent;
        action = ACTION_UNDER_CONSTRUCTION;
        // The payment falls on the call after the wait: with stepTicks at 5, a percent takes six
        // calls. If the money is short, stepCount stays full and each later call tries again, so
        // no waiting is lost.
        if (stepCount < stepTicks) {
            ++stepCount;
        } else if (SpendMoney(owner, stepCost)) {
            ++buildPercent;
            if (buildPercent == 100 && owner == World.localPlayer) PlayEffect(EF_VOICE_BUILDDONE, SoundVolume, 0, 0);
            // Adds at most one share per percent, and only below the level due. With maxHp 400, a
            // site at 180 that reaches 50 percent is due 200 and rises to 184; damage is not made
            // good at once.
            if (hp < perPercent * buildPercent) hp += perPercent;
            stepCount = 0;
        }
    }
    return 1;
}

// Picks the look from the percent: up to 50 a site, 51-99 half built, and 100 complete or, at half
// strength or less, damaged. The rest runs only when the look changes, so the fire and the sight
// refresh are not repeated every tick. The pictures lie one footprint width apart: with baseFrame
// 100 and footW 3, half built is 97 and damaged 103.
void _Build::SetLook(int pictureSet, int baseFrame) {
    const int32_t p = buildPercent;
    int32_t wanted = LOOK_HALF_BUILT;
    if (p == 100)
        wanted = hp > maxHp / 2 ? LOOK_COMPLETE : LOOK_DAMAGED;
    else if (p <= 50)
        wanted = LOOK_SITE;
    if (wanted == look) return;
    look = wanted;
    switch (wanted) {
        case LOOK_COMPLETE:
            sightDue = 1;
            RefreshSight();
            spriteSet = pictureSet;
            frame = baseFrame;
            break;
        case LOOK_DAMAGED:
            StartFire();
            spriteSet = pictureSet;
            frame = baseFrame + footW;
            break;
        case LOOK_SITE:
            spriteSet = SPR_BUILD1;
            if (const int32_t site = SiteFrame(footW, footH); site >= 0)
                frame = site;
            else
                os::MessageBox("0010 : Building()", "r35");
            break;
        default:
            spriteSet = pictureSet;
            frame = baseFrame - footW;
            break;
    }
}

// A result of 0 means the building is dead or its first percent is unpaid, and the picture stays
// as it was.
int _Build::Building(int pictureSet, int baseFrame) {
    if (action == ORDER_SELL) {
        if (SellStep() == 0) return 0;
    } else if (ConstructStep() == 0) {
        return 0;
    }
    SetLook(pictureSet, baseFrame);
    return 1;
}

// Returns 1 when a finished building stays and only its production ends, and 0 when a site has
// been cleared and the caller must remove it. At 40 percent, production pays back 40 steps but a
// site 39.
int _Build::Cancel() {
    if (buildPercent == 100) {
        // Production is given up: what was paid for the progress comes back.
        if (buttonCount == ProgressButtonCount) AddMoney(owner, stepCost * std::clamp(buttons[0], 0, 100));
        SetOrderStop(id, SRC_AUTO);
        return 1;
    }
    // A site: every percent but the first comes back.
    AddMoney(owner, stepCost * std::max(buildPercent - 1, 0));
    ClearFootprint();
    return 0;
}

int _Build::Destroyed() {
    _Char::Destroyed();
    PlayEffect(EF_COLLAPSE, SoundVolume, x, y);
    // The loop covers the whole footprint, unused cells included, and never touches savedCells, so
    // only the size is checked here and not the used rectangle.
    if (footW < 1 || footH < 1 || footW * footH > BuildSavedCells) return 1;
    for (int r = 0; r < footH; ++r)
        for (int c = 0; c < footW; ++c) {
            const int px = (FootLeft() + c) * CellPixels + CellPixels / 2;
            const int py = (FootTop() + r) * CellPixels + CellPixels / 2;
            if (Random() % 2 == 0)
                SetExplode(px, py, 0);
            else
                SetSmallExplode(px, py, 0);
            // Drawn for each cell after the explosion's own draw. Changing the number or order of
            // these draws shifts every later result of Random. Four of the ten values add smoke or
            // fire.
            switch (Random() % 10) {
                case 0: SetBigSmoke(px, py); break;
                case 1: SetSmallSmoke(px, py); break;
                case 2: SetSmallFire(px, py); break;
                case 3: SetMediumFire(px, py); break;
                default: break;
            }
        }
    return 1;
}

void _Build::DrawExtra() {}

int _Build::ComThink() {
    if (owner < 0 || owner >= PlayerCount || Stage.players[owner].controller != PT_COM) return 0;
    // The id spreads the buildings over different frames: id 37 acts when FrameRandom is 63 or
    // 163. The unsigned sum keeps the remainder from being negative.
    if ((static_cast<uint32_t>(id) + static_cast<uint32_t>(FrameRandom)) % 100 != 0) return 0;
    // Selling is weighed first. With maxHp 400, a building at 90 under attack is sold; at 90 but
    // not under attack it is repaired, provided the owner has more than 1,000.
    if (hp < maxHp / 4 && underAttack == 1)
        SetOrderSell(id, SRC_AUTO);
    else if (hp < maxHp / 2 && Stage.players[owner].money > ComRepairMoney)
        SetOrderRepair(id, SRC_AUTO);
    return 1;
}

// --- orders -----------------------------------------------------------------------

int _Build::TakeOrder() {
    // The code is copied before the base class handles the order, so the tests below see the order
    // as it stood on entry.
    const int code = order;
    const int taken = _Char::TakeOrder();
    if (taken != 1) return taken;
    if (code == ORDER_RALLY) {
        rallyX = orderX;
        rallyY = orderY;
    } else if (IsTrainOrder(code)) {
        stepTicks = StepTimeBase;
    }
    return taken;
}

// --- geometry -----------------------------------------------------------------------

int _Build::CalcScreenPos() {
    // This is the corner of the whole footprint, not of the used cells; HitTestPoint adds the used
    // offsets itself and so depends on this having run for the current view.
    screenX = (FootLeft() - World.viewX) * CellPixels + ViewPixelX;
    screenY = (FootTop() - World.viewY) * CellPixels + ViewPixelY;
    return 1;
}

int _Build::HitTestPoint(int px, int py) {
    // With screenY 200 and usedY1 1, the top is 200 + 32 - 16 = 216. The comparisons are strict,
    // so the edge pixels themselves do not count.
    const int top = usedY1 == 0 ? screenY : screenY + usedY1 * CellPixels - OverhangPixels;
    return screenX + usedX1 * CellPixels < px && px < screenX + usedX2 * CellPixels + LastCellPixel && top < py &&
           py < screenY + usedY2 * CellPixels + LastCellPixel;
}

// Works in map pixels, unlike HitTestPoint, and counts a hit when a corner of the building's box
// lies in the rectangle, edges included. The caller must pass x1 <= x2 and y1 <= y2.
int _Build::HitTestRect(int x1, int y1, int x2, int y2) {
    const int mapX = FootLeft() * CellPixels, mapY = FootTop() * CellPixels;
    const int left = mapX + usedX1 * CellPixels, right = mapX + usedX2 * CellPixels + LastCellPixel;
    const int top = mapY + usedY1 * CellPixels - (usedY1 != 0 ? OverhangPixels : 0);
    const int bottom = mapY + usedY2 * CellPixels + LastCellPixel;
    const auto inside = [&](int px, int py) { return x1 <= px && px <= x2 && y1 <= py && py <= y2; };
    return inside(left, top) || inside(right, top) || inside(left, bottom) || inside(right, bottom);
}

// Searches the ring one cell outside the used rectangle, row by row from the top left, and takes
// the first free land cell. Two by two used cells have a ring of 12. On 0 the outputs are left
// untouched.
int _Build::FindFreeTileAround(int& outX, int& outY) {
    for (int r = usedY1 - 1; r <= usedY2 + 1; ++r)
        for (int c = usedX1 - 1; c <= usedX2 + 1; ++c) {
            const bool border = r == usedY1 - 1 || r == usedY2 + 1 || c == usedX1 - 1 || c == usedX2 + 1;
            if (!border) continue;
            const int cx = FootLeft() + c, cy = FootTop() + r;
            if (IsLandFree(cx, cy)) {
                outX = cx;
                outY = cy;
                return 1;
            }
        }
    return 0;
}

// --- the tick every building kind shares --------------------------------------------

void _Build::BeginBuildingTick(int pictureSet, int baseFrame) {
    // Clearing comes first, while the rectangle still matches what EndBuildingTick painted.
    ClearUsedOnMiniMap();
    drawn = 0;
    TickBlink();
    // This runs before TakeOrder because ConstructStep writes `action` for an unfinished site and
    // would overwrite an action set by an order taken earlier in the tick.
    Building(pictureSet, baseFrame);
    Retaliate(1);  // the alarm, but no blow back
    TakeOrder();
    TickStats();
}

_Build::TickEnd _Build::BuildingAction() {
    // The cells are freed once, on the change to ACTION_DIE, and the switch below runs Dying in
    // the same call. ACTION_REMOVE then leaves the collapse and the removal to a later call.
    if (busy == 0 && hp <= 0 && action != ACTION_DIE && action != ACTION_REMOVE) {
        ClearFootprint();
        action = ACTION_DIE;
    }
    switch (action) {
        case ORDER_CANCEL:
            if (Cancel() == 0) {
                _Char::Destroyed();  // given up: no collapse
                return TickEnd::Remove;
            }
            return TickEnd::Done;
        case ACTION_DIE:
            Dying();
            action = ACTION_REMOVE;
            return TickEnd::Done;
        case ACTION_REMOVE: Destroyed(); return TickEnd::Remove;
        case ACTION_UNDER_CONSTRUCTION:
            // ConstructStep stops writing `action` at 100, so a stop order is needed to bring the
            // building out of the construction state.
            if (buildPercent >= 100) SetOrderStop(id, SRC_AUTO);
            return TickEnd::Done;
        case ORDER_REPAIR: RepairStep(); return TickEnd::Done;
        case ORDER_SELL:
            // SellStep has already paid the money percent by percent, so only the cells and the
            // object are left to give up. The base class's Destroyed is called directly to skip
            // the collapse.
            if (buildPercent <= 0) {
                ClearFootprint();
                _Char::Destroyed();
                return TickEnd::Remove;
            }
            return TickEnd::Done;
        // Idle tells the caller that none of the shared actions applied, as opposed to Done, where
        // the action was dealt with here.
        default: return TickEnd::Idle;
    }
}

int _Build::EndBuildingTick() {
    CalcScreenPos();
    PaintUsedOnMiniMap();
    return 1;
}

// --- saved words ----------------------------------------------------------------------

void _Build::VisitWords(WordVisitor& visitor) {
    // The base class's words go first and the order below is fixed, which matters to a visitor
    // that goes by position. savedCells is included because ClearFootprint needs the old ground
    // after a load; the dark mark is not visited here, as InTheDark can work it out again.
    _Char::VisitWords(visitor);
    BuildWords& w = *this;
    VisitField(visitor, "buildSpriteSet", w.buildSpriteSet);
    VisitField(visitor, "buildBaseFrame", w.buildBaseFrame);
    VisitField(visitor, "look", w.look);
    VisitField(visitor, "stepTicks", w.stepTicks);
    VisitField(visitor, "stepCount", w.stepCount);
    VisitField(visitor, "savedCells", w.savedCells);
    VisitField(visitor, "usedX1", w.usedX1);
    VisitField(visitor, "usedX2", w.usedX2);
    VisitField(visitor, "usedY1", w.usedY1);
    VisitField(visitor, "usedY2", w.usedY2);
    VisitField(visitor, "rallyX", w.rallyX);
    VisitField(visitor, "rallyY", w.rallyY);
}
