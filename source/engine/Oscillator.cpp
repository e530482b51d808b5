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
            oscillators[which[m]].setPitch (moved[m], h, WaveTableSet::bandForFrequency (h));
        }
    }
}

void Oscillator::createWavetable() noexcept
{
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
    const float* w = currentTable();
    const auto idx = (int) (phase >> OscillatorKernels::fractionBits);
    const auto next = idx == tableSize - 1 ? 0 : idx + 1;

    phaseStep = computeStep();
    const float frac = (float) (std::int32_t) (phase & OscillatorKernels::fractionMask) * OscillatorKernels::fractionScale;
    const float value = (w[next] - w[idx]) * frac + w[idx];

    phase += phaseStep;   // wraps round the table by itself
    return value * gain;
}
