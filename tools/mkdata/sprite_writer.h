#pragma once
// Writing sprite-set files (.spr): the 3,060-byte header, then the frames,
// run-length coded or raw.
#include <cstdint>
#include <vector>

#include "tools/mkdata/canvas.h"

namespace tools {

// The run-length bytes of one frame: each row on its own, transparent runs
// as 1 and a length (at most 255), shadow pixels as 2 when `shadowCodes`,
// every other pixel as itself. A colour::Shade pixel in a set without shadow
// codes is a mistake in the picture and throws std::invalid_argument.
std::vector<uint8_t> EncodeFrame(const Canvas& frame, bool shadowCodes);

class SpriteSetBuilder {
  public:
    // `shadowCodes`: the set is drawn by the shadow-aware blitters, so
    // colour::Shade pixels become code 2.
    SpriteSetBuilder(int width, int height, bool shadowCodes = false);

    int Width() const { return width_; }
    int Height() const { return height_; }
    // Frames a row of a block picture spans, as the game lays blocks out.
    int FramesPerRow() const { return 640 / width_; }

    // Each throws std::invalid_argument for a frame outside 0-299, one that
    // is already filled, or a picture of the wrong size.
    void Put(int frame, const Canvas& picture);
    // A raw block of width x height indexes; it may not hold the codes 1 or 2.
    void PutRaw(int frame, const Canvas& picture);
    // A picture of whole cells: cell (c, r) becomes frame first + c + r x
    // FramesPerRow().
    void PutBlock(int first, const Canvas& picture);
    void SetAttribute(int frame, int32_t value);
    bool Has(int frame) const { return frame >= 0 && frame < FrameCount && !frames_[frame].empty(); }

    // The whole file. Frames never filled point at one empty frame and have
    // size 0.
    std::vector<uint8_t> Bytes() const;

    static constexpr int FrameCount = 300;

  private:
    void Store(int frame, std::vector<uint8_t> bytes);

    int width_;
    int height_;
    bool shadowCodes_;
    std::vector<std::vector<uint8_t>> frames_;
    std::vector<int32_t> attributes_;
};

}  // namespace tools
