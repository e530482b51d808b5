#pragma once

#include <juce_core/juce_core.h>

#include "engine/TargetKernels.h"

#include <cmath>
#include <vector>

/** The linear ramps of all a voice's modulation targets, side by side: each one steps exactly as a
    juce::SmoothedValue<float> (linear) with the same ramp length would, but all are set and skipped
    together as SIMD lanes (TargetKernels) instead of one object at a time.

    Sized on the message thread; everything else on the audio thread, without allocating. */
class TargetSmoothers
{
public:
    void resize (size_t count)
    {
        // Padded to whole vectors with inert ramps, so that the kernels need no tail.
        const auto padded = (count + TargetKernels::maxLanes - 1) / TargetKernels::maxLanes * TargetKernels::maxLanes;
        numRamps = count;
        current.assign (padded, 0.0f);
        target.assign (padded, 0.0f);
        step.assign (padded, 0.0f);
        countdown.assign (padded, 0);
    }

    size_t size() const noexcept                    { return numRamps; }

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

    /** Ramps every value whose target changed towards its new one (newTargets holds size()
        values). Returns whether any is ramping. */
    bool setTargetValues (const float* newTargets) noexcept
    {
        if (stepsToTarget <= 0)
        {
            for (size_t i = 0; i < numRamps; ++i)
                setCurrentAndTargetValue (i, newTargets[i]);

            return false;
        }

        return TargetKernels::setTargets (ramps(), newTargets, stepsToTarget);
    }

    /** Advances every value numSamples samples along its ramp. */
    void skip (int numSamples) noexcept
    {
        TargetKernels::skip (ramps(), numSamples);
    }

    float getCurrentValue (size_t i) const noexcept  { return current[i]; }
    const float* getCurrentValues() const noexcept   { return current.data(); }

private:
    TargetKernels::Ramps ramps() noexcept
    {
        return { current.data(), target.data(), step.data(), countdown.data(), numRamps };
    }

    std::vector<float> current, target, step;
    std::vector<std::int32_t> countdown;
    size_t numRamps = 0;
    int stepsToTarget = 0;

    JUCE_LEAK_DETECTOR (TargetSmoothers)
};
