// Sprite-set files: each frame run-length coded row by row or kept raw, and the header with offsets and attributes.
#include "tools/mkdata/sprite_writer.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>

#include "platform/sprite_set.h"

namespace tools {
namespace {

// Turns pictures of colour indexes into the bytes of one sprite-set file, built up in memory. Put
// and PutBlock code a picture through EncodeFrame, PutRaw copies its pixels as they are, and both
// ways end in Store, which keeps the bytes by frame number. Bytes then lays the header and the
// stored frames out in frame order, so the order in which frames were filled does not show in the
// file.
constexpr uint8_t RunCode = 1;
constexpr uint8_t ShadowCode = 2;
// A run's length is one byte, so longer clear stretches are split: 600 clear pixels in a row
// become 1 255, 1 255, 1 90.
constexpr int MaxRun = 255;

void CheckFrame(int frame) {
    if (frame < 0 || frame >= SpriteSetBuilder::FrameCount)
        throw std::invalid_argument("frame " + std::to_string(frame) + " is outside the set");
}

}  // namespace

std::vector<uint8_t> EncodeFrame(const Canvas& frame, bool shadowCodes) {
    std::vector<uint8_t> out;
    for (int y = 0; y < frame.Height(); ++y) {
        int x = 0;
        while (x < frame.Width()) {
            const uint8_t v = frame.At(x, y);
            if (v == colour::Clear) {
                // A run never crosses the row end: the decoder drops what a
                // run carries past it.
                int n = 0;
                while (x + n < frame.Width() && n < MaxRun && frame.At(x + n, y) == colour::Clear) ++n;
                out.push_back(RunCode);
                out.push_back(static_cast<uint8_t>(n));
                x += n;
                continue;
            }
            if (v == colour::Shade && !shadowCodes)
                throw std::invalid_argument("a shadow pixel in a set drawn without shadow codes");
            // Opaque pixels have no runs and cost a byte each. With shadow codes, three clear
            // pixels, index 9 and a shadow pixel become 1 3 9 2.
            out.push_back(v == colour::Shade ? ShadowCode : v);
            ++x;
        }
    }
    return out;
}

SpriteSetBuilder::SpriteSetBuilder(int width, int height, bool shadowCodes)
    : width_(width), height_(height), shadowCodes_(shadowCodes), frames_(FrameCount), attributes_(FrameCount, 0) {
    if (width < 1 || height < 1 || width > SpriteFrameSizeCap || height > SpriteFrameSizeCap)
        throw std::invalid_argument("bad frame size");
}

void SpriteSetBuilder::Store(int frame, std::vector<uint8_t> bytes) {
    CheckFrame(frame);
    // An empty vector is what marks a frame as unfilled. A coded picture of at least one pixel
    // gives at least one byte, so a filled frame cannot look empty.
    if (Has(frame)) throw std::invalid_argument("frame " + std::to_string(frame) + " is filled twice");
    // The header keeps each size in an int16_t. Coding can lengthen a picture: a lone clear pixel
    // takes two bytes.
    if (bytes.size() > 32767) throw std::invalid_argument("frame " + std::to_string(frame) + " is too long");
    frames_[frame] = std::move(bytes);
}

void SpriteSetBuilder::Put(int frame, const Canvas& picture) {
    if (picture.Width() != width_ || picture.Height() != height_)
        throw std::invalid_argument("frame " + std::to_string(frame) + " has the wrong size");
    Store(frame, EncodeFrame(picture, shadowCodes_));
}

void SpriteSetBuilder::PutRaw(int frame, const Canvas& picture) {
    if (picture.Width() != width_ || picture.Height() != height_)
        throw std::invalid_argument("raw frame " + std::to_string(frame) + " has the wrong size");
    std::vector<uint8_t> bytes(picture.Pixels().begin(), picture.Pixels().end());
    // Bytes records no difference between raw and coded frames, so the two code values must stay
    // out of raw pixels.
    for (uint8_t v : bytes)
        if (v == RunCode || v == ShadowCode)
            throw std::invalid_argument("raw frame " + std::to_string(frame) + " holds a code byte");
    Store(frame, std::move(bytes));
}

void SpriteSetBuilder::PutBlock(int first, const Canvas& picture) {
    if (picture.Width() % width_ != 0 || picture.Height() % height_ != 0)
        throw std::invalid_argument("block at " + std::to_string(first) + " is not whole cells");
    const int cols = picture.Width() / width_, rows = picture.Height() / height_;
    // Frame numbers step by FramesPerRow() between rows, not by the block's own columns. With
    // cells 64 wide that is 10, so a 2 by 2 block at 5 fills 5, 6, 15 and 16.
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            Put(first + c + r * FramesPerRow(), picture.Crop(c * width_, r * height_, width_, height_));
}

void SpriteSetBuilder::SetAttribute(int frame, int32_t value) {
    CheckFrame(frame);
    attributes_[frame] = value;
}

std::vector<uint8_t> SpriteSetBuilder::Bytes() const {
    SpriteHeader header{};
    header.version = SpriteVersion;
    header.width = width_;
    header.height = height_;
    // The shared empty frame comes first, at offset 0.
    std::vector<uint8_t> data = EncodeFrame(Canvas(width_, height_), false);
    for (int f = 0; f < FrameCount; ++f) {
        header.attributes[f] = attributes_[f];
        if (frames_[f].empty()) continue;
        // Offsets count from the start of the frame data, not of the file, so the size is taken
        // before the frame is appended. Skipped frames keep the zeroed header's offset 0 and size
        // 0, but their attribute is already set.
        header.offsets[f] = static_cast<int32_t>(data.size());
        header.sizes[f] = static_cast<int16_t>(frames_[f].size());
        data.insert(data.end(), frames_[f].begin(), frames_[f].end());
    }
    header.dataSize = static_cast<int32_t>(data.size());
    std::vector<uint8_t> file(sizeof header + data.size());
    std::memcpy(file.data(), &header, sizeof header);
    std::copy(data.begin(), data.end(), file.begin() + sizeof header);
    return file;
}

}  // namespace tools
