#pragma once
// Runs the registered benchmarks and then prints, for each pair asked for,
// how many times slower the first ran than the second in this same run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace bench_support {

struct Ratio {
    std::string measured;
    std::string baseline;
    double goal;  // at most this many times the baseline
};

class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && run.iterations > 0)
                nanoseconds[run.benchmark_name()] = run.GetAdjustedRealTime();
        benchmark::ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> nanoseconds;
};

inline int RunWithRatios(int argc, char** argv, const std::vector<Ratio>& ratios) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const Ratio& r : ratios) {
        auto a = reporter.nanoseconds.find(r.measured);
        auto b = reporter.nanoseconds.find(r.baseline);
        if (a == reporter.nanoseconds.end() || b == reporter.nanoseconds.end() || b->second <= 0) continue;
        double ratio = a->second / b->second;
        std::printf("%-40s %6.2fx %-32s (goal at most %.1fx: %s)\n", r.measured.c_str(), ratio, r.baseline.c_str(),
                    r.goal, ratio <= r.goal ? "met" : "NOT met");
    }
    benchmark::Shutdown();
    return 0;
}

}  // namespace bench_support
