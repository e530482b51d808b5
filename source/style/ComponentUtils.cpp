#include "style/ComponentUtils.h"

#include "style/FrameGeometry.h"
#include "style/TavikColours.h"

#include <algorithm>

void ComponentUtils::drawOutlineAndLabel (juce::Graphics& g, juce::Rectangle<int> bounds, juce::String text)
{
    // A knob's live marker or modulation arc repaints a few pixels inside a frame, many times a
    // second: stroking the whole outline (and laying out its title) for them would cost more than
    // what changed.
    const auto titleWidth = (int) std::ceil (juce::Font().getStringWidthFloat (text));

    if (! frameShows (g, bounds, titleWidth))
        return;

    const auto layout = FrameGeometry::layout (bounds, titleWidth);
    const auto path = FrameGeometry::outline (bounds, titleWidth);

    g.setColour (TavikColours::charcoal.withAlpha ((juce::uint8) 0xF2));
    g.drawText (text, layout.titleBox, juce::Justification::centred, true);
    g.strokePath (path, juce::PathStrokeType (1.5f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));

    g.setColour (TavikColours::charcoal.withAlpha ((juce::uint8) 0x40));
    g.strokePath (path, juce::PathStrokeType (6.0f));
}

bool ComponentUtils::frameShows (juce::Graphics& g, juce::Rectangle<int> bounds, int titleWidth)
{
    const auto parts = FrameGeometry::parts (bounds, titleWidth);
    return std::any_of (parts.begin(), parts.end(), [&] (auto part) { return g.clipRegionIntersects (part); });
}
