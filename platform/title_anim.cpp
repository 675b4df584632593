// The title animation: header and frame index checked, the file loaded in steps, and a frame's runs drawn.
#include "platform/title_anim.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>

#include "os/data_file.h"
#include "platform/display.h"

// Loading checks the header and then the frame index before the sizes they give are used, and
// ParseAnimation repeats the checks on the collected bytes and builds the animation.
// DrawTitleAnimFrame decodes one frame's run codes straight onto the screen surface, which must be
// locked; otherwise it draws nothing. A failed load leaves the caller's animation as it was.
TitleAnim TitleAnimation;

namespace {

// A byte from here up is a count, 0 to 63 above this value, followed by the pixel to repeat. A
// pixel value of 192 or more therefore has to be written as a run.
constexpr uint8_t RunCode = 192;
// Pixels of this value move the position on but leave the surface as it is.
constexpr uint8_t Transparent = 1;

bool HeaderInRange(const TitleAnimHeader& h) {
    return h.frameCount >= 1 && h.frameCount <= TitleAnimMaxFrames && h.width >= 1 && h.width <= TitleAnimMaxWidth &&
           h.height >= 1 && h.height <= TitleAnimMaxHeight && h.totalSize >= 0 && h.totalSize <= TitleAnimMaxData;
}

// Every entry inside the frame data, and the frames, which follow one another
// in the file, no more than the data holds.
bool IndexInRange(const TitleAnimHeader& h, std::span<const TitleAnimEntry> index) {
    int64_t sum = 0;
    for (const TitleAnimEntry& e : index) {
        // Added in 64 bits, as two large 32-bit values could overflow.
        if (e.offset < 0 || e.size < 0 || int64_t{e.offset} + e.size > h.totalSize) return false;
        sum += e.size;
    }
    // Entries that overlap can each fit and still fail here: two of 60 bytes at offset 0 in 100
    // bytes of data sum to 120.
    return sum <= h.totalSize;
}

// Copies the value out, as the bytes may not be aligned for T, and moves the span past it. On too
// few bytes the span stays put.
template <class T>
std::optional<T> Take(std::span<const uint8_t>& bytes) {
    if (bytes.size() < sizeof(T)) return std::nullopt;
    T value;
    std::memcpy(&value, bytes.data(), sizeof value);
    bytes = bytes.subspan(sizeof(T));
    return value;
}

}  // namespace

int ParseAnimation(std::span<const uint8_t> bytes, TitleAnim& anim) {
    std::optional<TitleAnimHeader> header = Take<TitleAnimHeader>(bytes);
    if (!header || !HeaderInRange(*header)) return 0;
    // Built aside and moved into `anim` at the end, so each failing return leaves `anim`
    // untouched.
    TitleAnim next;
    next.header = *header;
    next.index.resize(static_cast<size_t>(header->frameCount));
    for (TitleAnimEntry& e : next.index) {
        std::optional<TitleAnimEntry> entry = Take<TitleAnimEntry>(bytes);
        if (!entry) return 0;
        e = *entry;
    }
    if (!IndexInRange(next.header, next.index)) return 0;
    // Zeroed first: bytes that a short file lacks, or that no entry covers, stay zero.
    next.data.assign(static_cast<size_t>(header->totalSize), 0);
    for (const TitleAnimEntry& e : next.index) {
        const size_t n = std::min(bytes.size(), static_cast<size_t>(e.size));
        // Frames are taken from the file one after another in index order; the offset only says
        // where each goes in the data.
        std::copy_n(bytes.begin(), n, next.data.begin() + e.offset);
        bytes = bytes.subspan(n);
    }
    anim = std::move(next);
    return 1;
}

