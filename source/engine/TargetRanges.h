#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

/** Turns the normalised values of all a voice's modulation targets into their real, legal values in
    one pass: each result is what the target's parameter gives (convertFrom0to1, snapped to its
    steps), bit for bit except on skewed ranges, whose curve is computed side by side in float
    arithmetic (RangeKernel::skew) where the parameter calls std::exp and std::log: there a result
    may differ from the parameter's by one step of its grid (by about 1e-7 of its span on a range
    without steps).
    Float parameters have their range copied out and converted side by side (RangeKernel);
    integers are rounded here as their parameter rounds them; switches and choices are left to their
    parameter. A value that did not move since the last pass keeps its result.
    Made on the message thread; toLegalValues runs on the audio thread and never allocates. */
class TargetRanges
{
public:
    void setParameters (const std::vector<juce::RangedAudioParameter*>& targets);

    /** real[i] = target i's legal value for normalised[i], for every target. When no value moved
        and real is the array the last pass wrote, that array is left as it is: the caller keeps it
        untouched between passes. */
    void toLegalValues (const float* normalised, float* real) noexcept;

    /** Forgets the values of the last pass, so the next one converts everything. */
    void reset() noexcept;

private:
    enum class Kind { linear, skewed, wholeNumber, byParameter };

    struct Range
    {
        const juce::RangedAudioParameter* parameter = nullptr;
        Kind kind = Kind::byParameter;
        float skew = 1.0f;
    };

    std::vector<Range> ranges;
    // The float ranges' numbers, one array each, for the side-by-side pass.
    std::vector<float> start, span, end, interval;
    std::vector<float> proportion, lastNormalised, byParameter;
    std::vector<float> skews, skewedIn, skewedOut;   // the skewed targets' skews and proportions, packed
    std::vector<size_t> skewedTargets, parameterTargets, wholeNumberTargets;   // which targets have those kinds
    const float* lastResults = nullptr;   // the array the last pass wrote

    JUCE_LEAK_DETECTOR (TargetRanges)
};
