// What presets cost: listing a large user folder (done off the audio thread, when the browser or
// the renderer asks) and loading a preset on the message thread (parse, 81 parameters, routes,
// drawn cycle and drawing). Targets: 10 000 presets listed in under 1 s; the largest factory
// preset loaded in under 5 ms.
#include <benchmark/benchmark.h>

#include "core/PluginProcessor.h"
#include "presets/FactoryPresets.h"
#include "presets/PresetLibrary.h"

namespace
{
juce::ScopedJuceInitialiser_GUI& juceRuntime()
{
    static juce::ScopedJuceInitialiser_GUI runtime;
    return runtime;
}

/** A folder of 10 000 user presets in 20 categories, written once per run. */
const juce::File& tenThousandPresets()
{
    static const juce::File folder = []
    {
        juceRuntime();
        const auto dir = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("ostrel-bench-presets");
        dir.deleteRecursively();
        OstrelSynthAudioProcessor processor (juce::File (OSTREL_FACTORY_WAVES_DIR));
        const auto sound = processor.createSoundXml();
        const auto text = PresetFormat::write (*sound, { "Preset", "Bench", "Bench", "A preset of the benchmark's folder.", { "bench" } });

        for (int i = 0; i < 10000; ++i)
        {
            const auto category = "Category " + juce::String (i % 20);
            auto body = text.replace ("name=\"Preset\"", "name=\"Preset " + juce::String (i) + "\"")
                            .replace ("category=\"Bench\"", "category=\"" + category + "\"");
            dir.getChildFile (category).getChildFile ("Preset " + juce::String (i) + ".ostrelpreset").create();
            dir.getChildFile (category).getChildFile ("Preset " + juce::String (i) + ".ostrelpreset").replaceWithText (body);
        }

        return dir;
    }();

    return folder;
}

void BM_ScanTenThousandUserPresets (benchmark::State& state)
{
    const PresetLibrary library (tenThousandPresets());
    size_t found = 0;

    for (auto _ : state)
    {
        const auto listing = library.scanUserFolder();
        found = listing.presets.size();
        benchmark::DoNotOptimize (found);
    }

    state.counters["presets"] = (double) found;
}
BENCHMARK (BM_ScanTenThousandUserPresets)->Unit (benchmark::kMillisecond)->Iterations (3);

void BM_LoadLargestFactoryPreset (benchmark::State& state)
{
    juceRuntime();
    OstrelSynthAudioProcessor processor (juce::File (OSTREL_FACTORY_WAVES_DIR));

    int largest = 0;
    const auto& all = FactoryPresets::all();

    for (size_t i = 0; i < all.size(); ++i)
        if (all[i].size > all[(size_t) largest].size)
            largest = (int) i;

    for (auto _ : state)
    {
        // Alternate with Init so every load changes the sound, as a musician browsing does.
        processor.loadFactoryPreset (0);
        processor.loadFactoryPreset (largest);
    }

    state.SetItemsProcessed (state.iterations() * 2);
    state.counters["bytes"] = (double) all[(size_t) largest].size;
}
BENCHMARK (BM_LoadLargestFactoryPreset)->Unit (benchmark::kMillisecond);
} // namespace
