#pragma once
// The object factory: the one way a unit, building or loot crate comes into
// being, and what else of the kinds the world asks for (effects, craters,
// the pools' reset). The world declares it here; the kinds define it, so
// the world never depends on a kind's class.
//
// The caller takes the id (AllocCharId, or the saved id of a load) and
// passes it as the slot. A member makes its class, stores it in
// CharTable[slot] and answers 1; a member whose class cannot be had leaves
// the slot empty, reports it and answers the failure result of its kind.
// A chooser makes the member of the owner's nation (nothing for a nation
// other than 0 or 1) and always answers 1.
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "world/objects/char_words.h"
#include "world/record/field_walk.h"
#include "world/record/record_io.h"

// The arguments of every member: units ignore buildPercent, only the loot
// crate reads value and extra.
struct CharArgs {
    int32_t slot = 0;
    int32_t x = 0;
    int32_t y = 0;
    int32_t buildPercent = 100;
    int32_t owner = 0;
    int32_t value = 0;
    int32_t extra = 0;
};

// The member of a kind (1-39, 45) and nation (0 or 1; a kind of one class
// has the same member for both).
int CreateMember(int kind, int nation, const CharArgs& args);
// The chooser: the member of the nation of the owner's player record.
int CreateForOwner(int kind, const CharArgs& args);
// What stage data and scripts make of a kind: the chooser of a kind with a
// class per nation, the one member of any other.
int CreateByKind(int kind, const CharArgs& args);
// 1 when the game has a class for the kind and nation.
int HasCharClass(int kind, int nation);

// --- members and choosers by name ------------------------------------------

