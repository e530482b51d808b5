/*
 * Pure helpers that turn a switch's width, height and knob position p into the knob's rectangle
 * and the pill's colour.
 */
#include "editor/controls/ToggleGeometry.h"

#include "style/TavikColours.h"

namespace ToggleGeometry
{
juce::Rectangle<float> knobBounds (float w, float h, float p) noexcept
{
    const auto d = juce::jmax (0.0f, h - 2.0f);
    return { 1.0f + (w - h) * p, 1.0f, d, d };
}

juce::Colour pillColour (float p) noexcept
{
    return juce::Colours::darkgrey.interpolatedWith (TavikColours::mayGreen, p * p);
}
}
