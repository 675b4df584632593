// The digest of what every machine shares: the map, the objects, the records without their per-machine fields.
#include "world/game/logic_digest.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <span>
#include <type_traits>

#include "world/ai/com_player.h"
#include "world/map/deco.h"
#include "world/map/map_layers.h"
#include "world/objects/char_factory.h"
#include "world/objects/char_table.h"
#include "world/record/field_walk.h"
#include "world/record/random.h"
#include "world/record/record_io.h"
#include "world/record/stage.h"
#include "world/record/world.h"

namespace {

template <typename T>
void AddBytes(LogicDigest& digest, const T& record) {
    static_assert(std::is_trivially_copyable_v<T> && std::has_unique_object_representations_v<T>);
    digest.AddBytes(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(&record), sizeof record));
}

void AddWord(LogicDigest& digest, int32_t word) { digest.Add(word); }
void AddWord(LogicDigest& digest, uint32_t word) { digest.Add(static_cast<int32_t>(word)); }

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

// The map as saved: its header and the tile of every cell, which crops
// ripening and harvest change and the workers read.
void AddMap(LogicDigest& d) {
    AddWord(d, CurStage);
    AddBytes(d, MapHeader);
    const int cells = std::clamp(MapHeader.width, 0, MapMaxSide) * std::clamp(MapHeader.height, 0, MapMaxSide);
    d.Add(std::span<const int32_t>(TileMap.data(), static_cast<size_t>(cells)));
}

}  // namespace

uint64_t ComputeLogicDigest() {
    LogicDigest digest;
    AddWord(digest, RandomSeed);
    AddWord(digest, RandomCount);
    AddMap(digest);
    FieldDigester fields(digest);
    World.VisitFields(fields);
    Stage.VisitFields(fields);
    AddChars(digest);
    WordDigester projectiles(digest);
    VisitProjectiles(projectiles);
    VisitComPlayers(fields);
    AddDecos(digest);
    VisitCraters(fields, false);
    return digest.Value();
}

uint64_t ComputeObjectsDigest() {
    LogicDigest digest;
    AddChars(digest);
    return digest.Value();
}