inline int CreateHq(int slot, int x, int y, int buildPercent, int owner) {
    return CreateForOwner(KIND_HQ, {slot, x, y, buildPercent, owner});
}
inline int CreateHq1(int slot, int x, int y, int buildPercent, int owner) {
    return CreateMember(KIND_HQ, 0, {slot, x, y, buildPercent, owner});
}
inline int CreateHq2(int slot, int x, int y, int buildPercent, int owner) {
    return CreateMember(KIND_HQ, 1, {slot, x, y, buildPercent, owner});
}
inline int CreateBarrack(int slot, int x, int y, int buildPercent, int owner) {
    return CreateForOwner(KIND_BARRACK, {slot, x, y, buildPercent, owner});
}
inline int CreateBarrack1(int slot, int x, int y, int buildPercent, int owner) {
    return CreateMember(KIND_BARRACK, 0, {slot, x, y, buildPercent, owner});
}
inline int CreateBarrack2(int slot, int x, int y, int buildPercent, int owner) {
    return CreateMember(KIND_BARRACK, 1, {slot, x, y, buildPercent, owner});
}
inline int CreateStaticBuilding(int slot, int x, int y, int buildPercent, int owner) {
    return CreateMember(KIND_STATIC, 0, {slot, x, y, buildPercent, owner});
}
inline int CreateStorehouse(int slot, int x, int y, int buildPercent, int owner) {
    return CreateForOwner(KIND_STOREHOUSE, {slot, x, y, buildPercent, owner});
}
inline int CreateStorehouse1(int slot, int x, int y, int buildPercent, int owner) {
    return CreateMember(KIND_STOREHOUSE, 0, {slot, x, y, buildPercent, owner});
}
inline int CreateStorehouse2(int slot, int x, int y, int buildPercent, int owner) {
    return CreateMember(KIND_STOREHOUSE, 1, {slot, x, y, buildPercent, owner});
}
inline int CreateGuardTower(int slot, int x, int y, int buildPercent, int owner) {
    return CreateForOwner(KIND_GUARDTOWER, {slot, x, y, buildPercent, owner});
}
inline int CreateGuardTower1(int slot, int x, int y, int buildPercent, int owner) {
    return CreateMember(KIND_GUARDTOWER, 0, {slot, x, y, buildPercent, owner});
}
inline int CreateGuardTower2(int slot, int x, int y, int buildPercent, int owner) {
    return CreateMember(KIND_GUARDTOWER, 1, {slot, x, y, buildPercent, owner});
}
inline int CreateShipyard(int slot, int x, int y, int buildPercent, int owner) {
    return CreateForOwner(KIND_SHIPYARD, {slot, x, y, buildPercent, owner});
}
inline int CreateShipyard1(int slot, int x, int y, int buildPercent, int owner) {
    return CreateMember(KIND_SHIPYARD, 0, {slot, x, y, buildPercent, owner});
}
inline int CreateShipyard2(int slot, int x, int y, int buildPercent, int owner) {
    return CreateMember(KIND_SHIPYARD, 1, {slot, x, y, buildPercent, owner});
}
inline int CreateHeavyMaker(int slot, int x, int y, int buildPercent, int owner) {
    return CreateForOwner(KIND_HEAVYMAKER, {slot, x, y, buildPercent, owner});
}
inline int CreateHeavyMaker1(int slot, int x, int y, int buildPercent, int owner) {
    return CreateMember(KIND_HEAVYMAKER, 0, {slot, x, y, buildPercent, owner});
}
inline int CreateHeavyMaker2(int slot, int x, int y, int buildPercent, int owner) {
    return CreateMember(KIND_HEAVYMAKER, 1, {slot, x, y, buildPercent, owner});
}
inline int CreateSpecialMaker(int slot, int x, int y, int buildPercent, int owner) {
    return CreateForOwner(KIND_SPECIALMAKER, {slot, x, y, buildPercent, owner});
}
inline int CreateSpecialMaker1(int slot, int x, int y, int buildPercent, int owner) {
    return CreateMember(KIND_SPECIALMAKER, 0, {slot, x, y, buildPercent, owner});
}
inline int CreateSpecialMaker2(int slot, int x, int y, int buildPercent, int owner) {
    return CreateMember(KIND_SPECIALMAKER, 1, {slot, x, y, buildPercent, owner});
}
inline int CreateMine(int slot, int x, int y, int buildPercent, int owner) {
    return CreateMember(KIND_MINE, 0, {slot, x, y, buildPercent, owner});
}
inline int CreateAirMaker(int slot, int x, int y, int buildPercent, int owner) {
    return CreateForOwner(KIND_AIRMAKER, {slot, x, y, buildPercent, owner});
}
inline int CreateAirMaker1(int slot, int x, int y, int buildPercent, int owner) {
    return CreateMember(KIND_AIRMAKER, 0, {slot, x, y, buildPercent, owner});
}
inline int CreateAirMaker2(int slot, int x, int y, int buildPercent, int owner) {
    return CreateMember(KIND_AIRMAKER, 1, {slot, x, y, buildPercent, owner});
}
inline int CreateTemple(int slot, int x, int y, int buildPercent, int owner) {
    return CreateForOwner(KIND_TEMPLE, {slot, x, y, buildPercent, owner});
}
inline int CreateTemple1(int slot, int x, int y, int buildPercent, int owner) {
    return CreateMember(KIND_TEMPLE, 0, {slot, x, y, buildPercent, owner});
}
inline int CreateTemple2(int slot, int x, int y, int buildPercent, int owner) {
    return CreateMember(KIND_TEMPLE, 1, {slot, x, y, buildPercent, owner});
}
inline int CreateFireHouse(int slot, int x, int y, int buildPercent, int owner) {
    return CreateForOwner(KIND_FIREHOUSE, {slot, x, y, buildPercent, owner});
}
inline int CreateFireHouse1(int slot, int x, int y, int buildPercent, int owner) {
    return CreateMember(KIND_FIREHOUSE, 0, {slot, x, y, buildPercent, owner});
}
inline int CreateFireHouse2(int slot, int x, int y, int buildPercent, int owner) {
    return CreateMember(KIND_FIREHOUSE, 1, {slot, x, y, buildPercent, owner});
}
inline int CreateStable(int slot, int x, int y, int buildPercent, int owner) {
    return CreateForOwner(KIND_STABLE, {slot, x, y, buildPercent, owner});
}
inline int CreateStable1(int slot, int x, int y, int buildPercent, int owner) {
    return CreateMember(KIND_STABLE, 0, {slot, x, y, buildPercent, owner});
}
inline int CreateStable2(int slot, int x, int y, int buildPercent, int owner) {
    return CreateMember(KIND_STABLE, 1, {slot, x, y, buildPercent, owner});
}
inline int CreateWarTemple(int slot, int x, int y, int buildPercent, int owner) {
    return CreateForOwner(KIND_WARTEMPLE, {slot, x, y, buildPercent, owner});
}
inline int CreateWarTemple1(int slot, int x, int y, int buildPercent, int owner) {
    return CreateMember(KIND_WARTEMPLE, 0, {slot, x, y, buildPercent, owner});
}
inline int CreateWarTemple2(int slot, int x, int y, int buildPercent, int owner) {
    return CreateMember(KIND_WARTEMPLE, 1, {slot, x, y, buildPercent, owner});
}
inline int CreateCannonTower(int slot, int x, int y, int buildPercent, int owner) {
    return CreateForOwner(KIND_CANNONTOWER, {slot, x, y, buildPercent, owner});
}
inline int CreateCannonTower1(int slot, int x, int y, int buildPercent, int owner) {
    return CreateMember(KIND_CANNONTOWER, 0, {slot, x, y, buildPercent, owner});
}
inline int CreateCannonTower2(int slot, int x, int y, int buildPercent, int owner) {
    return CreateMember(KIND_CANNONTOWER, 1, {slot, x, y, buildPercent, owner});
}
inline int CreateFarmer(int slot, int x, int y, int owner) {
    return CreateForOwner(KIND_FARMER, {slot, x, y, 100, owner});
}
inline int CreateFarmer1(int slot, int x, int y, int owner) {
    return CreateMember(KIND_FARMER, 0, {slot, x, y, 100, owner});
}
inline int CreateFarmer2(int slot, int x, int y, int owner) {
    return CreateMember(KIND_FARMER, 1, {slot, x, y, 100, owner});
}
inline int CreateArcher(int slot, int x, int y, int owner) {
    return CreateForOwner(KIND_ARCHER, {slot, x, y, 100, owner});
}
inline int CreateArcher1(int slot, int x, int y, int owner) {
    return CreateMember(KIND_ARCHER, 0, {slot, x, y, 100, owner});
}
inline int CreateArcher2(int slot, int x, int y, int owner) {
    return CreateMember(KIND_ARCHER, 1, {slot, x, y, 100, owner});
}
inline int CreateGunner(int slot, int x, int y, int owner) {
    return CreateForOwner(KIND_GUNNER, {slot, x, y, 100, owner});
}
inline int CreateGunner1(int slot, int x, int y, int owner) {
    return CreateMember(KIND_GUNNER, 0, {slot, x, y, 100, owner});
}
inline int CreateGunner2(int slot, int x, int y, int owner) {
    return CreateMember(KIND_GUNNER, 1, {slot, x, y, 100, owner});
}
inline int CreateFootman(int slot, int x, int y, int owner) {
    return CreateForOwner(KIND_FOOTMAN, {slot, x, y, 100, owner});
}
inline int CreateFootman1(int slot, int x, int y, int owner) {
    return CreateMember(KIND_FOOTMAN, 0, {slot, x, y, 100, owner});
}
inline int CreateFootman2(int slot, int x, int y, int owner) {
    return CreateMember(KIND_FOOTMAN, 1, {slot, x, y, 100, owner});
}
inline int CreateTank(int slot, int x, int y, int owner) { return CreateForOwner(KIND_TANK, {slot, x, y, 100, owner}); }
inline int CreateTank1(int slot, int x, int y, int owner) {
    return CreateMember(KIND_TANK, 0, {slot, x, y, 100, owner});
}
inline int CreateTank2(int slot, int x, int y, int owner) {
    return CreateMember(KIND_TANK, 1, {slot, x, y, 100, owner});
}
inline int CreateHeavyWarShip(int slot, int x, int y, int owner) {
    return CreateForOwner(KIND_HEAVYWARSHIP, {slot, x, y, 100, owner});
}
inline int CreateHeavyWarShip1(int slot, int x, int y, int owner) {
    return CreateMember(KIND_HEAVYWARSHIP, 0, {slot, x, y, 100, owner});
}
inline int CreateHeavyWarShip2(int slot, int x, int y, int owner) {
    return CreateMember(KIND_HEAVYWARSHIP, 1, {slot, x, y, 100, owner});
}
inline int CreateTransportShip(int slot, int x, int y, int owner) {
    return CreateForOwner(KIND_TRANSPORTSHIP, {slot, x, y, 100, owner});
}
inline int CreateTransportShip1(int slot, int x, int y, int owner) {
    return CreateMember(KIND_TRANSPORTSHIP, 0, {slot, x, y, 100, owner});
}
inline int CreateTransportShip2(int slot, int x, int y, int owner) {
    return CreateMember(KIND_TRANSPORTSHIP, 1, {slot, x, y, 100, owner});
}
inline int CreateLightWarShip(int slot, int x, int y, int owner) {
    return CreateForOwner(KIND_LIGHTWARSHIP, {slot, x, y, 100, owner});
}
inline int CreateLightWarShip1(int slot, int x, int y, int owner) {
    return CreateMember(KIND_LIGHTWARSHIP, 0, {slot, x, y, 100, owner});
}
inline int CreateLightWarShip2(int slot, int x, int y, int owner) {
    return CreateMember(KIND_LIGHTWARSHIP, 1, {slot, x, y, 100, owner});
}
inline int CreateConqueror(int slot, int x, int y, int owner) {
    return CreateForOwner(KIND_CONQUEROR, {slot, x, y, 100, owner});
}
inline int CreateConqueror1(int slot, int x, int y, int owner) {
    return CreateMember(KIND_CONQUEROR, 0, {slot, x, y, 100, owner});
}
inline int CreateConqueror2(int slot, int x, int y, int owner) {
    return CreateMember(KIND_CONQUEROR, 1, {slot, x, y, 100, owner});
}
inline int CreateMineLayer(int slot, int x, int y, int owner) {
    return CreateForOwner(KIND_MINELAYER, {slot, x, y, 100, owner});
}
inline int CreateMineLayer1(int slot, int x, int y, int owner) {
    return CreateMember(KIND_MINELAYER, 0, {slot, x, y, 100, owner});
}
inline int CreateMineLayer2(int slot, int x, int y, int owner) {
    return CreateMember(KIND_MINELAYER, 1, {slot, x, y, 100, owner});
}
inline int CreateAirTransport(int slot, int x, int y, int owner) {
    return CreateForOwner(KIND_AIRTRANSPORT, {slot, x, y, 100, owner});
}
inline int CreateAirTransport1(int slot, int x, int y, int owner) {
    return CreateMember(KIND_AIRTRANSPORT, 0, {slot, x, y, 100, owner});
}
inline int CreateAirTransport2(int slot, int x, int y, int owner) {
    return CreateMember(KIND_AIRTRANSPORT, 1, {slot, x, y, 100, owner});
}
inline int CreateRocketFlyer(int slot, int x, int y, int owner) {
    return CreateForOwner(KIND_ROCKETFLYER, {slot, x, y, 100, owner});
}
inline int CreateRocketFlyer1(int slot, int x, int y, int owner) {
    return CreateMember(KIND_ROCKETFLYER, 0, {slot, x, y, 100, owner});
}
inline int CreateRocketFlyer2(int slot, int x, int y, int owner) {
    return CreateMember(KIND_ROCKETFLYER, 1, {slot, x, y, 100, owner});
}
inline int CreateBomber(int slot, int x, int y, int owner) {
    return CreateMember(KIND_BOMBER, 0, {slot, x, y, 100, owner});
}
inline int CreateHealBuda(int slot, int x, int y, int owner) {
    return CreateForOwner(KIND_HEALBUDA, {slot, x, y, 100, owner});
}
inline int CreateHealBuda1(int slot, int x, int y, int owner) {
    return CreateMember(KIND_HEALBUDA, 0, {slot, x, y, 100, owner});
}
inline int CreateHealBuda2(int slot, int x, int y, int owner) {
    return CreateMember(KIND_HEALBUDA, 1, {slot, x, y, 100, owner});
}
inline int CreateWarBuda(int slot, int x, int y, int owner) {
    return CreateForOwner(KIND_WARBUDA, {slot, x, y, 100, owner});
}
inline int CreateWarBuda1(int slot, int x, int y, int owner) {
    return CreateMember(KIND_WARBUDA, 0, {slot, x, y, 100, owner});
}
inline int CreateWarBuda2(int slot, int x, int y, int owner) {
    return CreateMember(KIND_WARBUDA, 1, {slot, x, y, 100, owner});
}
inline int CreateTorpedo(int slot, int x, int y, int owner) {
    return CreateMember(KIND_TORPEDO, 0, {slot, x, y, 100, owner});
}
inline int CreateCannonTank(int slot, int x, int y, int owner) {
    return CreateForOwner(KIND_CANNONTANK, {slot, x, y, 100, owner});
}
inline int CreateCannonTank1(int slot, int x, int y, int owner) {
    return CreateMember(KIND_CANNONTANK, 0, {slot, x, y, 100, owner});
}
inline int CreateCannonTank2(int slot, int x, int y, int owner) {
    return CreateMember(KIND_CANNONTANK, 1, {slot, x, y, 100, owner});
}
inline int CreateHorseman(int slot, int x, int y, int owner) {
    return CreateForOwner(KIND_HORSEMAN, {slot, x, y, 100, owner});
}
inline int CreateHorseman1(int slot, int x, int y, int owner) {
    return CreateMember(KIND_HORSEMAN, 0, {slot, x, y, 100, owner});
}
inline int CreateHorseman2(int slot, int x, int y, int owner) {
    return CreateMember(KIND_HORSEMAN, 1, {slot, x, y, 100, owner});
}
inline int CreateBullCart(int slot, int x, int y, int owner) {
    return CreateForOwner(KIND_BULLCART, {slot, x, y, 100, owner});
}
inline int CreateBullCart1(int slot, int x, int y, int owner) {
    return CreateMember(KIND_BULLCART, 0, {slot, x, y, 100, owner});
}
inline int CreateBullCart2(int slot, int x, int y, int owner) {
    return CreateMember(KIND_BULLCART, 1, {slot, x, y, 100, owner});
}
inline int CreateRecruit(int slot, int x, int y, int owner) {
    return CreateMember(KIND_RECRUIT, 0, {slot, x, y, 100, owner});
}
inline int CreateSamTank(int slot, int x, int y, int owner) {
    return CreateMember(KIND_SAMTANK, 0, {slot, x, y, 100, owner});
}
inline int CreateNuclearBomber(int slot, int x, int y, int owner) {
    return CreateMember(KIND_NUCLEARBOMBER, 0, {slot, x, y, 100, owner});
}
inline int CreateRocketShip(int slot, int x, int y, int owner) {
    return CreateMember(KIND_ROCKETSHIP, 0, {slot, x, y, 100, owner});
}
inline int CreateTorpedoShip(int slot, int x, int y, int owner) {
    return CreateMember(KIND_TORPEDOSHIP, 0, {slot, x, y, 100, owner});
}
inline int CreateTreasure(int slot, int x, int y, int value, int extra) {
    return CreateMember(KIND_TREASURE, 0, {slot, x, y, 100, 0, value, extra});
}

