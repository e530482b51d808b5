/*
 * Paints its text with the look and feel's tooltip drawing, and asks that look and feel where the
 * tip sits within an area.
 */
#include "TooltipPreview.h"

TooltipPreview::TooltipPreview (juce::String t) : text (std::move (t)) {}

juce::Rectangle<int> TooltipPreview::boundsWithin (juce::Rectangle<int> area)
{
    return getLookAndFeel().getTooltipBounds (text, area.getTopRight(), area);
}

void TooltipPreview::paint (juce::Graphics& g)
{
    getLookAndFeel().drawTooltip (g, text, getWidth(), getHeight());
}
