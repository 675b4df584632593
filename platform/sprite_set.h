#pragma once
// Sprite sets: the 41 families of run-length frames every picture but the
// full-screen ones comes from.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <type_traits>
#include <vector>

#include "platform/sprite_stretches.h"

enum SpriteSetId : int {
    SPR_FIELD1 = 0,
    SPR_FIELD2,
    SPR_FIELD3,
    SPR_FIELD4,
    SPR_DEFAULT1,  // 4
    SPR_DEFAULT2,
    SPR_CURSOR,
    SPR_MOUSE,
    SPR_TREE,  // 8
    SPR_RAIN,
    SPR_FIRE,
    SPR_FIRE96,
    SPR_EXP,
    SPR_PORTRAIT,
    SPR_BUILD1,  // 14
    SPR_BUILD2,
    SPR_BUILD3,
    SPR_BUILD4,
    SPR_BUILD5,
    SPR_FARMER,  // 19
    SPR_ARCHER,
    SPR_FOOTMAN,
    SPR_BUDA,
    SPR_TANK,
    SPR_SHIP1,  // 24
    SPR_SHIP2,
    SPR_SHIP3,
    SPR_SHIP4,
    SPR_SHIP5,
    SPR_SHIP6,
    SPR_TSHIP,  // 30
    SPR_JSHIP,
    SPR_TORPEDO,
    SPR_SPECIAL,
    SPR_FLY1,  // 34
    SPR_FLY2,
    SPR_FLY3,
    SPR_GENERAL,  // 37
    SPR_BULL,
    SPR_ADVBOMB,
    SPR_MISSILE1,  // 40
};
constexpr int SpriteSetCount = 41;
constexpr int SpriteFrameCount = 300;
constexpr int32_t SpriteVersion = 9;

// The 3,060-byte header of a .spr file, little-endian, as it lies.
struct SpriteHeader {
    int32_t version;
    int32_t width;
    int32_t height;
    int32_t unused;
    int32_t attributes[SpriteFrameCount];  // ground kind of each terrain tile
    int32_t offsets[SpriteFrameCount];     // frame start in the data block
    int16_t sizes[SpriteFrameCount];       // frame length in bytes (terrain sheets)
    int32_t dataSize;
    uint8_t reserved[40];
};
static_assert(sizeof(SpriteHeader) == 3060);
static_assert(offsetof(SpriteHeader, attributes) == 16);
static_assert(offsetof(SpriteHeader, offsets) == 1216);
static_assert(offsetof(SpriteHeader, sizes) == 2416);
static_assert(offsetof(SpriteHeader, dataSize) == 3016);
static_assert(std::has_unique_object_representations_v<SpriteHeader>);

struct SpriteSet {
    SpriteHeader header;
    std::vector<uint8_t> data;  // empty when the set holds no frames
    // Found by ParseSprite from the header and block it parsed; a frame whose
    // offset or size was changed since, or a set put together by hand, has
    // none and is drawn by walking its bytes.
    SpriteStretchTable stretches;
};

extern std::array<SpriteSet, SpriteSetCount> SpriteSets;
extern std::array<int, SpriteSetCount> SpriteLoaded;

// A frame ready to draw: its bytes run from the frame's start to the end of
// the set's data block, so a decoder can never read past the block.
struct SpriteFrame {
    std::span<const uint8_t> bytes;
    int width;
    int height;
    FrameStretches stretches;  // where its opaque pixels lie, when known
};

// The one way to a frame: nothing unless the set number is below 41, the set
// holds data, the frame number is below 300, the frame size is between 1 and
// 1024 each way and its offset lies in the block.
std::optional<SpriteFrame> GetFrame(int set, int frame);

// A data block larger than this is refused: no set comes near it.
constexpr int32_t SpriteDataCap = 16 * 1024 * 1024;
constexpr int SpriteFrameSizeCap = 1024;

// The file of a set under DataPath ("fnt1\tree.spr"); nothing for the
// terrain sets 0-3, which follow the stage, and for numbers outside 0-40.
const char* SpriteFileName(int id);

// A whole .spr file's bytes (or its first 3,060 + data size bytes) into
// `set`, with the stretches of its frames. The set is emptied first; a header
// shorter than 3,060 bytes, a version other than 9 or a data size outside 0
// to SpriteDataCap leaves it empty and answers 0. A short data block is
// filled up with zeros.
int ParseSprite(std::span<const uint8_t> bytes, SpriteSet& set);
// 1 when the file was read, else 0 with the set empty.
int LoadSprite(const char* path, SpriteSet* set);
// Releases the data block and clears the header; returns 1.
int FreeSprite(SpriteSet* set);

// Every set of 4, 5, 7 and 8-40 whose flag is 0, each marked loaded whatever
// its file held; returns 1.
int LoadAllSprites();
// Start-up: clears every flag and loads 7, 4, 5 and 6 the same way.
int LoadInterfaceSprites();
// Free every loaded set of the range and clear its flag; each returns 1.
int FreeAllSprites();    // 0-40
int FreeFieldSprites();  // 0-3
int FreeGameSprites();   // 0-3 and 8-40; the interface sets 4-7 stay

// The mouse cursor shape chosen this frame. The first LatchCursorShape after
// ClearCursorLatch decides it and gives it to the cursor.
void LatchCursorShape(int shape);
void ClearCursorLatch();
int LatchedCursorShape();
