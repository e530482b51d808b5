#include "engine/WaveTableSet.h"
#include "engine/CycleHarmonics.h"

#include <cmath>

namespace
{
constexpr int fftOrder = 10;

/** One table-size transform per thread: setting a transform up costs more than running it. */
const juce::dsp::FFT& tableFft()
{
    thread_local const juce::dsp::FFT fft (fftOrder);
    return fft;
}
static_assert ((1 << fftOrder) == WaveTableSet::tableSize, "one FFT frame per table");

/** The spectrum of one period of a cycle of any length, as tableSize complex bins. A cycle of
    another length is transformed at its own length and its harmonics placed in the tableSize-point
    layout, which resamples it without aliasing: harmonics the table cannot hold are dropped. */
std::vector<std::complex<float>> spectrumOf (const float* cycle, int numSamples)
{
    constexpr int n = WaveTableSet::tableSize;
    std::vector<std::complex<float>> bins ((size_t) n, std::complex<float> (0.0f, 0.0f));

    if (numSamples == n)
    {
        std::vector<float> work ((size_t) n * 2, 0.0f);
        std::copy (cycle, cycle + n, work.begin());
        tableFft().performRealOnlyForwardTransform (work.data(), false);

        for (int k = 0; k <= n / 2; ++k)
            bins[(size_t) k] = { work[(size_t) (2 * k)], work[(size_t) (2 * k + 1)] };

        return bins;
    }

    // Other lengths: harmonics 1 to min(numSamples / 2, n / 2) - 1, scaled to the table's length.
    const auto scale = (float) n / (float) numSamples;
    const auto highest = juce::jmin (numSamples / 2, n / 2);
    const auto harmonics = CycleHarmonics::firstBins (cycle, numSamples, highest);

    for (int k = 1; k < highest; ++k)
        bins[(size_t) k] = harmonics[(size_t) k] * scale;

    return bins;
}
} // namespace

WaveTableSet::WaveTableSet()
    : data ((size_t) numBands * stride, true),
      pairs ((size_t) numBands * stride * 2, true)
{
}

std::shared_ptr<const WaveTableSet> WaveTableSet::build (const float* cycle, int numSamples)
{
    auto set = std::make_shared<WaveTableSet>();

    if (cycle == nullptr || numSamples <= 0)
        return set;

    for (int i = 0; i < numSamples; ++i)
        if (! std::isfinite (cycle[i]))
            return set;

    const auto bins = spectrumOf (cycle, numSamples);
    const auto& fft = tableFft();
    std::vector<float> work ((size_t) tableSize * 2);
    bool anyNonZero = false;

    for (int b = 0; b < numBands; ++b)
    {
        std::fill (work.begin(), work.end(), 0.0f);

        // DC (bin 0) stays zero; harmonics 1 .. limit - 1 keep amplitude and phase.
        for (int k = 1; k < harmonicLimits[(size_t) b]; ++k)
        {
            work[(size_t) (2 * k)] = bins[(size_t) k].real();
            work[(size_t) (2 * k + 1)] = bins[(size_t) k].imag();
        }

        fft.performRealOnlyInverseTransform (work.data());

        auto* table = set->data.get() + (size_t) b * stride;
        std::copy (work.begin(), work.begin() + tableSize, table);
        table[tableSize] = table[0];

        for (int i = 0; i < tableSize && ! anyNonZero; ++i)
            anyNonZero = table[i] != 0.0f;

        // Values near the largest float overflow in the transform; such a source plays silence.
        for (int i = 0; i <= tableSize; ++i)
            if (! std::isfinite (table[i]))
                return std::make_shared<WaveTableSet>();
    }

    for (int b = 0; b < numBands; ++b)
    {
        const auto* table = set->data.get() + (size_t) b * stride;
        auto* pair = set->pairs.get() + (size_t) b * stride * 2;

        for (int i = 0; i < tableSize; ++i)
        {
            pair[2 * i] = table[i];
            pair[2 * i + 1] = table[i + 1] - table[i];
        }
    }

    set->silent = ! anyNonZero;
    return set;
}

const WaveTableSet& WaveTableSet::silence()
{
    static const WaveTableSet silentSet;
    return silentSet;
}
