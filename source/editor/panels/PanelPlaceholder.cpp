/*
 * Paints a placeholder panel opaquely: the panel colour, a one-pixel charcoal outline, then the
 * title through the inherited drawOutlineAndLabel.
 */
#include "PanelPlaceholder.h"
#include "style/TavikColours.h"

PanelPlaceholder::PanelPlaceholder (const juce::String& titleText)
    : title (titleText)
{
    setOpaque (true);
}

void PanelPlaceholder::paint (juce::Graphics& g)
{
    g.fillAll (TavikColours::pistachio);
    g.setColour (TavikColours::charcoal);
    g.drawRect (getLocalBounds(), 1);
    drawOutlineAndLabel (g, getLocalBounds(), title);
}
