#include "editor/controls/ThumbnailComponent.h"

#include "style/TavikColours.h"

namespace
{
struct ColourDefault
{
    int id;
    juce::Colour fallback;
};

// What each colour becomes when a look and feel that does not define it reaches the thumbnail.
const ColourDefault colourDefaults[] = {
    { ThumbnailComponent::emptyBackgroundColourId, juce::Colours::darkgrey },
    { ThumbnailComponent::messageTextColourId,     juce::Colours::white },
    { ThumbnailComponent::waveformColourId,        juce::Colours::lightblue },
};

// Samples are drawn within the plot; a wild or non-finite sample must not send the path off
// into coordinates the rasteriser cannot take.
float plotted (float sample) noexcept
{
    return std::isfinite (sample) ? juce::jlimit (-1.0f, 1.0f, sample) : 0.0f;
}
}

ThumbnailComponent::ThumbnailComponent()
{
    setColour (emptyBackgroundColourId, TavikColours::charcoal.withSaturation (0.05f));
    setColour (messageTextColourId, TavikColours::mellowApricot);
    setColour (waveformColourId, TavikColours::juneBud);
}

ThumbnailComponent::~ThumbnailComponent() = default;

void ThumbnailComponent::setState (double, juce::AudioBuffer<float> newBuffer)
{
    buffer.makeCopyOf (newBuffer, true);

    // With a buffer the picture covers its whole area, so what lies behind it need not be painted
    // again on every new block; the rounded "No File Loaded" box does not.
    setOpaque (buffer.getNumChannels() > 0);
    repaint();
}

void ThumbnailComponent::lookAndFeelChanged()
{
    auto& lf = getLookAndFeel();

    for (const auto& c : colourDefaults)
        setColour (c.id, lf.isColourSpecified (c.id) ? lf.findColour (c.id) : c.fallback);
}

void ThumbnailComponent::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();

    if (buffer.getNumChannels() == 0)
    {
        g.setColour (findColour (emptyBackgroundColourId));
        g.fillRoundedRectangle (bounds, 8.0f);
        g.setColour (findColour (messageTextColourId));
        g.drawFittedText ("No File Loaded", getLocalBounds(), juce::Justification::centred, 1);
        return;
    }

    g.fillAll (TavikColours::charcoal);

    const auto plot = bounds.reduced (0.0f, 10.0f);
    const auto top = plot.getY();
    const auto bottom = plot.getBottom();
    const auto w = bounds.getWidth();
    const int m = buffer.getNumSamples();

    if (m > 0)
    {
        const auto* s = buffer.getReadPointer (0);
        const auto y = [&] (float v) { return bottom - (v + 1.0f) * 0.5f * (bottom - top); };

        const auto x = [&] (int i) { return (float) i * w / (float) m; };
        const auto columns = juce::jmax (1, (int) w);

        juce::Path wave;
        wave.preallocateSpace (3 * (juce::jmin (m, 2 * columns) + 4));
        wave.startNewSubPath (0.0f, y (plotted (s[0])));

        if (m <= 2 * columns)
        {
            for (int i = 0; i < m; ++i)
                wave.lineTo (x (i), y (plotted (s[i])));
        }
        else
        {
            // More samples than the line can show: each pixel column keeps its lowest and highest
            // sample, in the order they come. The picture is the same, the path a fraction of
            // the size (a 4096-sample block would otherwise cost milliseconds every 16 ms).
            for (int c = 0; c < columns; ++c)
            {
                const auto first = (int) ((juce::int64) c * m / columns);
                const auto end = (int) ((juce::int64) (c + 1) * m / columns);
                auto lo = first, hi = first;

                for (int i = first + 1; i < end; ++i)
                {
                    if (plotted (s[i]) < plotted (s[lo])) lo = i;
                    if (plotted (s[i]) > plotted (s[hi])) hi = i;
                }

                const auto a = juce::jmin (lo, hi), b = juce::jmax (lo, hi);
                wave.lineTo (x (a), y (plotted (s[a])));

                if (b != a)
                    wave.lineTo (x (b), y (plotted (s[b])));
            }
        }

        g.setColour (findColour (waveformColourId).withAlpha ((juce::uint8) 0xE6));
        // Dense columns zig-zag sharply; at 2 px a bevelled joint looks the same as a round one
        // and costs a fraction of it.
        const auto joints = m <= 2 * columns ? juce::PathStrokeType::curved : juce::PathStrokeType::beveled;
        g.strokePath (wave, juce::PathStrokeType (2.0f, joints, juce::PathStrokeType::rounded));

        wave.lineTo (w, bottom);
        wave.lineTo (0.0f, bottom);
        wave.closeSubPath();

        const auto violet = juce::Colours::blueviolet;
        g.setGradientFill (juce::ColourGradient (violet.withAlpha ((juce::uint8) 0x80), 0.0f, top,
                                                 violet.withAlpha ((juce::uint8) 1).withRotatedHue (0.2f), 0.0f, bottom,
                                                 false));
        g.fillPath (wave);
    }

    g.setColour (juce::Colours::black);
    g.drawRect (bounds, 2.5f);
}

void ThumbnailComponent::resized() {}
