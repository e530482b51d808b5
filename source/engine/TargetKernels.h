#pragma once

#include <cstddef>
#include <cstdint>

/** The per-sub-block arithmetic of a voice's modulation targets, many targets at once as SIMD
    lanes: their modulated values (base plus every routed source's amount times its value) and their
    linear ramps. Every lane computes exactly what the scalar form computes, in the same order. Free
    of JUCE, so it builds and is tested on any CPU on its own. The path is the one
    SimdSupport::activePath() names. Audio thread; allocation-free. */
namespace TargetKernels
{
/** out[t] = bases[t] + amounts[s0][t] * values[0] + amounts[s1][t] * values[1] + ..., added in
    that order, then kept within [0, 1] (NaN passes), for t in [0, numTargets). amounts[k] points
    at the k-th routed source's amounts, numRouted of them. */
void evaluate (const float* bases, const float* const* amounts, const float* values, int numRouted,
               float* out, std::size_t numTargets) noexcept;

/** Linear ramps side by side, each stepping as juce::SmoothedValue<float> (linear) does. The
    arrays hold count entries rounded up to a multiple of maxLanes; the entries past count must be
    inert (all 0). */
constexpr std::size_t maxLanes = 16;

struct Ramps
{
    float* current;
    float* target;
    float* step;
    std::int32_t* countdown;
    std::size_t count;
};

/** Every ramp whose target differs from newTargets[i] starts towards it over stepsToTarget
    samples (stepsToTarget > 0). Returns whether any ramp is running. */
bool setTargets (const Ramps& ramps, const float* newTargets, int stepsToTarget) noexcept;

/** Advances every ramp numSamples samples: those that arrive sit on their target. */
void skip (const Ramps& ramps, int numSamples) noexcept;
} // namespace TargetKernels
