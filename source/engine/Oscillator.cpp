/*
 * Implements the wavetable oscillator. Choosing a wave only swaps the `tables` pointer. A rate
 * change installs a band choice and forgets the last note, so the next note recomputes its table.
 * setNotes turns notes into frequencies and bands in batches of 16, skipping notes that have not
 * changed. nextSample does one cubic read per call.
 */
#include "engine/Oscillator.h"
#include "engine/OscillatorKernels.h"
#include "engine/WaveLibrary.h"

#include <algorithm>
#include <cmath>

void Oscillator::setLibrary (const WaveLibrary* newLibrary) noexcept
{
    library = newLibrary;
    createWavetable();
}

void Oscillator::setSampleRate (float newSampleRate)
{
    setSampleRate (newSampleRate, BandLadder::BandChoice::forRate (newSampleRate));
}

void Oscillator::setSampleRate (float newSampleRate, const BandLadder::BandChoice& choice) noexcept
{
    sampleRate = newSampleRate;
    bandChoice = &choice;
    lastNote = std::numeric_limits<float>::quiet_NaN();   // the same note may choose another table
}

void Oscillator::setNote (float midiNote) noexcept
{
    setNotes (this, &midiNote, 1);
}

void Oscillator::setNotes (Oscillator* oscillators, const float* midiNotes, int count) noexcept
{
    // The same note gives the same frequency and band: only the notes that moved pay for the power,
    // and those pay together.
    constexpr int batch = 16;
    float moved[batch], hertz[batch];
    int which[batch];

    for (int start = 0; start < count; start += batch)
    {
        const int end = std::min (count, start + batch);
        int numMoved = 0;

        // This loop drops unchanged notes without branching. Each note is written at slot
        // numMoved, but the count only grows when the note differs from lastNote, so the next note
        // overwrites it. For example, with lastNote 60 on each oscillator, notes {60, 62, 60}
        // leave moved = {62}, which = {1}.
        for (int i = start; i < end; ++i)
        {
            moved[numMoved] = midiNotes[i];
            which[numMoved] = i;
            numMoved += midiNotes[i] != oscillators[i].lastNote ? 1 : 0;
        }

        OscillatorKernels::notesToHertz (moved, hertz, numMoved);

        for (int m = 0; m < numMoved; ++m)
        {
            const float h = OscillatorKernels::playableHertz (hertz[m]);
            auto& osc = oscillators[which[m]];
            // setPitch stores lastNote, so a repeat of this note on a later call is skipped.
            osc.setPitch (moved[m], h, osc.bandFor (h));
        }
    }
}

void Oscillator::createWavetable() noexcept
{
    // A null library or a missing wave leaves the current tables playing.
    if (library != nullptr)
        if (const auto* wave = library->tablesFor (waveIndex))
            tables = wave;
}

void Oscillator::createCustomWavetable() noexcept
{
    tables = customTables != nullptr ? customTables : &WaveTableSet::silence();
}

std::uint32_t Oscillator::computeStep() const noexcept
{
    return OscillatorKernels::stepFor (frequency, OscillatorKernels::phasesPerTable / (double) sampleRate);
}

float Oscillator::nextSample() noexcept
{
    // The step is recomputed on every sample, so changes written to frequency or sampleRate apply
    // straight away.
    phaseStep = computeStep();
    const float value = OscillatorKernels::readCubic (currentTable(), phase, BandLadder::layout.positionScale[(size_t) currentBand]);
    phase += phaseStep;   // wraps round the cycle by itself
    return value * gain;
}
