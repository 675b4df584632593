#pragma once
// Screenshots of the primary surface as 8-bit PCX files in the current
// directory, named 00000.pcx, 00001.pcx, ... from the start of every run.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "os/surface_view.h"

struct PcxHeader {
    uint8_t manufacturer;  // 10
    uint8_t version;       // 5
    uint8_t encoding;      // 1: run-length
    uint8_t bitsPerPixel;  // 8
    int16_t xMin;
    int16_t yMin;
    int16_t xMax;  // width - 1
    int16_t yMax;  // height - 1
    // The row length and row count the writer works from: the screenshot
    // keeps the width and height here, in the resolution fields.
    int16_t hDpi;
    int16_t vDpi;
    uint8_t colourMap[48];
    uint8_t reserved;
    uint8_t planes;  // 1
    int16_t bytesPerLine;
    int16_t paletteInfo;  // 0
    int16_t hScreenSize;
    int16_t vScreenSize;
    uint8_t filler[54];
};
static_assert(sizeof(PcxHeader) == 128);
static_assert(offsetof(PcxHeader, hDpi) == 12);
static_assert(offsetof(PcxHeader, vDpi) == 14);
static_assert(offsetof(PcxHeader, reserved) == 64);
static_assert(offsetof(PcxHeader, planes) == 65);
static_assert(offsetof(PcxHeader, bytesPerLine) == 66);
static_assert(offsetof(PcxHeader, paletteInfo) == 68);
static_assert(offsetof(PcxHeader, hScreenSize) == 70);
static_assert(offsetof(PcxHeader, filler) == 74);
static_assert(std::has_unique_object_representations_v<PcxHeader>);

// The screen palette's 256 entries, 8-bit components.
void ReadScreenPalette(std::span<os::PaletteEntry, 256> out);

// One run: the count byte 192 + count when count > 1 or the value is 192 or
// more, then the value.
void WritePcxRun(int count, uint8_t value, std::vector<uint8_t>& out);
// One row, runs of at most 63 that never cross the row's end.
void EncodePcxRow(std::span<const uint8_t> row, std::vector<uint8_t>& out);

// The header of a width x height screenshot, every field filled.
PcxHeader ScreenshotHeader(int width, int height);

// The whole file: `header` with its constant fields set, hDpi x vDpi pixels
// from `pixels` (rows of hDpi bytes), the byte 12 and `palette`. Empty when
// the size is not positive or `pixels` is too short.
std::vector<uint8_t> EncodePcx(const PcxHeader& header, std::span<const uint8_t> pixels,
                               std::span<const os::PaletteEntry, 256> palette);

// Writes through a temporary file renamed over `path`, so a failed write
// leaves no partial file: 1, or 0 when nothing was written.
int SavePcx(const PcxHeader& header, std::span<const uint8_t> pixels, const char* path);

// "%05d.pcx" of the counter, which then advances.
std::string NextScreenshotName();

// Captures lpDDSPrimary into the next file; nothing is written when the
// primary cannot be locked.
void SaveScreenshot();
