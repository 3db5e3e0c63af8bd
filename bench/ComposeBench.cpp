// The generator alone: names per second for one press of "Hopla !", and one
// update of the possibility label. Each figure is the median of repetitions.
#include "Composer.h"
#include "NameDraw.h"
#include "Possibility.h"

#include <benchmark/benchmark.h>

#include <string>

using namespace Form;
using namespace Names;

namespace {

// The longest name a press may ask for: every word a place word.
const CountTexts LimitCounts{.prefix = "0",
                             .river = "0",
                             .place = std::to_string(MaxWordCount),
                             .suffix = "0",
                             .complement = "0"};

void ComposeNameBench(benchmark::State& state, const GenerationSettings& settings) {
    SystemRandomSource random; // as the window does: reseeded at every press
    for (auto _ : state)
        benchmark::DoNotOptimize(ComposeName(settings, random));
    state.SetItemsProcessed(state.iterations()); // items per second: names per second
}

void PossibilityCaptionBench(benchmark::State& state, const CountTexts& counts) {
    for (auto _ : state)
        benchmark::DoNotOptimize(PossibilityCaption(counts));
}

} // namespace

// The window's counts when it opens.
BENCHMARK_CAPTURE(ComposeNameBench, initial,
                  GenerationSettings{.counts = StartingCounts(), .options = {}});
BENCHMARK_CAPTURE(ComposeNameBench, initial_all_options,
                  GenerationSettings{
                      .counts = StartingCounts(),
                      .options = {.translate = true, .rude = true, .letters = true}});
BENCHMARK_CAPTURE(ComposeNameBench, limit_fourtz_translate_count,
                  GenerationSettings{
                      .counts = LimitCounts,
                      .options = {.translate = true, .rude = true, .letters = true}});

BENCHMARK_CAPTURE(PossibilityCaptionBench, initial, StartingCounts());
// The largest figure the fields can give.
BENCHMARK_CAPTURE(PossibilityCaptionBench, largest,
                  CountTexts{"-2147483648", "-2147483648", "-2147483648", "-2147483648",
                             "-2147483648"});

BENCHMARK_MAIN();
