#pragma once

#include <vector>

/** How clean a held note is: the energy on the note's harmonics against all other energy below an
    audio limit, measured over one long Kaiser-windowed transform.

    The window (beta 20) leaks less than -150 dB beyond eight bins of a component, so energy within
    eight bins of a harmonic counts as the harmonic, and everything else below the limit is what
    folded back or was imaged: a fold that lands within eight bins of a harmonic is hidden, so notes
    are measured where no fold can (see nearestFold). Used by the tests and the benchmarks. */
namespace AliasMeasure
{
struct Figures
{
    double below20k = 0.0;   // dB of harmonic energy over the rest below 20 kHz
    double below12k = 0.0;   // the same below 12 kHz
};

/** The samples' figures for a note of this fundamental. Uses the largest power of two of samples
    the span holds (at least 2^16). */
Figures measure (const std::vector<float>& samples, double sampleRate, double fundamental);

/** How close (in hertz) any harmonic from 1 to highestHarmonic, folded at the sample rate, comes to
    a harmonic of the note without being one: a fold closer than the analysis's resolution hides. */
double nearestFold (double sampleRate, double fundamental, int highestHarmonic);

/** The resolution of measure() for a span of numSamples: eight bins, in hertz. */
double harmonicWidth (double sampleRate, int numSamples);
} // namespace AliasMeasure
