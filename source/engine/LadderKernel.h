#pragma once

/** The inner loop of the voice's ladder low-pass for many channels at once, as SIMD lanes: the
    filters of several voices side by side keep the CPU busy where one filter's long chain of
    dependent operations would leave it waiting.

    Every lane computes exactly what the scalar form computes for one channel (processScalar, the
    same arithmetic as the voice's own per-channel loop): the table's tanh of the driven input and of
    the driven last stage, the resonance feedback, four one-pole stages and the output mix with its
    zero weights. Free of JUCE, so it builds and is tested on any CPU on its own. The path is the
    one SimdSupport::activePath() names. Audio thread; allocation-free. */
#include <cstdint>

namespace LadderKernel
{
constexpr int maxSamples = 64;
constexpr int maxLanes = 32;
/** Lanes are filtered in multiples of this; lanes past the used ones must hold inert values
    (gain 0, drive 1, state, input and coefficients 0). */
constexpr int laneGranule = 8;
constexpr int tableSize = 129;
constexpr float comp = 0.5f;
constexpr float outputGain = 1.2f;

/** A linear ramp that steps exactly as juce::SmoothedValue<float> (linear) does: the filter's
    cutoff coefficient and resonance glide along these. */
struct Ramp
{
    float current = 0.0f, target = 0.0f, step = 0.0f;
    int countdown = 0, stepsToTarget = 0;

    void setCurrentAndTargetValue (float value) noexcept  { current = target = value; countdown = 0; }

    void setTargetValue (float value) noexcept
    {
        if (value == target)
            return;

        if (stepsToTarget <= 0)
        {
            setCurrentAndTargetValue (value);
            return;
        }

        target = value;
        countdown = stepsToTarget;
        step = (target - current) / (float) countdown;
    }

    float getNextValue() noexcept
    {
        if (countdown <= 0)
            return target;

        --countdown;
        current = countdown > 0 ? current + step : target;
        return current;
    }
};

/** The ramps of every lane, side by side: the kernel steps them a sample at a time. */
struct alignas (64) Ramps
{
    float current[maxLanes], target[maxLanes], step[maxLanes];
    std::int32_t countdown[maxLanes];

    void load (int lane, const Ramp& r) noexcept
    {
        current[lane] = r.current; target[lane] = r.target; step[lane] = r.step; countdown[lane] = r.countdown;
    }

    void store (int lane, Ramp& r) const noexcept
    {
        r.current = current[lane]; r.target = target[lane]; r.step = step[lane]; r.countdown = countdown[lane];
    }
};

struct alignas (64) Block
{
    float drive[maxLanes], drive2[maxLanes], gain[maxLanes], gain2[maxLanes];
    float state[5][maxLanes];
    Ramps a1, resonance;   // advanced by the samples filtered
    float io[maxSamples][maxLanes];   // input, replaced by the output
};

/** The tanh table: 128 points over [-5, 5] and a guard point. */
struct Saturation
{
    const float* values = nullptr;
    float scaler = 127.0f / 10.0f;
    float offset = 5.0f * (127.0f / 10.0f);
    const float* pairs = nullptr;   // the same table as (value, next - value) pairs: makePairs
};

/** Fills pairs (2 * (tableSize - 1) floats) with each table value and its difference to the next,
    the difference the interpolation would compute: four-lane paths read both with one load. */
inline void makePairs (const float* values, float* pairs) noexcept
{
    for (int i = 0; i + 1 < tableSize; ++i)
    {
        pairs[2 * i] = values[i];
        pairs[2 * i + 1] = values[i + 1] - values[i];
    }
}

/** Filters lanes [0, numLanes) of the block for numSamples samples (at most maxSamples), updating
    their state. */
void process (Block& block, const Saturation& table, int numLanes, int numSamples) noexcept;

/** One lane of one sample, the computation every path equals. */
float processScalar (float input, float state[5], float drive, float drive2, float gain, float gain2,
                     float a1, float scaledResonance, const Saturation& table) noexcept;
} // namespace LadderKernel
