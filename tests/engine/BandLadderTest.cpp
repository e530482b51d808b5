#include <gtest/gtest.h>

#include "engine/BandLadder.h"

#include <cmath>
#include <limits>

using namespace BandLadder;

TEST (BandLadderTest, ChoiceKeepsWhatTheOctaveLadderKeptBelowEightyPercentOfNyquistAndNothingThatFolds)
{
    // Every frequency on a fine grid, and each bin's edges and their neighbours, at the rates
    // people use: the chosen table keeps no harmonic above the Nyquist frequency (the fundamental
    // alone excepted), none the octave ladder did not keep, and every one the octave ladder kept
    // below 80 % of the Nyquist frequency.
    std::vector<float> frequencies;
    for (double f = 5.0; f < 12000.0; f *= 1.0007)
        frequencies.push_back ((float) f);
    for (int bin = 1; bin < topBin; ++bin)
        for (float f : { binStart (bin), std::nextafter (binStart (bin), 0.0f), std::nextafter (binStart (bin), 1.0e9f) })
            frequencies.push_back (f);

    for (double rate : { 22050.0, 32000.0, 44100.0, 48000.0, 88200.0, 96000.0, 192000.0 })
    {
        const BandChoice choice (rate);
        const double nyquist = rate / 2;

        for (float f : frequencies)
        {
            const int kept = harmonics[(size_t) choice.bandForFrequency (f)];
            const int octaveLadder = octaveLadderHarmonics (f);
            const int wanted = std::min (octaveLadder, (int) std::ceil (0.8 * nyquist / f) - 1);
            SCOPED_TRACE (::testing::Message() << f << " Hz at " << rate << " Hz: " << kept << " harmonics");

            if (kept > 1)
            {
                ASSERT_LE (kept * (double) f, nyquist);
            }
            ASSERT_LE (kept, octaveLadder);
            ASSERT_GE (kept, std::max (1, wanted));
        }
    }
}

TEST (BandLadderTest, AtHighRatesTheHarmonicsAreTheOctaveLaddersExactly)
{
    // At 88.2 kHz and above the octave ladder's 29 kHz tops fit below the Nyquist frequency: a
    // note keeps exactly what it always kept.
    for (double rate : { 88200.0, 96000.0, 192000.0 })
    {
        const BandChoice choice (rate);

        for (double f = 5.0; f < 12000.0; f *= 1.003)
            ASSERT_EQ (harmonics[(size_t) choice.bandForFrequency ((float) f)], octaveLadderHarmonics ((float) f)) << f << " Hz at " << rate;
    }
}

TEST (BandLadderTest, BinsFollowTheFrequency)
{
    struct Case { float hertz; int bin; };
    const Case cases[] = {
        { 0.0f, 0 }, { -0.0f, 0 }, { 9.99f, 0 }, { 10.0f, 1 }, { 20.0f, 1 + binsPerOctave }, { 10239.0f, topBin - 1 },
        { 10240.0f, topBin }, { 4.0e6f, topBin }, { std::numeric_limits<float>::infinity(), topBin },
        { std::numeric_limits<float>::quiet_NaN(), topBin }, { 1.0e-40f, 0 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (binOf (c.hertz), c.bin) << c.hertz;

    // Bins rise with the frequency and start where binStart says.
    for (int bin = 1; bin < topBin; ++bin)
    {
        EXPECT_EQ (binOf (binStart (bin)), bin);
        EXPECT_EQ (binOf (std::nextafter (binStart (bin), 0.0f)), bin - 1);
        EXPECT_LT (binStart (bin), binStart (bin + 1));
    }

    // The shared choice for a rate is computed once.
    EXPECT_EQ (&BandChoice::forRate (44100.0), &BandChoice::forRate (44100.0));
    EXPECT_NE (&BandChoice::forRate (44100.0), &BandChoice::forRate (48000.0));
}

TEST (BandLadderTest, TablesAreLongEnoughAndApart)
{
    for (int b = 0; b < numBands; ++b)
    {
        const auto size = layout.size[(size_t) b];
        EXPECT_GE (size, std::min (2048, std::max (256, 8 * harmonics[(size_t) b]))) << b;
        EXPECT_EQ (size & (size - 1), 0) << "a power of two";
        EXPECT_EQ (layout.positionScale[(size_t) b] * 16777216.0f, (float) size);
        EXPECT_EQ (layout.offset[(size_t) b] % 8, 0);

        if (b > 0)
        {
            EXPECT_LT (harmonics[(size_t) b], harmonics[(size_t) b - 1]) << "richest first";
            EXPECT_GE (layout.offset[(size_t) b], layout.offset[(size_t) b - 1] + layout.size[(size_t) b - 1] + 1) << "room for the guard";
        }
    }

    EXPECT_GE (layout.totalEntries, layout.offset[numBands - 1] + layout.size[numBands - 1] + 1);
}
