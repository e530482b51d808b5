#include "engine/CycleHarmonics.h"

#include <juce_dsp/juce_dsp.h>

#include <cstdint>

namespace CycleHarmonics
{
namespace
{
int orderFor (int size) noexcept
{
    int order = 0;

    while ((1 << order) < size)
        ++order;

    return order;
}

std::vector<std::complex<float>> powerOfTwoBins (const float* cycle, int numSamples, int numBins)
{
    const juce::dsp::FFT fft (orderFor (numSamples));
    std::vector<float> work ((size_t) numSamples * 2, 0.0f);
    std::copy (cycle, cycle + numSamples, work.begin());
    fft.performRealOnlyForwardTransform (work.data(), false);

    std::vector<std::complex<float>> bins ((size_t) numBins);

    for (int k = 0; k < numBins; ++k)
        bins[(size_t) k] = { work[(size_t) (2 * k)], work[(size_t) (2 * k + 1)] };

    return bins;
}

/** X[k] = w[k] * sum over t of (x[t] w[t]) * conj (w[k - t]), with the chirp w[t] = exp (-i pi t^2 / n):
    since kt = (t^2 + k^2 - (k - t)^2) / 2, the transform is a convolution with the conjugate chirp,
    done as a circular one of a power-of-two size large enough that nothing wraps onto itself. */
std::vector<std::complex<float>> chirpBins (const float* cycle, int numSamples, int numBins)
{
    using Complex = std::complex<float>;
    const auto n = (std::int64_t) numSamples;
    const auto order = orderFor (2 * numSamples - 1);
    const auto size = (size_t) 1 << order;

    // t^2 is taken modulo 2n first, so the angle stays exact for long cycles.
    std::vector<Complex> chirp ((size_t) numSamples);

    for (std::int64_t t = 0; t < n; ++t)
    {
        const auto angle = -juce::MathConstants<double>::pi * (double) ((t * t) % (2 * n)) / (double) n;
        chirp[(size_t) t] = { (float) std::cos (angle), (float) std::sin (angle) };
    }

    std::vector<Complex> a (size), b (size), spectrumA (size), spectrumB (size);

    for (size_t t = 0; t < (size_t) numSamples; ++t)
        a[t] = cycle[t] * chirp[t];

    b[0] = std::conj (chirp[0]);

    for (size_t t = 1; t < (size_t) numSamples; ++t)
        b[t] = b[size - t] = std::conj (chirp[t]);

    const juce::dsp::FFT fft (order);
    fft.perform (a.data(), spectrumA.data(), false);
    fft.perform (b.data(), spectrumB.data(), false);

    for (size_t i = 0; i < size; ++i)
        spectrumA[i] *= spectrumB[i];

    fft.perform (spectrumA.data(), a.data(), true);   // the inverse divides by size

    std::vector<Complex> bins ((size_t) numBins);

    for (size_t k = 0; k < (size_t) numBins; ++k)
        bins[k] = a[k] * chirp[k];

    return bins;
}
} // namespace

std::vector<std::complex<float>> firstBins (const float* cycle, int numSamples, int numBins)
{
    if (cycle == nullptr || numSamples <= 0)
        return {};

    numBins = juce::jlimit (0, numSamples, numBins);

    if (juce::isPowerOfTwo (numSamples))
        return powerOfTwoBins (cycle, numSamples, numBins);

    return chirpBins (cycle, numSamples, numBins);
}
} // namespace CycleHarmonics
