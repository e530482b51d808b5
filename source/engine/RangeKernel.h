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
} // namespace RangeKernel