// --- effects: pictures at a map pixel that nothing in the game reads back --
// Each takes the first free slot of the effect pool and answers 1, or 0
// with nothing made (and no sound) when the pool is full.
int SetSmoke(int x, int y);
int SetBlood(int x, int y);
int SetTankSmoke(int x, int y);
int SetTankGunExplode(int x, int y);
int SetBigFire(int x, int y);
int SetMediumFire(int x, int y);
int SetSmallFire(int x, int y);
// The slot it took, which the fire house keeps; 0 when the pool is full.
int SetFireHouseSmoke(int x, int y, int buildingId);
int SetBigSmoke(int x, int y);
int SetSmallSmoke(int x, int y);
int SetWaterExplode(int x, int y, int withSound);
int SetExplode(int x, int y, int withSound);
int SetSmallExplode(int x, int y, int withSound);
int SetSink(int x, int y, int withSound);
int SetAirExplode(int x, int y);
// The one move marker, outside the pool: replaces the one before.
int SetMoveMark(int x, int y);
// 1 while the effect slot is in use.
int IsEffectSlotUsed(int slot);

// --- craters ----------------------------------------------------------------
// A crater picture for 400 frames at a map pixel; 0 and nothing made on
// water, blocked ground, a cell a unit is crossing, off the map or with the
// pool full.
int AddCrater(int x, int y, int type);

