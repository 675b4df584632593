// Full-screen image files: any bytes are refused or decode into a buffer of
// exactly width x height, and into a fixed buffer without passing it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "platform/fst_image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    FstImage image;
    if (ParseFst(bytes, image)) {
        const size_t want = static_cast<size_t>(image.header.width) * static_cast<size_t>(image.header.height);
        if (image.pixels.size() != want) std::abort();
    }
    FstImage panel;
    panel.pixels.assign(160 * 4, 0xEE);
    const int read = ParseFstInto(bytes, panel);
    if (panel.pixels.size() != 160 * 4) std::abort();
    if (read != (image.pixels.empty() ? 0 : 1)) std::abort();
    return 0;
}
