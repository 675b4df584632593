#pragma once
// Writing short movie files: MPEG-4 part 2 pictures and 16-bit PCM sound in
// an AVI, the same bytes for the same input.
#include <cstdint>
#include <functional>
#include <span>
#include <string>

namespace os {

// Draws picture `frame` (from 0) into `argb`: width x height pixels,
// 0xAARRGGBB, rows packed, cleared to black before each call.
using DrawMovieFrame = std::function<void(int frame, std::span<uint32_t> argb)>;

// Writes `frameCount` pictures of width x height (even, 16 to 4096) at `fps`
// (1 to 60) to `path`, with `mono22050` as its sound (one channel at
// 22,050 Hz; no sound stream when empty; cut or padded with silence to the
// length of the pictures). The folder must exist. False, with the reason on
// stderr and no file left behind, when it cannot be written.
bool WriteMovie(const std::string& path, int width, int height, int fps, int frameCount,
                const DrawMovieFrame& drawFrame, std::span<const int16_t> mono22050);

}  // namespace os
