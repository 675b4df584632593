// Full-screen fills and block copies against memset and memcpy of the same
// bytes.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "bench/locked_screen.h"
#include "bench/ratio_reporter.h"
#include "platform/platform.h"

namespace {

// Times FillRectangleClip and PutImageClip over a whole locked screen, each beside memset or
// memcpy on plain vectors of the same size. Main pairs them for RunWithRatios by their registered
// names, so renaming a benchmark function means changing its pair too.
constexpr int W = 1024;
constexpr int H = 768;

using bench_support::LockedScreen;

void FillRectangleClipScreen(benchmark::State& state) {
    LockedScreen screen;
    int colour = 0;
    for (auto _ : state) {
        // The corners are inclusive, hence 1023 and 767. The colour changes on each pass, so no
        // two passes in a row write the same value.
        FillRectangleClip(0, 0, W - 1, H - 1, ++colour);
        benchmark::ClobberMemory();
    }
    // One byte per pixel, 786432 bytes a pass; all four benchmarks count alike, so their rates
    // compare directly.
    state.SetBytesProcessed(state.iterations() * W * H);
}
BENCHMARK(FillRectangleClipScreen)->Unit(benchmark::kMicrosecond);

void MemsetScreen(benchmark::State& state) {
    std::vector<uint8_t> screen(W * H);
    int colour = 0;
    for (auto _ : state) {
        // Memset keeps only the low byte of the value, so colour 256 writes 0.
        std::memset(screen.data(), ++colour, screen.size());
        benchmark::DoNotOptimize(screen.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * W * H);
}
BENCHMARK(MemsetScreen)->Unit(benchmark::kMicrosecond);

void PutImageClipScreen(benchmark::State& state) {
    LockedScreen screen;
    // Allocated and filled before the loop, so only the copying is timed.
    std::vector<uint8_t> image(W * H, 5);
    for (auto _ : state) {
        PutImageClip(0, 0, W, H, image);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * W * H);
}
BENCHMARK(PutImageClipScreen)->Unit(benchmark::kMicrosecond);

void MemcpyScreen(benchmark::State& state) {
    std::vector<uint8_t> image(W * H, 5), screen(W * H);
    for (auto _ : state) {
        std::memcpy(screen.data(), image.data(), screen.size());
        benchmark::DoNotOptimize(screen.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * W * H);
}
BENCHMARK(MemcpyScreen)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return bench_support::RunWithRatios(
        argc, argv, {{"FillRectangleClipScreen", "MemsetScreen", 1.5}, {"PutImageClipScreen", "MemcpyScreen", 1.5}});
}
