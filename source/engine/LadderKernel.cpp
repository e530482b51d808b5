#include "engine/LadderKernel.h"
#include "engine/SimdSupport.h"

// Compiled once for every Highway target, and with -ffp-contract=off: every lane must round
// exactly as the scalar form does.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "engine/LadderKernel.cpp"
#include <hwy/foreach_target.h>
#include <hwy/highway.h>
#include "engine/KernelHelpers-inl.h"

HWY_BEFORE_NAMESPACE();
namespace LadderKernel::HWY_NAMESPACE
{
namespace hn = hwy::HWY_NAMESPACE;

#if HWY_TARGET != HWY_SCALAR
template <class D>
struct Constants
{
    using V = hn::Vec<D>;
    V lowest, highest, scaler, offset, one, minusFour, b0Scale, b1Scale, half, zero, out;
};

/** The table's tanh for a vector: clamp, index, linear interpolation. NaN clamps to the low end,
    so no lane ever reads outside the table. Four-lane vectors read (value, next - value) pairs
    (Saturation::pairs) with plain loads, where an emulated gather would read the two values one by
    one; the difference is the one the interpolation computes, so both give the same bits. */
template <class D>
HWY_INLINE hn::Vec<D> saturate (D d, hn::Vec<D> v, const float* table, const float* pairs, const Constants<D>& k) noexcept
{
    v = hn::IfThenElse (hn::Ge (v, k.lowest), v, k.lowest);
    v = hn::IfThenElse (hn::Le (v, k.highest), v, k.highest);
    const auto index = hn::Add (hn::Mul (k.scaler, v), k.offset);
    const auto i = KernelHelpers::HWY_NAMESPACE::truncateInRange (d, index);
    const auto f = hn::Sub (index, hn::ConvertTo (d, i));

    if constexpr (hn::MaxLanes (D()) == 4)
    {
        hn::Vec<D> x0, difference;
        KernelHelpers::HWY_NAMESPACE::loadPairs (d, pairs, i, x0, difference);
        return hn::Add (x0, hn::Mul (f, difference));
    }
    else
    {
        (void) pairs;
        const auto x0 = hn::GatherIndex (d, table, i);
        const auto x1 = hn::GatherIndex (d, table + 1, i);
        return hn::Add (x0, hn::Mul (f, hn::Sub (x1, x0)));
    }
}

/** One step of a vector of ramps (Ramp::getNextValue, lane by lane): the ramp's next value. */
template <class D>
HWY_INLINE hn::Vec<D> nextRampValues (D d, hn::Vec<D>& current, hn::Vec<D> target, hn::Vec<D> step,
                                      hn::Vec<hn::RebindToSigned<D>>& countdown) noexcept
{
    const hn::RebindToSigned<D> di;
    const auto zero = hn::Zero (di);
    // A ramp at rest has current == target; a running one counts down and steps until it arrives.
    countdown = hn::Sub (countdown, hn::IfThenElseZero (hn::Gt (countdown, zero), hn::Set (di, 1)));
    const auto stillRunning = hn::RebindMask (d, hn::Gt (countdown, zero));
    current = hn::IfThenElse (stillRunning, hn::Add (current, step), target);
    return current;
}

template <int numVectors, class D>
HWY_INLINE void processVectors (D d, Block& b, const Saturation& table, int first, int numSamples) noexcept
{
    using V = hn::Vec<D>;
    const int N = (int) hn::MaxLanes (d);
    const Constants<D> k { hn::Set (d, -5.0f), hn::Set (d, 5.0f), hn::Set (d, table.scaler), hn::Set (d, table.offset),
                           hn::Set (d, 1.0f), hn::Set (d, -4.0f), hn::Set (d, 0.76923076923f), hn::Set (d, 0.23076923076f),
                           hn::Set (d, comp), hn::Zero (d), hn::Set (d, outputGain) };
    const V minusOne = hn::Set (d, -1.0f);

    const hn::RebindToSigned<D> di;
    using VI = hn::Vec<decltype (di)>;
    V drive[numVectors], drive2[numVectors], gain[numVectors], gain2[numVectors];
    V s0[numVectors], s1[numVectors], s2[numVectors], s3[numVectors], s4[numVectors];
    V a1Now[numVectors], a1Target[numVectors], a1Step[numVectors];
    V resonanceNow[numVectors], resonanceTarget[numVectors], resonanceStep[numVectors];
    VI a1Countdown[numVectors], resonanceCountdown[numVectors];

    for (int v = 0; v < numVectors; ++v)
    {
        const int at = first + v * N;
        drive[v] = hn::Load (d, b.drive + at);   drive2[v] = hn::Load (d, b.drive2 + at);
        gain[v] = hn::Load (d, b.gain + at);     gain2[v] = hn::Load (d, b.gain2 + at);
        s0[v] = hn::Load (d, b.state[0] + at);   s1[v] = hn::Load (d, b.state[1] + at);
        s2[v] = hn::Load (d, b.state[2] + at);   s3[v] = hn::Load (d, b.state[3] + at);
        s4[v] = hn::Load (d, b.state[4] + at);
        a1Now[v] = hn::Load (d, b.a1.current + at);       a1Target[v] = hn::Load (d, b.a1.target + at);
        a1Step[v] = hn::Load (d, b.a1.step + at);         a1Countdown[v] = hn::Load (di, b.a1.countdown + at);
        resonanceNow[v] = hn::Load (d, b.resonance.current + at);   resonanceTarget[v] = hn::Load (d, b.resonance.target + at);
        resonanceStep[v] = hn::Load (d, b.resonance.step + at);     resonanceCountdown[v] = hn::Load (di, b.resonance.countdown + at);
    }

    for (int n = 0; n < numSamples; ++n)
    {
        // Unrolled, so that each vector's state can stay in registers rather than in arrays that the
        // next sample reads back from memory.
#pragma GCC unroll 4
        for (int v = 0; v < numVectors; ++v)
        {
            const int at = first + v * N;
            const V a1 = nextRampValues (d, a1Now[v], a1Target[v], a1Step[v], a1Countdown[v]);
            const V resonance = nextRampValues (d, resonanceNow[v], resonanceTarget[v], resonanceStep[v], resonanceCountdown[v]);
            const V g = hn::Add (hn::Mul (a1, minusOne), k.one);
            const V b0 = hn::Mul (g, k.b0Scale);
            const V b1 = hn::Mul (g, k.b1Scale);

            const V dx = hn::Mul (gain[v], saturate (d, hn::Mul (drive[v], hn::Load (d, b.io[n] + at)), table.values, table.pairs, k));
            const V feedback = hn::Sub (hn::Mul (gain2[v], saturate (d, hn::Mul (drive2[v], s4[v]), table.values, table.pairs, k)),
                                        hn::Mul (dx, k.half));
            const V a = hn::Add (dx, hn::Mul (hn::Mul (resonance, k.minusFour), feedback));
            const V sb = hn::Add (hn::Add (hn::Mul (b1, s0[v]), hn::Mul (a1, s1[v])), hn::Mul (b0, a));
            const V sc = hn::Add (hn::Add (hn::Mul (b1, s1[v]), hn::Mul (a1, s2[v])), hn::Mul (b0, sb));
            const V sd = hn::Add (hn::Add (hn::Mul (b1, s2[v]), hn::Mul (a1, s3[v])), hn::Mul (b0, sc));
            const V se = hn::Add (hn::Add (hn::Mul (b1, s3[v]), hn::Mul (a1, s4[v])), hn::Mul (b0, sd));
            s0[v] = a; s1[v] = sb; s2[v] = sc; s3[v] = sd; s4[v] = se;

            // The five-stage mix with its zero weights, as the scalar form.
            const V y = hn::Add (hn::Add (hn::Add (hn::Add (hn::Mul (a, k.zero), hn::Mul (sb, k.zero)),
                                                   hn::Mul (sc, k.zero)), hn::Mul (sd, k.zero)),
                                 hn::Mul (se, k.out));
            hn::Store (y, d, b.io[n] + at);
        }
    }

    for (int v = 0; v < numVectors; ++v)
    {
        const int at = first + v * N;
        hn::Store (s0[v], d, b.state[0] + at); hn::Store (s1[v], d, b.state[1] + at);
        hn::Store (s2[v], d, b.state[2] + at); hn::Store (s3[v], d, b.state[3] + at);
        hn::Store (s4[v], d, b.state[4] + at);
        hn::Store (a1Now[v], d, b.a1.current + at);                 hn::Store (a1Countdown[v], di, b.a1.countdown + at);
        hn::Store (resonanceNow[v], d, b.resonance.current + at);   hn::Store (resonanceCountdown[v], di, b.resonance.countdown + at);
    }
}

#endif

/** Returns false where Highway has only its one-lane fallback: the scalar form serves there. */
bool processLanes (Block& block, const Saturation& table, int numLanes, int numSamples)
{
#if HWY_TARGET == HWY_SCALAR
    (void) block; (void) table; (void) numLanes; (void) numSamples;
    return false;
#else
    // At most four vectors run side by side (the per-sample loop over them unrolled): enough to
    // hide the chain's latency. On AVX-512, whole sixteens of lanes run as 512-bit vectors, whose
    // state then stays in its 32 registers (7 % faster than four chains of 256-bit ones, which
    // spill); the rest, and every other path, as vectors of at most eight lanes.
    const hn::CappedTag<float, 16> wide;
    const hn::CappedTag<float, 8> d;
    const int N = (int) hn::MaxLanes (d);
    int first = 0;

    if constexpr (hn::MaxLanes (wide) == 16)
        for (; first + 32 <= numLanes; first += 32)
            processVectors<2> (wide, block, table, first, numSamples);

    const int perPass = N * 4 < maxLanes ? N * 4 : maxLanes;

    for (; first < numLanes; first += perPass)
    {
        const int lanes = numLanes - first < perPass ? numLanes - first : perPass;

        switch ((lanes + N - 1) / N)
        {
            case 1:  processVectors<1> (d, block, table, first, numSamples); break;
            case 2:  processVectors<2> (d, block, table, first, numSamples); break;
            case 3:  processVectors<3> (d, block, table, first, numSamples); break;
            default: processVectors<4> (d, block, table, first, numSamples); break;
        }
    }

    return true;
#endif
}
} // namespace LadderKernel::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace LadderKernel
{
HWY_EXPORT (processLanes);

float processScalar (float input, float s[5], float drive, float drive2, float gain, float gain2,
                     float a1, float scaledResonance, const Saturation& table) noexcept
{
    auto saturation = [&table] (float v)
    {
        v = v >= -5.0f ? v : -5.0f;
        v = v <= 5.0f ? v : 5.0f;
        const float index = table.scaler * v + table.offset;
        const auto i = (int) index;
        const float f = index - (float) i;
        const float x0 = table.values[i], x1 = table.values[i + 1];
        return x0 + f * (x1 - x0);
    };

    const auto g = a1 * -1.0f + 1.0f;
    const auto b0 = g * 0.76923076923f;
    const auto b1 = g * 0.23076923076f;
    const auto dx = gain * saturation (drive * input);
    const auto a = dx + scaledResonance * -4.0f * (gain2 * saturation (drive2 * s[4]) - dx * comp);
    const auto b = b1 * s[0] + a1 * s[1] + b0 * a;
    const auto c = b1 * s[1] + a1 * s[2] + b0 * b;
    const auto d = b1 * s[2] + a1 * s[3] + b0 * c;
    const auto e = b1 * s[3] + a1 * s[4] + b0 * d;
    s[0] = a; s[1] = b; s[2] = c; s[3] = d; s[4] = e;
    // All five stages mixed with the mode's weights, zeros included: a stage that is infinite or NaN
    // spoils the output.
    return a * 0.0f + b * 0.0f + c * 0.0f + d * 0.0f + e * outputGain;
}

void process (Block& block, const Saturation& table, int numLanes, int numSamples) noexcept
{
    if (! SimdSupport::useScalar() && HWY_DYNAMIC_DISPATCH (processLanes) (block, table, numLanes, numSamples))
        return;

    for (int lane = 0; lane < numLanes; ++lane)
    {
        float s[5] = { block.state[0][lane], block.state[1][lane], block.state[2][lane], block.state[3][lane], block.state[4][lane] };
        Ramp a1, resonance;
        block.a1.store (lane, a1);
        block.resonance.store (lane, resonance);

        for (int n = 0; n < numSamples; ++n)
        {
            const float coefficient = a1.getNextValue();
            block.io[n][lane] = processScalar (block.io[n][lane], s, block.drive[lane], block.drive2[lane], block.gain[lane],
                                               block.gain2[lane], coefficient, resonance.getNextValue(), table);
        }

        for (int k = 0; k < 5; ++k)
            block.state[k][lane] = s[k];

        block.a1.load (lane, a1);
        block.resonance.load (lane, resonance);
    }
}
} // namespace LadderKernel
#endif
