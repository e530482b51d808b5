// What the preset browser costs on the message thread with 10 000 user presets: opening it (the
// list the last scan found handed to the browser, the browser built, filtered, sorted and laid
// out) and one keystroke in its search field (the filter run again and the list refreshed).
// Targets: opening under 100 ms; a keystroke under 16 ms, one frame.
#include <benchmark/benchmark.h>

#include "core/PluginProcessor.h"
#include "editor/PresetBrowser.h"
#include "presets/FactoryPresets.h"
#include "presets/PresetCatalogue.h"

namespace
{
/** 10 000 user presets as a scan of the folder lists them: 20 categories, names, authors, tags. */
std::vector<PresetRef> tenThousandListed()
{
    std::vector<PresetRef> presets;

    for (const auto& entry : FactoryPresets::all())
        presets.push_back ({ PresetRef::Kind::factory, entry.info.name, entry.info, {} });

    for (int i = 0; i < 10000; ++i)
    {
        PresetInfo info { "Preset " + juce::String (i), "Category " + juce::String (i % 20), "Author " + juce::String (i % 37),
                          "A preset of the benchmark's folder, number " + juce::String (i) + ".", { "bench", "tag" + juce::String (i % 50) } };
        const auto identity = info.category + "/" + info.name + ".ostrelpreset";
        presets.push_back ({ PresetRef::Kind::user, identity, info, juce::File ("/tmp/bench/" + identity) });
    }

    return presets;
}

struct Fixture
{
    Fixture()
    {
        static juce::ScopedJuceInitialiser_GUI runtime;
        processor = std::make_unique<OstrelSynthAudioProcessor> (juce::File (OSTREL_FACTORY_WAVES_DIR));
        listed = tenThousandListed();
    }

    std::unique_ptr<OstrelSynthAudioProcessor> processor;
    std::vector<PresetRef> listed;
};

void BM_OpenBrowserTenThousandPresets (benchmark::State& state)
{
    Fixture f;
    auto& catalogue = f.processor->getPresetCatalogue();

    for (auto _ : state)
    {
        catalogue.model.setPresets (f.listed, {}, {});
        PresetBrowser browser (*f.processor);
        browser.setBounds (10, 20, 450, 870);
        browser.refreshList();
        benchmark::DoNotOptimize (browser.table.getNumRows());
    }

    state.counters["presets"] = (double) catalogue.model.getNumPresets();
}
BENCHMARK (BM_OpenBrowserTenThousandPresets)->Unit (benchmark::kMillisecond)->Iterations (10);

void BM_BrowserKeystrokeTenThousandPresets (benchmark::State& state)
{
    Fixture f;
    auto& catalogue = f.processor->getPresetCatalogue();
    catalogue.model.setPresets (f.listed, {}, {});
    PresetBrowser browser (*f.processor);
    browser.setBounds (10, 20, 450, 870);

    // Typed letter by letter, then deleted letter by letter: both narrowing and widening searches.
    const juce::String typed = "preset 12";
    juce::StringArray keystrokes;

    for (int n = 1; n <= typed.length(); ++n)
        keystrokes.add (typed.substring (0, n));

    for (int n = typed.length() - 1; n >= 0; --n)
        keystrokes.add (typed.substring (0, n));

    double worst = 0.0, total = 0.0;

    for (auto _ : state)
    {
        for (const auto& text : keystrokes)
        {
            const auto start = juce::Time::getMillisecondCounterHiRes();
            catalogue.model.setSearch (text);
            browser.refreshList();
            const auto took = juce::Time::getMillisecondCounterHiRes() - start;
            worst = juce::jmax (worst, took);
            total += took;
        }
    }

    state.SetItemsProcessed (state.iterations() * keystrokes.size());
    state.counters["keystrokes"] = keystrokes.size();
    state.counters["mean_keystroke_ms"] = total / ((double) state.iterations() * keystrokes.size());
    state.counters["worst_keystroke_ms"] = worst;
}
BENCHMARK (BM_BrowserKeystrokeTenThousandPresets)->Unit (benchmark::kMillisecond)->Iterations (5);
} // namespace
