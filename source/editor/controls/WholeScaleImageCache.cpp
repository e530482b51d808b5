#include "editor/controls/WholeScaleImageCache.h"

#include <cmath>

bool WholeScaleImageCache::isWhole (float scale) noexcept
{
    return scale >= 1.0f && std::abs (scale - std::round (scale)) < 1.0e-4f;
}

void WholeScaleImageCache::paint (juce::Graphics& g)
{
    const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();

    if (! isWhole (scale))
    {
        releaseResources();
        component.paintEntireComponent (g, false);
        return;
    }

    const auto bounds = component.getLocalBounds();
    const auto wholeScale = juce::roundToInt (scale);
    const auto imageBounds = bounds * wholeScale;

    if (image.isNull() || image.getBounds() != imageBounds)
    {
        image = juce::Image (juce::Image::ARGB, juce::jmax (1, imageBounds.getWidth()), juce::jmax (1, imageBounds.getHeight()),
                             true, juce::SoftwareImageType());
        validArea.clear();
    }

    if (! validArea.containsRectangle (bounds))
    {
        // Only what was thrown away is drawn again, onto transparent pixels. The clip is that list
        // of rectangles itself: cutting the kept ones out one by one would turn it into an edge
        // table, which every fill of the drawing then has to be intersected with.
        juce::RectangleList<int> invalid (bounds);
        invalid.subtract (validArea);

        juce::Graphics ig (image);
        auto& context = ig.getInternalContext();
        context.addTransform (juce::AffineTransform::scale ((float) wholeScale));
        context.clipToRectangleList (invalid);

        context.setFill (juce::Colours::transparentBlack);
        context.fillRect (bounds, true);
        context.setFill (juce::Colours::black);
        component.paintEntireComponent (ig, true);
        validArea = bounds;
    }

    // Only the part of the picture the repaint shows: the renderer cuts the picture's whole area
    // against every rectangle of the repainted area, row by row, before it copies a pixel.
    const auto shown = g.getClipBounds().getIntersection (bounds);

    if (shown.isEmpty())
        return;

    const auto source = shown * wholeScale;
    g.setColour (juce::Colours::black.withAlpha (component.getAlpha()));
    g.drawImageTransformed (image.getClippedImage (source),
                            juce::AffineTransform::translation ((float) source.getX(), (float) source.getY())
                                .scaled (1.0f / (float) wholeScale),
                            false);
}

bool WholeScaleImageCache::invalidateAll()
{
    validArea.clear();
    return true;
}

bool WholeScaleImageCache::invalidate (const juce::Rectangle<int>& area)
{
    validArea.subtract (area);
    return true;
}
