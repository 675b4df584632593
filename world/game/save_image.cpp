// The bytes of a saved game: each block written through its record's walk, read into a staging copy, applied.
#include "world/game/save_image.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

#include "os/message_box.h"
#include "platform/display.h"
#include "world/map/map_layers.h"
#include "world/map/map_validate.h"
#include "world/objects/char.h"
#include "world/objects/char_factory.h"
#include "world/objects/char_table.h"
#include "world/record/field_walk.h"
#include "world/record/record_io.h"

namespace {

// Turns the running game into one flat byte image and back. WriteSaveImage emits the blocks in a
// fixed order, with no tags between them, so ReadSaveImage must take them in exactly that order
// and any change to one needs the same change in the other. Reading fills a SavedGame, checking
// block by block and then through ValidateSavedGame. ApplySavedGame builds objects and decorations
// through their factories first and copies the records over afterwards.
template <typename T>
std::span<uint8_t> BytesOf(T& record) {
    static_assert(std::has_unique_object_representations_v<std::remove_const_t<T>>);
    return std::span<uint8_t>(reinterpret_cast<uint8_t*>(&record), sizeof record);
}

// Copies the record's memory as it is. The assertion rejects types with padding, whose stray bytes
// would otherwise reach the file.
template <typename T>
void PutRecord(ByteWriter& out, const T& record) {
    static_assert(std::has_unique_object_representations_v<T>);
    out.PutBytes(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(&record), sizeof record));
}

// The box of an object or decoration that has no image: the caption is
// the message.
void KindBox(const std::string& caption) { ErrorBox(nullptr, caption.c_str()); }

std::string KindText(int kind, int nation) {
    return "kind:" + std::to_string(kind) + " nation:" + std::to_string(nation);
}

// The code of an id in use: its kind and nation, or 0 when it holds nothing
// that has an image.
int32_t CodeOf(int id) {
    _Char* object = CharInUse(id);
    if (object == nullptr) return 0;
    // Packs both numbers into one word: kind 17 of nation 1 gives 1017, which the reader splits
    // again with % 1000 and / 1000. Whether the kind has an image is left to WriteObject.
    return object->kind + 1000 * object->nation;
}

// An image of any other size would shift every block after it.
void WriteObject(int id, ByteWriter& out, int32_t& code) {
    _Char& object = *CharTable[id];
    const int kind = object.kind;
    // Both checks come before any byte is written. Zeroing `code`, a reference into the caller's
    // table, makes the reader expect no image for this id, so the blocks behind it stay aligned.
    const size_t bytes = SavedImageBytes(kind);
    if (bytes == 0 || (object.nation != 0 && object.nation != 1)) {
        KindBox(KindText(kind, object.nation));
        code = 0;
        return;
    }
    if (ImageSize(object) != bytes) {
        ErrorBoxF("SaveGame()", "kind %d writes %zu bytes, not %zu", kind, ImageSize(object), bytes);
        code = 0;
        return;
    }
    WriteImage(object, out);
}

// Stores the reason and returns false, so a failed check can record it and leave the reading
// lambda in one statement.
bool Fail(std::optional<std::string>& why, std::string text) {
    why = std::move(text);
    return false;
}

// In place: the records are too large to build on the stack.
void ClearSavedGame(SavedGame& game) {
    std::memset(&game.header, 0, sizeof game.header);
    game.curStage = 0;
    std::memset(&game.map, 0, sizeof game.map);
    game.tiles.fill(0);
    game.codes.fill(0);
    game.freeAge.fill(0);
    for (auto& image : game.images) image.clear();
    game.decoKinds.fill(0);
    std::memset(game.decos.data(), 0, sizeof game.decos);
    std::memset(&game.world, 0, sizeof game.world);
    game.stage = _Stage{};
    std::memset(game.com.data(), 0, sizeof game.com);
    game.craters.fill(0);
}

}  // namespace

// The reader takes an image's length from here, as the file stores none. The largest value, 636,
// is also the per-object share in SaveFileCap, so a bigger image needs that constant raised too.
size_t SavedImageBytes(int kind) {
    switch (kind) {
        case 17:
        case 18:
        case 19:
        case 24:
        case 29:
        case 30:
        case 33:
        case 35: return 576;
        case 45: return 584;
        case 25: return 596;
        case 16:
        case 34: return 600;
        case 26:
        case 27:
        case 28: return 612;
        case 37: return 620;
        case 21:
        case 23:
        case 38:
        case 39: return 624;
        case 12: return 632;
        case 22: return 636;
        // Kinds 1 to 15 land here except 12, which has its own case. Kinds 40 to 44, and whatever
        // lies below 1 or above 45, give 0.
        default: return (kind >= 1 && kind <= 15) || kind == 20 || kind == 31 || kind == 32 || kind == 36 ? 628 : 0;
    }
}

