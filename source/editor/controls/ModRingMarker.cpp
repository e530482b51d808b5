#include "editor/controls/ModRingMarker.h"

#include "style/TavikColours.h"

ModRingMarker::ModRingMarker()
{
    setInterceptsMouseClicks (false, false);
}

void ModRingMarker::showAt (std::optional<juce::Rectangle<float>> newArea)
{
    if (newArea == area)
        return;

    // One rectangle round the old place and the new, a pixel of anti-aliasing beyond each: two
    // overlapping rectangles would reach the display as several, each with its own cost.
    juce::Rectangle<int> changed;

    for (const auto& place : { area, newArea })
        if (place.has_value())
            changed = changed.getUnion (place->getSmallestIntegerContainer().expanded (1));

    area = newArea;
    repaint (changed);
}

void ModRingMarker::paint (juce::Graphics& g)
{
    if (! area.has_value())
        return;

    const auto dot = area->reduced (edge);
    g.setColour (TavikColours::ivory);
    g.fillEllipse (dot);
    g.setColour (TavikColours::charcoal);
    g.drawEllipse (dot, edge * 2.0f);
}
