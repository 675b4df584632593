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
};

extern std::array<SpriteSet, SpriteSetCount> SpriteSets;
extern std::array<int, SpriteSetCount> SpriteLoaded;

// A frame ready to draw: its bytes run from the frame's start to the end of
// the set's data block, so a decoder can never read past the block.
struct SpriteFrame {
    std::span<const uint8_t> bytes;
    int width;
    int height;
};

// The one way to a frame: nothing unless the set number is below 41, the set
// holds data, the frame number is below 300 and its offset lies in the block.
std::optional<SpriteFrame> GetFrame(int set, int frame);
