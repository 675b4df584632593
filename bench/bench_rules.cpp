// The small rules every object calls many times a frame: the random
// generator and the damage rule.
#include <benchmark/benchmark.h>

#include "world/objects/damage.h"
#include "world/record/random.h"

namespace {

void RandomDraw(benchmark::State& state) {
    ResetRandom();
    for (auto _ : state) benchmark::DoNotOptimize(Random());
    ResetRandom();
}
BENCHMARK(RandomDraw);

// Every weapon against every armour class in turn, so the table lookup is
// not folded into one constant.
void DamageRuleAllClasses(benchmark::State& state) {
    int power = 7;
    for (auto _ : state)
        for (int w = 1; w <= 8; ++w)
            for (int a = 1; a <= 6; ++a) {
                benchmark::DoNotOptimize(power);
                benchmark::DoNotOptimize(CalcurateApowerWithAtb(w, a, power));
            }
    state.SetItemsProcessed(state.iterations() * 48);
}
BENCHMARK(DamageRuleAllClasses);

}  // namespace

BENCHMARK_MAIN();
