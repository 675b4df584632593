// Run-length sprite blits of a screenful of 64x64 figure frames, in bytes of
// frame data per second, beside a memcpy of the same bytes in the same run;
// the remap ones also as a set's frames, drawn from their stretches.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "bench/locked_screen.h"
#include "bench/ratio_reporter.h"
#include "platform/platform.h"
#include "platform/sprite_blit.h"
#include "platform/sprite_set.h"
#include "platform/sprite_stretches.h"

namespace {

constexpr int W = 1024;
constexpr int H = 768;
constexpr int Size = 64;
// The screen divides evenly into 16 columns and 12 rows, so a screenful is 192 figures, and each
// of the 8 variants is drawn 24 times.
constexpr int Columns = W / Size;
constexpr int Rows = H / Size;
constexpr int Variants = 8;

// A figure as large units and buildings draw it: a body that fills most of
// the frame, a shield held apart from it with a hole, legs apart at the
// bottom, so that rows hold one to three opaque stretches between
// transparent runs. `variant` moves the parts a little, as animation frames do.
bool Opaque(int x, int y, int variant) {
    // The ellipse equation multiplied out, so that it stays in whole numbers. Within a 64x64 frame
    // the products stay far below the limit of an int.
    auto inEllipse = [](int px, int py, int cx, int cy, int rx, int ry) {
        int dx = px - cx, dy = py - cy;
        return dx * dx * ry * ry + dy * dy * rx * rx <= rx * rx * ry * ry;
    };
    // Sway runs from -2 to 1 and stride from 0 to 2. The pair repeats only after 12 variants, so
    // the 8 in use all differ: variant 5 has sway -1 and stride 2.
    int sway = variant % 4 - 2;
    int stride = variant % 3;
    if (inEllipse(x, y, 30 + sway, 8, 8, 8)) return true;                                                  // head
    // Returns for every row from 40 down, so the body, which would reach row 44, is cut off at row
    // 39. A stride of 2 puts the legs at 10 to 25 and 36 to 51, still inside the frame.
    if (y >= 40) return (x >= 12 - stride && x <= 27 - stride) || (x >= 34 + stride && x <= 49 + stride);  // legs
    if (inEllipse(x, y, 28, 28, 22, 16)) return true;                                                      // body
    // The hole spans x 52 to 56, beyond the body's right edge at 50, so the body tested before it
    // cannot fill it.
    if (inEllipse(x, y, 54, 26, 8, 14) && !inEllipse(x, y, 54, 26, 2, 3)) return true;                     // shield
    return false;
}

// The frames one after another in one block, as a sprite set holds them.
struct Frames {
    std::vector<uint8_t> block;
    // Offsets into the block. A frame's end is not stored: it is the next frame's start, or the
    // end of the block for the last.
    std::array<size_t, Variants> starts{};

    Frames() {
        // The seed is fixed and the raw generator output is used, so every run of the program
        // encodes the same bytes.
        std::mt19937 rng(5);
        for (int v = 0; v < Variants; ++v) {
            starts[v] = block.size();
            for (int y = 0; y < Size; ++y)
                for (int x = 0; x < Size;) {
                    if (!Opaque(x, y, v)) {
                        int run = 0;
                        while (x < Size && !Opaque(x, y, v)) ++x, ++run;
                        // A transparent run is the code 1 and then its length. It stops at the end
                        // of the row, so the length is at most 64 and fits a byte, and each row
                        // decodes to exactly 64 pixels. Row 0 of variant 0 has one opaque pixel,
                        // at x 28: 1, 28, the colour, 1, 35.
                        block.push_back(1);
                        block.push_back(static_cast<uint8_t>(run));
                    } else {
                        // Shaded colours 3 to 250: never the two codes.
                        block.push_back(static_cast<uint8_t>(3 + (x * 3 + y + static_cast<int>(rng() % 8)) % 248));
                        ++x;
                    }
                }
        }
        // Summed only now because Length needs the start of the following frame. The order of
        // variants is the one the screenfuls draw, so the total is the data one pass reads.
        frameBytes = 0;
        for (int i = 0; i < Columns * Rows; ++i) frameBytes += Length(i % Variants);
    }
    size_t Length(int v) const { return (v + 1 < Variants ? starts[v + 1] : block.size()) - starts[v]; }
    // The span runs on to the end of the block, not to the end of the frame; a decoder stops after
    // its 64 rows. Length gives the frame's own size.
    std::span<const uint8_t> Frame(int v) const { return std::span(block).subspan(starts[v]); }
    // Frame bytes of one screenful.
    size_t frameBytes = 0;
};

// Built at the first call and kept until the program ends, so spans into the block stay valid. The
// benchmarks call it before their timed loop.
const Frames& TheFrames() {
    static const Frames frames;
    return frames;
}

// The same frames as a parsed set hands them out, with their stretches.
struct FrameSet {
    SpriteStretchTable table;
    std::array<SpriteFrame, Variants> frames;

