#include "engine/TargetRanges.h"
#include "engine/RangeKernel.h"

#include <cmath>

/** An integer parameter's conversion, step for step: the proportion across the range, kept inside
    it and rounded to the nearest whole number (ties to even, as juce::roundToInt rounds). */
static float wholeNumberOf (float start, float end, float proportion) noexcept
{
    return (float) juce::roundToInt (juce::jlimit (start, end, juce::jlimit (start, end, proportion * (end - start) + start)));
}

/** True when proportion * (end - start) + start lies so near a half that the parameter's own
    arithmetic, if its compiler fused the multiply and add, could round it the other way: such a
    value is left to the parameter. Tens of ulp of the range's largest magnitude. */
static bool nearHalf (float start, float end, float proportion) noexcept
{
    const float x = proportion * (end - start) + start;
    const float margin = 1.0e-5f * juce::jmax (1.0f, std::abs (start), std::abs (end));
    return std::abs (x - std::floor (x) - 0.5f) <= margin;
}

void TargetRanges::setParameters (const std::vector<juce::RangedAudioParameter*>& targets)
{
    const auto n = targets.size();
    ranges.assign (n, {});
    start.assign (n, 0.0f);
    span.assign (n, 0.0f);
    end.assign (n, 0.0f);
    interval.assign (n, 0.0f);
    proportion.assign (n, 0.0f);
    lastNormalised.assign (n, -1.0f);
    lastResults = nullptr;
    byParameter.assign (n, 0.0f);
    skewedTargets.clear();
    parameterTargets.clear();
    wholeNumberTargets.clear();

    for (size_t i = 0; i < n; ++i)
    {
        auto& r = ranges[i];
        r.parameter = targets[i];
        const auto& range = targets[i]->getNormalisableRange();

        if (dynamic_cast<const juce::AudioParameterInt*> (targets[i]) != nullptr)
        {
            // Whole numbers: converted here as the parameter converts them, once checked on a grid.
            start[i] = range.start;
            end[i] = range.end;
            bool agrees = true;

            for (int k = 0; k <= 1024 && agrees; ++k)
                agrees = wholeNumberOf (start[i], end[i], (float) k / 1024.0f) == targets[i]->convertFrom0to1 ((float) k / 1024.0f);

            r.kind = agrees ? Kind::wholeNumber : Kind::byParameter;
            continue;
        }

        // Symmetric skews are rare enough to leave to the parameter.
        if (dynamic_cast<const juce::AudioParameterFloat*> (targets[i]) == nullptr || range.symmetricSkew)
            continue;

        r.kind = range.skew != 1.0f ? Kind::skewed : Kind::linear;
        r.skew = range.skew;
        start[i] = range.start;
        span[i] = range.end - range.start;
        end[i] = range.end;
        interval[i] = range.interval;

        // A range with conversion functions of its own would disagree somewhere: check that the
        // parameter converts as a plain range with this skew does (std::exp and std::log, as it
        // calls them). The pass itself bends skewed ranges with RangeKernel::skew, whose distance
        // from that curve its own tests bound.
        std::vector<float> grid (1025), ours (1025), theirs (1025);

        for (int k = 0; k <= 1024; ++k)
        {
            const auto v = (float) k / 1024.0f;
            auto p = v;

            if (r.kind == Kind::skewed && p > 0.0f)
                p = std::exp (std::log (p) / r.skew);

            grid[(size_t) k] = p;
            theirs[(size_t) k] = targets[i]->convertFrom0to1 (v);
        }

        for (size_t k = 0; k < grid.size(); ++k)
            RangeKernel::snapScalar (&start[i], &span[i], &end[i], &interval[i], &grid[k], &ours[k], 0, 1);

        if (ours != theirs)
            r.kind = Kind::byParameter;
    }

    for (size_t i = 0; i < n; ++i)
    {
        if (ranges[i].kind == Kind::skewed)
            skewedTargets.push_back (i);
        else if (ranges[i].kind == Kind::byParameter)
            parameterTargets.push_back (i);
        else if (ranges[i].kind == Kind::wholeNumber)
            wholeNumberTargets.push_back (i);
    }

    skews.clear();

    for (const auto i : skewedTargets)
        skews.push_back (ranges[i].skew);

    skewedIn.assign (skews.size(), 0.0f);
    skewedOut.assign (skews.size(), 0.0f);
}

void TargetRanges::reset() noexcept
{
    std::fill (lastNormalised.begin(), lastNormalised.end(), -1.0f);
    lastResults = nullptr;
}

void TargetRanges::toLegalValues (const float* normalised, float* real) noexcept
{
    const auto n = ranges.size();
    int moved = 0;

    // Every value clamped and compared side by side; linear ranges take the clamped value as their
    // proportion.
    for (size_t i = 0; i < n; ++i)
    {
        const auto v = juce::jlimit (0.0f, 1.0f, normalised[i]);
        moved += v != lastNormalised[i] ? 1 : 0;
        proportion[i] = v;
    }

    // Nothing moved and the results are still where this pass would write them: they stand.
    if (moved == 0 && real == lastResults)
        return;

    // Skewed ranges bend their proportions side by side (RangeKernel::skew); a parameter's own
    // conversion costs a call: only for the values that moved.
    for (size_t j = 0; j < skewedTargets.size(); ++j)
        skewedIn[j] = proportion[skewedTargets[j]];

    RangeKernel::skew (skewedIn.data(), skews.data(), skewedOut.data(), skewedTargets.size());

    for (const auto i : parameterTargets)
        if (proportion[i] != lastNormalised[i])
            byParameter[i] = ranges[i].parameter->convertFrom0to1 (proportion[i]);

    std::copy (proportion.begin(), proportion.end(), lastNormalised.begin());

    for (size_t j = 0; j < skewedTargets.size(); ++j)
        proportion[skewedTargets[j]] = skewedOut[j];

    lastResults = real;
    RangeKernel::snap (start.data(), span.data(), end.data(), interval.data(), proportion.data(), real, n);

    // Switches and choices: their parameter's own conversion; integers: its arithmetic, inline.
    for (const auto i : parameterTargets)
        real[i] = byParameter[i];

    for (const auto i : wholeNumberTargets)
        real[i] = nearHalf (start[i], end[i], lastNormalised[i]) ? ranges[i].parameter->convertFrom0to1 (lastNormalised[i])
                                                                  : wholeNumberOf (start[i], end[i], lastNormalised[i]);
}
