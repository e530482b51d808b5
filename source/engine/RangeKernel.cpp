#include "engine/RangeKernel.h"
#include "engine/SimdSupport.h"

#include <cmath>

// Compiled once for every Highway target, and with -ffp-contract=off: every lane must round
// exactly as the scalar form does.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "engine/RangeKernel.cpp"
#include <hwy/foreach_target.h>
#include <hwy/highway.h>

HWY_BEFORE_NAMESPACE();
namespace RangeKernel::HWY_NAMESPACE
{
namespace hn = hwy::HWY_NAMESPACE;

/** Returns how many values it did: all of them, or none on Highway's one-lane fallback or where
    there are fewer than a vector's; the rest is left to the scalar form. */
std::size_t snapLanes (const float* start, const float* span, const float* end, const float* interval,
                       const float* proportion, float* real, std::size_t count)
{
#if HWY_TARGET == HWY_SCALAR
    (void) start; (void) span; (void) end; (void) interval; (void) proportion; (void) real; (void) count;
    return 0;
#else
    const hn::ScalableTag<float> d;
    const std::size_t N = hn::Lanes (d);
    const auto zero = hn::Zero (d), half = hn::Set (d, 0.5f);

    auto snapVector = [&] (std::size_t i) HWY_ATTR
    {
        const auto s = hn::LoadU (d, start + i), e = hn::LoadU (d, end + i), step = hn::LoadU (d, interval + i);
        const auto value = hn::Add (s, hn::Mul (hn::LoadU (d, span + i), hn::LoadU (d, proportion + i)));
        const auto steps = hn::Floor (hn::Add (hn::Div (hn::Sub (value, s), step), half));
        const auto snapped = hn::Add (s, hn::Mul (step, steps));
        const auto v = hn::IfThenElse (hn::Gt (step, zero), snapped, value);
        const auto atStart = hn::Or (hn::Le (v, s), hn::Le (e, s));
        const auto atEnd = hn::Ge (v, e);
        hn::StoreU (hn::IfThenElse (atStart, s, hn::IfThenElse (atEnd, e, v)), d, real + i);
    };

    std::size_t i = 0;

    for (; i + N <= count; i += N)
        snapVector (i);

    // The last few values as one more vector ending at count, overlapping the one before: each
    // value depends on its own inputs only, so those converted twice come out the same.
    if (i < count && count >= N)
    {
        snapVector (count - N);
        i = count;
    }

    return i;
#endif
}
} // namespace RangeKernel::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace RangeKernel
{
HWY_EXPORT (snapLanes);

void snapScalar (const float* start, const float* span, const float* end, const float* interval,
                 const float* proportion, float* real, std::size_t from, std::size_t count) noexcept
{
    for (std::size_t i = from; i < count; ++i)
    {
        auto value = start[i] + span[i] * proportion[i];

        if (interval[i] > 0.0f)
            value = start[i] + interval[i] * std::floor ((value - start[i]) / interval[i] + 0.5f);

        real[i] = (value <= start[i] || end[i] <= start[i]) ? start[i] : (value >= end[i] ? end[i] : value);
    }
}

void snap (const float* start, const float* span, const float* end, const float* interval,
           const float* proportion, float* real, std::size_t count) noexcept
{
    const std::size_t done = SimdSupport::useScalar() ? 0 : HWY_DYNAMIC_DISPATCH (snapLanes) (start, span, end, interval, proportion, real, count);
    snapScalar (start, span, end, interval, proportion, real, done, count);
}
} // namespace RangeKernel
#endif
