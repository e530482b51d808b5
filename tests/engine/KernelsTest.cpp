// Every SIMD path of every kernel against the kernels' scalar code, bit for bit, on tables and
// values made here. No JUCE: the same test is cross-compiled for 64-bit ARM and run under qemu.
#include "SimdPathTest.h"

#include "engine/LadderKernel.h"
#include "engine/OscillatorKernels.h"
#include "engine/RangeKernel.h"
#include "engine/TargetKernels.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <vector>

namespace
{
std::vector<std::uint32_t> bitsOf (const float* values, size_t count)
{
    std::vector<std::uint32_t> bits (count);
    std::memcpy (bits.data(), values, count * sizeof (float));
    return bits;
}

void expectSameBits (const float* actual, const float* expected, size_t count, const char* what)
{
    const auto a = bitsOf (actual, count), e = bitsOf (expected, count);

    for (size_t i = 0; i < count; ++i)
        if (a[i] != e[i])
        {
            ADD_FAILURE() << what << " differs first at " << i << ": " << actual[i] << " instead of " << expected[i];
            return;
        }
}

class KernelsTest : public SimdPathTest
{
protected:
    /** Runs f with every kernel on its scalar code, then back on this test's path. */
    template <class F>
    void onScalar (F&& f)
    {
        SimdSupport::limitPath (SimdSupport::scalar);
        f();
        SimdSupport::limitPath (GetParam());
    }

