// Small per-target helpers the SIMD kernels share. Included once per Highway target after
// <hwy/highway.h>, so it has Highway's per-target include guard rather than #pragma once.
#if defined(OSTREL_KERNEL_HELPERS_INL_H) == defined(HWY_TARGET_TOGGLE)
#ifdef OSTREL_KERNEL_HELPERS_INL_H
#undef OSTREL_KERNEL_HELPERS_INL_H
#else
#define OSTREL_KERNEL_HELPERS_INL_H
#endif

#include <hwy/highway.h>

HWY_BEFORE_NAMESPACE();
namespace KernelHelpers::HWY_NAMESPACE
{
namespace hn = hwy::HWY_NAMESPACE;

/** Truncation towards zero of values known to fit an int32 (table positions and indices): the
    conversion instruction alone. Highway's ConvertTo also mends values out of range, which costs
    four more instructions per vector on x86 in the kernels' innermost loops; in range both agree. */
template <class D>
HWY_INLINE hn::Vec<hn::RebindToSigned<D>> truncateInRange (D d, hn::Vec<D> v) noexcept
{
    const hn::RebindToSigned<D> di;
    (void) d;
#if HWY_ARCH_X86 && HWY_TARGET != HWY_SCALAR && HWY_TARGET != HWY_EMU128
    constexpr size_t bytes = hn::MaxLanes (D()) * sizeof (float);

    if constexpr (bytes <= 16)
        return hn::Vec<decltype (di)> { _mm_cvttps_epi32 (v.raw) };
 #if HWY_TARGET <= HWY_AVX2
    else if constexpr (bytes == 32)
        return hn::Vec<decltype (di)> { _mm256_cvttps_epi32 (v.raw) };
 #endif
 #if HWY_TARGET <= HWY_AVX3
    else if constexpr (bytes == 64)
        return hn::Vec<decltype (di)> { _mm512_cvttps_epi32 (v.raw) };
 #endif
    else
#endif
        return hn::ConvertTo (di, v);
}
} // namespace KernelHelpers::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#endif
