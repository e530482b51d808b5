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

#include "core/PluginProcessor.h"
#include "editor/panels/FilterComponent.h"

namespace
{
/** A whole paint of the filter panel at its size in the default window, into an image with JUCE's
    software renderer: with the cutoff knob turning (the response recomputed at every paint) and
    with nothing changed (the cached curve redrawn). */
void FilterPanelPaint (benchmark::State& state)
{
    // Scoped to the run: JUCE shuts down before the program's exit handlers, which it cannot outlive.
    juce::ScopedJuceInitialiser_GUI gui;
    const bool turning = state.range (0) != 0;

    OstrelSynthAudioProcessor processor { juce::File (OSTREL_FACTORY_WAVES_DIR) };
    processor.setRateAndBufferSizeDetails (48000.0, 512);
    FilterComponent panel (processor.apvts);
    panel.setSize (438, 147);

    juce::Image image (juce::Image::ARGB, panel.getWidth(), panel.getHeight(), true, juce::SoftwareImageType());
    int step = 0;

    for (auto _ : state)
    {
        if (turning)
            panel.getCutoffKnob().slider.setValue (200.0 + (step++ % 97) * 100.0, juce::sendNotificationSync);

        juce::Graphics g (image);
        panel.paintEntireComponent (g, false);
        benchmark::DoNotOptimize (image.getPixelAt (60, 60));
    }

    state.SetLabel (turning ? "cutoff turning" : "unchanged");
}
BENCHMARK (FilterPanelPaint)->Arg (1)->Arg (0)->Unit (benchmark::kMicrosecond);
} // namespace
