#pragma once
// The bytes of a saved game: a header the slot screen shows, the stage
// number, the map, the object table with every object's image, the
// decorations, the world record, the stage, the computer players and the
// craters, one block after the other. Everything is written through the
// records' own walks, so whatever is saved is also what the logic digest
// compares. Reading fills a staging copy that is checked whole before the
// running game is touched.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "world/ai/com_player.h"
#include "world/map/deco.h"
#include "world/record/char_id.h"
#include "world/record/map_size.h"
#include "world/record/stage.h"
#include "world/record/world.h"

struct SaveHeader {
    int32_t stage;
    int32_t nation;  // the campaign nation; -1 for an empty slot (in memory only)
    char text[128];  // "MM/DD/YY   HH:MM:SS", zero-terminated
};
static_assert(sizeof(SaveHeader) == 136);
static_assert(std::has_unique_object_representations_v<SaveHeader>);

constexpr size_t SaveHeaderBytes = sizeof(SaveHeader);
// The largest file a game can give: a 150 x 150 map, every id holding the
// largest image and every decoration slot used.
constexpr size_t SaveFileCap = 1'398'920;
// The crater pool's block: the used flags and the 50 records.
constexpr size_t SavedCraterBytes = 200 + 1600;
static_assert(SaveFileCap == SaveHeaderBytes + 4 + sizeof(TerrainHeader) + 4 * MapCellCount + 2 * 4 * CharCapacity +
                                 (CharCapacity - 1) * 636 + 4 * DecoSlotCount + (DecoSlotCount - 1) * 72 +
                                 sizeof(_World) + sizeof(_Stage) + ComPlayerCount * sizeof(_ComPlayer) +
                                 SavedCraterBytes);

// The bytes of a kind's saved image, class word included; 0 for a kind
// that has none.
size_t SavedImageBytes(int kind);
// Kinds with a class per nation; the others have one class for both.
bool HasNationVariants(int kind);

// A whole save file, read but not yet applied.
struct SavedGame {
    SaveHeader header{};
    int32_t curStage = 0;
    TerrainHeader map{};
    std::array<int32_t, MapCellCount> tiles{};
    std::array<int32_t, CharCapacity> codes{};
    std::array<int32_t, CharCapacity> freeAge{};
    // Each coded id's image as in the file, class word first.
    std::array<std::vector<uint8_t>, CharCapacity> images;
    std::array<int32_t, DecoSlotCount> decoKinds{};
    std::array<DecoWords, DecoSlotCount> decos{};
    _World world{};
    _Stage stage{};
    std::array<_ComPlayer, ComPlayerCount> com{};
    std::array<uint8_t, SavedCraterBytes> craters{};
};

// The running game's save file with `header` in front. An in-use id or
// decoration slot with nothing in it is written as empty. An object whose
// kind has no image, or whose image is not its kind's size, is shown in a
// box and makes the image empty (nothing is written then).
std::vector<uint8_t> WriteSaveImage(const SaveHeader& header);

// The bytes into `out` (zeroed first), then every check; the reason the
// file is refused, or nothing when it can be applied. Nothing of the
// running game is touched either way.
std::optional<std::string> ReadSaveImage(std::span<const uint8_t> bytes, SavedGame& out);
// Every range and index of a parsed file.
std::optional<std::string> ValidateSavedGame(const SavedGame& game);

// The checked file over a game whose objects, decorations and pools have
// been freed (or reset): every object and decoration made again through its
// factory and its image read over it, then the records. 1, or 0 when an
// object or decoration could not be made (its box has been shown; what
// could be made is there).
int ApplySavedGame(const SavedGame& game);
