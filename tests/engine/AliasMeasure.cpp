/*
 * Scores how much of a held note's energy sits on its harmonics. measure() applies a Kaiser window
 * (beta 20, divided by I0(beta)) to the first 2^order samples and takes a magnitude FFT. Each
 * squared bin below 20 kHz counts as harmonic if it lies within eight bins of a nonzero multiple
 * of the fundamental, and as the rest otherwise. The result is two decibel ratios, for the 20 kHz
 * and 12 kHz limits. harmonicWidth() gives that eight-bin tolerance in hertz, and nearestFold()
 * gives how close a folded harmonic lands to a true one.
 */
#include "AliasMeasure.h"

#include <juce_dsp/juce_dsp.h>

#include <cmath>

namespace AliasMeasure
{
namespace
{
constexpr int binsPerHarmonic = 8;

// Starts at 16 and climbs while the next power of two still fits, never past 20. For example,
// 100000 samples stay at 16 (131072 > 100000) and 200000 give 17.
int orderFor (size_t numSamples)
{
    int order = 16;

    while ((size_t) 1 << (order + 1) <= numSamples && order < 20)
        ++order;

    return order;
}

// Sums the power series of ((x/2)^k / k!)^2. Each term is the previous one times (x / 2k)^2, over
// 59 terms.
double besselI0 (double x)
{
    double sum = 1.0, term = 1.0;

    for (int k = 1; k < 60; ++k)
    {
        term *= (x / (2.0 * k)) * (x / (2.0 * k));
        sum += term;
    }

    return sum;
}
} // namespace

double harmonicWidth (double sampleRate, int numSamples)
{
    return binsPerHarmonic * sampleRate / (double) ((size_t) 1 << orderFor ((size_t) numSamples));
}

Figures measure (const std::vector<float>& samples, double sampleRate, double fundamental)
{
    const int order = orderFor (samples.size());
    const int n = 1 << order;
    constexpr double beta = 20.0;
    const double norm = besselI0 (beta);
    std::vector<float> work ((size_t) n * 2, 0.0f);

    for (int i = 0; i < n; ++i)
    {
        // Maps i = 0 to -1 and i = n - 1 to +1, so the window is 1 at the centre and 1 / I0(beta)
        // at both ends.
        const double r = 2.0 * i / (n - 1) - 1.0;
        work[(size_t) i] = (float) (samples[(size_t) i] * besselI0 (beta * std::sqrt (std::max (0.0, 1.0 - r * r))) / norm);
    }

    // The frequency-only transform needs 2n floats of room, which is why work is twice n long.
    juce::dsp::FFT (order).performFrequencyOnlyForwardTransform (work.data(), true);

    const double binHz = sampleRate / n;
    double harmonic = 0.0, rest20 = 0.0, rest12 = 0.0;

    for (int bin = 1; bin < n / 2; ++bin)
    {
        const double hertz = bin * binHz;

        if (hertz >= 20000.0)
            break;

        const double energy = (double) work[(size_t) bin] * work[(size_t) bin];
        // At 48 kHz with n = 65536, a bin is about 0.73 Hz wide and the tolerance is about 5.9 Hz.
        // A bin at 882 Hz for a 440 Hz note is 2 Hz from 880 Hz, so it counts as harmonic. A bin
        // at 3 Hz rounds to 0, so it counts as the rest.
        const double nearest = std::round (hertz / fundamental) * fundamental;
        const bool onHarmonic = nearest > 0.0 && std::abs (hertz - nearest) <= binsPerHarmonic * binHz;

        if (onHarmonic)
            harmonic += energy;
        else
        {
            rest20 += energy;
            rest12 += hertz < 12000.0 ? energy : 0.0;
        }
    }

    // The 1e-30 floor keeps the logarithm finite when nothing lies off the harmonics.
    const auto db = [harmonic] (double rest) { return 10.0 * std::log10 (harmonic / std::max (rest, 1.0e-30)); };
    return { db (rest20), db (rest12) };
}

double nearestFold (double sampleRate, double fundamental, int highestHarmonic)
{
    // The sample rate stands for "no fold found" when every harmonic is below the Nyquist
    // frequency.
    double nearest = sampleRate;

    for (int k = 1; k <= highestHarmonic; ++k)
    {
        // The harmonic's image in [0, rate / 2].
        double folded = std::fmod (k * fundamental, sampleRate);
        // For example, at 48 kHz with a 1100 Hz note, harmonic 25 (27500 Hz) reflects to 20500 Hz.
        // The nearest harmonic there is 20900 Hz, so the fold lies 400 Hz off.
        folded = folded > sampleRate / 2 ? sampleRate - folded : folded;

        if (std::abs (folded - k * fundamental) < 1.0e-9)
            continue;   // below the Nyquist frequency: a harmonic, not a fold

        const double offHarmonic = std::abs (folded - std::round (folded / fundamental) * fundamental);
        nearest = std::min (nearest, offHarmonic);
    }

    return nearest;
}
} // namespace AliasMeasure
