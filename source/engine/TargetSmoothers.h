#pragma once

#include <juce_core/juce_core.h>

#include <cmath>
#include <vector>

/** The linear ramps of all a voice's modulation targets, side by side: each one steps exactly as a
    juce::SmoothedValue<float> (linear) with the same ramp length would, but all are set and skipped
    in plain loops over arrays, which the compiler turns into vector code, instead of one object at
    a time.

    Sized on the message thread; everything else on the audio thread, without allocating. */
class TargetSmoothers
{
public:
    void resize (size_t count)
    {
        current.assign (count, 0.0f);
        target.assign (count, 0.0f);
        step.assign (count, 0.0f);
        countdown.assign (count, 0);
    }

    size_t size() const noexcept                    { return current.size(); }

    /** A new ramp length; every value jumps to its target. */
    void reset (double sampleRate, double rampLengthInSeconds) noexcept
    {
        stepsToTarget = (int) std::floor (rampLengthInSeconds * sampleRate);
        std::copy (target.begin(), target.end(), current.begin());
        std::fill (countdown.begin(), countdown.end(), 0);
    }

    void setCurrentAndTargetValue (size_t i, float value) noexcept
    {
        current[i] = target[i] = value;
        countdown[i] = 0;
    }

    /** Ramps every value whose target changed towards its new one. Returns whether any is ramping. */
    bool setTargetValues (const float* newTargets) noexcept
    {
        const auto n = current.size();

        if (stepsToTarget <= 0)
        {
            for (size_t i = 0; i < n; ++i)
                setCurrentAndTargetValue (i, newTargets[i]);

            return false;
        }

        const auto steps = (float) stepsToTarget;
        int ramping = 0;

        for (size_t i = 0; i < n; ++i)
        {
            const bool changed = newTargets[i] != target[i];
            const float newStep = (newTargets[i] - current[i]) / steps;
            step[i] = changed ? newStep : step[i];
            countdown[i] = changed ? stepsToTarget : countdown[i];
            target[i] = changed ? newTargets[i] : target[i];
            ramping |= countdown[i];
        }

        return ramping != 0;
    }

    /** Advances every value numSamples samples along its ramp. */
    void skip (int numSamples) noexcept
    {
        const auto samples = (float) numSamples;

        for (size_t i = 0; i < current.size(); ++i)
        {
            const bool arrives = numSamples >= countdown[i];
            current[i] = arrives ? target[i] : current[i] + step[i] * samples;
            countdown[i] = arrives ? 0 : countdown[i] - numSamples;
        }
    }

    float getCurrentValue (size_t i) const noexcept  { return current[i]; }
    const float* getCurrentValues() const noexcept   { return current.data(); }

private:
    std::vector<float> current, target, step;
    std::vector<int> countdown;
    int stepsToTarget = 0;

    JUCE_LEAK_DETECTOR (TargetSmoothers)
};
