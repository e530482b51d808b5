/*
 * Tests SimpleLFO by setting its public fields (wave, bipolar, depth, sampleRate, phase,
 * phaseOffset, frequency) directly, reading getCurrentValue at chosen phases and advancing the
 * phase with process(n). The cases cover each shape's value scaled by depth, the wrap of the phase
 * offset, the low-frequency floor, random steps that repeat across instances, and phase accuracy
 * over long runs.
 */
#include <gtest/gtest.h>

#include "engine/SimpleLFO.h"

#include <algorithm>
#include <cmath>

namespace
{
// The sample rate is 1000 so that frequency f moves the phase by f / 1000 per sample: 10 Hz over
// 50 samples is exactly half a cycle.
SimpleLFO makeLFO (int wave, bool bipolar, float depth = 1.0f)
{
    SimpleLFO lfo;
    lfo.wave = wave;
    lfo.bipolar = bipolar;
    lfo.depth = depth;
    lfo.sampleRate = 1000.0;
    return lfo;
}
} // namespace

TEST (SimpleLFOTest, ShapesAtKnownPhases)
{
    // Expected is the full-depth value; the loop multiplies it by 0.8, so every case also checks
    // that depth scales the shape. Unipolar maps the bipolar range -1..1 onto 0..1, so the sine at
    // phase 0 gives 0.5.
    struct Case { int wave; bool bipolar; double phase; float expected; };
    const Case cases[] = {
        { SimpleLFO::sine, true, 0.0, 0.0f },        { SimpleLFO::sine, false, 0.0, 0.5f },
        { SimpleLFO::sine, true, 0.25, 1.0f },       { SimpleLFO::triangle, true, 0.0, -1.0f },
        { SimpleLFO::triangle, true, 0.5, 1.0f },    { SimpleLFO::sawUp, true, 0.0, -1.0f },
        { SimpleLFO::sawUp, false, 0.75, 0.75f },    { SimpleLFO::sawDown, true, 0.0, 1.0f },
        { SimpleLFO::square, true, 0.25, 1.0f },     { SimpleLFO::square, true, 0.5, -1.0f },
        { SimpleLFO::square, false, 0.5, 0.0f },
    };

    for (const auto& c : cases)
    {
        auto lfo = makeLFO (c.wave, c.bipolar, 0.8f);
        lfo.phase = c.phase;
        EXPECT_NEAR (lfo.getCurrentValue(), c.expected * 0.8f, 1e-6f) << "wave " << c.wave << " phase " << c.phase;
    }

    // Wave indices 0 to 5 at depth 0 must each give exactly 0, in both polarities.
    for (int wave = 0; wave < 6; ++wave)
        for (bool bipolar : { false, true })
        {
            auto silent = makeLFO (wave, bipolar, 0.0f);
            silent.phase = 0.3;
            EXPECT_EQ (silent.getCurrentValue(), 0.0f);
        }
}

TEST (SimpleLFOTest, PhaseOffsetAndFrequency)
{
    auto lfo = makeLFO (SimpleLFO::sawUp, true);
    lfo.phase = 0.2;
    const float plain = lfo.getCurrentValue();
    // The offset wraps: 0.2 + 1.0 reads at 0.2, and 0.2 + 0.5 reads at 0.7, which a bipolar rising
    // saw turns into 2 * 0.7 - 1 = 0.4.
    lfo.phaseOffset = 1.0f;
    EXPECT_NEAR (lfo.getCurrentValue(), plain, 1e-6f) << "a full-turn offset changes nothing";
    lfo.phaseOffset = 0.5f;
    EXPECT_NEAR (lfo.getCurrentValue(), 2.0f * 0.7f - 1.0f, 1e-6f);

    lfo.frequency = 0.001f;
    lfo.process (100000);
    EXPECT_EQ (lfo.phase, 0.2) << "at or below 0.001 Hz the phase does not move";

    lfo.frequency = 10.0f;
    lfo.process (50);   // half a cycle at 1 kHz
    EXPECT_NEAR (lfo.phase, 0.7, 1e-9);
}

TEST (SimpleLFOTest, RandomHoldsOneValuePerCycleAndIsSeeded)
{
    auto a = makeLFO (SimpleLFO::randomSteps, true);
    auto b = makeLFO (SimpleLFO::randomSteps, true);
    // Both LFOs are built the same way, so equal draws at every sample show the random source is
    // seeded the same for each instance.
    a.frequency = b.frequency = 10.0f;   // 100 samples per cycle

    std::vector<float> values;
    for (int i = 0; i < 1000; ++i)
    {
        a.process (1);
        b.process (1);
        ASSERT_EQ (a.getCurrentValue(), b.getCurrentValue());
        // Only changes are recorded, so the vector counts held runs, not samples.
        if (values.empty() || values.back() != a.getCurrentValue())
            values.push_back (a.getCurrentValue());
    }

    // One draw at the start, then one per wrap: ten cycles, ten or eleven distinct held values.
    EXPECT_GE (values.size(), 10u);
    EXPECT_LE (values.size(), 11u);

    for (auto v : values)
    {
        EXPECT_GE (v, -1.0f);
        EXPECT_LT (v, 1.0f);
    }
}

TEST (SimpleLFOTest, PhaseStaysExactOverAnHourOfSubBlocks)
{
    // A voice advances its LFOs a sub-block at a time in one step. After an hour at 48 kHz the
    // phase must still be where exact arithmetic puts it, for rates across the whole range.
    constexpr double rate = 48000.0;
    // 3600 s * 48000 / 64 = 2,700,000 sub-blocks of 64 samples.
    constexpr long long subBlocks = 3600LL * 48000 / 64;

    for (float frequency : { 0.0011f, 0.3f, 7.0f, 33.3f, 40.0f })
    {
        auto lfo = makeLFO (SimpleLFO::sine, true);
        lfo.sampleRate = rate;
        lfo.frequency = frequency;
        lfo.phase = 0.123;

        for (long long b = 0; b < subBlocks; ++b)
            lfo.process (64);

        // The reference uses long double with the float frequency widened exactly to double, so
        // only the LFO's accumulation error is measured.
        const long double cycles = 0.123L + (long double) subBlocks * 64.0L * ((long double) (double) frequency / rate);
        const double exact = (double) (cycles - std::floor (cycles));
        // The distance is taken around the circle, so phases just below 1 and just above 0 count
        // as close.
        const double error = std::min (std::abs (lfo.phase - exact), 1.0 - std::abs (lfo.phase - exact));
        EXPECT_LT (error, 1e-9) << frequency << " Hz";
        EXPECT_GE (lfo.phase, 0.0);
        EXPECT_LT (lfo.phase, 1.0);
    }
}