    explicit FrameSet(const Frames& f) {
        // The offsets fit 32 bits with ease: a pixel costs at most two bytes, so the block holds
        // no more than 65536.
        std::array<int32_t, Variants> offsets{};
        for (int v = 0; v < Variants; ++v) offsets[v] = static_cast<int32_t>(f.starts[v]);
        // The table comes first, since the stretches of each frame are looked up in it below.
        table = BuildStretchTable(Size, Size, offsets, f.block);
        for (int v = 0; v < Variants; ++v)
            frames[v] = {std::span(f.block).subspan(f.starts[v]), Size, Size,
                         StretchesOf(table, v, Size, Size, offsets[v], f.block.size())};
    }
};

// Its frames are made over the block of TheFrames, which is complete before this set is and
// therefore outlives it.
const FrameSet& TheFrameSet() {
    static const FrameSet set(TheFrames());
    return set;
}

// A repeatable table of arbitrary bytes. Values may occur twice, so it is not a permutation.
std::array<uint8_t, 256> Table(int seed) {
    std::array<uint8_t, 256> t{};
    std::mt19937 rng(static_cast<unsigned>(seed));
    for (uint8_t& v : t) v = static_cast<uint8_t>(rng());
    return t;
}
const std::array<uint8_t, 256> RemapTable = Table(1);
const std::array<uint8_t, 256> ShadeTableForBench = Table(2);

using bench_support::LockedScreen;

void BuildTablesOnce() {
    // The static's initialiser is what makes this run once: the library may call a benchmark
    // function several times, and later calls skip the work.
    static bool built = [] {
        std::mt19937 rng(3);
        for (uint8_t& c : GamePalette) c = static_cast<uint8_t>(rng() % 64);
        BuildColorTables();
        BuildShadeTable();
        BuildBlendTables();
        BuildBlendLevelTables();
        return true;
    }();
    (void)built;
}

// One iteration draws the whole screen. Tables, surface and frames are prepared before the loop
// and stay out of the time. The surface is filled only once, so a blitter that reads the
// background finds what earlier passes left there.
template <class Draw>
void Screenful(benchmark::State& state, Draw draw) {
    BuildTablesOnce();
    LockedScreen screen(77);
    const Frames& frames = TheFrames();
    for (auto _ : state) {
        for (int row = 0; row < Rows; ++row)
            for (int column = 0; column < Columns; ++column)
                draw(column * Size, row * Size, frames.Frame((row * Columns + column) % Variants));
        // Makes the compiler treat the written pixels as read, so that it cannot drop the drawing.
        benchmark::ClobberMemory();
    }
    // Counts encoded bytes read, not pixels written. The library derives from it the
    // bytes_per_second counter that SpeedReporter collects.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * frames.frameBytes));
}

void SpritePlain(benchmark::State& state) {
    Screenful(state, [](int x, int y, auto f) { DrawSprite(x, y, Size, Size, f); });
}
// The function's name becomes the benchmark's name, by which main looks up its goal. After a
// rename on one side only, its line vanishes from the summary without a message.
BENCHMARK(SpritePlain)->Unit(benchmark::kMicrosecond);

// The last figure covers 960 to 1023 by 704 to 767, just inside the clip, so no figure is cut and
// the time is that of the clipping blitter on whole sprites.
void SpriteClip(benchmark::State& state) {
    Screenful(state, [](int x, int y, auto f) { DrawSpriteClip(x, y, Size, Size, f); });
}
BENCHMARK(SpriteClip)->Unit(benchmark::kMicrosecond);

void SpriteMirrorClip(benchmark::State& state) {
    Screenful(state, [](int x, int y, auto f) { DrawSpriteMirrorClip(x, y, Size, Size, f); });
}
BENCHMARK(SpriteMirrorClip)->Unit(benchmark::kMicrosecond);

void SpriteRemap(benchmark::State& state) {
    Screenful(state, [](int x, int y, auto f) { DrawSpriteRemap(x, y, Size, Size, f, RemapTable); });
}
BENCHMARK(SpriteRemap)->Unit(benchmark::kMicrosecond);

void SpriteMirrorRemapClip(benchmark::State& state) {
    Screenful(state, [](int x, int y, auto f) { DrawSpriteMirrorRemapClip(x, y, Size, Size, f, RemapTable); });
}
BENCHMARK(SpriteMirrorRemapClip)->Unit(benchmark::kMicrosecond);

// The same pictures through the blitters that take a set's frame.
template <class Draw>
void ScreenfulOfFrames(benchmark::State& state, Draw draw) {
    BuildTablesOnce();
    LockedScreen screen(77);
    const FrameSet& set = TheFrameSet();
    for (auto _ : state) {
        for (int row = 0; row < Rows; ++row)
            for (int column = 0; column < Columns; ++column)
                draw(column * Size, row * Size, set.frames[(row * Columns + column) % Variants]);
        benchmark::ClobberMemory();
    }
    // Counts the encoded bytes as Screenful does, so the speeds of the two ways of drawing compare
    // directly.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * TheFrames().frameBytes));
}

void SpriteRemapFrame(benchmark::State& state) {
    ScreenfulOfFrames(state, [](int x, int y, const SpriteFrame& f) { DrawSpriteRemap(x, y, f, RemapTable); });
}
BENCHMARK(SpriteRemapFrame)->Unit(benchmark::kMicrosecond);

void SpriteMirrorRemapClipFrame(benchmark::State& state) {
    ScreenfulOfFrames(state,
                      [](int x, int y, const SpriteFrame& f) { DrawSpriteMirrorRemapClip(x, y, f, RemapTable); });
}
BENCHMARK(SpriteMirrorRemapClipFrame)->Unit(benchmark::kMicrosecond);

void SpriteShadow(benchmark::State& state) {
    Screenful(state, [](int x, int y, auto f) { DrawShadow(x, y, Size, Size, f, ShadeTableForBench); });
}
BENCHMARK(SpriteShadow)->Unit(benchmark::kMicrosecond);

// No pixel byte in the frames is one of the codes, so this times the blitter on sprites without
// shadow pixels of their own.
void SpriteShadowCodeClip(benchmark::State& state) {
    Screenful(state,
              [](int x, int y, auto f) { DrawSpriteShadowClip(x, y, Size, Size, f, RemapTable, ShadeTableForBench); });
}
BENCHMARK(SpriteShadowCodeClip)->Unit(benchmark::kMicrosecond);

void SpriteBlend(benchmark::State& state) {
    Screenful(state, [](int x, int y, auto f) { DrawSpriteBlend(x, y, Size, Size, f); });
}
BENCHMARK(SpriteBlend)->Unit(benchmark::kMicrosecond);

void SpriteBlendLevel(benchmark::State& state) {
    Screenful(state, [](int x, int y, auto f) { DrawSpriteBlendLevel(x, y, Size, Size, f, RemapTable, 4); });
}
BENCHMARK(SpriteBlendLevel)->Unit(benchmark::kMicrosecond);

// The decoder read literally, a byte at a time, with nothing checked: what
// the speed goals were set against (about 1.8 GiB/s where they were set).
void ByteAtATime(benchmark::State& state) {
    LockedScreen screen(77);
    const Frames& frames = TheFrames();
    for (auto _ : state) {
        for (int row = 0; row < Rows; ++row)
            for (int column = 0; column < Columns; ++column) {
                // Runs on through all 64 rows without being reset, as the rows follow each other
                // with nothing between them.
                const uint8_t* in = frames.Frame((row * Columns + column) % Variants).data();
                for (int y = 0; y < Size; ++y) {
                    uint8_t* out = ScreenBits + (row * Size + y) * ScreenPitch + column * Size;
                    for (int p = 0; p < Size;) {
                        uint8_t b = *in++;
                        // The bottom row of variant 0 takes p to 12, 28, 34, 50 and 64. The loop
                        // relies on runs ending at the row's edge: a longer one would put the
                        // following rows out of step.
                        if (b == 1)
                            p += *in++;
                        else
                            out[p++] = b;
                    }
                }
            }
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * frames.frameBytes));
}
BENCHMARK(ByteAtATime)->Unit(benchmark::kMicrosecond);

