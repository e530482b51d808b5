/*
 * Paints a pistachio background and the ComponentUtils outline and label with the stored title.
 */
#include "FramePreview.h"

#include "style/TavikColours.h"

FramePreview::FramePreview (juce::String t) : title (std::move (t)) {}

void FramePreview::paint (juce::Graphics& g)
{
    g.fillAll (TavikColours::pistachio);
    drawOutlineAndLabel (g, getLocalBounds(), title);
}
