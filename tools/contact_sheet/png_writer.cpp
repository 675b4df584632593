// Palette PNG files written with stored deflate blocks, and the CRC-32 of their chunks.
#include "tools/contact_sheet/png_writer.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace tools {
namespace {

void Put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift : {24, 16, 8, 0}) out.push_back(static_cast<uint8_t>(v >> shift));
}

void Chunk(std::vector<uint8_t>& out, std::string_view type, std::span<const uint8_t> data) {
    Put32(out, static_cast<uint32_t>(data.size()));
    const size_t start = out.size();
    out.insert(out.end(), type.begin(), type.end());
    out.insert(out.end(), data.begin(), data.end());
    Put32(out, Crc32(std::span<const uint8_t>(out).subspan(start)));
}

// A zlib stream of stored deflate blocks.
std::vector<uint8_t> Stored(std::span<const uint8_t> raw) {
    std::vector<uint8_t> z{0x78, 0x01};
    constexpr size_t MaxBlock = 65535;
    size_t at = 0;
    do {
        const size_t n = std::min(MaxBlock, raw.size() - at);
        z.push_back(at + n == raw.size() ? 1 : 0);
        z.push_back(static_cast<uint8_t>(n));
        z.push_back(static_cast<uint8_t>(n >> 8));
        z.push_back(static_cast<uint8_t>(~n));
        z.push_back(static_cast<uint8_t>(~n >> 8));
        z.insert(z.end(), raw.begin() + static_cast<ptrdiff_t>(at), raw.begin() + static_cast<ptrdiff_t>(at + n));
        at += n;
    } while (at < raw.size());
    uint32_t a = 1, b = 0;
    for (uint8_t v : raw) {
        a = (a + v) % 65521;
        b = (b + a) % 65521;
    }
    Put32(z, (b << 16) | a);
    return z;
}

}  // namespace

uint32_t Crc32(std::span<const uint8_t> bytes) {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    uint32_t c = 0xFFFFFFFFu;
    for (uint8_t v : bytes) c = table[(c ^ v) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

std::vector<uint8_t> PalettePng(const Canvas& image, std::span<const uint8_t, 768> palette) {
    std::vector<uint8_t> out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> header;
    Put32(header, static_cast<uint32_t>(image.Width()));
    Put32(header, static_cast<uint32_t>(image.Height()));
    header.insert(header.end(), {8, 3, 0, 0, 0});  // 8 bits, palette, deflate, no filter choice, no interlace
    Chunk(out, "IHDR", header);
    std::vector<uint8_t> rgb(768);
    for (size_t i = 0; i < rgb.size(); ++i) rgb[i] = static_cast<uint8_t>(std::min<int>(palette[i], 63) * 4);
    Chunk(out, "PLTE", rgb);
    std::vector<uint8_t> rows;
    rows.reserve(static_cast<size_t>(image.Width() + 1) * image.Height());
    const std::span<const uint8_t> pixels = image.Pixels();
    for (int y = 0; y < image.Height(); ++y) {
        rows.push_back(0);
        const auto row = pixels.subspan(static_cast<size_t>(y) * image.Width(), image.Width());
        rows.insert(rows.end(), row.begin(), row.end());
    }
    Chunk(out, "IDAT", Stored(rows));
    Chunk(out, "IEND", {});
    return out;
}

}  // namespace tools
