#include "engine/RangeKernel.h"
#include "engine/SimdSupport.h"

#include <cmath>
#include <cstdint>
#include <cstring>

// Compiled once for every Highway target, and with -ffp-contract=off: every lane must round
// exactly as the scalar form does.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "engine/RangeKernel.cpp"
#include <hwy/foreach_target.h>
#include <hwy/highway.h>


#ifndef OSTREL_RANGE_KERNEL_SHARED
#define OSTREL_RANGE_KERNEL_SHARED
namespace RangeKernel::shared
{
// proportion^(1 / skew) = e^(ln(p) / skew), both in float:
// - ln p = k ln2 + ln m, with p = m 2^k and m within [sqrt(1/2), sqrt(2)); ln m = 2 atanh(t) with
//   t = (m - 1) / (m + 1), |t| <= 0.172, as 2t (1 + t^2/3 + t^4/5 + t^6/7 + t^8/9);
// - e^y = 2^n e^r, n the nearest whole number to y / ln2 and r = y - n ln2 (ln2 in two parts, so
//   n ln2 loses nothing), |r| <= 0.347, as a degree-7 Taylor polynomial.
// ln2 split: the high part has few enough bits that its products with n and k are exact.
constexpr float ln2High = 0.693359375f, ln2Low = -2.12194440e-4f;
constexpr float invLn2 = 1.44269504088896341f;
constexpr float sqrtHalf = 0.70710678118654752f;
constexpr float roundingMagic = 12582912.0f;   // 1.5 * 2^23: adding it rounds to whole numbers
constexpr float smallestNormal = 1.17549435e-38f;
// Below 2^-126 a power is no longer a normal float: it is flushed to 0 (far below any step).
constexpr float lowestExponent = -126.0f;
constexpr float t3 = 1.0f / 3.0f, t5 = 1.0f / 5.0f, t7 = 1.0f / 7.0f, t9 = 1.0f / 9.0f;
constexpr float e2 = 1.0f / 2.0f, e3 = 1.0f / 6.0f, e4 = 1.0f / 24.0f, e5 = 1.0f / 120.0f,
                e6 = 1.0f / 720.0f, e7 = 1.0f / 5040.0f;
} // namespace RangeKernel::shared
#endif

