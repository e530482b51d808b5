#include "engine/WaveTableSet.h"
#include "engine/CycleHarmonics.h"

#include <array>
#include <cmath>

namespace
{
constexpr int spectrumOrder = 10;
constexpr int spectrumSize = 1 << spectrumOrder;
static_assert (spectrumSize == WaveTableSet::tableSize, "the spectrum is read at the shown cycle's length");
static_assert (BandLadder::richestHarmonics < spectrumSize / 2, "every table's harmonics come from the spectrum");

/** The transform of each table size (64 to 2048 points), one set per thread: setting a transform
    up costs more than running it. */
const juce::dsp::FFT& transformOfSize (int size)
{
    thread_local const std::array<juce::dsp::FFT, 6> transforms { juce::dsp::FFT (6), juce::dsp::FFT (7), juce::dsp::FFT (8),
                                                                  juce::dsp::FFT (9), juce::dsp::FFT (10), juce::dsp::FFT (11) };
    return transforms[(size_t) (juce::roundToInt (std::log2 (size)) - 6)];
}

/** The spectrum of one period of a cycle of any length, as spectrumSize complex bins scaled so that
    a spectrumSize-point inverse transform gives the cycle back. A cycle of another length is
    transformed at its own length and its harmonics placed in this layout, which resamples it
    without aliasing: harmonics the layout cannot hold are dropped. */
std::vector<std::complex<float>> spectrumOf (const float* cycle, int numSamples)
{
    constexpr int n = spectrumSize;
    std::vector<std::complex<float>> bins ((size_t) n, std::complex<float> (0.0f, 0.0f));

    if (numSamples == n)
    {
        std::vector<float> work ((size_t) n * 2, 0.0f);
        std::copy (cycle, cycle + n, work.begin());
        transformOfSize (n).performRealOnlyForwardTransform (work.data(), false);

        for (int k = 0; k <= n / 2; ++k)
            bins[(size_t) k] = { work[(size_t) (2 * k)], work[(size_t) (2 * k + 1)] };

        return bins;
    }

    // Other lengths: harmonics 1 to min(numSamples / 2, n / 2) - 1, scaled to the layout's length.
    const auto scale = (float) n / (float) numSamples;
    const auto highest = juce::jmin (numSamples / 2, n / 2);
    const auto harmonics = CycleHarmonics::firstBins (cycle, numSamples, highest);

    for (int k = 1; k < highest; ++k)
        bins[(size_t) k] = harmonics[(size_t) k] * scale;

    return bins;
}

/** Harmonics 1 to numHarmonics of the spectrum as a size-sample cycle (real part) and its slope per
    sample (imaginary part), from one complex inverse transform: y + i y' has the bins
    Y_k (1 - w_k) at k and conj (Y_k) (1 + w_k) at size - k, where w_k = 2 pi k / size is the
    slope's factor. */
void synthesise (const std::vector<std::complex<float>>& bins, int numHarmonics, int size,
                 std::vector<std::complex<float>>& spectrum, std::vector<std::complex<float>>& out)
{
    spectrum.assign ((size_t) size, std::complex<float> (0.0f, 0.0f));
    out.resize ((size_t) size);
    const auto scale = (float) size / (float) spectrumSize;

    for (int k = 1; k <= numHarmonics; ++k)
    {
        const auto y = bins[(size_t) k] * scale;
        const auto w = (float) (juce::MathConstants<double>::twoPi * k / size);
        spectrum[(size_t) k] += y * (1.0f - w);
        spectrum[(size_t) (size - k)] += std::conj (y) * (1.0f + w);
    }

    transformOfSize (size).perform (spectrum.data(), out.data(), true);
}
} // namespace

WaveTableSet::WaveTableSet()
    : entries ((size_t) BandLadder::layout.totalEntries * 2, true),
      shown ((size_t) tableSize + 1, true)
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
    std::vector<std::complex<float>> spectrum, out;
    bool anyNonZero = false, allFinite = true;

    for (int b = 0; b < numBands; ++b)
    {
        const int size = BandLadder::layout.size[(size_t) b];
        synthesise (bins, BandLadder::harmonics[(size_t) b], size, spectrum, out);
        auto* table = set->entries.get() + 2 * (size_t) BandLadder::layout.offset[(size_t) b];

        for (int i = 0; i <= size; ++i)
        {
            const auto& v = out[(size_t) (i % size)];
            table[2 * i] = v.real();
            table[2 * i + 1] = v.imag();
            anyNonZero = anyNonZero || v.real() != 0.0f;
            allFinite = allFinite && std::isfinite (v.real()) && std::isfinite (v.imag());
        }
    }

    synthesise (bins, BandLadder::richestHarmonics, tableSize, spectrum, out);

    for (int i = 0; i <= tableSize; ++i)
    {
        set->shown[i] = out[(size_t) (i % tableSize)].real();
        allFinite = allFinite && std::isfinite (set->shown[i]);
    }

    // Values near the largest float overflow in the transforms; such a source plays silence.
    if (! allFinite)
        return std::make_shared<WaveTableSet>();

    set->silent = ! anyNonZero;
    return set;
}

const WaveTableSet& WaveTableSet::silence()
{
    static const WaveTableSet silentSet;
    return silentSet;
}
