#include "engine/OscillatorKernels.h"
#include "engine/SimdSupport.h"

#include <cmath>
#include <cstring>
#include <iterator>

// Compiled once for every Highway target (foreach_target re-includes this file), and with
// -ffp-contract=off: a fused multiply-add would round differently from the scalar read, and every
// lane must compute exactly what one oscillator computes on its own.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "engine/OscillatorKernels.cpp"
#include <hwy/foreach_target.h>
#include <hwy/highway.h>
#include "engine/KernelHelpers-inl.h"

#ifndef OSTREL_OSCILLATOR_KERNELS_SHARED
#define OSTREL_OSCILLATOR_KERNELS_SHARED
namespace OscillatorKernels::shared
{
constexpr int maxSamplesPerCall = 64;

// 2^(s / 12) for s semitones, in float: 2^n * 2^(r / 12) with n the nearest whole octave and
// r = s - 12 n (exact: no bits are lost) within about six semitones either side, where a degree-7
// Taylor polynomial of e^(r ln2 / 12) is within 0.1 ulp. Its terms after the leading 1 are summed
// in Estrin's order (pairs, then pairs of pairs: a short chain of dependent operations) and the 1
// is added last, which keeps the whole power within 1 ulp of the exact one. The scalar and the
// vector form do the same operations in the same order.
constexpr double perSemitone = 0.69314718055994530942 / 12.0;   // ln 2 / 12

constexpr float taylorTerm (int k)
{
    double term = 1.0;

    for (int i = 1; i <= k; ++i)
        term *= perSemitone / i;

    return (float) term;
}

constexpr float c[] = { taylorTerm (0), taylorTerm (1), taylorTerm (2), taylorTerm (3),
                        taylorTerm (4), taylorTerm (5), taylorTerm (6), taylorTerm (7) };
// Octaves per semitone, multiplied rather than divided; it only picks the nearest octave, which
// may be one off at a tie without harm (r is exact either way).
constexpr float twelfth = (float) (1.0 / 12.0);
// Notes kept where the octave count stays small (far beyond any playable pitch either way), and
// octaves kept where 440 * 2^n is a normal float, so it can be built from its bits.
constexpr float farthestSemitones = 2000.0f;
constexpr float lowestOctave = -134.0f, highestOctave = 119.0f;
// Adding 1.5 * 2^23 leaves no bits for a fraction: the sum is the nearest whole number (ties to
// even), held in its low bits.
constexpr float roundingMagic = 12582912.0f;
// 440 = 1.71875 * 2^8: its mantissa bits, and the exponent bias plus 8.
constexpr std::int32_t mantissaOf440 = 0x5C0000, exponentOf440 = 127 + 8;

/** True when every lane reads the same band. */
inline bool inOneBand (const Lanes& lanes, int numGroups) noexcept
{
    for (int lane = 1; lane < numGroups * lanesPerGroup; ++lane)
        if (lanes.tableOffset[lane] != lanes.tableOffset[0])
            return false;

    return true;
}

/** True when only lanes 0 and 1 of each channel of one group can sound or move: a slot without
    unison, or with two voices. Such slots are read four lanes at a time. */
inline bool usesFourLanes (const Lanes& lanes, int numGroups) noexcept
{
    if (numGroups != 1)
        return false;

    for (int lane : { 2, 3, 6, 7 })
        if (lanes.gain[lane] != 0.0f || lanes.step[lane] != 0)
            return false;

    return true;
}
} // namespace OscillatorKernels::shared
#endif