// --- the pools in the frame and at a game reset ------------------------------
// The logic phase ages the craters before the objects act, moves the
// projectiles after them (a finished one is deleted) and then steps the
// effects, each in slot order.
void TickCraters();
void MoveProjectiles();
void StepEffects();
// The projectiles still flying destroyed, when a game ends and before a
// load during play.
void DeleteAllProjectiles();
// The projectiles in flight, slot by slot, with their words: what every
// machine shares of them (where the local view draws them is left out),
// for the logic digest; projectiles are not saved.
void VisitProjectiles(WordVisitor& visitor);
// The craters' flags cleared, and the effects and projectiles that are still
// there destroyed, before a stage start or a load from the title.
void ClearKindPools();

// --- saved games ---------------------------------------------------------------
// The crater pool's saved block: its 50 used flags, then its 50 records.
// The free records are kept as they are but nothing reads them: without
// `freeRecords` they are walked as zeros (for the logic digest).
void VisitCraters(FieldVisitor& visitor, bool freeRecords = true);
// Why a saved crater block (as VisitCraters walks it) cannot be loaded, or
// nothing when it can.
std::optional<std::string> CheckSavedCraters(std::span<const uint8_t> bytes);
// Why the words of a saved object image after its unit or building level
// cannot be those of the kind's class (kind and nation as for
// CreateMember), or nothing when they can.
std::optional<std::string> CheckSavedKindWords(int kind, int nation, std::span<const int32_t> words);
