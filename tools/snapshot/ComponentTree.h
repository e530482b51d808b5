#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The painted component tree as JSON: an array with one object per component, depth first,
    {"id", "class", "x", "y", "width", "height", "visible"} plus "text" for buttons, labels and
    combo boxes. Bounds are in the root's coordinates, which are the painted image's. */
namespace ComponentTree
{
    juce::var describe (juce::Component& root);
    juce::String toJson (juce::Component& root);
}
