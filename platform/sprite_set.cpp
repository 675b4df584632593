// The sprite sets: file names, a file checked and parsed, loading and freeing by group, frames, the cursor latch.
#include "platform/sprite_set.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "os/data_file.h"
#include "platform/cursor.h"
#include "platform/paths.h"
#include "platform/platform_state.h"

// Reads .spr files into the global table of sprite sets and hands out single frames from it. A
// load runs from LoadIfNotLoaded through LoadSprite, which reads the file in two steps, to
// ParseSprite, which fills the set and builds its stretch table. SpriteLoaded decides what the
// group calls load or free, while GetFrame ignores it and looks only at the set's data. The cursor
// latch at the end is separate and keeps its state in Platform.
std::array<SpriteSet, SpriteSetCount> SpriteSets{};
// 1 means a load was tried, not that it succeeded. LoadSprite and FreeSprite leave the flag alone,
// so whoever calls them directly must keep it in step, or FreeRange passes the set over.
std::array<int, SpriteSetCount> SpriteLoaded{};

namespace {

// Indexed by set id, so the order must match SpriteSetId.
constexpr std::array<const char*, SpriteSetCount> FileNames{
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    "fnt1\\default1.spr",
    "fnt1\\default2.spr",
    "fnt1\\cursor.spr",
    "fnt1\\mouse.spr",
    "fnt1\\tree.spr",
    "fnt1\\rain.spr",
    "fnt1\\fire.spr",
    "fnt1\\fire96.spr",
    "fnt1\\exp.spr",
    "fnt1\\portrait.spr",
    "fnt1\\build1.spr",
    "fnt1\\build2.spr",
    "fnt1\\build3.spr",
    "fnt1\\build4",  // the one set whose file has no extension
    "fnt1\\build5.spr",
    "fnt1\\farmer.spr",
    "fnt1\\archer.spr",
    "fnt1\\footman.spr",
    "fnt1\\buda.spr",
    "fnt1\\tank.spr",
    "fnt1\\ship1.spr",
    "fnt1\\ship2.spr",
    "fnt1\\ship3.spr",
    "fnt1\\ship4.spr",
    "fnt1\\ship5.spr",
    "fnt1\\ship6.spr",
    "fnt1\\tship.spr",
    "fnt1\\jship.spr",
    "fnt1\\torpedo.spr",
    "fnt1\\special.spr",
    "fnt1\\fly1.spr",
    "fnt1\\fly2.spr",
    "fnt1\\fly3.spr",
    "fnt1\\general.spr",
    "fnt1\\bull.spr",
    "fnt1\\advbomb.spr",
    "fnt1\\missile1.spr",
};

// The header, when it is one the loader takes.
std::optional<SpriteHeader> CheckedHeader(std::span<const uint8_t> bytes) {
    // ParseSprite relies on this when it takes the part of the bytes after the header.
    if (bytes.size() < sizeof(SpriteHeader)) return std::nullopt;
    SpriteHeader header;
    std::memcpy(&header, bytes.data(), sizeof header);
    if (header.version != SpriteVersion) return std::nullopt;
    // Negative sizes must go here, since both callers cast the value to size_t, where -1 would
    // become enormous.
    if (header.dataSize < 0 || header.dataSize > SpriteDataCap) return std::nullopt;
    return header;
}

// A set whose file is missing is still marked loaded, so a stage start does
// not look for it again.
void LoadIfNotLoaded(int id) {
    // Callers pass ids from 4 up only, as sets 0 to 3 have a null name.
    if (SpriteLoaded[id] != 0) return;
    const std::string path = DataFile(FileNames[id]);
    LoadSprite(path.c_str(), &SpriteSets[id]);
    SpriteLoaded[id] = 1;
}

void FreeRange(int first, int last) {
    for (int id = first; id <= last; ++id) {
        // Clearing the flag below also lets a set whose file was missing be looked for again at
        // the next load.
        if (SpriteLoaded[id] != 1) continue;
        FreeSprite(&SpriteSets[id]);
        SpriteLoaded[id] = 0;
    }
}

}  // namespace

const char* SpriteFileName(int id) { return id >= 0 && id < SpriteSetCount ? FileNames[id] : nullptr; }

