// The whole synthesiser at its worst case: 16 voices, 4 slots x 8 unison pairs, filter on, every
// LFO and modulation envelope routed to many targets; 48 kHz in 512-sample host blocks. Once on the
// best SIMD path and once with every kernel on the baseline path all CPUs of the architecture run.
// And a light patch: sixteen notes of one oscillator without unison, filter off, no routes, at
// 44.1 kHz in 64-sample blocks, where fixed per-voice and per-block costs show.
#include <benchmark/benchmark.h>

#include "core/Constants.h"
#include "core/ParameterValues.h"
#include "core/PluginProcessor.h"
#include "engine/SimdSupport.h"

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int hostBlock = 512;

void setReal (OstrelSynthAudioProcessor& p, const juce::String& id, float value)
{
    ParameterValues::setReal (*p.apvts.getParameter (id), value);
}

std::unique_ptr<OstrelSynthAudioProcessor> startSixteenNotes (std::unique_ptr<OstrelSynthAudioProcessor> processor,
                                                              double rate, int block)
{
    auto& p = *processor;
    p.setRateAndBufferSizeDetails (rate, block);
    p.prepareToPlay (rate, block);

    juce::AudioBuffer<float> buffer (2, block);
    juce::MidiBuffer midi;
    for (int v = 0; v < 16; ++v)
        midi.addEvent (juce::MidiMessage::noteOn (2 + v % 15, 40 + v * 2, (juce::uint8) 100), v);
    p.processBlock (buffer, midi);
    return processor;
}

/** Renders one audio second per iteration and reports how many seconds the CPU renders per second. */
void renderSeconds (benchmark::State& state, OstrelSynthAudioProcessor& processor, double rate, int block)
{
    juce::AudioBuffer<float> buffer (2, block);
    juce::MidiBuffer midi;

    for (auto _ : state)
    {
        for (int done = 0; done < (int) rate; done += block)
        {
            processor.processBlock (buffer, midi);
            benchmark::DoNotOptimize (buffer.getReadPointer (0));
        }
    }

    int sounding = 0;
    for (auto* v : processor.voices)
        sounding += v->isActive() ? 1 : 0;

    state.counters["voices"] = sounding;
    state.counters["realtime_factor"] = benchmark::Counter ((double) state.iterations(), benchmark::Counter::kIsRate);
    state.counters["cpu_ms_per_audio_second"] = benchmark::Counter ((double) state.iterations() * 1e-3,
                                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

std::unique_ptr<OstrelSynthAudioProcessor> makeWorstCase()
{
    auto processor = std::make_unique<OstrelSynthAudioProcessor> (juce::File (OSTREL_FACTORY_WAVES_DIR));
    auto& p = *processor;

    for (int n = 1; n <= CONST::numOscillators; ++n)
    {
        const auto osc = [n] (const juce::String& id) { return CONST::forUnit (id, n); };
        setReal (p, osc ("OSC1BYPASS"), 1.0f);
        setReal (p, osc ("OSC1TYPE"), (float) (n * 5));
        setReal (p, osc ("OSC1UNISONVOICES"), 8.0f);
        setReal (p, osc ("OSC1UNISONDETUNE"), 0.3f);
        setReal (p, osc ("OSC1UNISONSPREAD"), 0.7f);
        setReal (p, osc ("LFO1FREQ"), 0.5f + (float) n);
        setReal (p, osc ("LFO1WAVE"), (float) (n % 6));
    }

    setReal (p, "FILTER1BYPASS", 1.0f);
    setReal (p, "FILTER1CUTOFF", 2000.0f);
    setReal (p, "FILTER1RESONANCE", 0.4f);
    setReal (p, "FILTER1DRIVE", 2.0f);

    // Every LFO and modulation envelope reaches many targets.
    const ModulationStore::Source sources[] = { ModulationStore::lfo1, ModulationStore::lfo2, ModulationStore::lfo3, ModulationStore::lfo4,
                                                ModulationStore::modEnv1, ModulationStore::modEnv2, ModulationStore::modEnv3 };
    auto& modulation = p.synth.getModulation();

    for (int t = 0; t < modulation.getNumTargets(); ++t)
        for (size_t s = 0; s < std::size (sources); ++s)
            if (((size_t) t + s) % 3 == 0)
                modulation.setAmount (t, sources[s], 0.05f);

    return startSixteenNotes (std::move (processor), sampleRate, hostBlock);
}

void runWorstCase (benchmark::State& state, SimdSupport::Path path)
{
    SimdSupport::limitPath (path);
    state.SetLabel (SimdSupport::nameOf (SimdSupport::activePath()));
    auto processor = makeWorstCase();
    renderSeconds (state, *processor, sampleRate, hostBlock);
    SimdSupport::restoreBestPath();
}

void BM_SynthWorstCase (benchmark::State& state)           { runWorstCase (state, SimdSupport::bestPath()); }
void BM_SynthWorstCase_Baseline (benchmark::State& state)  { runWorstCase (state, SimdSupport::baselinePath()); }

void BM_LightPatch (benchmark::State& state)
{
    constexpr double lightRate = 44100.0;
    constexpr int lightBlock = 64;
    auto processor = std::make_unique<OstrelSynthAudioProcessor> (juce::File (OSTREL_FACTORY_WAVES_DIR));
    auto& p = *processor;

    for (int n = 1; n <= CONST::numOscillators; ++n)
    {
        setReal (p, CONST::forUnit ("OSC1BYPASS", n), n == 1 ? 1.0f : 0.0f);
        setReal (p, CONST::forUnit ("OSC1UNISONVOICES", n), 1.0f);
    }

    setReal (p, "FILTER1BYPASS", 0.0f);
    processor = startSixteenNotes (std::move (processor), lightRate, lightBlock);
    state.SetLabel (SimdSupport::nameOf (SimdSupport::activePath()));
    renderSeconds (state, *processor, lightRate, lightBlock);
}
} // namespace

BENCHMARK (BM_SynthWorstCase)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_SynthWorstCase_Baseline)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_LightPatch)->Unit (benchmark::kMillisecond);
