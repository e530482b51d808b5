#pragma once

#include <juce_graphics/juce_graphics.h>

/** Geometry and colour of AnimatedToggleSlider for a switch of width w, height h with its knob at
    position p (0 left, 1 right). Pure functions. */
namespace ToggleGeometry
{
    /** The sliding knob, inset by 1 px from the pill's top, left and (at p = 1) right. */
    juce::Rectangle<float> knobBounds (float w, float h, float p) noexcept;

    /** The pill's colour: dark grey turning to green by p squared, slowly at first. */
    juce::Colour pillColour (float p) noexcept;
}
