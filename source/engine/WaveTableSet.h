#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

#include "engine/BandLadder.h"
#include <memory>

/** One waveform's band-limited tables (BandLadder), built once from a source cycle and then never
    changed, so that any number of oscillators on the audio thread can share them.

    Table b holds the cycle with its DC removed and its harmonics 1 to BandLadder::harmonics[b] kept
    with their amplitude and phase, nothing above; nothing is normalised. Each entry is a pair: the
    value and the cycle's exact slope there (per entry), which the oscillator's cubic read joins
    smoothly. A guard entry equal to the first follows each table.

    The set also keeps the cycle as the editor shows it: tableSize samples with harmonics 1 to 367.

    Built on the message thread (or any thread but the audio thread): building allocates and runs
    FFTs. */
class WaveTableSet
{
public:
    /** Samples of the cycle the editor shows. */
    static constexpr int tableSize = 1024;
    static constexpr int numBands = BandLadder::numBands;

    /** A silent set: what an oscillator plays before any source has filled its tables. */
    WaveTableSet();

    /** Builds the tables from a cycle of any length, taken as one whole period (its harmonics up to
        half its length, resampled in the frequency domain, which keeps it free of aliasing). An
        empty cycle gives silent tables, and so does a cycle holding a NaN or an infinity. */
    static std::shared_ptr<const WaveTableSet> build (const float* cycle, int numSamples);

    /** The (value, slope) entries of table b: BandLadder::layout.size[b] of them and the guard. */
    const float* band (int b) const noexcept    { return entries.get() + 2 * (size_t) BandLadder::layout.offset[(size_t) b]; }

    /** Every table, at BandLadder::layout's offsets (in entries of two floats). */
    const float* allEntries() const noexcept    { return entries.get(); }

    /** The cycle as shown: tableSize samples (harmonics 1 to 367) and a guard sample. */
    const float* cycle() const noexcept         { return shown.get(); }

    bool isSilent() const noexcept              { return silent; }

    /** The shared silent set. */
    static const WaveTableSet& silence();

private:
    juce::HeapBlock<float> entries;
    juce::HeapBlock<float> shown;
    bool silent = true;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WaveTableSet)
};