// False has two meanings: the listed kinds do have an image but a single class, while a kind
// without an image falls through to the default and gives false as well.
bool HasNationVariants(int kind) {
    switch (kind) {
        case 3:
        case 9:
        case 28:
        case 31:
        case 35:
        case 36:
        case 37:
        case 38:
        case 39:
        case 45: return false;
        default: return SavedImageBytes(kind) != 0;
    }
}

std::vector<uint8_t> WriteSaveImage(const SaveHeader& header) {
    std::vector<uint8_t> bytes;
    bytes.reserve(SaveFileCap);
    ByteWriter out(bytes);
    PutRecord(out, header);
    out.Put(CurStage);
    PutRecord(out, MapHeader);
    // Only the cells in use are stored, without padding to the full array: a 100 x 80 map writes
    // 8000 words. The clamp turns a negative side into zero cells.
    const int cells = std::clamp(MapHeader.width, 0, MapMaxSide) * std::clamp(MapHeader.height, 0, MapMaxSide);
    out.Put(std::span<const int32_t>(TileMap.data(), static_cast<size_t>(cells)));

    // The codes go in before the images they announce; an image that cannot
    // be written takes its code back.
    std::array<int32_t, CharCapacity> codes{};
    // Id 0 is left out and keeps code 0; the reader refuses a file that has a code there.
    for (int id = 1; id < CharCapacity; ++id) codes[id] = CodeOf(id);
    // Images collect in a buffer of their own, since WriteObject may still zero codes and the
    // finished table has to precede them in the file.
    std::vector<uint8_t> images;
    ByteWriter imageOut(images);
    for (int id = 1; id < CharCapacity; ++id)
        if (codes[id] != 0) WriteObject(id, imageOut, codes[id]);
    out.Put(codes);
    out.Put(CharFreeAge);
    out.PutBytes(images);

    std::array<int32_t, DecoSlotCount> decoKinds{};
    for (int slot = 1; slot < DecoSlotCount; ++slot) {
        const _Deco* deco = DecoTable.deco[slot].get();
        if (DecoTable.used[slot] == 0 || deco == nullptr) continue;
        if (deco->kind >= DecoFirstKind && deco->kind <= DecoLastKind) {
            decoKinds[slot] = deco->kind;
        } else {
            KindBox("kind:" + std::to_string(deco->kind) + " ");
        }
    }
    out.Put(decoKinds);
    for (int slot = 1; slot < DecoSlotCount; ++slot) {
        if (decoKinds[slot] == 0) continue;
        // Copies just the DecoWords part of the decoration, which is all the file keeps of it.
        DecoWords words = *DecoTable.deco[slot];
        // A filler word stands before each decoration; the reader skips these four bytes without
        // looking at them.
        out.Put(int32_t{0});
        FieldWriter deco(out);
        WalkField(deco, "deco", words);
    }

    FieldWriter fields(out);
    World.VisitFields(fields);
    Stage.VisitFields(fields);
    VisitComPlayers(fields);
    VisitCraters(fields);
    return bytes;
}

