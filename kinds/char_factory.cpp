// The factory's table: every class of the game with the box it shows when
// it cannot be made. A class whose kind is not in the game yet has no
// maker; asking for it takes the same path as a failed allocation, so the
// slot stays empty and the id free, and it is reported without stopping
// the game.
#include "world/objects/char_factory.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <memory>
#include <new>

#include "kinds/buildings/production_buildings.h"
#include "kinds/buildings/towers.h"
#include "kinds/casters/casters.h"
#include "kinds/flyers/flyers.h"
#include "kinds/mines/mines.h"
#include "kinds/ships/ships.h"
#include "kinds/ships/transport_ships.h"
#include "kinds/shots/torpedo.h"
#include "kinds/soldiers/soldiers.h"
#include "kinds/vehicles/vehicles.h"
#include "kinds/workers/workers.h"
#include "os/message_box.h"
#include "platform/display.h"
#include "world/game/treasure.h"
#include "world/objects/char_table.h"
#include "world/record/stage.h"

namespace {

using Maker = std::unique_ptr<_Char> (*)(const CharArgs& args);

// One concrete class. A kind of one class lists it once, as nation 0.
struct Member {
    // Kind and nation together are the key FindMember looks up. A kind has either one row, as
    // nation 0, or a pair of rows, 0 and 1; the fallback for kinds of one class and the choice in
    // CreateByKind both rest on that.
    int32_t kind;
    int32_t nation;
    const char* className;
    // Heads the box when the object cannot be made, and goes along with the log message when the
    // row has no maker.
    const char* caption;
    // What CreateMember returns when the slot is refused, the maker is missing or the allocation
    // fails. It is 1 in many rows, so a result of 1 does not prove that an object was made.
    int failureResult;
    const char* text;
    // One signature for buildings, units and the crate, so CreateMember can call the maker of a
    // row without knowing its class.
    Maker make;  // nullptr: not in the game yet
};

constexpr const char* NoStorage = "a0000";

// Building and unit classes are made from their own argument lists.
template <typename Class>
std::unique_ptr<_Char> MakeBuilding(const CharArgs& a) {
    // The nothrow form turns a failed allocation into a null pointer, which CreateMember tests
    // for. Building constructors take the build percentage before the owner, so a class with the
    // shorter list of a unit needs MakeUnit in its row.
    return std::unique_ptr<_Char>(new (std::nothrow) Class(a.slot, a.x, a.y, a.buildPercent, a.owner));
}
template <typename Class>
std::unique_ptr<_Char> MakeUnit(const CharArgs& a) {
    return std::unique_ptr<_Char>(new (std::nothrow) Class(a.slot, a.x, a.y, a.owner));
}
// The loot crate: its value and the extra word instead of an owner.
std::unique_ptr<_Char> MakeTreasure(const CharArgs& a) {
    return std::unique_ptr<_Char>(new (std::nothrow) Treasure(a.slot, a.x, a.y, a.value, a.extra));
}

// clang-format off
constexpr Member Members[] = {
    {KIND_HQ, 0, "Hq1", "0360", 1, NoStorage, MakeBuilding<Hq1>},
    {KIND_HQ, 1, "Hq2", "0370", 1, NoStorage, MakeBuilding<Hq2>},
    {KIND_BARRACK, 0, "Barrack1", "0450", 1, NoStorage, MakeBuilding<Barrack1>},
    {KIND_BARRACK, 1, "Barrack2", "0460", 1, NoStorage, MakeBuilding<Barrack2>},
    {KIND_STATIC, 0, "StaticBuilding", "0400", 0, NoStorage, MakeBuilding<StaticBuilding>},
    {KIND_STOREHOUSE, 0, "Storehouse1", "0380", 1, NoStorage, MakeBuilding<Storehouse1>},
    {KIND_STOREHOUSE, 1, "Storehouse2", "0390", 1, NoStorage, MakeBuilding<Storehouse2>},
    {KIND_GUARDTOWER, 0, "GuardTower1", "0410", 0, NoStorage, MakeBuilding<GuardTower1>},
    {KIND_GUARDTOWER, 1, "GuardTower2", "0420", 0, NoStorage, MakeBuilding<GuardTower2>},
    {KIND_SHIPYARD, 0, "Shipyard1", "0600", 0, NoStorage, MakeBuilding<Shipyard1>},
    {KIND_SHIPYARD, 1, "Shipyard2", "0610", 0, NoStorage, MakeBuilding<Shipyard2>},
    {KIND_HEAVYMAKER, 0, "HeavyMaker1", "0620", 1, NoStorage, MakeBuilding<HeavyMaker1>},
    {KIND_HEAVYMAKER, 1, "HeavyMaker2", "0630", 1, NoStorage, MakeBuilding<HeavyMaker2>},
    {KIND_SPECIALMAKER, 0, "SpecialMaker1", "0560", 0, NoStorage, MakeBuilding<SpecialMaker1>},
    {KIND_SPECIALMAKER, 1, "SpecialMaker2", "0580", 0, NoStorage, MakeBuilding<SpecialMaker2>},
    {KIND_MINE, 0, "Mine", "0640", 0, NoStorage, MakeBuilding<Mine>},
    {KIND_AIRMAKER, 0, "AirMaker1", "0660", 1, NoStorage, MakeBuilding<AirMaker1>},
    {KIND_AIRMAKER, 1, "AirMaker2", "0670", 1, NoStorage, MakeBuilding<AirMaker2>},
    {KIND_TEMPLE, 0, "Temple1", "0480", 1, NoStorage, MakeBuilding<Temple1>},
    {KIND_TEMPLE, 1, "Temple2", "0490", 1, NoStorage, MakeBuilding<Temple2>},
    {KIND_FIREHOUSE, 0, "FireHouse1", "0520", 0, NoStorage, MakeBuilding<FireHouse1>},
    {KIND_FIREHOUSE, 1, "FireHouse2", "0530", 0, NoStorage, MakeBuilding<FireHouse2>},
    {KIND_STABLE, 0, "Stable1", "0540", 0, NoStorage, MakeBuilding<Stable1>},
    {KIND_STABLE, 1, "Stable2", "0550", 0, NoStorage, MakeBuilding<Stable2>},
    {KIND_WARTEMPLE, 0, "WarTemple1", "0500", 1, NoStorage, MakeBuilding<WarTemple1>},
    {KIND_WARTEMPLE, 1, "WarTemple2", "0510", 1, NoStorage, MakeBuilding<WarTemple2>},
    {KIND_CANNONTOWER, 0, "CannonTower1", "0430", 0, NoStorage, MakeBuilding<CannonTower1>},
    {KIND_CANNONTOWER, 1, "CannonTower2", "0440", 0, NoStorage, MakeBuilding<CannonTower2>},
    {KIND_FARMER, 0, "Farmer1", "0000", 1, NoStorage, MakeUnit<Farmer1>},
    {KIND_FARMER, 1, "Farmer2", "0001", 1, NoStorage, MakeUnit<Farmer2>},
    {KIND_ARCHER, 0, "Archer1", "0090", 0, NoStorage, MakeUnit<Archer1>},
    {KIND_ARCHER, 1, "Archer2", "0100", 0, NoStorage, MakeUnit<Archer2>},
    {KIND_GUNNER, 0, "Gunner1", "0340", 1, NoStorage, MakeUnit<Gunner1>},
    {KIND_GUNNER, 1, "Gunner2", "0350", 1, NoStorage, MakeUnit<Gunner2>},
    {KIND_FOOTMAN, 0, "Footman1", "0150", 1, NoStorage, MakeUnit<Footman1>},
    {KIND_FOOTMAN, 1, "Footman2", "0160", 1, NoStorage, MakeUnit<Footman2>},
    {KIND_TANK, 0, "Tank1", "0320", 1, NoStorage, MakeUnit<Tank1>},
    {KIND_TANK, 1, "Tank2", "0330", 1, NoStorage, MakeUnit<Tank2>},
    {KIND_HEAVYWARSHIP, 0, "HeavyWarShip1", "0250", 1, NoStorage, MakeUnit<HeavyWarShip1>},
    {KIND_HEAVYWARSHIP, 1, "HeavyWarShip2", "0260", 1, NoStorage, MakeUnit<HeavyWarShip2>},
    {KIND_TRANSPORTSHIP, 0, "TransportShip1", "0290", 1, NoStorage, MakeUnit<TransportShip1>},
    {KIND_TRANSPORTSHIP, 1, "TransportShip2", "0300", 1, NoStorage, MakeUnit<TransportShip2>},
    {KIND_LIGHTWARSHIP, 0, "LightWarShip1", "0270", 1, NoStorage, MakeUnit<LightWarShip1>},
    {KIND_LIGHTWARSHIP, 1, "LightWarShip2", "0280", 1, NoStorage, MakeUnit<LightWarShip2>},
    {KIND_CONQUEROR, 0, "Conqueror1", "0070", 0, NoStorage, MakeUnit<Conqueror1>},
    {KIND_CONQUEROR, 1, "Conqueror2", "0080", 0, NoStorage, MakeUnit<Conqueror2>},
    {KIND_MINELAYER, 0, "MineLayer1", "0050", 0, NoStorage, MakeUnit<MineLayer1>},
    {KIND_MINELAYER, 1, "MineLayer2", "0060", 0, NoStorage, MakeUnit<MineLayer2>},
    {KIND_AIRTRANSPORT, 0, "AirTransport1", "0190", 0, NoStorage, MakeUnit<AirTransport1>},
    {KIND_AIRTRANSPORT, 1, "AirTransport2", "0200", 0, NoStorage, MakeUnit<AirTransport2>},
    {KIND_ROCKETFLYER, 0, "RocketFlyer1", "0210", 0, NoStorage, MakeUnit<RocketFlyer1>},
    {KIND_ROCKETFLYER, 1, "RocketFlyer2", "0220", 0, NoStorage, MakeUnit<RocketFlyer2>},
    {KIND_BOMBER, 0, "Bomber", "0230", 0, NoStorage, MakeUnit<Bomber>},
    {KIND_HEALBUDA, 0, "HealBuda1", "0110", 1, NoStorage, MakeUnit<HealBuda1>},
    {KIND_HEALBUDA, 1, "HealBuda2", "0120", 1, NoStorage, MakeUnit<HealBuda2>},
    {KIND_WARBUDA, 0, "WarBuda1", "0130", 1, NoStorage, MakeUnit<WarBuda1>},
    {KIND_WARBUDA, 1, "WarBuda2", "0140", 1, NoStorage, MakeUnit<WarBuda2>},
    {KIND_TORPEDO, 0, "Torpedo", "0240", 1, NoStorage, MakeUnit<Torpedo>},
    {KIND_CANNONTANK, 0, "CannonTank1", "0310", 1, NoStorage, MakeUnit<CannonTank1>},
    {KIND_CANNONTANK, 1, "CannonTank2", "0310", 1, NoStorage, MakeUnit<CannonTank2>},
    {KIND_HORSEMAN, 0, "Horseman1", "0170", 1, NoStorage, MakeUnit<Horseman1>},
    {KIND_HORSEMAN, 1, "Horseman2", "0180", 1, NoStorage, MakeUnit<Horseman2>},
    {KIND_BULLCART, 0, "BullCart1", "0002", 1, NoStorage, MakeUnit<BullCart1>},
    {KIND_BULLCART, 1, "BullCart2", "0030", 1, NoStorage, MakeUnit<BullCart2>},
    {KIND_RECRUIT, 0, "Recruit", "0040", 0, NoStorage, MakeUnit<Recruit>},
    {KIND_SAMTANK, 0, "SamTank", "03530", 1, NoStorage, MakeUnit<SamTank>},
    {KIND_NUCLEARBOMBER, 0, "NuclearBomber", "0230", 0, NoStorage, MakeUnit<NuclearBomber>},
    {KIND_ROCKETSHIP, 0, "RocketShip", "5280", 1, NoStorage, MakeUnit<RocketShip>},
    {KIND_TORPEDOSHIP, 0, "TorpedoShip", "5280", 1, "a0fd00", MakeUnit<TorpedoShip>},
    {KIND_TREASURE, 0, "Treasure", "0650", 1, NoStorage, MakeTreasure},
};
// clang-format on

const Member* FindMember(int kind, int nation) {
    // Holds the last row seen of the kind. It is only a candidate until the count below shows that
    // the kind has no second row.
    const Member* single = nullptr;
    for (const Member& m : Members) {
        if (m.kind != kind) continue;
        // An exact match wins at once, so the fallback is reached only when the kind has no row
        // for this nation.
        if (m.nation == nation) return &m;
        single = &m;
    }
    // A kind of one class: the same member for either nation.
    const bool oneClass = single != nullptr && std::count_if(std::begin(Members), std::end(Members),
                                                             [kind](const Member& m) { return m.kind == kind; }) == 1;
    // For example, KIND_MINE with nation 1 has no row of its own, but the kind has one row, so
    // Mine is returned. KIND_HQ with nation 2 leaves Hq2 as the candidate, but the count is 2 and
    // the answer is null. A nation other than 0 or 1 gets null even for a kind of one class.
    return oneClass && (nation == 0 || nation == 1) ? single : nullptr;
}

}  // namespace

