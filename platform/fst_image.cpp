// Full-screen pictures: the header checked, the run-length pixels decoded, the three pictures loaded and freed.
#include "platform/fst_image.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>

#include "os/data_file.h"

FstImage ScreenImage;
FstImage SaveImage;
FstImage PanelImage;

namespace {

constexpr uint8_t RunCode = 192;

// Twice the two bytes a pixel that the longest coding of a 1024x768 picture
// takes; whatever lies beyond can only be empty runs or bytes never decoded.
constexpr size_t MaxFileBytes = sizeof(FstHeader) + 4 * size_t{FstMaxWidth} * FstMaxHeight;

std::optional<FstHeader> CheckedHeader(std::span<const uint8_t> file) {
    if (file.size() < sizeof(FstHeader)) return std::nullopt;
    FstHeader header;
    std::memcpy(&header, file.data(), sizeof header);
    if (header.width < 1 || header.width > FstMaxWidth || header.height < 1 || header.height > FstMaxHeight)
        return std::nullopt;
    return header;
}

size_t PixelCount(const FstHeader& h) { return static_cast<size_t>(h.width) * static_cast<size_t>(h.height); }

std::optional<std::vector<uint8_t>> ReadFile(const char* path) {
    if (!path) return std::nullopt;
    os::FileHandle file = os::OpenDataFile(path, "rb");
    if (!file) return std::nullopt;
    std::vector<uint8_t> bytes(MaxFileBytes);
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file.get()));
    return bytes;
}

}  // namespace

void DecodeFst(std::span<const uint8_t> coded, std::span<uint8_t> out) {
    size_t i = 0;
    size_t at = 0;
    while (i < out.size() && at < coded.size()) {
        const uint8_t c = coded[at++];
        if (c < RunCode) {
            out[i++] = c;
            continue;
        }
        if (at >= coded.size()) break;
        const uint8_t v = coded[at++];
        const size_t n = std::min<size_t>(c - RunCode, out.size() - i);
        std::fill_n(out.begin() + static_cast<ptrdiff_t>(i), n, v);
        i += n;
    }
    std::fill(out.begin() + static_cast<ptrdiff_t>(i), out.end(), uint8_t{0});
}

int ParseFst(std::span<const uint8_t> file, FstImage& image) {
    std::optional<FstHeader> header = CheckedHeader(file);
    if (!header) return 0;
    std::vector<uint8_t> pixels(PixelCount(*header));
    DecodeFst(file.subspan(sizeof(FstHeader)), pixels);
    image.header = *header;
    image.pixels = std::move(pixels);
    return 1;
}

int ParseFstInto(std::span<const uint8_t> file, FstImage& image) {
    std::optional<FstHeader> header = CheckedHeader(file);
    if (!header) return 0;
    // The panel's buffer is sized for the screen; its caller checks the
    // height it finds in the header against the screen afterwards.
    std::span<uint8_t> buffer(image.pixels);
    const size_t decoded = std::min(PixelCount(*header), buffer.size());
    DecodeFst(file.subspan(sizeof(FstHeader)), buffer.first(decoded));
    std::fill(buffer.begin() + static_cast<ptrdiff_t>(decoded), buffer.end(), uint8_t{0});
    image.header = *header;
    return 1;
}

int LoadFst(FstImage* image, const char* path) {
    if (!image) return 0;
    std::optional<std::vector<uint8_t>> bytes = ReadFile(path);
    return bytes ? ParseFst(*bytes, *image) : 0;
}

int LoadFstInto(FstImage* image, const char* path) {
    if (!image) return 0;
    std::optional<std::vector<uint8_t>> bytes = ReadFile(path);
    return bytes ? ParseFstInto(*bytes, *image) : 0;
}

void FreeFst(FstImage* image) {
    if (image) std::vector<uint8_t>().swap(image->pixels);
}
