#pragma once
// The remap blitters' stretches for maps that change no more than sixteen
// neighbouring indexes (an owner's colours change 176-191 and keep the rest),
// sixteen pixels at a time with byte shuffles (SSE4.1), where the processor
// has them. The pixels are those of sprite_decode.h's portable code.
// Internal to platform/.
#include <cstdint>
#include <optional>

#include "platform/sprite_decode.h"

namespace sprite_window {

// Whether DrawWindowStretches may be called on this processor.
bool Available();

// The first of the sixteen indexes outside which `map` (256 entries) gives
// every index itself, or nothing when the indexes it changes lie further
// apart.
std::optional<int> WindowOf(const uint8_t* map);

// sprite_decode::DrawStretches with the Remap pixel, for a map whose window
// starts at `first` (0 to 240).
void DrawWindowStretches(bool mirror, sprite_decode::Target target, sprite_decode::Box box, int64_t x, int64_t y,
                         int64_t w, int64_t h, const uint8_t* frame, const FrameStretches& found, const uint8_t* map,
                         int first);

}  // namespace sprite_window
