#pragma once

#include <juce_dsp/juce_dsp.h>

#include <array>

#include "engine/VoiceLadderFilter.h"

/** The frequency response the filter display draws: an impulse through the voices' own ladder
    filter (the same 24 dB-per-octave low-pass, with the same drive) at the processor's sample rate,
    and a 256-point transform of the first 256 samples of what comes out.

    The impulse is small enough to keep the filter's saturation in its straight part, and the
    magnitudes are scaled back by its height: what is drawn is the gain a sound at a playing level
    meets, drive's extra gain included. The work is redone only when a setting changes.
    Message thread. */
class FilterResponse
{
public:
    struct Settings
    {
        float cutoff = 500.0f, resonance = 0.2f, drive = 1.0f;
        double sampleRate = 44100.0;

        bool operator== (const Settings& other) const noexcept
        {
            return cutoff == other.cutoff && resonance == other.resonance && drive == other.drive
                && sampleRate == other.sampleRate;
        }
        bool operator!= (const Settings& other) const noexcept  { return ! operator== (other); }
    };

    static constexpr int fftOrder = 8;
    static constexpr int fftSize = 1 << fftOrder;
    static constexpr int numBins = fftSize / 2;    // 0 Hz up to just under half the sample rate
    static constexpr float impulseHeight = 1.0f / 1024.0f;

    /** The rate a display uses while the processor has none yet. */
    static constexpr double fallbackSampleRate = 44100.0;

    FilterResponse();

    /** Recomputes the magnitudes when the settings differ from the last ones; returns whether it
        did. A sample rate of 0 or below stands for fallbackSampleRate. */
    bool update (Settings settings);

    const std::array<float, numBins>& getMagnitudes() const noexcept  { return magnitudes; }
    const Settings& getSettings() const noexcept                      { return current; }

    /** The frequency of bin i at the current sample rate. */
    double binFrequency (int bin) const noexcept  { return bin * current.sampleRate / fftSize; }

private:
    void compute();

    VoiceLadderFilter filter;
    juce::dsp::FFT fft { fftOrder };
    std::array<float, 2 * fftSize> transform {};
    std::array<float, fftSize> otherChannel {};
    std::array<float, numBins> magnitudes {};
    Settings current;
    bool computed = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FilterResponse)
};