// Makes the object in args.slot and hands it to CharTable. The table is written only as the last
// step, after every check has passed, so a failure on the way leaves the slot as it was. The
// caller picks the slot beforehand and it must be empty.
int CreateMember(int kind, int nation, const CharArgs& args) {
    const Member* member = FindMember(kind, nation);
    // A pair without a row has no caption or failure result to use, so it gives 0 without a
    // message.
    if (member == nullptr) return 0;
    // A slot outside the table or already holding an object would lose the
    // object there: refused like a failed allocation.
    if (!IsCharId(args.slot) || CharTable[args.slot] != nullptr) {
        // The text goes through "%s" so that a percent sign in it could not be read as a format.
        ErrorBoxF(member->caption, "%s", member->text);
        return member->failureResult;
    }
    if (member->make == nullptr) {
        // Only a log entry here, unlike the box shown for a refused slot or a failed allocation.
        os::LogMessage(member->text, member->caption);
        return member->failureResult;
    }
    std::unique_ptr<_Char> object = member->make(args);
    if (!object) {
        ErrorBoxF(member->caption, "%s", member->text);
        return member->failureResult;
    }
    // The table owns the object from here on. The slot was found empty above, so the assignment
    // replaces no other object.
    CharTable[args.slot] = std::move(object);
    return 1;
}

