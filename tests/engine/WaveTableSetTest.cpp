/*
 * Checks WaveTableSet::build. Each band's table interleaves values and slopes and keeps the
 * source's harmonics up to that band's limit with their amplitude and phase. Harmonics above the
 * limit and the DC are dropped, and a guard entry repeats the first entry. The top band must hold
 * only the fundamental, and constant, empty or NaN sources must give silent sets. Cycles of other
 * lengths must be resampled to the 1024-sample cycle without folding high harmonics back.
 */
#include <gtest/gtest.h>

#include "TestHelpers.h"
#include "engine/WaveTableSet.h"

#include <cmath>

namespace
{
/** Column c (0 the values, 1 the slopes) of table b's entries, without the guard. */
std::vector<float> columnOf (const WaveTableSet& tables, int b, int c)
{
    // Entries are value and slope pairs, so entry i's value sits at 2i and its slope at 2i + 1.
    // The guard pair after the last entry is left out.
    const int size = BandLadder::layout.size[(size_t) b];
    std::vector<float> column ((size_t) size);

    for (int i = 0; i < size; ++i)
        column[(size_t) i] = tables.band (b)[2 * i + c];

    return column;
}
} // namespace

TEST (WaveTableSetTest, EachTableKeepsItsHarmonicsWithAmplitudePhaseAndSlope)
{
    // A saw with a DC offset: every harmonic present, each with its own amplitude.
    auto source = sawCycle();
    // The 0.3 offset gives the tables a DC component that they must remove.
    for (auto& x : source) x += 0.3f;

    const auto tables = WaveTableSet::build (source.data(), (int) source.size());

    // The richest table, one of each size, and the fundamental's.
    for (int b : { 0, 5, 9, 14, 21, 27, BandLadder::numBands - 1 })
    {
        SCOPED_TRACE ("table " + std::to_string (b));
        const int size = BandLadder::layout.size[(size_t) b];
        const int kept = BandLadder::harmonics[(size_t) b];
        const auto values = columnOf (*tables, b, 0), slopes = columnOf (*tables, b, 1);
        // A table must give at least eight entries per kept harmonic, never fewer than 256, with
        // the need capped at 2048. For example, 100 kept harmonics require at least 800 entries.
        ASSERT_GE (size, std::min (2048, std::max (256, 8 * kept)));

        EXPECT_NEAR (harmonicMagnitude (values.data(), size, 0), 0.0, 1e-5) << "DC removed";
        // The guard pair at index 2 * size repeats entry 0.
        EXPECT_EQ (tables->band (b)[2 * size], values[0]) << "guard entry";
        EXPECT_EQ (tables->band (b)[2 * size + 1], slopes[0]) << "guard entry";

        // Checks the first, the middle and the last kept harmonic. For example, kept = 5 checks 1,
        // 3 and 5.
        for (int k : { 1, (kept + 1) / 2, kept })
        {
            EXPECT_NEAR (harmonicMagnitude (values.data(), size, k), harmonicMagnitude (source.data(), 1024, k), 1e-4) << "kept harmonic " << k;
            // Phases are compared modulo 2π, so a difference near ±2π counts as none.
            EXPECT_NEAR (std::remainder (harmonicPhase (values.data(), size, k) - harmonicPhase (source.data(), 1024, k), 2 * M_PI), 0.0, 1e-3);

            // The slope per entry of a harmonic of amplitude a is a 2 pi k / size, a quarter turn ahead.
            const double w = 2 * M_PI * k / size;
            // w turns a harmonic's amplitude into its slope per entry. For example, k = 1 and size
            // = 2048 give w ≈ 0.00307.
            EXPECT_NEAR (harmonicMagnitude (slopes.data(), size, k), harmonicMagnitude (values.data(), size, k) * w, 1e-5) << "slope of " << k;
            EXPECT_NEAR (std::remainder (harmonicPhase (slopes.data(), size, k) - harmonicPhase (values.data(), size, k) - M_PI / 2, 2 * M_PI), 0.0, 1e-3);
        }

        for (int k : { kept + 1, kept + 2, size / 2 - 1 })
        {
            // Skips any k at or above size / 2, for which the table has no harmonic to measure.
            if (k < size / 2)
            {
                EXPECT_NEAR (harmonicMagnitude (values.data(), size, k), 0.0, 1e-5) << "removed harmonic " << k;
            }
        }
    }

    // The cycle the editor shows keeps the richest table's harmonics at its own length.
    EXPECT_NEAR (harmonicMagnitude (tables->cycle(), 1024, 367), harmonicMagnitude (source.data(), 1024, 367), 1e-4);
    // Harmonic 367 is the highest the cycle keeps and 368 the first it drops.
    EXPECT_NEAR (harmonicMagnitude (tables->cycle(), 1024, 368), 0.0, 1e-5);
    // The cycle holds 1025 samples, the last repeating the first.
    EXPECT_EQ (tables->cycle()[1024], tables->cycle()[0]);
}