HWY_BEFORE_NAMESPACE();
namespace RangeKernel::HWY_NAMESPACE
{
namespace hn = hwy::HWY_NAMESPACE;
using namespace RangeKernel::shared;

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

/** skewScalar for a vector of proportions, operation for operation. */
template <class D>
HWY_INLINE hn::Vec<D> skewVector (D d, hn::Vec<D> p, hn::Vec<D> skew) noexcept
{
    const hn::RebindToSigned<D> di;
    using V = hn::Vec<D>;
    const V one = hn::Set (d, 1.0f);
    const V q = hn::IfThenElse (hn::Gt (p, hn::Set (d, smallestNormal)), p, hn::Set (d, smallestNormal));

    // q = m 2^k, m in [1, 2), moved to [sqrt(1/2), sqrt(2)).
    const auto bits = hn::BitCast (di, q);
    V k = hn::ConvertTo (d, hn::Sub (hn::ShiftRight<23> (bits), hn::Set (di, 127)));
    V m = hn::BitCast (d, hn::Or (hn::And (bits, hn::Set (di, 0x7fffff)), hn::Set (di, 0x3f800000)));
    const auto high = hn::Gt (hn::Mul (m, hn::Set (d, sqrtHalf)), hn::Set (d, 1.0f));
    m = hn::IfThenElse (high, hn::Mul (m, hn::Set (d, 0.5f)), m);
    k = hn::IfThenElse (high, hn::Add (k, one), k);

    const V t = hn::Div (hn::Sub (m, one), hn::Add (m, one));
    const V t2 = hn::Mul (t, t), t4 = hn::Mul (t2, t2);
    const V series = hn::Add (hn::Add (one, hn::Mul (hn::Set (d, t3), t2)),
                              hn::Mul (hn::Add (hn::Add (hn::Set (d, t5), hn::Mul (hn::Set (d, t7), t2)), hn::Mul (hn::Set (d, t9), t4)), t4));
    const V lnM = hn::Mul (hn::Add (t, t), series);
    const V lnP = hn::Add (hn::Mul (k, hn::Set (d, ln2High)), hn::Add (hn::Mul (k, hn::Set (d, ln2Low)), lnM));
    const V y = hn::Div (lnP, skew);

    const V magic = hn::Set (d, roundingMagic);
    V n = hn::Sub (hn::Add (hn::Mul (y, hn::Set (d, invLn2)), magic), magic);
    n = hn::IfThenElse (hn::Gt (n, hn::Set (d, lowestExponent - 1.0f)), n, hn::Set (d, lowestExponent - 1.0f));
    const V r = hn::Sub (hn::Sub (y, hn::Mul (n, hn::Set (d, ln2High))), hn::Mul (n, hn::Set (d, ln2Low)));
    const V r2 = hn::Mul (r, r), r4 = hn::Mul (r2, r2);
    auto pair = [&] (float a, float b) HWY_ATTR { return hn::Add (hn::Set (d, a), hn::Mul (hn::Set (d, b), r)); };
    const V tail = hn::Add (hn::Add (pair (1.0f, e2), hn::Mul (pair (e3, e4), r2)), hn::Mul (hn::Add (pair (e5, e6), hn::Mul (hn::Set (d, e7), r2)), r4));
    const V expR = hn::Add (one, hn::Mul (tail, r));

    // 2^n from its bits; a power below the normal floats, and that of a proportion of 0 or of one
    // that is not a number, is 0.
    const auto whole = hn::Sub (hn::BitCast (di, hn::Add (n, magic)), hn::BitCast (di, magic));
    const V scale = hn::BitCast (d, hn::ShiftLeft<23> (hn::Add (whole, hn::Set (di, 127))));
    const auto flushed = hn::Or (hn::Lt (n, hn::Set (d, lowestExponent)), hn::Not (hn::Gt (p, hn::Zero (d))));
    return hn::IfThenZeroElse (flushed, hn::Mul (expR, scale));
}

/** skew, a vector at a time; returns how many it did (as snapLanes). */
std::size_t skewLanes (const float* proportion, const float* skew, float* out, std::size_t count)
{
#if HWY_TARGET == HWY_SCALAR
    (void) proportion; (void) skew; (void) out; (void) count;
    return 0;
#else
    const hn::ScalableTag<float> d;
    const std::size_t N = hn::Lanes (d);
    std::size_t i = 0;

    for (; i + N <= count; i += N)
        hn::StoreU (skewVector (d, hn::LoadU (d, proportion + i), hn::LoadU (d, skew + i)), d, out + i);

    if (i < count && count >= N)
    {
        i = count - N;
        hn::StoreU (skewVector (d, hn::LoadU (d, proportion + i), hn::LoadU (d, skew + i)), d, out + i);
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
HWY_EXPORT (skewLanes);

float skewScalar (float p, float skew) noexcept
{
    using namespace shared;
    const float q = p > smallestNormal ? p : smallestNormal;

    std::int32_t bits;
    std::memcpy (&bits, &q, sizeof (bits));
    float k = (float) ((bits >> 23) - 127);
    const std::int32_t mantissaBits = (bits & 0x7fffff) | 0x3f800000;
    float m;
    std::memcpy (&m, &mantissaBits, sizeof (m));
    const bool high = m * sqrtHalf > 1.0f;
    m = high ? m * 0.5f : m;
    k = high ? k + 1.0f : k;

    const float t = (m - 1.0f) / (m + 1.0f);
    const float t2 = t * t, t4 = t2 * t2;
    const float series = (1.0f + t3 * t2) + ((t5 + t7 * t2) + t9 * t4) * t4;
    const float lnM = (t + t) * series;
    const float lnP = k * ln2High + (k * ln2Low + lnM);
    const float y = lnP / skew;

    float n = (y * invLn2 + roundingMagic) - roundingMagic;
    n = n > lowestExponent - 1.0f ? n : lowestExponent - 1.0f;
    const float r = (y - n * ln2High) - n * ln2Low;
    const float r2 = r * r, r4 = r2 * r2;
    auto pair = [r] (float a, float b) { return a + b * r; };
    const float tail = (pair (1.0f, e2) + pair (e3, e4) * r2) + (pair (e5, e6) + e7 * r2) * r4;
    const float expR = 1.0f + tail * r;

    if (n < lowestExponent || ! (p > 0.0f))
        return 0.0f;

    const std::int32_t scaleBits = ((std::int32_t) n + 127) << 23;
    float scale;
    std::memcpy (&scale, &scaleBits, sizeof (scale));
    return expR * scale;
}

void skew (const float* proportion, const float* skew, float* out, std::size_t count) noexcept
{
    std::size_t i = SimdSupport::useScalar() ? 0 : HWY_DYNAMIC_DISPATCH (skewLanes) (proportion, skew, out, count);

    for (; i < count; ++i)
        out[i] = skewScalar (proportion[i], skew[i]);
}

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
