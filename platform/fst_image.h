#pragma once
// Full-screen pictures (.fst): a 52-byte header and run-length pixels that
// cross row ends, decoded into one byte a pixel, rows of `width` bytes.
#include <cstddef>
#include <cstdint>
#include <span>
#include <type_traits>
#include <vector>

struct FstHeader {
    uint8_t unused0[4];
    int32_t width;
    int32_t height;
    uint8_t unused1[40];
};
static_assert(sizeof(FstHeader) == 52);
static_assert(offsetof(FstHeader, width) == 4);
static_assert(offsetof(FstHeader, height) == 8);
static_assert(std::has_unique_object_representations_v<FstHeader>);

struct FstImage {
    FstHeader header{};
    std::vector<uint8_t> pixels;  // empty when freed
};

// The background of the current screen, the load and save screen, and the
// command panel (whose buffer is made once for the run and refilled).
extern FstImage ScreenImage;
extern FstImage SaveImage;
extern FstImage PanelImage;

// No picture is larger than the largest screen.
constexpr int32_t FstMaxWidth = 1024;
constexpr int32_t FstMaxHeight = 768;

// Fills all of `out` from the coded bytes that follow the header: a byte of
// 192 or more is (byte - 192) copies of the next byte, any other byte one
// pixel. Runs are cut at the end of `out`; pixels the bytes run out before
// are zeros.
void DecodeFst(std::span<const uint8_t> coded, std::span<uint8_t> out);

// The whole file's bytes into a new pixel buffer of width x height: 1, or 0
// with `image` as it was when the size is not between 1x1 and 1024x768.
int ParseFst(std::span<const uint8_t> file, FstImage& image);
// The same into the buffer `image` already holds: at most its size is
// decoded, the rest of it is zeroed, and the header is the file's even when
// its picture is larger than the buffer.
int ParseFstInto(std::span<const uint8_t> file, FstImage& image);

// 0 when the file cannot be opened or its size is refused.
int LoadFst(FstImage* image, const char* path);
int LoadFstInto(FstImage* image, const char* path);
void FreeFst(FstImage* image);
