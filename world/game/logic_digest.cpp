#include "world/game/logic_digest.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <span>
#include <type_traits>

#include "world/map/deco.h"
#include "world/objects/char_table.h"
#include "world/record/random.h"
#include "world/record/record_io.h"
#include "world/record/stage.h"
#include "world/record/world.h"

namespace {

// The bytes of a plain record, as little-endian words (the last one padded
// with zeros), in chunks so that the digest sees whole spans.
template <typename T>
void AddBytes(LogicDigest& digest, const T& record) {
    static_assert(std::is_trivially_copyable_v<T> && std::has_unique_object_representations_v<T>);
    const auto* bytes = reinterpret_cast<const uint8_t*>(&record);
    std::array<int32_t, 1024> chunk;
    for (size_t at = 0; at < sizeof(T);) {
        const size_t n = std::min(sizeof(T) - at, sizeof chunk);
        const size_t words = (n + 3) / 4;
        chunk[words - 1] = 0;
        std::memcpy(chunk.data(), bytes + at, n);  // the host is little-endian, as the files are
        digest.Add(std::span<const int32_t>(chunk.data(), words));
        at += n;
    }
}

void AddWord(LogicDigest& digest, int32_t word) { digest.Add(word); }
void AddWord(LogicDigest& digest, uint32_t word) { digest.Add(static_cast<int32_t>(word)); }

// A fog layer is left out when it belongs to the local player or to any
// human player: each of those is the local layer of some machine, where the
// drawing keeps edge bits in it and turns cells unexplored again.
bool FogLayerIsShared(int player) {
    return player != World.localPlayer && Stage.players[player].controller != PT_HUMAN;
}

// The world record field by field in record order; the fields left out are
// named where they would come.
void AddWorld(LogicDigest& d) {
    const _World& w = World;
    AddWord(d, w.pathCount);
    AddWord(d, w.frame);
    // miniMapOk: per machine
    AddWord(d, w.miniMapEnabled);
    // viewX, viewY, localPlayer: per machine
    AddWord(d, w.result);
    // the minimap geometry: per machine
    AddWord(d, w.dayTick);
    AddWord(d, w.dayStep);
    AddWord(d, w.day);
    AddWord(d, w.rain);
    AddWord(d, w.rainLeft);
    // rainPhase, rainPhaseWait: per machine
    AddWord(d, w.boltCounter);
    AddWord(d, w.boltX);
    AddWord(d, w.boltY);
    AddWord(d, w.quakeActive);
    AddWord(d, w.quakeX);
    AddWord(d, w.quakeY);
    // quakeStep: per machine
    AddWord(d, w.lastStormFrame);
    // The names and colours of the statistics are filled per machine for
    // the result screen; the counts are the game's.
    AddBytes(d, w.gameStats.produced);
    AddBytes(d, w.gameStats.lost);
    AddBytes(d, w.gameStats.kills);
    AddBytes(d, w.gameStats.harvested);

    AddBytes(d, w.SheetMap);
    for (int p = 0; p < PlayerCount; ++p)
        if (FogLayerIsShared(p)) AddBytes(d, w.FogMap[p]);
    AddBytes(d, w.DecoMap);
    // MiniMapTerrain, MiniMapView, MiniMapChars: per machine
    AddBytes(d, w.BlockMap);
    AddBytes(d, w.GroundMap);
    AddBytes(d, w.AttrMap);
    AddBytes(d, w.AirMap);
    AddBytes(d, w.MineMap);
    AddBytes(d, w.PlaceMap);
    AddBytes(d, w.CropMap);

    AddBytes(d, w.whirlpoolUsed);
    AddBytes(d, w.whirlpools);
    AddWord(d, w.reserved0);
    AddWord(d, w.reserved1);
    AddWord(d, w.treasureCount);
    // panelButtonCount to CursorMode: per machine
    // CommandStack is what runs this frame on every machine alike. The
    // schedule fills as records arrive from the peers and the queue and the
    // sent record are this machine's own: both per machine.
    AddBytes(d, w.CommandStack);
    AddBytes(d, w.currentCommand);
    // moveMarkActive to pinnedUsed, and the control groups: per machine
    AddBytes(d, w.reserved2);
    AddBytes(d, w.removals);
    AddWord(d, w.executing);
    AddWord(d, w.commandStackCount);
    AddWord(d, w.commandStackNext);
    AddWord(d, w.reserved3);
    AddWord(d, w.campaignNation);
    // ghostBuilder to clockSeconds, the home cell, alertCell: per machine
    AddWord(d, w.comAttack);
    AddBytes(d, w.population);
    AddBytes(d, w.populationLimit);
    AddBytes(d, w.reserved4);
    AddBytes(d, w.dropOffCount);
    AddBytes(d, w.dropOffs);
    AddBytes(d, w.underAttack);
    AddBytes(d, w.lastHit);
    // shake, shakeCounter, miniMapMode: per machine
    AddBytes(d, w.updateOrder);
    AddBytes(d, w.reserved5);
    AddBytes(d, w.scriptFlags);
    AddBytes(d, w.scriptTransports);
}

// The marker colour differs per machine (the local player's own colour).
void AddPlayers(LogicDigest& d) {
    for (const _Player& p : Stage.players) {
        AddWord(d, p.ownBit);
        AddWord(d, p.allyMask);
        AddWord(d, p.nation);
        AddWord(d, p.controller);
        AddWord(d, p.money);
        AddBytes(d, p.quota);
        AddBytes(d, p.count);
        AddWord(d, p.techLevel);
        AddWord(d, p.techCap);
    }
}

// Every id in use with its words, dying objects included: they still act.
void AddChars(LogicDigest& d) {
    AddBytes(d, CharAlive);
    AddBytes(d, CharFreeAge);
    for (int id = 1; id < CharCapacity; ++id) {
        _Char* object = CharInUse(id);
        if (!object) continue;
        AddWord(d, id);
        DigestWords(*object, d);
    }
}

// Where each decoration stands; its drawing words are this machine's.
void AddDecos(LogicDigest& d) {
    AddBytes(d, DecoTable.used);
    for (int slot = 1; slot < DecoSlotCount; ++slot) {
        const _Deco* deco = DecoTable.deco[slot].get();
        if (!deco || DecoTable.used[slot] == 0) continue;
        AddWord(d, slot);
        AddWord(d, deco->kind);
        AddWord(d, deco->x);
        AddWord(d, deco->y);
    }
}

}  // namespace

uint64_t ComputeLogicDigest() {
    LogicDigest digest;
    AddWord(digest, RandomSeed);
    AddWord(digest, RandomCount);
    AddWorld(digest);
    AddPlayers(digest);
    AddChars(digest);
    AddDecos(digest);
    return digest.Value();
}
