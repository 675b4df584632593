// Presenting a 1024x768 8-bit frame: the conversion through the colour table,
// beside a memcpy of the same 32-bit output, and the whole present with the
// texture upload.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "bench/ratio_reporter.h"
#include "os/display.h"
#include "os/window.h"

namespace {

constexpr int W = 1024;
constexpr int H = 768;

std::vector<uint8_t> Frame() {
    std::vector<uint8_t> f(W * H);
    for (size_t i = 0; i < f.size(); ++i) f[i] = static_cast<uint8_t>(i * 7 + i / W);
    return f;
}

void ConvertFrame(benchmark::State& state) {
    std::vector<uint8_t> src = Frame();
    std::vector<uint32_t> dst(W * H);
    std::array<uint32_t, 256> table;
    for (int i = 0; i < 256; ++i) table[i] = 0xFF000000u | static_cast<uint32_t>(i * 0x010203);
    std::vector<uint64_t> pairs;
    os::BuildColourPairs(table, pairs);
    for (auto _ : state) {
        os::ConvertIndexedRows(src.data(), W, W, H, pairs, dst.data(), W);
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * W * H * 4);
}
BENCHMARK(ConvertFrame)->Unit(benchmark::kMicrosecond);

void MemcpyFrameOutput(benchmark::State& state) {
    std::vector<uint32_t> src(W * H, 0x12345678u), dst(W * H);
    for (auto _ : state) {
        std::memcpy(dst.data(), src.data(), W * H * 4);
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * W * H * 4);
}
BENCHMARK(MemcpyFrameOutput)->Unit(benchmark::kMicrosecond);

// The whole present through SDL's software renderer on the dummy video
// driver: conversion, texture upload and the copy to the window.
void PresentFrame(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("TOVAN_WINDOWED", "1", 0);
    auto window = os::Window::Create({"bench", nullptr});
    if (!window || window->Headless()) {
        state.SkipWithError("no SDL video");
        return;
    }
    auto display = os::Display::Create(window.get());
    if (!display->SetDisplayMode(W, H, 8)) {
        state.SkipWithError("mode refused");
        return;
    }
    auto primary = display->CreatePrimarySurface();
    std::array<os::PaletteEntry, 256> entries{};
    auto palette = display->CreatePalette(entries);
    primary->SetPalette(palette.get());
    std::vector<uint8_t> frame = Frame();
    std::memcpy(primary->Pixels().data(), frame.data(), frame.size());
    for (auto _ : state) display->Present();
}
BENCHMARK(PresentFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return bench_support::RunWithRatios(argc, argv, {{"ConvertFrame", "MemcpyFrameOutput", 4.0}});
}