// Picks the class by the nation of the owning player: an owner of nation 1 asking for KIND_TEMPLE
// gets Temple2. The result is 1 on every path, even when nothing was made, so a caller who must
// know has to look at the slot.
int CreateForOwner(int kind, const CharArgs& args) {
    // Tested before the owner is used as an index into Stage.players.
    if (args.owner < 0 || args.owner >= PlayerCount) return 1;
    const int nation = Stage.players[args.owner].nation;
    if (nation == 0 || nation == 1) CreateMember(kind, nation, args);
    return 1;
}

// The number of rows decides whether the owner matters. A kind of one class is made directly as
// nation 0, which the crate needs because its arguments carry a value and an extra word instead of
// an owner. Kinds with two rows go by the owner's nation.
int CreateByKind(int kind, const CharArgs& args) {
    const int members = static_cast<int>(
        std::count_if(std::begin(Members), std::end(Members), [kind](const Member& m) { return m.kind == kind; }));
    // The two paths report differently: a Mine that fails gives the 0 of its row, while a kind
    // with two rows gives 1 whatever happens. A kind with no row also takes the second path and
    // gives 1 with nothing made.
    return members == 1 ? CreateMember(kind, 0, args) : CreateForOwner(kind, args);
}

// Uses the same lookup as CreateMember, so both agree on which pairs exist, but makes nothing and
// shows no message. A kind of one class answers 1 for nation 0 and nation 1 alike.
int HasCharClass(int kind, int nation) {
    const Member* member = FindMember(kind, nation);
    return member != nullptr && member->make != nullptr;
}
