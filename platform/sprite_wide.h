#pragma once
// The remap blitters' stretches drawn 64 pixels at a time, on processors
// with 64-byte vectors and byte permutes (the AVX-512 VBMI set); every other
// processor draws them with the portable code of sprite_decode.h, which
// gives the same pixels. Internal to platform/.
#include <cstdint>

#include "platform/sprite_decode.h"

namespace sprite_wide {

// Whether DrawRemapStretches may be called on this processor.
bool Available();

// sprite_decode::DrawStretches with the Remap pixel, `map` 256 entries.
void DrawRemapStretches(bool mirror, sprite_decode::Target target, sprite_decode::Box box, int64_t x, int64_t y,
                        int64_t w, int64_t h, const uint8_t* frame, const FrameStretches& found, const uint8_t* map);

}  // namespace sprite_wide
