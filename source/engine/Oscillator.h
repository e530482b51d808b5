#pragma once

#include "engine/WaveTableSet.h"

#include <cstdint>

class WaveLibrary;

/** One single-cycle wavetable oscillator. It plays one of its wave's band-limited tables, chosen by
    the frequency of its note at its sample rate (BandLadder::BandChoice), with a cubic read between
    entries, and runs freely from its construction on.

    The band tables are shared and immutable (WaveTableSet): choosing another wave, or a new drawn
    cycle, swaps a pointer and never reads a file or runs an FFT. The owner writes the public fields
    directly. Audio thread, after construction; nothing here allocates or waits. */
class Oscillator
{
public:
    Oscillator() = default;

    /** Sets the rate the oscillator plays at, and with it the tables its notes choose. Not for the
        audio thread: a rate met for the first time computes its choice. */
    void setSampleRate (float newSampleRate);

    /** setSampleRate with the rate's choice of tables already looked up (BandChoice::forRate). */
    void setSampleRate (float newSampleRate, const BandLadder::BandChoice& choice) noexcept;

    /** The waves a file choice selects from; the oscillator then plays the wave at waveIndex. */
    void setLibrary (const WaveLibrary* newLibrary) noexcept;

    /** Sets the frequency from a (fractional) MIDI note and switches to the table of that frequency
        (at or above 10240 Hz, the fundamental alone). */
    void setNote (float midiNote) noexcept;

    /** setNote for count oscillators at once (a unison slot), with their powers computed together. */
    static void setNotes (Oscillator* oscillators, const float* midiNotes, int count) noexcept;

    /** setNote with the note's playable frequency and its table already known. */
    void setPitch (float midiNote, float hertz, int band) noexcept
    {
        lastNote = midiNote;
        frequency = hertz;
        currentBand = band;
    }

    /** Plays the wave at waveIndex. Without such a wave, or when it could not be read, the previous
        wave stays. */
    void createWavetable() noexcept;

    /** Plays the drawn cycle's tables (customTables), or silence when nothing has been drawn. */
    void createCustomWavetable() noexcept;

    /** The phase step for the current frequency and sample rate (OscillatorKernels::stepFor). */
    std::uint32_t computeStep() const noexcept;

    /** The reference per-sample read, one sample at a time (the unison oscillator renders many
        oscillators at once with the same arithmetic). */
    float nextSample() noexcept;

    /** The table being played: table currentBand of the current wave. */
    const float* currentTable() const noexcept  { return tables->band (currentBand); }

    /** The table a frequency plays at this oscillator's rate. */
    int bandFor (float hertz) const noexcept    { return bandChoice->bandForFrequency (hertz); }
    int bandForBin (int bin) const noexcept     { return bandChoice->bandFor (bin); }

    int customWaveIndex = -1;
    const WaveLibrary* library = nullptr;
    const WaveTableSet* tables = &WaveTableSet::silence();
    const WaveTableSet* customTables = nullptr;
    std::uint32_t phaseStep = 0;
    std::uint32_t phase = 0;   // fixed point: OscillatorKernels' phase
    float frequency = 440.0f;
    float sampleRate = 44100.0f;   // set through setSampleRate
    float gain = 1.0f;
    int waveIndex = 0;
    int currentBand = 0;

private:
    const BandLadder::BandChoice* bandChoice = &BandLadder::BandChoice::atDefaultRate();
    float lastNote = std::numeric_limits<float>::quiet_NaN();   // NaN never equals: the first note always counts

    JUCE_LEAK_DETECTOR (Oscillator)
};
