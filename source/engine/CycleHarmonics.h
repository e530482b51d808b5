#pragma once

#include <complex>
#include <vector>

/** The first harmonics of one period of a cycle of any length: bin k of the cycle's discrete
    Fourier transform, unscaled (a cosine of amplitude a over n samples gives a * n / 2).

    Every length costs a few transforms of a power-of-two size, so reading a cycle stays about
    linear in its length: a power of two is transformed as it is, any other length through the
    chirp-z (Bluestein) identity, which turns its transform into a convolution done with FFTs of at
    least twice its length.

    Any thread but the audio thread: it allocates and sets up transforms. */
namespace CycleHarmonics
{
/** Bins 0 to numBins - 1 (numBins at most numSamples). Empty when there is no cycle. */
std::vector<std::complex<float>> firstBins (const float* cycle, int numSamples, int numBins);
} // namespace CycleHarmonics
