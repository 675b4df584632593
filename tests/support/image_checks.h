#pragma once
// Checks of an object's saved image: its size, its words in order, and that
// read over another object of its class it gives that one the same words.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "world/objects/char.h"
#include "world/record/record_io.h"

namespace testing_support {

inline uint64_t ObjectDigest(_Char& object) {
    LogicDigest digest;
    DigestWords(object, digest);
    return digest.Value();
}

// The little-endian word at a byte offset of an image.
inline int32_t ImageWord(const std::vector<uint8_t>& bytes, size_t at) {
    return static_cast<int32_t>(bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
                                static_cast<uint32_t>(bytes[at + 3]) << 24);
}

// `worked` writes exactly `bytes` bytes; read over `fresh`, an object of
// the same class whose words differ, the image takes all of it and leaves
// `fresh` with the same digest and image.
inline void ExpectImageReadsBack(_Char& worked, _Char& fresh, size_t bytes) {
    EXPECT_EQ(ImageSize(worked), bytes);
    const std::vector<uint8_t> image = ImageBytes(worked);
    ASSERT_EQ(image.size(), bytes);
    EXPECT_NE(ObjectDigest(fresh), ObjectDigest(worked));
    ByteReader in(image);
    ASSERT_TRUE(ReadImage(fresh, in));
    EXPECT_TRUE(in.AtEnd());
    EXPECT_EQ(ObjectDigest(fresh), ObjectDigest(worked));
    EXPECT_EQ(ImageBytes(fresh), image);
}

}  // namespace testing_support
