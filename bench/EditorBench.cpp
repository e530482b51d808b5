// What a full frame of the editor costs: the whole window at 1200 x 900 painted into an image with
// JUCE's software renderer, as a host without a GPU context paints it. Run under a display
// (xvfb-run -a build/bench/ostrel_bench --benchmark_filter=EditorPaint).
#include <benchmark/benchmark.h>

#include "core/PluginProcessor.h"
#include "editor/PluginEditor.h"

#include <cstdlib>

namespace
{
void EditorPaint (benchmark::State& state)
{
    if (std::getenv ("DISPLAY") == nullptr)
    {
        state.SkipWithError ("the editor needs a display: run under xvfb-run");
        return;
    }

    static juce::ScopedJuceInitialiser_GUI gui;
    OstrelSynthAudioProcessor processor { juce::File (OSTREL_FACTORY_WAVES_DIR) };
    processor.setRateAndBufferSizeDetails (48000.0, 512);
    processor.prepareToPlay (48000.0, 512);

    // A block of sound in the output thumbnail, as while playing.
    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;

    for (int v = 0; v < 16; ++v)
        midi.addEvent (juce::MidiMessage::noteOn (2 + v % 15, 40 + v * 2, (juce::uint8) 100), 0);

    processor.processBlock (buffer, midi);

    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
        editor->setSize (1200, 900);

        if (auto* window = dynamic_cast<OstrelSynthAudioProcessorEditor*> (editor.get()))
            window->refreshOutput();

        juce::Image image (juce::Image::ARGB, editor->getWidth(), editor->getHeight(), true, juce::SoftwareImageType());

        for (auto _ : state)
        {
            juce::Graphics g (image);
            editor->paintEntireComponent (g, false);
            benchmark::DoNotOptimize (image.getPixelAt (600, 450));
        }

        state.counters["ms_per_frame"] = benchmark::Counter ((double) state.iterations() * 1.0e-3,
                                                             benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    }
}
} // namespace

BENCHMARK (EditorPaint)->Unit (benchmark::kMillisecond)->UseRealTime();
