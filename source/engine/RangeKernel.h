#pragma once

#include <cstddef>

/** The last step of turning modulation targets' normalised values into real ones, many at once as
    SIMD lanes: start + span * proportion, snapped to the interval's grid (none for 0) and kept
    within [start, end], the arithmetic of a parameter range's conversion after its skew and of its
    snapping to legal values. Every lane computes exactly what the scalar form does. Free of JUCE, so
    it builds and is tested on any CPU on its own. The path is the one SimdSupport::activePath()
    names. Any thread; allocation-free. */
namespace RangeKernel
{
/** real[i] for i in [0, count). */
void snap (const float* start, const float* span, const float* end, const float* interval,
           const float* proportion, float* real, std::size_t count) noexcept;

/** The same for i in [from, count), one value at a time: the computation every path equals. */
void snapScalar (const float* start, const float* span, const float* end, const float* interval,
                 const float* proportion, float* real, std::size_t from, std::size_t count) noexcept;

/** out[i] = proportion[i]^(1 / skew[i]) for proportions in [0, 1] and positive skews: a skewed
    range's curve, e^(ln p / skew), in float arithmetic within 3 + 2 |ln out| ulp of the exact
    power (the float rounding of ln p / skew alone moves a power by |ln out| ulp;
    std::exp (std::log (p) / skew) does the same). 0 stays 0, a proportion that is not a number
    gives 0 (where std::log would pass it on into the engine), a subnormal proportion counts as the
    smallest normal one, and powers below about 2^-126 are 0 or subnormal. The same on every
    path. */
void skew (const float* proportion, const float* skew, float* out, std::size_t count) noexcept;

/** One value of skew: the computation every path equals. */
float skewScalar (float proportion, float skew) noexcept;
} // namespace RangeKernel
