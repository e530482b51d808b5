#include "editor/controls/ThumbnailComponent.h"

#include "editor/controls/ThumbnailGeometry.h"
#include "style/TavikColours.h"

#include <cstring>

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
} // namespace

ThumbnailComponent::ThumbnailComponent()
{
    setColour (emptyBackgroundColourId, TavikColours::charcoal.withSaturation (0.05f));
    setColour (messageTextColourId, TavikColours::mellowApricot);
    setColour (waveformColourId, TavikColours::juneBud);
}

ThumbnailComponent::~ThumbnailComponent() = default;

void ThumbnailComponent::setState (double, const juce::AudioBuffer<float>& newBuffer)
{
    const auto hadChannels = buffer.getNumChannels() > 0;
    buffer.makeCopyOf (newBuffer, true);

    // With a buffer the picture covers its whole area, so what lies behind it need not be painted
    // again on every new block; the rounded "No File Loaded" box does not.
    setOpaque (buffer.getNumChannels() > 0);

    if (! hadChannels || buffer.getNumChannels() == 0 || picture.isNull())
    {
        repaint();
        return;
    }

    // Between the rows of the old line and the new, in whole pixels round them.
    const auto before = std::make_pair (columns.firstRow, columns.endRow);
    layOutColumns();
    const auto first = juce::jmin (before.first, columns.firstRow), end = juce::jmax (before.second, columns.endRow);

    if (first < end)
    {
        const auto top = (int) std::floor ((float) first / pictureScale);
        repaint (0, top, getWidth(), (int) std::ceil ((float) end / pictureScale) - top);
    }
}

void ThumbnailComponent::lookAndFeelChanged()
{
    auto& lf = getLookAndFeel();

    for (const auto& c : colourDefaults)
        setColour (c.id, lf.isColourSpecified (c.id) ? lf.findColour (c.id) : c.fallback);
}

void ThumbnailComponent::colourChanged()
{
    // The picture is kept between paints: a new colour redraws all of it.
    repaint();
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

    // The picture is drawn at the display's own pixels, so it stays sharp at every zoom.
    const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();

    if (picture.getBounds() != pictureBoundsFor (scale) || pictureScale != scale)
    {
        makePicture (scale);
        layOutColumns();
    }

    // Only the rows this paint shows: a new block asks for those its line changes.
    const auto clip = g.getClipBounds();
    drawRows ((int) std::floor ((float) clip.getY() * scale), (int) std::ceil ((float) clip.getBottom() * scale));
    g.drawImageTransformed (picture, juce::AffineTransform::scale (1.0f / scale));
}

juce::Rectangle<int> ThumbnailComponent::pictureBoundsFor (float scale) const
{
    return { juce::jmax (1, juce::roundToInt ((float) getWidth() * scale)),
             juce::jmax (1, juce::roundToInt ((float) getHeight() * scale)) };
}

void ThumbnailComponent::makePicture (float scale)
{
    const auto size = pictureBoundsFor (scale);
    const auto w = size.getWidth(), h = size.getHeight();
    const auto plotTop = 10.0f * scale, plotBottom = (float) h - 10.0f * scale;

    pictureScale = scale;
    // Opaque pixels without an alpha byte: the window takes them as a plain copy, where an ARGB
    // picture would be blended pixel by pixel, 30 times a second.
    picture = juce::Image (juce::Image::RGB, w, h, false, juce::SoftwareImageType());

    // The violet fade over the plot, composed onto the charcoal once per size: one colour per row.
    const auto violet = juce::Colours::blueviolet;
    const juce::ColourGradient fade (violet.withAlpha ((juce::uint8) 0x80), 0.0f, plotTop,
                                     violet.withAlpha ((juce::uint8) 1).withRotatedHue (0.2f), 0.0f, plotBottom, false);
    fadeRows.resize ((size_t) h);
    lineOverFade.resize ((size_t) h);

    for (int y = 0; y < h; ++y)
    {
        const auto inPlot = (float) y + 0.5f >= plotTop && (float) y + 0.5f <= plotBottom;
        const auto position = ((float) y + 0.5f - plotTop) / juce::jmax (1.0f, plotBottom - plotTop);
        fadeRows[(size_t) y].set ((inPlot ? TavikColours::charcoal.overlaidWith (fade.getColourAtPosition (position))
                                          : TavikColours::charcoal).getPixelARGB());
    }
}

void ThumbnailComponent::layOutColumns()
{
    const auto w = picture.getWidth(), h = picture.getHeight();
    const auto plotTop = 10.0f * pictureScale, plotBottom = (float) h - 10.0f * pictureScale;

    ThumbnailGeometry::lineSpans (buffer.getReadPointer (0), buffer.getNumSamples(), w, plotTop, plotBottom, spans);
    ThumbnailGeometry::layOutColumns (spans, w, h, halfLineWidth * pictureScale, columns);
}

