// The oscillator hot loop at its worst case: 16 voices x 4 slots x 8 unison pairs = 1024
// oscillators, one second at 48 kHz in 64-sample sub-blocks. Beside the cost, the quality it buys:
// the worst alias figures of a held saw over the keyboard at 44.1 and 48 kHz (AliasMeasure).
#include <benchmark/benchmark.h>

#include "AliasMeasure.h"
#include "PerPathBenchmarks.h"
#include "engine/MultiVoiceOscillator.h"
#include "engine/SimdSupport.h"
#include "engine/OscillatorKernels.h"
#include "engine/WaveTableSet.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int subBlock = 64;
constexpr int numSlots = 64;
constexpr int oscillatorsPerSlot = 16;

std::shared_ptr<const WaveTableSet> sawTables()
{
    std::vector<float> saw (1024);
    for (int i = 0; i < 1024; ++i)
        saw[(size_t) i] = 2.0f * (float) i / 1024.0f - 1.0f;
    return WaveTableSet::build (saw.data(), 1024);
}

std::vector<std::unique_ptr<MultiVoiceOscillator>> makeSlots (const WaveTableSet& tables)
{
    std::vector<std::unique_ptr<MultiVoiceOscillator>> slots;

    for (int s = 0; s < numSlots; ++s)
    {
        auto slot = std::make_unique<MultiVoiceOscillator>();
        slot->setSampleRate ((float) sampleRate);
        for (auto& osc : slot->oscillators)
            osc.tables = &tables;
        slot->isOn = true;
        slot->numVoices = 8;
        slot->unisonDetune = 0.3f;
        slot->unisonSpread = 0.5f;
        slot->note = 36.0f + (float) (s % 48);
        slot->gain = 0.5f;
        slots.push_back (std::move (slot));
    }

    return slots;
}

void reportCounters (benchmark::State& state, double oscillatorSamples)
{
    state.counters["ns_per_osc_sample"] = benchmark::Counter (oscillatorSamples * 1e-9,
                                                              benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["realtime_factor"] = benchmark::Counter ((double) state.iterations(), benchmark::Counter::kIsRate);
}

/** The worst figures of a held saw, one oscillator pair, over notes 24 to 108 in steps of five
    semitones and 7 cents off their tempered pitch, at 44.1 and 48 kHz: below 20 kHz at every
    note, below 12 kHz from note 36 up. */
AliasMeasure::Figures worstAliasFigures (const WaveTableSet& tables)
{
    AliasMeasure::Figures worst { 1000.0, 1000.0 };
    constexpr int numSamples = 1 << 16;

    for (double rate : { 44100.0, 48000.0 })
        for (int note = 24; note <= 108; note += 5)
        {
            MultiVoiceOscillator slot;
            slot.setSampleRate ((float) rate);
            for (auto& osc : slot.oscillators)
                osc.tables = &tables;
            slot.isOn = true;
            slot.numVoices = 1;
            slot.note = (float) note + 0.07f;
            slot.gain = 0.5f;

            std::vector<float> left ((size_t) numSamples, 0.0f), right ((size_t) numSamples, 0.0f);
            for (int done = 0; done < numSamples; done += subBlock)
                slot.process (left.data() + done, right.data() + done, subBlock);

            const auto figures = AliasMeasure::measure (left, rate, slot.oscillators[0].frequency);
            worst.below20k = std::min (worst.below20k, figures.below20k);
            if (note >= 36)
                worst.below12k = std::min (worst.below12k, figures.below12k);
        }

    return worst;
}

void renderOneSecond (benchmark::State& state, SimdSupport::Path path)
{
    SimdSupport::limitPath (path);
    state.SetLabel (SimdSupport::nameOf (SimdSupport::activePath()));
    const auto tables = sawTables();
    auto slots = makeSlots (*tables);
    std::vector<float> left (subBlock), right (subBlock);

    for (auto _ : state)
    {
        for (int done = 0; done < (int) sampleRate; done += subBlock)
        {
            std::fill (left.begin(), left.end(), 0.0f);
            std::fill (right.begin(), right.end(), 0.0f);

            for (auto& slot : slots)
                slot->process (left.data(), right.data(), subBlock);

            benchmark::DoNotOptimize (left.data());
        }
    }

    static const auto aliasFigures = worstAliasFigures (*tables);
    state.counters["alias_dB_below_20k"] = aliasFigures.below20k;
    state.counters["alias_dB_below_12k"] = aliasFigures.below12k;
    SimdSupport::restoreBestPath();
    reportCounters (state, (double) state.iterations() * sampleRate * numSlots * oscillatorsPerSlot);
}

// One benchmark per path this CPU runs, named after it (Oscillators1024/avx3, .../emu128 for the
// portable baseline, .../scalar), registered before the benchmarks run.
const bool pathsRegistered = registerOnEveryPath ("BM_Oscillators1024", renderOneSecond);

// For comparison: the same work read one sample at a time, increment recomputed per sample.
void BM_Oscillators1024_PerSampleReference (benchmark::State& state)
{
    const auto tables = sawTables();
    auto slots = makeSlots (*tables);
    std::vector<float> left (subBlock), right (subBlock);

    for (auto _ : state)
    {
        for (int done = 0; done < (int) sampleRate; done += subBlock)
        {
            for (auto& slot : slots)
                for (int i = 0; i < oscillatorsPerSlot; ++i)
                {
                    auto& osc = slot->oscillators[(size_t) i];
                    osc.setNote (slot->note + (float) i * 0.05f);
                    auto* out = (i % 2 == 0) ? left.data() : right.data();
                    for (int j = 0; j < subBlock; ++j)
                        out[j] += osc.nextSample();
                }

            benchmark::DoNotOptimize (left.data());
        }
    }

    reportCounters (state, (double) state.iterations() * sampleRate * numSlots * oscillatorsPerSlot);
}
} // namespace

BENCHMARK (BM_Oscillators1024_PerSampleReference)->Unit (benchmark::kMillisecond);