std::optional<std::string> ReadSaveImage(std::span<const uint8_t> bytes, SavedGame& out) {
    ClearSavedGame(out);
    std::optional<std::string> why;
    auto read = [&]() -> bool {
        // Tested before parsing, so an oversized file is turned away at once.
        if (bytes.size() > SaveFileCap) return Fail(why, "the file is larger than any saved game");
        ByteReader in(bytes);
        if (!in.GetBytes(BytesOf(out.header)) || !in.Get(out.curStage) || !in.GetBytes(BytesOf(out.map)))
            return Fail(why, "the file ends inside its header");
        const int w = out.map.width;
        const int h = out.map.height;
        // Both sides are bounded before w * h becomes a length. Without this a bad header could
        // make the span reach past `tiles`.
        if (w < MapMinWidth || w > MapMaxSide || h < MapMinHeight || h > MapMaxSide)
            return Fail(why, "the map is " + std::to_string(w) + " x " + std::to_string(h));
        if (!in.Get(std::span<int32_t>(out.tiles.data(), static_cast<size_t>(w * h))))
            return Fail(why, "the file ends inside the map");
        if (!in.Get(out.codes) || !in.Get(out.freeAge)) return Fail(why, "the file ends inside the object table");
        for (int id = 0; id < CharCapacity; ++id) {
            const int32_t code = out.codes[id];
            if (code == 0) continue;
            // Code 1017 splits into kind 17 and nation 1. A negative code is given size 0 below
            // and refused without the extra box, while 1000 yields kind 0, which has no image, and
            // is refused after it.
            const int kind = code % 1000;
            const int nation = code / 1000;
            const size_t size = code > 0 ? SavedImageBytes(kind) : 0;
            if (code > 0 && size == 0) os::MessageBox(KindText(kind, nation), "");
            if (id == 0 || size == 0 || (nation != 0 && nation != 1))
                return Fail(why, "id " + std::to_string(id) + " has the code " + std::to_string(code));
            // Checking the remaining bytes first is what lets the result of GetBytes go unused
            // below.
            if (in.Remaining() < size) return Fail(why, "the file ends inside the image of id " + std::to_string(id));
            out.images[id].resize(size);
            in.GetBytes(out.images[id]);
        }
        if (!in.Get(out.decoKinds)) return Fail(why, "the file ends inside the decorations");
        for (int slot = 0; slot < DecoSlotCount; ++slot) {
            const int32_t kind = out.decoKinds[slot];
            if (kind == 0) continue;
            if (slot == 0 || kind < DecoFirstKind || kind > DecoLastKind)
                return Fail(why, "decoration slot " + std::to_string(slot) + " has the kind " + std::to_string(kind));
            FieldReader deco(in);
            // The comma runs the walk first and then tests the reader's flag, so one condition
            // covers a missing filler word and a cut-off record.
            if (!in.Skip(sizeof(int32_t)) || (WalkField(deco, "deco", out.decos[slot]), !deco.ok))
                return Fail(why, "the file ends inside decoration " + std::to_string(slot));
        }
        // One reader walks all the closing records, and its flag is tested once after the last.
        // The craters stay a raw block here; ApplySavedGame decodes them.
        FieldReader fields(in);
        out.world.VisitFields(fields);
        out.stage.VisitFields(fields);
        for (_ComPlayer& com : out.com) com.VisitFields(fields);
        fields.Field("craters", out.craters, FieldType::Record, WordScope::Shared);
        if (!fields.ok) return Fail(why, "the file ends inside the world records");
        // Leftover bytes mean the layout did not match, even if every block before could be read.
        if (!in.AtEnd()) return Fail(why, std::to_string(in.Remaining()) + " bytes follow the last record");
        return true;
    };
    // Values are validated only after a complete parse, so ValidateSavedGame never sees a
    // half-filled copy.
    if (!read()) return why;
    return ValidateSavedGame(out);
}

int ApplySavedGame(const SavedGame& game) {
    int made = 1;
    MapHeader = game.map;
    TileMap = game.tiles;
    for (int id = 1; id < CharCapacity; ++id) {
        const int32_t code = game.codes[id];
        if (code == 0) continue;
        const int kind = code % 1000;
        const int nation = code / 1000;
        // The position and the other numbers are placeholders that let the factory build the right
        // class; the saved image is then read over the new object.
        CreateMember(kind, nation, {id, 10, 10, 100, 1, 100, 0});
        _Char* object = CharTable[id].get();
        ByteReader in(game.images[id]);
        // The size is compared before reading, so an image never goes into an object of another
        // length. On failure the object is freed and the loop goes on, leaving that id empty and
        // the result 0.
        if (object == nullptr || ImageSize(*object) != game.images[id].size() || !ReadImage(*object, in)) {
            if (object != nullptr) FreeChar(id);
            ErrorBoxF("LoadGame()", "kind:%d nation:%d", kind, nation);
            made = 0;
        }
    }
    for (int slot = 1; slot < DecoSlotCount; ++slot) {
        if (game.decoKinds[slot] == 0) continue;
        if (CreateDeco(game.decoKinds[slot], slot, 10, 10) == 0 || !DecoTable.deco[slot]) {
            made = 0;
            continue;
        }
        // The cast limits the assignment to the saved words; whatever else the factory set up in
        // the decoration stays.
        static_cast<DecoWords&>(*DecoTable.deco[slot]) = game.decos[slot];
    }
    // The constructors' traces at (10, 10), in the update order and the
    // census all lie in the records read now.
    World = game.world;
    Stage = game.stage;
    std::copy(game.com.begin(), game.com.end(), ComPlayers);
    // The raw block goes through VisitCraters, the same walk that wrote it, this time with a
    // reader that fills the running pool.
    std::vector<uint8_t> craters(game.craters.begin(), game.craters.end());
    ByteReader in(craters);
    FieldReader pool(in);
    VisitCraters(pool);
    CurStage = game.curStage;
    for (int id = 1; id < CharCapacity; ++id) {
        // Set after the factories have run, so the saved ages are the ones that remain. Each id
        // that holds an object is marked alive.
        CharFreeAge[id] = game.freeAge[id];
        if (CharTable[id] != nullptr) CharAlive[id] = 1;
    }
    // These come last, when the map, the objects and the records are all in place.
    RebuildMapRows();
    RebuildLayerBits();
    return made;
}
