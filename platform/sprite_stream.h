#pragma once
// Plain frames in their run-length form drawn with the run codes of 64 frame
// bytes found at once and each stretch copied in one store, on processors
// with 64-byte vectors (AVX-512 BW); every other processor draws them with
// the portable code of sprite_decode.h, which gives the same pixels.
// Internal to platform/.
#include <cstddef>
#include <cstdint>

namespace sprite_stream {

// Whether DrawPlain may be called on this processor.
bool Available();

// The frame [src, end) of w x h pixels, every row of it drawn whole from
// `at` (its top-left corner on the surface, whose rows lie `pitch` bytes
// apart) down: sprite_decode::Decode with the Plain pixel for a frame that
// lies wholly inside its box.
void DrawPlain(uint8_t* at, ptrdiff_t pitch, int64_t w, int64_t h, const uint8_t* src, const uint8_t* end);

}  // namespace sprite_stream
