// The contact sheet a reviewer looks at: a PNG any viewer opens, and a
// sheet that shows the sets' frames in the owner colours asked for.
#include "tools/contact_sheet/contact_sheet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "platform/sprite_set.h"
#include "tools/contact_sheet/png_writer.h"

namespace {

using tools::Canvas;

// Reads a 32-bit number stored high byte first, as PNG keeps its lengths and checksums: 00 00 01
// 2C gives 300. The casts come before the shifts because a byte promotes to signed int, which a
// top byte of 128 or more would overflow. The caller must have checked that four bytes remain.
uint32_t Get32(const std::vector<uint8_t>& b, size_t at) {
    return static_cast<uint32_t>(b[at]) << 24 | static_cast<uint32_t>(b[at + 1]) << 16 |
           static_cast<uint32_t>(b[at + 2]) << 8 | b[at + 3];
}

TEST(PngWriter, ChecksumsMatchTheStandardCheckValue) {
    const std::string_view text = "123456789";
    EXPECT_EQ(tools::Crc32({reinterpret_cast<const uint8_t*>(text.data()), text.size()}), 0xCBF43926u);
}

TEST(PngWriter, WritesChunksWithGoodChecksumsAndEveryPixelInOrder) {
    // Wide enough that the pixel data spans two stored blocks.
    Canvas image(300, 240);
    // Steps of 7 across and 3 down give neighbouring pixels different values, so a shifted or
    // swapped pixel is noticed. With a filter byte per row the data is 301 * 240 = 72240 bytes,
    // more than the 65535 a stored block's 16-bit length can hold.
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x) image.Set(x, y, static_cast<uint8_t>((x * 7 + y * 3) & 0xFF));
    std::array<uint8_t, 768> palette{};
    // The red of entry 9, which is byte 27 of the palette chunk's data; 63 must come out as 252.
    palette[3 * 9] = 63;
    const std::vector<uint8_t> png = tools::PalettePng(image, palette);
    ASSERT_GT(png.size(), 8u);
    constexpr std::array<uint8_t, 8> Signature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    EXPECT_TRUE(std::equal(Signature.begin(), Signature.end(), png.begin()));
    std::vector<std::string> types;
    std::vector<uint8_t> idat;
    for (size_t at = 8; at + 12 <= png.size();) {
        const uint32_t length = Get32(png, at);
        // A chunk is length, type, data and checksum, so 12 bytes besides the data. Stopping here
        // keeps a bad length from sending the reads below past the end.
        ASSERT_LE(at + 12 + length, png.size());
        const std::string type(png.begin() + static_cast<long>(at) + 4, png.begin() + static_cast<long>(at) + 8);
        types.push_back(type);
        // The checksum covers the type and the data but not the length field.
        const std::span<const uint8_t> typed(png.data() + at + 4, length + 4);
        EXPECT_EQ(Get32(png, at + 8 + length), tools::Crc32(typed)) << type;
        if (type == "IHDR") {
            EXPECT_EQ(Get32(png, at + 8), 300u);
            EXPECT_EQ(Get32(png, at + 12), 240u);
        }
        if (type == "PLTE") {
            EXPECT_EQ(png[at + 8 + 27], 252) << "components are shown times four";
        }
        if (type == "IDAT") idat.assign(typed.begin() + 4, typed.end());
        at += 12 + length;
    }
    // Exactly one IDAT, so assigning rather than appending above has kept all the pixel data.
    EXPECT_EQ(types, (std::vector<std::string>{"IHDR", "PLTE", "IDAT", "IEND"}));
    // Stored blocks: a final bit, the length and its complement, the bytes.
    ASSERT_GE(idat.size(), 2u);
    std::vector<uint8_t> raw;
    bool final = false;
    // Skips the two-byte zlib header in front of the first block.
    size_t at = 2;
    while (!final) {
        ASSERT_LE(at + 5, idat.size());
        final = idat[at] & 1;
        // Low byte first here, unlike the chunk fields.
        const size_t n = idat[at + 1] | idat[at + 2] << 8;
        EXPECT_EQ(n ^ (idat[at + 3] | idat[at + 4] << 8), 0xFFFFu);
        ASSERT_LE(at + 5 + n, idat.size());
        raw.insert(raw.end(), idat.begin() + static_cast<long>(at) + 5, idat.begin() + static_cast<long>(at + 5 + n));
        at += 5 + n;
    }
    ASSERT_EQ(raw.size(), 301u * 240u);
    for (int y = 0; y < 240; ++y) {
        EXPECT_EQ(raw[y * 301u], 0) << "row " << y << " is unfiltered";
        for (int x = 0; x < 300; ++x) ASSERT_EQ(raw[y * 301u + 1 + x], image.At(x, y)) << x << "," << y;
    }
}

TEST(ContactSheet, ShowsEachSetOncePerOwnerInThatOwnersColours) {
    tools::SheetOptions options;
    options.sets = {SPR_FARMER};
    options.owners = {1, 2};
    std::string error;
    const std::optional<Canvas> sheet = tools::BuildContactSheet(TOVAN_DATA_DIR, options, error);
    ASSERT_TRUE(sheet) << error;
    // The two owners' parts are stacked, the same size, 2 pixels apart.
    const int part = (sheet->Height() - 4) / 2;
    auto count = [&](int top, int first, int last) {
        int n = 0;
        for (int y = top; y < top + part; ++y)
            for (int x = 0; x < sheet->Width(); ++x) n += sheet->At(x, y) >= first && sheet->At(x, y) <= last;
        return n;
    };
    EXPECT_GT(count(0, 176, 191), 1000);
    EXPECT_EQ(count(part + 2, 176, 191), 0) << "owner 2 is drawn in red";
    EXPECT_GT(count(part + 2, 64, 79), count(0, 64, 79) + 1000);
    options.owners = {1};
    options.scale = 2;
    const std::optional<Canvas> large = tools::BuildContactSheet(TOVAN_DATA_DIR, options, error);
    ASSERT_TRUE(large) << error;
    // One owner leaves one part and its 2-pixel gap, part + 2 rows, and the scale doubles the gap
    // too.
    EXPECT_EQ(large->Height(), 2 * (part + 2));
}

TEST(ContactSheet, RefusesAFolderWithoutData) {
    std::string error;
    EXPECT_FALSE(tools::BuildContactSheet("/nonexistent/tovan", {}, error));
    EXPECT_NE(error.find("palette"), std::string::npos) << error;
    // With the real data folder, the refusal has to come from the set number instead.
    tools::SheetOptions options;
    options.sets = {2};
    EXPECT_FALSE(tools::BuildContactSheet(TOVAN_DATA_DIR, options, error));
    EXPECT_NE(error.find("no sprite set 2"), std::string::npos) << error;
}

}  // namespace
