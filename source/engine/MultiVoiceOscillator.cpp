#include "engine/MultiVoiceOscillator.h"

#include <algorithm>

static_assert (OscillatorKernels::tableSize == WaveTableSet::tableSize, "the kernels read the tables' own length");

void MultiVoiceOscillator::setLibrary (const WaveLibrary* library) noexcept
{
    for (auto& osc : oscillators)
        osc.setLibrary (library);
}

void MultiVoiceOscillator::setSampleRate (float sampleRate) noexcept
{
    for (auto& osc : oscillators)
        osc.sampleRate = sampleRate;

    pitchesSetFor = 0;
}

void MultiVoiceOscillator::process (juce::AudioBuffer<float>& buffer, int numSamples) noexcept
{
    jassert (buffer.getNumChannels() >= 2 && buffer.getNumSamples() >= numSamples);
    process (buffer.getWritePointer (0), buffer.getWritePointer (1), numSamples);
}

void MultiVoiceOscillator::setUpOscillators (int voices, float* notes) noexcept
{
    if (voices == 1)
    {
        oscillators[0].gain = (1.0f - pan) * gain;
        oscillators[1].gain = (1.0f + pan) * gain;
        notes[0] = notes[1] = note;
        return;
    }

    // All sixteen at once, without branches, whatever the unison count (the oscillators past it are
    // set but not played): the spread's sign is + + - - by fours, flipped on the left channel.
    const float lowest = note - unisonDetune;
    const float between = (float) (voices - 1);
    const float perVoice = (float) voices;
    const float spread = juce::jlimit (-1.0f, 1.0f, unisonSpread);
    const float negatedSpread = juce::jlimit (-1.0f, 1.0f, -unisonSpread);
    float gains[maxOscillators];

    for (int i = 0; i < maxOscillators; ++i)
    {
        const float q = (i % 4) < 2 ? (i % 2 == 0 ? -spread : spread)
                                    : (i % 2 == 0 ? -negatedSpread : negatedSpread);
        gains[i] = (1.0f + q) * gain / perVoice;
        notes[i] = lowest + (float) i * unisonDetune / between;
    }

    for (int i = 0; i < maxOscillators; ++i)
        oscillators[(size_t) i].gain = gains[i];
}

void MultiVoiceOscillator::setPitches (const float* notes, int used) noexcept
{
    // A slot whose notes stand (no pitch modulation) keeps its frequencies, bands and steps.
    if (used == pitchesSetFor && std::equal (notes, notes + used, lastNotes))
        return;

    float hertz[maxOscillators];
    std::int32_t bands[maxOscillators];
    std::uint32_t steps[maxOscillators];
    const double stepsPerHertz = OscillatorKernels::phasesPerTable / (double) oscillators[0].sampleRate;
    OscillatorKernels::notesToPitches (notes, used, stepsPerHertz, hertz, bands, steps);

    for (int i = 0; i < used; ++i)
    {
        auto& osc = oscillators[(size_t) i];
        osc.setPitch (notes[i], hertz[i], bands[i]);
        osc.phaseStep = steps[i];   // constant over the sub-block
        lastNotes[i] = notes[i];
    }

    pitchesSetFor = used;
}

void MultiVoiceOscillator::process (float* left, float* right, int numSamples) noexcept
{
    if (! isOn || numVoices < 1 || numSamples <= 0)
        return;

    const int voices = juce::jmin (numVoices, maxUnisonVoices);
    const int used = 2 * voices;
    const auto* sharedTables = oscillators[0].tables;
    bool allShareTables = true;

    float notes[maxOscillators];
    setUpOscillators (voices, notes);

    for (int i = 0; i < used; ++i)
        allShareTables = allShareTables && oscillators[(size_t) i].tables == sharedTables;

    setPitches (notes, used);

    if (! allShareTables)
    {
        // Only reachable if a caller gave the oscillators of one slot different waves.
        for (int i = 0; i < used; ++i)
        {
            auto& osc = oscillators[(size_t) i];
            auto* out = (i % 2 == 0) ? left : right;

            for (int j = 0; j < numSamples; ++j)
                out[j] += osc.nextSample();
        }

        return;
    }

    const int numGroups = (voices + 3) / 4;
    std::fill (std::begin (lanes.gain), std::end (lanes.gain), 0.0f);
    std::fill (std::begin (lanes.step), std::end (lanes.step), 0u);
    std::fill (std::begin (lanes.phase), std::end (lanes.phase), 0u);
    // Lanes left silent read the first oscillator's band (at phase 0, times gain 0), so that a slot
    // whose oscillators share a band reads it as one.
    std::fill (std::begin (lanes.tableOffset), std::end (lanes.tableOffset), oscillators[0].currentBand * WaveTableSet::stride);

    for (int i = 0; i < used; ++i)
    {
        auto& osc = oscillators[(size_t) i];
        const int lane = laneFor (i);
        lanes.phase[lane] = osc.phase;
        lanes.step[lane] = osc.phaseStep;
        lanes.gain[lane] = osc.gain;
        lanes.tableOffset[lane] = osc.currentBand * WaveTableSet::stride;
    }

    OscillatorKernels::render (sharedTables->allBandPairs(), lanes, numGroups, left, right, numSamples);

    for (int i = 0; i < used; ++i)
        oscillators[(size_t) i].phase = lanes.phase[laneFor (i)];
}
