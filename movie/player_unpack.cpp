// The frame-unpacking members: frames as raw blocks keyed on 254.
#include "movie/player_unpack.h"

#include <algorithm>

#include "movie/player_sprite_decode.h"
#include "platform/graphics_profile.h"

using player_sprite::Box;
using player_sprite::Row;

namespace {

// The runs' own code written out is the key of raw blocks.
static_assert(player_sprite::RunCode == graphics_profile::KeyIndex);

// Every pixel of the frame's box: opaque ones through `map` (null: as they
// are), transparent ones as the key.
struct Unpack {
    const uint8_t* map;
    void Pixel(const Row& r, int64_t p, uint8_t v, size_t) const {
        if (r.Drawn(p)) *r.At(p) = map ? map[v] : v;
    }
    void Run(const Row& r, int64_t p, int64_t length) const {
        // The part of a run carrying past the row's end is no pixel.
        const int64_t end = std::min(p + length, r.w);
        for (int64_t q = p; q < end; ++q)
            if (r.Drawn(q)) *r.At(q) = graphics_profile::KeyIndex;
    }
};

void ToTarget(int x, int y, int w, int h, std::span<const uint8_t> frame, const uint8_t* map) {
    Unpack rule{map};
    player_sprite::DrawFrame(false, false, x, y, w, h, frame, rule);
}

}  // namespace

void UnpackSprite(int x, int y, int w, int h, std::span<const uint8_t> frame) { ToTarget(x, y, w, h, frame, nullptr); }

void UnpackSprite2(int x, int y, int w, int h, int, std::span<const uint8_t> frame) {
    ToTarget(x, y, w, h, frame, nullptr);
}

void UnpackSpriteRemap(int x, int y, int w, int h, std::span<const uint8_t> frame, ColourMap remap) {
    ToTarget(x, y, w, h, frame, remap.data());
}

void UnpackSpriteToBuffer(int w, int h, std::span<const uint8_t> frame, std::span<uint8_t> buffer) {
    UnpackSpriteToBufferPitch(w, h, frame, buffer, w);
}

void UnpackSpriteToBufferPitch(int w, int h, std::span<const uint8_t> frame, std::span<uint8_t> buffer, int pitch) {
    if (w <= 0 || pitch <= 0) return;
    // The rows the buffer holds, the last one needing only the columns drawn.
    const auto columns = static_cast<size_t>(std::min(w, pitch));
    if (buffer.size() < columns) return;
    const auto rows = static_cast<int64_t>((buffer.size() - columns) / static_cast<size_t>(pitch) + 1);
    Unpack rule{nullptr};
    player_sprite::Decode(buffer.data(), pitch, Box{0, 0, static_cast<int64_t>(columns) - 1, rows - 1}, 0, 0, w, h,
                          frame, false, rule);
}
