#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <cmath>

/** A low-frequency oscillator for modulation: sine, triangle, rising and falling saw, square and a
    sample-and-hold random that draws one new value per cycle. Control rate: the voice reads
    getCurrentValue() once per sub-block and then advances it with process(). Audio thread. */
class SimpleLFO
{
public:
    enum Wave { sine = 0, triangle, sawUp, sawDown, square, randomSteps };

    SimpleLFO() = default;

    /** The output at the current phase: in [-depth, depth] when bipolar, [0, depth] otherwise.
        Changes nothing. */
    float getCurrentValue() const noexcept
    {
        const float p = offsetPhase();
        float e = 0.0f;

        switch (wave)
        {
            case sine:     e = std::sin (juce::MathConstants<float>::twoPi * p); break;
            case triangle: e = p < 0.5f ? 4.0f * p - 1.0f : 3.0f - 4.0f * p; break;
            case sawUp:    e = 2.0f * p - 1.0f; break;
            case sawDown:  e = 1.0f - 2.0f * p; break;
            case square:   e = p < 0.5f ? 1.0f : -1.0f; break;
            case randomSteps: e = heldValue; break;
            default:       break;
        }

        if (! bipolar)
            e = (e + 1.0f) / 2.0f;

        return e * depth;
    }

    /** Advances the phase by numSamples samples; the random wave draws a new value each time its
        offset phase wraps. */
    void process (int numSamples) noexcept
    {
        const double increment = phaseIncrement();

        if (wave != randomSteps)
        {
            phase = advanced (phase, increment, numSamples);
            return;
        }

        for (int i = 0; i < numSamples; ++i)
        {
            phase += increment;
            if (phase >= 1.0)
                phase -= 1.0;

            const double p = offsetPhase();

            if (p < lastPhase)
                heldValue = 2.0f * randomGenerator.nextFloat() - 1.0f;

            lastPhase = p;
        }
    }

    int wave = sine;
    float frequency = 0.0f;
    float phaseOffset = 0.0f;
    float depth = 0.0f;
    bool bipolar = true;
    double phase = 0.0;
    double lastPhase = 1.0;
    double sampleRate = 0.0;
    float heldValue = 0.0f;
    juce::Random randomGenerator { 1 };

    /** The phase numSamples samples on: one step of numSamples increments, wrapped into [0, 1).
        Adding the increment sample by sample would round at every sample; this rounds once, so it
        stays at least as close to the exact phase (within 1e-9 of a cycle after an hour) at a
        fraction of the cost of a loop every voice runs four times per sub-block. */
    static double advanced (double phase, double increment, int numSamples) noexcept
    {
        const double p = phase + (double) numSamples * increment;
        return p - std::floor (p);
    }

private:
    double phaseIncrement() const noexcept
    {
        return frequency > 0.001f && sampleRate > 0.0 ? (double) frequency / sampleRate : 0.0;
    }

    float offsetPhase() const noexcept
    {
        const double x = phaseOffset == 0.0f ? phase : std::fmod (phase + (double) phaseOffset, 1.0);
        auto p = (float) x;

        // Bounded: x is finite and within one cycle of [0, 1) here.
        while (p >= 1.0f) p -= 1.0f;
        while (p < 0.0f)  p += 1.0f;
        return p;
    }

    JUCE_LEAK_DETECTOR (SimpleLFO)
};