    std::mt19937 random { 1234 };
    float uniform (float low, float high) { return std::uniform_real_distribution<float> (low, high) (random); }
};

TEST_P (KernelsTest, ActivePathIsTheOneChosen)
{
    EXPECT_EQ (SimdSupport::activePath(), GetParam());
    EXPECT_EQ (SimdSupport::useScalar(), GetParam() == SimdSupport::scalar);
}

TEST_P (KernelsTest, OscillatorReadEqualsTheScalarRead)
{
    // Random (value, slope) entries laid out as a wave's tables are; lanes read three tables of
    // different sizes (the richest, a middle one and the fundamental's).
    std::vector<float> entries ((size_t) BandLadder::layout.totalEntries * 2);
    for (auto& e : entries)
        e = uniform (-1.0f, 1.0f);
    const int tablesRead[] = { 0, BandLadder::numBands / 2, BandLadder::numBands - 1 };

    struct Case { int groups; int samples; float maxStep; bool fourLanes; bool oneBand; };
    const Case cases[] = {
        { 1, 64, 40.0f, false, false },     // one group, a whole sub-block
        { 2, 64, 40.0f, false, false },
        { 2, 3, 40.0f, false, false },      // fewer samples than one reduction step
        { 1, 130, 40.0f, false, false },    // more than one sub-block per call
        { 2, 37, 1023.9f, false, false },   // steps of nearly a whole cycle
        { 1, 64, 40.0f, true, false },      // only lanes 0, 1, 4 and 5 sound: the four-lane read
        { 1, 7, 900.0f, true, false },
        { 2, 64, 40.0f, false, true },      // every lane in one band (not the first)
        { 1, 61, 40.0f, false, true },
    };

    for (const auto& c : cases)
    {
        OscillatorKernels::Lanes lanes {};

        for (int lane = 0; lane < c.groups * OscillatorKernels::lanesPerGroup; ++lane)
        {
            const bool silent = c.fourLanes && lane % 4 >= 2;
            lanes.phase[lane] = (std::uint32_t) random();
            lanes.step[lane] = lane == 3 || silent ? 0u : (std::uint32_t) (uniform (0.0f, c.maxStep) * 4194304.0f);   // 2^22: a 1024th of a cycle
            lanes.gain[lane] = lane == 5 || silent ? 0.0f : uniform (-1.0f, 1.0f);
            const auto table = (size_t) tablesRead[c.oneBand ? 1 : lane % 3];
            lanes.tableOffset[lane] = BandLadder::layout.offset[table];
            lanes.positionScale[lane] = BandLadder::layout.positionScale[table];
        }

        auto reference = lanes;
        std::vector<float> left ((size_t) c.samples, 0.25f), right ((size_t) c.samples, -0.5f);
        auto expectedLeft = left, expectedRight = right;

        OscillatorKernels::render (entries.data(), lanes, c.groups, left.data(), right.data(), c.samples);
        onScalar ([&] { OscillatorKernels::render (entries.data(), reference, c.groups, expectedLeft.data(), expectedRight.data(), c.samples); });

        SCOPED_TRACE (::testing::Message() << c.groups << " groups, " << c.samples << " samples, steps up to " << c.maxStep
                                           << (c.fourLanes ? ", four lanes" : "") << (c.oneBand ? ", one band" : ""));
        expectSameBits (left.data(), expectedLeft.data(), left.size(), "left");
        expectSameBits (right.data(), expectedRight.data(), right.size(), "right");

        for (int lane = 0; lane < OscillatorKernels::maxLanes; ++lane)
            EXPECT_EQ (lanes.phase[lane], reference.phase[lane]) << "phase of lane " << lane;
    }
}

TEST_P (KernelsTest, PhaseStepsPlayTheirFrequency)
{
    // A phase step is the frequency in units of 2^-32 cycles per sample: over ten seconds an
    // oscillator is within a hundred-thousandth of a cycle per second of its note, the lowest included.
    constexpr double rate = 48000.0;
    const double stepsPerHertz = OscillatorKernels::phasesPerTable / rate;

    for (float hertz : { 8.175799f, 27.5f, 440.0f, 4186.009f, 13289.75f, 23999.0f })
    {
        const auto step = OscillatorKernels::stepFor (hertz, stepsPerHertz);
        const double played = (double) step / OscillatorKernels::phasesPerTable * rate;
        EXPECT_NEAR (played, (double) hertz, 1.2e-5) << hertz << " Hz";
    }

    EXPECT_EQ (OscillatorKernels::stepFor (0.0f, stepsPerHertz), 0u);
    EXPECT_EQ (OscillatorKernels::stepFor (-5.0f, stepsPerHertz), 0u);
    EXPECT_EQ (OscillatorKernels::stepFor (std::numeric_limits<float>::quiet_NaN(), stepsPerHertz), 0u);
    EXPECT_EQ (OscillatorKernels::stepFor (std::numeric_limits<float>::infinity(), stepsPerHertz), 0u);
    EXPECT_EQ (OscillatorKernels::stepFor ((float) rate, stepsPerHertz), 0u) << "a whole table per sample stands still";
}

TEST_P (KernelsTest, PitchPowersEqualTheScalarPowers)
{
    std::vector<float> notes;
    for (float n = -200.0f; n <= 300.0f; n += 0.37f)
        notes.push_back (n);

    // Halfway between whole octaves (the power's rounding ties), far outside the audible range, and
    // the values that must pass through unharmed.
    for (float n : { 63.0f, 75.0f, 87.0f, 51.0f, 68.9f, -20000.0f, 20000.0f, 69.0f, 0.0f, -0.0f, std::numeric_limits<float>::quiet_NaN(),
                     std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity() })
        notes.push_back (n);

    // Every count up to a few vectors, so each tail length is met.
    for (size_t count : { notes.size(), (size_t) 1, (size_t) 3, (size_t) 7, (size_t) 13 })
    {
        const float* first = notes.data() + notes.size() - count;
        std::vector<float> hertz (count), expected (count);
        OscillatorKernels::notesToHertz (first, hertz.data(), (int) count);
        onScalar ([&] { OscillatorKernels::notesToHertz (first, expected.data(), (int) count); });
        SCOPED_TRACE (count);
        expectSameBits (hertz.data(), expected.data(), count, "hertz");

        // The oscillators' pitches: playable frequency, frequency bin and phase step (at 44.1 and
        // 8 kHz, where the highest notes take whole cycles per sample), the same on every path.
        for (double rate : { 44100.0, 8000.0 })
        {
            const double stepsPerHertz = OscillatorKernels::phasesPerTable / rate;
            std::vector<float> playable (count), expectedPlayable (count);
            std::vector<std::int32_t> bins (count), expectedBins (count);
            std::vector<std::uint32_t> steps (count), expectedSteps (count);
            OscillatorKernels::notesToPitches (first, (int) count, stepsPerHertz, playable.data(), bins.data(), steps.data());
            onScalar ([&] { OscillatorKernels::notesToPitches (first, (int) count, stepsPerHertz, expectedPlayable.data(),
                                                               expectedBins.data(), expectedSteps.data()); });
            expectSameBits (playable.data(), expectedPlayable.data(), count, "playable hertz");
            EXPECT_EQ (bins, expectedBins);
            EXPECT_EQ (steps, expectedSteps);

            for (size_t i = 0; i < count; ++i)
            {
                ASSERT_EQ (expectedPlayable[i], OscillatorKernels::playableHertz (expected[i]));
                ASSERT_EQ (expectedBins[i], BandLadder::binOf (expectedPlayable[i]));
                ASSERT_EQ (expectedSteps[i], OscillatorKernels::stepFor (expectedPlayable[i], stepsPerHertz));
            }
        }
    }

    float a440 = 0.0f;
    const float note = 69.0f;
    OscillatorKernels::notesToHertz (&note, &a440, 1);
    EXPECT_EQ (a440, 440.0f);
}

TEST_P (KernelsTest, LadderLanesEqualTheScalarForm)
{
    // JUCE's table shape: tanh at 128 points over [-5, 5] and a guard point.
    std::vector<float> values (LadderKernel::tableSize);
    for (int i = 0; i < 128; ++i)
        values[(size_t) i] = std::tanh (-5.0f + 10.0f * (float) i / 127.0f);
    values[128] = values[127];
    std::vector<float> pairs (2 * (LadderKernel::tableSize - 1));
    LadderKernel::makePairs (values.data(), pairs.data());
    LadderKernel::Saturation table { values.data() };
    table.pairs = pairs.data();

    for (int numLanes : { 8, 24, 32 })
        for (int numSamples : { 1, 64 })
        {
            auto block = std::make_unique<LadderKernel::Block>();

            for (int lane = 0; lane < LadderKernel::maxLanes; ++lane)
            {
                block->drive[lane] = uniform (1.0f, 5.0f);
                block->drive2[lane] = block->drive[lane] * 0.04f + 0.96f;
                block->gain[lane] = uniform (0.4f, 1.0f);
                block->gain2[lane] = uniform (0.4f, 1.0f);

                for (auto& s : block->state)
                    s[lane] = uniform (-0.5f, 0.5f);

                // Ramps at rest, arriving within the block, and running past it.
                LadderKernel::Ramp a1, resonance;
                a1.stepsToTarget = resonance.stepsToTarget = lane % 3 == 0 ? 0 : (lane % 3 == 1 ? 20 : 2400);
                a1.setCurrentAndTargetValue (uniform (0.0f, 1.0f));
                resonance.setCurrentAndTargetValue (uniform (0.1f, 1.0f));
                a1.setTargetValue (uniform (0.0f, 1.0f));
                resonance.setTargetValue (uniform (0.1f, 1.0f));
                block->a1.load (lane, a1);
                block->resonance.load (lane, resonance);

                for (int n = 0; n < LadderKernel::maxSamples; ++n)
                {
                    // Loud enough to reach both ends of the table, and a NaN in one lane.
                    block->io[n][lane] = lane == 7 && n == 0 ? std::numeric_limits<float>::quiet_NaN() : uniform (-8.0f, 8.0f);
                }
            }

            auto expected = std::make_unique<LadderKernel::Block> (*block);
            LadderKernel::process (*block, table, numLanes, numSamples);
            onScalar ([&] { LadderKernel::process (*expected, table, numLanes, numSamples); });

            SCOPED_TRACE (::testing::Message() << numLanes << " lanes, " << numSamples << " samples");
            expectSameBits (&block->io[0][0], &expected->io[0][0], (size_t) LadderKernel::maxSamples * LadderKernel::maxLanes, "output");
            expectSameBits (&block->state[0][0], &expected->state[0][0], 5 * (size_t) LadderKernel::maxLanes, "state");

            for (auto ramps : { &LadderKernel::Block::a1, &LadderKernel::Block::resonance })
            {
                expectSameBits ((*block.*ramps).current, (*expected.*ramps).current, (size_t) LadderKernel::maxLanes, "ramp values");
                EXPECT_EQ (std::vector<int> ((*block.*ramps).countdown, (*block.*ramps).countdown + LadderKernel::maxLanes),
                           std::vector<int> ((*expected.*ramps).countdown, (*expected.*ramps).countdown + LadderKernel::maxLanes));
            }
        }
}

TEST_P (KernelsTest, RangeSnapEqualsTheScalarSnap)
{
    // Ranges as the targets have them: plain, stepped, reversed or empty, and proportions at both ends.
    constexpr size_t count = 45;
    std::vector<float> start (count), span (count), end (count), interval (count), proportion (count);

    for (size_t i = 0; i < count; ++i)
    {
        start[i] = uniform (-100.0f, 100.0f);
        end[i] = i % 9 == 4 ? start[i] : start[i] + uniform (0.01f, 2000.0f);
        span[i] = end[i] - start[i];
        interval[i] = i % 3 == 0 ? 0.0f : (i % 3 == 1 ? 1.0f : uniform (0.001f, 50.0f));
        proportion[i] = i % 7 == 0 ? 0.0f : (i % 7 == 1 ? 1.0f : uniform (0.0f, 1.0f));
    }

    for (size_t n : { count, (size_t) 1, (size_t) 9, (size_t) 17 })
    {
        std::vector<float> real (n), expected (n);
        RangeKernel::snap (start.data(), span.data(), end.data(), interval.data(), proportion.data(), real.data(), n);
        RangeKernel::snapScalar (start.data(), span.data(), end.data(), interval.data(), proportion.data(), expected.data(), 0, n);
        SCOPED_TRACE (n);
        expectSameBits (real.data(), expected.data(), n, "real values");
    }
}

TEST_P (KernelsTest, SkewEqualsTheScalarSkewAndTheExactPower)
{
    // The skews the parameters use and a few more, over proportions from 0 and the smallest floats
    // up to 1 (every 2^-20, and geometrically down to 1e-38): the same bits on every path, within
    // 3 + 2 |ln out| ulp of the exact power. 0 and NaN give 0; a subnormal proportion counts as the
    // smallest normal one.
    std::vector<float> proportions { 0.0f, std::numeric_limits<float>::quiet_NaN(), 1.0f, 1.0e-45f, 1.0e-38f, 1.2e-38f,
                                     0.5f, 0.70710677f, 0.70710683f };
    for (int i = 1; i < (1 << 20); i += 7)
        proportions.push_back ((float) i / (float) (1 << 20));
    for (float p = 1.0e-38f; p < 1.0f; p *= 1.37f)
        proportions.push_back (p);

    for (float skew : { 0.3f, 0.4f, 0.5f, 2.7580879f, 0.25f, 1.5f, 4.0f })
    {
        const std::vector<float> skews (proportions.size(), skew);
        std::vector<float> out (proportions.size()), expected (proportions.size());
        RangeKernel::skew (proportions.data(), skews.data(), out.data(), out.size());
        onScalar ([&] { RangeKernel::skew (proportions.data(), skews.data(), expected.data(), expected.size()); });
        SCOPED_TRACE (skew);
        expectSameBits (out.data(), expected.data(), out.size(), "skewed proportions");

        double worst = 0.0;

        for (size_t i = 0; i < out.size(); ++i)
        {
            const double exact = std::pow ((double) proportions[i], 1.0 / (double) skew);
            const auto smallest = std::numeric_limits<float>::min();

            if (proportions[i] > 0.0f && proportions[i] < smallest)
            {
                // A subnormal proportion counts as the smallest normal one: no more than its power.
                ASSERT_LE (out[i], 1.0001 * std::pow ((double) smallest, 1.0 / (double) skew)) << proportions[i];
                continue;
            }

            if (! (exact >= (double) smallest))
            {
                // Below the normal floats, or not a number: nothing, or next to nothing.
                ASSERT_LE (out[i], 2.0f * std::numeric_limits<float>::min()) << proportions[i];
                continue;
            }

            const double ulp = std::nextafter ((float) exact, 2.0f) - (float) exact;
            worst = std::max (worst, std::abs (out[i] - exact) / ulp / (3.0 + 2.0 * std::abs (std::log (exact))));
        }

        EXPECT_LE (worst, 1.0);
        EXPECT_EQ (out[0], 0.0f);
        EXPECT_EQ (out[1], 0.0f);
        EXPECT_EQ (out[2], 1.0f);
    }
}

TEST_P (KernelsTest, TargetRampsEqualTheScalarForm)
{
    // Ramps started, restarted, arriving and skipped past, with targets that are not numbers or
    // infinite among them: the same bits, countdowns and answer to "any running?" as the scalar form.
    constexpr size_t count = 62, padded = 64;
    struct State { std::vector<float> current, target, step; std::vector<std::int32_t> countdown; };
    auto fresh = [] { return State { std::vector<float> (padded), std::vector<float> (padded), std::vector<float> (padded),
                                     std::vector<std::int32_t> (padded) }; };
    auto rampsOf = [] (State& s) { return TargetKernels::Ramps { s.current.data(), s.target.data(), s.step.data(), s.countdown.data(), count }; };
    State lanes = fresh(), scalar = fresh();
    std::vector<float> wanted (count);

    for (int block = 0; block < 60; ++block)
    {
        for (size_t i = 0; i < count; ++i)
            if (block == 0 || (i + (size_t) block) % 3 == 0)
                wanted[i] = i % 17 == 5 ? std::numeric_limits<float>::quiet_NaN()
                          : (i % 19 == 7 ? std::numeric_limits<float>::infinity() : uniform (0.0f, 1.0f));

        const bool running = TargetKernels::setTargets (rampsOf (lanes), wanted.data(), 480);
        bool expectedRunning = false;
        onScalar ([&] { expectedRunning = TargetKernels::setTargets (rampsOf (scalar), wanted.data(), 480); });
        ASSERT_EQ (running, expectedRunning) << block;

        const int length = block % 10 == 9 ? 600 : 1 + block % 64;
        TargetKernels::skip (rampsOf (lanes), length);
        onScalar ([&] { TargetKernels::skip (rampsOf (scalar), length); });
        SCOPED_TRACE (block);
        expectSameBits (lanes.current.data(), scalar.current.data(), padded, "current");
        expectSameBits (lanes.step.data(), scalar.step.data(), padded, "step");
        ASSERT_EQ (lanes.countdown, scalar.countdown);
    }

    // Once a target is NaN, a number is a change again.
    wanted.assign (count, 0.25f);
    TargetKernels::setTargets (rampsOf (lanes), wanted.data(), 480);
    TargetKernels::skip (rampsOf (lanes), 1000);
    for (size_t i = 0; i < count; ++i)
        ASSERT_EQ (lanes.current[i], 0.25f) << i;
}

TEST_P (KernelsTest, TargetEvaluationEqualsTheScalarForm)
{
    // Bases and amounts that take sums below 0, above 1 and to NaN, for no source, one and seven,
    // over counts below, at and past a vector's, the voice's 62 among them.
    constexpr size_t maxTargets = 70;
    std::vector<float> bases (maxTargets), amounts (7 * maxTargets);
    for (auto& b : bases)
        b = uniform (-0.2f, 1.2f);
    for (auto& a : amounts)
        a = uniform (-1.0f, 1.0f);
    bases[5] = std::numeric_limits<float>::quiet_NaN();
    const float values[] = { 0.5f, -1.0f, 0.25f, 1.0f, 0.0f, 0.75f, -0.3f };
    const float* routed[7];
    for (size_t s = 0; s < 7; ++s)
        routed[s] = amounts.data() + s * maxTargets;

    for (int numRouted : { 0, 1, 7 })
        for (size_t count : { (size_t) 3, (size_t) 16, (size_t) 17, (size_t) 62, maxTargets })
        {
            std::vector<float> out (count), expected (count);
            TargetKernels::evaluate (bases.data(), routed, values, numRouted, out.data(), count);
            onScalar ([&] { TargetKernels::evaluate (bases.data(), routed, values, numRouted, expected.data(), count); });
            SCOPED_TRACE (testing::Message() << numRouted << " sources, " << count << " targets");
            expectSameBits (out.data(), expected.data(), count, "targets");

            for (size_t t = 0; t < count; ++t)
            {
                if (t != 5)
                {
                    ASSERT_TRUE (expected[t] >= 0.0f && expected[t] <= 1.0f) << t;
                }
            }
        }
}

OSTREL_ON_EVERY_SIMD_PATH_BUT_SCALAR (KernelsTest);

TEST (SimdPathNames, NameEveryPathOfThisCpuAndNothingElse)
{
    const auto paths = SimdSupport::pathsOfThisCpu();
    ASSERT_GE (paths.size(), 1u);
    EXPECT_EQ (paths.back(), SimdSupport::scalar);

    for (auto path : paths)
        EXPECT_EQ (SimdSupport::pathNamed (SimdSupport::nameOf (path)), path) << SimdSupport::nameOf (path);

    struct Case { const char* name; SimdSupport::Path expected; };
    const Case cases[] = {
        { "best", SimdSupport::bestPath() },
        { "BASELINE", SimdSupport::baselinePath() },
        { "Scalar", SimdSupport::scalar },
        { "", -1 },
        { "avx", -1 },          // a prefix of a path's name is no name
        { "avx22", -1 },
        { "quantum", -1 },
        { nullptr, -1 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (SimdSupport::pathNamed (c.name), c.expected) << (c.name != nullptr ? c.name : "null");

    // The baseline is the lowest SIMD path: the last before scalar.
    if (paths.size() > 1)
    {
        EXPECT_EQ (SimdSupport::baselinePath(), paths[paths.size() - 2]);
        EXPECT_EQ (SimdSupport::bestPath(), paths.front());
    }
}
} // namespace