TEST (WaveTableSetTest, TopTableIsTheFundamentalSine)
{
    // The source has a fundamental with a 1 rad phase plus a third harmonic. The top table must
    // keep the fundamental with its phase and drop the third harmonic.
    const auto source = cycleOf (1024, [] (double p) { return (float) (0.5 * std::sin (2 * M_PI * p + 1.0) + 0.25 * std::sin (6 * M_PI * p)); });
    const auto tables = WaveTableSet::build (source.data(), 1024);
    constexpr int top = BandLadder::numBands - 1;
    const int size = BandLadder::layout.size[top];
    const auto values = columnOf (*tables, top, 0);

    for (int i = 0; i < size; i += 7)
        EXPECT_NEAR (values[(size_t) i], 0.5 * std::sin (2 * M_PI * i / size + 1.0), 1e-5);
}

TEST (WaveTableSetTest, SilentSources)
{
    const std::vector<float> constant (1024, 0.7f);
    // A constant holds only DC, which is removed, so nothing is left. A null source with length
    // zero is accepted as well.
    EXPECT_TRUE (WaveTableSet::build (constant.data(), 1024)->isSilent());
    EXPECT_TRUE (WaveTableSet::build (nullptr, 0)->isSilent());

    auto poisoned = sineCycle();
    poisoned[100] = std::nanf ("");
    // A single NaN sample is enough to make the whole set silent.
    EXPECT_TRUE (WaveTableSet::build (poisoned.data(), 1024)->isSilent());

    EXPECT_TRUE (WaveTableSet::silence().isSilent());
    // allEntries spans two floats per entry, a value and a slope, over every band.
    EXPECT_EQ (peak (WaveTableSet::silence().allEntries(), 2 * BandLadder::layout.totalEntries), 0.0f);
    EXPECT_EQ (peak (WaveTableSet::silence().cycle(), 1025), 0.0f);
}

TEST (WaveTableSetTest, CyclesOfOtherLengthsAreResampledWithoutAliasing)
{
    // Lengths run from shorter than 1024, through odd and not-power-of-two sizes, to well above
    // 4096.
    for (int length : { 256, 600, 2048, 4095, 4096, 65535 })
    {
        SCOPED_TRACE ("length " + std::to_string (length));
        const auto source = cycleOf (length, [] (double p) { return (float) (0.8 * std::sin (2 * M_PI * p) + 0.2 * std::sin (2 * M_PI * 5 * p)); });
        const auto tables = WaveTableSet::build (source.data(), length);
        const auto* t = tables->cycle();

        EXPECT_NEAR (harmonicMagnitude (t, 1024, 1), 0.8, 1e-3);
        EXPECT_NEAR (harmonicMagnitude (t, 1024, 5), 0.2, 1e-3);
        // The source has no third harmonic, so any level there is resampling error.
        EXPECT_NEAR (harmonicMagnitude (t, 1024, 3), 0.0, 1e-4);
    }

    // A 4096-sample saw holds harmonics the table cannot: they are dropped, not folded back.
    const auto saw = sawCycle (4096);
    const auto tables = WaveTableSet::build (saw.data(), 4096);
    const auto reference = sawCycle (1024);
    const auto referenceTables = WaveTableSet::build (reference.data(), 1024);

    // The 4096-sample saw must match a 1024-sample saw built directly, harmonic by harmonic.
    for (int k : { 1, 10, 100, 300 })
        EXPECT_NEAR (harmonicMagnitude (tables->cycle(), 1024, k), harmonicMagnitude (referenceTables->cycle(), 1024, k), 1e-3) << k;
}
