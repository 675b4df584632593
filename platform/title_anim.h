#pragma once
// The title animation "ani\ani.anm": frames coded as a run-length stream
// that crosses row ends, drawn one after another on the title screen.
#include <cstddef>
#include <cstdint>
#include <span>
#include <type_traits>
#include <vector>

struct TitleAnimHeader {
    int32_t frameCount;
    int32_t width;
    int32_t height;
    int32_t totalSize;  // bytes of all frame data
};
static_assert(sizeof(TitleAnimHeader) == 16);
static_assert(std::has_unique_object_representations_v<TitleAnimHeader>);

// Where one frame lies in the frame data.
struct TitleAnimEntry {
    int32_t offset;
    int32_t size;
};
static_assert(sizeof(TitleAnimEntry) == 8);
static_assert(offsetof(TitleAnimEntry, size) == 4);

struct TitleAnim {
    TitleAnimHeader header{};
    std::vector<TitleAnimEntry> index;  // header.frameCount entries, or none
    std::vector<uint8_t> data;          // header.totalSize bytes
};

// The title screen's animation, loaded while the title screens show.
extern TitleAnim TitleAnimation;

// Limits past which a file is refused: a frame never exceeds the largest
// screen, and no title needs more frames or bytes.
constexpr int32_t TitleAnimMaxFrames = 4096;
constexpr int32_t TitleAnimMaxWidth = 1024;
constexpr int32_t TitleAnimMaxHeight = 768;
constexpr int32_t TitleAnimMaxData = 64 * 1024 * 1024;

// The bytes of an .anm file into `anim`: 1, or 0 with `anim` as it was when
// the count, the frame size, the data size or an index entry is out of range
// or the frames' sizes add up to more than the data size. Frame bytes the
// file is too short for are zeros.
int ParseAnimation(std::span<const uint8_t> bytes, TitleAnim& anim);
int LoadAnimation(const char* path, TitleAnim* anim);
// Releases the frames; a second call does nothing.
void FreeAnimation(TitleAnim* anim);

// Draws frame (frame modulo the frame count) with its top-left corner at
// (x, y) on the locked surface, cut to it; index 1 is transparent. An empty
// animation draws nothing.
void DrawTitleAnimFrame(const TitleAnim& anim, int frame, int x, int y);