void ThumbnailComponent::drawRows (int firstRow, int endRow)
{
    const auto w = picture.getWidth();
    firstRow = juce::jmax (0, firstRow);
    endRow = juce::jmin (picture.getHeight(), endRow);

    if (firstRow >= endRow)
        return;

    // Charcoal above the line and the fade below it row by row, then the line over both, column by
    // column with its ends smoothed: written straight into the picture, where filling a gradient
    // along a stroked path cost several times as much, 30 times a second.
    const juce::Image::BitmapData pixels (picture, 0, firstRow, w, endRow - firstRow, juce::Image::BitmapData::writeOnly);
    juce::PixelRGB background;
    background.set (TavikColours::charcoal.getPixelARGB());
    const auto lineColour = findColour (waveformColourId).withAlpha ((juce::uint8) 0xE6).getPixelARGB();
    const auto* starts = columns.fadeStarts.data();

    // Each pixel is one four-byte store, whose last byte the next pixel overwrites, of a colour
    // chosen by a mask rather than a branch: under a chord's line, which side of it a pixel lies
    // on changes from one column to the next, and a branch per pixel is mispredicted as often.
    const auto packed = [] (const juce::PixelRGB& pixel)
    {
        juce::uint32 word = 0;
        std::memcpy (&word, &pixel, 3);
        return word;
    };
    const auto backgroundWord = packed (background);

    for (int y = firstRow; y < endRow; ++y)
    {
        auto* row = pixels.getLinePointer (y - firstRow);
        const auto difference = backgroundWord ^ packed (fadeRows[(size_t) y]);

        for (int x = 0; x < w - 1; ++x)
        {
            const auto word = backgroundWord ^ (difference & (0u - (juce::uint32) (y >= starts[x])));
            std::memcpy (row + 3 * x, &word, 4);
        }

        reinterpret_cast<juce::PixelRGB*> (row)[w - 1] = y >= starts[w - 1] ? fadeRows[(size_t) y] : background;
    }

    // Where the line covers a whole pixel, what it makes of the background or of that row's fade
    // is the same in every column: blended once per row here, picked per pixel below. Under a
    // chord the line jumps across most of the picture's height from one column to the next.
    auto lineOverBackground = background;
    lineOverBackground.blend (lineColour, 255);

    for (int y = firstRow; y < endRow; ++y)
    {
        lineOverFade[(size_t) y] = fadeRows[(size_t) y];
        lineOverFade[(size_t) y].blend (lineColour, 255);
    }

    for (int x = 0; x < w; ++x)
    {
        const auto top = columns.lineTops[(size_t) x], bottom = columns.lineBottoms[(size_t) x];
        const auto end = juce::jmin (endRow, (int) std::ceil (bottom));
        const auto fadeStart = starts[x];

        for (auto y = juce::jmax (firstRow, (int) top); y < end; ++y)
        {
            auto* pixel = reinterpret_cast<juce::PixelRGB*> (pixels.getPixelPointer (x, y - firstRow));

            if ((float) y >= top && (float) y + 1.0f <= bottom)
            {
                *pixel = y >= fadeStart ? lineOverFade[(size_t) y] : lineOverBackground;
                continue;
            }

            const auto cover = juce::jlimit (0.0f, 1.0f, juce::jmin ((float) y + 1.0f, bottom) - juce::jmax ((float) y, top));
            pixel->blend (lineColour, (juce::uint32) (cover * 255.0f));
        }
    }

    // The frame is part of the picture: stroked over it as a rectangle, each partial repaint
    // would cut the stroke's outline against every rectangle of the window's repainted area.
    const auto thickness = frameWidth * pictureScale;
    const auto frameColumns = juce::jmin (w, (int) std::ceil (thickness));
    const auto black = juce::Colours::black.getPixelARGB();

    for (int y = firstRow; y < endRow; ++y)
    {
        auto* row = reinterpret_cast<juce::PixelRGB*> (pixels.getLinePointer (y - firstRow));
        const auto rows = ThumbnailGeometry::frameCover (y, picture.getHeight(), thickness);
        const auto blendAt = [&] (int x)
        {
            const auto cover = rows + ThumbnailGeometry::frameCover (x, w, thickness) * (1.0f - rows);
            row[x].blend (black, (juce::uint32) juce::roundToInt (cover * 255.0f));
        };

        if (rows > 0.0f)
        {
            for (int x = 0; x < w; ++x)
                blendAt (x);

            continue;
        }

        for (int x = 0; x < frameColumns; ++x)
            blendAt (x);

        for (int x = juce::jmax (frameColumns, w - frameColumns); x < w; ++x)
            blendAt (x);
    }
}

void ThumbnailComponent::resized() {}
