#pragma once

#include "engine/Oscillator.h"
#include "engine/OscillatorKernels.h"

#include <array>

/** One oscillator slot of a voice: a panned pair, or up to eight detuned and stereo-spread unison
    pairs of wavetable oscillators, added into a two-channel buffer.

    The voice writes the public fields before every sub-block and then calls process(). Unison
    oscillator i plays at note - d + i * d / (N - 1), on the left channel when i is even, with level
    (1 + q) * gain / N where q is the spread signed by i (see process()). Audio thread. */
class MultiVoiceOscillator
{
public:
    static constexpr int maxOscillators = 16;
    static constexpr int maxUnisonVoices = maxOscillators / 2;

    MultiVoiceOscillator() = default;

    /** Points every oscillator at the wave library (message thread, before audio starts). */
    void setLibrary (const WaveLibrary* library) noexcept;

    /** Not for the audio thread (Oscillator::setSampleRate). */
    void setSampleRate (float sampleRate);

    /** Adds numSamples samples into channels 0 and 1 of buffer, from its first sample on. */
    void process (juce::AudioBuffer<float>& buffer, int numSamples) noexcept;

    /** As process(), into two channel pointers. */
    void process (float* left, float* right, int numSamples) noexcept;

    /** process() in two halves: prepare() takes the public fields (gains, pitches, the kernel's
        lanes), render() then adds the next numSamples samples. A voice prepares all its slots
        before it renders any, so that the slots' pitch arithmetic, one chain of dependent
        operations each, runs side by side. A render() without its prepare() adds nothing. */
    void prepare() noexcept;
    void render (float* left, float* right, int numSamples) noexcept;

    /** prepare() for count slots at once, their pitches computed together (in batches of
        maxBatch). */
    static constexpr int maxBatch = 4;
    static void prepareAll (MultiVoiceOscillator* slots, int count) noexcept;

    bool isOn = false;
    int numVoices = 1;
    std::array<Oscillator, maxOscillators> oscillators;
    float pan = 0.0f;
    float unisonDetune = 0.0f;
    float unisonSpread = 0.0f;
    float gain = 0.5f;
    float note = 440.0f;

private:
    /** Sets the oscillators' gains and writes their notes (maxOscillators of them). */
    void setUpOscillators (int voices, float* notes) noexcept;

    /** The first step of prepare(): gains set and this block's notes written (maxOscillators of
        them). False when the slot is silent. */
    bool prepareNotes (float* notes) noexcept;

    /** Whether the first `used` oscillators already play these notes. */
    bool pitchesStand (const float* notes, int used) const noexcept;

    /** Gives the first `used` oscillators these notes, with their frequencies, the tables their
        frequency bins choose and their phase steps (OscillatorKernels::notesToPitches). */
    void applyPitches (const float* notes, int used, const float* hertz, const std::int32_t* bins,
                       const std::uint32_t* steps) noexcept;

    /** The last step of prepare(): the kernel's lanes from the oscillators. */
    void prepareLanes() noexcept;

    double stepsPerHertz() const noexcept;

    OscillatorKernels::Lanes lanes {};
    bool prepared = false;
    int preparedUsed = 0;                             // oscillators sounding in the prepared block
    const WaveTableSet* preparedTables = nullptr;     // the wave they share; nullptr when they differ
    float lastNotes[maxOscillators] {};
    int pitchesSetFor = 0;   // how many oscillators lastNotes describes; 0 when none

    JUCE_LEAK_DETECTOR (MultiVoiceOscillator)
};