HWY_BEFORE_NAMESPACE();
namespace OscillatorKernels::HWY_NAMESPACE
{
namespace hn = hwy::HWY_NAMESPACE;
using namespace OscillatorKernels::shared;

#if HWY_TARGET != HWY_SCALAR
/** Each lane's entries at and at + 1 (value and slope of each), lanes in order. Four-lane vectors
    (SSSE3, SSE4, NEON) load each lane's two entries at once (KernelHelpers::loadEntryPairs), and so
    do x86's eight- and sixteen-lane vectors; other wide vectors gather the entries as 64-bit words,
    then split values from slopes. */
template <class D>
HWY_INLINE void readEntries (D d, const float* entries, hn::Vec<hn::RebindToSigned<D>> at,
                             hn::Vec<D>& y0, hn::Vec<D>& m0, hn::Vec<D>& y1, hn::Vec<D>& m1) noexcept
{
    if constexpr (hn::MaxLanes (D()) == 4)
    {
        KernelHelpers::HWY_NAMESPACE::loadEntryPairs (d, entries, at, y0, m0, y1, m1);
        return;
    }

#if HWY_TARGET == HWY_AVX3 || HWY_TARGET == HWY_AVX3_DL || HWY_TARGET == HWY_AVX2
    if constexpr (hn::MaxLanes (D()) == 16 || hn::MaxLanes (D()) == 8)
    {
        // One 128-bit load per lane (both entries), then a transpose: cheaper than four gathers of
        // 64-bit words. Vector k holds lanes k, k + 4, ... in its 128-bit blocks; transposing each
        // block across the four vectors puts lanes 4j to 4j + 3 in block j, in order.
        constexpr int n = (int) hn::MaxLanes (D());
        HWY_ALIGN std::uint32_t where[n];
        const auto* offsets = KernelHelpers::HWY_NAMESPACE::byteOffsetsOf (d, at, where);
        const auto* bytes = reinterpret_cast<const char*> (entries);
        auto lane = [&] (int k) HWY_ATTR { return _mm_loadu_ps (reinterpret_cast<const float*> (bytes + offsets[k])); };

        hn::Vec<D> z[4];

        if constexpr (n == 8)
        {
            for (int k = 0; k < 4; ++k)
                z[k] = hn::Vec<D> { _mm256_insertf128_ps (_mm256_castps128_ps256 (lane (k)), lane (k + 4), 1) };
        }
  #if HWY_TARGET != HWY_AVX2
        else
        {
            for (int k = 0; k < 4; ++k)
            {
                auto block = _mm512_castps128_ps512 (lane (k));
                block = _mm512_insertf32x4 (block, lane (k + 4), 1);
                block = _mm512_insertf32x4 (block, lane (k + 8), 2);
                z[k] = hn::Vec<D> { _mm512_insertf32x4 (block, lane (k + 12), 3) };
            }
        }
  #endif
        KernelHelpers::HWY_NAMESPACE::transposeEntries (d, z[0], z[1], z[2], z[3], y0, m0, y1, m1);
        return;
    }
#endif

    const hn::Repartition<std::uint64_t, D> du;
    const hn::Repartition<std::int64_t, D> di64;
    const hn::Half<hn::RebindToSigned<D>> dih;
    const auto* words = reinterpret_cast<const std::uint64_t*> (entries);
    hn::Vec<decltype (du)> low, high, lowNext, highNext;

    {
        const auto lowerAt = hn::PromoteTo (di64, hn::LowerHalf (dih, at));
        const auto upperAt = hn::PromoteTo (di64, hn::UpperHalf (dih, at));
        low = hn::GatherIndex (du, words, lowerAt);
        high = hn::GatherIndex (du, words, upperAt);
        lowNext = hn::GatherIndex (du, words + 1, lowerAt);
        highNext = hn::GatherIndex (du, words + 1, upperAt);
    }

    y0 = hn::ConcatEven (d, hn::BitCast (d, high), hn::BitCast (d, low));
    m0 = hn::ConcatOdd (d, hn::BitCast (d, high), hn::BitCast (d, low));
    y1 = hn::ConcatEven (d, hn::BitCast (d, highNext), hn::BitCast (d, lowNext));
    m1 = hn::ConcatOdd (d, hn::BitCast (d, highNext), hn::BitCast (d, lowNext));
}

/** One sample of a vector of lanes: each lane's cubic read times its gain (readCubic, operation for
    operation). Advances the phases. */
template <bool oneBand, class D>
HWY_INLINE hn::Vec<D> nextValues (D d, const float* entries, hn::Vec<hn::RebindToUnsigned<D>>& phase,
                                  hn::Vec<hn::RebindToUnsigned<D>> step, hn::Vec<hn::RebindToSigned<D>> offset,
                                  hn::Vec<D> scale, hn::Vec<D> gain) noexcept
{
    const hn::RebindToSigned<D> di;
    // The phase's top 24 bits: exact in a float, and so is their product with a power of two.
    const auto top = hn::BitCast (di, hn::ShiftRight<BandLadder::phaseShift> (phase));
    const auto position = hn::Mul (hn::ConvertTo (d, top), scale);
    const auto i = KernelHelpers::HWY_NAMESPACE::truncateInRange (d, position);
    const auto t = hn::Sub (position, hn::ConvertTo (d, i));
    hn::Vec<D> y0, m0, y1, m1;

    // With every lane in one table, entries already points at it.
    if constexpr (oneBand)
        readEntries (d, entries, i, y0, m0, y1, m1);
    else
        readEntries (d, entries, hn::Add (i, offset), y0, m0, y1, m1);

    phase = hn::Add (phase, step);   // wraps at 2^32: once round the cycle
    const auto diff = hn::Sub (y1, y0);
    const auto c3 = hn::Sub (hn::Add (m0, m1), hn::Add (diff, diff));
    const auto c2 = hn::Sub (hn::Sub (diff, c3), m0);
    const auto value = hn::Add (hn::Mul (hn::Add (hn::Mul (hn::Add (hn::Mul (c3, t), c2), t), m0), t), y0);
    return hn::Mul (value, gain);
}

template <int numGroups, bool oneBand>
HWY_INLINE void renderGroups (const float* entries, Lanes& lanes, float* left, float* right, int numSamples) noexcept
{
    constexpr int numLanes = numGroups * lanesPerGroup;
    const hn::CappedTag<float, numLanes> d;
    const hn::RebindToSigned<decltype (d)> di;
    const hn::RebindToUnsigned<decltype (d)> du;
    using V = hn::Vec<decltype (d)>;
    using VI = hn::Vec<decltype (di)>;
    using VU = hn::Vec<decltype (du)>;
    constexpr int N = (int) hn::MaxLanes (d);
    constexpr int numVectors = numLanes / N;

    VU phase[numVectors], step[numVectors];
    V gain[numVectors], scale[numVectors];
    VI offset[numVectors];

    for (int v = 0; v < numVectors; ++v)
    {
        phase[v] = hn::LoadU (du, lanes.phase + v * N);
        step[v] = hn::LoadU (du, lanes.step + v * N);
        gain[v] = hn::LoadU (d, lanes.gain + v * N);
        scale[v] = hn::LoadU (d, lanes.positionScale + v * N);
        offset[v] = hn::LoadU (di, lanes.tableOffset + v * N);
    }

    HWY_ALIGN float sums[maxSamplesPerCall * lanesPerGroup];

    for (int j = 0; j < numSamples; ++j)
    {
        // Lane k of every group summed first (from zero, as a fresh sum starts), eight per sample;
        // each vector's contribution is added as soon as it is known, which keeps few registers live.
        constexpr int parts = N > lanesPerGroup ? 1 : lanesPerGroup / N;
        V part[parts];

        for (int k = 0; k < parts; ++k)
            part[k] = hn::Zero (d);

        // Vector v holds lanes [v N, v N + N): part v % parts of group v / parts.
        for (int v = 0; v < numVectors; ++v)
            part[v % parts] = hn::Add (part[v % parts], nextValues<oneBand> (d, entries, phase[v], step[v], offset[v], scale[v], gain[v]));

        float* sample = sums + j * lanesPerGroup;

        if constexpr (N > lanesPerGroup)
        {
            // Both groups in one vector: its halves are the two groups.
            const hn::Half<decltype (d)> dh;
            hn::Store (hn::Add (hn::Add (hn::Zero (dh), hn::LowerHalf (dh, part[0])), hn::UpperHalf (dh, part[0])), dh, sample);
        }
        else
        {
            for (int k = 0; k < parts; ++k)
                hn::Store (part[k], d, sample + k * N);
        }
    }

    // Each channel's four sums: (0 + 1) + (2 + 3), four samples at a time.
    const hn::FixedTag<float, 4> d4;
    int j = 0;

    for (; j + 4 <= numSamples; j += 4)
    {
        hn::Vec<decltype (d4)> v0, v1, v2, v3, w0, w1, w2, w3;
        hn::LoadInterleaved4 (d4, sums + j * lanesPerGroup, v0, v1, v2, v3);       // [L R L R] of samples j, j+1
        hn::LoadInterleaved4 (d4, sums + (j + 2) * lanesPerGroup, w0, w1, w2, w3);
        const auto first = hn::Add (hn::Add (v0, v1), hn::Add (v2, v3));
        const auto second = hn::Add (hn::Add (w0, w1), hn::Add (w2, w3));
        hn::StoreU (hn::Add (hn::LoadU (d4, left + j), hn::ConcatEven (d4, second, first)), d4, left + j);
        hn::StoreU (hn::Add (hn::LoadU (d4, right + j), hn::ConcatOdd (d4, second, first)), d4, right + j);
    }

    for (; j < numSamples; ++j)
    {
        const float* s = sums + j * lanesPerGroup;
        left[j] += (s[0] + s[1]) + (s[2] + s[3]);
        right[j] += (s[4] + s[5]) + (s[6] + s[7]);
    }

    for (int v = 0; v < numVectors; ++v)
        hn::StoreU (phase[v], du, lanes.phase + v * N);
}

/** renderGroups<1> for a group where only lanes 0, 1, 4 and 5 sound or move, in one four-lane
    vector. The silent lanes' sums are exactly zero, so each channel's sum is (lane 0 + lane 1):
    the same bits the whole group gives, for a third of the work per sample. */
HWY_INLINE void renderFourLanes (const float* entries, Lanes& lanes, float* left, float* right, int numSamples) noexcept
{
    const hn::FixedTag<float, 4> d;
    const hn::RebindToSigned<decltype (d)> di;
    const hn::RebindToUnsigned<decltype (d)> du;
    const hn::Half<decltype (d)> d2;
    const hn::Half<decltype (di)> di2;
    const hn::Half<decltype (du)> du2;

    // Lanes 0, 1 (left) and 4, 5 (right).
    auto phase = hn::Combine (du, hn::LoadU (du2, lanes.phase + 4), hn::LoadU (du2, lanes.phase));
    const auto step = hn::Combine (du, hn::LoadU (du2, lanes.step + 4), hn::LoadU (du2, lanes.step));
    const auto gain = hn::Combine (d, hn::LoadU (d2, lanes.gain + 4), hn::LoadU (d2, lanes.gain));
    const auto offset = hn::Combine (di, hn::LoadU (di2, lanes.tableOffset + 4), hn::LoadU (di2, lanes.tableOffset));
    const auto scale = hn::Combine (d, hn::LoadU (d2, lanes.positionScale + 4), hn::LoadU (d2, lanes.positionScale));

    HWY_ALIGN float sums[maxSamplesPerCall * 4];

    for (int j = 0; j < numSamples; ++j)
        hn::Store (hn::Add (hn::Zero (d), nextValues<false> (d, entries, phase, step, offset, scale, gain)), d, sums + 4 * j);

    int j = 0;

    for (; j + 4 <= numSamples; j += 4)
    {
        hn::Vec<decltype (d)> v0, v1, v2, v3;
        hn::LoadInterleaved4 (d, sums + 4 * j, v0, v1, v2, v3);
        hn::StoreU (hn::Add (hn::LoadU (d, left + j), hn::Add (v0, v1)), d, left + j);
        hn::StoreU (hn::Add (hn::LoadU (d, right + j), hn::Add (v2, v3)), d, right + j);
    }

    for (; j < numSamples; ++j)
    {
        left[j] += sums[4 * j] + sums[4 * j + 1];
        right[j] += sums[4 * j + 2] + sums[4 * j + 3];
    }

    HWY_ALIGN std::uint32_t phases[4];
    hn::Store (phase, du, phases);
    lanes.phase[0] = phases[0];
    lanes.phase[1] = phases[1];
    lanes.phase[4] = phases[2];
    lanes.phase[5] = phases[3];
}

#endif

/** Returns false where Highway has only its one-lane fallback: the scalar read serves there. */
bool renderLanes (const float* entries, Lanes& lanes, int numGroups, float* left, float* right, int numSamples)
{
#if HWY_TARGET == HWY_SCALAR
    (void) entries; (void) lanes; (void) numGroups; (void) left; (void) right; (void) numSamples;
    return false;
#else
    if (usesFourLanes (lanes, numGroups))
        renderFourLanes (entries, lanes, left, right, numSamples);
    else if (inOneBand (lanes, numGroups))
    {
        // Usual for unison: the voices' detuning seldom crosses a band's edge. The shared offset
        // moves into the table pointer, which leaves registers for the lanes' state.
        const float* band = entries + 2 * lanes.tableOffset[0];
        numGroups == 1 ? renderGroups<1, true> (band, lanes, left, right, numSamples)
                       : renderGroups<2, true> (band, lanes, left, right, numSamples);
    }
    else
    {
        numGroups == 1 ? renderGroups<1, false> (entries, lanes, left, right, numSamples)
                       : renderGroups<2, false> (entries, lanes, left, right, numSamples);
    }
    return true;
#endif
}

#if HWY_TARGET != HWY_SCALAR
/** 440 * 2^((note - 69) / 12) for a vector of notes: what hertzOfNote computes, operation for
    operation. */
template <class DF>
HWY_INLINE hn::Vec<DF> hertzOfNotes (DF df, hn::Vec<DF> notes) noexcept
{
    const hn::RebindToSigned<DF> di;
    using VF = hn::Vec<DF>;
    auto s = hn::Sub (notes, hn::Set (df, 69.0f));
    // The scalar form's clamps, NaN passing through.
    s = hn::IfThenElse (hn::Lt (s, hn::Set (df, -farthestSemitones)), hn::Set (df, -farthestSemitones), s);
    s = hn::IfThenElse (hn::Gt (s, hn::Set (df, farthestSemitones)), hn::Set (df, farthestSemitones), s);
    const VF magic = hn::Set (df, roundingMagic);
    const VF n = hn::Sub (hn::Add (hn::Mul (s, hn::Set (df, twelfth)), magic), magic);
    const VF r = hn::Sub (s, hn::Mul (n, hn::Set (df, 12.0f)));

    const VF r2 = hn::Mul (r, r), r4 = hn::Mul (r2, r2);
    auto pair = [&] (int k) HWY_ATTR { return hn::Add (hn::Set (df, c[k]), hn::Mul (hn::Set (df, c[k + 1]), r)); };
    const VF tail = hn::Add (hn::Add (pair (1), hn::Mul (pair (3), r2)), hn::Mul (hn::Add (pair (5), hn::Mul (hn::Set (df, c[7]), r2)), r4));
    const VF p = hn::Add (hn::Set (df, 1.0f), hn::Mul (tail, r));

    VF octave = hn::IfThenElse (hn::Lt (n, hn::Set (df, lowestOctave)), hn::Set (df, lowestOctave), n);
    octave = hn::IfThenElse (hn::Gt (octave, hn::Set (df, highestOctave)), hn::Set (df, highestOctave), octave);
    octave = hn::IfThenElseZero (hn::Eq (octave, octave), octave);   // NaN -> 0, as the scalar form
    const auto whole = hn::Sub (hn::BitCast (di, hn::Add (octave, magic)), hn::BitCast (di, magic));
    const auto bits = hn::Or (hn::ShiftLeft<23> (hn::Add (whole, hn::Set (di, exponentOf440))), hn::Set (di, mantissaOf440));
    return hn::Mul (p, hn::BitCast (df, bits));   // 440 * 2^n, exactly
}
#endif

/** notesToHertz, a vector at a time; the tail is left to the scalar form. Returns how many notes
    it did. */
int notesToHertzLanes (const float* notes, float* hertz, int count)
{
#if HWY_TARGET == HWY_SCALAR
    (void) notes; (void) hertz; (void) count;
    return 0;
#else
    const hn::ScalableTag<float> df;
    const int N = (int) hn::Lanes (df);
    int i = 0;

    for (; i + N <= count; i += N)
        hn::StoreU (hertzOfNotes (df, hn::LoadU (df, notes + i)), df, hertz + i);

    return i;
#endif
}

/** notesToPitches, a vector at a time; the tail is left to the scalar form. Returns how many notes
    it did. */
int notesToPitchesLanes (const float* notes, int count, double stepsPerHertz,
                         float* hertz, std::int32_t* bins, std::uint32_t* steps)
{
#if HWY_TARGET == HWY_SCALAR
    (void) notes; (void) count; (void) stepsPerHertz; (void) hertz; (void) bins; (void) steps;
    return 0;
#else
    const hn::ScalableTag<float> df;
    const hn::RebindToSigned<decltype (df)> di;
    const hn::Half<decltype (df)> dfh;
    const hn::Repartition<double, decltype (df)> dd;
    const hn::RebindToUnsigned<decltype (dd)> du64;
    const hn::Rebind<std::uint32_t, decltype (dd)> du;
    const int N = (int) hn::Lanes (df);
    const int half = N / 2;
    int i = 0;

    for (; i + N <= count; i += N)
    {
        // playableHertz: 0 where the power is not a number, negative or too high.
        auto h = hertzOfNotes (df, hn::LoadU (df, notes + i));
        h = hn::IfThenElseZero (hn::And (hn::Ge (h, hn::Zero (df)), hn::Le (h, hn::Set (df, highestPlayable))), h);
        hn::StoreU (h, df, hertz + i);

        // BandLadder::binOf: the bits past the lowest bin's, a sixteenth of an octave per step.
        const auto fromLowest = hn::Sub (hn::And (hn::BitCast (di, h), hn::Set (di, 0x7fffffff)),
                                         hn::Set (di, (std::int32_t) BandLadder::lowestBinBits));
        const auto bin = hn::Add (hn::ShiftRight<BandLadder::binShift> (fromLowest), hn::Set (di, 1));
        hn::StoreU (hn::Min (hn::Max (bin, hn::Zero (di)), hn::Set (di, BandLadder::topBin)), di, bins + i);

        // stepFor, in double precision, half a vector at a time: rounded by adding 2^52, the step in
        // the low 32 bits; 0 where not playable.
        auto stepsOf = [&] (hn::Vec<decltype (dfh)> part, std::uint32_t* out) HWY_ATTR
        {
            const auto wanted = hn::Mul (hn::PromoteTo (dd, part), hn::Set (dd, stepsPerHertz));
            const auto playable = hn::And (hn::Ge (wanted, hn::Zero (dd)), hn::Lt (wanted, hn::Set (dd, highestStep)));
            const auto sum = hn::IfThenElse (playable, hn::Add (wanted, hn::Set (dd, wholeNumbers)), hn::Set (dd, wholeNumbers));
            hn::StoreU (hn::TruncateTo (du, hn::BitCast (du64, sum)), du, out);
        };
        stepsOf (hn::LowerHalf (dfh, h), steps + i);
        stepsOf (hn::UpperHalf (dfh, h), steps + i + half);
    }

    return i;
#endif
}
} // namespace OscillatorKernels::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace OscillatorKernels
{
HWY_EXPORT (renderLanes);
HWY_EXPORT (notesToHertzLanes);
HWY_EXPORT (notesToPitchesLanes);

namespace
{
using namespace shared;

/** The plain read every lane of every path equals. */
void renderScalar (const float* entries, Lanes& lanes, int numGroups,
                   float* left, float* right, int numSamples) noexcept
{
    float sums[maxSamplesPerCall][lanesPerGroup] {};

    for (int lane = 0; lane < numGroups * lanesPerGroup; ++lane)
    {
        const float* table = entries + 2 * lanes.tableOffset[lane];
        std::uint32_t phase = lanes.phase[lane];
        const std::uint32_t step = lanes.step[lane];
        const float gain = lanes.gain[lane];
        const float scale = lanes.positionScale[lane];

        for (int j = 0; j < numSamples; ++j)
        {
            sums[j][lane % lanesPerGroup] += readCubic (table, phase, scale) * gain;
            phase += step;
        }

        lanes.phase[lane] = phase;
    }

    for (int j = 0; j < numSamples; ++j)
    {
        const float* s = sums[j];
        left[j] += (s[0] + s[1]) + (s[2] + s[3]);
        right[j] += (s[4] + s[5]) + (s[6] + s[7]);
    }
}

/** 440 * 2^((note - 69) / 12). hertzOfNotes does the same operations a vector at a time. */
float hertzOfNote (float note) noexcept
{
    float s = note - 69.0f;
    s = s < -farthestSemitones ? -farthestSemitones : (s > farthestSemitones ? farthestSemitones : s);   // NaN passes
    const float n = (s * twelfth + roundingMagic) - roundingMagic;
    const float r = s - n * 12.0f;

    const float r2 = r * r, r4 = r2 * r2;
    auto pair = [r] (int k) { return c[k] + c[k + 1] * r; };
    const float tail = (pair (1) + pair (3) * r2) + (pair (5) + c[7] * r2) * r4;
    const float p = 1.0f + tail * r;

    float octave = n < lowestOctave ? lowestOctave : (n > highestOctave ? highestOctave : n);
    octave = std::isnan (octave) ? 0.0f : octave;
    const auto bits = (std::int32_t) ((std::int32_t) octave + exponentOf440) << 23 | mantissaOf440;
    float scale;
    std::memcpy (&scale, &bits, sizeof (scale));
    return p * scale;
}
} // namespace

void render (const float* entries, Lanes& lanes, int numGroups,
             float* left, float* right, int numSamples) noexcept
{
    if (numGroups <= 0 || numSamples <= 0)
        return;

    const int groups = numGroups > maxGroups ? maxGroups : numGroups;
    const bool scalar = SimdSupport::useScalar();

    for (int start = 0; start < numSamples; start += maxSamplesPerCall)
    {
        const int count = numSamples - start < maxSamplesPerCall ? numSamples - start : maxSamplesPerCall;

        if (scalar || ! HWY_DYNAMIC_DISPATCH (renderLanes) (entries, lanes, groups, left + start, right + start, count))
            renderScalar (entries, lanes, groups, left + start, right + start, count);
    }
}

void notesToPitches (const float* notes, int count, double stepsPerHertz,
                     float* hertz, std::int32_t* bins, std::uint32_t* steps) noexcept
{
    int i = SimdSupport::useScalar() ? 0
                                     : HWY_DYNAMIC_DISPATCH (notesToPitchesLanes) (notes, count, stepsPerHertz, hertz, bins, steps);

    for (; i < count; ++i)
    {
        hertz[i] = playableHertz (hertzOfNote (notes[i]));
        bins[i] = BandLadder::binOf (hertz[i]);
        steps[i] = stepFor (hertz[i], stepsPerHertz);
    }
}

void notesToHertz (const float* notes, float* hertz, int count) noexcept
{
    int i = SimdSupport::useScalar() ? 0 : HWY_DYNAMIC_DISPATCH (notesToHertzLanes) (notes, hertz, count);

    for (; i < count; ++i)
        hertz[i] = hertzOfNote (notes[i]);
}
} // namespace OscillatorKernels
#endif
