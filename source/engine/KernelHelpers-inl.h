// Small per-target helpers the SIMD kernels share. Included once per Highway target after
// <hwy/highway.h>, so it has Highway's per-target include guard rather than #pragma once.
#if defined(OSTREL_KERNEL_HELPERS_INL_H) == defined(HWY_TARGET_TOGGLE)
#ifdef OSTREL_KERNEL_HELPERS_INL_H
#undef OSTREL_KERNEL_HELPERS_INL_H
#else
#define OSTREL_KERNEL_HELPERS_INL_H
#endif

#include <hwy/highway.h>

#include <cstdint>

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

#if HWY_TARGET != HWY_SCALAR
/** The byte offsets of 64-bit entries at[k] (at[k] >= 0), stored to `where` so that each lane's
    offset is read back from memory on its own: a 32-bit load is an address as it stands, where
    extracting the indices from the register costs a shift and a sign extension each, on the ports
    the loaded data is shuffled on. */
template <class D>
HWY_INLINE const volatile std::uint32_t* byteOffsetsOf (D, hn::Vec<hn::RebindToSigned<D>> at, std::uint32_t* where) noexcept
{
    const hn::RebindToUnsigned<D> du;
    const auto offsets = hn::ShiftLeft<3> (hn::BitCast (du, at));

    if constexpr (hn::MaxLanes (D()) > 8)
    {
        // Stored as 256-bit halves: a 32-bit load from a 512-bit store is not forwarded on some
        // Intel cores, and each offset's load would wait for the store to reach the cache.
        const hn::Half<decltype (du)> dh;
        hn::Store (hn::LowerHalf (dh, offsets), dh, where);
        hn::Store (hn::UpperHalf (dh, offsets), dh, where + hn::MaxLanes (dh));
    }
    else
    {
        hn::Store (offsets, du, where);
    }

    return where;
}

/** Pair at[k] of a table of (value, slope) pairs for each of four lanes (at[k] >= 0), split into
    the values and the slopes, lanes in order: four 64-bit loads, where an emulated gather would
    load eight floats one by one. */
template <class D>
HWY_INLINE void loadPairs (D d, const float* pairs, hn::Vec<hn::RebindToSigned<D>> at,
                           hn::Vec<D>& value, hn::Vec<D>& slope) noexcept
{
    static_assert (hn::MaxLanes (D()) == 4, "four lanes");
    const hn::Half<D> dh;
    HWY_ALIGN std::uint32_t where[4];
    const auto* offsets = byteOffsetsOf (d, at, where);
    const auto* bytes = reinterpret_cast<const char*> (pairs);
    auto pair = [&] (int k) HWY_ATTR { return hn::LoadU (dh, reinterpret_cast<const float*> (bytes + offsets[k])); };
    const auto low = hn::Combine (d, pair (1), pair (0));
    const auto high = hn::Combine (d, pair (3), pair (2));
    value = hn::ConcatEven (d, high, low);
    slope = hn::ConcatOdd (d, high, low);
}

/** The values and slopes of each lane's two entries from four vectors that hold, in each 128-bit
    block, one lane's entries (value, slope, next value, next slope): vector k holds lanes k,
    k + 4, ... in its blocks. Lanes come out in order, 4j to 4j + 3 from block j: the same steps at
    every vector width. */
template <class D>
HWY_INLINE void transposeEntries (D d, hn::Vec<D> a, hn::Vec<D> b, hn::Vec<D> c, hn::Vec<D> e,
                                  hn::Vec<D>& y0, hn::Vec<D>& m0, hn::Vec<D>& y1, hn::Vec<D>& m1) noexcept
{
    const hn::Repartition<std::uint64_t, D> d64;
    const auto lowAB = hn::BitCast (d64, hn::InterleaveLower (d, a, b)), lowCE = hn::BitCast (d64, hn::InterleaveLower (d, c, e));   // y0 y0 m0 m0
    const auto highAB = hn::BitCast (d64, hn::InterleaveUpper (d, a, b)), highCE = hn::BitCast (d64, hn::InterleaveUpper (d, c, e)); // y1 y1 m1 m1
    y0 = hn::BitCast (d, hn::InterleaveLower (d64, lowAB, lowCE));
    m0 = hn::BitCast (d, hn::InterleaveUpper (d64, lowAB, lowCE));
    y1 = hn::BitCast (d, hn::InterleaveLower (d64, highAB, highCE));
    m1 = hn::BitCast (d, hn::InterleaveUpper (d64, highAB, highCE));
}

/** Entries at[k] and at[k] + 1 of a table of (value, slope) entries for each of four lanes
    (at[k] >= 0), as the values and slopes of both, lanes in order: one 128-bit load per lane and a
    transpose, where an emulated gather would load sixteen floats one by one. */
template <class D>
HWY_INLINE void loadEntryPairs (D d, const float* entries, hn::Vec<hn::RebindToSigned<D>> at,
                                hn::Vec<D>& y0, hn::Vec<D>& m0, hn::Vec<D>& y1, hn::Vec<D>& m1) noexcept
{
    static_assert (hn::MaxLanes (D()) == 4, "four lanes");
    HWY_ALIGN std::uint32_t where[4];
    const auto* offsets = byteOffsetsOf (d, at, where);
    const auto* bytes = reinterpret_cast<const char*> (entries);
    auto lane = [&] (int k) HWY_ATTR { return hn::LoadU (d, reinterpret_cast<const float*> (bytes + offsets[k])); };
    transposeEntries (d, lane (0), lane (1), lane (2), lane (3), y0, m0, y1, m1);
}
#endif
} // namespace KernelHelpers::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#endif
