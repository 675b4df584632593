// The title animation's bytes: the header, the frame index and each frame in the PCX run coding.
#include "tools/mkdata/anim_writer.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <stdexcept>

#include "platform/title_anim.h"
#include "tools/mkdata/fst_writer.h"

namespace tools {

std::vector<uint8_t> AnimationFileBytes(std::span<const Canvas> frames) {
    if (frames.empty()) throw std::invalid_argument("an animation without frames");
    const int w = frames[0].Width(), h = frames[0].Height();
    if (w < 1 || h < 1 || w > 640 || h > 400) throw std::invalid_argument("animation frames larger than 640 x 400");
    std::vector<TitleAnimEntry> index;
    std::vector<uint8_t> data;
    for (const Canvas& frame : frames) {
        if (frame.Width() != w || frame.Height() != h) throw std::invalid_argument("animation frames of two sizes");
        for (uint8_t v : frame.Pixels())
            if (v == colour::Shade) throw std::invalid_argument("a shadow pixel in the title animation");
        const std::vector<uint8_t> coded = EncodePcxRuns(frame.Pixels());
        index.push_back({static_cast<int32_t>(data.size()), static_cast<int32_t>(coded.size())});
        data.insert(data.end(), coded.begin(), coded.end());
    }
    const TitleAnimHeader header{static_cast<int32_t>(frames.size()), w, h, static_cast<int32_t>(data.size())};
    const size_t indexBytes = index.size() * sizeof(TitleAnimEntry);
    std::vector<uint8_t> file(sizeof header + indexBytes + data.size());
    std::memcpy(file.data(), &header, sizeof header);
    std::memcpy(file.data() + sizeof header, index.data(), indexBytes);
    std::copy(data.begin(), data.end(), file.begin() + static_cast<ptrdiff_t>(sizeof header + indexBytes));
    return file;
}

}  // namespace tools