void MemcpyFrameBytes(benchmark::State& state) {
    const Frames& frames = TheFrames();
    std::vector<uint8_t> source(frames.frameBytes, 5), target(frames.frameBytes);
    for (auto _ : state) {
        std::memcpy(target.data(), source.data(), target.size());
        // Lets the target's address escape, without which the clobber below need not keep the
        // copy.
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * frames.frameBytes));
}
BENCHMARK(MemcpyFrameBytes)->Unit(benchmark::kMicrosecond);

// Also keeps each benchmark's bytes per second, for the speed goals. Run with
// --benchmark_repetitions=N and the medians are what the goals are held to.
class SpeedReporter : public bench_support::RatioReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        bench_support::RatioReporter::ReportRuns(runs);  // first: medians then replace its times
        for (const Run& run : runs) {
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            const bool single = run.run_type == Run::RT_Iteration && run.iterations > 0;
            // The name without the suffix of an aggregate, so the median of SpritePlain is stored
            // under SpritePlain, where main looks.
            const std::string name = run.run_name.str();
            // Without repetitions the single run counts. With them each repetition replaces the
            // one before until the median arrives, and other aggregates such as the mean are
            // passed over.
            if (!median && !(single && !medians.count(name))) continue;
            if (median) medians.insert(name);
            // The time is in the unit the benchmark was registered with, microseconds for all of
            // them here. Only ratios are taken from it, so all must keep the same unit.
            nanoseconds[name] = run.GetAdjustedRealTime();
            if (auto it = run.counters.find("bytes_per_second"); it != run.counters.end())
                bytesPerSecond[name] = it->second.value;
        }
    }
    std::map<std::string, double> bytesPerSecond;
    std::set<std::string> medians;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    SpeedReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const Frames& frames = TheFrames();
    std::printf("one screenful: %d frames of %dx%d, %zu bytes of frame data\n", Columns * Rows, Size, Size,
                frames.frameBytes);
    struct Goal {
        // A goal of 0 means none is set: the speed is still printed, without a verdict.
        const char* name;
        double gibPerSecond;   // at least
        double byteLoops = 0;  // at least this many times as fast as ByteAtATime
    };
    constexpr double GiB = 1024.0 * 1024.0 * 1024.0;
    auto base = reporter.nanoseconds.find("MemcpyFrameBytes");
    auto naive = reporter.nanoseconds.find("ByteAtATime");
    for (const Goal& g : std::to_array<Goal>({{"SpritePlain", 5.0, 2.0},
                                              {"SpriteClip", 0},
                                              {"SpriteMirrorClip", 0},
                                              {"SpriteRemap", 2.0},
                                              {"SpriteMirrorRemapClip", 0},
                                              {"SpriteRemapFrame", 2.0},
                                              {"SpriteMirrorRemapClipFrame", 0},
                                              {"SpriteShadow", 0},
                                              {"SpriteShadowCodeClip", 0},
                                              {"SpriteBlend", 0.3},
                                              {"SpriteBlendLevel", 0.3},
                                              {"ByteAtATime", 0}})) {
        auto speed = reporter.bytesPerSecond.find(g.name);
        auto time = reporter.nanoseconds.find(g.name);
        // A benchmark left out by a filter on the command line has no entry and gets no line.
        if (speed == reporter.bytesPerSecond.end() || time == reporter.nanoseconds.end()) continue;
        double gib = speed->second / GiB;
        std::printf("%-27s %6.2f GiB/s", g.name, gib);
        // A ratio of times, so above 1 is slower than the copy: 120 against 40 prints 3.00x.
        if (base != reporter.nanoseconds.end() && base->second > 0)
            std::printf("  %6.2fx MemcpyFrameBytes", time->second / base->second);
        // The other way up, so above 1 is faster: 50 against 150 for the byte loop gives 3. Zero
        // stands for not measured and suppresses both the figure and its goal.
        const double faster =
            naive != reporter.nanoseconds.end() && time->second > 0 ? naive->second / time->second : 0;
        if (faster > 0) std::printf("  %5.2fx as fast as ByteAtATime", faster);
        if (g.byteLoops > 0 && faster > 0)
            std::printf("  (goal at least %.1fx: %s)", g.byteLoops, faster >= g.byteLoops ? "met" : "NOT met");
        if (g.gibPerSecond > 0)
            std::printf("  (goal at least %.1f GiB/s: %s)", g.gibPerSecond, gib >= g.gibPerSecond ? "met" : "NOT met");
        std::printf("\n");
    }
    benchmark::Shutdown();
    // A missed goal is only printed; the exit code stays 0.
    return 0;
}
