// What the filter panel's response display costs the message thread: the impulse through the ladder
// and the 256-point transform (paid only when cutoff, resonance, drive or the sample rate changed),
// and the check a paint makes when nothing did.
#include <benchmark/benchmark.h>

#include "editor/panels/FilterPanelGeometry.h"
#include "editor/panels/FilterResponse.h"

namespace
{
void FilterResponseRecompute (benchmark::State& state)
{
    FilterResponse response;
    FilterResponse::Settings settings { 1000.0f, 0.7f, 2.0f, 48000.0 };
    int step = 0;

    for (auto _ : state)
    {
        settings.cutoff = 200.0f + (float) (step++ % 97) * 100.0f;   // a knob being turned
        response.update (settings);
        benchmark::DoNotOptimize (response.getMagnitudes().data());
    }
}
BENCHMARK (FilterResponseRecompute);

void FilterResponseUnchanged (benchmark::State& state)
{
    FilterResponse response;
    const FilterResponse::Settings settings { 1000.0f, 0.7f, 2.0f, 48000.0 };
    response.update (settings);

    for (auto _ : state)
        benchmark::DoNotOptimize (response.update (settings));
}
BENCHMARK (FilterResponseUnchanged);

void FilterCurvePoints (benchmark::State& state)
{
    FilterResponse response;
    const juce::Rectangle<int> display (15, 15, 146, 118);

    for (auto _ : state)
        benchmark::DoNotOptimize (FilterPanelGeometry::curvePoints (display, response.getMagnitudes().data(), FilterResponse::numBins));
}
BENCHMARK (FilterCurvePoints);
} // namespace
