#pragma once
// Writing the title animation (ani\ani.anm): a header, a frame index and the
// frames in the PCX run coding, colour 1 transparent.
#include <cstdint>
#include <span>
#include <vector>

#include "tools/mkdata/canvas.h"

namespace tools {

// All frames must share one size, at most 640 x 400 (std::invalid_argument
// otherwise, or for no frames at all). Clear pixels are the transparent
// index 1 the title screen leaves alone.
std::vector<uint8_t> AnimationFileBytes(std::span<const Canvas> frames);

}  // namespace tools
