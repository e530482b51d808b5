#include "engine/TargetKernels.h"
#include "engine/SimdSupport.h"

// Compiled once for every Highway target, and with -ffp-contract=off: every lane must round
// exactly as the scalar form does.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "engine/TargetKernels.cpp"
#include <hwy/foreach_target.h>
#include <hwy/highway.h>

HWY_BEFORE_NAMESPACE();
namespace TargetKernels::HWY_NAMESPACE
{
namespace hn = hwy::HWY_NAMESPACE;

/** Returns how many targets it did: all of them, or none on Highway's one-lane fallback or where
    there are fewer than a vector's; the rest is left to the scalar form. */
std::size_t evaluateLanes (const float* bases, const float* const* amounts, const float* values, int numRouted,
                           float* out, std::size_t numTargets)
{
#if HWY_TARGET == HWY_SCALAR
    (void) bases; (void) amounts; (void) values; (void) numRouted; (void) out; (void) numTargets;
    return 0;
#else
    const hn::ScalableTag<float> d;
    const std::size_t N = hn::Lanes (d);

    if (numTargets < N)
        return 0;

    const auto zero = hn::Zero (d), one = hn::Set (d, 1.0f);

    // Each vector reads only inputs, so the last one may overlap the one before it.
    for (std::size_t i = 0;; i += N)
    {
        const std::size_t at = i + N <= numTargets ? i : numTargets - N;
        auto v = hn::LoadU (d, bases + at);

        for (int s = 0; s < numRouted; ++s)
            v = hn::Add (v, hn::Mul (hn::LoadU (d, amounts[s] + at), hn::Set (d, values[s])));

        v = hn::IfThenElse (hn::Lt (v, zero), zero, hn::IfThenElse (hn::Lt (one, v), one, v));
        hn::StoreU (v, d, out + at);

        if (at + N >= numTargets)
            return numTargets;
    }
#endif
}

/** Return false on Highway's one-lane fallback: the scalar form serves there. */
bool setTargetsLanes (const Ramps& r, const float* newTargets, int stepsToTarget, bool& running)
{
#if HWY_TARGET == HWY_SCALAR
    (void) r; (void) newTargets; (void) stepsToTarget; (void) running;
    return false;
#else
    const hn::CappedTag<float, maxLanes> d;
    const hn::RebindToSigned<decltype (d)> di;
    const std::size_t N = hn::Lanes (d);
    if (r.count < N)
        return false;

    const auto steps = hn::Set (d, (float) stepsToTarget);
    auto any = hn::Zero (di);

    // newTargets holds count values: the last vector ends at count, overlapping the one before it.
    // Those lanes are set twice, the second time unchanged: their targets already are the new ones.
    for (std::size_t start = 0; start < r.count; start += N)
    {
        const std::size_t i = start + N <= r.count ? start : r.count - N;
        const auto wanted = hn::LoadU (d, newTargets + i);
        const auto target = hn::LoadU (d, r.target + i);
        // Not equal, NaN included (x86's wide "not equal" compares are ordered: not for NaN).
        const auto changed = hn::Not (hn::Eq (wanted, target));
        const auto newStep = hn::Div (hn::Sub (wanted, hn::LoadU (d, r.current + i)), steps);
        hn::StoreU (hn::IfThenElse (changed, newStep, hn::LoadU (d, r.step + i)), d, r.step + i);
        const auto countdown = hn::IfThenElse (hn::RebindMask (di, changed), hn::Set (di, stepsToTarget), hn::LoadU (di, r.countdown + i));
        hn::StoreU (countdown, di, r.countdown + i);
        hn::StoreU (hn::IfThenElse (changed, wanted, target), d, r.target + i);
        any = hn::Or (any, countdown);
    }

    running = ! hn::AllTrue (di, hn::Eq (any, hn::Zero (di)));
    return true;
#endif
}

bool skipLanes (const Ramps& r, int numSamples)
{
#if HWY_TARGET == HWY_SCALAR
    (void) r; (void) numSamples;
    return false;
#else
    const hn::CappedTag<float, maxLanes> d;
    const hn::RebindToSigned<decltype (d)> di;
    const std::size_t N = hn::Lanes (d);
    const auto samples = hn::Set (d, (float) numSamples);
    const auto n = hn::Set (di, numSamples);

    // The arrays are padded to whole vectors with inert ramps, which stay as they are.
    for (std::size_t i = 0; i < r.count; i += N)
    {
        const auto countdown = hn::LoadU (di, r.countdown + i);
        const auto arrives = hn::Not (hn::Gt (countdown, n));   // numSamples >= countdown
        const auto moved = hn::Add (hn::LoadU (d, r.current + i), hn::Mul (hn::LoadU (d, r.step + i), samples));
        hn::StoreU (hn::IfThenElse (hn::RebindMask (d, arrives), hn::LoadU (d, r.target + i), moved), d, r.current + i);
        hn::StoreU (hn::IfThenZeroElse (arrives, hn::Sub (countdown, n)), di, r.countdown + i);
    }

    return true;
#endif
}
} // namespace TargetKernels::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace TargetKernels
{
HWY_EXPORT (evaluateLanes);
HWY_EXPORT (setTargetsLanes);
HWY_EXPORT (skipLanes);

void evaluate (const float* bases, const float* const* amounts, const float* values, int numRouted,
               float* out, std::size_t numTargets) noexcept
{
    std::size_t t = SimdSupport::useScalar() ? 0
                                             : HWY_DYNAMIC_DISPATCH (evaluateLanes) (bases, amounts, values, numRouted, out, numTargets);

    for (; t < numTargets; ++t)
    {
        float v = bases[t];

        for (int s = 0; s < numRouted; ++s)
            v += amounts[s][t] * values[s];

        out[t] = v < 0.0f ? 0.0f : (1.0f < v ? 1.0f : v);
    }
}

bool setTargets (const Ramps& r, const float* newTargets, int stepsToTarget) noexcept
{
    bool running = false;

    if (! SimdSupport::useScalar() && HWY_DYNAMIC_DISPATCH (setTargetsLanes) (r, newTargets, stepsToTarget, running))
        return running;

    const auto steps = (float) stepsToTarget;
    std::int32_t any = 0;

    for (std::size_t i = 0; i < r.count; ++i)
    {
        const bool changed = newTargets[i] != r.target[i];
        const float newStep = (newTargets[i] - r.current[i]) / steps;
        r.step[i] = changed ? newStep : r.step[i];
        r.countdown[i] = changed ? stepsToTarget : r.countdown[i];
        r.target[i] = changed ? newTargets[i] : r.target[i];
        any |= r.countdown[i];
    }

    return any != 0;
}

void skip (const Ramps& r, int numSamples) noexcept
{
    if (! SimdSupport::useScalar() && HWY_DYNAMIC_DISPATCH (skipLanes) (r, numSamples))
        return;

    const auto samples = (float) numSamples;

    for (std::size_t i = 0; i < r.count; ++i)
    {
        const bool arrives = numSamples >= r.countdown[i];
        r.current[i] = arrives ? r.target[i] : r.current[i] + r.step[i] * samples;
        r.countdown[i] = arrives ? 0 : r.countdown[i] - numSamples;
    }
}
} // namespace TargetKernels
#endif