// `bytes` must not point into `set`, which is emptied before they are read.
int ParseSprite(std::span<const uint8_t> bytes, SpriteSet& set) {
    // Terrain attributes and frame sizes feed the game logic: nothing stale
    // may survive from an earlier set.
    set = SpriteSet{};
    std::optional<SpriteHeader> header = CheckedHeader(bytes);
    if (!header) return 0;
    set.header = *header;
    set.data.assign(static_cast<size_t>(header->dataSize), 0);
    std::span<const uint8_t> block = bytes.subspan(sizeof(SpriteHeader));
    // With a dataSize of 1000 and 600 bytes present, 600 are copied and the last 400 stay zero;
    // bytes beyond dataSize are ignored.
    std::copy_n(block.begin(), std::min(block.size(), set.data.size()), set.data.begin());
    set.stretches = BuildStretchTable(set.header.width, set.header.height, set.header.offsets, set.data);
    return 1;
}

int LoadSprite(const char* path, SpriteSet* set) {
    if (!set) return 0;
    *set = SpriteSet{};
    if (!path) return 0;
    os::FileHandle file = os::OpenDataFile(path, "rb");
    if (!file) return 0;
    std::vector<uint8_t> bytes(sizeof(SpriteHeader));
    // Shrunk to what was really read, so a file shorter than a header fails the size check below.
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file.get()));
    // Refused before the block is allocated from a size that may be garbage.
    std::optional<SpriteHeader> header = CheckedHeader(bytes);
    if (!header) return 0;
    const size_t want = static_cast<size_t>(header->dataSize);
    bytes.resize(sizeof(SpriteHeader) + want);
    bytes.resize(sizeof(SpriteHeader) + std::fread(bytes.data() + sizeof(SpriteHeader), 1, want, file.get()));
    return ParseSprite(bytes, *set);
}

int FreeSprite(SpriteSet* set) {
    if (set) *set = SpriteSet{};
    return 1;
}

std::optional<SpriteFrame> GetFrame(int set, int frame) {
    if (set < 0 || set >= SpriteSetCount || frame < 0 || frame >= SpriteFrameCount) return std::nullopt;
    const SpriteSet& s = SpriteSets[set];
    // Covers sets never loaded, freed or refused by the parser.
    if (s.data.empty()) return std::nullopt;
    const SpriteHeader& h = s.header;
    if (h.width < 1 || h.width > SpriteFrameSizeCap || h.height < 1 || h.height > SpriteFrameSizeCap)
        return std::nullopt;
    const int32_t offset = h.offsets[frame];
    if (offset < 0 || static_cast<size_t>(offset) >= s.data.size()) return std::nullopt;
    // The span views the set's own data, so the frame must not be used after the set is freed or
    // loaded again.
    return SpriteFrame{std::span<const uint8_t>(s.data).subspan(static_cast<size_t>(offset)), h.width, h.height,
                       StretchesOf(s.stretches, frame, h.width, h.height, offset, s.data.size())};
}

int LoadAllSprites() {
    // SPR_CURSOR is left out here; LoadInterfaceSprites loads it.
    static constexpr std::array<int, 9> first{SPR_MOUSE, SPR_DEFAULT1, SPR_DEFAULT2, SPR_FIRE,    SPR_FIRE96,
                                              SPR_EXP,   SPR_TREE,     SPR_RAIN,     SPR_PORTRAIT};
    for (int id : first) LoadIfNotLoaded(id);
    for (int id = SPR_BUILD1; id <= SPR_MISSILE1; ++id) LoadIfNotLoaded(id);
    return 1;
}

int LoadInterfaceSprites() {
    // Clears the flags without freeing data, so the four sets below are read anew even if already
    // loaded.
    SpriteLoaded.fill(0);
    for (int id : {SPR_MOUSE, SPR_DEFAULT1, SPR_DEFAULT2, SPR_CURSOR}) LoadIfNotLoaded(id);
    return 1;
}

int FreeAllSprites() {
    FreeRange(0, SpriteSetCount - 1);
    return 1;
}

int FreeFieldSprites() {
    FreeRange(SPR_FIELD1, SPR_FIELD4);
    return 1;
}

int FreeGameSprites() {
    FreeFieldSprites();
    FreeRange(SPR_TREE, SPR_MISSILE1);
    return 1;
}

void LatchCursorShape(int shape) {
    // If 3 is latched and then 5 is asked for, 3 stays until ClearCursorLatch.
    if (Platform.cursorShapeLatched) return;
    Platform.cursorShape = shape;
    Platform.cursorShapeLatched = 1;
    SetCursorShape(shape);
}

// The shape itself is kept, so LatchedCursorShape still gives the last one until another is
// latched.
void ClearCursorLatch() { Platform.cursorShapeLatched = 0; }

int LatchedCursorShape() { return Platform.cursorShape; }
