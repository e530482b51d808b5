#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

/** The modulation amounts of every (target, source) pair, and the per-sub-block copies of them and
    of the targets' values that the voices read.

    The targets are fixed when the synthesiser is built (message thread). Amounts are set and read
    through setAmount / getAmount from any thread (atomics); the audio thread copies them and the
    targets' current values into plain arrays with readBases / readAmounts, so that every voice
    evaluates its targets in one pass without atomics or lookups. */
class ModulationStore
{
public:
    /** The modulation sources; the value indexes every amounts array and every voice's sources. */
    enum Source
    {
        lfo1 = 0, lfo2, lfo3, lfo4,
        mpeTimbre, mpePressure, mpeSlider, mpeStrike, mpeLift,
        modEnv1, modEnv2, modEnv3,
        numSources
    };

    /** The display names of the sources, in Source order ("LFO1", ..., "Mod Envelope 3"). */
    static const juce::StringArray& getSourceNames();

    /** The enumerators' names of the sources, in Source order ("lfo1", ..., "modEnv3"). */
    static const juce::StringArray& getSourceEnumerators();

    /** The source with this display or enumerator name (any case), or -1. */
    static int findSource (const juce::String& name);

    ModulationStore() = default;

    /** Appends a target (message thread, while the synthesiser is built); its amounts start at 0. */
    void addTarget (juce::RangedAudioParameter* parameter);

    /** The targets in the order they were added. */
    const std::vector<juce::RangedAudioParameter*>& getTargets() const noexcept  { return targets; }
    int getNumTargets() const noexcept                                         { return (int) targets.size(); }

    /** A target's position in getTargets(), or -1 for a parameter that is not a target. */
    int indexOf (const juce::RangedAudioParameter* parameter) const noexcept;

    /** The modulation depth of source on a target, as a fraction of its normalised range (any
        thread). setAmount returns false, changing nothing, for a parameter that is not a target or
        a source out of range. */
    bool setAmount (const juce::RangedAudioParameter* target, int source, float amount) noexcept;
    float getAmount (const juce::RangedAudioParameter* target, int source) const noexcept;
    void setAmount (int targetIndex, int source, float amount) noexcept;
    float getAmount (int targetIndex, int source) const noexcept;

    /** Counts every setAmount (any thread): a reader that sees the same count again knows that no
        amount changed in between. */
    std::uint32_t getAmountChanges() const noexcept  { return amountChanges.load (std::memory_order_acquire); }

    /** Copies every target's normalised value (audio thread, once per stretch of rendering). */
    void readBases() noexcept;

    /** Copies every amount, source by source (audio thread, once per sub-block). */
    void readAmounts() noexcept;

    /** The copies: target t's base at t; source s's amount on target t at s * getNumTargets() + t. */
    const float* getBases() const noexcept             { return bases.data(); }
    const float* getAmountsBySource() const noexcept   { return amountsBySource.data(); }

    /** Whether the last readAmounts() found any target that source s moves: voices skip the others. */
    bool isRouted (int source) const noexcept          { return routed[(size_t) source]; }

    /** Whether any source moves any target. */
    bool isAnyRouted() const noexcept                  { return anyRouted; }

    /** Grows whenever readBases or readAmounts finds something changed: while it stands, every
        voice's unmodulated targets are what they were (audio thread). */
    std::uint32_t getVersion() const noexcept          { return version; }

private:
    using Amounts = std::array<std::atomic<float>, numSources>;

    std::vector<juce::RangedAudioParameter*> targets;
    std::vector<std::unique_ptr<Amounts>> amounts;   // one block per target: addresses never move
    std::vector<juce::AudioParameterFloat*> floatTargets;   // null for the other kinds
    std::vector<float> bases;             // audio thread
    std::vector<float> lastReal;          // audio thread: the float targets' real values behind bases
    bool basesRead = false;               // audio thread
    std::vector<float> amountsBySource;   // audio thread
    std::array<bool, numSources> routed {};   // audio thread
    bool anyRouted = false;                   // audio thread
    std::uint32_t version = 0;                // audio thread
    std::atomic<std::uint32_t> amountChanges { 0 };   // counts setAmount calls
    std::uint32_t amountChangesRead = 0;      // audio thread: the count behind the copies
    bool amountsRead = false;                 // audio thread

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModulationStore)
};
