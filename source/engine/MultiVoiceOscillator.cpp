#include "engine/MultiVoiceOscillator.h"

#include <algorithm>

namespace
{
/** Where each oscillator sits among the kernel lanes: left oscillators (even ones) fill lanes 0-3
    of each group of eight, right oscillators lanes 4-7. A table, looked up in the per-block loops. */
constexpr auto laneOf = []
{
    std::array<int, MultiVoiceOscillator::maxOscillators> lanes {};

    for (int i = 0; i < MultiVoiceOscillator::maxOscillators; ++i)
    {
        const int onChannel = i / 2;
        lanes[(size_t) i] = (onChannel / 4) * OscillatorKernels::lanesPerGroup + (i % 2) * 4 + onChannel % 4;
    }

    return lanes;
}();
} // namespace

void MultiVoiceOscillator::setLibrary (const WaveLibrary* library) noexcept
{
    for (auto& osc : oscillators)
        osc.setLibrary (library);
}

void MultiVoiceOscillator::setSampleRate (float sampleRate)
{
    const auto& choice = BandLadder::BandChoice::forRate (sampleRate);

    for (auto& osc : oscillators)
        osc.setSampleRate (sampleRate, choice);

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

bool MultiVoiceOscillator::pitchesStand (const float* notes, int used) const noexcept
{
    return used == pitchesSetFor && std::equal (notes, notes + used, lastNotes);
}

void MultiVoiceOscillator::applyPitches (const float* notes, int used, const float* hertz, const std::int32_t* bins,
                                         const std::uint32_t* steps) noexcept
{
    for (int i = 0; i < used; ++i)
    {
        auto& osc = oscillators[(size_t) i];
        osc.setPitch (notes[i], hertz[i], osc.bandForBin (bins[i]));
        osc.phaseStep = steps[i];   // constant over the sub-block
        lastNotes[i] = notes[i];
    }

    pitchesSetFor = used;
}

double MultiVoiceOscillator::stepsPerHertz() const noexcept
{
    return OscillatorKernels::phasesPerTable / (double) oscillators[0].sampleRate;
}

void MultiVoiceOscillator::process (float* left, float* right, int numSamples) noexcept
{
    prepare();
    render (left, right, numSamples);
}

void MultiVoiceOscillator::prepare() noexcept
{
    prepareAll (this, 1);
}

void MultiVoiceOscillator::prepareAll (MultiVoiceOscillator* slots, int count) noexcept
{
    // More slots than one batch holds go in batches.
    for (; count > maxBatch; count -= maxBatch, slots += maxBatch)
        prepareAll (slots, maxBatch);

    float notes[maxBatch][maxOscillators] {};
    bool moved[maxBatch] {};
    bool anyMoved = false;

    for (int k = 0; k < count; ++k)
    {
        auto& slot = slots[k];
        moved[k] = slot.prepareNotes (notes[k]) && ! slot.pitchesStand (notes[k], slot.preparedUsed);
        anyMoved = anyMoved || moved[k];
    }

    // The pitches of every slot in one pass (a slot whose notes stand, and one that is off, is
    // computed along and ignored): each slot's arithmetic is one chain of dependent operations,
    // and side by side those chains overlap.
    if (anyMoved)
    {
        float hertz[maxBatch][maxOscillators];
        std::int32_t bins[maxBatch][maxOscillators];
        std::uint32_t steps[maxBatch][maxOscillators];
        const double stepsPerHertz = slots[0].stepsPerHertz();
        OscillatorKernels::notesToPitches (notes[0], count * maxOscillators, stepsPerHertz, hertz[0], bins[0], steps[0]);

        for (int k = 0; k < count; ++k)
        {
            auto& slot = slots[k];

            if (! moved[k])
                continue;

            // Slots of one voice share its rate; a slot at another rate computes its own.
            if (slot.stepsPerHertz() != stepsPerHertz)
                OscillatorKernels::notesToPitches (notes[k], slot.preparedUsed, slot.stepsPerHertz(), hertz[k], bins[k], steps[k]);

            slot.applyPitches (notes[k], slot.preparedUsed, hertz[k], bins[k], steps[k]);
        }
    }

    for (int k = 0; k < count; ++k)
        if (slots[k].prepared)
            slots[k].prepareLanes();
}

bool MultiVoiceOscillator::prepareNotes (float* notes) noexcept
{
    prepared = isOn && numVoices >= 1;

    if (! prepared)
        return false;

    const int voices = juce::jmin (numVoices, maxUnisonVoices);
    preparedUsed = 2 * voices;
    setUpOscillators (voices, notes);
    return true;
}

void MultiVoiceOscillator::prepareLanes() noexcept
{
    const int used = preparedUsed;
    const auto* sharedTables = oscillators[0].tables;
    bool allShareTables = true;

    for (int i = 0; i < used; ++i)
        allShareTables = allShareTables && oscillators[(size_t) i].tables == sharedTables;

    preparedTables = allShareTables ? sharedTables : nullptr;

    if (! allShareTables)
        return;

    if (used < maxOscillators)
    {
        std::fill (std::begin (lanes.gain), std::end (lanes.gain), 0.0f);
        std::fill (std::begin (lanes.step), std::end (lanes.step), 0u);
        std::fill (std::begin (lanes.phase), std::end (lanes.phase), 0u);
        // Lanes left silent read the first oscillator's table (at phase 0, times gain 0), so that a
        // slot whose oscillators share a table reads it as one.
        const auto first = (size_t) oscillators[0].currentBand;
        std::fill (std::begin (lanes.tableOffset), std::end (lanes.tableOffset), BandLadder::layout.offset[first]);
        std::fill (std::begin (lanes.positionScale), std::end (lanes.positionScale), BandLadder::layout.positionScale[first]);
    }

    for (int i = 0; i < used; ++i)
    {
        auto& osc = oscillators[(size_t) i];
        const int lane = laneOf[(size_t) i];
        lanes.phase[lane] = osc.phase;
        lanes.step[lane] = osc.phaseStep;
        lanes.gain[lane] = osc.gain;
        lanes.tableOffset[lane] = BandLadder::layout.offset[(size_t) osc.currentBand];
        lanes.positionScale[lane] = BandLadder::layout.positionScale[(size_t) osc.currentBand];
    }
}

void MultiVoiceOscillator::render (float* left, float* right, int numSamples) noexcept
{
    const bool wasPrepared = prepared;
    prepared = false;

    if (! wasPrepared || numSamples <= 0)
        return;

    const int used = preparedUsed;

    if (preparedTables == nullptr)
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

    const int numGroups = (used / 2 + 3) / 4;
    OscillatorKernels::render (preparedTables->allEntries(), lanes, numGroups, left, right, numSamples);

    for (int i = 0; i < used; ++i)
        oscillators[(size_t) i].phase = lanes.phase[laneOf[(size_t) i]];
}
