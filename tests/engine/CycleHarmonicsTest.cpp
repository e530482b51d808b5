#include <gtest/gtest.h>

#include "TestHelpers.h"
#include "engine/CycleHarmonics.h"

#include <cmath>

// The fast transform must give what the direct, term-by-term transform gives, for every cycle
// length a wave file can hold (whole files up to 4096 samples, marked frames up to 65536), within
// 1e-6 x length per bin: in a table, 2e-6 of full scale on any harmonic's amplitude (the float
// transforms stay below 1e-7 x length).
TEST (CycleHarmonicsTest, EqualsTheDirectTransformForEveryLength)
{
    juce::Random random (12);

    for (int length : { 1, 2, 3, 5, 7, 600, 1000, 1023, 1024, 1025, 2048, 4095, 65535, 65536 })
    {
        SCOPED_TRACE ("length " + std::to_string (length));

        // Noise fills every bin, the worst case for rounding.
        std::vector<float> cycle ((size_t) length);
        for (auto& x : cycle)
            x = random.nextFloat() * 2.0f - 1.0f;

        const int numBins = std::min (length, 512);
        const auto bins = CycleHarmonics::firstBins (cycle.data(), length, numBins);
        ASSERT_EQ ((int) bins.size(), numBins);

        // Long cycles: a spread of bins, since the reference costs length operations per bin.
        const int step = length > 5000 ? 13 : 1;
        double worst = 0.0;

        auto errorAt = [&] (int k) { return std::abs (std::complex<double> (bins[(size_t) k]) - dftBin (cycle.data(), length, k)); };

        for (int k = 0; k < numBins; k += step)
            worst = std::max (worst, errorAt (k));

        worst = std::max (worst, errorAt (numBins - 1));

        EXPECT_LE (worst, 1e-6 * length);
    }
}

TEST (CycleHarmonicsTest, PlacesASineInItsBinWithItsPhase)
{
    for (int length : { 999, 4095, 65535 })
    {
        SCOPED_TRACE ("length " + std::to_string (length));
        const auto cycle = cycleOf (length, [] (double p) { return (float) (0.5 * std::cos (2 * M_PI * 3 * p + 0.4)); });
        const auto bins = CycleHarmonics::firstBins (cycle.data(), length, 8);

        EXPECT_NEAR (std::abs (bins[3]) / length, 0.25, 1e-5);
        EXPECT_NEAR (std::arg (bins[3]), 0.4, 1e-4);

        for (int k : { 0, 1, 2, 4, 7 })
            EXPECT_NEAR (std::abs (bins[(size_t) k]) / length, 0.0, 1e-5) << k;
    }
}

TEST (CycleHarmonicsTest, NoCycleNoBins)
{
    const float one = 1.0f;
    EXPECT_TRUE (CycleHarmonics::firstBins (nullptr, 0, 8).empty());
    EXPECT_TRUE (CycleHarmonics::firstBins (&one, 0, 8).empty());
    ASSERT_EQ (CycleHarmonics::firstBins (&one, 1, 8).size(), 1u) << "never more bins than samples";
    EXPECT_EQ (CycleHarmonics::firstBins (&one, 1, 8)[0], std::complex<float> (1.0f, 0.0f));
}
