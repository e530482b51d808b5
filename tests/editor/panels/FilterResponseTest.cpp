#include <gtest/gtest.h>

#include "TestHelpers.h"
#include "core/PluginProcessor.h"
#include "editor/panels/FilterResponse.h"

namespace
{
/** The filter's gain at each harmonic of a low saw note, measured on the processor's output: the
    note rendered with the filter on, divided harmonic by harmonic by the same note with it off. */
struct MeasuredResponse
{
    std::vector<double> hertz, decibels;
};

MeasuredResponse measureThroughProcessor (const juce::File& waves, double sampleRate, FilterResponse::Settings s)
{
    constexpr int note = 36;
    const auto fundamental = 440.0 * std::pow (2.0, (note - 69) / 12.0);
    const auto length = (int) (sampleRate / 2);   // harmonics 65 Hz apart are well resolved

    auto render = [&] (bool filterOn)
    {
        OstrelSynthAudioProcessor processor (waves);
        ProcessorDriver host (processor, sampleRate);
        host.set ("FILTER1BYPASS", filterOn ? 1.0f : 0.0f);
        host.set ("FILTER1CUTOFF", s.cutoff);
        host.set ("FILTER1RESONANCE", s.resonance);
        host.set ("FILTER1DRIVE", s.drive);
        host.send (noteOn (2, note));
        host.render ((int) (sampleRate * 0.15));   // past the attack and the filter's 50 ms glide
        return host.render (length);
    };

    const auto open = render (false), filtered = render (true);
    MeasuredResponse result;

    for (int k = 1; k * fundamental < juce::jmin (4.0 * s.cutoff, sampleRate * 0.4); ++k)
    {
        const auto f = k * fundamental;
        const auto in = toneAmplitude (open.getReadPointer (0), length, sampleRate, f);
        const auto out = toneAmplitude (filtered.getReadPointer (0), length, sampleRate, f);
        result.hertz.push_back (f);
        result.decibels.push_back (juce::Decibels::gainToDecibels (out / in, -200.0));
    }

    return result;
}

/** The first frequency at which a curve, given at increasing frequencies, has fallen 3 dB below its
    value at the lowest one, interpolated linearly between the neighbouring points. */
double minus3dBPoint (const std::vector<double>& hertz, const std::vector<double>& decibels)
{
    const auto target = decibels.front() - 3.0;
    auto peak = size_t { 0 };

    for (size_t i = 1; i < decibels.size(); ++i)
    {
        if (decibels[i] > decibels[peak])
            peak = i;

        if (i > peak && decibels[i] <= target)
            return hertz[i - 1] + (hertz[i] - hertz[i - 1]) * (decibels[i - 1] - target) / (decibels[i - 1] - decibels[i]);
    }

    return 0.0;
}

size_t strongest (const std::vector<double>& decibels)
{
    return (size_t) std::distance (decibels.begin(), std::max_element (decibels.begin(), decibels.end()));
}
} // namespace

TEST (FilterResponseTest, DisplayAgreesWithTheFilterTheVoicesPlay)
{
    TempWaveFolder waves;
    waves.addWave ("Basic", "Saw.wav", sawCycle());

    // Cutoff, resonance and drive, at the two sample rates a display meets most.
    const struct { double sampleRate; FilterResponse::Settings settings; } cases[] = {
        { 44100.0, { 1500.0f, 0.0f, 1.0f } },
        { 48000.0, { 2500.0f, 0.6f, 1.0f } },
        { 48000.0, { 4000.0f, 0.9f, 1.0f } },
        { 44100.0, { 3000.0f, 0.5f, 4.0f } },
    };

    FilterResponse response;

    for (const auto& c : cases)
    {
        auto settings = c.settings;
        settings.sampleRate = c.sampleRate;
        response.update (settings);

        std::vector<double> displayHertz, displayDecibels;
        for (int i = 0; i < FilterResponse::numBins; ++i)
        {
            displayHertz.push_back (response.binFrequency (i));
            displayDecibels.push_back (juce::Decibels::gainToDecibels ((double) response.getMagnitudes()[(size_t) i], -200.0));
        }

        const auto measured = measureThroughProcessor (waves.getFolder(), c.sampleRate, settings);
        const auto binWidth = c.sampleRate / FilterResponse::fftSize;
        const auto label = juce::String (settings.cutoff) + " Hz, resonance " + juce::String (settings.resonance)
                         + ", drive " + juce::String (settings.drive) + " at " + juce::String (c.sampleRate);

        // The level of the pass band (drive raises it) and where the curve falls by 3 dB.
        EXPECT_NEAR (displayDecibels.front(), measured.decibels.front(), 0.5) << label;
        EXPECT_NEAR (minus3dBPoint (displayHertz, displayDecibels), minus3dBPoint (measured.hertz, measured.decibels),
                     0.5 * binWidth) << label;

        if (settings.resonance < 0.3f)
            continue;   // no peak to speak of

        // The resonance peak: where it is and how high it rises.
        const auto displayPeak = strongest (displayDecibels), measuredPeak = strongest (measured.decibels);
        EXPECT_NEAR (displayHertz[displayPeak], measured.hertz[measuredPeak], binWidth) << label;
        EXPECT_NEAR (displayDecibels[displayPeak], measured.decibels[measuredPeak], 1.5) << label;
    }
}

TEST (FilterResponseTest, RecomputesOnlyWhenASettingChanges)
{
    FilterResponse response;
    const FilterResponse::Settings base { 1000.0f, 0.3f, 1.0f, 48000.0 };

    EXPECT_TRUE (response.update (base));
    EXPECT_FALSE (response.update (base));
    const auto before = response.getMagnitudes();

    auto louder = base;
    louder.drive = 6.0f;
    EXPECT_TRUE (response.update (louder));
    EXPECT_GT (response.getMagnitudes()[0], before[0] * 2.0f) << "drive raises the level the voices play at";

    auto otherRate = base;
    otherRate.sampleRate = 96000.0;
    EXPECT_TRUE (response.update (otherRate));
    EXPECT_NE (response.getMagnitudes()[10], before[10]);

    // No sample rate yet: the display uses 44.1 kHz, and that is no change from 44.1 kHz itself.
    auto noRate = base;
    noRate.sampleRate = 0.0;
    EXPECT_TRUE (response.update (noRate));
    EXPECT_DOUBLE_EQ (response.getSettings().sampleRate, 44100.0);
    noRate.sampleRate = 44100.0;
    EXPECT_FALSE (response.update (noRate));
}
