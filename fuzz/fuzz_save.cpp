// Saved games: a small real save is built once; each input either is a
// whole file, or patches that save (a new length, then offset and byte
// pairs). The loader refuses the bytes with the running game untouched, or
// loads a game whose update order and census hold and that plays a few
// hundred frames without an internal-error box (or, in this build,
// undefined behaviour).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <span>
#include <vector>

#include "os/message_box.h"
#include "world/game/logic_digest.h"
#include "world/game/reset_game.h"
#include "world/game/save_image.h"
#include "world/game/world_frame.h"
#include "world/map/deco.h"
#include "world/map/map_layers.h"
#include "world/objects/char_factory.h"
#include "world/objects/char_table.h"
#include "world/objects/kind_table.h"
#include "world/record/random.h"
#include "world/record/stage.h"
#include "world/record/world.h"

namespace {

constexpr int Side = 40;

std::vector<uint8_t> BuildSave() {
    InitKindTable();
    ResetGame();
    MapHeader = {};
    MapHeader.width = Side;
    MapHeader.height = Side;
    RebuildMapRows();
    for (int i = 0; i < MapCellCount; ++i) World.AttrMap[i] = 32;
    for (int p = 0; p < PlayerCount; ++p) {
        Stage.players[p].ownBit = 1 << p;
        Stage.players[p].allyMask = 1 << p;
        Stage.players[p].nation = p % 2;
    }
    const int kinds[] = {KIND_HQ,           KIND_FARMER,    KIND_TANK,    KIND_ARCHER,
                         KIND_AIRTRANSPORT, KIND_MINELAYER, KIND_TREASURE};
    int x = 2;
    for (int kind : kinds) {
        for (int nation = 0; nation < 2; ++nation) {
            const int id = AllocCharId();
            CreateMember(kind, nation, {id, x, 4 + 12 * nation, 100, 1 + nation, 100, 0});
        }
        x += 5;
    }
    CreateDeco(50, 1, 30, 30);
    std::snprintf(Stage.terrainFile, sizeof Stage.terrainFile, "cusmap\\fuzz.trn");
    SaveHeader header{};
    header.nation = 0;
    return WriteSaveImage(header);
}

// Update order and census, from the live objects.
bool BooksHold() {
    std::vector<int> listed(CharCapacity, 0);
    for (int16_t id : World.updateOrder) {
        if (id == 0) continue;
        if (id < 0 || id >= CharCapacity || CharInUse(id) == nullptr || ++listed[id] > 1) return false;
    }
    std::vector<int32_t> population(PlayerCount, 0);
    for (int id = 1; id < CharCapacity; ++id) {
        const _Char* o = CharInUse(id);
        if (o == nullptr) continue;
        if (listed[id] != 1 || !IsOnMap(o->x, o->y) || o->owner < 0 || o->owner >= PlayerCount) return false;
        if (o->kind != KIND_TREASURE) ++population[o->owner];
    }
    for (int p = 0; p < PlayerCount; ++p)
        if (World.population[p] != population[p]) return false;
    return true;
}

constexpr int PlayedFrames = 300;

// The world's half of a few hundred frames, as every machine runs it: a box
// raised meanwhile is the game finding what the loader let through.
bool PlaysWithoutABox() {
    os::MessageRecorder boxes;
    for (int f = 0; f < PlayedFrames; ++f) {
        ++World.frame;
        FrameRandom = Random();
        RunWorldFrame();
        World.SetPathCount(0);
    }
    return boxes.Boxes().empty();
}

std::vector<uint8_t> Patched(const std::vector<uint8_t>& base, const uint8_t* data, size_t size) {
    if (size >= base.size() / 2) return std::vector<uint8_t>(data, data + size);
    std::vector<uint8_t> bytes = base;
    if (size < 4) return bytes;
    uint32_t length = 0;
    std::memcpy(&length, data, 4);
    // Mostly whole, sometimes cut short or grown.
    if (length % 4 == 0) bytes.resize(length % (base.size() + 64));
    for (size_t i = 4; i + 5 <= size && !bytes.empty(); i += 5) {
        uint32_t offset = 0;
        std::memcpy(&offset, data + i, 4);
        bytes[offset % bytes.size()] = data[i + 4];
    }
    return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::vector<uint8_t> base = BuildSave();
    static auto staged = std::make_unique<SavedGame>();
    static auto good = std::make_unique<SavedGame>();
    static const bool ready = [] {
        if (auto why = ReadSaveImage(base, *good)) {
            std::fprintf(stderr, "the base save is refused: %s\n", why->c_str());
            return false;
        }
        if (ApplySavedGame(*good) != 1 || !BooksHold()) return false;
        if (!PlaysWithoutABox()) {
            std::fprintf(stderr, "the base save does not play without a box\n");
            return false;
        }
        ResetGame();
        return ApplySavedGame(*good) == 1;
    }();
    if (!ready) std::abort();

    const std::vector<uint8_t> bytes = Patched(base, data, size);
    const uint64_t running = ComputeLogicDigest();
    if (ReadSaveImage(bytes, *staged)) {
        if (ComputeLogicDigest() != running) std::abort();
        return 0;
    }
    ResetGame();
    if (ApplySavedGame(*staged) != 1 || !BooksHold() || !PlaysWithoutABox()) std::abort();
    ResetGame();
    if (ApplySavedGame(*good) != 1) std::abort();
    return 0;
}
