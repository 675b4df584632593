// Every campaign stage's events, played from the stage start: each fires in
// the frame of its moment (5040 x day + 120 x step + 1, or its period) and
// not in the frames beside it, and does what it should there. Objects of
// kinds the game has no class for yet count as made when the factory was
// asked for them; riders come only aboard a carrier that was made.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/game_frame.h"
#include "tests/sim/campaign_fixture.h"
#include "tests/support/fixtures.h"
#include "world/objects/order_codes.h"
#include "world/record/alliance.h"
#include "world/record/random.h"

namespace {

using campaign::Play;
using campaign::Seen;

// Empty when the event's mark is on the frame, else what is missing.
using Mark = std::function<std::string(Play&, const Seen&)>;

// One scripted event with the test for its traces. The driver calls the mark after the event's own
// frame and also after the frames beside it, where it must report something missing. A mark
// therefore has to look for a change made in this frame, not for a state that lasts.
struct Event {
    uint32_t frame;
    const char* what;
    Mark mark;
    std::function<void()> edit = nullptr;  // the state made for it, before the frame
    bool fires = true;                     // false: the frame passes without it
};

// One test parameter. The events may stand in any order, since the driver sorts its copy, but they
// share one played stage, so what an edit does stays in force for the later ones.
struct StageEvents {
    int stage;
    std::vector<Event> events;
};

// GoogleTest prints a parameter with this operator when a test fails; without it the struct would
// appear as raw bytes.
std::ostream& operator<<(std::ostream& out, const StageEvents& s) { return out << "stage " << s.stage; }

// A day is 42 steps of 120 frames. Moment(4, 1) is 20160 + 120 + 1 = 20281, and Moment(10, 0) is
// 50401, so frame 50400 is still the last one of day 9.
constexpr uint32_t Moment(int day, int step) { return 5040u * day + 120u * step + 1; }

std::string Need(bool ok, const std::string& what) { return ok ? "" : what; }
// Gives the first complaint in the list. All parts are worked out before the call, even when an
// early one fails, so none may rely on another having passed: a part that uses a pointer has to
// check it itself. Both, in contrast, stops at the first mark that fails.
std::string All(std::initializer_list<std::string> parts) {
    for (const std::string& p : parts)
        if (!p.empty()) return p;
    return "";
}

Mark Message(int offset) {
    return [offset](Play&, const Seen&) { return Need(Play::Shown(offset), "message " + std::to_string(offset)); };
}

// Some cell of the reveals newly explored, all of them explored.
Mark Reveals(std::vector<std::array<int, 3>> points) {
    // The ground stays explored after the event, so being explored would also hold in the next
    // frame. The count of newly explored cells ties the mark to this frame. It is added up over
    // the points because their circles overlap and some ground may be known already.
    return [points](Play&, const Seen& seen) {
        int fresh = 0;
        for (const auto& [x, y, r] : points) {
            fresh += Play::NewlyExplored(seen, x, y, r);
            if (!Play::Explored(x, y)) return "(" + std::to_string(x) + ", " + std::to_string(y) + ") unexplored";
        }
        return Need(fresh > 0, "nothing newly explored");
    };
}
// Both ends are included and the radius is 7 throughout: Grid(86, 94, 4, 81, 89, 4) gives x of 86,
// 90, 94 and y of 81, 85, 89, nine points. The steps must be above 0 or the loops do not end.
std::vector<std::array<int, 3>> Grid(int x1, int x2, int dx, int y1, int y2, int dy) {
    std::vector<std::array<int, 3>> points;
    for (int y = y1; y <= y2; y += dy)
        for (int x = x1; x <= x2; x += dx) points.push_back({x, y, 7});
    return points;
}

// The number asked for in this frame, summed over the owners, must match exactly. A count of 0
// would make no mark, as it would also hold in frames without the event.
Mark Asked(int kind, int nation, std::initializer_list<int> owners, int count) {
    // An initializer_list does not own its elements, and they are gone once the full expression
    // with the call ends. The mark runs much later, so it keeps a vector.
    const std::vector<int> who(owners);
    return [=](Play& play, const Seen& seen) {
        int asked = 0;
        for (const int owner : who) asked += play.Asked(seen, kind, nation, {owner});
        // A class not built yet is reported once for each, whoever owns it.
        if (!HasCharClass(kind, nation)) asked = play.Asked(seen, kind, nation, {});
        return Need(asked == count, std::to_string(asked) + " of kind " + std::to_string(kind));
    };
}

// Says nothing about how many carriers came, so the table uses it beside an Asked mark that counts
// them.
Mark RidersAboard(int owner, int carrierKind) {
    return [=](Play&, const Seen& seen) {
        return Need(Play::AllNewRide(seen, owner, carrierKind), "a rider without its carrier");
    };
}

// Takes any number of marks, not just two, and returns the first complaint; the marks after it are
// not run. The returned mark holds its own copies, so the list passed in may be a temporary.
Mark Both(std::vector<Mark> marks) {
    return [marks](Play& play, const Seen& seen) {
        for (const Mark& m : marks)
            if (std::string missing = m(play, seen); !missing.empty()) return missing;
        return std::string();
    };
}

// What x and y mean depends on the code: for ORDER_ATTACK_OBJECT x is the target's id and y is 0,
// for moving, building and conquering they are a cell.
struct Order {
    int32_t code, x, y, source;
};

// Every on-map object the test picks got the order from the events, and
// there is at least one.
Mark Ordered(std::function<bool(const _Char&)> pick, Order want) {
    return [=](Play&, const Seen& seen) {
        int total = 0, given = 0;
        // Ids start at 1; 0 stands for no object, as in the empty transport slots of stage 13.
        for (int id = 1; id < CharCapacity; ++id) {
            const _Char* o = CharAt(id);
            // The pick sees the object as it is after the frame. A pick that asks for ACTION_IDLE
            // therefore needs an object that is still idle once the order has been given.
            if (o == nullptr || o->onMap != 1 || !pick(*o)) continue;
            ++total;
            const campaign::Before& b = seen.objects[static_cast<size_t>(id)];
            const bool now =
                o->order == want.code && o->orderX == want.x && o->orderY == want.y && o->orderSource == want.source;
            // An order stays on the object after the frame that gave it. Comparing with the state
            // before the frame makes the count fall short in the next frame, where the same order
            // is no longer new.
            const bool before =
                b.order == want.code && b.orderX == want.x && b.orderY == want.y && b.orderSource == want.source;
            given += now && !before;
        }
        return Need(total > 0 && given == total, std::to_string(given) + " of " + std::to_string(total) + " ordered");
    };
}

bool IsEnemyOf1(const _Char& o) { return IsAllied(1, o.owner) == 0; }
bool IsArmedUnit(const _Char& o) { return o.HasFlag(CF_UNIT) && o.HasFlag(CF_CAN_ATTACK); }
bool Counts(const _Char& o) { return o.kind != KIND_MINE && o.kind != KIND_TREASURE; }

// The object made this frame at the cell.
const _Char* NewAt(const Seen& seen, int x, int y, int kind, int owner) {
    // Gives null when nothing fits, so callers check the result before they look at the object's
    // nation, order or building state.
    for (int id : Play::NewIds(seen))
        if (const _Char* o = CharAt(id); o->x == x && o->y == y && o->kind == kind && o->owner == owner) return o;
    return nullptr;
}

// A free land cell of the zone of (x, y), the nearest ring first.
std::pair<int, int> FreeLandNear(int x, int y) {
    // Each pass goes over the whole square again, but the cells of the smaller squares have
    // already been refused, so a hit lies on the new outer ring. For r = 1 that is the 8 cells
    // around the start. The fixed order makes the choice the same in each run.
    for (int r = 0; r < 20; ++r)
        for (int cy = y - r; cy <= y + r; ++cy)
            for (int cx = x - r; cx <= x + r; ++cx)
                if (IsLandFree(cx, cy) && GetCellBlock(cx, cy) == GetCellBlock(x, y)) return {cx, cy};
    // Nothing free within 19 cells: the starting cell comes back although it is not free.
    return {x, y};
}

// Sets the hit points to 0 and leaves the objects in place; what follows from that is up to the
// game, in the frame the driver plays next.
void Kill(std::function<bool(const _Char&)> pick) {
    for (int id = 1; id < CharCapacity; ++id)
        if (_Char* o = CharAt(id); o != nullptr && pick(*o)) o->hp = 0;
}

// Shared through a global because an edit takes no arguments and returns nothing, so it cannot
// hand the id to the mark.
int madeId = 0;  // what an edit made, for its mark

// The highest id nothing holds: an object made there comes last in id order.
int LastFreeId() {
    // Searches downwards from the top id and gives 0 when all are taken.
    for (int id = CharCapacity - 1; id > 0; --id)
        if (CharEntry(id) == nullptr) return id;
    return 0;
}

// --- the stages ---------------------------------------------------------------------

Mark Stage6Quotas() {
    // Two kinds of change are checked: some quotas grow by 3, others are set to 6 whatever they
    // were. Those set to 6 would still look right a frame later; the growth, measured against the
    // quotas before the frame, would not.
    return [](Play&, const Seen& seen) {
        const auto& was = seen.quotas;
        const int32_t* second = Stage.players[2].quota;
        const int32_t* third = Stage.players[3].quota;
        for (int kind : {KIND_TANK, KIND_CANNONTANK, KIND_HORSEMAN, KIND_SAMTANK})
            if (second[kind] != was[2][kind] + 3) return "player 2 kind " + std::to_string(kind);
        if (third[KIND_HORSEMAN] != was[3][KIND_HORSEMAN] + 3) return std::string("player 3 horsemen");
        for (int kind : {KIND_TANK, KIND_CANNONTANK, KIND_SAMTANK})
            if (third[kind] != 6) return "player 3 kind " + std::to_string(kind);
        return std::string();
    };
}

Mark Stage13Quotas() {
    return [](Play&, const Seen& seen) {
        for (int p = 0; p < PlayerCount; ++p) {
            const int32_t* q = Stage.players[p].quota;
            const auto& was = seen.quotas[p];
            // The warship quotas are raised to at least 1 and never lowered: 0 becomes 1, while 3
            // stays 3. The shipyard quota goes up by one in any case, which ties the mark to this
            // frame.
            const bool changed = q[KIND_SHIPYARD] == was[KIND_SHIPYARD] + 1 &&
                                 q[KIND_HEAVYWARSHIP] == std::max(was[KIND_HEAVYWARSHIP], 1) &&
                                 q[KIND_LIGHTWARSHIP] == std::max(was[KIND_LIGHTWARSHIP], 1);
            const bool same = std::equal(was.begin(), was.end(), q);
            // Player 1 must keep all quotas as they were; the others, player 0 included, must have
            // changed.
            if (p == 1 ? !same : !changed) return "player " + std::to_string(p);
        }
        return std::string();
    };
}

Mark Stage13Landing() {
    std::vector<Mark> marks = {Reveals(Grid(63, 67, 1, 15, 26, 1))};
    // Two ships for each of the six players, counted together here. The last mark below checks how
    // they are shared out.
    marks.push_back(Asked(KIND_TRANSPORTSHIP, 0, {2, 3, 4, 5, 6, 7}, 12));
    for (int p = 2; p <= 7; ++p) marks.push_back(RidersAboard(p, KIND_TRANSPORTSHIP));
    marks.push_back([](Play&, const Seen& seen) {
        // Row 0 belongs to player 2 and row 5 to player 7. Each row has three slots, of which the
        // first two hold the ids of the ships made and the third stays 0.
        for (int row = 0; row < 6; ++row)
            for (int t = 0; t < 3; ++t) {
                const int id = World.scriptTransports[row][t];
                const _Char* ship = CharAt(id);
                // While the game has no class for the ship nothing is made, and then all three
                // slots must be 0.
                const bool made = t < 2 && HasCharClass(KIND_TRANSPORTSHIP, 0);
                // The id must have been unused before the frame; otherwise an older ship that sits
                // in the slot would pass for a new one.
                const bool ok = made ? ship != nullptr && !seen.objects[static_cast<size_t>(id)].inUse &&
                                           ship->kind == KIND_TRANSPORTSHIP && ship->owner == row + 2
                                     : id == 0;
                if (!ok) return "transport " + std::to_string(t) + " of player " + std::to_string(row + 2);
            }
        return std::string();
    });
    return Both(marks);
}

// The port, made at the first frame, and the vanguard's orders.
Mark Stage15Port() {
    return [](Play& play, const Seen& seen) {
        struct Placed {
            int kind, x, y, owner;
        };
        // Filled in the order of the table below, and later read by position: 2 is the guard
        // tower, 4 the archer, 5 the gunner. A change to the table's order has to be carried over
        // to those indices.
        std::vector<const _Char*> made;
        for (const Placed& p :
             {Placed{KIND_HQ, 45, 51, 3}, Placed{KIND_SHIPYARD, 43, 56, 3}, Placed{KIND_GUARDTOWER, 40, 52, 3},
              Placed{KIND_FIREHOUSE, 50, 54, 3}, Placed{KIND_ARCHER, 48, 57, 3}, Placed{KIND_GUNNER, 42, 47, 3}}) {
            const _Char* o = NewAt(seen, p.x, p.y, p.kind, p.owner);
            if (o == nullptr || o->nation != 0 || o->buildPercent != 100) return "kind " + std::to_string(p.kind);
            made.push_back(o);
        }
        // Ids are handed out when the objects are made, so the attack orders can be checked only
        // after the port's own objects have been found.
        const int tower = made[2]->id, archer = made[4]->id, gunner = made[5]->id;
        struct Vanguard {
            int kind, x, y;
            Order order;
        };
        for (const Vanguard& v : {Vanguard{KIND_ARCHER, 48, 57, {ORDER_ATTACK_OBJECT, tower, 0, SRC_COMMAND}},
                                  Vanguard{KIND_GUNNER, 51, 56, {ORDER_ATTACK_OBJECT, archer, 0, SRC_COMMAND}},
                                  Vanguard{KIND_GUNNER, 48, 55, {ORDER_ATTACK_OBJECT, gunner, 0, SRC_COMMAND}},
                                  Vanguard{KIND_CONQUEROR, 50, 57, {ORDER_CONQUER, 43, 56, SRC_COMMAND}}}) {
            const _Char* o = NewAt(seen, v.x, v.y, v.kind, 2);
            if (o == nullptr || o->nation != 1 || o->order != v.order.code || o->orderX != v.order.x ||
                o->orderY != v.order.y)
                return "player 2 kind " + std::to_string(v.kind) + " at " + std::to_string(v.x);
        }
        // Two conquerors at (50, 58): for the headquarters and the fire house.
        std::vector<std::pair<int, int>> goals;
        // NewAt would find the same one of the two each time, as they share a cell, so all new
        // objects are searched.
        for (int id : Play::NewIds(seen))
            if (const _Char* o = CharAt(id); o->kind == KIND_CONQUEROR && o->x == 50 && o->y == 58)
                goals.push_back({o->orderX, o->orderY});
        // Sorted so that it does not matter which of the two was made first. The comparison then
        // also requires that there are exactly two.
        std::sort(goals.begin(), goals.end());
        if (goals != std::vector<std::pair<int, int>>{{45, 52}, {50, 54}}) return std::string("conquerors at 50, 58");
        if (play.Asked(seen, KIND_AIRTRANSPORT, 1, {2}) != 2) return std::string("air transports");
        if (play.Asked(seen, KIND_TANK, 1, {2}) != 1) return std::string("tank");
        return std::string();
    };
}

// The vanguard's last worker in the port gets a tower to build.
Mark Stage15Tower() {
    return [](Play&, const Seen&) {
        const _Char* worker = nullptr;
        // No break: each match replaces the one before, which leaves the worker with the highest
        // id. The edit for this event puts its farmer at the highest free id for that reason.
        for (int id = 1; id < CharCapacity; ++id)
            if (const _Char* o = CharAt(id);
                o != nullptr && o->owner == 2 && o->kind == KIND_FARMER && GetCellBlock(o->x, o->y) == 2)
                worker = o;
        if (worker == nullptr) return std::string("no worker");
        constexpr std::pair<int, int> Sites[] = {{39, 45}, {40, 49}, {47, 62}, {52, 60}, {55, 55},
                                                 {58, 51}, {54, 44}, {50, 40}, {45, 41}};
        // Site and tower both come from the same random value, read after the frame. With 13, 13 %
        // 9 = 4 picks (55, 55), and 13 is odd, so a guard tower is due.
        const auto [x, y] = Sites[FrameRandom % 9];
        const int code = FrameRandom % 2 == 0 ? ORDER_BUILD_CANNONTOWER : ORDER_BUILD_GUARDTOWER;
        return Need(worker->order == code && worker->orderX == x && worker->orderY == y, "no tower ordered");
    };
}

bool InCamp17(const _Char& o) { return o.x >= 86 && o.x <= 99 && o.y >= 79 && o.y <= 90; }

// The count is the number of the wave. The flag must step from count - 1 to count in this very
// frame, so the third wave needs 2 before and 3 after, and a wave that came twice or was left out
// would show.
Mark Stage17Wave(int count) {
    return [count](Play& play, const Seen& seen) {
        return All({Need(Play::Shown(33504), "no message"),
                    Need(World.scriptFlags[3] == count && seen.flags[3] == count - 1, "wave count"),
                    Need(play.Asked(seen, KIND_TRANSPORTSHIP, 0, {6}) == 4, "transports"),
                    Need(Play::AllNewRide(seen, 6, KIND_TRANSPORTSHIP), "riders")});
    };
}

// A wave of the allies' fleet: any sign of one.
Mark Stage17AnyWave() {
    return [](Play& play, const Seen& seen) {
        // Made for an event that must not fire. There the mark has to fail, and a test for the
        // complete wave would fail as soon as one part was absent. This one is met by a single
        // sign, so its failure means that none of the three was there.
        const bool any = Play::Shown(33504) || World.scriptFlags[3] != seen.flags[3] ||
                         play.Asked(seen, KIND_TRANSPORTSHIP, 0, {6}) != 0;
        return Need(any, "no wave");
    };
}

Mark Stage19Monks() {
    return [](Play& play, const Seen& seen) {
        // One transport for the two players together, whichever of them owns it; that is why the
        // riders of both are looked at.
        const std::string asked = Asked(KIND_AIRTRANSPORT, 0, {2, 3}, 1)(play, seen);
        return All(
            {asked, Need(Play::AllNewRide(seen, 2, KIND_AIRTRANSPORT) && Play::AllNewRide(seen, 3, KIND_AIRTRANSPORT),
                         "monks without their transport")});
    };
}

// Built on the first call and kept for the whole run. The frame numbers count from the start of
// the stage, with 1 as the first frame.
const std::vector<StageEvents>& Stages() {
    static const std::vector<StageEvents> stages = {
        {4, {{1, "the enemy fortress is revealed", Reveals({{97, 28, 5}})}}},
        {6,
         {{1, "the camp's ground is revealed and the anti-air carts hold their posts",
           Both({Reveals(Grid(5, 14, 1, 5, 12, 1)),
                 [](Play&, const Seen&) {
                     // The carts remain held after the first frame, and a stage without carts
                     // would pass as well. The Reveals mark beside this one is what makes the pair
                     // fail in frame 2.
                     for (int id = 1; id < CharCapacity; ++id)
                         if (const _Char* o = CharAt(id);
                             o != nullptr && o->kind == KIND_SAMTANK && o->owner == 2 && o->scripted != 1)
                             return std::string("an anti-air cart not held");
                     return std::string();
                 }})},
          {100, "the first bombers", Both({Message(33248), Asked(KIND_NUCLEARBOMBER, 0, {1}, 11)})},
          {Moment(2, 0), "day 2", Message(33696)},
          {Moment(3, 0), "day 3", Message(33760)},
          {Moment(4, 1), "the bombers for the heavy works",
           Both({Message(33248), Asked(KIND_NUCLEARBOMBER, 0, {1}, 11)})},
          {Moment(5, 0), "the rebels arm", Stage6Quotas()}}},
        {7,
         {{1, "the enemy's shipyards",
           Both({Reveals(Grid(2, 38, 4, 99, 115, 4)),
                 [](Play&, const Seen& seen) {
                     // NewAt accepts just objects made in this frame, so yards that were already
                     // standing would not do.
                     for (const auto& [x, y] : {std::pair{11, 95}, {40, 110}})
                         if (const _Char* yard = NewAt(seen, x, y, KIND_SHIPYARD, 3);
                             yard == nullptr || yard->nation != 1 || yard->buildPercent != 100)
                             return "no shipyard at " + std::to_string(x);
                     return std::string();
                 }})},
          {51, "the fleet once the shipyards are gone",
           Both({Message(33504),
                 [](Play&, const Seen& seen) { return Need(World.scriptFlags[0] == 1 && seen.flags[0] == 0, "flag"); },
                 Asked(KIND_HEAVYWARSHIP, 0, {1}, 3), Asked(KIND_TRANSPORTSHIP, 0, {1}, 1),
                 RidersAboard(1, KIND_TRANSPORTSHIP)}),
           [] { Kill([](const _Char& o) { return o.kind == KIND_SHIPYARD && o.owner == 3; }); }}}},
        {8, {{1, "the scouts' ground is revealed", Reveals(Grid(12, 30, 3, 20, 38, 3))}}},
        {9,
         {{100, "the enemy's army marches on the headquarters",
           Ordered(
               [](const _Char& o) {
                   // Asks for the attack flag without CF_UNIT, so this is wider than IsArmedUnit.
                   // Mines and treasures are taken out first, since one without the order would
                   // make the count fall short.
                   return o.owner == 2 && Counts(o) && o.HasFlag(CF_CAN_ATTACK) && GetCellBlock(o.x, o.y) == 5;
               },
               {ORDER_MOVE, 90, 94, SRC_AUTO})},
          {200, "the allies strike the harbour's shipyard",
           [](Play&, const Seen&) {
               const _Char* ally = CharAt(madeId);
               // The target is looked up by its cell, because the attack order carries the id of
               // the object there.
               const int yard = GetGroundChar(43, 8);
               const _Char* works = CharAt(yard);
               return All(
                   {Need(works != nullptr && works->kind == KIND_SHIPYARD && works->owner == 2, "no shipyard"),
                    Need(ally != nullptr && ally->order == ORDER_ATTACK_OBJECT && ally->orderX == yard, "no attack")});
           },
           [] {
               // Gives player 3 an archer near the headquarters, so that there is an ally whose
               // order the mark can check.
               const auto [x, y] = FreeLandNear(88, 90);
               madeId = AllocCharId();
               CreateArcher1(madeId, x, y, 3);
           }},
          {Moment(3, 0), "day 3", Message(34016)},
          {Moment(4, 0), "day 4", Message(33952)},
          {Moment(5, 0), "day 5", Message(33888)},
          {Moment(6, 0), "day 6", Message(33824)},
          {Moment(7, 1), "the first wave", Asked(KIND_HEAVYWARSHIP, 0, {3}, 12)},
          {Moment(7, 6), "the second wave", Asked(KIND_HEAVYWARSHIP, 0, {3}, 12)},
          {Moment(7, 11), "the third wave", Asked(KIND_HEAVYWARSHIP, 0, {3}, 12)}}},
        {12,
         {{1, "the castle's approaches are revealed",
           Reveals({{57, 82, 7}, {61, 87, 7}, {64, 92, 7}, {67, 96, 7}, {70, 110, 7}})},
          {Moment(3, 0), "day 3", Message(34336)},
          {Moment(5, 0), "day 5", Message(34272)},
          {Moment(7, 0), "day 7", Message(34208)},
          {Moment(8, 0), "day 8", Message(34144)},
          {Moment(9, 0), "day 9", Message(34080)},
          {50400, "no siege before day 10, step 1",
           Ordered([](const _Char& o) { return IsEnemyOf1(o) && IsArmedUnit(o) && o.action == ACTION_IDLE; },
                   {ORDER_MOVE, 66, 100, SRC_AUTO}),
           // The castle's garrison may have cleared the field by now: a
           // besieger its computer leaves idle, in a corner nobody passes.
           [] {
               // The mark must be missing here because no order was given, not because nobody was
               // there to receive it. Without an idle besieger, Ordered would count 0 objects and
               // fail anyway, and the check would prove nothing.
               const auto [x, y] = FreeLandNear(2, 2);
               madeId = AllocCharId();
               CreateArcher1(madeId, x, y, 2);
               // Keeps player 2's computer from giving the archer something to do, so it is still
               // idle for the march at frame 50600.
               CharEntry(madeId)->scripted = 1;
           },
           false},
          {Moment(10, 1), "the siege begins",
           [](Play&, const Seen& seen) { return Need(World.scriptFlags[1] == 1 && seen.flags[1] == 0, "no siege"); }},
          {50600, "the besiegers march on the castle",
           Ordered([](const _Char& o) { return IsEnemyOf1(o) && IsArmedUnit(o) && o.action == ACTION_IDLE; },
                   {ORDER_MOVE, 66, 100, SRC_AUTO})}}},
        {13,
         {{1, "six lords land", Stage13Landing()},
          {1500, "a bomber", Asked(KIND_NUCLEARBOMBER, 0, {1}, 1)},
          {3000, "another bomber", Asked(KIND_NUCLEARBOMBER, 0, {1}, 1)},
          {Moment(7, 1), "the lords build fleets", Stage13Quotas()}}},
        {14,
         {{100, "the raiders march on the post",
           Ordered([](const _Char& o) { return o.owner == 3 && o.HasFlag(CF_CAN_ATTACK) && o.action == ACTION_IDLE; },
                   {ORDER_MOVE, 21, 17, SRC_AUTO})},
          {Moment(1, 0), "day 1", Message(33120)},
          {Moment(2, 0), "day 2", Message(33056)},
          {Moment(3, 0), "day 3", Message(32992)},
          {Moment(4, 1), "the air drop",
           Both({Message(32928), Asked(KIND_AIRTRANSPORT, 1, {3}, 12), RidersAboard(3, KIND_AIRTRANSPORT)})},
          {Moment(4, 12), "the second army marches on the post",
           Ordered([](const _Char& o) { return o.owner == 2 && IsArmedUnit(o); }, {ORDER_MOVE, 21, 17, SRC_COMMAND})}}},
        {15,
         {{1, "the port and the vanguard", Stage15Port()},
          {600, "a tower for the port", Stage15Tower(),
           [] {
               // The last worker in id order is the one the script looks at.
               const auto [x, y] = FreeLandNear(47, 48);
               CreateFarmer2(LastFreeId(), x, y, 2);
           }}}},
        {17,
         {{1, "the enemy camp is revealed", Reveals(Grid(86, 94, 4, 81, 89, 4))},
          {100, "the camp is gone: the enemy marches on the headquarters",
           Both({[](Play&, const Seen& seen) { return Need(World.scriptFlags[2] == 1 && seen.flags[2] == 0, "flag"); },
                 Ordered([](const _Char& o) { return IsEnemyOf1(o) && IsArmedUnit(o); },
                         {ORDER_MOVE, 40, 48, SRC_COMMAND})}),
           [] { Kill([](const _Char& o) { return o.owner == 5 && o.HasFlag(CF_PRODUCER) && InCamp17(o); }); }},
          {Moment(0, 5), "the first wave", Stage17Wave(1)},
          {Moment(0, 10), "the second wave", Stage17Wave(2)},
          {Moment(0, 15), "the third wave", Stage17Wave(3)},
          {Moment(0, 20), "the fourth wave", Stage17Wave(4)},
          {Moment(0, 25), "no fifth wave", Stage17AnyWave(), nullptr, false}}},
        {19, {{3500, "battle monks", Stage19Monks()}, {7000, "more battle monks", Stage19Monks()}}},
        {20,
         {{1, "the landing fleet", Both({Asked(KIND_TRANSPORTSHIP, 0, {1}, 3), RidersAboard(1, KIND_TRANSPORTSHIP)})}}},
    };
    return stages;
}

class CampaignEvents : public ::testing::TestWithParam<StageEvents> {};

// Plays a stage from frame 1 to one frame past its last event. Frames away from any event are just
// run and checked for problems. In the three frames around an event its mark is tried: it must be
// met in the event's own frame and fail in the other two. Two events with the same mark therefore
// have to lie at least two frames apart.
TEST_P(CampaignEvents, FireInTheirFrameAndDoWhatTheyShould) {
    const StageEvents& stage = GetParam();
    Play play(stage.stage);
    ASSERT_TRUE(play.Started());
    // A copy, because the parameter is const and the events have to be sorted for the last frame
    // to be found at the back.
    std::vector<Event> events = stage.events;
    std::sort(events.begin(), events.end(), [](const Event& a, const Event& b) { return a.frame < b.frame; });
    const uint32_t last = events.back().frame + 1;
    for (uint32_t f = 1; f <= last; ++f) {
        // For an event at frame 100 this holds at 99, 100 and 101. Frame numbers are unsigned, so
        // both sides add and nothing is subtracted that could wrap below 0.
        const auto near = [f](const Event& e) { return e.frame + 1 >= f && e.frame <= f + 1; };
        if (std::none_of(events.begin(), events.end(), near)) {
            play.RunTo(f);
            ASSERT_EQ(play.Problem(), "");
            continue;
        }
        // Edits come before the frame is played, so that the event's conditions find the state
        // they need in that same frame.
        for (const Event& e : events)
            if (e.frame == f && e.edit) e.edit();
        // Holds the state from before the frame, with which the marks compare the world as it
        // stands now.
        const Seen seen = play.NextFrame();
        // Stops the test at once if the played frame is not the one counted here, since all later
        // results would belong to the wrong frames.
        ASSERT_EQ(World.frame, f);
        for (const Event& e : events) {
            if (!near(e)) continue;
            const std::string missing = e.mark(play, seen);
            // An event with fires set to false takes the other branch in its own frame too, so its
            // mark must fail in all three.
            if (e.frame == f && e.fires)
                EXPECT_EQ(missing, "") << e.what << " at frame " << f;
            else
                EXPECT_NE(missing, "") << e.what << ": also at frame " << f;
        }
        ASSERT_EQ(play.Problem(), "");
    }
    EXPECT_EQ(play.Problem(), "");
}

// The game's last phase runs them, every frame: the fortress of stage 4 is
// revealed in the first.
TEST(CampaignEventsInTheGame, RunInTheFramesLastPhase) {
    testing_support::OpenMemoryScreen();
    {
        Play play(4);
        ASSERT_TRUE(play.Started());
        // The logic by itself must not run the events: the fortress is still hidden after it and
        // appears only with the call of Game().
        play.Runner().RunLogic();
        EXPECT_FALSE(Play::Explored(97, 28));
        Game();
        EXPECT_TRUE(Play::Explored(97, 28));
        EXPECT_EQ(play.BoxProblem(), "");
    }
    // Called after the block, so that the stage is gone before the display it was played on is
    // reset.
    testing_support::ResetDisplayGlobals();
}

// Test names must be unique, so a stage can have just one entry in the table; its further events
// belong in the same list.
INSTANTIATE_TEST_SUITE_P(Stages, CampaignEvents, ::testing::ValuesIn(Stages()),
                         [](const auto& stage) { return "Stage" + std::to_string(stage.param.stage); });

}  // namespace