int LoadAnimation(const char* path, TitleAnim* anim) {
    if (!path || !anim) return 0;
    os::FileHandle file = os::OpenDataFile(path, "rb");
    if (!file) return 0;
    // Read in steps so that no size is allocated before it was checked.
    std::vector<uint8_t> bytes;
    auto readMore = [&](size_t n) {
        const size_t have = bytes.size();
        bytes.resize(have + n);
        // Cut back to what was really read, so the size tells whether all n bytes came.
        bytes.resize(have + std::fread(bytes.data() + have, 1, n, file.get()));
        return bytes.size() == have + n;
    };
    if (!readMore(sizeof(TitleAnimHeader))) return 0;
    TitleAnimHeader header;
    std::memcpy(&header, bytes.data(), sizeof header);
    if (!HeaderInRange(header)) return 0;
    if (!readMore(static_cast<size_t>(header.frameCount) * sizeof(TitleAnimEntry))) return 0;
    std::vector<TitleAnimEntry> index(static_cast<size_t>(header.frameCount));
    std::memcpy(index.data(), bytes.data() + sizeof header, index.size() * sizeof(TitleAnimEntry));
    if (!IndexInRange(header, index)) return 0;
    size_t frameBytes = 0;
    // The index check has already held this sum to the header's total size.
    for (const TitleAnimEntry& e : index) frameBytes += static_cast<size_t>(e.size);
    // A short read is not a failure here; ParseAnimation copies what came and leaves the rest
    // zero.
    readMore(frameBytes);
    return ParseAnimation(bytes, *anim);
}

void FreeAnimation(TitleAnim* anim) {
    // The empty index makes DrawTitleAnimFrame return at once.
    if (anim) *anim = TitleAnim{};
}

void DrawTitleAnimFrame(const TitleAnim& anim, int frame, int x, int y) {
    const int n = static_cast<int>(anim.index.size());
    if (n == 0 || anim.data.empty() || SurfaceLocked != 1 || !ScreenBits) return;
    const int surfaceWidth = LockedSurfaceWidth();
    const int surfaceHeight = ScreenLockHeight;
    const int64_t w = anim.header.width;
    const int64_t h = anim.header.height;
    if (w < 1 || h < 1) return;

    // Wraps both ways: with 10 frames, 23 gives 3 and -1 gives 9.
    const TitleAnimEntry& e = anim.index[static_cast<size_t>((frame % n + n) % n)];
    if (e.offset < 0 || e.size < 0 || static_cast<size_t>(e.offset) + static_cast<size_t>(e.size) > anim.data.size())
        return;
    const uint8_t* src = anim.data.data() + e.offset;
    const uint8_t* end = src + e.size;

    // A run of `count` pixels of `value` from pixel p on, split at row ends
    // and cut to the surface.
    const int64_t total = w * h;
    // Position within the frame, counted row by row; `put` moves it on even where nothing is
    // stored.
    int64_t p = 0;
    auto put = [&](int64_t count, uint8_t value) {
        count = std::min(count, total - p);
        while (count > 0) {
            const int64_t row = p / w;
            const int64_t col = p % w;
            // With w = 10, five pixels from position 8 become two at the end of row 0 and three at
            // the start of row 1.
            const int64_t len = std::min(count, w - col);
            const int64_t sy = y + row;
            if (value != Transparent && sy >= 0 && sy < surfaceHeight) {
                const int64_t a = std::max<int64_t>(x + col, 0);
                // One past the last column: ten pixels at x = -3 are cut to surface columns 0 to
                // 6.
                const int64_t b = std::min<int64_t>(x + col + len, surfaceWidth);
                if (a < b) std::memset(ScreenBits + sy * ScreenPitch + a, value, static_cast<size_t>(b - a));
            }
            p += len;
            count -= len;
        }
    };
    while (p < total && src < end) {
        // Nothing below the surface can show.
        if (y + p / w >= surfaceHeight) return;
        const uint8_t c = *src++;
        if (c < RunCode) {
            put(1, c);
        } else {
            // A count as the frame's last byte has no pixel value after it, so drawing stops.
            if (src >= end) return;
            // 198 followed by 7 gives six pixels of 7; 192 uses up its value byte and draws
            // nothing.
            put(c - RunCode, *src++);
        }
    }
}
